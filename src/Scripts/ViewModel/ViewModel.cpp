/*
 * Holds the behaviour of the shared data assets: chip lookup, stacking offsets, the player's money
 * and bet, sounds and the clock. A stake moves from money to bet when placed, moves back when its
 * chip is deleted, and is wiped when the round is paid. Changes to the two balances go through
 * reactive values, which is how screens learn of them.
 */
#include "Scripts/ViewModel/ViewModel.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "Scripts/ViewModel/TableRound.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace ViewModel {

namespace {
// Both lookups read this table, so a new KeyFicha needs a row here or it has no name.
constexpr std::pair<KeyFicha, std::string_view> kKeyNames[] = {
    {KeyFicha::Chip1, "Chip1"},     {KeyFicha::Chip5, "Chip5"},       {KeyFicha::Chip10, "Chip10"},
    {KeyFicha::Chip20, "Chip20"},   {KeyFicha::Chip50, "Chip50"},     {KeyFicha::Chip100, "Chip100"},
    {KeyFicha::Chip500, "Chip500"}, {KeyFicha::Chip1000, "Chip1000"}, {KeyFicha::Chip5000, "Chip5000"},
    {KeyFicha::ChipAll, "ChipAll"}};

std::uint64_t system_ticks() {
  // Ticks of the Unix epoch, plus local time's offset from UTC.
  constexpr std::uint64_t kEpochTicks = 621355968000000000ULL;
  const auto now = std::chrono::system_clock::now();
  const auto since = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const long long offset_s = local.tm_gmtoff;
  // Microseconds times 10 give 100 ns ticks; an offset of 3600 s adds 36,000,000,000. A negative
  // offset wraps in the cast, and the unsigned sum then comes out as a subtraction.
  return kEpochTicks + static_cast<std::uint64_t>(since) * 10 + static_cast<std::uint64_t>(offset_s * 10000000LL);
}

std::uint64_t (*g_ticks)() = &system_ticks;
}  // namespace

std::string_view key_name(KeyFicha k) {
  for (auto& [key, name] : kKeyNames)
    if (key == k) return name;
  return "";
}

// On an unknown name, out is left untouched.
bool key_from_name(std::string_view name, KeyFicha& out) {
  for (auto& [key, n] : kKeyNames)
    if (n == name) {
      out = key;
      return true;
    }
  return false;
}

bool ButtonTable::covers(int number) const {
  return std::find(buttonValue.begin(), buttonValue.end(), number) != buttonValue.end();
}

engine::Vec2 ButtonTable::GetOffset() {
  const engine::Vec2 now = currentOffset;
  currentOffset = currentOffset + kStackStep;
  return now;
}

// Steps back first, then returns, the mirror of GetOffset(). After two chips the offset is two
// steps; this returns one step, the top chip's own place, which the next chip reuses.
engine::Vec2 ButtonTable::SubstractCurrentOffset() {
  currentOffset = currentOffset - kStackStep;
  return currentOffset;
}

void CharacterMoney::AddCash(int v) {
  characterMoney = add_points(characterMoney.value(), v);
  engine::log_info("DV: " + std::to_string(characterMoney.value()));
}

// The sign of v is ignored: 30 and -30 both take 30. Widening before abs matters because the
// lowest int has no positive counterpart.
void CharacterMoney::SubstractCash(int v) {
  const std::int64_t left = std::int64_t{characterMoney.value()} - std::abs(std::int64_t{v});
  characterMoney = left < 0 ? 0 : clamp_points(left);
}

void CharacterMoney::AddBet(int v) { characterBet = add_points(characterBet.value(), v); }
void CharacterMoney::SubstractBet(int v) { characterBet = add_points(characterBet.value(), -std::int64_t{v}); }

// The check precedes both moves, so a refusal changes neither balance. Money 100 and v 30 leave 70
// and a bet of 30; v 120 is refused.
bool CharacterMoney::CheckBetValue(int v) {
  if (v == 0 || characterMoney.value() < v) return false;
  SubstractCash(v);
  AddBet(v);
  return true;
}

void CharacterMoney::DeleteChip(int v) {
  SubstractBet(v);
  AddCash(v);
}

// Stakes left the money when placed, so p must include the winning ones; losing stakes vanish with
// the zeroed bet.
void CharacterMoney::PaymentSystem(int p) {
  characterBet = 0;
  if (p > 0) AddCash(p);
  engine::log_info("Character player money is now being refresh with payment " + std::to_string(p) + "!");
}

// The pointer leads into chipData and dangles if that vector is refilled or grows.
const Chip* CharacterTable::find_chip(KeyFicha key) const {
  for (const Chip& c : chipData)
    if (c.chipkey == key) return &c;
  return nullptr;
}

const Chip* CharacterTable::find_chip(std::string_view name) const {
  KeyFicha key;
  return key_from_name(name, key) ? find_chip(key) : nullptr;
}

void SimpleAudio::Play(engine::AudioSource& source) const {
  source.set_volume(volume);
  source.set_clip(clip);
  source.Play();
}

void GameSound::play(std::size_t slot) {
  if (slot < audioReferences.size() && audioReferences[slot]) OnSound.push(audioReferences[slot]);
}

void RewardFortune::OpenReward() {
  engine::Preferences::instance().set_string("LastRewardOpen", std::to_string(now_ticks()));
}

std::uint64_t now_ticks() { return g_ticks(); }
// Null brings the system clock back. OpenReward() stamps through the same source.
void set_now_ticks_for_tests(std::uint64_t (*source)()) { g_ticks = source ? source : &system_ticks; }

}  // namespace ViewModel
