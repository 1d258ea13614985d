/*
 * Moves chips between the playing balance and the safe by posting to the server. DepositeBtn and
 * TakeBtn keep the chosen direction in the arrow's rotation; YesBtn reads it back, checks the
 * amount and hands it to Send. The reply handler stores both balances in UserDetail, then redraws
 * the panel and the lobby. moving_ holds back a second confirm until the first has ended, while
 * the refresh sent on opening leaves it alone.
 */
#include "SafeScript.h"

#include "LobbyScripts/HomeScript.h"

#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "LobbyScripts/PanelOpeners.h"
#include "LobbyScripts/PanelPost.h"
#include "LobbyScripts/ServerNumber.h"
#include "Shared/GetObjectOfType.h"
#include "engine/log.h"
#include "engine/number_text.h"

void SafeScript::Awake() {
  Instance = this;
  LobbyScripts::SetPanelOpener("SafeBtn", [] {
    if (auto* s = Instance.get()) s->ShowSafeUI();
  });
}

void SafeScript::OnDestroy() { LobbyScripts::ForgetInstance(Instance, this, "SafeBtn"); }

void SafeScript::ClearAmount() {
  if (depositechip) depositechip->set_text("");
}

void SafeScript::ShowBalances() {
  if (Safechip) Safechip->set_text(std::to_string(UserDetail::Safechip));
  if (Currentchip) Currentchip->set_text(std::to_string(UserDetail::Balance));
}

// Shows the balances already held, so the panel is filled before the reply arrives. The arrow is
// not reset: a reopened panel keeps the direction last chosen.
void SafeScript::ShowSafeUI() {
  ClearAmount();
  ShowBalances();
  if (SafePanel) SafePanel->SetActive(true);
  // A deposit of nothing: its reply brings the current balances.
  Send("DEPOSITE", "0", false);
}

void SafeScript::DepositeBtn() {
  ClearAmount();
  if (Arrow) Arrow->rect().euler = {0, 0, 0};
  if (DepositBG) DepositBG->SetActive(true);
  if (TakeoutBG) TakeoutBG->SetActive(false);
}

void SafeScript::TakeBtn() {
  ClearAmount();
  if (Arrow) Arrow->rect().euler = {0, 0, 180};
  if (DepositBG) DepositBG->SetActive(false);
  if (TakeoutBG) TakeoutBG->SetActive(true);
}

void SafeScript::ResetBtn() { ClearAmount(); }

void SafeScript::YesBtn() {
  if (!depositechip || depositechip->text().empty()) return;
  if (moving_) {
    engine::log_info("Safe: a move is on its way; this confirm waits for its reply");
    return;
  }
  // The arrow's z angle is the only record of the direction: 0 is a deposit, TakeBtn's 180 a take.
  // Without an arrow every move is a deposit.
  const bool deposit = !Arrow || Arrow->rect().euler.z == 0.f;
  const std::string action = deposit ? "DEPOSITE" : "TAKE";
  // The limit is the balance the chips leave. With 500 in the safe, a take of 500 passes and 501
  // is refused.
  const std::int64_t limit = deposit ? UserDetail::Balance : UserDetail::Safechip;
  const auto amount = engine::parse_int_tolerant(depositechip->text());
  // Zero or less would move nothing, or move chips the other way round.
  if (!amount || *amount <= 0 || *amount > limit) {
    engine::log_info("Safe: " + action + " of '" + depositechip->text() + "' refused (limit " +
                     std::to_string(limit) + ")");
    return;
  }
  Send(action, std::to_string(*amount), true);
}

void SafeScript::Send(const std::string& action, const std::string& amount, bool move) {
  SafeForm form{std::to_string(UserDetail::UserId), action, amount};
  // Marked before the post: an off-line request ends within the call itself.
  if (move) moving_ = true;
  const bool sent =
      LobbyScripts::PanelPost(*this, "Safe", SafeURL, engine::dump_ordered(form), [this, move](const std::string& json, bool ok) {
        if (move) moving_ = false;
        OnRaferRequestProcessed(json, ok);
      });
  // When no post went out, the mark is taken back here, or later confirms would stay blocked.
  if (move && !sent) moving_ = false;
}

void SafeScript::CloseSafeUI() {
  if (SafePanel) SafePanel->SetActive(false);
}

void SafeScript::OnRaferRequestProcessed(const std::string& json, bool success) {
  if (!success) {
    engine::log_error("Safe request failed: " + json);
    return;
  }
  const auto reply = Shared::GetObjectOfType<SafeRoot>(json);
  if (!reply || !reply->response.status) return;
  const auto safe = LobbyScripts::ServerChips(reply->response.data.safe_balance, "Safe reply");
  const auto chips = LobbyScripts::ServerChips(reply->response.data.chip_balance, "Safe reply");
  // Both figures are checked before either is stored, so the two balances change together or not
  // at all.
  if (!safe || !chips) {
    engine::log_error("Safe reply without usable balances; nothing changes");
    return;
  }
  UserDetail::Safechip = *safe;
  UserDetail::Balance = *chips;
  ClearAmount();
  ShowBalances();
  // The lobby's balance is the server's, not the one it showed before the move.
  if (auto* home = HomeScript::Instance.get()) home->refreshbutton();
}
