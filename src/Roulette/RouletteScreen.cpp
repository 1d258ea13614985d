// The table's life: wake and start, the room's receivers, pause, resume, leave and quit,
// the round holders, and repeat and restore of the previous bet.
#include "Roulette/RouletteScreen.h"

#include <algorithm>
#include <cmath>

#include "LobbyScripts/Constants.h"
#include "Roulette/Server/Roulette_ServerStuff.h"
#include "Roulette/Utility/Utility.h"
#include "Roulette/detail/screen_helpers.h"
#include "Shared/Points.h"
#include "Shared/SocketReplyLine.h"
#include "Shared/WebRequest.h"
#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "Shared/last_round_holders.h"
#include "Shared/savebinary.h"

namespace Roulette::Gameplay {
namespace {

using detail::Texts;
using detail::prefs;
using detail::set_interactable;
using detail::show;
using Roulette::ServerStuff::Roulette_ServerResponse;

// A stake of the server's copy of the last bet: none when the figure was refused or is
// more than a spot holds.
int stake_of(const Shared::ServerPoints& value) {
  // An empty ServerPoints is a refused figure, and the early return keeps the dereferences below
  // from touching it.
  if (!value) return 0;
  // Tested before the cast, so an oversized figure never reaches the conversion to int: 5000
  // passes, 5001 is logged and becomes 0. A negative figure passes here and is dropped later by
  // the value > 0 test in letsdocalculation.
  if (*value > kSpotCap) {
    engine::log_error("roulette: a previous stake of " + Shared::PointsText(*value) +
                      " is more than a spot holds; it is left out");
    return 0;
  }
  // Rounds to the nearest whole point, halves away from zero: 12.5 becomes 13 and 0.4 becomes 0,
  // which then counts as no stake.
  return static_cast<int>(std::lround(*value));
}

// Joins a row into the key form the spots are looked up by: {17, 20} gives "17_20" and {5} gives
// "5". The order of the numbers is kept, so {20, 17} gives a different key, "20_17".
std::string key_of(const std::vector<int>& row) {
  std::string k;
  for (std::size_t i = 0; i < row.size(); ++i) k += (i ? "_" : "") + std::to_string(row[i]);
  return k;
}

// The holders share their field names; one copy serves both.
template <class H>
void copy_round(const BetLists& b, int& total) {
  // H's fields are statics, so the round is written to the holder itself and outlives the screen.
  // Each name list must be copied along with its stake list, because entry i of one belongs to
  // entry i of the other.
  H::Straightbetlast = b.StraightUpBets;
  H::StraightValuelast = b.StraightUpValue;
  H::Splittbetlast = b.SplitBets;
  H::SplitValuelast = b.SplitValue;
  H::Streetbetlast = b.StreetBets;
  H::StreetValuelast = b.StreetValue;
  H::CornerBetlast = b.CornerBets;
  H::CornerValuelast = b.CornerValue;
  H::Linebetlast = b.LineBets;
  H::LineValuelast = b.LineValue;
  H::dozen01betlast = b.dozenValue01;
  H::dozen02betlast = b.dozenValue02;
  H::dozen03betlast = b.dozenValue03;
  H::column01 = b.ColumnValue01;
  H::column02 = b.ColumnValue02;
  H::column03 = b.ColumnValue03;
  H::onetoeighteen = b.onetoEighteenValue;
  H::nineteentothirtysix = b.nineteentoThirtysixValue;
  H::red = b.redValue;
  H::black = b.blackValue;
  H::even = b.evenValue;
  H::odd = b.oddValue;
  // The total is passed by reference because the holders spell this one field differently:
  // totalbets in Roulettelast, totalBets in Roulettewithin.
  total = b.totalBets;
}

template <class H>
void clear_round(int& total) {
  // The lists are cleared in two loops because a braced list needs one pointer type: integer
  // vectors here, string vectors in the next loop. A field added to copy_round needs its reset
  // here too, or an old round's value survives the clear.
  for (auto* v : {&H::Straightbetlast, &H::StraightValuelast, &H::SplitValuelast, &H::StreetValuelast,
                  &H::CornerValuelast, &H::LineValuelast})
    v->clear();
  for (auto* v : {&H::Splittbetlast, &H::Streetbetlast, &H::CornerBetlast, &H::Linebetlast}) v->clear();
  for (auto* v : {&H::dozen01betlast, &H::dozen02betlast, &H::dozen03betlast, &H::onetoeighteen,
                  &H::nineteentothirtysix, &H::column01, &H::column02, &H::column03, &H::red, &H::black, &H::even,
                  &H::odd})
    *v = 0;
  total = 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Wake and start

void RouletteScreen::Awake() {
  Instance = this;
  const std::string base = LobbyScripts::Constants::MAINURL;
  winamounturl = base + "/user/Winamount";
  emptyurl = base + "/user/DeletePreviousWinamount";
  previousurl = base + "/user/roulette";
  setplayeroffline = base + "/user/SetplayerOffline";
}

// Indexes the spots first, because restores and undo find them through the index. It then shows a
// balance, asks the server for the real one, and registers the room's receivers last.
void RouletteScreen::Start() {
  // Every spot, by its key (inside) or its tag (outside), for the clears, undo and restore.
  auto add_spot = [this](engine::GameObject* spot) {
    // An empty scene slot or an object without a SpotTag is passed over, so it can be neither
    // staked nor restored by key.
    auto* tag = spot ? spot->GetComponent<SpotTag>() : nullptr;
    if (!tag) return;
    SpotInfo info{spot, tag->tag};
    allSpots_.push_back(info);
    // Many inside spots share one tag, so their object name, such as "17_20", has to be the key.
    // An outside spot is keyed by its tag. SpotByKey callers must follow the same split.
    const bool inside = tag->tag == "StraightUp" || tag->tag.ends_with("Bets");
    spots_[inside ? spot->name() : tag->tag] = info;
  };
  for (const auto& cell : BetsNumber)
    if (auto* c = cell.get()) add_spot(c->child(1));
  for (auto* list : {&SplitBets_Button, &StreetBets_Button, &CornerBets_Button, &SpecificBets_Button,
                     &LineBets_Button, &dozenBets_button, &ColumnBets_Button, &onetoEighteenBets_Button,
                     &nineteentoThirtysixBets_Button, &evenBets_button, &oddBets_button, &redBets_button,
                     &blackBets_button})
    for (const auto& s : *list) add_spot(s.get());

  // The stored figure until the server's own answers: what a visit that left with a
  // bet in flight stored may no longer be the server's.
  stakes_.Report(std::max(0.0, Shared::StoredPoints()));
  UpdateUi();
  Resync();
  // A win still to be taken blocks repeating: repeat() refuses in that state, so its button is
  // disabled here instead of blinking.
  if (spinnoww()) {
    SetMessage(winningAmount <= 0 ? Texts::Amusement : Texts::CollectPending);
    StartCoroutine(RepeatBlinkAnim("Start"));
  } else {
    set_interactable(repeatbutton, false);
  }
  // The flag is used up on reading: it is set to "false" after the load, so the next start does
  // not load the file again unless something sets it to "true".
  if (prefs().get_string("roulettestarted") == "true") {
    savebinary::LoadPlayerroulette();
    prefs().set_string("roulettestarted", "false");
  }
  AddListeners();
  selector(0);

  auto* response = Roulette_ServerResponse::instance.get();
  if (!response) {
    engine::log_error("RouletteScreen: no room link in the scene; the table stays closed");
    return;
  }
  // The room link holds these handlers and may outlive the screen. Each one therefore goes through
  // a weak pointer and does nothing once the screen is gone.
  engine::Weak<RouletteScreen> self(this);
  auto on = [&](const char* event, auto fn) {
    response->Handle(event, [self, fn](const std::string& data) {
      if (auto* me = self.get()) fn(*me, data);
    });
  };
  on("OnTimerStart", [](RouletteScreen& s, const std::string& d) {
    // The inactivity check comes first because it can begin the idle logout; the leaving() test
    // then keeps a new countdown from starting on a table that is being left.
    s.CheckRoundInactivity();
    if (!s.leaving()) s.OnTimerStart(d);
  });
  on("OnTimeUp", [](RouletteScreen& s, const std::string&) { s.isTimeUp = true; });
  on("OnCurrentTimer", [](RouletteScreen& s, const std::string& d) { s.OnCurrentTimer(d); });
  // OnRoundEnd takes its text by value, so the routine owns a copy and can still read it after
  // this handler has returned.
  on("OnWinNo", [](RouletteScreen& s, const std::string& d) { s.StartCoroutine(s.OnRoundEnd(d)); });
  on("OnBetsPlaced", [](RouletteScreen& s, const std::string& d) { s.SendBets_Response(d); });
  // A lost link only saves the round. It sends no "onleaveRoom" and loads no scene, unlike
  // close().
  disconnectHook_ = response->onServerDisconnected.connect([self] {
    if (auto* me = self.get()) me->KeepRoundOnLeave();
  });
  // Back in the room on a new link: the server's balance, and a win of a result the table
  // may have missed while the link was down.
  newLinkHook_ = response->onRejoined.connect([self] {
    auto* me = self.get();
    if (!me || me->leaving()) return;
    me->Resync();
    // True marks the question as asked after a new link, so a reply of no win leaves the table as
    // it is.
    me->StartCoroutine(me->roulettewinresponse(true));
  });
}

void RouletteScreen::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) close();
  if (_changePos_Objs) ChipImageMove();
}

// ---------------------------------------------------------------------------------------
// Holders

void RouletteScreen::clearstored() { clear_round<Roulettelast>(Roulettelast::totalbets); }
void RouletteScreen::clearstoredwithin() { clear_round<Roulettewithin>(Roulettewithin::totalBets); }

// Fills the Roulettelast holder and then writes the file. The save call takes no arguments, so it
// has to come after the holder is complete.
void RouletteScreen::store() {
  clearstored();
  Roulettelast::addedinfile = prefs().get_int("addedBets");
  Roulettelast::deviceid = prefs().get_string("email");
  Roulettelast::round = RoundNumber();
  copy_round<Roulettelast>(*this, Roulettelast::totalbets);
  savebinary::savefunctionroulette();
}

// Keeps the round in memory only. The confirmed flag stored here is what restoration() tests on
// the way back, and the round number decides there whether the chips are fetched again.
void RouletteScreen::storewithin() {
  clearstoredwithin();
  Roulettewithin::betconfirmed = isBetConfirmed();
  Roulettewithin::Roundcount = RoundNumber();
  copy_round<Roulettewithin>(*this, Roulettewithin::totalBets);
}

void RouletteScreen::SaveRound() {
  store();
  storewithin();
}

// ---------------------------------------------------------------------------------------
// Join, pause, resume, leave, quit

void RouletteScreen::restoration() {
  started = true;
  // blinkCoroutine is 0 while no blink is running, so a second call does not start another blink
  // over the first.
  if (!spinnoww() && !blinkCoroutine) blinkCoroutine = StartCoroutine(TakeBlink());
  const int round = RoundNumber();
  // The bet counts as still running only if it was confirmed and the room is in the same round as
  // when it was saved. Saved in round 41 and back in round 41, the board stays locked; back in
  // round 42, it opens for new bets.
  if (Roulettewithin::betconfirmed && prefs().get_int("rouletterounds") == round) {
    if (round == Roulettewithin::Roundcount || currentwin > 0) {
      // This must run before heldByServerRound_ is set below: restore() returns at once when
      // isBetConfirmed() is true, and the chips would never be fetched.
      restore();
      set_interactable(cancelbtn, false);
    }
    canPlaceBet = false;
    // Marks the round as held by the server while the fetch started by restore() is still on its
    // way, so the board counts as confirmed before any chip is back.
    heldByServerRound_ = round;
    set_interactable(repeatbutton, false);
    show(repeatbtn, false);
    show(betok, true);
    // restore() has just enabled this button, so it is disabled again here; the bet is already
    // with the server and must not be sent twice.
    set_interactable(betOkBtn, false);
    set_interactable(cancelbtn, false);
    // The paused round is back: a later resume must not read it as a round missed.
    prefs().set_string("roulettepaused", "false");
  } else {
    canPlaceBet = true;
    set_interactable(betOkBtn, true);
    set_interactable(repeatbutton, true);
    show(repeatbtn, true);
    set_interactable(cancelbtn, true);
  }
}

void RouletteScreen::OnApplicationPause(bool paused) {
  if (paused) {
    isPause = true;
    // Only a confirmed bet is kept over a pause. Otherwise the flag is cleared, so restoration()
    // does not take an older round's bet for this one.
    if (isBetConfirmed()) {
      prefs().set_string("roulettepaused", "true");
      // With an empty board the file is left alone, so the last real bet is not overwritten by an
      // empty one.
      if (totalBets >= 1) store();
      storewithin();
      prefs().set_int("rouletterounds", RoundNumber());
    } else {
      Roulettewithin::betconfirmed = false;
    }
    // Written out now, because the system may end a paused app without giving it another chance to
    // save.
    prefs().save();
    return;
  }
  isPause = false;
  // Resuming leaves the room and enters the table afresh. This mark tells LeaveFallback to reload
  // the table scene instead of going to the menu.
  prefs().set_int("rreload", 1);
  Emit("onleaveRoom");
  StartCoroutine(LeaveFallback());
}

void RouletteScreen::KeepRoundOnLeave() {
  // A round is worth saving if its bet is confirmed or its win is still to be taken. Otherwise the
  // earlier saved round stays in the holders and the file.
  if (isBetConfirmed() || !spinnoww()) SaveRound();
  // Needed when SaveRound() was skipped: the holder could still carry a confirmed flag from an
  // earlier round.
  if (!isBetConfirmed()) Roulettewithin::betconfirmed = false;
  Roulettewithin::winnervalue = WinMark();
  prefs().set_string("roulettepaused", "false");
  prefs().set_int("Winno", WinMark());
  prefs().set_int("rouletterounds", RoundNumber());
  prefs().save();
}

void RouletteScreen::close() {
  // The round is saved before the leave is sent, because the echo may take the table away.
  // Disabling the exit button then stops a second press from sending another leave.
  KeepRoundOnLeave();
  set_interactable(exitbtn, false);
  Emit("onleaveRoom");
  StartCoroutine(LeaveFallback());
}

engine::Routine RouletteScreen::LeaveFallback() {
  // The echo normally takes the table away; without it the player is not left stuck here.
  co_await engine::wait_realtime(Shared::SocketReplyLines::reply_timeout());
  engine::log_error("onleaveRoom: no echo in time; leaving the table without it");
  auto& p = prefs();
  const bool reload = p.get_int("rreload") == 1;
  if (auto* response = Roulette_ServerResponse::instance.get()) response->socketoff();
  if (reload) {
    // Cleared before the load, so the next ordinary leave goes to the menu and not back to the
    // table.
    p.set_int("rreload", 0);
    engine::world().load_scene("New_RouletteGame");
  } else {
    // A nonzero "rthrownout" sends the player to the login scene; otherwise the leave ends in the
    // main menu.
    engine::world().load_scene(p.get_int("rthrownout") != 0 ? "Login" : "MainScene");
  }
}

void RouletteScreen::OnApplicationQuit() {
  Roulettelast::winnervalue = WinMark();
  prefs().set_string("roulettepaused", "false");
}

// ---------------------------------------------------------------------------------------
// Repeat and restore

void RouletteScreen::repeat() {
  if (!spinnoww()) {
    SetMessage(Texts::CollectPending);
    return;
  }
  // Set before restore(), because letsdocalculation() reads it once the fetch is done to decide
  // between debiting the chips and merely showing them.
  repeated = true;
  show(repeatbtn, false);
  show(betok, true);
  restore();
  set_interactable(repeatbutton, false);
  prefs().set_int("addedBets", 1);
}

void RouletteScreen::restore() {
  if (isBetConfirmed()) {
    SetMessage(Texts::BetAccepted);
    return;
  }
  // Old keys and chips go first, so the fetched bet lands on an empty board. The chips appear only
  // after previouscall() has waited and been answered, not when this method returns.
  repeatclear();
  ResetAllBets();
  StartCoroutine(previouscall());
  set_interactable(betOkBtn, true);
}

void RouletteScreen::repeatclear() {
  for (auto* v : {&previous_straight, &previous_split, &previous_street, &previous_corner, &previous_line})
    v->clear();
  for (auto* v : {&previous_straightvalues, &previous_splitvalue, &previous_streetvalue, &previous_cornervalue,
                  &previous_linevalues})
    v->clear();
  for (auto* v : {&previous_dozenvalue01, &previous_dozenvalue02, &previous_dozenvalue03, &previous_columvalue01,
                  &previous_columnvalue02, &previous_columnvalue03, &previous_onetoEighteenValue,
                  &previous_nineteentoThirtysixValue, &previous_evenValue, &previous_oddValue, &previous_blackValue,
                  &previous_redValue})
    *v = 0;
}

engine::Routine RouletteScreen::previouscall() {
  co_await engine::wait(engine::Seconds(0.5));
  const net::FormFields fields{{"playerId", UserDetail::playerId_Local()}};
  auto sent = Shared::WebRequest::PostForm(previousurl, fields);
  const net::HttpResult& result = co_await sent;
  const auto reply = Shared::WebRequest::ReadReply<RoulettePrevious>(result, "roulette");
  // Any failure ends the routine here, with the board already emptied by restore(): no chip is
  // placed and nothing is debited.
  if (!reply || reply->status != 200 || !reply->data) co_return;
  const RoulettePreviousBet& d = *reply->data;
  // Cleared again because two restores can overlap while waiting. From here to letsdocalculation()
  // nothing suspends, so one reply's lists are filled and used without another mixing in.
  repeatclear();
  // The shorter list sets the limit: three numbers with two stakes give two bets, and the third
  // number is dropped.
  for (std::size_t i = 0; i < d.straightUp.size() && i < d.straightUpVal.size(); ++i) {
    previous_straight.push_back(std::to_string(d.straightUp[i]));
    previous_straightvalues.push_back(stake_of(d.straightUpVal[i]));
  }
  auto rows = [](const std::vector<std::vector<int>>& grid, const std::vector<Shared::ServerPoints>& vals,
                 std::vector<std::string>& keys, std::vector<int>& values) {
    // Same pairing as for the straight bets: row r belongs to stake r, and whatever has no partner
    // is left out.
    for (std::size_t r = 0; r < grid.size() && r < vals.size(); ++r) {
      keys.push_back(key_of(grid[r]));
      values.push_back(stake_of(vals[r]));
    }
  };
  rows(d.Split, d.SplitVal, previous_split, previous_splitvalue);
  rows(d.Street, d.StreetVal, previous_street, previous_streetvalue);
  rows(d.Corner, d.CornerVal, previous_corner, previous_cornervalue);
  rows(d.line, d.lineVal, previous_line, previous_linevalues);
  previous_dozenvalue01 = stake_of(d.dozen1Val);
  previous_dozenvalue02 = stake_of(d.dozen2Val);
  previous_dozenvalue03 = stake_of(d.dozen3Val);
  previous_columvalue01 = stake_of(d.column1Val);
  previous_columnvalue02 = stake_of(d.column2Val);
  previous_columnvalue03 = stake_of(d.column3Val);
  previous_onetoEighteenValue = stake_of(d.onetoEighteenVal);
  previous_nineteentoThirtysixValue = stake_of(d.nineteentoThirtysixVal);
  previous_evenValue = stake_of(d.evenVal);
  previous_oddValue = stake_of(d.oddVal);
  previous_blackValue = stake_of(d.blackVal);
  previous_redValue = stake_of(d.redVal);
  letsdocalculation();
}

void RouletteScreen::letsdocalculation() {
  // The previous bet as stakes on the table's spots; a key that names no spot is skipped
  // with its stake.
  std::vector<Shared::Stake> previous;
  auto add = [&](const std::string& key, int value) {
    // Zero stakes, including those stake_of() refused, are dropped here, so they add nothing to
    // the total compared with the balance.
    if (value > 0 && SpotByKey(key)) previous.push_back({key, static_cast<double>(value)});
  };
  for (std::size_t i = 0; i < previous_straight.size() && i < previous_straightvalues.size(); ++i)
    add(previous_straight[i], previous_straightvalues[i]);
  auto rows = [&](const std::vector<std::string>& keys, const std::vector<int>& values) {
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) add(keys[i], values[i]);
  };
  rows(previous_split, previous_splitvalue);
  rows(previous_corner, previous_cornervalue);
  rows(previous_line, previous_linevalues);
  rows(previous_street, previous_streetvalue);
  const std::pair<Outside, int> outside[] = {
      {Outside::Column1, previous_columvalue01},     {Outside::Column2, previous_columnvalue02},
      {Outside::Column3, previous_columnvalue03},    {Outside::Dozen1, previous_dozenvalue01},
      {Outside::Dozen2, previous_dozenvalue02},      {Outside::Dozen3, previous_dozenvalue03},
      {Outside::OneToEighteen, previous_onetoEighteenValue},
      {Outside::NineteenToThirtysix, previous_nineteentoThirtysixValue},
      {Outside::Black, previous_blackValue},         {Outside::Red, previous_redValue},
      {Outside::Even, previous_evenValue},           {Outside::Odd, previous_oddValue}};
  // The outside spot's tag is also its key in spots_, so these stakes pass through the same filter
  // as the inside ones.
  for (const auto& [o, v] : outside)
    if (auto* spot = OutsideSpot(o)) add(spot->GetComponent<SpotTag>()->tag, v);
  // The local list now holds everything needed, so the fields are emptied and the next fetch
  // starts clean.
  repeatclear();

