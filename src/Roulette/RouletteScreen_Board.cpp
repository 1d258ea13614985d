// The betting board: chip choice, chips on spots, undo, the two clears, flashes and blinks.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "Roulette/RouletteScreen.h"
#include "Roulette/Utility/Utility.h"
#include "Roulette/detail/screen_helpers.h"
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
constexpr OutsideTag kOutsideTags[] = {
    {"dozen01", Outside::Dozen1},          {"dozen02", Outside::Dozen2},
    {"dozen03", Outside::Dozen3},          {"column01", Outside::Column1},
    {"column02", Outside::Column2},        {"column03", Outside::Column3},
    {"OneToEighteen", Outside::OneToEighteen}, {"NineteenToThirtysix", Outside::NineteenToThirtysix},
    {"even", Outside::Even},               {"odd", Outside::Odd},
    {"black", Outside::Black},             {"red", Outside::Red},
};

std::optional<Outside> outside_of(std::string_view tag) {
  for (const auto& t : kOutsideTags)
    if (tag == t.tag) return t.outside;
  return std::nullopt;
}

// Red and black hold chip and label as children 0 and 1, the other outside spots as 1 and 2.
int label_child(std::string_view tag) {
  const auto o = outside_of(tag);
  return o && *o != Outside::Black && *o != Outside::Red ? 2 : 1;
}

engine::Text* label_of(engine::GameObject* spot, std::string_view tag) {
  auto* child = spot ? spot->child(static_cast<std::size_t>(label_child(tag))) : nullptr;
  return child ? child->GetComponent<engine::Text>() : nullptr;
}

engine::GameObject* chip_of(engine::GameObject* spot, std::string_view tag) {
  return spot ? spot->child(static_cast<std::size_t>(label_child(tag) - 1)) : nullptr;
}

int read_int(std::string_view s) {
  int n = 0;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  const auto r = std::from_chars(s.data(), s.data() + s.size(), n);
  return r.ec == std::errc() ? n : 0;
}


}  // namespace

// ---------------------------------------------------------------------------------------
// Chip choice

