// The table roulette's round frame: the countdown, the magnet that clears the table, the play
// button, the player record's creation and its save input, and the music controls.
// Main thread only.
#pragma once
#include <string>

#include "Scripts/ViewModel/ViewModel.h"
#include "engine/component.h"
#include "engine/physics.h"
#include "engine/reactive.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace Scripts {

// The 20 s betting countdown, on real time. One countdown at a time.
class RouletteTimer : public engine::Component {
 public:
  static inline engine::Weak<RouletteTimer> instance;
  engine::Weak<engine::Text> TimerTxt;
  ViewModel::CharacterTable* chartacterTable = nullptr;
  ViewModel::GameRoullete* gameRoullete = nullptr;
  static constexpr int kRoundSeconds = 20;

  void Awake() override { instance = this; }
  void Start() override { Timer(kRoundSeconds); }
  // Starts a countdown unless one runs already.
  void Timer(int countDown);
  bool running() const { return running_; }

 private:
  engine::Routine Run(int countDown);
  bool running_ = false;
};

// Turns its own rect about the view axis.
class dummyscript : public engine::Component {
 public:
  void Update() override;
};

}  // namespace Scripts

namespace Components {

class MagnetDestroyerDisplay : public engine::Component {
 public:
  ViewModel::CharacterTable* characterTable = nullptr;
  engine::Weak<engine::GameObject> magnetDestroyer;
  float magnetTime = 1.5f;
  engine::Vec3 sweepFrom, sweepTo;  // the magnet's path across the table, in its parent
  void Start() override;
  void OnDestroy() override { sub_.dispose(); }
  void MagnetDestroyer(bool isRound);

 private:
  engine::Subscription sub_;
};

// On the magnet: a chip that enters its trigger goes.
class MagnetDestroyerInput : public engine::Component, public engine::TriggerHandler {
 public:
  void OnTriggerEnter2D(engine::GameObject* other) override;
};

class GamePlayInput : public engine::Component {
 public:
  void OnClick();
};

struct Player {
  // Sets up the player record: read when the save file exists, created when it does not.
  static engine::Routine CreatePlayer(ViewModel::CharacterTable& table, std::string tableName, std::string playerPath);
};

class PlayerSaveInput : public engine::Component {
 public:
  ViewModel::CharacterTable* characterTable = nullptr;
  void Start() override;
  void OnDestroy() override { subs_.dispose_all(); }
  void SaveRound(bool value);
  void LoadRound(bool value);

 private:
  engine::SubscriptionSet subs_;
};

class GameMusicInput : public engine::Component {
 public:
  ViewModel::GameSound* gameSound = nullptr;
  void OnClick();
};

class GameMusicImageDisplay : public engine::Component {
 public:
  ViewModel::GameSound* gameSound = nullptr;
  engine::Weak<engine::Image> imageDisplay;
  std::string imageOnOff[2];
  void Start() override;
  void OnDestroy() override { sub_.dispose(); }

 private:
  engine::Subscription sub_;
};

}  // namespace Components
