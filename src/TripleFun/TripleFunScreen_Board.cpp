// The bet board of the round screen: set-up, chips, caps, rows and columns, zooming, the board
// display, clearing and sending.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <map>
#include <numeric>
#include <utility>

#include "LocalDataBase/LocalDatabase.h"
#include "Shared/AppSettings.h"
#include "Shared/GetObjectOfType.h"
#include "Shared/Points.h"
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

// Pads to three digits, so 7 gives "007" and 42 gives "042", while 300 stays as it is.
// label_number reads these back as decimal numbers, leading zeros included.
std::string triple_label(int i) {
  if (i < 10) return "00" + std::to_string(i);
  if (i < 100) return "0" + std::to_string(i);
  return std::to_string(i);
}

// The label sits on the button's first child; the second child is the stake marker that SetMarker
// drives. A missing button, child or text component is passed over.
void set_label(engine::Button* b, const std::string& text) {
  if (!b || !b->gameObject()) return;
  if (auto* label = b->gameObject()->child(0)) {
    if (auto* t = label->GetComponent<engine::Text>()) t->set_text(text);
  }
}

// Turns the label back into the cell's number. std::stoi throws on text that holds no number or
// one too large, and each such case, like a missing label, ends as -1.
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

}  // namespace

void TripleFunScreen::Awake() { Instance = this; }

void TripleFunScreen::Start() {
  engine::platform().set_sleep_timeout(engine::SleepTimeout::NeverSleep);
  // Both pairs of flags start so that the first tap on a table zooms it in. The zoom-in then
  // clears the second flag of its pair, and later taps leave the animation alone until the table
  // has been zoomed out.
  _tripletable_zoomout = false;
  _doubletable_zoomInOut = false;
  _playanim = true;
  _playdouble = true;
  SetTablesOnTop(false, false);
  for (std::size_t i = 0; i < singleGridBtns.size(); ++i) set_label(singleGridBtns[i].get(), std::to_string(i));
  for (std::size_t i = 0; i < doubleGridBtns.size(); ++i) set_label(doubleGridBtns[i].get(), std::to_string(i));
  // These labels are data as well as display: TripleCellButton finds a cell by the number its
  // label shows. They start on section 0, the section selected further down.
  for (std::size_t i = 0; i < tripleGridBtns.size(); ++i) set_label(tripleGridBtns[i].get(), triple_label(int(i)));
  // The balance the last screen (or the login) left; the join asks the server when it can.
  stakes_.Report(std::max(Shared::StoredPoints(), 0.0));
  balance = stakes_.Shown();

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
  // While isTimeUp is set, OnBetsOk answers "Time UP" and sends nothing. A new countdown or
  // ResetAllBets clears it.
  if (auto* request = ServerStuff::TripleChance_ServerRequest::intance.get()) {
    // Goes with the request side's scene (its listeners are dropped when it is destroyed).
    request->ListenEvent(Utility::Events::OnTimeUp, [self = engine::Weak<TripleFunScreen>(this)](const std::string&) {
      if (auto* s = self.get()) s->isTimeUp = true;
    });
  }
  // A toggle that goes off reports too; reacting to the "on" report alone keeps the chip that was
  // just chosen.
  for (int k = 0; k < 8; ++k)
    if (auto* t = chipToggles[k].get()) t->onValueChanged.AddListener([this, k](bool on) {
        if (on) SelectChip(k);
      });

  if (auto* t = balanceTxt.get()) t->set_text(Shared::PointsText(balance));
  if (auto* t = totalBetsTxt.get()) t->set_text(std::to_string(totalBets));

  // A one-time flag: it is turned off right after the load, so the next Start does not load the
  // same save again.
  if (prefs().get_string("triplestarted") == "true") {
    savebinary::LoadPlayertriple();
    prefs().set_string("triplestarted", "false");
  }
  currentmultiple = SelectedBets_section = 0;
  // Gives each number from 0 to 999 an entry. ShowStakes later zeroes the entries in place instead
  // of erasing them.
  for (int k = 0; k < 1000; ++k) TripleBets[k] = 0;
  prefs().save();

  // The saved histories go into the wheel's lists before SetLastFive is called on it, the same
  // order setprevious uses.
  AppendLocalHistories();
  if (Triplelast::winamount > 0)
    if (auto* t = winTxt.get()) t->set_text(std::to_string(Triplelast::winamount));
  if (auto* w = wheel.get()) w->SetLastFive();
  engine::log_info(std::string("Triple Chance saved round ") +
                   (Triplelast::playerid == prefs().get_string("email") ? "belongs to" : "is not of") +
                   " the logged-in id");
  UpdateUi();
}

