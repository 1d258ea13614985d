/*
 * Takes a round from the server's result to a paid win. OnWin stores the winning card and side,
 * asks the server for the win amount and stops the shuffle, which starts Move_Card_animation; that
 * deals the cards, flashes the ring, sweeps the chips, writes the win line and, once betting
 * reopens, blinks the winning side. The amount arrives on its own schedule in winPoint, and
 * dealing_ decides whether the ring or the reply writes it. The win line's text itself is state:
 * while it shows a win, spinnow() is false and new results stay off the table until TakeBet counts
 * the win into the balance.
 */
#include "AndarBahar/Gameplay/AndarBahar_RoundWinnerHandlercs.h"

#include <chrono>
#include <algorithm>
#include <cmath>
#include <utility>

#include "AndarBahar/Gameplay/AndarBahar_CardHandler.h"
#include "AndarBahar/Gameplay/AndarBahar_ChipController.h"
#include "AndarBahar/Gameplay/AndarBahar_Timer.h"
#include "AndarBahar/UI/AndarBahar_UiHandler.h"
#include "AndarBahar/Utility/Fuction.h"
#include "LobbyScripts/Constants.h"
#include "Shared/WebRequest.h"
#include "engine/log.h"
#include "engine/number_text.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "Shared/last_round_holders.h"

