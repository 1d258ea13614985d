/*
 * Puts chips on the betting table and takes them off again, keeping the money, the chip lists and
 * the stack heights in step. Releasing a bet button asks the round, copies the chip template and
 * hands the copy to a command; push_chip checks the money, stacks the chip and enters it in the
 * lists. Removal starts from the chip object: it is destroyed, its OnDestroy raises OnDestroyChip,
 * and PlayerRoundInput passes that to TableController. The state is shared through the
 * CharacterTable and each button's ButtonTable, so the order of resets, refunds and destruction
 * matters.
 */
#include "Scripts/Components/Table.h"

#include <algorithm>
#include <string>

#include "Common/TableRoulette/GameManager.h"
#include "Common/TableRoulette/PlayerSound.h"
#include "Scripts/Assets.h"
#include "Scripts/Commands/Commands.h"
#include "Scripts/Components/Round.h"
#include "engine/log.h"
#include "engine/world.h"

namespace Components {
namespace {

ViewModel::GameSound& sound() { return Scripts::assets().sound; }
ViewModel::TableRound& round() { return Scripts::assets().round; }

}  // namespace

// Setting currentChipData is what makes a chip count as placed: ChipGame::OnDestroy stays silent
// for a chip without it. The stake is stored on the chip because an all-in stake cannot be read
// back from the chip kind.
void ChipRuntime::StartChip(const ViewModel::Chip* chipData, engine::Vec2 position, ViewModel::ButtonTable* button,
                            engine::Image* currentSprite, int chip_stake) {
  currentChipData = chipData;
  currentPosition = position;
  currentButton = button;
  stake = chip_stake;
  if (currentSprite && chipData) currentSprite->set_sprite(chipData->chipSprite);
}

void ChipGame::Awake() {
  // The two component lookups below need the Image and the ChipRuntime on the object already,
  // which is why build_chip adds ChipGame after them.
  chipsContainer = engine::world().find("ChipsContainer", true);
  spriteRenderer = gameObject()->GetComponent<engine::Image>();
  _chipRuntime = gameObject()->GetComponent<ChipRuntime>();
  if (!characterTable) characterTable = &Scripts::assets().table;
}

void ChipGame::OnDestroy() {
  // A template or a refused chip never went through StartChip, so it leaves without a sound and
  // without a refund.
  if (!_chipRuntime || !_chipRuntime->currentChipData || !characterTable) return;
  characterTable->OnDestroyChip.push(this);
  sound().play(4);
}

// False for a chip that has no button yet, so it can never count as a winner.
bool ChipGame::HasNumber(int num) const {
  return _chipRuntime && _chipRuntime->currentButton && _chipRuntime->currentButton->covers(num);
}

bool ChipGame::isPleno() const { return _chipRuntime && _chipRuntime->currentButton && _chipRuntime->currentButton->isPleno; }

int ChipGame::covered() const {
  return _chipRuntime && _chipRuntime->currentButton ? static_cast<int>(_chipRuntime->currentButton->buttonValue.size())
                                                     : 0;
}

engine::GameObject* build_chip(engine::GameObject* parent) {
  engine::GameObject* chip = parent ? parent->create_child("Chip") : engine::world().create_object("Chip");
  chip->set_tag("Chip");
  chip->rect().size = {56, 56};
  chip->AddComponent<engine::Image>("chip");
  chip->AddComponent<ChipRuntime>();
  chip->AddComponent<ChipGame>();
  chip->AddComponent<engine::TriggerCollider>(engine::Vec2{56, 56});
  return chip;
}

bool push_chip(ViewModel::CharacterTable& table, ViewModel::ButtonTable& button, engine::GameObject* chip,
               const ViewModel::Chip& kind) {
  // An all-in chip stakes the money of this moment; the chip kind itself stays as it is.
  const int stake = kind.chipkey == ViewModel::KeyFicha::ChipAll ? table.characterMoney->characterMoney.value()
                                                                   : kind.chipValue;
  // The refused chip has no chip data yet, so destroying it does not reach the table's bookkeeping
  // and nothing is refunded.
  if (!table.characterMoney->CheckBetValue(stake)) {
    engine::world().destroy(chip);
    engine::log_info("Bet is not possible because the value of ficha is very high");
    return false;
  }
  sound().play(3);
  // Read before the increment below: it is the number of chips already lying on the button, 0 for
  // the first one.
  const int onTop = button.currentChipsOnTop;
  const engine::Vec2 offset = button.GetOffset();

  table.currentTableCount += 1;
  chip->SetActive(true);
  // The number in the name is the count after the increment, so a chip placed on a table with two
  // chips ends in "_3".
  chip->set_name(kind.chipName + "_" + std::to_string(table.currentTableCount));
  if (engine::GameObject* container = engine::world().find("ChipsContainer", true)) {
    // Child 0 of the container holds the chips of isPleno buttons, child 1 those of the other
    // buttons.
    if (engine::GameObject* holder = container->child(button.isPleno ? 0 : 1)) chip->set_parent(holder);
  } else {
    engine::log_error("table roulette: no ChipsContainer in the scene; the chip stays where it was made");
  }
  engine::Vec2 at = button.currentSpritePivot;
  // The first chip lies exactly on the pivot; later ones are shifted by the button's offset,
  // scaled to table units.
  if (onTop > 0) at = at + offset * ViewModel::kTableUnit;
  chip->set_world_position({at.x, at.y, 0});
  auto* game = chip->GetComponent<ChipGame>();
  if (auto* runtime = chip->GetComponent<ChipRuntime>())
    runtime->StartChip(&kind, at, &button, chip->GetComponent<engine::Image>(), stake);
  // The two lists grow together, one entry each per chip, so the same index means the same chip in
  // both. DestroyChipFromTable relies on that when it looks for the saved entry to remove.
  table.currentTable.emplace_back(game);
  table.currentTableInGame.push_back({button.buttonName, std::string(ViewModel::key_name(kind.chipkey))});
  button.currentChipsOnTop += 1;
  return true;
}

void ChipSelectInput::Start() {
  if (!characterTable) characterTable = &Scripts::assets().table;
  sub_ = characterTable->currentTableActive.subscribe([this](bool on) { _selectorAnchor = on; });
}

void ChipSelectInput::OnTriggerEnter2D(engine::GameObject* other) {
  // This uses allows where the click handlers use ask; a refused selection simply leaves the
  // selected chip as it was.
  if (!other || !other->CompareTag("ChipSelectUI") || !round().allows(ViewModel::TableInput::SelectChip)) return;
  auto* item = other->GetComponent<ChipSelected>();
  if (!item || !item->chipData) return;
  Commands::GameCmdFactory::ChipSelect(*characterTable, item->chipData)->Execute();
}

void TableController::Awake() {
  if (!characterTable) characterTable = &Scripts::assets().table;
}

// Undoes what push_chip did, for a chip that is already on its way out. Money comes back only
// while currentTableCount is above 0: a chip of 300 then lowers the bet by 300 and raises the cash
// by 300. Once ResetTable has set the count to 0, chips swept away afterwards return nothing,
// because their stakes belong to a finished round.
void TableController::DestroyChipFromTable(ChipGame* ficha) {
  if (!ficha) return;
  auto& t = *characterTable;
  if (ficha->value() > 0 && t.currentTableCount > 0) {
    t.characterMoney->SubstractBet(ficha->value());
    t.characterMoney->AddCash(ficha->value());
    t.currentTableCount -= 1;
    // Its own entry goes, so a save in the middle of a sweep names the chips still lying there.
    const auto at = std::find_if(t.currentTable.begin(), t.currentTable.end(),
                                 [ficha](const engine::Weak<ChipGame>& w) { return w.get() == ficha; });
    // With chips A, B and C on the table, removing B gives index 1 and erases entry 1 of the saved
    // list. A chip that is not found gives the list's length, which is past the end when both
    // lists are equally long, and the last entry goes instead.
    const auto index = static_cast<std::size_t>(at - t.currentTable.begin());
    if (index < t.currentTableInGame.size())
      t.currentTableInGame.erase(t.currentTableInGame.begin() + static_cast<std::ptrdiff_t>(index));
    else if (!t.currentTableInGame.empty())
      t.currentTableInGame.pop_back();
  }
  // Done outside the refund branch, so the button's stack also shrinks for chips that are swept
  // after a reset.
  if (ficha->_chipRuntime && ficha->_chipRuntime->currentButton) ficha->_chipRuntime->currentButton->SubstractCurrentOffset();
  // The chip leaves this list last, since the index above was counted in it. Entries whose chip is
  // already gone are dropped along with it.
  std::erase_if(t.currentTable, [ficha](const engine::Weak<ChipGame>& w) { return !w || w.get() == ficha; });
}

// Removes the newest chip. Only the placed-bets total is corrected here; the refund and the lists
// follow from the chip's own OnDestroy. The value has to be read before the object is destroyed.
void TableController::LastChipDestroy(bool) {
  auto& t = *characterTable;
  if (t.currentTableCount <= 0 || t.currentTable.empty()) return;
  engine::log_info("Undo chip of the table!");
  ChipGame* last = t.currentTable.back().get();
  if (!last) return;
  // The placed-bets total falls by what the removed chip staked.
  if (auto* gm = Managers::GameManager::Instance.get()) gm->BetsPlaced(-last->value());
  engine::world().destroy(last->gameObject());
}

// Puts saved chips back as if they were bet again, so each one passes the money check in
// push_chip. The round is asked once for the whole set, not per chip. A chip the money does not
// cover is destroyed and the loop goes on, so a cheaper one after it may still be placed.
void TableController::RestoreTable(const ViewModel::Table& table) {
  auto& t = *characterTable;
  if (!round().ask(ViewModel::TableInput::Restore)) return;
  engine::log_info("Loading current player table with " + std::to_string(table.TableChips.size()) + " chips");
  for (const auto& entry : table.TableChips) {
    engine::GameObject* obj = engine::world().find(entry.idButton, true);
    auto* input = obj ? obj->GetComponent<Commands::ButtonTableInput>() : nullptr;
    const ViewModel::Chip* kind = t.find_chip(entry.idChip);
    if (!input || !input->buttonData || !kind) {
      engine::log_error("table roulette: a saved chip names an unknown button '" + entry.idButton + "' or chip '" +
                        entry.idChip + "'; it is skipped");
      continue;
    }
    engine::GameObject* chip = engine::world().instantiate(t.chipTemplate, nullptr);
    // The copy stays hidden until push_chip accepts it and makes it active.
    chip->SetActive(false);
    push_chip(t, *input->buttonData, chip, *kind);
  }
}

// Empties the table's records, and with destroyChips also the chip objects and the list kept for
// the restore button. Without it the chips stay visible until something else removes them.
void TableController::ResetTable(bool destroyChips) {
  auto& t = *characterTable;
  // Stakes in play stay on the bet until the round's settlement takes them.
  if (!round().in_play()) t.characterMoney->characterBet = 0;
  // The count must reach 0 before any chip is destroyed. DestroyChipFromTable refunds only while
  // it is above 0, so clearing it later would pay the stakes out again.
  t.currentTableCount = 0;
  t.currentTableInGame.clear();
  // Leaving here keeps lastTable, which OnRoundFinish has just filled; otherwise the restore
  // button would have nothing to put back after a round.
  if (!destroyChips) return;
  for (auto& w : t.currentTable)
    if (auto* c = w.get()) engine::world().destroy(c->gameObject());
  t.currentTable.clear();
  t.lastTable.clear();
}

void PlayerRoundInput::Awake() {
  _tableController = gameObject()->GetComponent<TableController>();
  if (!characterTable) characterTable = &Scripts::assets().table;
}

void PlayerRoundInput::Start() {
  if (!_tableController) {
    engine::log_error("table roulette: the round input found no table controller on its object");
    return;
  }
  // The controller is captured as a plain pointer; it sits on the same object as this component,
  // whose OnDestroy disposes of the subscriptions.
  auto* tc = _tableController;
  auto& t = *characterTable;
  subs_ += t.OnDestroyChip.subscribe([tc](ChipGame* c) { tc->DestroyChipFromTable(c); });
  subs_ += t.OnDestroyLastChip.subscribe([tc](bool v) { tc->LastChipDestroy(v); });
  subs_ += t.OnRound.subscribe([this](bool r) { OnRoundFinish(r); });
  subs_ += t.OnResetGame.subscribe([tc](bool v) { tc->ResetTable(v); });
  subs_ += t.OnRestoreTable.subscribe([tc](const ViewModel::Table& tb) { tc->RestoreTable(tb); });
}

// Only the false notification, the end of a round, is handled. The copy into lastTable has to
// happen now, because the reset two seconds later clears currentTableInGame.
void PlayerRoundInput::OnRoundFinish(bool isRound) {
  if (isRound) return;
  auto& t = *characterTable;
  // The restore button puts back the round just played, not every round since the opening.
  t.lastTable = t.currentTableInGame;
  t.currentNumbers.push_back(t.lastNumber);
  StartCoroutine(AfterRound());
}

engine::Routine PlayerRoundInput::AfterRound() {
  co_await engine::wait(engine::Seconds(2));
  // Passing false leaves the chip objects lying and clears only the records, so a sweep that comes
  // after this gives no refunds.
  _tableController->ResetTable(false);
}

void ButtonTableFxDisplay::Start() {
  if (!characterTable) characterTable = &Scripts::assets().table;
  subs_ += characterTable->OnWinButton.subscribe([this](int n) { OnWin(n); });
  subs_ += characterTable->OnPressedButton.subscribe([this](const ViewModel::LongPress& lp) { OnPressed(lp); });
}

// Only isPleno buttons that cover the number play the animation; a button for a group of numbers
// stays still even when it wins.
void ButtonTableFxDisplay::OnWin(int num) {
  if (buttonData && buttonData->isPleno && buttonData->covers(num))
    if (auto* a = animatorButton.get()) a->SetTrigger("Win");
}

// Shows which numbers a held bet covers. If a button covering 1, 2 and 3 is held, the isPleno
// buttons for 1, 2 and 3 each find their number in the list and switch IsPressed on; the release
// sends the same list with false and switches it off.
void ButtonTableFxDisplay::OnPressed(const ViewModel::LongPress& longPress) {
  if (!buttonData) return;
  if (!buttonData->isPleno) {
    engine::log_info("button asset " + buttonData->buttonName);
    return;
  }
  if (buttonData->buttonValue.size() != 1) return;
  const int n = buttonData->buttonValue.front();
  if (std::find(longPress.values.begin(), longPress.values.end(), n) == longPress.values.end()) return;
  if (auto* a = animatorButton.get()) a->SetBool("IsPressed", longPress.isPressed);
}

// Adds up the chips afresh on each call instead of keeping a running total, so undo, sweep and
// restore need no extra step to keep the labels right.
int stake_on(const ViewModel::ButtonTable* button) {
  int sum = 0;
  for (auto& w : Scripts::assets().table.currentTable)
    if (auto* c = w.get(); c && c->_chipRuntime && c->_chipRuntime->currentButton == button) sum += c->value();
  return sum;
}

void ButtonStakeDisplay::Update() {
  const int now = stake_on(buttonData);
  // The text is touched only when the sum changes. shown_ starts at -1, so the first frame writes
  // the label even for a stake of 0.
  if (now == shown_) return;
  shown_ = now;
  if (auto* t = label.get()) t->set_text(now > 0 ? caption + ": " + std::to_string(now) : caption);
}

void GameUndoInput::OnClick() { Commands::GameCmdFactory::UndoTableTurn(Scripts::assets().table)->Execute(); }
void GameRestoreInput::OnClick() { Commands::GameCmdFactory::RestoreTableTurn(Scripts::assets().table)->Execute(); }

void GameDeleteInput::OnClick() {
  auto& t = Scripts::assets().table;
  if (!round().ask(ViewModel::TableInput::Delete)) {
    sound().play(5);
    return;
  }
  Commands::GameCmdFactory::ResetTableTurn(magnetDestroyerDisplay.get(), t, 0)->Execute();
}

}  // namespace Components