// The text of the win label is itself the record of a waiting win: spinnow, HeldWin and the take
// all decide by it. Writing to winTxt therefore changes game state as well as the display. A
// missing label or unreadable text counts as 0.
double TripleFunScreen::WinTextValue() const {
  auto* t = winTxt.get();
  if (!t) return 0;
  return engine::parse_double_tolerant(t->text()).value_or(0);
}

std::int32_t TripleFunScreen::HeldWin() const {
  const double win = WinTextValue();
  if (win <= 0) return 0;
  // Checked before the cast, because converting a double beyond the int range is undefined in C++.
  // A win of 3000000000 is held as 2147483647; within the range the cast drops the fraction, so
  // 12.7 becomes 12.
  if (win > static_cast<double>(INT32_MAX)) {
    engine::log_error("win " + Shared::WholePointsText(win) + " kept as the largest figure a save holds");
    return INT32_MAX;
  }
  return static_cast<std::int32_t>(win);
}

// True when no win waits in the label. Besides the round end it also gates the OK button, the send
// at the ten-second mark and the take.
bool TripleFunScreen::spinnow() const { return WinTextValue() <= 0; }

void TripleFunScreen::ShowMessage(const std::string& text) {
  if (auto* t = message.get()) t->set_text(text);
}

// An empty handle, for a button that is not set or already gone, makes this a no-op, so callers
// need no check of their own. Show works the same way for objects.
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
  // The balance is tested before the waiting win, so this branch must pick the message itself: a
  // player who is short of points while a win waits is told to collect it.
  if (stakes_.Shown() < static_cast<double>(c)) {
    ShowMessage(winnerAmount != 0 ? "Please Collect the Winning Amount first" : "not enough balance");
    return;
  }
  if (winnerAmount != 0) {
    ShowMessage("Please Collect the Winning Amount first");
    return;
  }
  if (!canPlaceBet) return;
  // Joined: until the first win reply, a win may wait that blocks every chip.
  if (firstWinReply_) return;
  // Tells justblink that a chip was tried, which together with a taken win ends the blinking of
  // the last winning spots. It is set before the range and limit checks, so a chip refused by
  // those counts as well.
  added = true;
  // For triples i is the button's place on the visible board, 0 to 99, and the section is added to
  // it: button 42 in section 300 is cell 342. Singles and doubles use i directly.
  const int cell = kind == 3 ? i + currentmultiple : i;
  // These range checks must come before the stake is read, since the cell indexes the containers
  // directly.
  if (kind == 1 && (cell < 0 || cell > 9)) return;
  if (kind == 2 && (cell < 0 || cell > 99)) return;
  if (kind == 3 && (cell < 0 || cell > 999)) return;
  const int stake = kind == 1 ? Single_Bets_Container[cell] : kind == 2 ? Double_Bets_Container[cell]
                                                                        : Triple_Bets_Container[cell];
  // A limit may be reached but not passed: on a single holding 4990, a chip of 10 is taken and
  // makes 5000, while a chip of 50 is refused.
  if (kind == 1 && stake + c > 5000) return ShowMessage("Reached the limit");
  if (kind == 2 && stake + c > 1000) return ShowMessage("reached the limit");
  if (kind == 3 && stake + c > 100) return ShowMessage("reached the limit");

  if (!stakes_.Place(kind, cell, c)) return ShowMessage("not enough balance");
  if (auto* a = bets_AudioSource.get()) a->Play();
  // The first chip after a confirmation starts the OK button's blink; later chips find betadded
  // set and leave it running. The previous-bet blink is stopped first, which also shows the OK
  // button that PrevBet had hidden.
  if (!betadded) {
    betadded = true;
    StopPrevAnim();
    RestartRoutine(betBlink_, BetBlinkAnim());
  }
  ShowStakes();
}

