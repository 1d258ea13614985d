// The screen's kept rounds: the board copied into the two holders and the save file, Repeat,
// the return to the room, pause, resume and quit.
#include <algorithm>
#include <map>
#include <numeric>

#include "Shared/WebRequest.h"
#include "Shared/last_round_holders.h"
#include "Shared/savebinary.h"
#include "TripleChanceScripts/TripleChance_Server/Events.h"
#include "TripleChanceScripts/TripleChance_Server/TripleChance_ServerStuff.h"
#include "TripleFun/TripleFunScreen.h"
#include "TripleFun/TripleFunWheel.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "net/socket_client.h"

namespace TripleChance::GamePlay {
namespace {

engine::Preferences& prefs() { return engine::Preferences::instance(); }

int current_round() {
  auto* link = ServerStuff::TripleChance_ServerResponse::instance.get();
  return link ? link->tripleround : 0;
}

}  // namespace

void TripleFunScreen::clearstore() {
  Triplelast::singlebet.fill(0);
  Triplelast::doublebet.fill(0);
  Triplelast::triplebet.clear();
  Triplelast::tripleval.clear();
}

void TripleFunScreen::store() {
  clearstore();
  Triplelast::playerid = prefs().get_string("email");
  Triplelast::singlebet = Single_Bets_Container;
  Triplelast::doublebet = Double_Bets_Container;
  Triplelast::triplebet.insert(Triplelast::triplebet.end(), triplekeys.begin(), triplekeys.end());
  Triplelast::tripleval.insert(Triplelast::tripleval.end(), triplevalue.begin(), triplevalue.end());
  savebinary::savefunctiontriple();
}

void TripleFunScreen::storewithin() {
  Triplewithin::winamount = HeldWin();
  Triplewithin::tripleconfirmed = isBetConfirmed();
  Triplewithin::Roundcount = current_round();
  Triplewithin::singlebet = Single_Bets_Container;
  Triplewithin::doublebet = Double_Bets_Container;
  Triplewithin::triplebet.assign(triplekeys.begin(), triplekeys.end());
  Triplewithin::tripleval.assign(triplevalue.begin(), triplevalue.end());
}

void TripleFunScreen::repeatclear() {
  previous_round_single.fill(0);
  previous_round_double.fill(0);
  previous_round_triplekey.clear();
  previous_round_triplevalue.clear();
}

void TripleFunScreen::TakePairs(const std::vector<int>& keys, const std::vector<int>& values) {
  const std::size_t n = std::min(keys.size(), values.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (values[i] <= 0) continue;
    previous_round_triplekey.push_back(keys[i]);
    previous_round_triplevalue.push_back(values[i]);
  }
}

void TripleFunScreen::LoadLast() {
  repeatclear();
  previous_round_single = Triplelast::singlebet;
  previous_round_double = Triplelast::doublebet;
  TakePairs(Triplelast::triplebet, Triplelast::tripleval);
}

void TripleFunScreen::restore() {
  LoadLast();
  showui();
}

void TripleFunScreen::restorewithin() {
  previous_round_single = Triplewithin::singlebet;
  previous_round_double = Triplewithin::doublebet;
  TakePairs(Triplewithin::triplebet, Triplewithin::tripleval);
  PutSaved(Saved::Held);
}

// At the join the saved round is shown without a debit; otherwise (Repeat) it is placed anew.
void TripleFunScreen::showui() { PutSaved(started ? Saved::Settled : Saved::Repeat); }

// Repeat places the saved stakes only when the balance is above their sum. Held stakes (a
// return in the same round) are the server's: restored whatever the balance, never debited.
// The round whose win waits to be taken is shown settled: no stake of the round under way.
void TripleFunScreen::PutSaved(Saved how) {
  std::map<int, int> lastOfCell;  // a cell counts once, at the stake its last chip left
  const std::size_t n = std::min(previous_round_triplekey.size(), previous_round_triplevalue.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int cell = previous_round_triplekey[i];
    if (cell >= 0 && cell <= 999) lastOfCell[cell] = previous_round_triplevalue[i];
  }
  long long saved = std::accumulate(previous_round_single.begin(), previous_round_single.end(), 0LL) +
                    std::accumulate(previous_round_double.begin(), previous_round_double.end(), 0LL);
  for (const auto& [cell, v] : lastOfCell) saved += v;
  if (how == Saved::Repeat && !(stakes_.Shown() > static_cast<double>(saved))) return UpdateUi();
  auto put = [&](int kind, int number, int amount) {
    if (amount <= 0) return;
    if (how == Saved::Repeat) stakes_.Place(kind, number, amount);
    else stakes_.Restore(kind, number, amount);
  };
  for (int k = 0; k < 10; ++k) put(1, k, previous_round_single[k]);
  for (int k = 0; k < 100; ++k) put(2, k, previous_round_double[k]);
  for (const auto& [cell, v] : lastOfCell) put(3, cell, v);
  if (how == Saved::Settled) stakes_.SettleAccepted();
  ShowStakes();
}

void TripleFunScreen::Repeatbetts() {
  if (isBetConfirmed()) {
    engine::log_info("repeat: the round's bets are with the server; nothing placed");
    return;
  }
  // After the cut-off nothing would send them; before the join's first win reply a win may wait.
  if (!canPlaceBet || firstWinReply_) {
    engine::log_info("repeat: the board is closed; nothing placed");
    return;
  }
  // Repeat replaces what the board holds: those stakes go back first, so none is paid twice.
  stakes_.GiveBackAll();
  // Placed and paid for even before the join's first win reply: a repeat is never a restore.
  LoadLast();
  PutSaved(Saved::Repeat);
  SetInteractable(Repeatbtn, false);
  StopPrevAnim();
}

void TripleFunScreen::repeatassign() {
  previous_round_single = Single_Bets_Container;
  previous_round_double = Double_Bets_Container;
  previous_round_triplekey.insert(previous_round_triplekey.end(), triplekeys.begin(), triplekeys.end());
  previous_round_triplevalue.insert(previous_round_triplevalue.end(), triplevalue.begin(), triplevalue.end());
}

void TripleFunScreen::triplerestoration(int roundCount) {
  started = true;
  stakes_.Open(roundCount, true);
  firstWinReply_ = true;
  StartCoroutine(triplewinresponse());
  if (auto* w = wheel.get()) w->SetLastFive();
  const bool paused = prefs().get_string("triplepaused") == "true";
  // Held bets come back only into the round they were confirmed in; any other round opens.
  if ((paused || Triplewithin::tripleconfirmed) && roundCount == Triplewithin::Roundcount) {
    restorewithin();
    canPlaceBet = !isBetConfirmed();
    SetInteractable(betOkBtn, canPlaceBet);
  } else {
    canPlaceBet = true;
    SetInteractable(betOkBtn, true);
  }
  // Both marks have served: a later visit neither throws out nor closes a round for them.
  Triplewithin::tripleconfirmed = false;
  if (paused) prefs().set_string("triplepaused", "false");
}

void TripleFunScreen::GiveBackUnsent() {
  if (stakes_.GiveBackAll() > 0) ShowStakes();
}

void TripleFunScreen::leavetheroom() {
  GiveBackUnsent();
  auto* link = ServerStuff::TripleChance_ServerResponse::instance.get();
  if (link && link->socket) link->socket->emit(Utility::Events::onleaveRoom);
  else engine::log_error("onleaveRoom not sent: no room link");
}

// No code path starts it: the held bets come back from the in-memory holder.
engine::Routine TripleFunScreen::previousserverdata() {
  auto request = Shared::WebRequest::PostGameForm("triplechance");
  const net::HttpResult& result = co_await request;
  const auto reply = Shared::WebRequest::ReadReply<PreviousTriple>(result, "triplechance");
  if (!reply || reply->status != 200 || !reply->data) co_return;
  repeatclear();
  const auto& d = *reply->data;
  for (std::size_t i = 0; i < d.singleVal.size() && i < previous_round_single.size(); ++i)
    previous_round_single[i] = d.singleVal[i];
  for (std::size_t i = 0; i < d.doubleVal.size() && i < previous_round_double.size(); ++i)
    previous_round_double[i] = d.doubleVal[i];
  for (std::size_t i = 0; i < d.triple.size() && i < d.tripleVal.size(); ++i) {
    previous_round_triplekey.push_back(d.triple[i]);
    previous_round_triplevalue.push_back(d.tripleVal[i]);
  }
  showui();
}

// ---------------------------------------------------------------------------------------
// Pause, resume, quit

void TripleFunScreen::OnApplicationPause(bool pause) {
  isPause = pause;
  auto& p = prefs();
  if (pause) {
    // The resume reloads the room: an unsent board does not come back, so neither is it kept.
    GiveBackUnsent();
    if (isBetConfirmed()) {
      p.set_string("triplepaused", "true");
      if (totalBets > 0) store();
      Triplelast::winamount = HeldWin();
      savebinary::savefunctiontriple();
      storewithin();
      p.set_int("tripletrounds", current_round());
    }
    Triplewithin::tripleconfirmed = false;
    p.save();
    return;
  }
  p.set_int("treload", 1);
  p.save();
  auto* request = ServerStuff::TripleChance_ServerRequest::intance.get();
  if (request && request->socket) request->socket->emit(Utility::Events::onleaveRoom);
  else engine::log_error("onleaveRoom not sent: no room link");
}

void TripleFunScreen::OnApplicationQuit() {
  prefs().set_string("triplepaused", "false");
  if (totalBets > 0) store();
  prefs().save();
}

}  // namespace TripleChance::GamePlay
