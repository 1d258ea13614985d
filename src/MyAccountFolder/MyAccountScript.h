// The My Account panel of "MainScene": the stored balance in its header and the five tab
// buttons that switch between the send, received, sent, password and PIN screens. Owned by
// the panel's holder; main thread only.
#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"

class MyAccountScript : public engine::Component {
 public:
  // Set by the scene.
  engine::GameObject* PointTransferScreen = nullptr;
  engine::GameObject* ReceivablesScreen = nullptr;
  engine::GameObject* TransferablesScreen = nullptr;
  engine::GameObject* ChangePasswordScreen = nullptr;
  engine::GameObject* ChangePinScreen = nullptr;
  engine::Text* balance = nullptr;
  std::vector<engine::Text*> headers;  // send, received, sent, change password
  std::vector<engine::GameObject*> buttonstext;

  void Update() override;  // the stored "points" in the general number format

  void OnClickPointTransferScreen();
  void OnClickReceivablesScreen();
  void OnClickTransferablesScreen();
  void OnClickChangePasswordScreen();
  void OnClickChangePinScreen();  // leaves the header colours as they were
  void changecolor(int selected);

  static constexpr engine::Color kSelected{1.f, 235.f / 255.f, 4.f / 255.f, 1.f};

 private:
  void Show(engine::GameObject* screen);
};