void Roulette_chipSelect::Start() {
  if (!CharacterTable) CharacterTable = &Scripts::assets().table;
  for (auto& w : buttons) {
    auto* b = w.get();
    if (!b) continue;
    auto* item = b->gameObject()->GetComponent<Components::ChipSelected>();
    auto* table = CharacterTable;
    // The item is looked up once, but its chipData is read at each tap, so a chip kind assigned
    // after Start still counts.
    b->onClick.AddListener([item, table] {
      // The bar's own tap asks the round (and says why when it refuses); this one follows it.
      if (item && item->chipData && Components::round().allows(ViewModel::TableInput::SelectChip))
        table->currentChipSelected = item->chipData;
    });
  }
}

namespace Commands {

// Sets the starting point for stacking: push_chip places the next chip on this pivot and counts up
// from 0. Without a pivot object the old position stays.
void ButtonState::ResetButton(ViewModel::ButtonTable& buttonData) {
  if (auto* pivot = centerPivot.get()) {
    const auto p = pivot->world_position();
    buttonData.currentSpritePivot = {p.x, p.y};
  }
  buttonData.currentChipsOnTop = 0;
  buttonData.currentOffset = {0, 0};
  _isPressed = false;
}

void ButtonTableInteractable::InstantiateChip(ViewModel::CharacterTable& table, ViewModel::ButtonTable& buttonData) {
  engine::GameObject* chip = engine::world().instantiate(table.chipTemplate, nullptr);
  chip->SetActive(false);
  GameCmdFactory::ButtonTableTurn(table, chip, buttonData)->Execute();
}

// Adds up frame time while the pointer is down and fires once when holdDuration is reached. With
// 0.5 and frames of 0.25 the first frame returns early and the second one fires.
void ButtonHighlightSelectionLongPress::LongPressCheck(ViewModel::CharacterTable& table,
                                                       ViewModel::ButtonTable& buttonData) {
  if (!isPointerDown || isLongPressed) return;
  elapsedTime += static_cast<float>(engine::Time::deltaTime);
  if (elapsedTime < holdDuration) return;
  elapsedTime = 0;
  // Set before the interactable test, so a disabled button uses up its long press too and is not
  // tried again until the pointer is reset.
  isLongPressed = true;
  auto* b = button.get();
  if (!b || b->interactable()) LongPress(table, buttonData, true);
}

void ButtonHighlightSelectionLongPress::ResetPointer() {
  isPointerDown = false;
  isLongPressed = false;
  elapsedTime = 0;
}

void ButtonHighlightSelectionLongPress::LongPress(ViewModel::CharacterTable& table, ViewModel::ButtonTable& buttonData,
                                                  bool currentStatus) {
  table.OnPressedButton.push({currentStatus, buttonData.buttonValue});
}

void ButtonTableInput::Awake() {
  _statusButton = gameObject()->GetComponent<ButtonState>();
  _interactableButton = gameObject()->GetComponent<ButtonTableInteractable>();
  _longPress = gameObject()->GetComponent<ButtonHighlightSelectionLongPress>();
  if (!characterTable) characterTable = &Scripts::assets().table;
}

void ButtonTableInput::Start() {
  if (_statusButton && buttonData) _statusButton->ResetButton(*buttonData);
  sub_ = characterTable->currentTableActive.subscribe([this](bool on) { OnActiveButton(on); });
}

void ButtonTableInput::Update() {
  if (_longPress && buttonData) _longPress->LongPressCheck(*characterTable, *buttonData);
}

void ButtonTableInput::OnPointerDown(const engine::PointerEventData&) {
  if (_longPress) _longPress->SetPointerDown(true);
  engine::log_info("pinter down");
}

// The highlight is switched off after a short press as well, which does no harm when it was never
// on. The bet is placed on release, after a long press as after a tap.
void ButtonTableInput::OnPointerUp(const engine::PointerEventData&) {
  if (_longPress && buttonData) {
    _longPress->LongPress(*characterTable, *buttonData, false);
    _longPress->ResetPointer();
  }
  Click();
}

void ButtonTableInput::OnActiveButton(bool active) {
  if (_statusButton) _statusButton->set_isActive(active);
  // Activating the table also restarts the button's stack at 0; deactivating it leaves the stack
  // alone.
  if (active && _statusButton && buttonData) _statusButton->ResetButton(*buttonData);
}

// Places one chip if the round accepts a bet. Whether it was taken is seen from the chip count,
// and the amount from the growth of the bet: from 200 to 500 reports 300. That also gives the
// right figure for an all-in chip, whose kind does not tell its stake.
void ButtonTableInput::Click() {
  if (!_statusButton || !buttonData || !_interactableButton) return;
  if (!Components::round().ask(ViewModel::TableInput::Bet)) return;
  engine::log_info("button data  " + std::to_string(buttonData->currentChipsOnTop));
  const int count_before = characterTable->currentTableCount;
  const int bet_before = characterTable->characterMoney->characterBet.value();
  _interactableButton->InstantiateChip(*characterTable, *buttonData);
  engine::log_info("click");
  // The placed-bets total grows only by a chip that was taken.
  if (characterTable->currentTableCount > count_before)
    if (auto* gm = Managers::GameManager::Instance.get())
      gm->BetsPlaced(characterTable->characterMoney->characterBet.value() - bet_before);
}

}  // namespace Commands
