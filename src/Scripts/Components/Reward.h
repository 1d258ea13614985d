// The table roulette's reward wheel: the cooldown in the preferences, its label and button in
// the table scene, and the wheel scene that spins and pays one section. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "Scripts/ViewModel/ViewModel.h"
#include "engine/component.h"
#include "engine/physics.h"
#include "engine/reactive.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace Components {

class IRewardTimer {
 public:
  virtual ~IRewardTimer() = default;
  virtual std::uint64_t LastChestOpen() = 0;
  virtual bool IsRewardReady(ViewModel::RewardFortune& fortune, float secondsToWait) = 0;
  virtual std::string CalculateTimer(float secondsToWait) = 0;
};

class RewardHandler : public engine::Component, public IRewardTimer {
 public:
  std::uint64_t LastChestOpen() override;
  bool IsRewardReady(ViewModel::RewardFortune& fortune, float secondsToWait) override;
  std::string CalculateTimer(float secondsToWait) override;
  // Whole seconds since the stored moment; 0 when the clock stands before it.
  std::int64_t elapsed_seconds();
};

class RewardController : public engine::Component {
 public:
  ViewModel::RewardFortune* rewardFortuneData = nullptr;
  float secondsToWait = 120;
  IRewardTimer* _rewardTimer = nullptr;
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine Begin();
  bool ready_ = false;  // the stored cooldown has been read
};

class GameRewardDisplay : public engine::Component {
 public:
  ViewModel::RewardFortune* rewardFortune = nullptr;
  engine::Weak<engine::Text> timerLabel;
  engine::Weak<engine::Button> rewardButton;
  void Start() override;
  void OnDestroy() override { subs_.dispose_all(); }

 private:
  engine::SubscriptionSet subs_;
};

class GameRewardInput : public engine::Component {
 public:
  void OnClick(const std::string& scene);
};

class GameRewardCloseInput : public engine::Component {
 public:
  void OnClick();
};

class FortunePlayInput : public engine::Component {
 public:
  ViewModel::RewardFortune* rewardFortune = nullptr;
  void Start() override { StartCoroutine(OnClick()); }
  engine::Routine OnClick();
};

class FortuneRewardDisplay : public engine::Component {
 public:
  ViewModel::RewardFortune* rewardFortune = nullptr;
  int _randValue = 0;
  float _timeInterval = 0;
  float _angleFinished = 0;
  float _totalAngle = 45;
  void Start() override;
  void OnDestroy() override { sub_.dispose(); }
  void OnFortune(bool on);
  engine::Routine Spin();
  // The snap after the last step: half a section when the wheel stands between two.
  static float snap_extra(float angle, int sectionCount);

 private:
  engine::Subscription sub_;
};

// The pointer: pays the section that stays under it once the wheel stopped.
class FortuneInput : public engine::Component, public engine::TriggerHandler {
 public:
  ViewModel::RewardFortune* rewardFortune = nullptr;
  ViewModel::CharacterTable* characterTable = nullptr;
  char separatorAnchor = '_';
  bool isExecute = false;
  int count = 1;
  void OnTriggerStay(engine::GameObject* other) override;
  void FortuneWin(int pos);
};

class RewardToActionMotionDisplay : public engine::Component {
 public:
  float _amplitud = 10, _frequency = 2;
  engine::Vec3 _offset;
  void Update() override;
};

}  // namespace Components
