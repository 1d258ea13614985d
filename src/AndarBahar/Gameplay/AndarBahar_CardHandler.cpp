/*
 * Drives the table's card pictures as timed routines: the looping shuffle frames, the dealer's
 * frames, and the flip cards, which keep their own idle and face-up state. _runbool has to be true
 * before Start_CardAnimation begins, since its loop ends once it reads false. Stop_CardAnimation
 * clears the flag and starts the deal on the result handler, so that handler's card lists must be
 * filled first. The deal in turn awaits Start_CharacterAnimation before it places a card.
 */
#include "AndarBahar/Gameplay/AndarBahar_CardHandler.h"

#include <chrono>

#include "AndarBahar/Gameplay/AndarBahar_BotsManager.h"
#include "AndarBahar/Gameplay/AndarBahar_RoundWinnerHandlercs.h"
#include "engine/log.h"

namespace AndarBahar::Gameplay {
namespace {

using namespace std::chrono_literals;

void set_active(const engine::Weak<engine::GameObject>& o, bool on) {
  if (auto* obj = o.get()) obj->SetActive(on);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Flip card

void CardFlip::Start() {
  if (auto* back = backSprite.get())
    if (auto* img = back->GetComponent<engine::Image>(); img && rend.get()) rend->set_sprite(img->sprite());
  idle_ = true;
  facedUp = false;
}

// Only activates the object; the turn itself is RotateCard, and a card in mid-turn ignores the
// call.
void CardFlip::StartFlip() {
  if (idle_ && gameObject()) gameObject()->SetActive(true);
}

void CardFlip::HideCard() {
  if (auto* img = gameObject() ? gameObject()->GetComponent<engine::Image>() : nullptr) img->set_enabled(false);
}

void CardFlip::ShowCard() {
  if (auto* img = gameObject() ? gameObject()->GetComponent<engine::Image>() : nullptr) img->set_enabled(true);
}

// Puts the card back where RotateCard starts from: hidden, face down, at 180 degrees.
void CardFlip::ResetRotation() {
  if (!gameObject()) return;
  gameObject()->SetActive(false);
  facedUp = false;
  gameObject()->rect().euler = {0, 180, 0};
}

// Turns the card from 180 to 0 degrees in 19 steps, about 0.38 s with the default wait. If the
// card is destroyed on the way the loop stops, but the state still toggles and OnFlipComplete
// still fires, so a listener is not left waiting.
engine::Routine CardFlip::RotateCard(engine::GameObject* card) {
  engine::Weak<engine::GameObject> target(card);
  idle_ = false;
  for (int angle = 180; angle >= 0; angle -= 10) {
    engine::GameObject* c = target.get();
    if (!c) break;
    c->rect().euler = {0, static_cast<float>(facedUp ? -angle : angle), 0};
    // At 90 degrees the card is edge-on, which hides the swap of its two children.
    if (angle == 90) {
      if (auto* a = c->child(0)) a->SetActive(!facedUp);
      if (auto* b = c->child(1)) b->SetActive(facedUp);
    }
    co_await engine::wait(wait);
  }
  idle_ = true;
  facedUp = !facedUp;
  if (!OnFlipComplete.empty()) OnFlipComplete.emit();
}

// ---------------------------------------------------------------------------------------
// Card handler

void AndarBahar_CardHandler::Awake() { Instance = this; }

void AndarBahar_CardHandler::Start() {
  if (gameObject()) {
    resultHandler_ = gameObject()->GetComponent<AndarBahar_RoundWinnerHandlercs>();
    botsManager_ = gameObject()->GetComponent<AndarBahar_BotsManager>();
  }
  cardFlips.clear();
  engine::GameObject* a = andar.get();
  engine::GameObject* b = bahar.get();
  const std::size_t total = (a ? a->child_count() : 0) + (b ? b->child_count() : 0);
  std::size_t ai = 0, bi = 0;
  // Even places take the next andar child, odd ones the next bahar child: three on each side give
  // a0, b0, a1, b1, a2, b2.
  for (std::size_t i = 0; i < total; ++i) {
    engine::GameObject* from = i % 2 == 0 ? a : b;
    std::size_t& next = i % 2 == 0 ? ai : bi;
    engine::GameObject* child = from ? from->child(next++) : nullptr;
    if (child) cardFlips.emplace_back(child->GetComponent<CardFlip>());
  }
  set_active(takebtn, false);
}

engine::Routine AndarBahar_CardHandler::Start_CardAnimation() {
  if (auto* img = CardImg.get()) img->gameObject()->SetActive(true);
  if (auto* w = winnerCardObject.get()) w->gameObject()->SetActive(false);
  shuffling_ = true;
  while (_runbool) {
    for (const auto& frame : CardFrames) {
      if (auto* img = CardImg.get()) img->set_sprite(frame);
      co_await engine::wait(engine::Seconds(1e-9));
    }
    // With no frames the loop above never suspends; without this wait it would hold the main
    // thread.
    if (CardFrames.empty()) co_await engine::next_frame();
  }
  shuffling_ = false;
}

void AndarBahar_CardHandler::Stop_CardAnimation() {
  _runbool = false;
  if (auto* img = CardImg.get()) img->gameObject()->SetActive(false);
  if (auto* w = winnerCardObject.get()) w->gameObject()->SetActive(true);
  // The deal receives its own copies of both lists, so a later result cannot change cards already
  // being dealt.
  if (auto* r = resultHandler_.get()) r->StartCoroutine(r->Move_Card_animation(r->andarcards, r->baharcards));
}

// Leaves the last frame on screen; Stop_CharacterAnimation is what hides it.
engine::Routine AndarBahar_CardHandler::Start_CharacterAnimation() {
  if (auto* img = CharacterImg.get()) img->gameObject()->SetActive(true);
  for (const auto& frame : CharacterFrames) {
    if (auto* img = CharacterImg.get()) img->set_sprite(frame);
    co_await engine::wait(engine::Seconds(1e-7));
  }
}

void AndarBahar_CardHandler::Stop_CharacterAnimation() {
  if (auto* img = CharacterImg.get()) img->gameObject()->SetActive(false);
}

void AndarBahar_CardHandler::StopAnimation() { Stop_CharacterAnimation(); }

void AndarBahar_CardHandler::playanimation() { StartCoroutine(Start_CharacterAnimation()); }

void AndarBahar_CardHandler::ResetCards() {
  for (auto& f : cardFlips)
    if (auto* flip = f.get()) flip->ResetRotation();
  if (auto* w = winnerCardObject.get()) w->ResetRotation();
}

void AndarBahar_CardHandler::ShowWinnerCard(const std::string& wc) {
  auto* slot = winnerCardObject.get();
  if (!slot) return;
  if (auto* face = slot->faceSprite.get())
    if (auto* img = face->GetComponent<engine::Image>()) img->set_sprite(wc);
  // The slot becomes active with its own image off, so ShowCard alone is enough to reveal it.
  slot->gameObject()->SetActive(true);
  slot->HideCard();
}

// ---------------------------------------------------------------------------------------
// Decoration

void uiandar::Start() { StartCoroutine(Pulse()); }

engine::Routine uiandar::Pulse() {
  const auto scale_all = [this](engine::Vec3 s) {
    for (auto* t : {score1.get(), score2.get(), winner1.get(), winner2.get()})
      if (t) t->rect().scale = s;
  };
  for (;;) {
    scale_all({1.5f, 1.5f, 0});
    co_await engine::wait(5s);
    scale_all({0.7f, 0.7f, 0});
  }
}

}  // namespace AndarBahar::Gameplay