// Rebuilds the board's arrays, lists and total from stakes_, which is the one source. A value
// written straight into a container is lost at the next call, so a change of stakes has to go
// through stakes_ and then come here.
void TripleFunScreen::ShowStakes() {
  for (auto& [k, v] : TripleBets) v = 0;
  Single_Bets_Container.fill(0);
  Double_Bets_Container.fill(0);
  Triple_Bets_Container.fill(0);
  triplekeys.clear();
  triplevalue.clear();
  _betsData.clear();
  long long total = 0;
  for (const auto& stake : stakes_.own().Stakes()) {
    const auto [kind, n] = TripleStakes::Parse(stake.spot);
    const int amount = static_cast<int>(std::lround(stake.amount));
    int now = 0;
    // Amounts are added up, so stakes of 10 and 50 on one cell show as 60. A spot that fits none
    // of the three ranges is skipped before the total is raised, which keeps totalBets equal to
    // what the board shows.
    if (kind == 1 && n <= 9) {
      now = Single_Bets_Container[n] += amount;
    } else if (kind == 2 && n <= 99) {
      now = Double_Bets_Container[n] += amount;
    } else if (kind == 3 && n <= 999) {
      now = Triple_Bets_Container[n] += amount;
      TripleBets[n] = now;
      triplekeys.push_back(n);
      triplevalue.push_back(now);
    } else {
      engine::log_error("stake on an unknown spot " + stake.spot + " left off the board");
      continue;
    }
    total += amount;
    // Entries here are keyed by the number alone, whatever the kind: 10 on single 7 followed by 50
    // on double 7 leaves one entry, 7 with 50.
    auto it = std::find_if(_betsData.begin(), _betsData.end(), [n](const auto& e) { return e.first == n; });
    if (it == _betsData.end()) _betsData.emplace_back(n, now);
    else it->second = now;
  }
  totalBets = static_cast<int>(total);
  UpdateUi();
}

void TripleFunScreen::TapSingle(int i) {
  // A cell already at its limit is passed over without a message. One just below it goes on to
  // AddBets, which reports the limit if the chip would pass it.
  if (i >= 0 && i < 10 && Single_Bets_Container[i] < 5000) AddBets(1, i);
}

void TripleFunScreen::TapDouble(int i) {
  // The zoom comes before the chip and does not depend on it, so a tap opens the table even when
  // the chip is then refused.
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
  // No limit test here, unlike the other two taps: i is only the button's place, and AddBets works
  // out the real cell from the section.
  AddBets(3, i);
}

void TripleFunScreen::SelectChip(int k) {
  // The bounds check protects the chip table from a bad index; such a call leaves the current chip
  // as it was.
  if (k < 0 || k > 7) return;
  currentlySelectedChip = kChipValues[static_cast<std::size_t>(k)];
  coinanimation(k);
}

void TripleFunScreen::coinanimation(int k) {
  // The chosen chip is drawn opaque and the other seven at an alpha of 110/255, about 0.43.
  for (int j = 0; j < 8; ++j)
    if (auto* img = chipimages[j].get()) img->set_color({1, 1, 1, j == k ? 1.f : 110.f / 255.f});
}

void TripleFunScreen::BetsBtn(int section) {
  // Takes whole hundreds from 0 to 900; 250 or 1000 leaves the board as it is.
  if (section < 0 || section > 900 || section % 100 != 0) return;
  // The two fields must stay equal: AddBets places chips by the first and UpdateUi draws markers
  // by the second. If they differed, a chip would land in a section other than the one on view.
  currentmultiple = SelectedBets_section = section;
  for (std::size_t i = 0; i < tripleGridBtns.size(); ++i)
    set_label(tripleGridBtns[i].get(), section > 0 ? std::to_string(section + int(i)) : triple_label(int(i)));
  UpdateUi();
}

// Row r is ten neighbouring cells of the current section: row 3 in section 200 covers 230 to 239.
// Each cell passes through AddBets with its own checks, so a row can end up partly filled when the
// balance runs out or a cell is at its limit.
void TripleFunScreen::addrow(int r) {
  if (isBetConfirmed() || r < 0 || r > 9) return;
  for (int k = 0; k < 10; ++k) AddBets(3, 10 * r + k);
}

// Column k steps by ten: column 4 covers 4, 14 and so on up to 94, within the current section.
void TripleFunScreen::columnbets(int k) {
  if (isBetConfirmed() || k < 0 || k > 9) return;
  for (int r = 0; r < 10; ++r) AddBets(3, k + 10 * r);
}

// Rows of the double table are numbered 10 to 19, so row 12 covers cells 20 to 29.
void TripleFunScreen::double_addrow(int r) {
  if (isBetConfirmed() || r < 10 || r > 19) return;
  for (int k = 0; k < 10; ++k) AddBets(2, 10 * (r - 10) + k);
}

