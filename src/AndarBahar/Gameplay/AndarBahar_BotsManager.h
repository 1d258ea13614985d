// The table's bot seats: "OnBotsData" names a row of the recorded throws for each seat,
// and the seat shakes and throws that chip after a random moment. Scene components of
// the table; main thread, timed routines.
#pragma once
#include <string>
#include <vector>

#include "AndarBahar/Utility/AndarBahar_Records.h"
#include "engine/component.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace AndarBahar::UI {
class AndarBahar_UiHandler;
}

namespace AndarBahar::Gameplay {

class AndarBahar_ChipController;
class AndarBahar_Timer;

class AndarBahar_Bots : public engine::Component {
 public:
  engine::Weak<engine::Text> id, balance;  // balance may be absent
  int botNo = 0;
  int _balance = 0;
  Utility::AndarBhar_AiBot_Data* betSpots = nullptr;
  float min = 0.1f, max = 1.5f;
  engine::Weak<engine::GameObject> mainUnite;
  std::vector<std::string> avatars;
  engine::Weak<engine::Image> avatar;
  float shakeOffset = 0.25f;
  float shakeSpeed = 5;
  engine::Vec3 intialPos, finalPos;
  engine::Weak<engine::GameObject> winTxt;
  float speed = 10;

  void Start() override;
  void AddBet(int dataNo);
  engine::Routine CreateChip(float delay, int index);
  engine::Routine ShakeAnimation();
  void UpdateBalance();
  void UpdateData(const Utility::BotsBets& data);

 protected:
  engine::Routine MoveWinText();
  engine::Weak<AndarBahar_ChipController> chipController_;
  engine::Weak<AndarBahar_Timer> timer_;
};

// A seat for the online players; nothing makes it throw.
class AndarBahar_OnlinePlayerBot : public engine::Component {
 public:
  int botNo = 0;
  Utility::AndarBhar_AiBot_Data* betSpots = nullptr;
  engine::Weak<UI::AndarBahar_UiHandler> ABUI;
  float min = 0.1f, max = 1.5f;
  engine::Weak<engine::GameObject> mainUnite;
  float shakeOffset = 0.25f, shakeSpeed = 5, speed = 10;
  engine::Vec3 intialPos, finalPos;

  void Start() override;
  void AddBet(int dataNo);
  void UpdateData(const Utility::BotsBets& /*data*/) {}

 private:
  engine::Routine CreateChip(float delay, int index);
  engine::Weak<AndarBahar_ChipController> chipController_;
};

class AndarBahar_BotsManager : public engine::Component {
 public:
  std::vector<engine::Weak<AndarBahar_Bots>> bots;  // index = seat
  engine::Weak<AndarBahar_OnlinePlayerBot> onlinePlayerBot;
  engine::Weak<AndarBahar_Timer> timer;
  engine::Weak<engine::GameObject> mainUnite;
  bool isTimeUp = false;

  void Start() override;
  void OnDestroy() override;
  void AddBotsBets(const std::string& payload);
  void UpdateBotData(const std::string& payload);
  void OnDrawResult(const std::string& payload);

 private:
  std::size_t upId_ = 0, startId_ = 0;
};

}  // namespace AndarBahar::Gameplay
