// "AndarBahar 1": the Andar Bahar table. The room link, the table's main object (clock,
// chips, bots, cards, result), the table screen with its 24 spots, and the side menu.
#include <array>
#include <memory>
#include <string>

#include "AndarBahar/AndarBahar_Server/AndarBahar_ServerStuff.h"
#include "AndarBahar/Gameplay/AndarBahar_BotsManager.h"
#include "AndarBahar/Gameplay/AndarBahar_CardHandler.h"
#include "AndarBahar/Gameplay/AndarBahar_ChipController.h"
#include "AndarBahar/Gameplay/AndarBahar_RoundWinnerHandlercs.h"
#include "AndarBahar/Gameplay/AndarBahar_Timer.h"
#include "AndarBahar/UI/AndarBaharLeftSideMenu.h"
#include "AndarBahar/Utility/Spots.h"
#include "AndarBahar/UI/AndarBahar_UiHandler.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "engine/world.h"
#include "scenes/lobby_scenes.h"
#include "scenes/scene_kit.h"

namespace scenes {
namespace {

using AndarBahar::Utility::Spots;
namespace G = AndarBahar::Gameplay;

// The recorded throws the bots replay: a data asset that lives with the scene.
class RecordedThrows : public engine::Component {
 public:
  // Held by address: the chip controller, the five bots and the online seat all point at this
  // member, so it has to outlive them. build_andar_bahar_scene fills it.
  AndarBahar::Utility::AndarBhar_AiBot_Data data;
};

// Where each spot sits on the table: the two sides on top, the 13 ranks, then the suits,
// colours and rank ranges.
Box spot_box(int spot) {
  // The two sides are tested first because the last return would take them for the lower row and
  // give them a small box there.
  if (spot == static_cast<int>(Spots::Andar)) return {-420, 60, 600, 110};
  if (spot == static_cast<int>(Spots::Bahar)) return {420, 60, 600, 110};
  // The ranks keep clear of the seats at either side.
  if (spot <= static_cast<int>(Spots::K)) return {-720.f + 120.f * static_cast<float>(spot), -80, 112, 110};
  // Spot 13 is the first of this row, at x = -720, and each next one stands 180 further right.
  // With a width of 170 that leaves a gap of 10.
  return {-720.f + 180.f * static_cast<float>(spot - 13), -215, 170, 100};
}

// Runs in step with kChipButtons: one index picks the value, the button, the highlight, the spawn
// point and the template. Reorder or extend both arrays together.
constexpr std::array<int, 8> kChipValues = {10, 25, 50, 100, 500, 1000, 5000, 10000};
constexpr std::array<const char*, 8> kChipButtons = {"Left_10",   "Left_25",    "Left_50",    "Left_100",
                                                     "Right_500", "Right_1000", "Right_5000", "Right_10000"};
// The seat count also fixes the online players' number, 8 + 5 = 13, which is their place in the
// spawner's list of spawn points.
constexpr int kBotSeats = 5;

// Returns a factory, not a chip: each call makes a new child under the parent it is given. The
// value is captured by copy, so the factory stays usable after this function has returned.
engine::Prefab chip_template(int value) {
  return [value](engine::GameObject* parent) {
    engine::GameObject* chip = parent->create_child("Chip" + std::to_string(value));
    chip->rect().size = {60, 60};
    chip->AddComponent<engine::Image>("chip_" + std::to_string(value));
    return chip;
  };
}

// The name comes in by reference but is captured by copy; a captured reference would dangle once
// the caller's temporary string is gone.
engine::Prefab card_template(const std::string& name) {
  return [name](engine::GameObject* parent) {
    engine::GameObject* card = parent->create_child(name);
    card->rect().size = {90, 130};
    // The card starts turned half round its vertical axis and shows the back picture, so whatever
    // reveals it has to deal with both the angle and the picture.
    card->rect().euler = {0, 180, 0};
    card->AddComponent<engine::Image>("card_back");
    card->AddComponent<engine::Text>();
    return card;
  };
}

}  // namespace

// Builds the object tree from top to bottom and wires the components by pointer as it goes. A
// component has to exist before it is handed on, which is why those of MainUnit, TableUI and Room
// come first. The order of the appends to the spawner's list matters too: chip buttons, then bot
// seats, then the online seat.
void build_andar_bahar_scene(engine::Scene& scene) {
  engine::GameObject* root = canvas(scene, "AndarBaharTable");
  image(root, "Background", "andar_bahar_table", {0, 0, 1920, 1080});

  // The table's main object and the room link.
  engine::GameObject* unit = panel(root, "MainUnit", {0, 0, 1920, 1080});
  auto* timer = unit->AddComponent<G::AndarBahar_Timer>();
  auto* chips = unit->AddComponent<G::AndarBahar_ChipController>();
  auto* botsManager = unit->AddComponent<G::AndarBahar_BotsManager>();
  auto* cards = unit->AddComponent<G::AndarBahar_CardHandler>();
  auto* results = unit->AddComponent<G::AndarBahar_RoundWinnerHandlercs>();
  auto* spawner = unit->AddComponent<G::AndarBahar_Spawner>();
  auto* throws = unit->AddComponent<RecordedThrows>();
  engine::GameObject* table = panel(root, "TableUI", {0, 0, 1920, 1080});
  auto* ui = table->AddComponent<AndarBahar::UI::AndarBahar_UiHandler>();
  engine::GameObject* room = panel(root, "Room", {0, 0, 10, 10});
  auto* request = room->AddComponent<AndarBahar::ServerStuff::AndarBahar_ServerRequest>();
  auto* response = room->AddComponent<AndarBahar::ServerStuff::AndarBahar_ServerResponse>();
  response->ABserverRequest = request;
  // The unit carries the timer, chips, bots, cards and results as components, so this one pointer
  // leads to all of them.
  response->mainUnit = unit;
  response->uiHandler = ui;

  // Top bar: balance, countdown, round.
  // Right of MENU.
  text(table, "BalanceLabel", "BALANCE", {-600, 500, 240, 50}, 28);
  ui->balanceTxt = text(table, "BalanceText", "0", {-600, 450, 300, 60}, 40);
  engine::GameObject* circle = panel(table, "CountdownCircle", {0, 450, 200, 120}, false, "countdown_circle");
  timer->countdowncircle = circle;
  timer->countdownTxt = text(circle, "CountdownText", "", {0, 0, 200, 100}, 56);
  timer->yellowstripe = image(table, "YellowStripe", "yellow_stripe", {0, 375, 900, 18});
  engine::GameObject* roundsLabel = panel(table, "RoundsLabel", {760, 500, 240, 50}, false);
  text(roundsLabel, "RoundsTitle", "ROUND", {0, 0, 240, 50}, 28);
  timer->rounds = roundsLabel;
  // The number hangs on the table and not on RoundsLabel, so the timer holds the caption and the
  // count as two separate objects.
  timer->roundcount = text(table, "RoundCount", "", {760, 450, 240, 60}, 40);
  timer->funABCountDownAudio = table->AddComponent<engine::AudioSource>();
  timer->funABCountDownAudio->set_clip(engine::audio_clip("andar_tick", engine::Seconds(0.2)));
  timer->uiHandler = ui;
  timer->bettingTime = 50;

  // The dealer, the shuffle and the winning card.
  cards->CharacterImg = image(table, "Dealer", "dealer_0", {0, 300, 160, 120});
  cards->CharacterImg->gameObject()->SetActive(false);
  // The frame lists start with the picture the image already shows, dealer_0 here and shuffle_0
  // below, so frame index 0 matches the state at build time.
  for (int i = 0; i < 6; ++i) cards->CharacterFrames.push_back("dealer_" + std::to_string(i));
  cards->CardImg = image(table, "ShuffleImg", "shuffle_0", {0, 220, 160, 160});
  cards->CardImg->gameObject()->SetActive(false);
  for (int i = 0; i < 8; ++i) cards->CardFrames.push_back("shuffle_" + std::to_string(i));
  engine::GameObject* slot = panel(table, "WinnerSlot", {-160, 220, 110, 150}, false, "card_slot");
  auto* flip = slot->AddComponent<G::CardFlip>();
  flip->rend = slot->GetComponent<engine::Image>();
  engine::GameObject* winnerCard = panel(slot, "WinnerCard", {0, 0, 100, 140}, false, "card_back");
  winnerCard->AddComponent<engine::Text>();
  flip->faceSprite = winnerCard;
  // The back is the slot itself and the face is its child, 100 by 140 inside 110 by 150, which
  // leaves a rim of 5 all round.
  flip->backSprite = slot;
  cards->winnerCardObject = flip;
  // The card that serves as the flip's face is also the results' winner image, so a picture set
  // through the results appears on the card that is turned over.
  results->Winner_Image_game_object = winnerCard->GetComponent<engine::Image>();
  engine::GameObject* flips = panel(table, "FlipCards", {0, 220, 10, 10});
  cards->andar = panel(flips, "AndarFlips", {-300, 0, 10, 10});
  cards->bahar = panel(flips, "BaharFlips", {300, 0, 10, 10});
  for (engine::GameObject* side : {cards->andar.get(), cards->bahar.get()}) {
    engine::GameObject* c = panel(side, "FlipCard", {0, 0, 90, 130}, false, "card_back");
    c->AddComponent<G::CardFlip>()->rend = c->GetComponent<engine::Image>();
  }
  cards->takebtn = panel(table, "TakeGlow", {620, -420, 240, 100}, false, "take_glow");

  results->AUI = ui;
  // The position in the win list, the number in the picture's name and the card are tied together:
  // n % 13 is the rank and n / 13 the suit. Card 27, for example, has rank index 1 and suit index
  // 2. Changing the order here changes which card a number means.
  for (int n = 0; n < 52; ++n) {
    results->Cards_deck_WinList.push_back("card_" + std::to_string(n));
    describe_card("card_" + std::to_string(n), AndarBahar::Utility::kRankNames[static_cast<std::size_t>(n % 13)],
                  AndarBahar::Utility::kSuitNames[static_cast<std::size_t>(n / 13)]);
  }
  describe_card_back("card_back");
  // The deck point has the same centre as the shuffle picture, (0, 220), while the two targets
  // stand straight above the Andar and Bahar spots at x = -420 and 420.
  results->Base_position = panel(table, "DeckPoint", {0, 220, 10, 10});
  results->Target_andar = panel(table, "AndarCards", {-420, 200, 100, 140});
  results->Target_bahar = panel(table, "BaharCards", {420, 200, 100, 140});
  results->Card_andar = card_template("DealtCard");
  results->Card_bahar = card_template("DealtCard");
  // Four to a row between the seats and the winning card, each row a caption's height lower.
  results->dealStep = {104, -44};
  // Cards are 90 wide, so the step of 104 leaves a gap of 14 and a full row spans 3 * 104 + 90 =
  // 402. Four columns and three rows give twelve places.
  results->dealColumns = 4;
  results->dealRows = 3;
  // Each light is as wide as its side's spot and rests on its upper edge: the spot ends at 60 + 55
  // = 115, and the light begins at 130 - 15 = 115.
  engine::GameObject* andarLight = panel(table, "AndarWinBlinker", {-420, 130, 600, 30}, false, "side_highlight");
  text(andarLight, "AndarWins", "ANDAR WINS", {0, 0, 600, 30}, 28);
  engine::GameObject* baharLight = panel(table, "BaharWinBlinker", {420, 130, 600, 30}, false, "side_highlight");
  text(baharLight, "BaharWins", "BAHAR WINS", {0, 0, 600, 30}, 28);
  results->andarWinBlinker = andarLight;
  results->baharWinBlinker = baharLight;
  // Between the countdown and the round, wide enough for "Diamonds" on a line.
  engine::GameObject* strip = panel(table, "PreviousWins", {400, 470, 460, 110});
  for (int i = 0; i < 5; ++i) {
    // Index 0 is the leftmost card. The centres run from -184 to 184 in steps of 92, so the outer
    // edges at 226 either way stay inside the strip's half width of 230.
    engine::GameObject* h = panel(strip, "History" + std::to_string(i), {-184.f + 92.f * i, 0, 84, 110}, false, "card_back");
    h->AddComponent<engine::Text>();
    results->PreviousWins_History.emplace_back(h->GetComponent<engine::Image>());
  }
  engine::GameObject* decoration = panel(table, "Decoration", {0, 0, 10, 10});
  auto* pulse = decoration->AddComponent<G::uiandar>();
  // Score1 and Winner1 share the x of the Andar spot, Score2 and Winner2 that of the Bahar spot;
  // keep the pairs in line if the spots move.
  pulse->score1 = panel(decoration, "Score1", {-420, 120, 40, 40});
  pulse->score2 = panel(decoration, "Score2", {420, 120, 40, 40});
  pulse->winner1 = panel(decoration, "Winner1", {-420, 140, 40, 40});
  pulse->winner2 = panel(decoration, "Winner2", {420, 140, 40, 40});

  // The 24 spots: each with its collider, stake label, chip parent and (ranks) ring.
  engine::GameObject* spots = panel(table, "Spots", {0, 0, 1920, 1080});
  std::vector<engine::Weak<engine::GameObject>> spotCards;
  // The index s is the spot's identity throughout: it selects the name, the box, the Spots value,
  // the stake label, the chip parent and the ring. The order of kSpotNames therefore has to match
  // the Spots enum.
  for (int s = 0; s < AndarBahar::Utility::kSpotCount; ++s) {
    const std::string name(AndarBahar::Utility::kSpotNames[static_cast<std::size_t>(s)]);
    const Box box = spot_box(s);
    engine::GameObject* spot = panel(spots, "Spot_" + name, box, true, "spot_" + name);
    auto* spot_name = spot->AddComponent<engine::Text>(name);
    spot_name->set_font_size(26);
    spot_name->set_alignment(engine::TextAnchor::UpperCenter);
    // The collider takes the size of the drawn box, so the area that reacts is the area the player
    // sees.
    spot->AddComponent<engine::Collider2D>(engine::Vec2{box.w, box.h});
    auto* input = spot->AddComponent<G::AndarBahar_InputHandler>();
    input->spot = static_cast<Spots>(s);
    input->chipController = chips;
    input->number = s;
    spotCards.emplace_back(spot);
    ui->Text_bet[static_cast<std::size_t>(s)] = text(spot, "Text_" + name + "_bet", "", {0, -35, box.w, 36}, 28);
    chips->Card_Parent[static_cast<std::size_t>(s)] = panel(spot, "ChipParent", {0, 10, 10, 10});
    // Ranks come first in the numbering, so s indexes WinnerRing directly. Suits, colours, ranges
    // and the two sides get no ring, and code that uses the rings must keep to indexes up to K.
    if (s <= static_cast<int>(Spots::K))
      results->WinnerRing[static_cast<std::size_t>(s)] = panel(spot, "Ring_" + name, {0, 0, box.w, box.h}, false, "ring");
  }
  // Done in a second pass because each spot needs the complete list; inside the loop above, the
  // first spot would have been given a list holding only itself.
  for (auto& c : spotCards)
    if (auto* input = c->GetComponent<G::AndarBahar_InputHandler>()) input->cards = spotCards;

  // Chips: the eight buttons with their highlights, the spawn points and the templates.
  engine::GameObject* chipBar = panel(table, "ChipBar", {0, -330, 1400, 110});
  for (std::size_t i = 0; i < kChipValues.size(); ++i) {
    // The eight buttons are centred on the bar, from x = -560 to 560. No action is passed here;
    // the button is handed over through chipButtons.
    auto* b = button(chipBar, kChipButtons[i], std::to_string(kChipValues[i]), {-560.f + 160.f * static_cast<float>(i), 0, 130, 100});
    ui->chipButtons[i] = b;
    ui->highlight[i] = panel(b->gameObject(), "Highlight", {0, 0, 140, 110}, false, "chip_highlight");
    ui->highlight[i]->AddComponent<engine::ConsoleFlag>("selected");
    ui->chipimg.emplace_back(panel(b->gameObject(), "ChipImg", {0, 0, 120, 90}, false, "chip_selected"));
    // These appends fill spawn points 0 to 7, one for each chip value. The seats rely on that when
    // they number themselves from 8, so nothing else may be added in between.
    spawner->spawnPostions.emplace_back(b->gameObject());
    spawner->chips[i] = chip_template(kChipValues[i]);
  }
  ui->buttonClick = chipBar->AddComponent<engine::AudioSource>();
  ui->buttonClick->set_clip(engine::audio_clip("button_click", engine::Seconds(0.1)));
  ui->chipimage = [](engine::GameObject* parent) {
    engine::GameObject* c = parent->create_child("RestoredChip");
    c->rect().size = {60, 60};
    c->AddComponent<engine::Image>("chip_restored");
    return c;
  };
  chips->uiHandler = ui;
  chips->timer = timer;
  chips->chipSpawner = spawner;
  // The pointer is taken while the record is still empty. The rows added further down are seen
  // through it, since chips and bots share this one object.
  chips->AndarBhar_Ai = &throws->data;
  // At y = 600 the point lies above the top edge of the canvas, which ends at 540, so chips sent
  // there leave the visible table.
  chips->chipDistroyerSpot = panel(table, "ChipDestroyer", {0, 600, 10, 10});

  // Buttons and lines of the table.
  ui->Total_Bets_Text = text(table, "TotalBetsText", "0", {-620, -430, 240, 60}, 36);
  text(table, "TotalBetsLabel", "TOTAL BET", {-620, -480, 240, 40}, 24);
  // The minimum in this text is typed by hand and equals the smallest entry of kChipValues; change
  // them together.
  ui->WinText = text(table, "WinText", "PLEASE BET TO START GAME, MINIMUM BET = 10", {0, -420, 900, 50}, 30);
  ui->WinAmountTxt = text(table, "WinAmountText", "0", {620, -430, 240, 60}, 36);
  text(table, "WinAmountLabel", "WIN", {620, -480, 240, 40}, 24);
  ui->betOkBtn = button(table, "BetOkBtn", "BET OK", {320, -480, 200, 80}, [ui] { ui->OnBetsOk(); });
  ui->betOkImg = image(ui->betOkBtn->gameObject(), "BetOkImg", "bet_ok", {0, 0, 200, 80});
  // Starts hidden; ui keeps the button, so it can be brought back through that member.
  ui->CancelBet_Btn = button(table, "CancelBetBtn", "CANCEL", {100, -480, 200, 80}, [ui] { ui->CancelBet(); });
  ui->CancelBet_Btn->gameObject()->SetActive(false);
  ui->repeatBtn = button(table, "RepeatBtn", "REPEAT", {-120, -480, 200, 80}, [ui] { ui->repeatbtn(); });
  // Take goes to the results component, while the table's other action buttons, bet, cancel,
  // repeat and back, call ui.
  ui->TakeBet_Btn = button(table, "TakeBtn", "TAKE", {860, -330, 180, 90}, [results] { results->TakeBet(); });
  ui->takeBetImg = image(ui->TakeBet_Btn->gameObject(), "TakeImg", "take", {0, 0, 180, 90});
  // The action belongs to ui but the button is stored in the timer, so look in both classes before
  // changing how leaving the table works.
  timer->exitbtn = button(table, "BackBtn", "BACK", {-860, 330, 160, 80}, [ui] { ui->BackButton(); });
  ui->timer = timer;
  ui->messagePanel = panel(table, "MessagePanel", {0, 300, 900, 90}, false, "message_panel");
  ui->messageTxt = text(ui->messagePanel.get(), "MessageText", "", {0, 0, 880, 80}, 36);

  // The bots' seats (spawn points 8 on) and the online players' seat.
  for (int i = 0; i < kBotSeats; ++i) {
    // Seats 0 to 2 go down the left edge at y = 180, 30 and -120; seats 3 and 4 start again at the
    // top on the right. Seat 4 thus lands at (880, 30).
    const float x = i < 3 ? -880.f : 880.f;
    const float y = i < 3 ? 180.f - 150.f * static_cast<float>(i) : 180.f - 150.f * static_cast<float>(i - 3);
    engine::GameObject* seat = panel(root, "Bot" + std::to_string(i), {x, y, 140, 140});
    auto* bot = seat->AddComponent<G::AndarBahar_Bots>();
    // Equals the index this seat gets in spawnPostions below, after the eight chip buttons: seat 0
    // is 8, seat 4 is 12. Adding a chip value would shift the seats and make this base wrong.
    bot->botNo = 8 + i;
    bot->betSpots = &throws->data;
    bot->mainUnite = unit;
    bot->avatar = image(seat, "Avatar", "avatar_" + std::to_string(i), {0, 10, 100, 100});
    bot->id = text(seat, "BotName", "Player " + std::to_string(i + 1), {0, -55, 140, 30}, 22);
    bot->_balance = 0;
    engine::GameObject* win = panel(seat, "BotWin", {0, 60, 140, 30});
    win->AddComponent<engine::Text>();
    // The member takes the object that carries the text, not the Text component, unlike bot->id
    // above.
    bot->winTxt = win;
    // Every bot receives all six pictures, although the five seats start with numbers 0 to 4.
    for (int a = 0; a < 6; ++a) bot->avatars.push_back("avatar_" + std::to_string(a));
    spawner->spawnPostions.emplace_back(seat);
    botsManager->bots.emplace_back(bot);
  }
  engine::GameObject* online = panel(root, "OnlinePlayers", {880, -270, 140, 100});
  auto* onlineSeat = online->AddComponent<G::AndarBahar_OnlinePlayerBot>();
  // Follows the last bot, so it is 13, the index of the spawn point appended for this seat below.
  onlineSeat->botNo = 8 + kBotSeats;
  onlineSeat->betSpots = &throws->data;
  onlineSeat->ABUI = ui;
  onlineSeat->mainUnite = unit;
  spawner->spawnPostions.emplace_back(online);
  botsManager->onlinePlayerBot = onlineSeat;
  botsManager->timer = timer;
  botsManager->mainUnite = unit;

  // Recorded throws: every spot, with the chip values the bots throw, landing near its chips.
  constexpr std::array<Shared::Chip, 5> kBotChips = {Shared::Chip::Chip10, Shared::Chip::Chip25, Shared::Chip::Chip50,
                                                     Shared::Chip::Chip100, Shared::Chip::Chip500};
  // With 24 spots, 48 rows give each spot two throws. As 24 is no multiple of 5, the second has
  // another chip than the first: spot 0 gets entry 0 in row 0 and entry 4 in row 24.
  for (int row = 0; row < 48; ++row) {
    const int s = row % AndarBahar::Utility::kSpotCount;
    const Box box = spot_box(s);
    // A scatter computed from the row number, from -20 to 20, so every build of the scene records
    // the same throws. Row 1 gives 37 - 20 = 17.
    const float jitter = static_cast<float>((row * 37) % 41) - 20.f;
    // The landing point is in table coordinates. The extra 10 in y matches the offset of the
    // spot's ChipParent, and halving the scatter keeps the chip between 0 and 20 above the spot's
    // centre.
    throws->data.AddData({static_cast<Spots>(s), kBotChips[static_cast<std::size_t>(row % 5)],
                          {box.x + jitter, box.y + 10 + jitter / 2, 0}});
  }

  // The side menu and the button that opens it.
  engine::GameObject* menu = panel(root, "SideMenu", {-700, 100, 380, 520}, true, "panel");
  auto* side = menu->AddComponent<AndarBaharLeftSideMenu>();
  auto* dropdown = menu->AddComponent<engine::Modal>();
  // The MENU button lies outside the menu's panel and is also what closes it, so the open menu
  // must not block clicks beside it.
  dropdown->set_blocks_outside(false);
  // Placed on the root and not in the menu, so it does not depend on the menu being shown.
  button(root, "MenuBtn", "MENU", {-860, 480, 160, 80}, [side] { side->ShowPopup(); });
  // ShowPopup switches between open and closed, so this close action is right only while the menu
  // is open; run on a closed menu it would open it.
  dropdown->set_close([side] { side->ShowPopup(); });  // the menu button's toggle
  side->LobbyBtn = button(menu, "SideLobbyBtn", "LOBBY", {0, 180, 300, 80});
  side->soundBtn = button(menu, "SoundBtn", "SOUND", {0, 80, 300, 80});
  side->musicBtn = button(menu, "MusicBtn", "MUSIC", {0, -20, 300, 80});
  side->rulesBtn = button(menu, "RulesBtn", "RULES", {0, -120, 300, 80});
  side->soundIcons = {"sound_on", "sound_off"};
  side->musicIcons = {"music_on", "music_off"};
  side->soundIcon = image(menu, "SoundIcon", "sound_off", {-190, 80, 60, 60});
  side->musicIcon = image(menu, "MusicIcon", "music_on", {-190, -20, 60, 60});
  // A child of the root as well, so the rules do not depend on the menu's own object staying
  // visible.
  engine::GameObject* rules = panel(root, "RulesPanel", {0, 0, 1200, 800}, true, "panel");
  text(rules, "RulesText",
       "Bet on the side, rank, suit, colour or range of the card that matches the joker. Cards are dealt to "
       "Andar and Bahar in turn; the side that gets the matching card wins.",
       {0, 60, 1100, 500}, 32, engine::TextAnchor::UpperLeft);
  side->rulesBackBtn = button(rules, "RulesBackBtn", "CLOSE", {0, -320, 300, 80});
  // The side menu wires the close button's action when it starts; Escape presses that button.
  closes_with(rules, [back = side->rulesBackBtn] {
    // The capture is a copy of the menu's handle to the button, not a raw pointer, so it is
    // checked before use in case the button no longer exists.
    if (auto* b = back.get()) b->click();
  });
  side->rulesPanel = rules;
  // These strings repeat the object names given above; renaming one of those texts means changing
  // it here too.
  engine::console_status(scene, {"BalanceText", "TotalBetsText", "WinAmountText", "CountdownText", "RoundCount", "WinText"}, "MessageText");
}

}  // namespace scenes
