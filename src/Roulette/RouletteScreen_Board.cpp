// The betting board: chip choice, chips on spots, undo, the two clears, flashes and blinks.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "Roulette/RouletteScreen.h"
#include "Roulette/Utility/Utility.h"
#include "Roulette/detail/screen_helpers.h"
#include "Shared/Points.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/time.h"

namespace Roulette::Gameplay {
namespace {

using detail::Texts;
using detail::set_interactable;
using detail::show;

struct OutsideTag {
  const char* tag;
  Outside outside;
};
// OutsideSpot indexes this table with the enum's integer value, so the rows must stay in the order
// in which Outside declares its values. outside_of searches by tag and does not depend on that
// order.
constexpr OutsideTag kOutsideTags[] = {
    {"dozen01", Outside::Dozen1},          {"dozen02", Outside::Dozen2},
    {"dozen03", Outside::Dozen3},          {"column01", Outside::Column1},
    {"column02", Outside::Column2},        {"column03", Outside::Column3},
    {"OneToEighteen", Outside::OneToEighteen}, {"NineteenToThirtysix", Outside::NineteenToThirtysix},
    {"even", Outside::Even},               {"odd", Outside::Odd},
    {"black", Outside::Black},             {"red", Outside::Red},
};

// The match is exact. An inside tag, an unknown one and an empty one give nullopt, which AddBets
// and BoardOf use to tell outside spots from the rest.
std::optional<Outside> outside_of(std::string_view tag) {
  for (const auto& t : kOutsideTags)
    if (tag == t.tag) return t.outside;
  return std::nullopt;
}

// Red and black hold chip and label as children 0 and 1, the other outside spots as 1 and 2.
int label_child(std::string_view tag) {
  const auto o = outside_of(tag);
  // A tag that is not an outside one also ends at 1, so inside spots share the layout of red and
  // black: StraightUp has its label at child 1, dozen01 at child 2.
  return o && *o != Outside::Black && *o != Outside::Red ? 2 : 1;
}

engine::Text* label_of(engine::GameObject* spot, std::string_view tag) {
  auto* child = spot ? spot->child(static_cast<std::size_t>(label_child(tag))) : nullptr;
  return child ? child->GetComponent<engine::Text>() : nullptr;
}

// The chip is the child just before the label. label_child returns 1 or 2, so the index here is 0
// or 1 and the cast to size_t cannot wrap.
engine::GameObject* chip_of(engine::GameObject* spot, std::string_view tag) {
  return spot ? spot->child(static_cast<std::size_t>(label_child(tag) - 1)) : nullptr;
}

int read_int(std::string_view s) {
  int n = 0;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  const auto r = std::from_chars(s.data(), s.data() + s.size(), n);
  // Parsing stops at the first character that is not a digit, so " 17x" gives 17. Text with no
  // leading number, or a number too large for an int, gives 0.
  return r.ec == std::errc() ? n : 0;
}

// These are the spots staked under their object's name instead of their tag. BoardOf has a branch
// for each of the six, so a new inside type has to be added in both places, or its chips are
// refused here or left out of the lists there.
bool IsInside(std::string_view tag) {
  return tag == "StraightUp" || tag == "SplitBets" || tag == "StreetBets" || tag == "CornerBets" ||
         tag == "LineBets" || tag == "SpecificBets";
}

}  // namespace


// ---------------------------------------------------------------------------------------
// Chip choice

void RouletteScreen::AddListeners() {
  if (auto* ok = betOkBtn.get()) ok->onClick.AddListener([this] { OnBetsOk(); });
  if (auto* take = takeBtn.get()) take->onClick.AddListener([this] { SendTakeAmountRequest(); });
  // One index serves chipButtons, kChipValues, chipButtons_Middle and the markers, so they must
  // keep the same order, and the first three must cover the same range.
  for (std::size_t i = 0; i < chipButtons.size(); ++i) {
    const int index = static_cast<int>(i);
    const int value = kChipValues[i];
    if (auto* t = chipButtons[i].get())
      t->onValueChanged.AddListener([this, index, value](bool on) {
        // The event also fires for the toggle being switched off; acting on that could put the old
        // chip value back over the new one.
        if (!on) return;
        currentlySelectedChip = value;
        selector(index);
      });
    if (auto* t = chipButtons_Middle[i].get())
      t->onValueChanged.AddListener([this, index, value](bool on) {
        if (!on) return;
        currentlySelectedChip = value;
        m_selector(index);
      });
  }
}

// Shows the marker at index and hides the others; an index outside the list hides them all.
void RouletteScreen::selector(int index) {
  for (std::size_t j = 0; j < dSelecteds.size(); ++j) show(dSelecteds[j], static_cast<int>(j) == index);
}

// The middle bar lights the same markers as the main one. An index beyond coins_middle is ignored,
// so the present marker stays lit.
void RouletteScreen::m_selector(int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < coins_middle.size()) selector(index);
}

