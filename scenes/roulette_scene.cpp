// "New_RouletteGame": the double-zero table with its spots, chips, texts, history strip,
// wheel and ball, the room link and the table's script. Loaded on top of the lobby.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "Roulette/RouletteScreen.h"
#include "Roulette/RouletteWheelController.h"
#include "Roulette/Server/Roulette_ServerStuff.h"
#include "Roulette/SpinRouletteWheelWithoutPlugin.h"
#include "Roulette/button.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "scenes/lobby_scenes.h"
#include "engine/console.h"
#include "scenes/scene_kit.h"

namespace scenes {
namespace {

using Roulette::Gameplay::RouletteScreen;
using Roulette::Gameplay::RouletteWheelController;
using Roulette::Gameplay::SpotTag;

constexpr float kCell = 90;                        // one number cell of the board
constexpr float kBoardLeft = -560, kBoardBottom = -300;  // centre of the cell of 1

// Centre of number n's cell (1..36): three rows, twelve columns; 3, 6, ..., 36 on top.
engine::Vec2 cell_centre(int n) {
  // Numbers run up a column before moving right. For 17, col is 16 / 3 = 5 and row is 16 % 3 = 1,
  // which puts the centre at x -560 + 450 = -110 and y -300 + 90 = -210. Zero and double zero must
  // not be passed in; their cells are placed by hand.
  const int col = (n - 1) / 3, row = (n - 1) % 3;
  return {kBoardLeft + static_cast<float>(col) * kCell, kBoardBottom + static_cast<float>(row) * kCell};
}

// Joins the numbers with underscores to name an inside spot, so {17, 18, 20, 21} gives
// "17_18_20_21". The order is kept and not sorted: {37, 2} gives "37_2", and a lookup by name must
// use the same order.
std::string key(std::initializer_list<int> numbers) {
  std::string k;
  for (int n : numbers) k += (k.empty() ? "" : "_") + std::to_string(n);
  return k;
}

// Makes an image whose whole object starts switched off, and returns the object, not the image,
// because that is what callers store and later switch on.
engine::GameObject* hidden_image(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                                 Box box) {
  auto* img = image(parent, name, sprite, box);
  img->gameObject()->SetActive(false);
  return img->gameObject();
}

// A table spot: tap and hold place chips; its children are the chip image and the stake
// label ("0" and off while empty), with an optional flash image first. The chip sits
// `chip_y` off the middle, clear of a name printed along the spot's top.
engine::GameObject* spot(engine::GameObject* parent, const std::string& name, const std::string& tag, Box box,
                         bool flash_first = false, int order = 0, float chip_y = 0) {
  // Children are found by position, so their order matters. With flash_first the glow is child 0,
  // the chip 1 and the stake 2; without it the chip is child 0 and the stake 1.
  auto* s = panel(parent, name, box);
  s->AddComponent<SpotTag>(tag);
  // The order tells overlapping spots apart. A split reaches 12 into each neighbouring cell while
  // the cell's own spot stops 10 from the edge, so the two overlap by 2. Splits therefore use 1
  // over the cells' 0, and corners and lines use 2.
  s->AddComponent<engine::Collider2D>(engine::Vec2{box.w, box.h}, order);
  s->AddComponent<Roulette::Gameplay::button>()->current = s;
  if (flash_first) hidden_image(s, "Glow " + name, "spot_glow", {0, 0, box.w, box.h});
  hidden_image(s, "Chip " + name, "chip", {0, chip_y, 40, 40});
  // At least a chip wide: a stake on a narrow split or corner must not break into digits.
  auto* label = text(s, "stake " + name, "0", {0, chip_y, std::max(box.w, 60.f), 30}, 22);
  // Turns off just the text component; the label's object stays active, unlike the hidden images
  // above.
  label->set_enabled(false);
  return s;
}

// A button whose first children come before its label (the OK button's blink overlay).
engine::Button* button_with(engine::GameObject* parent, const std::string& name, const std::string& label, Box box,
                            const std::vector<std::string>& first_children) {
  auto* obj = panel(parent, name, box, true, "button");
  auto* b = obj->AddComponent<engine::Button>();
  // Each entry serves as both the object's name and its sprite. These overlays are created before
  // the label, so the first one is child 0. No click handler is attached here.
  for (const auto& c : first_children) hidden_image(obj, c, c, {0, 0, box.w, box.h});
  text(obj, "Label", label, {0, 0, box.w, box.h}, 30);
  return b;
}

// Gives each sound its own child object and source, so one can play or stop without touching
// another. The length is in seconds, and a sound plays once unless loop is set.
engine::AudioSource* sound(engine::GameObject* parent, const std::string& name, const std::string& clip,
                           double seconds, bool loop = false) {
  auto* src = parent->create_child(name)->AddComponent<engine::AudioSource>();
  src->set_clip(engine::audio_clip(clip, engine::Seconds(seconds)));
  src->set_loop(loop);
  return src;
}

// Lays out every betting spot and files it in the screen's list for its kind of bet. The board
// owns the objects and the inside and outside lists hold weak references. Spots for the same kind
// are appended in a fixed order, so changing the loops also changes list positions.
void build_board(engine::GameObject* table, RouletteScreen* s) {
  engine::GameObject* board = panel(table, "Board", {0, 0, 1920, 1080});
  // Numbers: cell n holds the blinking image (child 0) and the straight-up spot (child 1).
  auto cell = [&](int n, Box box, const std::string& colour) {
    // The double zero is 37 in names, keys and indexes, and "00" only in the printed caption.
    // BetsNumber is indexed by the number itself, so it needs room for 0 to 37.
    const std::string name = n == 37 ? "37" : std::to_string(n);
    engine::GameObject* c = panel(board, "Cell" + name, box, true, colour);
    hidden_image(c, "Blink" + name, "cell_blink", {0, 0, box.w, box.h});
    spot(c, name, "StraightUp", {0, 0, box.w - 20, box.h - 20});
    // The number above the stake, which shows in the cell's middle.
    engine::Text* number = text(c, "Number" + name, n == 37 ? "00" : name, {0, box.h / 2 - 16, box.w - 6, 28}, 24);
    number->set_color(engine::Color::white());
    number->gameObject()->AddComponent<engine::ConsoleHidden>();
    s->BetsNumber[static_cast<std::size_t>(n)] = c;
  };
  const auto& reds = Roulette::Gameplay::OutsideSet(Roulette::Gameplay::Outside::Red);
  for (int n = 1; n <= 36; ++n) {
    const auto p = cell_centre(n);
    // Colour comes from the same set that defines the Red bet, so the board cannot disagree with
    // it. Any other number from 1 to 36 is drawn black; the two zeros are made separately in
    // green.
    const bool is_red = std::find(reds.begin(), reds.end(), n) != reds.end();
    cell(n, {p.x, p.y, kCell, kCell}, is_red ? "cell_red" : "cell_black");
  }
  const float zero_x = kBoardLeft - kCell;
  // The two zero cells are one and a half cells high and together match the three rows: 0 spans y
  // -345 to -210 and the double zero -210 to -75.
  cell(0, {zero_x, kBoardBottom + kCell * 0.25f, kCell, kCell * 1.5f}, "cell_green");
  cell(37, {zero_x, kBoardBottom + kCell * 1.75f, kCell, kCell * 1.5f}, "cell_green");

  auto inside = [&](std::vector<engine::Weak<engine::GameObject>>& list, const std::string& name, const char* tag,
                    Box box, int order) { list.push_back(spot(board, name, tag, box, false, order)); };
  const float half = kCell / 2;
  // Each number makes the spots that start from it, so no combination is made twice. A spot sits
  // on the line or corner its numbers share: 17_20 is half a cell right of 17, at x -65.
  for (int n = 1; n <= 36; ++n) {
    const auto p = cell_centre(n);
    // The last column, 34 to 36, has no neighbour to the right.
    if (n + 3 <= 36) inside(s->SplitBets_Button, key({n, n + 3}), "SplitBets", {p.x + half, p.y, 24, 60}, 1);
    // Multiples of 3 are the top row and have nothing above them; without this test 3 would be
    // paired with 4, which is in the next column.
    if (n % 3 != 0) inside(s->SplitBets_Button, key({n, n + 1}), "SplitBets", {p.x, p.y + half, 60, 24}, 1);
    // True for the bottom number of a column. The street takes its three numbers, and the line
    // adds the next column's three, so 1 gives 1_2_3 and 1_2_3_4_5_6. The last line starts at 31,
    // since 34 + 5 passes 36.
    if (n % 3 == 1) {
      inside(s->StreetBets_Button, key({n, n + 1, n + 2}), "StreetBets", {p.x, p.y - half, 60, 24}, 1);
      if (n + 5 <= 36)
        inside(s->LineBets_Button, key({n, n + 1, n + 2, n + 3, n + 4, n + 5}), "LineBets", {p.x + half, p.y - half, 24, 24},
               2);
    }
    // A corner needs a number above and a column to the right. 32 gives the last one, 32_33_35_36;
    // 33 is in the top row, and 34 and 35 are in the last column.
    if (n % 3 != 0 && n + 4 <= 36)
      inside(s->CornerBets_Button, key({n, n + 1, n + 3, n + 4}), "CornerBets", {p.x + half, p.y + half, 24, 24}, 2);
  }
  // Around the zero and the double zero.
  const float edge = kBoardLeft - half;
  // The zeros meet at y -210, the middle height of 2's cell, so 2 borders both and pairs with
  // each. The 0_1_2 street at -277.5 covers parts of the 0_1 and 0_2 splits, which meet at -270,
  // and so needs the higher order.
  inside(s->SplitBets_Button, key({0, 37}), "SplitBets", {zero_x, kBoardBottom + kCell, 60, 24}, 1);
  inside(s->SplitBets_Button, key({0, 1}), "SplitBets", {edge, kBoardBottom, 24, 60}, 1);
  inside(s->SplitBets_Button, key({0, 2}), "SplitBets", {edge, kBoardBottom + half, 24, 30}, 1);
  inside(s->SplitBets_Button, key({37, 2}), "SplitBets", {edge, kBoardBottom + kCell + half, 24, 30}, 1);
  inside(s->SplitBets_Button, key({37, 3}), "SplitBets", {edge, kBoardBottom + 2 * kCell, 24, 60}, 1);
  inside(s->StreetBets_Button, key({0, 1, 2}), "StreetBets", {edge, kBoardBottom + half * 0.5f, 24, 24}, 2);
  inside(s->StreetBets_Button, key({0, 37, 2}), "StreetBets", {edge, kBoardBottom + kCell, 24, 24}, 2);
  inside(s->StreetBets_Button, key({37, 2, 3}), "StreetBets", {edge, kBoardBottom + 1.5f * kCell + half, 24, 24}, 2);
  inside(s->SpecificBets_Button, key({0, 37, 1, 2, 3}), "SpecificBets", {edge, kBoardBottom - half, 24, 24}, 2);

  // Outside spots, found by these names.
  const float right = kBoardLeft + 12 * kCell;
  // A spot's face and name lie under it, the name above the stake in its middle.
  auto face = [&](const std::string& name, Box box, const std::string& caption, const std::string& sprite) {
    // The face is 4 smaller than the spot each way, which leaves a thin gap between neighbours.
    auto* look = image(board, "Face " + name, sprite, {box.x, box.y, box.w - 4, box.h - 4});
    look->gameObject()->AddComponent<engine::ConsoleHidden>();  // the spot itself prints its name
    text(look->gameObject(), "Name " + name, caption, {0, box.h / 2 - 12, box.w - 8, 24}, 20)->set_color(engine::Color::white());
  };
  // Makes the optional face first, then the spot. The chip is lowered by 46 less half the height,
  // made of 24 for the name, 20 for half a chip and 2 of gap: a spot 72 high gets -10, one 90 high
  // gets -1.
  auto outside = [&](std::vector<engine::Weak<engine::GameObject>>& list, const std::string& name, const char* tag,
                     Box box, bool flash_first, std::vector<engine::Weak<engine::GameObject>>* group,
                     const std::string& caption) {
    if (!caption.empty()) face(name, box, caption, "outside_spot");
    // Below the name along the spot's top (24 high), a chip's half and a gap.
    engine::GameObject* o = spot(board, name, tag, box, flash_first, 0, std::min(0.f, box.h / 2 - 46));
    list.push_back(o);
    // Child 0 is the glow only when flash_first is set; otherwise it would be the chip, and the
    // group would flash that.
    if (group && flash_first) group->push_back(o->child(0));
    return o;
  };
  // The first column bet is beside the top row, 3 to 36, and the third beside the bottom row, 1 to
  // 34, because 2 - c counts down. They pass no group, so their glows are reached through the
  // spots.
  for (int c = 0; c < 3; ++c)
    outside(s->ColumnBets_Button, "2:1(Col0" + std::to_string(c + 1) + ")", ("column0" + std::to_string(c + 1)).c_str(),
            {right, kBoardBottom + static_cast<float>(2 - c) * kCell, kCell, kCell}, true, nullptr, "2 to 1");
  // These are object names, so spelling matters, including the space in the third.
  const char* dozens[] = {"1st12", "2nd12", "3rd 12"};
  std::vector<engine::Weak<engine::GameObject>>* dozen_groups[] = {&s->dozen1, &s->dozen2, &s->dozen3};
  // Each dozen spans four columns. The 1.5 moves the centre from the first column to the middle of
  // the four: the first dozen is centred at -425 and runs from -605 to -245.
  for (int d = 0; d < 3; ++d)
    outside(s->dozenBets_button, dozens[d], ("dozen0" + std::to_string(d + 1)).c_str(),
            {kBoardLeft + (static_cast<float>(d) * 4 + 1.5f) * kCell, kBoardBottom - kCell, 4 * kCell, kCell * 0.8f},
            true, dozen_groups[d], std::string(d == 0 ? "1st" : d == 1 ? "2nd" : "3rd") + " 12");
  const float y = kBoardBottom - 1.9f * kCell;
  // Six spots, each two columns wide, fill the board's width: the first runs from -605 to -425 and
  // the last from 295 to 475, the right edge of the twelfth column.
  auto at = [&](int i) { return kBoardLeft + (static_cast<float>(i) * 2 + 0.5f) * kCell; };
  outside(s->onetoEighteenBets_Button, "1st18", "OneToEighteen", {at(0), y, 2 * kCell, kCell * 0.8f}, true, &s->eighteen, "1 to 18");
  outside(s->evenBets_button, "Even", "even", {at(1), y, 2 * kCell, kCell * 0.8f}, true, &s->even, "Even");
  // Red and Black differ from the other outside bets. Their face takes the cell colour, so it is
  // made here and the empty caption stops outside from adding another. Their glow is a child of
  // the board, made before the spot, so it is added to the group directly.
  for (auto [name, tag, i, group] : {std::tuple{"Red", "red", 2, &s->red}, std::tuple{"Black", "black", 3, &s->black}}) {
    face(name, {at(i), y, 2 * kCell, kCell * 0.8f}, name, std::string(name) == "Red" ? "cell_red" : "cell_black");
    engine::GameObject* glow = hidden_image(board, std::string("Glow ") + name, "spot_glow", {at(i), y, 2 * kCell, kCell * 0.8f});
    group->push_back(glow);
    // The name is a C string inside the tuple, so it is wrapped in std::string to compare the text
    // and not the pointers.
    outside(std::string(name) == "Red" ? s->redBets_button : s->blackBets_button, name, tag,
            {at(i), y, 2 * kCell, kCell * 0.8f}, false, nullptr, "");
  }
  outside(s->oddBets_button, "Odd", "odd", {at(4), y, 2 * kCell, kCell * 0.8f}, true, &s->odd, "Odd");
  outside(s->nineteentoThirtysixBets_Button, "19-36", "NineteenToThirtysix", {at(5), y, 2 * kCell, kCell * 0.8f}, true,
          &s->nine, "19 to 36");
}

// Builds the holder with its zoom animator, then the wheel with the disk, pockets, ball and
// diamond ring inside it. The disk is a separate child, so it can turn while the ball, drop point
// and ring keep their own places.
void build_wheel(engine::GameObject* table, RouletteScreen* s) {
  engine::GameObject* holder = panel(table, "WheelHolder", {560, 230, 520, 520});
  // This one animator is shared: the screen, the wheel controller and the older spinner all point
  // to it, so setting "wheelzoom" through one of them affects what the others see.
  auto* zoom = holder->AddComponent<engine::Animator>();
  zoom->add_state("Idle", engine::Seconds(1), true).add_state("Zoomed", engine::Seconds(1), true);
  zoom->add_transition("", "Zoomed", {engine::AnimatorCondition::when("wheelzoom")});
  zoom->add_transition("Zoomed", "Idle", {engine::AnimatorCondition::when_not("wheelzoom")});
  s->wheelobj = zoom;
  s->Shadow = hidden_image(holder, "WheelShadow", "wheel_shadow", {0, -20, 540, 540});

  engine::GameObject* wheel = panel(holder, "Wheel", {0, 0, 500, 500});
  auto* clip = wheel->AddComponent<engine::Animator>();
  clip->add_state("Idle", engine::Seconds(1), true).add_state("WheelZoom", engine::Seconds(1));
  // The event falls at the end of the one-second state and continues the round in afterzoom. The
  // screen is looked up when the event fires, not captured, so nothing happens if it is gone by
  // then.
  clip->add_event("WheelZoom", engine::Seconds(1), [] {
    if (auto* screen = RouletteScreen::Instance.get()) screen->afterzoom();
  });
  // Kept off so the wheel's animation does not run until the animator is enabled.
  clip->set_enabled(false);
  s->rouletteObj = clip;

  auto* controller = wheel->AddComponent<RouletteWheelController>();
  // Small enough that, turned any way, its corners stay clear of the board's top row.
  engine::GameObject* disk = panel(wheel, "WheelDisk", {0, 0, 420, 420}, true, "wheel_disk");
  disk->rect().euler = {RouletteWheelController::kTilt, 0, 0};
  controller->wheelDisk = disk;
  // The pockets are spaced 360 / 38, about 9.47 degrees, around a circle of radius 180, starting
  // on the right at angle 0. They follow kPocketOrder, the order on the wheel and not by value. As
  // children of the disk they turn and tilt with it.
  for (std::size_t i = 0; i < Roulette::Gameplay::kPocketOrder.size(); ++i) {
    const int n = Roulette::Gameplay::kPocketOrder[i];
    const float a = static_cast<float>(i) * 360.f / 38.f * std::numbers::pi_v<float> / 180.f;
    engine::GameObject* pocket = disk->create_child("Pocket" + std::to_string(n));
    pocket->rect().position = {180 * std::cos(a), 180 * std::sin(a), 0};
    pocket->rect().size = {24, 24};
    controller->slots.push_back({n, pocket});
  }
  engine::GameObject* drop = wheel->create_child("BallDrop");
  // The drop point is 230 from the wheel's centre, raised out of its plane by 37 degrees: about
  // 184 along y and 138 along z.
  drop->rect().position = {0, 230 * std::cos(37 * std::numbers::pi_v<float> / 180.f),
                           230 * std::sin(37 * std::numbers::pi_v<float> / 180.f)};
  controller->ballDropPoint = drop;
  controller->ball = hidden_image(wheel, "Ball", "ball", {0, 0, 20, 20});
  engine::GameObject* diamonds = panel(wheel, "Diamonds", {0, 0, 440, 440}, true, "wheel_diamonds");
  diamonds->GetComponent<engine::Image>()->set_color({1, 1, 1, 0.25f});  // the disk shows through its ring
  auto* dia = diamonds->AddComponent<engine::Animator>();
  dia->add_state("Diamond", engine::Seconds(1), true);
  controller->diamondAnimator = dia;
  controller->wheelAnimator = zoom;

  // The older spinner parts stand beside the wheel, driven by nothing here.
  engine::GameObject* old = panel(holder, "PocketPathWheel", {0, 0, 500, 500}, false);
  old->AddComponent<Roulette::Gameplay::SpinRouletteWheelWithoutPlugin>()->wheelobj = zoom;
  old->AddComponent<Roulette::Gameplay::RouletteWheel>();
  old->create_child("PathBall")->AddComponent<Roulette::Gameplay::ballrotator>();
}

}  // namespace

// Creates the room link and the screen first, then the table and its parts, filling the screen's
// fields along the way. The order of creation also settles what covers what, so moving a block can
// change the picture as well as the wiring.
void build_roulette_scene(engine::Scene& scene) {
  engine::GameObject* root = canvas(scene);
  image(root, "Background", "roulette_background", {0, 0, 1920, 1080});

  engine::GameObject* link = root->create_child("ServerStuff");
  auto* request = link->AddComponent<Roulette::ServerStuff::Roulette_ServerRequest>();
  auto* response = link->AddComponent<Roulette::ServerStuff::Roulette_ServerResponse>();
  response->serverRequest = request;

  auto* s = root->AddComponent<RouletteScreen>();
  // The joining notice is visible from the start, while the table below starts hidden. The screen
  // gets both objects, so it can swap them once it is ready.
  engine::GameObject* joining = panel(root, "TurnOnDisplay", {0, 0, 1920, 1080});
  text(joining, "Joining", "Joining the roulette table...", {0, 0, 1200, 100}, 48);
  s->turnonDisplay = joining;

  engine::GameObject* camera = panel(root, "MainCamera", {0, 0, 1920, 1080}, false);
  auto* shrink = camera->AddComponent<engine::Animator>();
  shrink->add_state("Idle", engine::Seconds(1), true).add_state("Camera_Shrink", engine::Seconds(0.5));
  // Runs when the half-second shrink ends, so the win amount is shown after the camera move. As
  // with the wheel, the screen is looked up at that moment and may be absent.
  shrink->add_event("Camera_Shrink", engine::Seconds(0.5), [] {
    if (auto* screen = RouletteScreen::Instance.get()) screen->showwinamount();
  });
  s->cam = camera;
  s->cameraAnimation = shrink;

  engine::GameObject* table = panel(root, "Table", {0, 0, 1920, 1080}, false);
  // Almost everything the player sees hangs under this object, so switching it shows or hides the
  // board, wheel, chips and controls together.
  s->eventhandler = table;
  auto* table_zoom = table->AddComponent<engine::Animator>();
  table_zoom->add_state("Normal", engine::Seconds(1), true).add_state("Zoomed", engine::Seconds(1), true);
  table_zoom->add_transition("", "Zoomed", {engine::AnimatorCondition::when("zoomed")});
  table_zoom->add_transition("Zoomed", "Normal", {engine::AnimatorCondition::when_not("zoomed")});
  s->anime = table_zoom;

  // Texts along the top.
  // Right of Exit, the round left of the timer and clear of the history.
  // Each figure of the top bar under its caption, the caption made just before it.
  auto captioned = [table](const char* name, const char* caption, const char* start, float x, float w, int size) {
    text(table, std::string(name) + "Label", caption, {x, 515, w, 26}, 22);
    return text(table, name, start, {x, 475, w, 50}, size);
  };
  s->balanceTxt = captioned("Balance", "Balance", "0.00", -640, 220, 40);
  s->totalBetsTxt = captioned("TotalBet", "Bet", "0", -420, 200, 40);
  s->WinText = captioned("Win", "Win", "0", -220, 180, 40);
  s->timerTxt = captioned("Timer", "Time", "0 : 0", 170, 200, 44);
  // The round counter goes to the response object and not to the screen, unlike the other figures
  // in this row.
  response->RoundCount = captioned("Round", "Round", "0", -20, 160, 32);
  s->MessagePopup = text(table, "Message", "", {-200, 400, 1100, 60}, 34);
  s->resultTxt = text(table, "Result", "-", {200, 20, 200, 60}, 44);  // between the small wheel and the big one
  s->resultTxt->gameObject()->SetActive(false);
  s->timeGlow = hidden_image(table, "TimeGlow", "time_glow", {160, 490, 260, 80});

  build_board(table, s);
  // Made after the board so that it lies over it, and before the wheel so that the wheel is not
  // dimmed.
  s->_tableImage = hidden_image(table, "TableOverlay", "table_closed", {-20, -300, 1300, 560});
  // Closed betting dims the board; the player's own stakes stay readable.
  s->_tableImage->GetComponent<engine::Image>()->set_color({0.2f, 0.2f, 0.2f, 0.45f});
  build_wheel(table, s);
  // Made after the wheel, so the turning wheel passes under the last results, not over them.
  engine::GameObject* history = panel(table, "History", {560, 520 - 30, 500, 60});
  // Texts and stored results grow together, so entry i of one list matches entry i of the other.
  // Both start with five dashes.
  for (int i = 0; i < 5; ++i) {
    s->PreviousWin_Text.push_back(text(history, "History" + std::to_string(i + 1), "-",
                                       {-200 + static_cast<float>(i) * 100, 0, 90, 60}, 36));
    s->PreviousWin_list.push_back("-");
  }
  s->middlewheel = image(table, "MiddleWheel", "wheel_small", {0, 200, 200, 200})->gameObject();
  s->wheelright = hidden_image(table, "WheelRight", "wheel_right", {800, 200, 200, 200});

  // Chips: the side bar; the middle bar stays hidden with its holder.
  engine::GameObject* chips = panel(table, "Chips", {-880, -100, 140, 900});
  auto* group = chips->AddComponent<engine::ToggleGroup>();
  engine::GameObject* middle = panel(table, "ChipsMiddle", {0, -500, 900, 100}, false);
  auto* middle_group = middle->AddComponent<engine::ToggleGroup>();
  s->_chipObj_Middle = middle;
  s->_chipObj_original = chips;
  // Each value gets a chip in the side bar and one in the middle bar, stored at the same index i,
  // so an index means the same value in both. The two bars have separate groups: choosing a chip
  // in one does not clear the other.
  for (std::size_t i = 0; i < RouletteScreen::kChipValues.size(); ++i) {
    const std::string value = std::to_string(RouletteScreen::kChipValues[i]);
    auto chip_toggle = [&](engine::GameObject* parent, const std::string& name, Box box, engine::ToggleGroup* g) {
      engine::GameObject* o = panel(parent, name, box, true, "chip_" + value);
      auto* t = o->AddComponent<engine::Toggle>();
      t->set_group(g);
      text(o, "Label", value, {0, 0, box.w, box.h}, 28);
      return std::pair{t, o};
    };
    auto [side, side_obj] =
        chip_toggle(chips, "chipNo" + value + "Btn", {0, 380 - static_cast<float>(i) * 105, 100, 100}, group);
    s->chipButtons[i] = side;
    s->dSelecteds.push_back(hidden_image(side_obj, "Selected" + value, "chip_selected", {0, 0, 110, 110}));
    auto [mid, mid_obj] = chip_toggle(middle, "chipNo" + value + "Btn_Middle",
                                      {-400 + static_cast<float>(i) * 110, 0, 100, 100}, middle_group);
    s->chipButtons_Middle[i] = mid;
    s->coins_middle.push_back(mid_obj);
  }
  // The first chip starts selected, and no change listener runs while the scene is still being
  // built.
  s->chipButtons[0]->set_is_on_without_notify(true);

  // Controls.
  s->betOkBtn = button_with(table, "BetOkBtn", "BET OK", {700, -250, 240, 90}, {"OkBlink"});
  // Several screen fields name the same object, here and for the undo, clear and zoom buttons, so
  // hiding it through one field hides it for the other too.
  s->betok = s->betOkBtn->gameObject();
  s->cancelbtn = button(table, "CancelBtn", "Clear", {700, -350, 240, 90}, [s] { s->CancelAllBets(); });
  s->undoBtn = button(table, "UndoBtn", "Undo", {700, -450, 240, 90}, [s] { s->Specificclear(); });
  s->_cancelSpecificBet_Left = s->undoBtn->gameObject();
  s->_cancelBet_Right = s->cancelbtn->gameObject();
  // The blink image and the button share this holder, which is what repeatbtn refers to, so both
  // appear and vanish together. It starts hidden.
  engine::GameObject* repeat_holder = panel(table, "RepeatHolder", {700, -150, 240, 90}, false);
  hidden_image(repeat_holder, "RepeatBlink", "repeat_blink", {0, 0, 240, 90});
  s->repeatbutton = button(repeat_holder, "RepeatBtn", "Repeat", {0, 0, 240, 90}, [s] { s->repeat(); });
  s->repeatbtn = repeat_holder;
  s->takeBtn = button(table, "TakeBtn", "Take", {700, -50, 240, 90});
  hidden_image(s->takeBtn->gameObject(), "TakeGlow", "take_glow", {0, 0, 260, 110});
  s->exitbtn = button(table, "ExitBtn", "Exit", {-860, 490, 160, 70}, [s] { s->close(); });
  // All three zoom buttons call the same zoom_function, so it makes no difference which is
  // showing. The right one starts visible, and the moving one waits hidden in the same place.
  auto zoom_button = [&](const std::string& name, Box box, bool active) {
    engine::GameObject* o = panel(table, name, box, active, "button");
    o->AddComponent<engine::Button>()->onClick.AddListener([s] { s->zoom_function(); });
    image(o, "Icon", "zoom_icon", {-60, 0, 40, 40});
    text(o, "Label", "ON", {20, 0, 100, 60}, 28);
    return o;
  };
  s->rightnew = zoom_button("ZoomBtn", {860, 380, 160, 70}, true);
  s->leftnew = zoom_button("ZoomBtnLeft", {-860, 380, 160, 70}, false);  // clear of the message line
  s->_wheelZoom_transition = zoom_button("ZoomBtnMoving", {860, 380, 160, 70}, false);
  s->_wheelZoom_Right = s->rightnew;
  s->_wheelZoom_Left = s->leftnew;

  // The sounds hang under the root and not the table, so hiding the table does not switch off
  // their objects. Only the spin sound loops; it needs an explicit stop.
  engine::GameObject* audio = root->create_child("Audio");
  s->betAudioSource = sound(audio, "BetSound", "coin", 0.2);
  s->buttonAudioSource = sound(audio, "ButtonSound", "click", 0.1);
  s->timer_AudioSource = sound(audio, "TimerSound", "tick", 0.3);
  s->spin_AudioSource = sound(audio, "SpinSound", "wheel_spin", 7, true);
  s->spin_AudioStopSource = sound(audio, "SpinStopSound", "wheel_stop", 1);
  s->takebtnaudiosource = sound(audio, "TakeSound", "take", 0.5);
  s->winningaudiosource = sound(audio, "WinSound", "win", 1.5);
  // These names must match the text objects made above; renaming one there means changing it here.
  engine::console_status(scene, {"Balance", "TotalBet", "Win", "Timer", "Round"}, "Message");
}

}  // namespace scenes
