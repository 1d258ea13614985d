// The My Account panel of "MainScene": header with the stored balance, the five tabs, and
// the send, change-password and change-PIN screens. The received and sent lists are added
// by build_transfer_lists.
#include "MyAccountFolder/Account_SocketRequest.h"
#include "MyAccountFolder/ChangePasswordScreen.h"
#include "MyAccountFolder/ChangePasswordScreenData.h"
#include "MyAccountFolder/ChangePinScreen.h"
#include "MyAccountFolder/MyAccountScript.h"
#include "MyAccountFolder/PointTransferScreen.h"
#include "scenes/main_scene_panels.h"
#include "scenes/scene_kit.h"

namespace scenes {
namespace {

// Shared by the screens below so that one takes the other's place. Centred at -80 and 760 high, it
// reaches up to y = 300, just under the tabs, whose lower edge is 360 - 45 = 315.
constexpr Box kScreenBox{0, -80, 1700, 760};

// Fills the screen that is open at first. The script sits on the screen itself, not on the panel's
// holder, and gets its inputs, texts and buttons by pointer.
void build_send_screen(engine::GameObject* screen) {
  auto* s = screen->AddComponent<Accountscript::PointTransferScreen>();
  text(screen, "TransferTitle", "SEND POINTS", {0, 320, 800, 70}, 48);
  text(screen, "TransferBalanceLabel", "Balance", {-300, 240, 300, 60}, 34);
  s->mainBalance = text(screen, "TransferMainBalance", "", {100, 240, 400, 60}, 34);
  s->toAccountInputField = input(screen, "ToAccount", "Receiver login id", {0, 150, 800, 90},
                                 engine::ContentType::Standard, 10);
  s->pwdInputField = input(screen, "TransferPin", "PIN", {0, 40, 800, 90}, engine::ContentType::Pin);
  s->amountInputField = input(screen, "TransferAmount", "Amount", {0, -70, 800, 90});
  s->errorMessageText = text(screen, "TransferMessage", "", {0, -160, 1200, 60}, 32);
  // Only Back gets its handler here; the OK button is handed to the script without one, as on the
  // password and PIN screens.
  s->okBtn = button(screen, "TransferOkBtn", "OK", {-150, -270, 260, 90});
  s->backBtn = button(screen, "TransferBackBtn", "Back", {150, -270, 260, 90}, [s] { s->OnClickBackButton(); });
}

void build_password_screen(engine::GameObject* screen) {
  auto* s = screen->AddComponent<ChangePasswordScreen>();
  // Sits on the same object as ChangePasswordScreen, so either component can be reached through
  // the GameObject they share.
  screen->AddComponent<Accountscript::ChangePasswordScreenData>();
  text(screen, "ChangePasswordTitle", "CHANGE PASSWORD", {0, 320, 800, 70}, 48);
  s->passwordInputField = input(screen, "OldPassword", "Current password", {0, 180, 800, 90},
                                engine::ContentType::Password);
  s->newPasswordInputField = input(screen, "NewPassword", "New password", {0, 60, 800, 90},
                                   engine::ContentType::Password);
  s->confirmPasswordInputField = input(screen, "ConfirmPassword", "Confirm password", {0, -60, 800, 90},
                                       engine::ContentType::Password);
  s->okBtn = button(screen, "ChangePasswordOkBtn", "OK", {0, -200, 260, 90});
}

void build_pin_screen(engine::GameObject* screen) {
  auto* s = screen->AddComponent<ChangePinScreen>();
  text(screen, "ChangePinTitle", "CHANGE PIN", {0, 320, 800, 70}, 48);
  s->pinInputField = input(screen, "OldPin", "Current PIN", {0, 180, 800, 90}, engine::ContentType::Pin);
  s->newPinInputField = input(screen, "NewPin", "New PIN", {0, 60, 800, 90}, engine::ContentType::Pin);
  s->confirmPinInputField = input(screen, "ConfirmPin", "Confirm PIN", {0, -60, 800, 90}, engine::ContentType::Pin);
  s->okBtn = button(screen, "ChangePinOkBtn", "OK", {0, -200, 260, 90});
}

}  // namespace

void build_my_account_panel(engine::GameObject* p) {
  // Scripts on the always-active holder wake with the scene: the request wrapper is there
  // before any screen sends.
  engine::GameObject* holder = p->parent() ? p->parent() : p;
  // With no parent to serve as holder, the scripts go on the panel itself; they then share its
  // active state instead of staying active while it is hidden.
  holder->AddComponent<Account_SocketRequest>();
  auto* account = holder->AddComponent<MyAccountScript>();

  panel(p, "MyAccountBackground", {0, 0, 1920, 1080}, true, "panel");
  text(p, "MyAccountTitle", "MY ACCOUNT", {-600, 470, 600, 80}, 52);
  text(p, "MyAccountBalanceLabel", "Balance", {200, 470, 240, 70}, 36);
  account->balance = text(p, "MyAccountBalance", "0", {480, 470, 320, 70}, 40);
  // Closing only hides the panel: no method of the account script is called, so the tab last
  // chosen is not reset here.
  button(p, "MyAccountCloseBtn", "Close", {850, 470, 180, 90}, [p] { p->SetActive(false); });
  closes_with(p, [p] { p->SetActive(false); });

  const struct {
    const char* name;
    const char* label;
    void (MyAccountScript::*op)();
  } tabs[] = {
      {"PointTransferTab", "Send Points", &MyAccountScript::OnClickPointTransferScreen},
      {"ReceivablesTab", "Received", &MyAccountScript::OnClickReceivablesScreen},
      {"TransferablesTab", "Sent", &MyAccountScript::OnClickTransferablesScreen},
      {"ChangePasswordTab", "Change Password", &MyAccountScript::OnClickChangePasswordScreen},
      {"ChangePinTab", "Change PIN", &MyAccountScript::OnClickChangePinScreen},
  };
  int i = 0;
  for (const auto& t : tabs) {
    // A copy, as the handler runs after this function's local table is gone.
    auto op = t.op;
    // Steps of 380 put the five tabs at -760 to 760 with gaps of 20; the middle one, i = 2, is at
    // -760 + 760 = 0.
    auto* b = button(p, t.name, t.label, {-760.f + static_cast<float>(i) * 380.f, 360, 360, 90},
                     [account, op] { (account->*op)(); });
    // The Change PIN label stays out of `headers`, so that list has four entries and `buttonstext`
    // has five. Positions 0 to 3 mean the same tab in both, and 4 exists only in `buttonstext`.
    // This holds because Change PIN is last in the table; a tab after it would have different
    // positions in the two lists.
    if (op != &MyAccountScript::OnClickChangePinScreen) account->headers.push_back(b->label());
    account->buttonstext.push_back(b->gameObject());
    ++i;
  }

  account->PointTransferScreen = panel(p, "PointTransferScreen", kScreenBox);
  build_send_screen(account->PointTransferScreen);
  account->ChangePasswordScreen = panel(p, "ChangePasswordScreen", kScreenBox, false);
  build_password_screen(account->ChangePasswordScreen);
  account->ChangePinScreen = panel(p, "ChangePinScreen", kScreenBox, false);
  build_pin_screen(account->ChangePinScreen);
  // Position 0 is Send Points, the one screen built here that is left visible. The call comes
  // after the loop, when both lists are filled.
  account->changecolor(0);
}

}  // namespace scenes