void RouletteScreen::currentcoin(int value) {
  if (auto* s = buttonAudioSource.get()) s->Play();
  currentlySelectedChip = value;
}

// ---------------------------------------------------------------------------------------
// Spots

engine::GameObject* RouletteScreen::SpotByKey(const std::string& key) const {
  const auto it = spots_.find(key);
  return it == spots_.end() ? nullptr : it->second.spot.get();
}

// Outside spots are found in spots_ under their tag, the same key AddBets stakes them with.
engine::GameObject* RouletteScreen::OutsideSpot(Outside o) const {
  return SpotByKey(kOutsideTags[static_cast<int>(o)].tag);
}

void RouletteScreen::ShowStake(engine::GameObject* spot, const std::string& tag, int stake) {
  if (auto* label = label_of(spot, tag)) {
    label->set_enabled(true);
    label->set_text(std::to_string(stake));
  }
  if (auto* chip = chip_of(spot, tag)) chip->SetActive(true);
}

void RouletteScreen::HideStake(engine::GameObject* spot, const std::string& tag) {
  if (auto* label = label_of(spot, tag)) {
    label->set_text("0");
    label->set_enabled(false);
  }
  if (auto* chip = chip_of(spot, tag)) chip->SetActive(false);
}

// Works in two passes: stakes are summed for each spot, then each spot goes into the list its tag
// names. Stakes of 10 on "17", 20 on "5" and 30 on "17" give straight-up numbers 17, 5 with values
// 40, 20. The screen itself is not changed, so the same method builds the board on show from all
// stakes and the bet to be sent from a part of them.
BetLists RouletteScreen::BoardOf(const std::vector<Shared::Stake>& stakes) const {
  // Each spot once, with the sum of its stakes, in the order it was first staked.
  std::vector<std::pair<std::string, int>> order;
  for (const auto& s : stakes) {
    // A linear search in a vector keeps the order of first staking, which a sorted map would lose;
    // the choice of the last specific bet below depends on it.
    auto it = std::find_if(order.begin(), order.end(), [&](const auto& o) { return o.first == s.spot; });
    if (it == order.end()) order.emplace_back(s.spot, static_cast<int>(s.amount));
    else it->second += static_cast<int>(s.amount);
  }
  BetLists b;
  for (const auto& [key, stake] : order) {
    const auto it = spots_.find(key);
    // A stake whose key has no spot on this table goes into none of the lists.
    if (it == spots_.end()) continue;
    const std::string& tag = it->second.tag;
    if (tag == "StraightUp") {
      b.StraightUpBets.push_back(read_int(key));
      b.StraightUpValue.push_back(stake);
    } else if (tag == "SplitBets") {
      b.SplitBets.push_back(key), b.SplitValue.push_back(stake);
    } else if (tag == "StreetBets") {
      b.StreetBets.push_back(key), b.StreetValue.push_back(stake);
    } else if (tag == "CornerBets") {
      b.CornerBets.push_back(key), b.CornerValue.push_back(stake);
    } else if (tag == "LineBets") {
      b.LineBets.push_back(key), b.LineValue.push_back(stake);
    } else if (tag == "SpecificBets") {
      b.SpecificBets.push_back(key), b.SpecificValue.push_back(stake);
    } else if (const auto o = outside_of(tag)) {
      b.OutsideStake(*o) += stake;
    }
  }
  RebuildGrid(b.SplitBets, b.SplitArray);
  RebuildGrid(b.StreetBets, b.StreetArray);
  RebuildGrid(b.CornerBets, b.CornerArray);
  RebuildGrid(b.LineBets, b.LineArray);
  // The array describes one specific bet, the one first staked last, even when several are on the
  // board. With none, it becomes five zeros if the screen's current board already has an array,
  // and otherwise stays empty.
  if (!b.SpecificBets.empty()) b.SpecificArray = NumbersOfName(b.SpecificBets.back());
  else if (!SpecificArray.empty()) b.SpecificArray.assign(5, 0);  // zeroed once it exists
  b.totalBets = b.StakeSum();
  return b;
}

// The lists and the total are derived from stakes_ and replaced as a whole, never adjusted chip by
// chip. Code that changes stakes_ has to call this afterwards, or the chips, the labels and
// totalBets go on showing the old stakes.
void RouletteScreen::RebuildBoard() {
  static_cast<BetLists&>(*this) = BoardOf(stakes_.Stakes());
  ShowStakes();
  UpdateUi();
}

