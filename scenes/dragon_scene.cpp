// "DragonScene": the Dragon vs Tiger table. Three spots with colliders, the chip buttons,
// six bot seats and the online seat with their recorded chip lists, the results strip, the
// history panel, banners, card slots and texts. Captions mirror what the pictures show
// (cards, banners, winner, strip, grid) as text for the console. Main thread only.
#include <array>
#include <string>
#include <vector>

#include "DragonScripts/Dragon.ServerStuff/ServerStuff.h"
#include "DragonScripts/Gameplay/Bots.h"
#include "DragonScripts/Gameplay/Chips.h"
#include "DragonScripts/Gameplay/MainPlayer.h"
#include "DragonScripts/Gameplay/PlayArea.h"
#include "DragonScripts/Gameplay/RoundWinningHandler.h"
#include "DragonScripts/Gameplay/Timer.h"
#include "DragonScripts/UI/UiHandler.h"
#include "Lobby/VudorEvadora/Utility/UtilitySound.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "engine/world.h"
#include "scenes/dragon_scene.h"
#include "scenes/lobby_scenes.h"
#include "scenes/scene_kit.h"

namespace scenes {
namespace {

namespace G = Dragon::Gameplay;
using engine::GameObject;
using engine::Image;
using engine::Text;

// Builds the Dragon vs Tiger table and wires it to the components that run it. The logic
// components go onto one table object first, and the rest of the build creates widgets and stores
// them in those components' fields and lists. Clicks travel from buttons to the server request,
// the play area or the UI handler. TableCaptions works the other way, turning the current pictures
// into text on each update, so the sprite names used here are shared by the builder and the
// caption readers. Positions in the lists matter: suits, chip picks, spawn points and grid cells
// are matched by index.
constexpr std::array<const char*, 4> kSuits{"Spades", "Hearts", "Clubs", "Diamonds"};
constexpr std::array<const char*, 13> kRanks{"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

// Suits count from 0 and ranks from 1, so card_sprite(1, 7) is "card_1_7", the 7 of Hearts.
// card_name compares against this same function, so the format can change in one place.
std::string card_sprite(int suit, int rank) { return "card_" + std::to_string(suit) + "_" + std::to_string(rank); }

// Writes, each frame it changed, the text a picture stands for.
class TableCaptions : public engine::Component {
 public:
  // Pairs a text with the function that words it. The text is held weakly, and the function is not
  // called once the text is gone.
  struct Caption {
    engine::Weak<Text> text;
    std::function<std::string()> make;
  };
  std::vector<Caption> captions;
  // Each live caption is worded again on every update and passed to set_text, so the functions
  // stored here should stay cheap and free of side effects.
  void Update() override {
    for (auto& c : captions)
      if (auto* t = c.text.get()) t->set_text(c.make());
  }
};

// "7 of Hearts" for a card picture, "" for a back.
std::string card_name(const Image* image) {
  // Works backwards from the sprite name by trying all 52 faces. A missing image gives an empty
  // string; a sprite that is no face, such as a card back, gives "card face down".
  if (!image) return "";
  const std::string& s = image->sprite();
  for (int suit = 0; suit < 4; ++suit)
    for (int rank = 1; rank <= 13; ++rank)
      if (s == card_sprite(suit, rank))
        return std::string(kRanks[static_cast<std::size_t>(rank - 1)]) + " of " + kSuits[static_cast<std::size_t>(suit)];
  return "card face down";
}

// "D" / "T" / "X" (tie) per marker, "." for an empty cell.
std::string markers(const std::vector<engine::Weak<Image>>& images) {
  // The result has one character per list entry, so positions are kept. Dragon, tie and an empty
  // cell read "DX."; an image that no longer exists counts as empty.
  std::string out;
  for (const auto& w : images) {
    const auto* i = w.get();
    const std::string s = i ? i->sprite() : "";
    out += s == "marker_dragon" ? 'D' : s == "marker_tie" ? 'X' : s == "marker_tiger" ? 'T' : '.';
  }
  return out;
}

// A recorded chip list for a seat: ten placements over the three spots.
Shared::BetSpots recorded(int seat, int spawn) {
  static constexpr std::array<Shared::Chip, 6> values{Shared::Chip::Chip10,  Shared::Chip::Chip50,
                                                      Shared::Chip::Chip100, Shared::Chip::Chip500,
                                                      Shared::Chip::Chip1000, Shared::Chip::Chip5000};
  Shared::BetSpots spots;
  for (int i = 0; i < kRecordedChips; ++i) {
    Shared::ChipDate d;
    // The index is taken modulo 4 for every third chip and modulo 3 otherwise, so it stays between
    // 0 and 3 and no recorded chip exceeds 500. Seat 1 starts with 50, 100 and 500, from indexes
    // 1, 2 and 3 % 4.
    d.chip = values[static_cast<std::size_t>((seat + i) % (i % 3 == 2 ? 4 : 3))];
    // The spot moves on by one with each chip, so seat 1 plays spots 1, 2, 0 and then repeats. The
    // cast relies on the three spots having the values 0 to 2.
    d.spot = static_cast<Shared::Spot>((seat + i) % 3);
    // All chips of one list share a spawn number, which has to match the order in which the
    // builder fills spawnPostions.
    d.spawnNo = spawn;
    spots.AddData(d);
  }
  return spots;
}

// Returns a recipe, not a chip: every call creates a new 60 by 60 object under the given parent.
// The value is captured by copy, so the recipe outlives the loop that made it.
engine::Prefab chip_template(int value) {
  return [value](GameObject* parent) {
    GameObject* chip = parent->create_child("TableChip" + std::to_string(value));
    chip->rect().size = {60, 60};
    chip->AddComponent<Image>("chip_" + std::to_string(value));
    return chip;
  };
}

// Deactivates the whole object, not just the picture, so texts added beneath it stay hidden until
// the object is activated.
Image* hidden_image(GameObject* parent, const std::string& name, const std::string& sprite, Box box) {
  Image* i = image(parent, name, sprite, box);
  i->gameObject()->SetActive(false);
  return i;
}

}  // namespace

void build_dragon_scene(engine::Scene& scene) {
  GameObject* root = canvas(scene);
  image(root, "Background", "dragon_table", {0, 0, 1920, 1080});

  // Sounds of the table.
  GameObject* sound_obj = panel(root, "Sound", {0, 0, 0, 0});
  auto* sound = sound_obj->AddComponent<MarloPlugin::UtilitySound>();
  sound->AudioSource = sound_obj->AddComponent<engine::AudioSource>();
  sound->OtherAudioSource = sound_obj->AddComponent<engine::AudioSource>();
  sound->addchip.clip = engine::audio_clip("addchip", engine::Seconds(0.3));
  sound->VSsound.clip = engine::audio_clip("vs", engine::Seconds(1.2));
  sound->TigerRoar.clip = engine::audio_clip("tiger_roar", engine::Seconds(1.5));
  sound->DragonRoar.clip = engine::audio_clip("dragon_roar", engine::Seconds(1.5));
  sound->Cardflip.clip = engine::audio_clip("card_flip", engine::Seconds(0.4));

  // All logic sits on this one object. The callbacks below capture plain pointers to these
  // components, which suits buttons and captions that live in the same scene.
  GameObject* table = panel(root, "Table", {0, 0, 1920, 1080});
  auto* request = table->AddComponent<Dragon::ServerStuff::ServerRequest>();
  auto* response = table->AddComponent<Dragon::ServerStuff::ServerResponse>();
  response->serverRequest = request;
  auto* timer = table->AddComponent<G::Timer>();
  auto* reveal = table->AddComponent<G::RoundWinningHandler>();
  auto* ui = table->AddComponent<Dragon::UI::UiHandler>();
  table->AddComponent<G::BetManager>();
  auto* chips = table->AddComponent<G::ChipController>();
  auto* spawner = table->AddComponent<G::ChipSpawner>();
  auto* area = table->AddComponent<PlayAreaScript>();
  auto* replay = table->AddComponent<G::BetsHandler>();
  auto* bots = table->AddComponent<G::BotsManager>();
  auto* captions = table->AddComponent<TableCaptions>();
  // Instance is read here, so this line has to come after BetManager has been added to the table.
  chips->betManager = G::BetManager::Instance;
  chips->scatter = 50;  // half a chip's width either way
  chips->easeType = engine::Ease::OutQuad;
  chips->chipMoveTime = engine::Seconds(0.5);

  // Round clock.
  timer->messageTxt = text(table, "Phase", "", {0, 470, 400, 60}, 40);
  timer->countdownTxt = text(table, "Countdown", "", {0, 410, 200, 60}, 48);

  // Top bar.
  // Right of the menu's bells, captioned as the balance under it is.
  text(table, "PlayerNameLabel", "Player", {-650, 480, 120, 40}, 26);
  ui->usernameTxt = text(table, "PlayerName", "", {-450, 480, 280, 50}, 32);
  text(table, "BalanceLabel", "Balance", {-870, 420, 140, 40}, 26);
  ui->balanceTxt = text(table, "Balance", "", {-680, 420, 240, 50}, 36);
  button(table, "ExitBtn", "Exit", {860, 380, 160, 80}, [ui] { ui->ExitLobby(); });
  // Beside Menu, clear of the seats and the tiger.
  button(table, "HistoryBtn", "History", {690, 480, 160, 80}, [request] { request->OnHistoryRecordGame(); });

  // The three spots: totals of every player and the player's own stake.
  struct SpotSpec {
    const char* name;
    Shared::Spot spot;
    float x;
  };
  // Fixes the sides for the whole scene: Dragon left, Tie in the middle, Tiger right. The names
  // also form the object and sprite names, such as "DragonSpot" and "spot_Dragon".
  const SpotSpec spots[] = {{"Dragon", Shared::Spot::left, -520}, {"Tie", Shared::Spot::middle, 0},
                            {"Tiger", Shared::Spot::right, 520}};
  for (const auto& s : spots) {
    const std::string n = s.name;
    GameObject* spot = panel(table, n + "Spot", {s.x, 0, 440, 320}, true, "spot_" + n);
    spot->AddComponent<engine::Collider2D>();
    spot->AddComponent<BettingSpot>()->spotType = s.spot;
    spot->AddComponent<InputHandler>()->spot = s.spot;
    // The landing point is a child of the spot and moves with it. The chip holder is a child of
    // the table instead, created after the spot and before the captions, which puts the chips
    // between the two.
    GameObject* land = panel(spot, n + "ChipPos", {0, -30, 10, 10});
    GameObject* holder = panel(table, n + "Chips", {0, 0, 0, 0});
    GameObject* ring = panel(spot, n + "Ring", {0, 0, 460, 340}, true, "ring_" + n);
    // Drawn after the spot's chips, as its captions are: a chip scattered high leaves it readable.
    text(table, n + "Name", n == "Tie" ? "TIE" : n == "Dragon" ? "DRAGON" : "TIGER", {s.x, 30, 400, 60}, 48);
    text(table, n + "TotalCaption", "all bets", {s.x, 150, 300, 30}, 22);
    Text* total = text(table, n + "Total", "0", {s.x, 115, 300, 50}, 36);
    text(table, n + "BetCaption", "your bet", {s.x, -85, 300, 30}, 22);
    Text* own = text(table, n + "Bet", "0", {s.x, -120, 300, 50}, 32);
    // Hands over a spot's landing point, chip holder, ring, total and own stake together, so the
    // five cannot be mixed up between sides. A new spot would need its own case.
    switch (s.spot) {
      case Shared::Spot::left:
        chips->LeftChipPos = land, chips->leftParent = holder, reveal->leftRing = ring;
        ui->leftBets = total, ui->dragonBetsTxt = own;
        break;
      case Shared::Spot::middle:
        chips->MiddleChipPos = land, chips->middleParent = holder, reveal->middleRing = ring;
        ui->middleBets = total, ui->tieBetsTxt = own;
        break;
      case Shared::Spot::right:
        chips->RightChipPos = land, chips->rightParent = holder, reveal->rightRing = ring;
        ui->rightBets = total, ui->tigerBetsTxt = own;
        break;
    }
  }
  // The house takes the losing chips between the two cards, the winning ones go to the
  // player's seat: neither lands on the phase line or the chip caption.
  chips->chipSecondLastSpot = panel(table, "ChipSecondLastSpot", {0, 260, 10, 10});
  chips->chipLastSpot = panel(table, "ChipLastSpot", {-760, -340, 10, 10});

  // Chips and chip buttons; 25 and 10000 fly as the nearest lower chip.
  for (int v : {10, 50, 100, 500, 1000, 5000})
    spawner->chips.emplace_back(static_cast<Shared::Chip>(v), chip_template(v));
  Text* selected = text(table, "SelectedChip", "", {0, -470, 300, 40}, 28);
  const int selectable[] = {10, 25, 50, 100, 500, 1000, 5000, 10000};
  for (int i = 0; i < 8; ++i) {
    const int v = selectable[i];
    // Eight picks at steps of 160 run from -560 to 560 and are centred on the table.
    const float x = -560 + 160 * static_cast<float>(i);
    // The pick's frame lies under its chip, so the value stays in view.
    area->chipimg.push_back(panel(table, "ChipPick" + std::to_string(v), {x, -400, 150, 90}, i == 0, "chip_pick"));
    // The click passes both the chip's value and its index. The index must match the frame's place
    // in chipimg, which holds because each frame is pushed in the same pass of the loop; the first
    // frame starts visible, so 10 looks picked.
    button(table, "Chip" + std::to_string(v), std::to_string(v), {x, -400, 130, 72}, [area, v, i] {
      area->BetValueSelect(v);
      area->ChipImgSelect(i);
    });
  }
  // The label reads currentChip afresh on every update, so selecting a chip needs no extra call to
  // refresh it.
  captions->captions.push_back({selected, [ui] { return "chip " + std::to_string(Shared::ChipValue(ui->currentChip)); }});

  // The player's seat: spawn point 0 and the win label.
  GameObject* seat = panel(table, "PlayerSeat", {-760, -300, 200, 200}, true, "player_seat");
  auto* player = seat->AddComponent<Dragon::player::MainPlayer>();
  player->shakeOffset = 25;
  player->shakeSpeed = 500;
  player->speed = 200;
  GameObject* label = panel(table, "PlayerWin", {-760, -240, 200, 50});
  text(label, "PlayerWinText", "", {0, 0, 200, 50}, 36);
  player->winCanvas = label;
  player->Finaltra = panel(table, "PlayerWinEnd", {-760, -120, 10, 10});
  // This must be the first spawn point pushed, since the player's seat is number 0 and the bots
  // follow from 1.
  spawner->spawnPostions.push_back(panel(table, "Spawn0", {-760, -300, 10, 10}));

  // Six bot seats, three on each side, and the online seat.
  for (int b = 0; b < 6; ++b) {
    const std::string n = "Bot" + std::to_string(b + 1);
    const float x = b < 3 ? -860 : 860;
    // Seats go down in steps of 170 and start again at the top on the right. Bot index 4, named
    // "Bot5", lands at x 860 and y 200 - 170 * 1 = 30.
    const float y = 200 - 170 * static_cast<float>(b % 3);
    GameObject* seat_obj = panel(table, n, {x, y, 180, 160});
    auto* bot = seat_obj->AddComponent<G::Bot>();
    bot->avatar = image(seat_obj, n + "Avatar", "avatar_0", {0, 20, 100, 100});
    bot->id = text(seat_obj, n + "Name", "", {0, -50, 180, 30}, 24);
    bot->balance = text(seat_obj, n + "Balance", "", {0, -75, 180, 30}, 24);
    // Eight avatar names, avatar_0 to avatar_7, are offered to each bot; the picture itself starts
    // on avatar_0.
    for (int a = 0; a < 8; ++a) bot->avatars.push_back("avatar_" + std::to_string(a));
    // Starts over its own avatar and sinks into it: the seat above keeps its balance in sight.
    GameObject* win = panel(seat_obj, n + "Win", {0, 45, 160, 36});
    text(win, n + "WinText", "", {0, 0, 160, 36}, 28);
    bot->winCanvas = win;
    bot->speed = 200;
    bot->shakeOffset = 25;
    bot->shakeSpeed = 500;
    // The first argument picks the betting pattern, the second the spawn number. Bot index 2 gets
    // spawn 3, which is the place its own point takes in spawnPostions on the next line.
    bot->betSpots = recorded(b, b + 1);
    spawner->spawnPostions.push_back(panel(table, "Spawn" + std::to_string(b + 1), {x, y, 10, 10}));
    // The same bot goes into both lists in the same order, so an index means the same seat in the
    // replay and in the bots manager.
    replay->Bots.push_back(bot);
    bots->bots.push_back(bot);
  }
  GameObject* online_obj = panel(table, "OnlineSeat", {-760, -480, 200, 80});
  auto* online = online_obj->AddComponent<G::OnlinePlayerBets>();
  // 7 only selects a pattern here, as there is no such bot. Its first chip is 7 % 3 = 1, a 50 on
  // spot 1, and its chips carry spawn number 0, the same as the player's seat.
  online->betSpots = recorded(7, 0);
  GameObject* online_win = panel(online_obj, "OnlineWin", {120, 0, 160, 40});
  text(online_win, "OnlineWinText", "", {0, 0, 160, 40}, 28);
  online->winCanvas = online_win;
  online->finalTransform = panel(online_obj, "OnlineWinEnd", {120, 60, 10, 10});
  online->speed = 200;

  // Cards, winner figures and the results strip.
  reveal->Imgs = {"marker_dragon", "marker_tie", "marker_tiger"};
  // Fills a table by suit, then rank, with the rank shifted down by one: Card[1].card[6] is
  // "card_1_7", the 7 of Hearts.
  for (int s = 0; s < 4; ++s) {
    G::Cards set;
    for (int r = 1; r <= 13; ++r) {
      set.card.push_back(card_sprite(s, r));
      describe_card(card_sprite(s, r), kRanks[static_cast<std::size_t>(r - 1)], kSuits[static_cast<std::size_t>(s)]);
    }
    reveal->Card.push_back(set);
  }
  reveal->TigerBackCard = "card_back_tiger";
  reveal->ElephantBackCard = "card_back_dragon";
  describe_card_back(reveal->TigerBackCard);
  describe_card_back(reveal->ElephantBackCard);
  reveal->Card1 = image(table, "Card1", reveal->TigerBackCard, {-160, 260, 140, 200});
  reveal->Card2 = image(table, "Card2", reveal->ElephantBackCard, {160, 260, 140, 200});
  // Beside their cards, clear of the Tie total below.
  Text* card1 = text(table, "DragonCard", "", {-315, 260, 170, 120}, 24);
  Text* card2 = text(table, "TigerCard", "", {315, 260, 170, 120}, 24);
  // Card1 is read as the Dragon's card and Card2 as the Tiger's. Until a face is set, the line
  // reads "Dragon: card face down".
  captions->captions.push_back({card1, [reveal] { return "Dragon: " + card_name(reveal->Card1.get()); }});
  captions->captions.push_back({card2, [reveal] { return "Tiger: " + card_name(reveal->Card2.get()); }});
  for (const char* w : {"Dragon", "Tie", "Tiger"}) {
    std::vector<std::string> frames;
    // Each outcome gets 20 frames, from win_Dragon_0 to win_Dragon_19 for the Dragon. The hidden
    // figure starts on frame 0, and its text is a child, so both appear together.
    for (int f = 0; f < 20; ++f) frames.push_back(std::string("win_") + w + "_" + std::to_string(f));
    Image* winner = hidden_image(table, std::string(w) + "Winner", frames[0], {0, 0, 600, 400});
    text(winner->gameObject(), std::string(w) + "WinnerText", std::string(w) == "Tie" ? "Tie!" : std::string(w) + " wins!",
         {0, 0, 600, 80}, 64);
    if (std::string(w) == "Dragon") reveal->DragonWinner = winner, reveal->DragonWinnerAnimation = frames;
    if (std::string(w) == "Tie") reveal->TieWinner = winner, reveal->TieWinnerAnimation = frames;
    if (std::string(w) == "Tiger") reveal->TigerWinner = winner, reveal->TigerWinnerAnimation = frames;
  }
  // Unlike the winner pictures above, these two side figures are visible from the start, in their
  // resting sprites.
  reveal->DragonWinner1 = image(table, "DragonFigure", "dragon_rest", {-520, 300, 240, 160});
  reveal->TigerWinner1 = image(table, "TigerFigure", "tiger_rest", {520, 300, 240, 160});
  GameObject* strip = panel(table, "Results", {0, -300, 800, 50});
  for (int i = 0; i < kStripLength; ++i)
    reveal->previousWins.push_back(image(strip, "Result" + std::to_string(i), "marker_empty",
                                         {-360 + 80 * static_cast<float>(i), 0, 60, 50}));
  Text* strip_text = text(table, "ResultsStrip", "", {0, -350, 800, 40}, 28);
  // The line is worded from the strip's own pictures, so it follows them without being told of a
  // new result.
  captions->captions.push_back({strip_text, [reveal] { return "results " + markers(reveal->previousWins); }});

  // Banners, prediction badge, VS animation, message pop-up, loading screen.
  ui->startBetting = "banner_start";
  ui->stopBetting = "banner_stop";
  ui->placeBets = hidden_image(table, "PlaceBets", "banner_start", {0, 120, 800, 120});
  Text* banner = text(ui->placeBets->gameObject(), "BannerText", "", {0, 0, 800, 80}, 56);
  // Only the stop sprite gives "Stop Betting"; any other sprite, or a missing image, reads "Place
  // Your Bets". Comparing with stopBetting keeps this right if the sprite name changes.
  captions->captions.push_back({banner, [ui] {
    const auto* b = ui->placeBets.get();
    return b && b->sprite() == ui->stopBetting ? std::string("Stop Betting") : std::string("Place Your Bets");
  }});
  GameObject* badge_dragon = panel(table, "PredictionDragon", {-520, 200, 200, 40}, false, "prediction_dragon");
  text(badge_dragon, "PredictionDragonText", "hot: Dragon", {0, 0, 200, 40}, 24);
  GameObject* badge_tiger = panel(table, "PredictionTiger", {520, 200, 200, 40}, false, "prediction_tiger");
  text(badge_tiger, "PredictionTigerText", "hot: Tiger", {0, 0, 200, 40}, 24);
  ui->PredictionDragon = badge_dragon;
  ui->PredictionTiger = badge_tiger;
  for (int f = 0; f < 24; ++f) ui->DragonAnimFrames.push_back("vs_" + std::to_string(f));
  ui->DragonAnimpanel = hidden_image(table, "VsPanel", "vs_0", {0, 0, 1920, 1080});
  text(ui->DragonAnimpanel->gameObject(), "VsText", "Dragon VS Tiger", {0, 0, 900, 100}, 72);
  GameObject* popup = panel(table, "MessagePopUp", {0, 0, 900, 160}, false, "popup");
  ui->messagePopUP = popup;
  ui->msgTxt = text(popup, "MessageText", "", {0, 0, 860, 120}, 40);
  // Built with image() rather than hidden_image(), so the scene opens with the loading screen
  // showing. It hangs from the root after the table, which lets it cover the table.
  ui->loadingpnel = image(root, "LoadingPanel", "loading_bg", {0, 0, 1920, 1080});
  ui->loadingImag = image(ui->loadingpnel->gameObject(), "LoadingImage", "loading_0", {0, 0, 200, 200});
  text(ui->loadingpnel->gameObject(), "LoadingText", "Loading...", {0, -160, 600, 60}, 40);
  for (int f = 0; f < 12; ++f) ui->loadingFrames.push_back("loading_" + std::to_string(f));

  // History panel: the strip's copy, the grid and the slot rows.
  GameObject* history = panel(root, "HistoryPanel", {0, 0, 1400, 900}, false, "panel");
  ui->HistoryPanel = history;
  // Uses the same length and spacing as the results strip, so its entries can be matched one to
  // one.
  for (int i = 0; i < kStripLength; ++i)
    ui->TopBG.push_back(image(history, "Top" + std::to_string(i), "marker_empty",
                              {-360 + 80 * static_cast<float>(i), 380, 60, 50}));
  // Cells are added row by row, so a cell's place in MiddleBG is r * kGridColumns + c, the number
  // in its name. Row 1, column 2 sits at x -420, y 220. The caption below joins them in that order
  // without row breaks.
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kGridColumns; ++c)
      ui->MiddleBG.push_back(image(history, "Cell" + std::to_string(r * kGridColumns + c), "marker_empty",
                                   {-540 + 60 * static_cast<float>(c), 280 - 60 * static_cast<float>(r), 50, 50}));
  Text* grid = text(history, "HistoryGrid", "", {0, -120, 1300, 40}, 28);
  captions->captions.push_back({grid, [ui] { return "history " + markers(ui->MiddleBG); }});
  ui->TigerSelect = "slot_tiger_on";
  ui->TigerUnSelect = "slot_tiger_off";
  ui->DragonSelect = "slot_dragon_on";
  ui->DragonUnSelect = "slot_dragon_off";
  // Despite the name, the slots stand side by side, 125 apart: slot 2 is at x -250.
  for (int r = 0; r < kSlotRows; ++r) {
    const std::string n = "Slot" + std::to_string(r);
    Image* row = image(history, n, "slot_row", {-500 + 125 * static_cast<float>(r), -260, 110, 160});
    // Only the outer slot image is handed to the UI handler, so the halves are reached as its
    // children. Keep the Tiger half first and the Dragon half second, each with its card text
    // beneath it.
    Image* tiger_half = image(row->gameObject(), n + "Tiger", ui->TigerUnSelect, {0, 40, 100, 70});
    text(tiger_half->gameObject(), n + "TigerCard", "", {0, 0, 100, 60}, 28);
    Image* dragon_half = image(row->gameObject(), n + "Dragon", ui->DragonUnSelect, {0, -40, 100, 70});
    text(dragon_half->gameObject(), n + "DragonCard", "", {0, 0, 100, 60}, 28);
    ui->slotRecordBG.push_back(row);
  }
  button(history, "CloseHistoryBtn", "Close", {0, -400, 300, 80}, [ui] { ui->CloseHistoryUI(); });
  // Uses the same call as the Close button, so both ways out of the panel run the same closing
  // code.
  closes_with(history, [ui] { ui->CloseHistoryUI(); });
  add_in_game_menu(root);
  // The names must match the text objects created above. MessageText is passed apart from the four
  // status values.
  engine::console_status(scene, {"Balance", "SelectedChip", "Phase", "Countdown"}, "MessageText");
}

}  // namespace scenes