namespace AndarBahar::Gameplay {
namespace {

using namespace std::chrono_literals;

// Keeps the tail of the list: seven entries start at index 2, and five or fewer are returned
// whole.
std::vector<int> last_five(const std::vector<int>& list) {
  const std::size_t from = list.size() > 5 ? list.size() - 5 : 0;
  return {list.begin() + static_cast<std::ptrdiff_t>(from), list.end()};
}

net::FormFields win_form() {
  return {{"playerId", "VQ" + engine::Preferences::instance().get_string("email")}, {"game_id", "3"}};
}

void set_active(const engine::Weak<engine::GameObject>& o, bool on) {
  if (auto* obj = o.get()) obj->SetActive(on);
}

// A card's face on an image, and its name on the same object's text for a reader.
void show_card(engine::GameObject* obj, const std::string& face, int card) {
  if (!obj) return;
  if (auto* img = obj->GetComponent<engine::Image>()) img->set_sprite(face);
  if (auto* txt = obj->GetComponent<engine::Text>()) txt->set_text(Utility::CardName(card));
}

bool Andarwithin_owner_matches() { return Andarwithin::deviceid == engine::Preferences::instance().get_string("email"); }

}  // namespace

AndarBahar_RoundWinnerHandlercs::AndarBahar_RoundWinnerHandlercs() {
  // Cards of one rank lie 13 apart, so row 4 holds 4, 17, 30 and 43, and card % 13 finds the row.
  for (int rank = 0; rank < 13; ++rank)
    card_nested_list[static_cast<std::size_t>(rank)] = {rank, rank + 13, rank + 26, rank + 39};
}

void AndarBahar_RoundWinnerHandlercs::Awake() {
  Instance = this;
  winamounturl = LobbyScripts::Constants::MAINURL + "/user/Winamount";
  emptyurl = LobbyScripts::Constants::MAINURL + "/user/DeletePreviousWinamount";
}

void AndarBahar_RoundWinnerHandlercs::Start() {
  if (gameObject()) chips_ = gameObject()->GetComponent<AndarBahar_ChipController>();
  // Never raised; held once rather than once per result.
  if (auto* cards = AndarBahar_CardHandler::Instance.get())
    cards->Card_Spin_Complete.AddListener([this] { Card_SpinComplete(); });
}

// True when no win is waiting. It reads the shown text, so writing WinAmountTxt changes the answer
// for OnWin, TakeBet and the chip controller alike: "0" gives true, "250" gives false.
bool AndarBahar_RoundWinnerHandlercs::spinnow() const {
  auto* ui = AUI.get();
  const std::string shown = ui && ui->WinAmountTxt.get() ? ui->WinAmountTxt->text() : std::string();
  // A blank or other text holds no win: the table must never wait on a win it cannot show.
  return engine::parse_double_tolerant(shown).value_or(0) <= 0;
}

// A number outside the deck, or past the end of the face list, shows the card back instead of
// indexing out of range.
std::string AndarBahar_RoundWinnerHandlercs::FaceOf(int card) const {
  if (!Utility::IsCard(card) || static_cast<std::size_t>(card) >= Cards_deck_WinList.size()) return "card_back";
  return Cards_deck_WinList[static_cast<std::size_t>(card)];
}

// Fills the slots from the left with the latest five results, oldest first. Slots beyond a shorter
// list keep what they showed before.
void AndarBahar_RoundWinnerHandlercs::ShowStrip(const std::vector<int>& wins) {
  const auto shown = last_five(wins);
  for (std::size_t i = 0; i < shown.size() && i < PreviousWins_History.size(); ++i) {
    auto* img = PreviousWins_History[i].get();
    if (!img) continue;
    show_card(img->gameObject(), FaceOf(shown[i]), shown[i]);
    img->gameObject()->SetActive(true);
  }
}

void AndarBahar_RoundWinnerHandlercs::OnWin(const std::string& payload) {
  auto result = Utility::Fuction::GetObjectOfType<Winning>(payload);
  if (!result) return;
  // The result ends the round's stakes even when a waiting win keeps it off the table.
  if (auto* ui = AUI.get()) ui->SettleRound();
  if (!spinnow()) return;
  // Any value other than 0 counts as a Bahar win here.
  const auto& list = result->win_andhar_bahar != 0 ? result->Bahar_Card_List : result->Andar_Card_List;
  if (list.empty()) {
    engine::log_error("OnWinNo: the winning side's list is empty; the result is not shown");
    return;
  }
  // The deal ends on the winning card, so it is the last one of the winning side's list. Cutting
  // the lists to five keeps the tail, so this card is still dealt last.
  winNo = list.back();
  winner = result->win_andhar_bahar;
  StartCoroutine(onwinresponse());
  andarcards = last_five(result->Andar_Card_List);
  baharcards = last_five(result->Bahar_Card_List);
  // This starts the deal, so winNo, winner and both card lists have to be set before it.
  if (auto* cards = AndarBahar_CardHandler::Instance.get()) cards->Stop_CardAnimation();
  if (auto* img = Winner_Image_game_object.get()) {
    show_card(img->gameObject(), FaceOf(winNo), winNo);
    img->gameObject()->SetActive(true);
  }
  ShowStrip(result->previousWin_single);
  Andhar_Bahar_winNo = result->win_andhar_bahar;
}

void AndarBahar_RoundWinnerHandlercs::Start_Previouswin(const std::string& payload) {
  std::string error;
  // An unreadable payload becomes an empty strip, which leaves the pictures as they are.
  pahila strip = Utility::ReadWithoutNul<pahila>(payload, &error).value_or(pahila{});
  if (!error.empty()) engine::log_error("OnCurrentTimer: no result strip (" + error + ")");
  ShowStrip(strip.previous_Wins);
}

// Fetches the win and decides who shows it. With started set, the amount goes on the win line at
// once; otherwise it waits in winPoint for the ring at the end of the deal, or is written here if
// that ring is already over.
engine::Routine AndarBahar_RoundWinnerHandlercs::onwinresponse() {
  auto sent = Shared::WebRequest::PostForm(winamounturl, win_form());
  const net::HttpResult& result = co_await sent;
  auto reply = Shared::WebRequest::ReadReply<winneramount>(result, "Winamount");
  if (!reply || reply->status != 200) co_return;
  if (!reply->data.Winamount) {
    engine::log_error("Winamount: the reply holds no win figure; the win line stays");
    co_return;
  }
  const double win = *reply->data.Winamount;
  auto* ui = AUI.get();
  // Only whole points are counted into the balance: 120.75 becomes 120.
  winPoint = std::trunc(win);
  winround = (ui ? ui->balance() : 0) + winPoint;
  if (!ui) co_return;
  if (started) {
    if (auto* w = ui->WinAmountTxt.get()) w->set_text(UI::AndarBahar_UiHandler::PointsShown(win));
    if (win > 0) {
      // The bets that won, shown again when they are this account's and of that round.
      const int round = ui->timer.get() ? ui->timer->andarround : 0;
      // Bets already on the table are not overwritten, and a negative withinRound never matches.
      // In round 12, bets stored in round 11 are restored, those of round 10 are not.
      if (ui->Total_Bets() == 0 && UI::AndarBahar_UiHandler::withinRound >= 0 &&
          round - UI::AndarBahar_UiHandler::withinRound <= 1 &&
          Andarwithin_owner_matches())
        ui->restorewithn();
      ui->StartCoroutine(ui->takeblink());
    }
    started = false;
    co_return;
  }
  // During the deal the ring writes the amount, so writing it here would give the result away
  // early. The spinnow() test keeps a win that is already shown from being written again.
  if (!dealing_ && winPoint > 0 && spinnow()) {
    // The reply came after the ring had written the win line: show the win now.
    if (auto* w = ui->WinAmountTxt.get()) w->set_text(UI::AndarBahar_UiHandler::PointsShown(winPoint));
    ui->StartCoroutine(ui->takeblink());
  }
}

// Moves the shown win to the balance: one routine counts it up on screen while the other has the
// server delete it.
void AndarBahar_RoundWinnerHandlercs::TakeBet() {
  if (spinnow()) return;
  auto* ui = AUI.get();
  if (!ui) return;
  taken = true;
  StartCoroutine(coinanimation());
  StartCoroutine(emptyonwinresponse());
  // The take clears the round that won; the board opens only while this round takes bets.
  auto* clock = ui->timer.get();
  const bool open = !clock || clock->BettingOpen();
  ui->ResetUI();
  // Set after ResetUI, so that this value is the one that stands. Without a timer the board counts
  // as open.
  ui->canPlaceBet = open;
  if (auto* b = ui->TakeBet_Btn.get()) b->set_interactable(false);
  if (auto* i = ui->takeBetImg.get()) i->gameObject()->SetActive(false);
}

// Counts the win over to the balance by a tenth per frame, in the texts only; the real credit is a
// single step at the end. If the table goes away meanwhile, nothing is credited.
engine::Routine AndarBahar_RoundWinnerHandlercs::coinanimation() {
  auto* ui = AUI.get();
  if (!ui) co_return;
  engine::Weak<UI::AndarBahar_UiHandler> table(ui);
  // Kept apart because the loop eats winPoint down; crediting what is left of it would lose most
  // of the win.
  const double win = winPoint;  // what this take counts in
  double counted = 0;
  double elapsed = 0;
  bool settled = false;  // the server's "OnWinAmount" settled the balance meanwhile
  for (;;) {
    // A win of 100 goes to 90, 81, 73 and so on, each step rounded to whole points.
    const double d = std::nearbyint(0.1 * winPoint);
    winPoint -= d;
    counted += d;
    if (auto* t = table.get()) {
      if (auto* b = t->balanceTxt.get()) b->set_text(UI::AndarBahar_UiHandler::PointsShown(t->balance() + counted));
      if (auto* w = t->WinAmountTxt.get()) w->set_text(UI::AndarBahar_UiHandler::PointsShown(winPoint));
    }
    // At 5 the tenth is 0.5, which rounds to the even 0 under default rounding, so the count would
    // stand still from here on.
    if (winPoint == 5) break;
    const double expected = winPoint;
    co_await engine::next_frame();
    elapsed += engine::Time::deltaTime;
    // Nothing in this loop touches winPoint across the frame, so a changed value means someone
    // else dealt with the win. Crediting it as well would count it twice.
    if (winPoint != expected) {
      settled = true;
      break;
    }
    // A win below 5 never reaches the stop value, since its tenth rounds to 0; the time limit ends
    // it.
    if (elapsed >= 4) break;
  }
  auto* t = table.get();
  if (!t) co_return;
  // Credited once the take is done, onto the balance as it stands now.
  if (!settled) t->roundStakes().Credit(win);
  winround = t->balance();
  winPoint = 0;
  t->ShowBalance();
  // This makes spinnow() true, which also releases emptyonwinresponse to ask for the server's
  // balance. It comes after the credit, so that the answer is not added to.
  if (auto* w = t->WinAmountTxt.get()) w->set_text("0");
}

// Whether the server booked the win at the result or books it now, its balance after the
// delete holds it: that figure replaces the counted one once the count-up is done. A delete
// that failed may or may not have reached the server; its balance tells that too.
engine::Routine AndarBahar_RoundWinnerHandlercs::emptyonwinresponse() {
  auto sent = Shared::WebRequest::PostForm(emptyurl, win_form());
  const net::HttpResult& result = co_await sent;
  if (result.ok()) engine::log_info("DeletePreviousWinamount: " + result.body);
  else engine::log_error("Error DeletePreviousWinamount: " + result.error_text + "; the server's balance is asked for");
  while (!spinnow()) co_await engine::next_frame();
  if (auto* ui = AUI.get()) ui->AskBalance();
}

// Flashes the ring of the winning card's rank on its own, outside a deal: card 30 uses ring 4.
void AndarBahar_RoundWinnerHandlercs::blinking() {
  if (!Utility::IsCard(winNo)) return;
  StartCoroutine(ShowRings(WinnerRing[static_cast<std::size_t>(winNo % 13)]));
}

// Flashes the ring seven times over 14 delays, then closes the round: chips swept, win line
// written, board reset.
engine::Routine AndarBahar_RoundWinnerHandlercs::ShowRings(engine::Weak<engine::GameObject> ring) {
  for (int i = 0; i < 6; ++i) {
    set_active(ring, true);
    co_await engine::wait(delay);
    set_active(ring, false);
    co_await engine::wait(delay);
  }
  co_await engine::wait(delay);
  set_active(ring, true);
  co_await engine::wait(delay);
  set_active(ring, false);
  if (auto* c = chips_.get()) c->DestroyChips();
  auto* ui = AUI.get();
  if (!ui) co_return;
  if (auto* w = ui->WinAmountTxt.get()) w->set_text(UI::AndarBahar_UiHandler::PointsShown(winPoint));
  if (winPoint > 0) ui->StartCoroutine(ui->takeblink());
  // Reads the text written just above. With no win the board resets at once; with a win the reset
  // is left to TakeBet.
  if (spinnow()) ui->ResetUI();
}

void AndarBahar_RoundWinnerHandlercs::StartBlinking(int side) {
  // Ends an earlier blink first, so that two routines never toggle the lights at once.
  StopBlinking();
  set_active(side == 1 ? baharWinBlinker : andarWinBlinker, true);
  currentBlinkTarget = side;  // read by the blink as it starts
  blinkRoutine = StartCoroutine(BlinkSide());
}

engine::Routine AndarBahar_RoundWinnerHandlercs::BlinkSide() {
  isBlinking = true;
  const auto& target = currentBlinkTarget == 1 ? baharWinBlinker : andarWinBlinker;
  // The light is fixed when the routine starts, so a later change of currentBlinkTarget does not
  // move a running blink to the other side.
  engine::Weak<engine::GameObject> light = target;
  // A light this large changes under three times a second: slower would not read as a blink,
  // faster is a flashing hazard.
  while (isBlinking) {
    co_await engine::wait(350ms);
    // Tested again after the wait: a stop during it must not be followed by one more toggle.
    if (!isBlinking) break;
    if (auto* l = light.get()) l->SetActive(!l->activeSelf());
  }
  set_active(light, false);
}

void AndarBahar_RoundWinnerHandlercs::StopBlinking() {
  isBlinking = false;
  // The exchange zeroes the id, so a second call has nothing to stop. A stopped routine does not
  // reach its own last line, which is why the lights are put out here.
  if (blinkRoutine) StopCoroutine(std::exchange(blinkRoutine, 0));
  set_active(andarWinBlinker, false);
  set_active(baharWinBlinker, false);
}

void AndarBahar_RoundWinnerHandlercs::Card_SpinComplete() { StartCoroutine(Move_Card_animation(andarcards, baharcards)); }

void AndarBahar_RoundWinnerHandlercs::testing() {
  engine::log_info("testing");
  StartCoroutine(coinanimation());
}

void AndarBahar_RoundWinnerHandlercs::sec_testing() { StartCoroutine(AddToBalance(5000, 5s)); }

// Raises only the shown balance until the time is up, then credits the amount once. With 5000 over
// 5 s, the text stands 2500 higher after 2.5 s.
engine::Routine AndarBahar_RoundWinnerHandlercs::AddToBalance(float amount, engine::Seconds duration) {
  auto* ui = AUI.get();
  if (!ui) co_return;
  engine::Weak<UI::AndarBahar_UiHandler> table(ui);
  double elapsed = 0;
  while (elapsed < duration.count()) {
    if (auto* t = table.get())
      if (auto* b = t->balanceTxt.get())
        b->set_text(UI::AndarBahar_UiHandler::PointsShown(t->balance() + amount * (elapsed / duration.count())));
    co_await engine::next_frame();
    elapsed += engine::Time::deltaTime;
  }
  if (auto* t = table.get()) {
    t->roundStakes().Credit(amount);
    t->ShowBalance();
  }
}

// ---------------------------------------------------------------------------------------
// The deal

engine::Routine AndarBahar_RoundWinnerHandlercs::Move_Card_animation(std::vector<int> andarholder,
                                                                     std::vector<int> baharholder) {
  // Tells onwinresponse that the win line is still to be written by the ring; it has to stay set
  // until the ring is done.
  dealing_ = true;
  dealt_.clear();
  if (winner == 0 || winner == 1) {
    const auto& W = winner == 0 ? andarholder : baharholder;
    const auto& L = winner == 0 ? baharholder : andarholder;
    engine::GameObject* winSide = (winner == 0 ? Target_andar : Target_bahar).get();
    engine::GameObject* loseSide = (winner == 0 ? Target_bahar : Target_andar).get();
    // The winning side both opens and closes the deal. Three winning and two losing cards go W0,
    // L0, W1, L1, W2, and the break keeps a losing card from following the winning one.
    for (std::size_t i = 0; i < W.size(); ++i) {
      co_await FlipCard(W[i], winSide);
      if (i + 1 == W.size()) break;
      // A short losing list leaves its place empty rather than reading past its end.
      if (i < L.size()) co_await FlipCard(L[i], loseSide);
    }
  }
  // The ring is part of the deal: a win reply that comes after it writes the win line itself.
  if (Utility::IsCard(winNo)) co_await ShowRings(WinnerRing[static_cast<std::size_t>(winNo % 13)]);
  dealing_ = false;
  auto* ui = AUI.get();
  engine::Weak<UI::AndarBahar_UiHandler> table(ui);
  // Polled here rather than in a wait condition: the condition would hold a handle copy.
  while (table.get() && !table->canPlaceBet) co_await engine::next_frame();
  // Hides only the dealer's picture; the dealt cards stay until nextrounddelete.
  Destroy_Cards();
  StartBlinking(winner);
}

engine::Routine AndarBahar_RoundWinnerHandlercs::FlipCard(int cardno, engine::GameObject* parent) {
  if (!Utility::IsCard(cardno)) {
    engine::log_error("OnWinNo: card " + std::to_string(cardno) + " is not in the deck; not dealt");
    co_return;
  }
  engine::Weak<engine::GameObject> side(parent);
  if (auto* cards = AndarBahar_CardHandler::Instance.get()) co_await cards->Start_CharacterAnimation();
  // The dealer's frames take time, and the side may have been destroyed meanwhile, so its pointer
  // is fetched anew.
  parent = side.get();
  engine::GameObject* card = parent ? PlaceCard(Card_andar, parent, cardno, 1.2f) : nullptr;
  if (!card) co_return;
  card->set_name((parent == Target_andar.get() ? "AndarCard" : "BaharCard") + std::to_string(parent->child_count()));
  dealt_.push_back(cardno);
  engine::Weak<engine::GameObject> dealtCard(card);
  // Lets the growth to 1.2 from PlaceCard finish before the card settles at 1.1.
  co_await engine::wait(100ms);
  if (auto* c = dealtCard.get()) engine::tween::scale(c, 1.1f, 0.1s);
}

// A copy of the card template under a side, from the deck point to that side's place.
engine::GameObject* AndarBahar_RoundWinnerHandlercs::PlaceCard(const engine::Prefab& make, engine::GameObject* parent,
                                                               int card, float scale) {
  if (!make) return nullptr;
  engine::GameObject* obj = engine::world().instantiate(make, parent);
  if (!obj) return nullptr;
  // Noted for nextrounddelete, which is what clears the dealt cards from the table.
  CardList_ToDelete.emplace_back(obj);
  obj->SetActive(true);
  // The card has to stand at the deck point before the move tween starts, or it would not be seen
  // to come from there.
  if (auto* base = Base_position.get()) obj->set_world_position(base->world_position());
  show_card(obj, FaceOf(card), card);
  // The side's n-th card: a place of its own in the side's rows; past the last row the
  // places come round again, over the oldest cards.
  const int n = static_cast<int>(parent->child_count()) - 1;
  // A setting of zero or less would make the remainders below divide by zero, so at least one row
  // and column is kept.
  const int columns = std::max(1, dealColumns), rows = std::max(1, dealRows);
  const int column = n % columns, row = (n / columns) % rows;
  // Columns are centred on the side: with five of them, column 0 lies two steps left and column 4
  // two steps right. Card n = 7 then takes column 2 of row 1.
  const engine::Vec3 place = parent->world_position() +
                             engine::Vec3{dealStep.x * (static_cast<float>(column) - static_cast<float>(columns - 1) / 2),
                                          dealStep.y * static_cast<float>(row), 0};
  engine::tween::move(obj, place, 0.3s);
  engine::tween::rotate(obj, {0, 0, 0}, 0.15s);
  engine::tween::scale(obj, scale, 0.1s);
  return obj;
}

void AndarBahar_RoundWinnerHandlercs::Destroy_Cards() {
  if (auto* cards = AndarBahar_CardHandler::Instance.get()) cards->Stop_CharacterAnimation();
}

void AndarBahar_RoundWinnerHandlercs::nextrounddelete() {
  for (auto& c : CardList_ToDelete)
    if (auto* o = c.get()) engine::world().destroy(o);
  CardList_ToDelete.clear();
}

// ---------------------------------------------------------------------------------------
// The simulated deal (a scene hook): random losing cards, then the winning one.

std::array<int, 4> AndarBahar_RoundWinnerHandlercs::Getwin_Array() const {
  if (!Utility::IsCard(winNo)) return {0, 0, 0, 0};
  // The four cards of the winning rank: a winNo of 30 gives 4, 17, 30 and 43.
  return card_nested_list[static_cast<std::size_t>(winNo % 13)];
}

void AndarBahar_RoundWinnerHandlercs::Card_flip_courout(int i) { StartCoroutine(AndharWin(i)); }

// Deals one card of the simulated round. The final one also writes the win line and holds for five
// seconds before the dealer's picture goes.
engine::Routine AndarBahar_RoundWinnerHandlercs::SimulatedCard(int card, bool andarSide, bool final) {
  if (auto* cards = AndarBahar_CardHandler::Instance.get()) co_await cards->Start_CharacterAnimation();
  engine::GameObject* parent = (andarSide ? Target_andar : Target_bahar).get();
  engine::GameObject* obj = parent ? PlaceCard(andarSide ? Card_andar : Card_bahar, parent, card, 1.1f) : nullptr;
  if (!obj) co_return;
  engine::Weak<engine::GameObject> keep(obj);
  co_await engine::wait(100ms);
  if (auto* o = keep.get()) engine::tween::scale(o, 1.f, 0.1s);
  if (!final) co_return;
  if (auto* ui = AUI.get())
    if (auto* w = ui->WinAmountTxt.get()) w->set_text(UI::AndarBahar_UiHandler::PointsShown(winPoint));
  co_await engine::wait_realtime(5s);
  Destroy_Cards();
}

// Deals Andar's turn and hands over to BaharWin, which calls back with i + 1, so i counts the
// pairs dealt. From 0, without a lucky draw, a Bahar win runs through Andar's fourth card and then
// ends on Bahar.
engine::Routine AndarBahar_RoundWinnerHandlercs::AndharWin(int i) {
  const auto group = Getwin_Array();
  const auto winning = [&](int c) { return std::find(group.begin(), group.end(), c) != group.end(); };
  const int deck = Cards_deck_WinList.empty() ? Utility::kDeckSize : static_cast<int>(Cards_deck_WinList.size());
  const auto pick = [deck] { return engine::random_range(0, deck); };
  int card = pick();
  // A first draw of the winning rank ends the deal early when Andar is to win, with the drawn card
  // itself rather than winNo.
  if (winning(card) && Andhar_Bahar_winNo == 0) {
    co_await Final_Andhar_win(card);
    co_return;
  }
  // Draws again until the rank is a losing one, since a card of the winning rank here would look
  // like the end of the deal.
  do card = pick(); while (winning(card));
  co_await SimulatedCard(card, true, false);
  if (i < 3 || Andhar_Bahar_winNo == 0) co_await BaharWin(i);
  else co_await Final_Bahar_win();
}

engine::Routine AndarBahar_RoundWinnerHandlercs::BaharWin(int i) {
  const auto group = Getwin_Array();
  const auto winning = [&](int c) { return std::find(group.begin(), group.end(), c) != group.end(); };
  const int deck = Cards_deck_WinList.empty() ? Utility::kDeckSize : static_cast<int>(Cards_deck_WinList.size());
  const auto pick = [deck] { return engine::random_range(0, deck); };
  int card = pick();
  // Bahar's early end shows winNo, not the card that was drawn.
  if (winning(card) && Andhar_Bahar_winNo == 1) {
    co_await Final_Bahar_win();
    co_return;
  }
  do card = pick(); while (winning(card));
  co_await SimulatedCard(card, false, false);
  // At i = 3 the deal is brought to its end: for a Bahar win Andar gets one more card, after which
  // AndharWin closes with Bahar's final; for an Andar win winNo is dealt to Andar right away.
  if (i < 3) co_await AndharWin(i + 1);
  else if (Andhar_Bahar_winNo == 1) co_await AndharWin(i);
  else co_await Final_Andhar_win(winNo);
}

engine::Routine AndarBahar_RoundWinnerHandlercs::Final_Andhar_win(int card) { co_await SimulatedCard(card, true, true); }

engine::Routine AndarBahar_RoundWinnerHandlercs::Final_Bahar_win() { co_await SimulatedCard(winNo, false, true); }

}  // namespace AndarBahar::Gameplay