void RouletteScreen::ShowStakes() {
  // Every spot is emptied first, so one that lost its stake through an undo, a clear or a new
  // round does not keep its chip.
  for (const auto& s : allSpots_)
    if (auto* spot = s.spot.get()) HideStake(spot, s.tag);
  std::map<std::string, int, std::less<>> on_spot;
  // A spot can hold several stakes, and its label has to show their sum, not the last one.
  for (const auto& s : stakes_.Stakes()) on_spot[s.spot] += static_cast<int>(s.amount);
  for (const auto& [key, stake] : on_spot)
    if (const auto it = spots_.find(key); it != spots_.end())
      if (auto* spot = it->second.spot.get()) ShowStake(spot, it->second.tag, stake);
}

void RouletteScreen::AddBets(engine::GameObject* spot) {
  const int c = currentlySelectedChip;
  if (isTimeUp || !spot) return;
  // A win of 1 or more has to be taken before new chips go down. coinanimation brings
  // winningAmount to 0 when the take has been counted up.
  if (winningAmount >= 1) {
    SetMessage(Texts::CollectPending);
    return;
  }
  // A chip equal to the whole balance still passes.
  if (stakes_.Shown() < c) {
    SetMessage(Texts::NotEnoughBalance);
    engine::log_info("not enough balance");
    return;
  }
  // False from the sending of a bet or the 10 s mark on; OnTimerStart opens the board again, and
  // so does a returned bet or a take while there is time left.
  if (!canPlaceBet) return;
  if (auto* t = totalBetsTxt.get()) t->set_text(std::to_string(totalBets));
  set_interactable(cancelbtn, true);
  isBetDone = true;
  if (auto* s = betAudioSource.get()) s->Play();
  lastused = spot;

  auto* tag_component = spot->GetComponent<SpotTag>();
  // A spot without a SpotTag gets an empty tag, which is neither inside nor outside, so no stake
  // is placed for it.
  const std::string tag = tag_component ? tag_component->tag : std::string();
  const bool inside = IsInside(tag);
  const auto outside = outside_of(tag);
  if (!BetsLocked() && (inside || outside)) {
    // Inside spots of one type share a tag, so their object name tells them apart; an outside
    // spot's tag is already its own.
    const std::string key = inside ? spot->name() : tag;
    // A spot holds at most 5000; a refused chip changes nothing.
    if (stakes_.OnSpot(key) + c > kSpotCap) return;
    if (!stakes_.Place(key, c)) return;
    // The type is kept, not the key: Specificclear looks for the newest spot carrying this tag.
    lastflag = tag;
    RebuildBoard();
    if (outside) {
      const std::vector<engine::Weak<engine::GameObject>>* group = nullptr;
      switch (*outside) {
        case Outside::Dozen1: group = &dozen1; break;
        case Outside::Dozen2: group = &dozen2; break;
        case Outside::Dozen3: group = &dozen3; break;
        case Outside::OneToEighteen: group = &eighteen; break;
        case Outside::NineteenToThirtysix: group = &nine; break;
        case Outside::Even: group = &even; break;
        case Outside::Odd: group = &odd; break;
        case Outside::Black: group = &black; break;
        case Outside::Red: group = &red; break;
        default: break;  // the columns do not flash
      }
      // The coroutine takes its own copy of the list, so it does not depend on this pointer after
      // the call returns.
      if (group) StartCoroutine(FlashGroup(*group));
    }
  }

  // Runs for the first chip of a round, as OnTimerStart resets zoomed and added. Setting added
  // also ends the blinking of the last winning number in BetsBlink.
  if (!zoomed) {
    zoomed = true;
    added = true;
    zoomineffect();
    show(repeatbtn, false);
    show(betok, true);
  }
  if (!BetsLocked()) {
    if (auto* ok = betOkBtn.get(); ok && ok->gameObject()->child(0)) ok->gameObject()->child(0)->SetActive(true);
    show(_wheelZoom_Right, false);
  }
  // OnTimerStart resets called, so a round starts one blink loop here; without the flag every
  // further chip would add another loop working on the same overlay.
  if (!called) {
    called = true;
    StartCoroutine(BetBlinkAnim());
    SetMessage(Texts::BetOrOk);
  }
  UpdateUi();
  engine::Preferences::instance().set_int("addedBets", 1);
  MarkPlayerActiveInRound();
}

