// The bet board of the round screen: set-up, chips, caps, rows and columns, zooming, the board
// display, clearing and sending.
#include <algorithm>
#include <numeric>
#include <utility>

#include <chrono>
#include <cstdio>

#include "LocalDataBase/LocalDatabase.h"
#include "Shared/AppSettings.h"
#include "Shared/GetObjectOfType.h"
#include "Shared/last_round_holders.h"
#include "Shared/savebinary.h"
#include "TripleChanceScripts/TripleChance_Server/Events.h"
#include "TripleChanceScripts/TripleChance_Server/TripleChance_ServerStuff.h"
#include "TripleFun/TripleFunScreen.h"
#include "TripleFun/TripleFunWheel.h"
#include "TripleFun/UiAnimation.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/number_text.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "net/socket_client.h"

namespace TripleChance::GamePlay {
namespace {

engine::Preferences& prefs() { return engine::Preferences::instance(); }

std::string two_decimals(float v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

std::string triple_label(int i) {
  if (i < 10) return "00" + std::to_string(i);
  if (i < 100) return "0" + std::to_string(i);
  return std::to_string(i);
}

void set_label(engine::Button* b, const std::string& text) {
  if (!b || !b->gameObject()) return;
  if (auto* label = b->gameObject()->child(0)) {
    if (auto* t = label->GetComponent<engine::Text>()) t->set_text(text);
  }
}

int label_number(engine::Button* b) {
  if (!b || !b->gameObject()) return -1;
  auto* label = b->gameObject()->child(0);
  auto* t = label ? label->GetComponent<engine::Text>() : nullptr;
  if (!t) return -1;
  try {
    return std::stoi(t->text());
  } catch (...) {
    return -1;
  }
}

constexpr int kChips[8] = {1, 5, 10, 50, 100, 500, 1000, 5000};

}  // namespace

void TripleFunScreen::Awake() { Instance = this; }

void TripleFunScreen::Start() {
  engine::platform().set_sleep_timeout(engine::SleepTimeout::NeverSleep);
  _tripletable_zoomout = false;
  _doubletable_zoomInOut = false;
  _playanim = true;
  _playdouble = true;
  SetTablesOnTop(false, false);
  for (std::size_t i = 0; i < singleGridBtns.size(); ++i) set_label(singleGridBtns[i].get(), std::to_string(i));
  for (std::size_t i = 0; i < doubleGridBtns.size(); ++i) set_label(doubleGridBtns[i].get(), std::to_string(i));
  for (std::size_t i = 0; i < tripleGridBtns.size(); ++i) set_label(tripleGridBtns[i].get(), triple_label(int(i)));
  balance = std::max(prefs().get_float("points"), 0.f);

  if (auto* b = betOkBtn.get()) b->onClick.AddListener([this] {
      if (totalBets > 0) OnBetsOk();
    });
  if (auto* b = TakeBtn.get()) b->onClick.AddListener([this] { SendTakeAmountRequest(); });
  for (auto* b : {clearBtn_Left.get(), clearBtn_Right.get()})
    if (b) b->onClick.AddListener([this] { clearbets(); });
  for (auto* b : {ClearSpecificBets_Left.get(), ClearSpecificBets_Right.get()})
    if (b) b->onClick.AddListener([this] { CancelSpecificBets(); });
  for (std::size_t i = 0; i < singleGridBtns.size(); ++i)
    if (auto* b = singleGridBtns[i].get()) b->onClick.AddListener([this, i] { TapSingle(int(i)); });
  for (std::size_t i = 0; i < doubleGridBtns.size(); ++i)
    if (auto* b = doubleGridBtns[i].get()) b->onClick.AddListener([this, i] { TapDouble(int(i)); });
  for (std::size_t i = 0; i < tripleGridBtns.size(); ++i)
    if (auto* b = tripleGridBtns[i].get()) b->onClick.AddListener([this, i] { TapTriple(int(i)); });
  if (auto* request = ServerStuff::TripleChance_ServerRequest::intance.get()) {
    // Goes with the request side's scene (its listeners are dropped when it is destroyed).
    request->ListenEvent(Utility::Events::OnTimeUp, [self = engine::Weak<TripleFunScreen>(this)](const std::string&) {
      if (auto* s = self.get()) s->isTimeUp = true;
    });
  }
  for (int k = 0; k < 8; ++k)
    if (auto* t = chipToggles[k].get()) t->onValueChanged.AddListener([this, k](bool on) {
        if (on) SelectChip(k);
      });

  if (auto* t = balanceTxt.get()) t->set_text(two_decimals(balance));
  if (auto* t = totalBetsTxt.get()) t->set_text(std::to_string(totalBets));

  if (prefs().get_string("triplestarted") == "true") {
    savebinary::LoadPlayertriple();
    prefs().set_string("triplestarted", "false");
  }
  currentmultiple = SelectedBets_section = 0;
  for (int k = 0; k < 1000; ++k) TripleBets[k] = 0;
  prefs().save();

  AppendLocalHistories();
  if (Triplelast::winamount > 0)
    if (auto* t = winTxt.get()) t->set_text(std::to_string(Triplelast::winamount));
  if (auto* w = wheel.get()) w->SetLastFive();
  engine::log_info(std::string("Triple Chance saved round ") +
                   (Triplelast::playerid == prefs().get_string("email") ? "belongs to" : "is not of") +
                   " the logged-in id");
  UpdateUi();
}

int TripleFunScreen::WinTextValue() const {
  auto* t = winTxt.get();
  if (!t) return 0;
  try {
    return std::stoi(t->text());
  } catch (...) {
    return 0;
  }
}

bool TripleFunScreen::spinnow() const { return WinTextValue() <= 0; }

void TripleFunScreen::ShowMessage(const std::string& text) {
  if (auto* t = message.get()) t->set_text(text);
}

void TripleFunScreen::SetInteractable(const engine::Weak<engine::Button>& b, bool on) {
  if (auto* btn = b.get()) btn->set_interactable(on);
}

void TripleFunScreen::Show(const engine::Weak<engine::GameObject>& o, bool on) {
  if (auto* obj = o.get()) obj->SetActive(on);
}

// ---------------------------------------------------------------------------------------
// Chips

void TripleFunScreen::AddBets(int kind, int i) {
  const int c = currentlySelectedChip;
  if (balance < static_cast<float>(c)) {
    ShowMessage(winnerAmount != 0 ? "Please Collect the Winning Amount first" : "not enough balance");
    return;
  }
  if (winnerAmount != 0) {
    ShowMessage("Please Collect the Winning Amount first");
    return;
  }
  if (!canPlaceBet) return;
  added = true;
  const int cell = kind == 3 ? i + currentmultiple : i;
  if (kind == 1 && (cell < 0 || cell > 9)) return;
  if (kind == 2 && (cell < 0 || cell > 99)) return;
  if (kind == 3 && (cell < 0 || cell > 999)) return;
  const int stake = kind == 1 ? Single_Bets_Container[cell] : kind == 2 ? Double_Bets_Container[cell]
                                                                        : Triple_Bets_Container[cell];
  if (kind == 1 && stake + c > 5000) return ShowMessage("Reached the limit");
  if (kind == 2 && stake + c > 1000) return ShowMessage("reached the limit");
  if (kind == 3 && stake + c > 100) return ShowMessage("reached the limit");

  totalBets += c;
  if (auto* t = totalBetsTxt.get()) t->set_text(std::to_string(totalBets));
  balance -= static_cast<float>(c);
  if (auto* a = bets_AudioSource.get()) a->Play();
  if (!betadded) {
    betadded = true;
    StopPrevAnim();
    RestartRoutine(betBlink_, BetBlinkAnim());
  }
  int now = 0;
  if (kind == 3) {
    now = Triple_Bets_Container[cell] += c;
    TripleBets[cell] = now;
    triplekeys.push_back(cell);
    triplevalue.push_back(now);
  } else if (kind == 2) {
    now = Double_Bets_Container[cell] += c;
  } else {
    now = Single_Bets_Container[cell] += c;
  }
  auto it = std::find_if(_betsData.begin(), _betsData.end(), [cell](const auto& e) { return e.first == cell; });
  if (it == _betsData.end()) _betsData.emplace_back(cell, now);
  else it->second = now;
  UpdateUi();
}

void TripleFunScreen::TapSingle(int i) {
  if (i >= 0 && i < 10 && Single_Bets_Container[i] < 5000) AddBets(1, i);
}

void TripleFunScreen::TapDouble(int i) {
  if (!_doubletable_zoomInOut || _playdouble) {
    _doubletable_zoomInOut = true;
    _playdouble = true;
    DoubleZoomIn_table();
  }
  if (i >= 0 && i < 100 && Double_Bets_Container[i] < 1000) AddBets(2, i);
}

void TripleFunScreen::TapTriple(int i) {
  if (!_tripletable_zoomout || _playanim) {
    _tripletable_zoomout = true;
    _playanim = true;
    TripleZoomIn_table();
  }
  AddBets(3, i);
}

void TripleFunScreen::SelectChip(int k) {
  if (k < 0 || k > 7) return;
  currentlySelectedChip = kChips[k];
  coinanimation(k);
}

void TripleFunScreen::coinanimation(int k) {
  for (int j = 0; j < 8; ++j)
    if (auto* img = chipimages[j].get()) img->set_color({1, 1, 1, j == k ? 1.f : 110.f / 255.f});
}

void TripleFunScreen::BetsBtn(int section) {
  if (section < 0 || section > 900 || section % 100 != 0) return;
  currentmultiple = SelectedBets_section = section;
  for (std::size_t i = 0; i < tripleGridBtns.size(); ++i)
    set_label(tripleGridBtns[i].get(), section > 0 ? std::to_string(section + int(i)) : triple_label(int(i)));
  UpdateUi();
}

void TripleFunScreen::addrow(int r) {
  if (isBetConfirmed || r < 0 || r > 9) return;
  for (int k = 0; k < 10; ++k) AddBets(3, 10 * r + k);
}

void TripleFunScreen::columnbets(int k) {
  if (isBetConfirmed || k < 0 || k > 9) return;
  for (int r = 0; r < 10; ++r) AddBets(3, k + 10 * r);
}

void TripleFunScreen::double_addrow(int r) {
  if (isBetConfirmed || r < 10 || r > 19) return;
  for (int k = 0; k < 10; ++k) AddBets(2, 10 * (r - 10) + k);
}

void TripleFunScreen::double_columnbets(int k) {
  if (isBetConfirmed || k < 0 || k > 9) return;
  for (int r = 0; r < 10; ++r) AddBets(2, k + 10 * r);
}

// ---------------------------------------------------------------------------------------
// Zoom

namespace {
void on_top(const engine::Weak<engine::GameObject>& o, bool on) {
  if (auto* obj = o.get())
    if (auto* c = obj->GetComponent<SortingCanvas>()) c->overrideSorting = on;
  engine::touch_ui();
}
}  // namespace

void TripleFunScreen::SetTablesOnTop(bool tripleTable, bool doubleTable) {
  on_top(TripleBetting_Table, tripleTable);
  on_top(RighteShadow_panel, tripleTable);
  on_top(DoubleBetting_Table, doubleTable);
  on_top(LeftShadow_panel, doubleTable);
}

namespace {
void play(const engine::Weak<engine::GameObject>& o, std::string_view clip) {
  if (auto* obj = o.get())
    if (auto* a = obj->GetComponent<engine::Animator>()) a->Play(clip);
}
}  // namespace

void TripleFunScreen::DoubleZoomIn_table() {
  Show(LeftShadow_panel, true);
  play(DoubleBetting_Table, "DoubleBet_tableZoomIn");
  SetTablesOnTop(false, true);
  Show(CancelBets_Left, true);
  Show(CancelSpecificBets_Left, true);
  _playdouble = false;
  if (_tripletable_zoomout) TripleZoomOut_table();
}

void TripleFunScreen::TripleZoomIn_table() {
  Show(RighteShadow_panel, true);
  play(TripleBetting_Table, "TripleFun_tableZoomIn");
  SetTablesOnTop(true, false);
  Show(CancelBets_Right, true);
  Show(CancelSpecificBets_Right, true);
  _playanim = false;
  if (_doubletable_zoomInOut) DoubleZoomOut_table();
}

void TripleFunScreen::TripleZoomOut_table() {
  _tripletable_zoomout = false;
  Show(RighteShadow_panel, false);
  play(TripleBetting_Table, "TripleFun_tableZoomOut");
  on_top(TripleBetting_Table, false);
  on_top(RighteShadow_panel, false);
  Show(CancelBets_Right, false);
  Show(CancelSpecificBets_Right, false);
}

void TripleFunScreen::DoubleZoomOut_table() {
  _doubletable_zoomInOut = false;
  Show(CancelBets_Left, false);
  Show(CancelSpecificBets_Left, false);
  Show(LeftShadow_panel, false);
  play(DoubleBetting_Table, "DoubleBet_tableZoomOut");
  on_top(DoubleBetting_Table, false);
  on_top(LeftShadow_panel, false);
}

// ---------------------------------------------------------------------------------------
// Display

void TripleFunScreen::SetMarker(engine::Button* b, int stake) {
  if (!b || !b->gameObject()) return;
  auto* marker = b->gameObject()->child(1);
  if (!marker) return;
  marker->SetActive(stake != 0);
  if (auto* holder = marker->child(0))
    if (auto* t = holder->GetComponent<engine::Text>()) t->set_text(stake != 0 ? std::to_string(stake) : "");
}

void TripleFunScreen::UpdateUi() {
  if (auto* t = balanceTxt.get()) t->set_text(two_decimals(balance));
  if (auto* t = totalBetsTxt.get()) t->set_text(std::to_string(totalBets));
  for (std::size_t i = 0; i < singleGridBtns.size() && i < 10; ++i) {
    auto* b = singleGridBtns[i].get();
    if (b && b->gameObject())
      if (auto* l = b->gameObject()->child(0))
        if (auto* t = l->GetComponent<engine::Text>()) t->set_color(engine::Color::white());
    SetMarker(b, Single_Bets_Container[i]);
  }
  for (std::size_t i = 0; i < doubleGridBtns.size() && i < 100; ++i)
    SetMarker(doubleGridBtns[i].get(), Double_Bets_Container[i]);
  for (std::size_t i = 0; i < tripleGridBtns.size() && i < 100; ++i) {
    auto it = TripleBets.find(SelectedBets_section + int(i));
    SetMarker(tripleGridBtns[i].get(), it == TripleBets.end() ? 0 : it->second);
  }
  LocalDatabase::SaveGame();
  onBoardChanged.emit();
}

// ---------------------------------------------------------------------------------------
// Clearing

void TripleFunScreen::ClearStakes() {
  for (auto& [k, v] : TripleBets) v = 0;
  Single_Bets_Container.fill(0);
  Double_Bets_Container.fill(0);
  Triple_Bets_Container.fill(0);
  triplekeys.clear();
  triplevalue.clear();
  totalBets = 0;
  boardSent_ = false;
}

void TripleFunScreen::clearbets() {
  // Stakes the server holds are not the player's to take back.
  if (boardSent_) {
    engine::log_info("clear: the board's bets were sent; nothing refunded");
    return;
  }
  balance += static_cast<float>(totalBets);
  ClearStakes();
  BetsBtn(currentmultiple);
  UpdateUi();
}

void TripleFunScreen::CancelSpecificBets() {
  if (totalBets > 0 && !_betsData.empty() && !boardSent_) {
    const int k = _betsData.back().first;
    _betsData.pop_back();
    // A single, a double and a triple cell of one number share the entry: each stake that
    // goes is given back, and the cell's chip pairs go with it so no repeat brings it back.
    int refund = 0;
    if (k >= 0 && k <= 9) refund += std::exchange(Single_Bets_Container[k], 0);
    if (k >= 0 && k <= 99) refund += std::exchange(Double_Bets_Container[k], 0);
    if (k >= 0 && k <= 999 && TripleBets[k] != 0) {
      refund += std::exchange(TripleBets[k], 0);
      Triple_Bets_Container[k] = 0;
      for (std::size_t i = triplekeys.size(); i-- > 0;) {
        if (triplekeys[i] != k) continue;
        triplekeys.erase(triplekeys.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < triplevalue.size()) triplevalue.erase(triplevalue.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    balance += static_cast<float>(refund);
    totalBets -= refund;
  }
  UpdateUi();
}

void TripleFunScreen::ResetAllBets() {
  ClearStakes();
  for (auto* grid : {&singleGridBtns, &doubleGridBtns, &tripleGridBtns})
    for (auto& b : *grid) SetMarker(b.get(), 0);
  canPlaceBet = true;
  isTimeUp = false;
  BettingButtonInteractablity(true);
  SetInteractable(betOkBtn, true);
  resetPending_ = false;
  UpdateUi();
}

void TripleFunScreen::BettingButtonInteractablity(bool on) {
  for (auto* grid : {&singleGridBtns, &doubleGridBtns, &tripleGridBtns})
    for (auto& b : *grid)
      if (auto* btn = b.get()) btn->set_interactable(on);
}

// ---------------------------------------------------------------------------------------
// Sending

void TripleFunScreen::SendBets() {
  if (boardSent_) {
    // One board goes to the server once; a second send would stake it twice.
    engine::log_info("bets not sent again: the board was sent");
    canPlaceBet = false;
    return;
  }
  if (totalBets > 0) store();
  const bets record = MakeRecord();
  if (totalBets == 0) {
    UpdateUi();
    return;
  }
  const std::string text = engine::dump_general(record);
  auto* link = ServerStuff::TripleChance_ServerResponse::instance.get();
  net::SocketClient* socket = link ? link->socket : nullptr;
  if (socket) socket->emit_text(Utility::Events::OnBetsPlaced, text);
  else engine::log_error("OnBetsPlaced not sent: no room link");
  engine::log_info("THE BETS ARE" + text);
  boardSent_ = true;
  sentTotal_ = totalBets;
  const double wait = betReplyTimeout > 0
                         ? betReplyTimeout
                         : std::chrono::duration<double>(Shared::AppSettings::Get().http_timeout).count();
  replyDeadline_ = engine::Time::time + wait;
  for (auto* v : {&singleBets_keys, &singleValues_keys, &doubleBets_keys, &doubleValues_keys, &tripleBets_keys,
                  &tripleValues_keys, &singleBets_Array, &singleValues_Array, &doubleBets_Array,
                  &doubleValues_Array, &tripleBets_Array, &tripleValues_Array})
    v->clear();
  canPlaceBet = false;
}

TripleFunScreen::bets TripleFunScreen::MakeRecord() const {
  bets record;
  record.playerId = "VQ" + prefs().get_string("email");
  for (int k = 0; k < 10; ++k)
    if (Single_Bets_Container[k] > 0) record.single.push_back(k), record.singleVal.push_back(Single_Bets_Container[k]);
  for (int k = 0; k < 100; ++k)
    if (Double_Bets_Container[k] > 0) record.doubleNo.push_back(k), record.doubleVal.push_back(Double_Bets_Container[k]);
  for (const auto& [k, v] : TripleBets)
    if (v > 0) record.triple.push_back(k), record.tripleVal.push_back(v);
  record.totalsingleVal = std::accumulate(record.singleVal.begin(), record.singleVal.end(), 0);
  record.totaldoubleVal = std::accumulate(record.doubleVal.begin(), record.doubleVal.end(), 0);
  record.totaltripleVal = std::accumulate(record.tripleVal.begin(), record.tripleVal.end(), 0);
  record.points = totalBets;
  return record;
}

engine::Button* TripleFunScreen::TripleCellButton(int t) const {
  if (t < 0) return nullptr;
  for (const auto& b : tripleGridBtns)
    if (label_number(b.get()) == t) return b.get();
  return nullptr;
}

}  // namespace TripleChance::GamePlay
