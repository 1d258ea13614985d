/*
 * Shows the stored balance and switches the account tabs. Update rewrites the balance label when
 * its text changes; a tab click goes through Show, which leaves one screen active, and then, for
 * the tabs with a header, through changecolor.
 */
#include "MyAccountFolder/MyAccountScript.h"

#include "Shared/Points.h"

void MyAccountScript::Update() {
  if (!balance) return;
  // Plain decimals, only the fraction there is: 100000 never turns into 1e+05.
  std::string shown = Shared::PointsText(Shared::StoredPoints());
  while (shown.back() == '0') shown.pop_back();
  if (shown.back() == '.') shown.pop_back();
  if (balance->text() != shown) balance->set_text(shown);
}

void MyAccountScript::Show(engine::GameObject* screen) {
  for (engine::GameObject* s :
       {PointTransferScreen, ReceivablesScreen, TransferablesScreen, ChangePasswordScreen, ChangePinScreen}) {
    // The chosen screen is skipped, so clicking the open tab again does not switch it off and on.
    if (s && s != screen) s->SetActive(false);
  }
  if (screen) screen->SetActive(true);
}

void MyAccountScript::OnClickPointTransferScreen() {
  Show(PointTransferScreen);
  changecolor(0);
}
void MyAccountScript::OnClickReceivablesScreen() {
  Show(ReceivablesScreen);
  changecolor(1);
}
void MyAccountScript::OnClickTransferablesScreen() {
  Show(TransferablesScreen);
  changecolor(2);
}
void MyAccountScript::OnClickChangePasswordScreen() {
  Show(ChangePasswordScreen);
  changecolor(3);
}
void MyAccountScript::OnClickChangePinScreen() { Show(ChangePinScreen); }

// The number is a position in headers, so the scene's order must match the click handlers; null
// entries keep their place.
void MyAccountScript::changecolor(int selected) {
  for (std::size_t i = 0; i < headers.size(); ++i) {
    if (!headers[i]) continue;
    headers[i]->set_color(static_cast<int>(i) == selected ? kSelected : engine::Color::white());
  }
}