  double previous_total = 0;
  for (const auto& p : previous) previous_total += p.amount;
  if (repeated) {
    // Only a repeat is paid for, and only when the balance is above the whole bet.
    repeated = false;
    // All or nothing, and strictly above: for a bet of 150, a balance of 150 places nothing and
    // 151 places every chip. The return also skips the redraw, so the board stays empty.
    if (!(stakes_.Shown() > previous_total)) return;
    for (const auto& p : previous) stakes_.Place(p.spot, p.amount);
  } else {
    // A restore shows what the server already holds: never debited, never given back. With
    // a win still to take they are the won round's chips, settled already.
    for (const auto& p : previous) stakes_.Restore(p.spot, p.amount);
    // Settled only after the whole loop, so that every restored stake is covered.
    if (!spinnoww()) stakes_.Settle();
  }
  // Must come before showui(), which adds up the board lists that this call rebuilds from the
  // stakes.
  RebuildBoard();
  showui();
}

void RouletteScreen::showui() {
  totalBets = StakeSum();  // each stake once
  if (auto* t = totalBetsTxt.get()) t->set_text(std::to_string(totalBets));
  ShowBalance(stakes_.Shown());
}

engine::Routine RouletteScreen::RepeatBlinkAnim(std::string callerName) {
  engine::log_info("RepeatBlinkAnim from " + callerName);
  auto* holder = repeatbtn.get();
  // The image is held weakly because the scene may drop it during a wait. A missing button gives
  // an empty handle.
  engine::Weak<engine::GameObject> image(holder ? holder->child(0) : nullptr);
  for (;;) {
    // Tested once per one-second cycle, not during the waits: a bet confirmed 0.2 seconds into a
    // cycle still lets that cycle finish before the blinking stops.
    if (isBetConfirmed() || zoomed) break;
    show(image, true);
    co_await engine::wait(engine::Seconds(0.5));
    show(image, false);
    co_await engine::wait(engine::Seconds(0.5));
  }
  show(image, false);
}

}  // namespace Roulette::Gameplay