void TripleFunScreen::double_columnbets(int k) {
  if (isBetConfirmed() || k < 0 || k > 9) return;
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

// Sets both sides in each call, so raising one table lowers the other. Each shadow panel follows
// its own table.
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

// Expects the caller to have set _doubletable_zoomInOut, as TapDouble does; clearing _playdouble
// here keeps the next tap from replaying the clip. The other table is closed last if it is open,
// so the two are not left zoomed in together.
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
  // Despite its name this flag is true while the table is zoomed in. Timer reads it at 10 and at 2
  // seconds to decide whether there is anything to close.
  _tripletable_zoomout = false;
  Show(RighteShadow_panel, false);
  play(TripleBetting_Table, "TripleFun_tableZoomOut");
  // Lowers this table and its shadow alone. SetTablesOnTop(false, false) would also lower the
  // double table, which DoubleZoomIn_table has raised just before calling here.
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
  // The second child is the marker, and its first child carries the amount. A stake of 0 hides the
  // marker and empties its text.
  auto* marker = b->gameObject()->child(1);
  if (!marker) return;
  marker->SetActive(stake != 0);
  if (auto* holder = marker->child(0))
    if (auto* t = holder->GetComponent<engine::Text>()) t->set_text(stake != 0 ? std::to_string(stake) : "");
}

void TripleFunScreen::UpdateUi() {
  // The balance field is a copy of the stakes' figure, refreshed here before it is shown and
  // stored. Code that changes stakes_ has to end in this method, directly or through ShowStakes,
  // for the screen to follow.
  balance = stakes_.Shown();
  if (auto* t = balanceTxt.get()) t->set_text(Shared::PointsText(balance));
  // The lobby and the next visit start from this figure (none once the player is logged out).
  if (prefs().has_key("email") && Shared::StoredPoints() != balance) Shared::StorePoints(balance);
  if (auto* t = totalBetsTxt.get()) t->set_text(std::to_string(totalBets));
  // Bounded by the buttons and by the container, so a scene with more or fewer buttons than cells
  // does not read past either.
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
    // Looks up the number behind the button in the visible section: button 42 in section 300 reads
    // entry 342. A number without an entry counts as no stake.
    auto it = TripleBets.find(SelectedBets_section + int(i));
    SetMarker(tripleGridBtns[i].get(), it == TripleBets.end() ? 0 : it->second);
  }
  // Saving and the signal come last, once the fields and markers are up to date. This method runs
  // for each accepted chip, so a full row can save and signal ten times.
  LocalDatabase::SaveGame();
  onBoardChanged.emit();
}

// ---------------------------------------------------------------------------------------
// Clearing

// Only stakes placed and never sent come back: the server holds the others.
void TripleFunScreen::clearbets() {
  stakes_.GiveBackAll();
  ShowStakes();
  // Selects the current section again, so clearing leaves the player on the hundred they were
  // looking at.
  BetsBtn(currentmultiple);
}

// The last spot of the placed stakes, by its first chip: a single, a double and a triple cell
// of one number share the entry, and each stake that goes is given back.
void TripleFunScreen::CancelSpecificBets() {
  std::vector<int> order;
  for (const auto& stake : stakes_.own().InState(Shared::StakeState::Placed)) {
    const int n = TripleStakes::Parse(stake.spot).second;
    // A number keeps the place of its first stake: placed stakes on 7, 42 and 7 give the order 7,
    // 42. The first press gives back 42 and the next one both stakes on 7. With nothing placed,
    // the board is just redrawn.
    if (std::find(order.begin(), order.end(), n) == order.end()) order.push_back(n);
  }
  if (!order.empty()) stakes_.GiveBackNumber(order.back());
  ShowStakes();
}

// Between rounds and on a take: the settled round's chips leave the table; stakes of the
// next round (placed since the result) stay. The board opens only while the round takes bets.
void TripleFunScreen::ResetAllBets() {
  // The settled stakes must be dropped before ShowStakes at the end, which would otherwise draw
  // them again over the markers emptied below.
  stakes_.ForgetSettled();
  for (auto* grid : {&singleGridBtns, &doubleGridBtns, &tripleGridBtns})
    for (auto& b : *grid) SetMarker(b.get(), 0);
  // This flag is the real gate for chips. The buttons are enabled below even when the round is
  // closed, and AddBets then ignores the taps.
  canPlaceBet = stakes_.phase() != TripleStakes::Phase::Closed && !isBetConfirmed();
  isTimeUp = false;
  BettingButtonInteractablity(true);
  SetInteractable(betOkBtn, true);
  ShowStakes();
}

void TripleFunScreen::BettingButtonInteractablity(bool on) {
  for (auto* grid : {&singleGridBtns, &doubleGridBtns, &tripleGridBtns})
    for (auto& b : *grid)
      if (auto* btn = b.get()) btn->set_interactable(on);
}

// ---------------------------------------------------------------------------------------
// Sending

