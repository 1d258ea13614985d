// The lobby screen of the scene "MainScene": balance, name and id, the balance refresh,
// the game buttons that load each game's scene, the panel buttons, logout, the back key
// and the logout posts on pause and quit. Owned by its scene object; main thread only.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/weak.h"

class HomeScript : public engine::Component {
 public:
  static inline engine::Weak<HomeScript> Instance;

  // Set by the scene.
  engine::GameObject* HomePanel = nullptr;
  engine::Text* NameTxt = nullptr;
  engine::Text* IDTxt = nullptr;
  engine::Text* Balance = nullptr;
  // Positions 2 to 5: Andar Bahar, "Rirad", roulette, Fun Target.
  std::vector<engine::Button*> games;
  std::string url;  // MAINURL + "/user/onbalance", composed at start
  engine::GameObject* popupObject = nullptr;
  engine::GameObject* popupTransform = nullptr;
  engine::Component* blinkAnimator = nullptr;  // the lobby's blink animation

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void ShowHomeUI();
  void refreshbutton();
  void Logout();
  void ShowComingSoonPopup();

  // Games.
  void DragonBtn();
  void Bingo();
  void JokerBonus();
  void AndarBahar();
  void Dorovoz();
  void TriplefunBtn();
  void RouletteBtn();
  void FunTargetBtn();
  void RiradBtn();

  // Panels.
  void ShopBtn();
  void DiamondBtn();
  void SafeBtn();
  void ProfileBtn();
  void RankBtn();
  void ShareBtn();
  void AgentBtn();
  void SupportBtn();
  void NoticeBtn();
  void MailBtn();
  void WithdrawBtn();
  void settingBtn();
  void MyAccountBtn();

  // "F2": two decimals, '.' as the point.
  static std::string FormatPoints(double points);

 private:
  engine::Routine BalanceRefresh();
  engine::Routine DeviceClearedPost();
  void LoadGame(std::string_view scene, bool on_top, int button);

  engine::Tween popup_;
};
