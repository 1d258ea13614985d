// The seats around the player: the bot seats and the online seat, which replay chip
// placements recorded in advance when the server names them ("OnBotsData"), and show the
// names, balances and wins the server sends. Scene components of "DragonScene"; main
// thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "DragonScripts/Gameplay/Records.h"
#include "Shared/BetSpots.h"
#include "engine/component.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace Dragon::Gameplay {

class Bot : public engine::Component {
 public:
  engine::Weak<engine::Image> avatar;  // also where the win label flies
  engine::Weak<engine::GameObject> Finaltra;
  engine::Weak<engine::Text> balance;  // may be absent
  engine::Weak<engine::Text> id;       // the bot's name
  int botNo = 0;
  double _balance = 0;  // whole points
  Shared::BetSpots betSpots;
  float min = 0.1f, max = 1.5f;  // replay delay, seconds
  engine::Weak<engine::GameObject> mainUnite;
  std::vector<std::string> avatars;
  std::vector<Shared::ChipDate> chipData;
  engine::Vec3 intialPos, finalPos;
  float animationTime = 1;
  engine::Weak<engine::GameObject> winCanvas;
  engine::Ease easeType = engine::Ease::Linear;
  float speed = 1;
  engine::Vec3 pos;
  float shakeOffset = 0.25f, shakeSpeed = 5;

  void Start() override;
  void ChipCreator(int index);
  void UpdateData(const BotsBetsDetail& detail);
  void UpdateBalance();
  void WinAnimation(double amount);
  void StartShake();

 private:
  engine::Routine ShakeAndReturn();
  engine::RoutineId label_ = 0;
};

class BetsHandler : public engine::Component {
 public:
  static inline engine::Weak<BetsHandler> Instance;
  bool isTimeUp = true;
  std::vector<engine::Weak<Bot>> Bots;  // in seat order

  void Awake() override { Instance = this; }
  void Start() override;
  void AddBotsData(const std::string& payload);
};

class BotsManager : public engine::Component {
 public:
  static inline engine::Weak<BotsManager> Instance;
  std::vector<engine::Weak<Bot>> bots;  // in the order of the server's bot details

  void Awake() override { Instance = this; }
  void UpdateBotData(const std::string& payload);
};

class OnlinePlayerBets : public engine::Component {
 public:
  static inline engine::Weak<OnlinePlayerBets> Intsance;
  Shared::BetSpots betSpots;
  std::vector<Shared::ChipDate> chipData;
  float min = 0.1f, max = 0.8f;
  engine::Vec3 intialPos, finalPos;
  engine::Weak<engine::GameObject> finalTransform;
  float animationTime = 1;
  engine::Weak<engine::GameObject> winCanvas;
  engine::Ease easeType = engine::Ease::Linear;
  float speed = 1;

  void Awake() override { Intsance = this; }
  void Start() override;
  void ChipCreator(int index);
  void OnWin(const std::string& payload);

 private:
  engine::RoutineId label_ = 0;
};

// Replays entry `index` of a seat's recorded list after `delay`, from the given spawn point
// (the entry's own when none).
engine::Routine ReplayChip(const std::vector<Shared::ChipDate>& list, std::size_t index, engine::Seconds delay,
                           std::optional<int> spawn, double* balance);

}  // namespace Dragon::Gameplay
