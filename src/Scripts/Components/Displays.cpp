/*
 * Turns changes in the shared table and wheel assets into what the player sees. The components
 * fill in missing asset pointers in Start and then subscribe, so later work arrives through
 * callbacks. A drawn number goes to the ball, the pop-up and the row of past numbers; a round flag
 * goes to the ball, the panels and the camera. A payment opens the banner, which writes the
 * payment back to 0 when it closes, and that change lets the panels return. AnimationScript stands
 * apart: it is polled each frame and toggled by a call.
 */
#include "Scripts/Components/Displays.h"

#include <charconv>
#include <cmath>
#include <string>

#include "Common/TableRoulette/GameManager.h"
#include "Common/TableRoulette/PlayerSound.h"
#include "Scripts/Assets.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/world.h"

namespace Components {
namespace {

// Accepts a name only if the whole of it is a number: "17" gives 17, while "17b" and an empty name
// fail. On failure out may already hold the leading digits, so test the result before using it.
bool read_int(const std::string& s, int& out) {
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// A copy of picture n of a number container, with its scale-in target; none when missing.
engine::GameObject* copy_number(engine::GameObject* container, int n, engine::GameObject* parent, engine::Vec3 target) {
  // The number is used directly as a child index, so the container's children must stand in number
  // order, starting with 0.
  engine::GameObject* src = container ? container->child(static_cast<std::size_t>(n)) : nullptr;
  if (!src || !parent) {
    engine::log_error("table roulette: no picture for number " + std::to_string(n) + "; it is not shown");
    return nullptr;
  }
  engine::GameObject* copy = parent->create_child("number_" + std::to_string(n));
  copy->rect().size = src->rect().size;
  if (auto* img = src->GetComponent<engine::Image>()) copy->AddComponent<engine::Image>(img->sprite())->set_color(img->color());
  // The text may sit on any descendant of the source, but in the copy it lands on a direct child.
  // Show relies on that when it moves the label of 0.
  if (auto* txt = src->GetComponentInChildren<engine::Text>()) {
    auto* label = copy->create_child("Label");
    auto* t = label->AddComponent<engine::Text>(txt->text());
    t->set_font_size(txt->font_size());
    t->set_color(txt->color());
    t->set_alignment(txt->alignment());
  }
  // The copy's final scale is left to the tween; callers pass the target instead of setting a
  // scale themselves.
  auto* tween = copy->AddComponent<ScaleInTween>();
  tween->_scaleXYZ = target;
  return copy;
}

}  // namespace

// The speed is set once by hand before subscribing, so the wheel turns at its default speed
// without waiting for a first OnRotate event.
void RoulleteRotateDisplay::Start() {
  if (!gameRoullete) gameRoullete = &Scripts::assets().roullete;
  OnRotateRoullete(true);
  sub_ = gameRoullete->OnRotate.subscribe([this](bool b) { OnRotateRoullete(b); });
}

// The flag is ignored: true and false both restore the default speed.
void RoulleteRotateDisplay::OnRotateRoullete(bool) { gameRoullete->currentSpeed = gameRoullete->defaultSpeed; }

void RoulleteRotateDisplay::FixedUpdate() {
  const float d = gameRoullete->currentSpeed * static_cast<float>(engine::kFixedStep);
  if (auto* w = wheelRotator.get()) w->rect().euler.z = std::fmod(w->rect().euler.z + d, 360.0f);
  // The ball runs against the wheel at three times its rate: when the wheel gains 2 degrees, the
  // ball loses 6. fmod keeps the sign, so the ball's angle may lie between -360 and 0, which is
  // the same rotation.
  if (auto* b = ballRotator.get()) b->rect().euler.z = std::fmod(b->rect().euler.z - 3 * d, 360.0f);
  engine::touch_ui();
}

void RoulleteBallDisplay::Start() {
  if (!characterTable) characterTable = &Scripts::assets().table;
  if (!gameRoullete) gameRoullete = &Scripts::assets().roullete;
  subs_ += characterTable->OnRound.subscribe([this](bool r) { OnRound(r); });
  subs_ += gameRoullete->OnNumber.subscribe([this](int n) { SetBallInRoullete(n); });
}

// Clears _sphere along with the object, so the next placement starts without an old reference.
// With no ball placed, nothing is destroyed.
void RoulleteBallDisplay::drop_placed_ball() {
  if (auto* s = _sphere.get()) engine::world().destroy(s);
  _sphere = nullptr;
}

// Acts on the start of a round only; the end is ignored, so the ball stays in its pocket until the
// next spin. The start swaps the placed ball for the default one and turns off the result markers.
void RoulleteBallDisplay::OnRound(bool isRound) {
  if (!isRound) return;
  if (auto* c = sphereContainer.get(); c && c->child_count() > 0) drop_placed_ball();
  if (auto* d = sphereDefault.get()) d->SetActive(true);
  for (auto& w : FinalPositions)
    if (auto* f = w.get()) f->SetActive(false);
}

// Shows the result in two ways: the marker whose name equals n is switched on, and a new ball is
// created at the matching pocket. Markers are only switched on here; OnRound switches them off.
void RoulleteBallDisplay::SetBallInRoullete(int n) {
  if (auto* d = sphereDefault.get()) d->SetActive(false);
  for (auto& w : FinalPositions) {
    int v = -1;
    if (auto* f = w.get(); f && read_int(f->name(), v) && v == n) f->SetActive(true);
  }
  // The old ball goes before the pocket is looked up, so a failed lookup leaves no ball in a wrong
  // pocket.
  drop_placed_ball();
  // The pocket is found by exact name: 17 looks for "handler_17", and the first match is taken.
  const std::string want = "handler_" + std::to_string(n);
  engine::GameObject* anchor = nullptr;
  for (auto& w : _anchorNumbers)
    if (auto* a = w.get(); a && a->name() == want) {
      anchor = a;
      break;
    }
  engine::GameObject* container = sphereContainer.get();
  if (!anchor || !container) {
    engine::log_error("table roulette: no pocket " + want + " on the wheel; the ball is not placed");
    return;
  }
  _ballPosition = anchor->world_position();
  engine::GameObject* ball = engine::world().instantiate(gameRoullete->sphere, container);
  if (!ball) return;
  // The pocket anchors and the ball's holder turn with the wheel: the ball sits in its pocket.
  ball->rect().position = anchor->rect().position;
  ball->SetActive(true);
  // Remembered so that drop_placed_ball can remove this ball at the next number or round.
  _sphere = ball;
  engine::log_info("Roullete positioning ball in number " + std::to_string(n) + "!");
}

void NewNumberRoulleteDisplay::Start() {
  if (!gameRoullete) gameRoullete = &Scripts::assets().roullete;
  sub_ = gameRoullete->OnNumber.subscribe([this](int n) { FxNewNumber(n); });
}

void NewNumberRoulleteDisplay::FxNewNumber(int n) { StartCoroutine(Show(n)); }

// Runs as a coroutine across two waits. With the default fields the number appears 3 seconds after
// it was drawn and goes at about 6 seconds. Scene objects are fetched again through their weak
// references after each wait, as they may be gone by then.
engine::Routine NewNumberRoulleteDisplay::Show(int n) {
  co_await engine::wait(engine::Seconds(_delay));
  if (auto* g = goContainer.get()) g->SetActive(true);
  engine::GameObject* copy = copy_number(numberContainer.get(), n, anchorPos.get(), {0.87f, 0.87f, 0.87f});
  // Only the label of 0 is shifted. The label is the copy's first child, and the count check
  // covers a source picture that had no text.
  if (copy && n == 0 && copy->child_count() > 0) copy->child(0)->rect().position = {-0.08f, 0.19f, 0};
  // A raw pointer could dangle if the copy were destroyed during the wait, so only a weak
  // reference is kept across it.
  engine::Weak<engine::GameObject> shown = copy;
  co_await engine::wait(engine::Seconds(_secondToDisplay));
  if (auto* c = shown.get()) engine::world().destroy(c);
  if (auto* g = goContainer.get()) g->SetActive(false);
}

void LastTableNumberDisplay::Start() {
  if (!characterTable) characterTable = &Scripts::assets().table;
  if (!gameRoullete) gameRoullete = &Scripts::assets().roullete;
  sub_ = gameRoullete->OnNumber.subscribe([this](int n) { LastNumberDisplay(n); });
  reset_row();
}

// Empties the row and also clears the table's shared currentNumbers, so a reset reaches beyond
// this display. The children may linger as pending destruction, which is why LastNumberDisplay
// skips such entries.
void LastTableNumberDisplay::reset_row() {
  _onScreen = 0;
  characterTable->currentNumbers.clear();
  if (auto* c = instanceContainer.get())
    for (auto& ch : c->children()) engine::world().destroy(ch.get());
}

// Puts the newest number in slot 0 and moves the others up by one. Twelve fit: the thirteenth
// clears the row first and then stands alone in slot 0.
void LastTableNumberDisplay::LastNumberDisplay(int n) {
  engine::GameObject* container = instanceContainer.get();
  if (!container) return;
  auto slot_pos = [this](int i) -> engine::Vec3 {
    // The index is checked because a stored position comes from a counter, not from the size of
    // anchorNumbers. An index outside the list, or a lost anchor, gives a default Vec3.
    if (i < 0 || i >= static_cast<int>(anchorNumbers.size())) return {};
    auto* a = anchorNumbers[static_cast<std::size_t>(i)].get();
    return a ? a->world_position() : engine::Vec3{};
  };
  if (_onScreen >= 12) {
    reset_row();
  } else if (_onScreen > 0) {
    for (auto& ch : container->children()) {
      if (ch->destroy_pending()) continue;
      auto* ln = ch->GetComponent<LastNumber>();
      if (!ln) continue;
      ln->currentPosition += 1;
      ch->set_world_position(slot_pos(ln->currentPosition));
      // Size follows the new slot: a number moving from 3 to 4 keeps scale 0.75, and one moving
      // from 4 to 5 drops to 0.5.
      const engine::Vec3 scale = ln->currentPosition < NumberDisplayConfig::_biggerPosition
                                     ? NumberDisplayConfig::_biggerScale
                                     : NumberDisplayConfig::_smallerScale;
      // A scale-in still under way would grow it back past its new size.
      if (auto* grow = ch->GetComponent<ScaleInTween>()) grow->_scaleXYZ = scale;
      // The running tween is stopped before the scale is written, otherwise its next step would
      // overwrite the value.
      engine::tween::kill(ch.get());
      ch->rect().scale = scale;
    }
  }
  engine::GameObject* copy = copy_number(numberContainer.get(), n, container, {0.75f, 0.75f, 0.75f});
  if (!copy) return;
  copy->set_world_position(slot_pos(0));
  copy->AddComponent<LastNumber>()->currentPosition = 0;
  // Named from the count before it grows, so the names run from "last_0" to "last_11" and start
  // over after a reset.
  copy->set_name("last_" + std::to_string(_onScreen));
  _onScreen += 1;
}

void GameMoneyDisplay::Start() {
  if (!characterTable) characterTable = &Scripts::assets().table;
  subs_ += characterTable->characterMoney->characterBet.subscribe([this](int v) { OnChangeBet(v); });
  subs_ += characterTable->characterMoney->characterMoney.subscribe([this](int v) { OnChangeMoney(v); });
}

void GameMoneyDisplay::OnChangeBet(int v) {
  if (auto* t = betLabel.get()) t->set_text(std::to_string(v));
}

void GameMoneyDisplay::OnChangeMoney(int v) {
  if (auto* t = moneyLabel.get()) t->set_text(std::to_string(v));
}

void WinLostDisplay::Start() {
  if (!characterTable) characterTable = &Scripts::assets().table;
  // Hidden before subscribing, so that a banner opened by a payment is not switched off again
  // here.
  if (auto* c = winLostContainer.get()) c->SetActive(false);
  sub_ = characterTable->characterMoney->currentPayment.subscribe([this](int p) { OnRoundFinished(p); });
}

// Zero must be skipped: Banner sets currentPayment to 0 when it closes, and that change comes back
// to this method. Without the test it would open a second banner.
void WinLostDisplay::OnRoundFinished(int p) {
  if (p != 0) StartCoroutine(Banner(p, p >= 0));
}

// Shows a banner directly, without the zero filter of OnRoundFinished; 0 counts as a win here.
void WinLostDisplay::WinLost(int number) { StartCoroutine(Banner(number, number >= 0)); }

// Fills in text and colour before the container becomes visible, then holds for secInScreen
// seconds. A loss keeps its minus sign, so -50 is shown as "-50" in red; a win is green.
engine::Routine WinLostDisplay::Banner(int p, bool win) {
  if (auto* t = tittleLabel.get()) t->set_text(win ? "You win!" : "You lost!");
  if (auto* v = valueLabel.get()) {
    v->set_text(std::to_string(p));
    v->set_color(win ? engine::Color{173 / 255.f, 1, 131 / 255.f, 1} : engine::Color{1, 131 / 255.f, 132 / 255.f, 1});
  }
  if (auto* a = shadowAnim.get()) a->SetBool("Shadow", true);
  if (auto* c = winLostContainer.get()) c->SetActive(true);
  Scripts::assets().sound.play(1);
  co_await engine::wait(engine::Seconds(secInScreen));
  // Marks the payment as shown. InterfaceDisplay listens to this value and brings the panels back
  // once it is 0 and no round is in play.
  characterTable->characterMoney->currentPayment = 0;
  if (auto* a = shadowAnim.get()) a->SetBool("Shadow", false);
  if (auto* c = winLostContainer.get()) c->SetActive(false);
}

void InterfaceDisplay::Start() {
  if (!characterTable) characterTable = &Scripts::assets().table;
  subs_ += characterTable->OnRound.subscribe([this](bool r) { DisplayInterface(r); });
  subs_ += characterTable->characterMoney->currentPayment.subscribe([this](int v) { OnPaymentDisplay(v); });
  // The phase is watched as well as the payment, because a round that pays nothing may leave
  // currentPayment at 0 and so give no payment change to react to.
  subs_ += Scripts::assets().round.subscribe([this](ViewModel::TablePhase) { refresh(); });
}

void InterfaceDisplay::refresh() {
  // Hidden from the spin's start until its banner closes; a round that changed nothing shows
  // no banner, and the panels come back when it is settled.
  show_panels(characterTable->characterMoney->currentPayment.value() == 0 && !Scripts::assets().round.in_play());
}

void InterfaceDisplay::show_panels(bool on) {
  for (auto* w : {&optionsAnchor, &bottomAnchor, &leftAnchor, &rewardAnchor})
    if (auto* o = w->get()) o->SetActive(on);
}

// The end of a round only lifts the shadow. The panels are not shown here, since a banner may
// still be open; refresh decides that.
void InterfaceDisplay::DisplayInterface(bool round) {
  if (auto* a = shadowGame.get()) a->SetBool("Shadow", round);
  if (round) show_panels(false);
}

void InterfaceDisplay::OnPaymentDisplay(int) { refresh(); }

// Prefers the game manager's own way out and loads the scene directly only when there is no
// manager.
void InterfaceDisplay::ExitLobby() {
  ingame = true;
  if (auto* gm = Managers::GameManager::Instance.get()) {
    gm->ExitToLobby();
    return;
  }
  engine::world().load_scene("MainScene");
}

void CameraPlayDisplay::Start() {
  if (!characterTable) characterTable = &Scripts::assets().table;
  sub_ = characterTable->OnRound.subscribe([this](bool b) { AnimateMainCamera(b); });
}

void CameraPlayDisplay::AnimateMainCamera(bool b) {
  if (auto* a = mainCameraAnimator.get()) a->SetBool("Play", b);
}

}  // namespace Components

namespace Commands {

namespace {
// Moves in a straight line in x and y and sets z to 0. From (0, 0) towards (300, 400) with step 50
// the distance is 500, so the result is (30, 40). Within one step it lands exactly on the target,
// which prevents overshoot and jitter around it.
void move_towards(engine::GameObject* o, engine::Vec3 target, float step) {
  if (!o) return;
  engine::Vec3 p = o->world_position();
  const float dx = target.x - p.x, dy = target.y - p.y;
  const float d = std::sqrt(dx * dx + dy * dy);
  if (d <= step || d == 0) {
    p = {target.x, target.y, 0};
  } else {
    p = {p.x + dx / d * step, p.y + dy / d * step, 0};
  }
  o->set_world_position(p);
}
// Called every frame by Update, so it writes only when the state really differs.
void show(const engine::Weak<engine::GameObject>& w, bool on) {
  if (auto* o = w.get(); o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

// Does nothing until the first NewAnim_Pos. After that it runs every frame, even at the target,
// where the move only writes the same position again. Images and roulette switch at once while the
// bar and table are still sliding.
void AnimationScript::Update() {
  if (!_startShift_Pos) return;
  // Scaled by frame time to keep the pace independent of frame rate: at speed 900 a frame of 0.02
  // seconds moves 18 units.
  const float step = speed * static_cast<float>(engine::Time::deltaTime);
  move_towards(ChipBars.get(), _hideRoulette ? ChipNewPos : ChipOldPos, step);
  move_towards(Table.get(), _hideRoulette ? TableNewPos : TablepOldPos, step);
  show(CancelBets_NewImage, _hideRoulette);
  show(CancelSpecificBet_NewImage, _hideRoulette);
  show(CancelBets_OldImage, !_hideRoulette);
  show(CancelSpecificBet_OldImage, !_hideRoulette);
  show(RouletteObj, !_hideRoulette);
}

// Flips the direction at each call. A call during a slide turns it round from where the objects
// are, because the move starts from their current position.
void AnimationScript::NewAnim_Pos() {
  _startShift_Pos = true;
  _hideRoulette = !_hideRoulette;
}

}  // namespace Commands
