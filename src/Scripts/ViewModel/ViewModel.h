// The table roulette's shared data assets (they live for the whole run, outside any scene),
// its enumerations and its plain records, including the save record. Screen components observe
// the assets' reactive values and streams instead of calling one another. Main thread only.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/json_record.h"
#include "engine/object.h"
#include "engine/reactive.h"
#include "engine/scene.h"
#include "engine/weak.h"

namespace engine {
class AudioSource;
}
namespace Components {
class ChipGame;
}

namespace ViewModel {

// Canvas units per table unit: chip stacking and pivots are table units, the scene is canvas.
inline constexpr float kTableUnit = 100.0f;
inline constexpr engine::Vec2 kStackStep{0.01f, 0.038f};  // table units per stacked chip

enum class KeyFicha : std::int32_t {
  Chip1 = 1, Chip5 = 5, Chip10 = 10, Chip20 = 20, Chip50 = 50, Chip100 = 100,
  Chip500 = 500, Chip1000 = 1000, Chip5000 = 5000,
  ChipAll = 5001,  // stakes all the money
};
std::string_view key_name(KeyFicha k);  // "Chip5", "ChipAll"
bool key_from_name(std::string_view name, KeyFicha& out);

enum class KeyButton : std::int32_t {
  NumberPleno = 0, NumberMiddle = 1, Dozen = 2, Column = 3, EvenOdd = 4, Eighteenth = 5, BlackRed = 6,
};

// One chip kind.
struct Chip {
  std::string chipName;
  KeyFicha chipkey = KeyFicha::Chip1;
  int chipValue = 1;
  std::string chipSprite;
};

// One bet button of the table.
struct ButtonTable {
  std::string buttonName;
  std::vector<int> buttonValue;  // the numbers 0..36 the bet covers
  KeyButton buttonKey = KeyButton::NumberPleno;
  bool isPleno = false;
  int currentChipsOnTop = 0;
  engine::Vec2 currentSpritePivot;  // canvas position of the button's centre
  engine::Vec2 currentOffset;       // table units of the next stacked chip

  bool covers(int number) const;
  // The current offset, then the offset moves on by one stacking step.
  engine::Vec2 GetOffset();
  engine::Vec2 SubstractCurrentOffset();
};

struct CharacterMoney {
  engine::ReactiveValue<int> characterBet{0};    // the stakes now on the table
  engine::ReactiveValue<int> characterMoney{0};  // the money not staked
  engine::ReactiveValue<int> currentPayment{0};  // the last payout while it is shown

  void AddCash(int v);
  void SubstractCash(int v);  // never below 0
  void AddBet(int v);
  void SubstractBet(int v);
  // Takes v from the money into the bet; refuses 0 and more than the money.
  bool CheckBetValue(int v);
  void DeleteChip(int v);
  void PaymentSystem(int p);  // the bet goes to 0; a positive p is added to the money
};

struct TableChips {
  std::string idButton;
  std::string idChip;
  ENGINE_RECORD(TableChips, idButton, idChip)
  friend bool operator==(const TableChips&, const TableChips&) = default;
};

struct Table {
  std::vector<ViewModel::TableChips> TableChips;
  ENGINE_RECORD(Table, TableChips)
};

// The save record: money as if the chips were taken back, and the chips as JSON text.
struct Round {
  std::string idPlayer;
  int playerMoney = 0;
  std::string playerTable;
  ENGINE_RECORD(Round, idPlayer, playerMoney, playerTable)
};

struct LongPress {
  bool isPressed = false;
  std::vector<int> values;
};

// An earlier form of a saved chip; nothing creates it.
struct ChipSave {
  std::vector<float> positionXY;
  std::string clave;
  std::vector<int> valor;
  bool pleno = false;
  int index = 0;
  int costo = 0;
  std::string btn;
  ChipSave() = default;
  ChipSave(std::vector<float> p, std::string c, std::vector<int> v, bool pl, int i, int co, std::string b)
      : positionXY(std::move(p)), clave(std::move(c)), valor(std::move(v)), pleno(pl), index(i), costo(co),
        btn(std::move(b)) {}
};

struct CharacterTable {
  std::string tableName;
  engine::Prefab chipTemplate;
  CharacterMoney* characterMoney = nullptr;
  std::vector<Chip> chipData;
  int currentTableCount = 0;
  std::vector<engine::Weak<Components::ChipGame>> currentTable;
  std::vector<TableChips> currentTableInGame;
  std::vector<int> currentNumbers;
  const Chip* currentChipSelected = nullptr;
  engine::ReactiveValue<bool> currentTableActive{false};  // true while the round takes bets; set by it alone
  int lastNumber = 0;
  std::vector<TableChips> lastTable;

  engine::Subject<Components::ChipGame*> OnDestroyChip;
  engine::Subject<bool> OnDestroyLastChip;
  engine::Subject<int> OnWinButton;
  engine::Subject<LongPress> OnPressedButton;
  engine::Subject<Table> OnRestoreTable;
  engine::Subject<bool> OnSaveGame;
  engine::Subject<bool> OnLoadGame;
  engine::Subject<bool> OnResetGame;
  engine::Subject<bool> OnRound;

  const Chip* find_chip(KeyFicha key) const;
  const Chip* find_chip(std::string_view key_name) const;
};

struct GameRoullete {
  engine::Prefab sphere;
  float defaultSpeed = 30;
  float currentSpeed = 30;
  engine::Subject<int> OnNumber;
  engine::Subject<bool> OnRotate;
};

// A playable sound.
struct AudioEvent {
  virtual ~AudioEvent() = default;
  virtual void Play(engine::AudioSource& source) const = 0;
};

struct SimpleAudio : AudioEvent {
  const engine::AudioClip* clip = nullptr;
  float volume = 1;
  float delay = 0;  // milliseconds; nothing follows it
  void Play(engine::AudioSource& source) const override;
};

struct GameSound {
  engine::ReactiveValue<bool> isFxOn{true};
  engine::ReactiveValue<bool> isMusicOn{true};
  std::vector<std::shared_ptr<const AudioEvent>> audioReferences;
  engine::Subject<std::shared_ptr<const AudioEvent>> OnSound;
  engine::Subject<std::shared_ptr<const AudioEvent>> OnMusic;
  void play(std::size_t slot);  // pushes that slot to OnSound, when it exists
};

struct RewardFortune {
  float secondsToWaitReward = 120;
  std::string rewardLabel;
  float totalAngle = 45;
  int sectionCount = 8;
  std::vector<int> payment;
  bool isPlay = false;
  bool isPayment = false;
  engine::ReactiveValue<std::string> rewardTimer;
  engine::ReactiveValue<bool> isRewardPossible{false};
  engine::Subject<bool> OnFortune;
  // Stores "LastRewardOpen" as now in ticks.
  void OpenReward();
};

// Now as local date and time in ticks: 100 ns units since 0001-01-01.
std::uint64_t now_ticks();
void set_now_ticks_for_tests(std::uint64_t (*source)());

}  // namespace ViewModel