void TripleFunScreen::SendBets() {
  if (stakes_.Sending()) {
    // One send in flight: a second would race its reply.
    engine::log_info("bets not sent: the last send waits for its reply");
    canPlaceBet = false;
    return;
  }
  if (!stakes_.HasPlaced()) {
    UpdateUi();
    return;
  }
  auto* link = ServerStuff::TripleChance_ServerResponse::instance.get();
  // No socket and a socket whose link is down are treated differently. With the link down the
  // method returns and the stakes stay placed. With no socket it goes on, the stakes count as
  // sent, and ReplyWait settles them when its time runs out.
  net::SocketClient* socket = link ? link->socket : nullptr;
  if (socket && !socket->is_link_up()) {
    // Lost if sent now: the board keeps them, and the cut-off sends them on the link that is
    // back by then, or gives them back.
    engine::log_info("bets not sent: the link is down");
    return;
  }
  // Called while the stakes still count as placed, the state that MakeRecord reads; Send changes
  // that state.
  store();
  // The message is built from the very list Send returns, so it cannot differ from what is marked
  // as sent.
  const bets record = RecordOf(stakes_.Send());
  const std::string text = engine::dump_general(record);
  if (socket) socket->emit_text(Utility::Events::OnBetsPlaced, text);
  else engine::log_error("OnBetsPlaced not sent: no room link; the time-out gives the stakes back");
  engine::log_info("THE BETS ARE" + text);
  // Starts the time limit for the reply, replacing an earlier one. SendBets_Response stops it when
  // a readable answer arrives.
  RestartRoutine(replyWait_, ReplyWait());
  for (auto* v : {&singleBets_keys, &singleValues_keys, &doubleBets_keys, &doubleValues_keys, &tripleBets_keys,
                  &tripleValues_keys, &singleBets_Array, &singleValues_Array, &doubleBets_Array,
                  &doubleValues_Array, &tripleBets_Array, &tripleValues_Array})
    v->clear();
  // No more chips while the send is out. If the bets are refused, GiveBackSentBets opens the board
  // again, provided the round still allows it.
  canPlaceBet = false;
  UpdateUi();
}

TripleFunScreen::bets TripleFunScreen::MakeRecord() const {
  // Builds the record for the stakes not yet sent, without changing their state.
  return RecordOf(stakes_.own().InState(Shared::StakeState::Placed));
}

// The record carries exactly the stakes that go out, so the server holds what was taken.
TripleFunScreen::bets TripleFunScreen::RecordOf(const std::vector<Shared::Stake>& stakes) {
  // The maps add up stakes on the same number and sort the numbers. Singles of 10 on 7, 5 on 3 and
  // 20 on 7 give numbers 3, 7 with amounts 5, 30. Number and amount lists stay parallel: equal
  // positions belong together.
  std::map<int, int> singles, doubles, triples;
  for (const auto& stake : stakes) {
    const auto [kind, n] = TripleStakes::Parse(stake.spot);
    // A spot of unknown kind 0 would fall to the triples here, so the test on the next line is
    // what keeps it out of the record.
    auto& to = kind == 1 ? singles : kind == 2 ? doubles : triples;
    if (kind != 0) to[n] += static_cast<int>(std::lround(stake.amount));
  }
  bets record;
  record.playerId = "VQ" + prefs().get_string("email");
  for (const auto& [k, v] : singles) record.single.push_back(k), record.singleVal.push_back(v);
  for (const auto& [k, v] : doubles) record.doubleNo.push_back(k), record.doubleVal.push_back(v);
  for (const auto& [k, v] : triples) record.triple.push_back(k), record.tripleVal.push_back(v);
  // Each total is the sum of its own amount list, and points is the sum of the three: amounts 5
  // and 30 on singles alone give 35 for both.
  record.totalsingleVal = std::accumulate(record.singleVal.begin(), record.singleVal.end(), 0);
  record.totaldoubleVal = std::accumulate(record.doubleVal.begin(), record.doubleVal.end(), 0);
  record.totaltripleVal = std::accumulate(record.tripleVal.begin(), record.tripleVal.end(), 0);
  record.points = record.totalsingleVal + record.totaldoubleVal + record.totaltripleVal;
  return record;
}

engine::Button* TripleFunScreen::TripleCellButton(int t) const {
  // A negative number has to be refused here: label_number gives -1 for an unreadable label, and
  // FlashSpots passes -1 to mean no triple, so the two would match.
  if (t < 0) return nullptr;
  // The buttons carry the labels of one section at a time, so a number from another section finds
  // nothing. WinAnimation calls changetriple first to bring the right section up.
  for (const auto& b : tripleGridBtns)
    if (label_number(b.get()) == t) return b.get();
  return nullptr;
}

}  // namespace TripleChance::GamePlay