void RouletteScreen::AddListeners() {
  if (auto* ok = betOkBtn.get()) ok->onClick.AddListener([this] { OnBetsOk(); });
  if (auto* take = takeBtn.get()) take->onClick.AddListener([this] { SendTakeAmountRequest(); });
  for (std::size_t i = 0; i < chipButtons.size(); ++i) {
    const int index = static_cast<int>(i);
    const int value = kChipValues[i];
    if (auto* t = chipButtons[i].get())
      t->onValueChanged.AddListener([this, index, value](bool on) {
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

void RouletteScreen::selector(int index) {
  for (std::size_t j = 0; j < dSelecteds.size(); ++j) show(dSelecteds[j], static_cast<int>(j) == index);
}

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

void RouletteScreen::AddBets(engine::GameObject* spot) {
  const int c = currentlySelectedChip;
  if (isTimeUp || !spot) return;
  if (winningAmount >= 1) {
    SetMessage(Texts::CollectPending);
    return;
  }
  if (balance < static_cast<float>(c)) {
    SetMessage(Texts::NotEnoughBalance);
    engine::log_info("not enough balance");
    return;
  }
  if (!canPlaceBet) return;
  if (auto* t = totalBetsTxt.get()) t->set_text(std::to_string(totalBets));
  set_interactable(cancelbtn, true);
  isBetDone = true;
  if (auto* s = betAudioSource.get()) s->Play();
  lastused = spot;

  auto* tag_component = spot->GetComponent<SpotTag>();
  const std::string tag = tag_component ? tag_component->tag : std::string();
  auto* label = label_of(spot, tag);
  const bool inside = tag == "StraightUp" || tag == "SplitBets" || tag == "StreetBets" || tag == "CornerBets" ||
                      tag == "LineBets" || tag == "SpecificBets";
  const auto outside = outside_of(tag);
  if (!BetsLocked() && label && (inside || outside)) {
    const int shown = read_int(label->text());
    if (inside) {
      std::vector<int>* values = nullptr;
      std::ptrdiff_t at = -1;
      auto find_named = [&](std::vector<std::string>& names, std::vector<int>& vals) {
        values = &vals;
        const auto it = std::find(names.begin(), names.end(), spot->name());
        if (it != names.end()) at = it - names.begin();
        return &names;
      };
      std::vector<std::string>* names = nullptr;
      std::vector<std::vector<int>>* grid = nullptr;
      int number = 0;
      if (tag == "StraightUp") {
        number = read_int(spot->name());
        values = &StraightUpValue;
        const auto it = std::find(StraightUpBets.begin(), StraightUpBets.end(), number);
        if (it != StraightUpBets.end()) at = it - StraightUpBets.begin();
      } else if (tag == "SplitBets") {
        names = find_named(SplitBets, SplitValue), grid = &SplitArray;
      } else if (tag == "StreetBets") {
        names = find_named(StreetBets, StreetValue), grid = &StreetArray;
      } else if (tag == "CornerBets") {
        names = find_named(CornerBets, CornerValue), grid = &CornerArray;
      } else if (tag == "LineBets") {
        names = find_named(LineBets, LineValue), grid = &LineArray;
      } else {
        names = find_named(SpecificBets, SpecificValue);
      }
      if (at >= 0 && (*values)[static_cast<std::size_t>(at)] + c > kSpotCap) return;
      lastflag = tag;
      balance -= static_cast<float>(c);
      ShowStake(spot, tag, shown + c);
      if (at >= 0) {
        (*values)[static_cast<std::size_t>(at)] = shown + c;
      } else {
        if (names) names->push_back(spot->name());
        else StraightUpBets.push_back(number);
        values->push_back(shown + c);
      }
      totalBets += c;
      if (grid) RebuildGrid(*names, *grid);
      if (tag == "SpecificBets") SpecificArray = NumbersOfName(SpecificBets.back());
    } else {
      int& stake = OutsideStake(*outside);
      if (stake + c > kSpotCap) return;
      lastflag = tag;
      balance -= static_cast<float>(c);
      ShowStake(spot, tag, shown + c);
      stake = shown + c;
      totalBets += c;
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
      if (group) StartCoroutine(FlashGroup(*group));
    }
  }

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
  if (!called) {
    called = true;
    StartCoroutine(BetBlinkAnim());
    SetMessage(Texts::BetOrOk);
  }
  UpdateUi();
  engine::Preferences::instance().set_int("addedBets", 1);
  MarkPlayerActiveInRound();
}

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
  // The newest entry of the type goes, with the chip and label of its own spot (which need
  // not be the last spot tapped), so the board and the sent record stay the same.
  auto take_back = [&](int stake, engine::GameObject* spot) {
    totalBets -= stake;
    balance += static_cast<float>(stake);
    if (spot) HideStake(spot, lastflag);
  };
  auto named = [&](std::vector<std::string>& names, std::vector<int>& values,
                   std::vector<std::vector<int>>* grid) {
    if (names.empty() || values.empty()) return;
    const std::string key = names.back();
    const int stake = values.back();
    names.pop_back();
    values.pop_back();
    if (grid) RebuildGrid(names, *grid);
    take_back(stake, SpotByKey(key));
  };
  if (lastflag == "StraightUp") {
    if (!StraightUpBets.empty() && !StraightUpValue.empty()) {
      const int number = StraightUpBets.back();
      const int stake = StraightUpValue.back();
      StraightUpBets.pop_back();
      StraightUpValue.pop_back();
      take_back(stake, SpotByKey(std::to_string(number)));
    }
  } else if (lastflag == "SplitBets") {
    named(SplitBets, SplitValue, &SplitArray);
  } else if (lastflag == "StreetBets") {
    named(StreetBets, StreetValue, &StreetArray);
  } else if (lastflag == "CornerBets") {
    named(CornerBets, CornerValue, &CornerArray);
  } else if (lastflag == "LineBets") {
    named(LineBets, LineValue, &LineArray);
  } else if (lastflag == "SpecificBets") {
    named(SpecificBets, SpecificValue, nullptr);
    if (SpecificBets.empty()) SpecificArray.assign(5, 0);
    else SpecificArray = NumbersOfName(SpecificBets.back());
  } else if (const auto o = outside_of(lastflag)) {
    int& stake = OutsideStake(*o);
    take_back(stake, OutsideSpot(*o));
    stake = 0;
  }
  lastflag.clear();
  lastused = nullptr;
  UpdateUi();
}

void RouletteScreen::ClearBoardAndLabels() {
  ClearBoard();
  for (const auto& s : allSpots_)
    if (auto* spot = s.spot.get()) HideStake(spot, s.tag);
}

void RouletteScreen::RefundBoard() {
  set_interactable(betOkBtn, true);
  balance += static_cast<float>(totalBets);
  ClearBoardAndLabels();
  set_interactable(repeatbutton, true);
  isTimeUp = false;
  UpdateUi();
}

void RouletteScreen::CancelAllBets() {
  if (totalBets < 1 || BetsLocked()) return;
  RefundBoard();
}

void RouletteScreen::ResetAllBets() {
  set_interactable(betOkBtn, true);
  ClearBoardAndLabels();
  engine::Preferences::instance().set_int("addedBets", 0);
  UpdateUi();
}

void RouletteScreen::UpdateUi() {
  ShowBalance(balance);
  if (auto* t = totalBetsTxt.get()) t->set_text(std::to_string(totalBets));
}

void RouletteScreen::ShowBalance(float value) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
  if (auto* t = balanceTxt.get()) t->set_text(buf);
}

// ---------------------------------------------------------------------------------------
// Flashes, blinks, zoom and the chip bar

engine::Routine RouletteScreen::FlashGroup(std::vector<engine::Weak<engine::GameObject>> group) {
  for (int i = 0; i < 4; ++i) {
    for (const auto& g : group) show(g, i % 2 == 0);
    co_await engine::wait(engine::Seconds(0.1));
  }
}

engine::Routine RouletteScreen::BetBlinkAnim() {
  auto* ok = betOkBtn.get();
  engine::Weak<engine::GameObject> overlay(ok ? ok->gameObject()->child(0) : nullptr);
  while (!BetsLocked()) {
    show(overlay, true);
    co_await engine::wait(engine::Seconds(0.5));
    if (BetsLocked()) break;
    show(overlay, false);
    co_await engine::wait(engine::Seconds(0.5));
  }
}

engine::Routine RouletteScreen::BetsBlink(int winno, double blinkDuration) {
  engine::log_error("Win No from Bet Blink: " + std::to_string(winno));
  if (winno < 0 || winno >= kPockets) co_return;
  auto* cell = BetsNumber[static_cast<std::size_t>(winno)].get();
  engine::Weak<engine::GameObject> image(cell ? cell->child(0) : nullptr);
  // Blinks from the result into the next round, until a chip, a confirmed bet, or the
  // next countdown's 10 s.
  auto going = [this] { return !added && !isBetConfirmed && (timernow == 0 || timernow > 10); };
  while (going() && image) {
    show(image, true);
    co_await engine::wait(engine::Seconds(blinkDuration));
    show(image, false);
    co_await engine::wait(engine::Seconds(blinkDuration));
  }
  show(image, false);
  engine::log_info("*********Blinking loop finished");
}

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
  if (!a || !b) return true;
  const engine::Vec3 d = b->rect().position - a->rect().position;
  const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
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
  const bool chip = step_toward(_chipImage.get(), _transitionchipImage.get(), 300 * dt);
  step_toward(_cancelSPecificBet_transition.get(), _cancelSpecificBet_bottom.get(), 300 * dt);
  step_toward(_cancelBet_transition.get(), _cancelBet_bottom.get(), 300 * dt);
  step_toward(_wheelZoom_transition.get(), _wheelZoom_Left.get(), 350 * dt);
  if (!chip) return;
  _changePos_Objs = false;
  for (auto* o : {&_chipImage, &_cancelSPecificBet_transition, &_cancelBet_transition, &_wheelZoom_transition})
    show(*o, false);
  for (auto* o : {&_chipObj_Middle, &_cancelSpecificBet_bottom, &_cancelBet_bottom, &_wheelZoom_Left}) show(*o, true);
}

void RouletteScreen::ResetUi_Pos() {
  const float dt = static_cast<float>(engine::Time::deltaTime);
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
