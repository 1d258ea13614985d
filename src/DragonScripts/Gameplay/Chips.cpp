/*
 * Puts chips on the table and sweeps them off. This player's chip is checked, booked as a stake,
 * announced and drawn at once, without waiting for the server; its picture joins unanswered_,
 * which keeps the order in which the stakes went out. OnOtherPlayerMove sorts incoming messages
 * into answers and other players' moves. A refusal takes back the oldest chip, a timeout all that
 * are out, and an answer after that goes to OnLateAnswer. Chips of bots and other players have no
 * stake here: they only raise a spot's total and get a picture.
 */
#include "DragonScripts/Gameplay/Chips.h"

#include <chrono>

#include "DragonScripts/Dragon.ServerStuff/ServerStuff.h"
#include "DragonScripts/Dragon.Utility/Utility.h"
#include "DragonScripts/Gameplay/MainPlayer.h"
#include "DragonScripts/Gameplay/Timer.h"
#include "DragonScripts/UI/UiHandler.h"
#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "Lobby/VudorEvadora/Utility/UtilitySound.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "net/socket_client.h"

namespace Dragon::Gameplay {

using namespace std::chrono_literals;

namespace {

// Chip values arrive as plain numbers cast to the enum, so they are tested against this list; 0,
// the value of a move without a chip, fails.
bool real_chip(std::int32_t v) {
  switch (v) {
    case 10: case 20: case 25: case 50: case 100: case 200: case 500: case 1000: case 2000: case 5000: case 10000:
      return true;
    default:
      return false;
  }
}

bool real_spot(Shared::Spot s) {
  // A spot read from a message may hold a number no enumerator has; only 0 to 2 have a place on
  // the board.
  const auto v = static_cast<std::int32_t>(s);
  return v >= 0 && v <= 2;
}

UI::UiHandler* ui() { return UI::UiHandler::Instance.get(); }

float uniform(float centre, float half) {
  // With centre 2 and half 0.3 the result lies between 1.7 and 2.3.
  return static_cast<float>(engine::random_real(centre - half, centre + half));
}

}  // namespace

// ---------------------------------------------------------------- spawner

void ChipSpawner::Start() {
  // Prefabs are keyed by numeric value, which lets Spawn search for the nearest one.
  for (const auto& [chip, prefab] : chips) chipContainer[Shared::ChipValue(chip)] = prefab;
}

engine::GameObject* ChipSpawner::Spawn(int spawnPoint, std::int32_t chip, engine::GameObject* container) {
  if (spawnPoint < 0 || static_cast<std::size_t>(spawnPoint) >= spawnPostions.size() ||
      !spawnPostions[static_cast<std::size_t>(spawnPoint)]) {
    engine::log_error("ChipSpawner: no spawn point " + std::to_string(spawnPoint) + "; no chip made");
    return nullptr;
  }
  if (!container || chipContainer.empty()) return nullptr;
  // With prefabs for 10, 50 and 100, a chip of 75 finds 100 and steps back to 50. A chip of 5
  // finds 10, the first entry, and stays there because nothing lies below it.
  auto it = chipContainer.upper_bound(chip);
  if (it != chipContainer.begin()) --it;  // the value itself, or the nearest lower one
  engine::GameObject* made = engine::world().instantiate(it->second, container);
  if (!made) return nullptr;
  made->SetActive(true);
  // The position is set in world space after parenting, so the chip starts at the spawn point
  // wherever its container stands.
  made->set_world_position(spawnPostions[static_cast<std::size_t>(spawnPoint)]->world_position());
  return made;
}

// ---------------------------------------------------------------- controller

void ChipController::Start() {
  chipHolder = {{Shared::Spot::right, rightParent}, {Shared::Spot::left, leftParent}, {Shared::Spot::middle, middleParent}};
  // The callbacks hold the controller weakly, so one that is called after the controller has gone
  // does nothing.
  const engine::Weak<ChipController> self(this);
  OnUserInput = [self](engine::GameObject* hit, engine::Vec3 point) {
    if (auto* me = self.get()) me->CreateChip(hit, point);
  };
  OnServerResponse = [self](engine::Vec3 position, Shared::Chip chip, int spawn, Shared::Spot spot) {
    if (auto* me = self.get()) me->CreateChipForOtherPlayers(position, chip, spawn, spot);
  };
  Timer::FollowBetting(this, &ChipController::isTimeUp);
  if (auto* timer = Timer::Instance.get()) {
    timer->onTimeUp.AddListener([] {
      if (auto* spawner = ChipSpawner::Instance.get()) spawner->chipOrderInLayer = 10;
    });
  }
}

engine::GameObject* ChipController::GetChipParent(Shared::Spot spot) const {
  switch (spot) {
    case Shared::Spot::left: return leftParent.get();
    case Shared::Spot::middle: return middleParent.get();
    case Shared::Spot::right: return rightParent.get();
  }
  // Reached only by a number outside the enum; Spawn then gets no container and makes no chip.
  return nullptr;
}

engine::Vec3 ChipController::LandingTarget(Shared::Spot spot) const {
  switch (spot) {
    case Shared::Spot::right: return RightChipPos ? RightChipPos->world_position() : engine::Vec3{};
    case Shared::Spot::middle: return MiddleChipPos ? MiddleChipPos->world_position() : engine::Vec3{};
    case Shared::Spot::left: break;
  }
  if (!LeftChipPos) return {};
  const engine::Vec3 world = LeftChipPos->world_position();
  const engine::Vec3 local = LeftChipPos->rect().position;
  // y scatters around the point's place in its parent, as the table was laid out.
  return {uniform(world.x, scatter), uniform(local.y, scatter), world.z};
}

engine::Vec3 ChipController::BotLandingTarget(Shared::Spot spot) const {
  // Only the left spot differs for bots: x scatters as usual, but y stays at the point's world
  // height.
  if (spot != Shared::Spot::left) return LandingTarget(spot);
  if (!LeftChipPos) return {};
  const engine::Vec3 world = LeftChipPos->world_position();
  return {uniform(world.x, scatter), world.y, world.z};
}

engine::GameObject* ChipController::Place(int spawnPoint, std::int32_t chip, Shared::Spot spot, engine::Vec3 target) {
  auto* spawner = ChipSpawner::Instance.get();
  if (!spawner) return nullptr;
  engine::GameObject* made = spawner->Spawn(spawnPoint, chip, GetChipParent(spot));
  // The chip is parented to its spot from the start, so a sweep finds it even while it is still
  // flying.
  if (made) MoveChip(made, target);
  return made;
}

void ChipController::CreateChip(engine::GameObject* hit, engine::Vec3 point) {
  (void)point;
  auto* screen = ui();
  if (isTimeUp || !screen) return;
  const Shared::Chip c = screen->currentChip;
  if (!screen->IsEnoughBalancePresent(c)) return;
  auto* spot = hit ? hit->GetComponent<BettingSpot>() : nullptr;
  if (!spot) return;
  const Shared::Spot s = spot->spotType;
  const engine::Vec3 target = LandingTarget(s);
  // Sending comes before any total or picture changes, so a chip that cannot go out leaves the
  // board as it was.
  if (!SendOwnChip(s, c, target)) return;
  if (auto* bets = BetManager::Instance.get()) bets->AddBets(s, c);
  screen->UpDateBets(s, Shared::ChipValue(c));
  // The entry is queued even when no picture could be made. Answers take entries from the front,
  // so a gap would pair later stakes with the wrong pictures.
  unanswered_.push_back(Place(0, Shared::ChipValue(c), s, target));
}

void ChipController::CreatePlayerChip(Shared::ChipDate d) {
  auto* screen = ui();
  if (isTimeUp || !screen) return;
  // The chip of the tap is the one debited, announced and shown, even when the player
  // picked another chip before it landed.
  const Shared::Chip c = d.chip;
  if (!screen->IsEnoughBalancePresent(c)) return;
  d.target = LandingTarget(d.spot);
  if (!SendOwnChip(d.spot, c, d.target)) return;
  if (auto* bets = BetManager::Instance.get()) bets->AddBets(d.spot, c);
  // This path also raises the player's totalBet, which CreateChip does not touch.
  if (auto* player = Dragon::player::MainPlayer::Instance.get()) player->totalBet += Shared::ChipValue(c);
  screen->UpDateBets(d.spot, Shared::ChipValue(c));
  unanswered_.push_back(Place(0, Shared::ChipValue(c), d.spot, d.target));
}

bool ChipController::SendOwnChip(Shared::Spot spot, Shared::Chip chip, engine::Vec3 target) {
  auto* screen = ui();
  if (!screen) return false;
  // A chip announced on a link that is down is lost: none goes on the board.
  auto* request = ServerStuff::ServerRequest::instance.get();
  if (request && request->socket && !request->socket->is_link_up()) {
    engine::log_error("OnChipMove: the link is down; the chip is not placed");
    return false;
  }
  engine::log_info("create chip");
  // The stake is booked and marked as sent before the message leaves, so an answer always has a
  // stake to meet.
  if (!screen->AddBets(spot, chip)) return false;
  screen->stakes.Send();
  if (request) request->OnChipMove(target, chip, spot);
  // One wait serves all chips that are out. A chip sent while it runs starts no second one;
  // OnChipAnswer renews it for the chips that remain.
  if (answerWait_ == 0) answerWait_ = StartCoroutine(AwaitAnswer());
  return true;
}

engine::Routine ChipController::AwaitAnswer() {
  co_await engine::wait(answerTime);
  // Cleared before the checks below, because SendOwnChip starts a new wait only when this is 0.
  answerWait_ = 0;
  auto* screen = ui();
  if (!screen || !screen->stakes.Sending()) co_return;
  // The server may have taken the chips all the same: only it knows the balance now.
  engine::log_error("OnChipMove: no answer in time; the chips out are given back and the balance asked of the server");
  GiveBackAll();
  screen->AskBalance();
}

void ChipController::TakeOff(Shared::Spot spot, double amount, engine::GameObject* picture) {
  // The negative amount undoes the earlier raise: a chip of 100 put 100 on the spot's total, and
  // -100 takes it off.
  if (auto* screen = ui()) screen->UpDateBets(spot, -amount);
  if (picture) engine::world().destroy(picture);
}

void ChipController::GiveBackAll() {
  auto* screen = ui();
  if (!screen) return;
  // Stakes and pictures are walked together from the oldest on. A stake whose picture is missing
  // still has its amount taken off the spot.
  for (const auto& s : screen->stakes.InState(Shared::StakeState::Sent)) {
    engine::GameObject* picture = nullptr;
    if (!unanswered_.empty()) {
      picture = unanswered_.front().get();
      unanswered_.pop_front();
    }
    // A stake keeps its spot as the enum's number in text, so "2" turns back into the spot with
    // value 2.
    const auto spot = static_cast<Shared::Spot>(std::stoi(s.spot));
    TakeOff(spot, s.amount, picture);
  }
  unanswered_.clear();
  // Kept by the owner as unanswered: a late answer still finds its chip.
  screen->stakes.TimeOut();
  screen->Refresh();
}

void ChipController::OnChipAnswer(const Utility::ChipAnswer& answer) {
  auto* screen = ui();
  if (!screen) return;
  // The status is read unchecked: the caller must pass only answers that carry one, as
  // OnOtherPlayerMove does.
  const bool taken = *answer.status == 200;
  // The answers come in the order the chips went out, so a chip given back comes first.
  if (screen->stakes.Any(Shared::StakeState::Unanswered)) return OnLateAnswer(taken);
  // Without a stake in flight there is nothing to accept or refuse, so the answer's own balance is
  // not used.
  if (!screen->stakes.Sending()) {
    engine::log_error("OnChipMove: an answer with no chip waiting for it; the balance is asked of the server");
    screen->AskBalance();
    return;
  }
  if (!taken)
    engine::log_info("OnChipMove: a chip was refused (" + std::to_string(*answer.status) + " " + answer.message +
                     "); it is given back");
  const auto stake = screen->AnswerOldest(taken, answer.data ? std::optional<double>(answer.data->balance) : std::nullopt);
  engine::GameObject* picture = nullptr;
  // The picture leaves the queue whatever the answer was; an accepted chip simply stays on the
  // table, no longer awaiting anything.
  if (!unanswered_.empty()) {
    picture = unanswered_.front().get();
    unanswered_.pop_front();
  }
  if (stake && !taken) TakeOff(static_cast<Shared::Spot>(std::stoi(stake->spot)), stake->amount, picture);
  // The next chip out gets its own full wait.
  StopCoroutine(answerWait_);
  // With three chips out, the first answer stops the running wait and starts a fresh one for the
  // other two; the third answer leaves it at 0.
  answerWait_ = screen->stakes.Sending() ? StartCoroutine(AwaitAnswer()) : 0;
}

void ChipController::OnLateAnswer(bool taken) {
  auto* screen = ui();
  // Once betting has closed, even a chip the server took is not put back on the board; the balance
  // request below still follows.
  const auto stake = screen->stakes.AnswerLate(taken && !isTimeUp);
  if (stake && stake->state == Shared::StakeState::Accepted) {
    // The server holds the chip: it is on the table again, as one that was never debited
    // here; the balance asked holds its debit.
    engine::log_info("OnChipMove: a chip given back was taken after all; it is on the table again");
    const auto spot = static_cast<Shared::Spot>(std::stoi(stake->spot));
    const double amount = stake->amount;
    screen->UpDateBets(spot, amount);
    // This picture is not added to unanswered_, since its answer has already come and a later one
    // would be matched to it by mistake.
    Place(0, static_cast<std::int32_t>(amount), spot, LandingTarget(spot));
  } else {
    engine::log_error("OnChipMove: an answer after its chip was given back; the balance is asked of the server");
  }
  // The answer's figure is as old as the answer: only a fresh one can be trusted.
  screen->AskBalance();
}

void ChipController::OnOtherPlayerMove(const std::string& payload) {
  // Answers are recognised by their status and handled before the time check, so one that arrives
  // after betting closes still settles its chip.
  if (const auto answer = Utility::Utility::GetObjectOfType<Utility::ChipAnswer>(payload); answer && answer->status)
    return OnChipAnswer(*answer);
  if (isTimeUp) return;
  const auto move = Utility::Utility::GetObjectOfType<Utility::OnChipMove>(payload);
  if (!move) return;
  // This player's own chips are on the table already.
  if (UserDetail::UserId != 0 && move->playerId == std::to_string(UserDetail::UserId)) return;
  CreateChipForOtherPlayers(move->position.vec(), move->chip, 0, move->spot);
}

void ChipController::CreateChipForOtherPlayers(engine::Vec3 position, Shared::Chip chip, int spawnPoint,
                                               Shared::Spot spot) {
  (void)position;
  const std::int32_t value = Shared::ChipValue(chip);
  // A move without a real chip (a join notice) puts nothing on the table.
  if (!real_chip(value)) return;
  if (!real_spot(spot)) {
    engine::log_error("OnChipMove: no spot " + std::to_string(static_cast<std::int32_t>(spot)) + "; the chip is dropped");
    return;
  }
  if (auto* screen = ui()) screen->UpDateBets(spot, value);
  // The sender's position is not used: the chip lands at this table's own point for the spot.
  Place(spawnPoint, value, spot, LandingTarget(spot));
}

void ChipController::CreateBotsChips(Shared::ChipDate d) {
  if (isTimeUp) return;  // betting closed while the chip waited
  const std::int32_t value = Shared::ChipValue(d.chip);
  if (!real_chip(value) || !real_spot(d.spot)) return;
  if (auto* screen = ui()) screen->UpDateBets(d.spot, value);
  // Bots start from the recorded spawn point, while this player's chips and other players' moves
  // start from point 0.
  Place(d.spawnNo, value, d.spot, BotLandingTarget(d.spot));
}

void ChipController::MoveChip(engine::GameObject* chip, engine::Vec3 target) {
  // The tween dies with the chip, so a chip swept away mid-flight lands nowhere.
  engine::Weak<engine::GameObject> keep(chip);
  engine::tween::move(chip, target, chipMovetime).ease(easeType).on_complete([keep] {
    auto* c = keep.get();
    if (!c) return;
    if (auto* s = MarloPlugin::UtilitySound::Instance.get()) s->addchipsound();
    engine::tween::punch_scale(c, {0.3f, 0.3f, 0});
  });
}

void ChipController::MoveChips(engine::GameObject* chip, engine::GameObject* destination) {
  if (!chip || !destination) return;
  engine::tween::move(chip, destination->world_position(), chipMoveTime).ease(easeType);
  engine::Weak<engine::GameObject> keep(chip);
  // waitTime counts from the start of the flight, not from landing, so a value shorter than
  // chipMoveTime removes the chip in mid-air.
  engine::tween::delayed_call(waitTime, [keep] {
    if (auto* c = keep.get()) engine::world().destroy(c);
  }, chip);
}

void ChipController::DestroyChips(Shared::Spot winner) { StartCoroutine(Sweep(winner)); }

engine::Routine ChipController::Sweep(Shared::Spot winner) {
  const auto fly_all = [this](engine::GameObject* container, engine::GameObject* to) {
    if (!container) return;
    // The chips are collected before any is moved, leaving out those already marked for
    // destruction.
    std::vector<engine::GameObject*> chips;
    for (const auto& c : container->children())
      if (!c->destroy_pending()) chips.push_back(c.get());
    for (auto* c : chips) MoveChips(c, to);
  };
  // The losing spots are cleared first and the winner's chips follow a second later to another
  // destination. The winner's container is read only after the wait, so chips that land there
  // meanwhile are swept too.
  for (Shared::Spot s : {Shared::Spot::left, Shared::Spot::middle, Shared::Spot::right})
    if (s != winner) fly_all(GetChipParent(s), chipSecondLastSpot.get());
  co_await engine::wait(1s);
  fly_all(GetChipParent(winner), chipLastSpot.get());
  if (auto* screen = ui()) screen->ResetUi();
}

void ChipController::AddData(Shared::Spot spot, engine::Vec3 target) {
  Shared::ChipDate d;
  d.target = target;
  d.chip = ui() ? ui()->currentChip : Shared::Chip::Chip10;
  d.spot = spot;
  // Recorded placements draw from 1 upwards, leaving point 0 to live chips and the online seat.
  d.spawnNo = engine::random_range(1, 6);
  if (auto* spawner = ChipSpawner::Instance.get()) spawner->Spawn(0, Shared::ChipValue(d.chip), gameObject());
  betSpots.AddData(d);
}

}  // namespace Dragon::Gameplay