// CheckRoundInactivity returns early while the round equals lastActiveRound, so a chip placed now
// keeps this round from being counted as idle.
void RouletteScreen::MarkPlayerActiveInRound() {
  consecutiveInactiveRounds = 0;
  lastActiveRound = RoundNumber();
}

// ---------------------------------------------------------------------------------------
// Undo and the clears

void RouletteScreen::Specificclear() {
  if (BetsLocked()) return;
  if (lastflag.empty() || !lastused) {
    engine::log_info("No bet to clear");
    return;
  }
  // The newest spot of the last chip's type goes with its whole stake. Only chips placed
  // in this round and not yet sent can go: a settled or restored chip is no such stake.
  const auto placed = stakes_.InState(Shared::StakeState::Placed);
  std::string newest;
  std::vector<std::string> order;  // the type's spots in the order first staked
  for (const auto& s : placed) {
    const auto it = spots_.find(s.spot);
    if (it == spots_.end() || it->second.tag != lastflag) continue;
    // A spot keeps the place of its first chip. After straight-up chips on 17, 5 and 17 again, the
    // order is 17, 5, so the undo takes 5 with its whole stake and leaves both chips on 17.
    if (std::find(order.begin(), order.end(), s.spot) == order.end()) order.push_back(s.spot);
  }
  if (!order.empty()) newest = order.back();
  if (!newest.empty()) {
    // There is no removal of a single spot here: all unsent chips are handed back and the others
    // placed again in their old order. That needs the copy in placed, taken before the clear.
    stakes_.Clear();
    for (const auto& s : placed)
      if (s.spot != newest) stakes_.Place(s.spot, s.amount);
  }
  // Forgetting the last chip allows one undo for each chip placed; a second call without a new
  // chip ends at the check above.
  lastflag.clear();
  lastused = nullptr;
  RebuildBoard();
}

void RouletteScreen::RefundBoard() {
  // Only what was placed and never sent comes back; the rest is the server's.
  set_interactable(betOkBtn, true);
  stakes_.Clear();
  RebuildBoard();
  set_interactable(repeatbutton, true);
  isTimeUp = false;
  UpdateUi();
}

void RouletteScreen::CancelAllBets() {
  // Sent chips are out of reach here: the call does nothing once bets are locked or when no unsent
  // chip is on the board.
  if (!stakes_.HasPlaced() || BetsLocked()) return;
  RefundBoard();
}

void RouletteScreen::ResetAllBets() {
  // The table is cleared: the settled round's chips are gone with it. Chips placed and
  // not sent would be lost without a refund, so they go back.
  set_interactable(betOkBtn, true);
  stakes_.Clear();
  // Used when a win is taken. ClearTableAfterRound starts the new round without the Clear above,
  // because it has to keep chips already placed for the present round.
  stakes_.NewRound(RoundNumber());
  RebuildBoard();
  engine::Preferences::instance().set_int("addedBets", 0);
  UpdateUi();
}

void RouletteScreen::UpdateUi() {
  ShowBalance(stakes_.Shown());
  if (auto* t = totalBetsTxt.get()) t->set_text(std::to_string(totalBets));
}

// Writes the label and nothing else, which lets coinanimation count a win up on screen while the
// balance in stakes_ stays as it is until the server confirms the take.
void RouletteScreen::ShowBalance(double value) {
  if (auto* t = balanceTxt.get()) t->set_text(Shared::PointsText(value));
}

// ---------------------------------------------------------------------------------------
// Flashes, blinks, zoom and the chip bar

engine::Routine RouletteScreen::FlashGroup(std::vector<engine::Weak<engine::GameObject>> group) {
  // Four steps of 0.1 s go on, off, on, off: two flashes in 0.4 s, ending hidden.
  for (int i = 0; i < 4; ++i) {
    for (const auto& g : group) show(g, i % 2 == 0);
    co_await engine::wait(engine::Seconds(0.1));
  }
}

engine::Routine RouletteScreen::BetBlinkAnim() {
  auto* ok = betOkBtn.get();
  // Held weakly because the loop runs over many frames, in which the button can be destroyed.
  engine::Weak<engine::GameObject> overlay(ok ? ok->gameObject()->child(0) : nullptr);
  while (!BetsLocked()) {
    show(overlay, true);
    co_await engine::wait(engine::Seconds(0.5));
    // The bet can be sent during the wait. OnBetsOk then hides the overlay itself, so the loop
    // leaves without another half-second step.
    if (BetsLocked()) break;
    show(overlay, false);
    co_await engine::wait(engine::Seconds(0.5));
  }
}

