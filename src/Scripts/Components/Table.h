// The table roulette's betting table: chips on the table, bet buttons with press, long press
// and stacking, the chip selectors, and the table's bookkeeping (undo, delete, restore,
// reset, the end of a round). All state lives in the shared assets. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "Scripts/ViewModel/ViewModel.h"
#include "engine/animation.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/reactive.h"
#include "engine/ui.h"

namespace Components {
class MagnetDestroyerDisplay;

class IChipRuntime {
 public:
  virtual ~IChipRuntime() = default;
  virtual void StartChip(const ViewModel::Chip* chipData, engine::Vec2 position, ViewModel::ButtonTable* button,
                         engine::Image* currentSprite, int stake) = 0;
};

// What one placed chip is: its kind, where it was put, its button and what it stakes.
class ChipRuntime : public engine::Component, public IChipRuntime {
 public:
  const ViewModel::Chip* currentChipData = nullptr;
  engine::Vec2 currentPosition;
  ViewModel::ButtonTable* currentButton = nullptr;
  int stake = 0;  // the chip kind's value, or the money an all-in chip took
  void StartChip(const ViewModel::Chip* chipData, engine::Vec2 position, ViewModel::ButtonTable* button,
                 engine::Image* currentSprite, int chip_stake) override;
};

// A chip object on the table (tagged "Chip"; the magnet sweeps it).
class ChipGame : public engine::Component {
 public:
  engine::Weak<engine::GameObject> chipsContainer;
  engine::Weak<engine::Image> spriteRenderer;
  ViewModel::CharacterTable* characterTable = nullptr;
  ChipRuntime* _chipRuntime = nullptr;

  void Awake() override;
  void OnDestroy() override;  // a placed chip tells the table it left
  bool HasNumber(int num) const;
  int value() const { return _chipRuntime ? _chipRuntime->stake : 0; }
  bool isPleno() const;
  int covered() const;  // how many numbers its button covers
};

// The template every placed chip is copied from.
engine::GameObject* build_chip(engine::GameObject* parent);

class IStatusButton {
 public:
  virtual ~IStatusButton() = default;
  virtual bool _isActive() const = 0;
  virtual void set_isActive(bool on) = 0;
};
class IReseteableButton {
 public:
  virtual ~IReseteableButton() = default;
  virtual void ResetButton(ViewModel::ButtonTable& buttonData) = 0;
};

class ChipSelected : public engine::Component {
 public:
  const ViewModel::Chip* chipData = nullptr;
};

// The selector: a chip item (tagged "ChipSelectUI") that enters its trigger is selected.
class ChipSelectInput : public engine::Component, public engine::TriggerHandler {
 public:
  ViewModel::CharacterTable* characterTable = nullptr;
  bool _selectorAnchor = false;
  void Start() override;
  void OnTriggerEnter2D(engine::GameObject* other) override;

 private:
  engine::Subscription sub_;
};

// The table's bookkeeping of chips coming and going.
class TableController : public engine::Component {
 public:
  ViewModel::CharacterTable* characterTable = nullptr;
  void Awake() override;
  void DestroyChipFromTable(ChipGame* ficha);
  void LastChipDestroy(bool value);
  void RestoreTable(const ViewModel::Table& table);
  void ResetTable(bool destroyChips);
};

class PlayerRoundInput : public engine::Component {
 public:
  ViewModel::CharacterTable* characterTable = nullptr;
  TableController* _tableController = nullptr;
  void Awake() override;
  void Start() override;
  void OnDestroy() override { subs_.dispose_all(); }
  void OnRoundFinish(bool isRound);

 private:
  engine::Routine AfterRound();
  engine::SubscriptionSet subs_;
};

class ButtonTableFxDisplay : public engine::Component {
 public:
  ViewModel::CharacterTable* characterTable = nullptr;
  ViewModel::ButtonTable* buttonData = nullptr;
  engine::Weak<engine::Animator> animatorButton;
  void Start() override;
  void OnDestroy() override { subs_.dispose_all(); }
  void OnWin(int num);
  void OnPressed(const ViewModel::LongPress& longPress);

 private:
  engine::SubscriptionSet subs_;
};

class ButtonTableFxLongPressDisplay : public engine::Component {};

// Shows the stake lying on a bet button in its label: "17" or "17: 300".
class ButtonStakeDisplay : public engine::Component {
 public:
  ViewModel::ButtonTable* buttonData = nullptr;
  engine::Weak<engine::Text> label;
  std::string caption;
  void Update() override;

 private:
  int shown_ = -1;
};
int stake_on(const ViewModel::ButtonTable* button);

class GameUndoInput : public engine::Component {
 public:
  void OnClick();
};
class GameRestoreInput : public engine::Component {
 public:
  void OnClick();
};
class GameDeleteInput : public engine::Component {
 public:
  engine::Weak<MagnetDestroyerDisplay> magnetDestroyerDisplay;
  void OnClick();
};

// Places a chip of `kind` on `button`: money check, stake, sound, stacking, name, entries.
// A refused chip is destroyed. True when the chip was placed.
bool push_chip(ViewModel::CharacterTable& table, ViewModel::ButtonTable& button, engine::GameObject* chip,
               const ViewModel::Chip& kind);

}  // namespace Components

// The button-based chip selector: eight buttons, no sound, whatever the table state.
class Roulette_chipSelect : public engine::Component {
 public:
  std::vector<engine::Weak<engine::Button>> buttons;  // Chip1 .. Chip5000
  ViewModel::CharacterTable* CharacterTable = nullptr;
  void Start() override;
};

namespace Commands {

// A bet button: pointer down and up drive the highlight and the placement.
class ButtonState : public engine::Component, public Components::IStatusButton, public Components::IReseteableButton {
 public:
  engine::Weak<engine::GameObject> centerPivot;
  bool isActive = false;
  bool _isPressed = false;
  bool _isActive() const override { return isActive; }
  void set_isActive(bool on) override { isActive = on; }
  void ResetButton(ViewModel::ButtonTable& buttonData) override;
};

class ButtonTableInteractable : public engine::Component {
 public:
  void InstantiateChip(ViewModel::CharacterTable& table, ViewModel::ButtonTable& buttonData);
};

class ButtonHighlightSelectionLongPress : public engine::Component {
 public:
  float holdDuration = 0.5f;
  engine::Weak<engine::Button> button;
  bool isPointerDown = false;
  bool isLongPressed = false;
  float elapsedTime = 0;
  void SetPointerDown(bool down) { isPointerDown = down; }
  void LongPressCheck(ViewModel::CharacterTable& table, ViewModel::ButtonTable& buttonData);
  void ResetPointer();
  void LongPress(ViewModel::CharacterTable& table, ViewModel::ButtonTable& buttonData, bool currentStatus);
};

class ButtonTableInput : public engine::Component, public engine::PointerHandler {
 public:
  ViewModel::CharacterTable* characterTable = nullptr;
  ViewModel::ButtonTable* buttonData = nullptr;
  ButtonState* _statusButton = nullptr;
  ButtonTableInteractable* _interactableButton = nullptr;
  ButtonHighlightSelectionLongPress* _longPress = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override { sub_.dispose(); }
  void OnPointerDown(const engine::PointerEventData&) override;
  void OnPointerUp(const engine::PointerEventData&) override;
  void OnActiveButton(bool active);
  void Click();
  void CheckChip() {}

 private:
  engine::Subscription sub_;
};

}  // namespace Commands