engine::Routine RouletteScreen::BetsBlink(int winno, double blinkDuration) {
  engine::log_error("Win No from Bet Blink: " + std::to_string(winno));
  // Winno is -1 when the round's result could not be read; no cell blinks then, and the index
  // below stays inside the board.
  if (winno < 0 || winno >= kPockets) co_return;
  auto* cell = BetsNumber[static_cast<std::size_t>(winno)].get();
  engine::Weak<engine::GameObject> image(cell ? cell->child(0) : nullptr);
  // Blinks from the result into the next round, until a chip, a confirmed bet, or the
  // next countdown's 10 s.
  auto going = [this] { return !added && !isBetConfirmed() && (timernow == 0 || timernow > 10); };
  // Checked once per full blink, which is 0.6 s with the 0.3 s RoundEndIenums passes, so the
  // blinking can end that much after its cause. The weak reference is checked as well, since the
  // cell may vanish during a wait.
  while (going() && image) {
    show(image, true);
    co_await engine::wait(engine::Seconds(blinkDuration));
    show(image, false);
    co_await engine::wait(engine::Seconds(blinkDuration));
  }
  show(image, false);
  engine::log_info("*********Blinking loop finished");
}

// Called for the first chip of a round; zoomouteffect reverses it when the bets are sent.
void RouletteScreen::zoomineffect() {
  show(rightnew, false);
  show(leftnew, true);
  if (auto* a = anime.get()) a->SetBool("zoomed", true);
  show(middlewheel, false);
}

void RouletteScreen::zoomouteffect() {
  show(rightnew, true);
  show(leftnew, false);
  engine::log_info("the wheel is zoomed off");
  if (auto* a = anime.get()) a->SetBool("zoomed", false);
  show(middlewheel, true);
}

namespace {

// Moves a toward b by at most step; true once it is there.
bool step_toward(engine::GameObject* a, engine::GameObject* b, float step) {
  // A missing object counts as arrived, so an animation waiting for it can still finish.
  if (!a || !b) return true;
  const engine::Vec3 d = b->rect().position - a->rect().position;
  const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // The last stretch is a jump onto the target, which prevents overshooting and trembling around
  // it: 12 units at a step of 5 go as 5, 5 and 2.
  if (len <= step || len == 0) {
    a->rect().position = b->rect().position;
    return true;
  }
  a->rect().position = a->rect().position + d * (step / len);
  return false;
}

}  // namespace

void RouletteScreen::ChipImageMove() {
  const float dt = static_cast<float>(engine::Time::deltaTime);
  // One call makes one step, so the move needs a call per frame. The speed is 300 units a second
  // at any frame rate: a frame of 0.02 s moves 6 units.
  const bool chip = step_toward(_chipImage.get(), _transitionchipImage.get(), 300 * dt);
  step_toward(_cancelSPecificBet_transition.get(), _cancelSpecificBet_bottom.get(), 300 * dt);
  step_toward(_cancelBet_transition.get(), _cancelBet_bottom.get(), 300 * dt);
  step_toward(_wheelZoom_transition.get(), _wheelZoom_Left.get(), 350 * dt);
  // The chip image alone decides when the move is over. The other three are swapped for their
  // resting objects at that moment, wherever they have got to.
  if (!chip) return;
  _changePos_Objs = false;
  for (auto* o : {&_chipImage, &_cancelSPecificBet_transition, &_cancelBet_transition, &_wheelZoom_transition})
    show(*o, false);
  for (auto* o : {&_chipObj_Middle, &_cancelSpecificBet_bottom, &_cancelBet_bottom, &_wheelZoom_Left}) show(*o, true);
}

void RouletteScreen::ResetUi_Pos() {
  const float dt = static_cast<float>(engine::Time::deltaTime);
  // The way back of ChipImageMove at the same speeds. Again the chip image's arrival ends it, and
  // then the side controls are shown and the bottom ones hidden.
  const bool chip = step_toward(_chipImage.get(), chipImage_OriginalPos.get(), 300 * dt);
  step_toward(_cancelSPecificBet_transition.get(), _cancelSpecificBet_Left.get(), 300 * dt);
  step_toward(_cancelBet_transition.get(), _cancelBet_Right.get(), 300 * dt);
  step_toward(_wheelZoom_transition.get(), _wheelZoom_Right.get(), 350 * dt);
  if (!chip) return;
  _originalPos_Objs = false;
  for (auto* o : {&_chipObj_original, &_cancelSpecificBet_Left, &_cancelBet_Right, &_wheelZoom_Right}) show(*o, true);
  for (auto* o : {&_chipObj_Middle, &_cancelSpecificBet_bottom, &_cancelBet_bottom, &_wheelZoom_Left}) show(*o, false);
}

}  // namespace Roulette::Gameplay
