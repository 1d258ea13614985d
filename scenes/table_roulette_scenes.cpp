// The table roulette's scenes: "Game" (the table, the wheel, the round displays and the
// reward's timer) and "Reward" (the wheel of fortune). No server: the table plays on the device.
#include <cmath>
#include <numbers>
#include <string>

#include "Common/TableRoulette/GameManager.h"
#include "Common/TableRoulette/PlayerSound.h"
#include "Scripts/Assets.h"
#include "Scripts/Components/Displays.h"
#include "Scripts/Components/Reward.h"
#include "Scripts/Components/Round.h"
#include "Scripts/Components/Table.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "scenes/scene_kit.h"
#include "scenes/table_roulette_scenes.h"

namespace scenes {
namespace {

// The pockets of a single-zero wheel, clockwise from 0.
constexpr int kWheelOrder[] = {0,  32, 15, 19, 4,  21, 2,  25, 17, 34, 6,  27, 13, 36, 11, 30, 8,  23, 10,
                               5,  24, 16, 33, 1,  20, 14, 31, 9,  22, 18, 29, 7,  28, 12, 35, 3,  26};

// Angles start at the top and grow anticlockwise, because x is the negated sine: radius 170 at 90
// degrees gives (-170, 0), on the left. Pass negative angles to go clockwise.
engine::Vec3 on_circle(float radius, double degrees_from_top) {
  const double rad = degrees_from_top * std::numbers::pi / 180.0;
  return {static_cast<float>(-std::sin(rad) * radius), static_cast<float>(std::cos(rad) * radius), 0};
}

// Zero is tested before the red list, and a number that is neither zero nor in the list counts as
// black, so there is no error for a number off the wheel.
std::string number_sprite(int n) {
  const auto& red = Scripts::assets().red_numbers();
  if (n == 0) return "number_green";
  for (int r : red)
    if (r == n) return "number_red";
  return "number_black";
}

// Where a chip of the bar rests when it is not under the selector.
class ChipBarHome : public engine::Component {
 public:
  // Position local to the chip bar. The click handler in build_table_roulette_scene reads it to
  // send a chip back, and uses the presence of this component to tell chips from the bar's other
  // children.
  engine::Vec3 home;
};

// Names the chip kind the next placement uses, under the selector.
class SelectedChipDisplay : public engine::Component {
 public:
  // Weak, so Update can outlive the text: get() is checked before each write.
  engine::Weak<engine::Text> label;
  void Update() override {
    const ViewModel::Chip* now = Scripts::assets().table.currentChipSelected;
    // Compares the pointer, not the value, so the text is written only when another chip is
    // selected. Changing chipValue inside the chip already shown does not refresh it.
    if (now == shown_) return;
    shown_ = now;
    if (auto* t = label.get())
      t->set_text(!now ? "" : now->chipkey == ViewModel::KeyFicha::ChipAll ? "All in" : std::to_string(now->chipValue));
  }

 private:
  // Null at first, so with no chip selected the first Update returns early and the label keeps the
  // empty text it was built with.
  const ViewModel::Chip* shown_ = nullptr;
};

// Used both for the button's first text and for the stake display's caption in build_bet_button,
// so the two stay the same.
std::string button_label(const ViewModel::ButtonTable& b) {
  // A straight bet reads as its number and needs at least one entry in buttonValue, since front()
  // on an empty list is undefined.
  if (b.isPleno) return std::to_string(b.buttonValue.front());
  // A column's name is wider than its spot; it reads as its payout.
  return b.buttonKey == ViewModel::KeyButton::Column ? "2:1" : b.buttonName;
}

// Builds one betting spot from its data: the button and its label, the components that take input,
// and the displays that show wins and stakes. Several of them keep the address of data, so the
// caller must pass the stored element, not a copy, and that element must not move while the scene
// lives.
void build_bet_button(engine::GameObject* table, ViewModel::ButtonTable& data) {
  const bool straight = data.isPleno;
  // The widths fit a 90 wide grid with gaps of 4: 86 is one cell, 176 is 2 x 90 - 4 and 356 is 4 x
  // 90 - 4. Change them together with the pivots in the data.
  const float w = straight || data.buttonKey == ViewModel::KeyButton::Column
                      ? 86
                      : (data.buttonKey == ViewModel::KeyButton::Dozen ? 356 : 176);
  // Zero is three rows high: 3 x 110 - 4 = 326, against 106 for one row. The test on straight
  // comes first, so front() is not read for other bets here.
  const float h = straight && data.buttonValue.front() == 0 ? 326 : 106;
  engine::Button* b = button(table, data.buttonName, button_label(data),
                             {data.currentSpritePivot.x, data.currentSpritePivot.y, w, h});
  engine::GameObject* obj = b->gameObject();
  // The name and stake along the top, above the chips that land in the middle.
  engine::GameObject* label = b->label()->gameObject();
  // Puts a 26 high strip against the top edge. For h = 106 the centre is 53 - 13 = 40, so the
  // strip runs from 27 to 53; for zero the centre is at 150.
  label->rect().position = {0, h / 2 - 13, 0};
  label->rect().size = {w, 26};
  b->label()->set_font_size(20);
  // Replaces the plain "button" sprite that button() gave the image. For bets other than straight
  // ones the sprite name is built from buttonName, so renaming a bet also changes the picture it
  // asks for.
  b->image()->set_sprite(straight ? number_sprite(data.buttonValue.front()) : "bet_" + data.buttonName);
  engine::GameObject* pivot = obj->create_child("Pivot");
  auto* state = obj->AddComponent<Commands::ButtonState>();
  // The pivot is an empty child at the button's centre, created before the state so that it can be
  // handed over here.
  state->centerPivot = pivot;
  obj->AddComponent<Commands::ButtonTableInteractable>();
  auto* lp = obj->AddComponent<Commands::ButtonHighlightSelectionLongPress>();
  lp->button = b;
  auto* input = obj->AddComponent<Commands::ButtonTableInput>();
  input->buttonData = &data;
  auto* anim = obj->AddComponent<engine::Animator>();
  // Idle and Pressed swap as IsPressed goes on and off. Win is entered on its own condition, and
  // its way back to Idle carries an empty condition list, so no flag has to be cleared for it. The
  // condition names must match those the scripts set on this animator.
  anim->add_state("Idle", engine::Seconds(1), true);
  anim->add_state("Win", engine::Seconds(1.5));
  anim->add_state("Pressed", engine::Seconds(1), true);
  anim->add_transition("", "Win", {engine::AnimatorCondition::when("Win")});
  anim->add_transition("Idle", "Pressed", {engine::AnimatorCondition::when("IsPressed")});
  anim->add_transition("Pressed", "Idle", {engine::AnimatorCondition::when_not("IsPressed")});
  anim->add_transition(engine::AnimatorTransition{"Win", "Idle", {}, true, 1});
  auto* fx = obj->AddComponent<Components::ButtonTableFxDisplay>();
  fx->buttonData = &data;
  // The effects display gets the animator built just above, so the states and transitions are in
  // place before anything can drive them.
  fx->animatorButton = anim;
  obj->AddComponent<Components::ButtonTableFxLongPressDisplay>();
  auto* stake = obj->AddComponent<Components::ButtonStakeDisplay>();
  stake->buttonData = &data;
  stake->label = b->label();
  stake->caption = button_label(data);
}

// 37 number pictures in numeric order, the copies' source.
engine::GameObject* number_pictures(engine::GameObject* parent, const std::string& name) {
  // Built inactive, so the source pictures themselves are not seen; the displays that receive this
  // holder work from its children.
  engine::GameObject* holder = panel(parent, name, {0, 0, 10, 10}, false);
  for (int n = 0; n <= 36; ++n) {
    engine::GameObject* pic = holder->create_child("num_" + std::to_string(n));
    pic->rect().size = {80, 80};
    pic->AddComponent<engine::Image>(number_sprite(n));
    // White for all three backgrounds: red, black and green.
    text(pic, "Number", std::to_string(n), {0, 0, 80, 80}, 40)->set_color(engine::Color::white());
  }
  return holder;
}

}  // namespace

// Builds the whole table scene in one pass. Objects come first and the components that point at
// them are wired after, so moving a block up can leave a later pointer with nothing to refer to.
// Bets and chip kinds are read from the shared assets, and components keep pointers into both
// lists. One thing is also written back there: the maker of placed balls.
void build_table_roulette_scene(engine::Scene& scene) {
  auto& a = Scripts::assets();
  engine::GameObject* root = canvas(scene);
  image(root, "Background", "table_roulette_felt", {0, 0, 1920, 1080});

  // The manager first, so the other components find its instance when they start.
  engine::GameObject* gm_obj = scene.create("GameManager");
  auto* gm = gm_obj->AddComponent<Managers::GameManager>();

  // The wheel view.
  engine::GameObject* wheel_view = panel(root, "RouletteObj", {-700, 130, 440, 440});
  engine::GameObject* wheel = panel(wheel_view, "Wheel", {0, 0, 400, 400}, true, "roulette_wheel");
  // Parallel lists in wheel order, not numeric order: index 1 is pocket 32 in both. Both are
  // filled in the same loop turn, so an index valid for one is valid for the other.
  std::vector<engine::Weak<engine::GameObject>> anchors, finals;
  for (int i = 0; i < 37; ++i) {
    const int n = kWheelOrder[i];
    // One pocket is 360 / 37, about 9.73 degrees. Pocket 32 at i = 1 gets -9.73, which on_circle
    // turns into roughly (28.7, 167.6), just right of the top.
    const double deg = -360.0 * i / 37;  // clockwise
    engine::GameObject* anchor = wheel->create_child("handler_" + std::to_string(n));
    anchor->rect().position = on_circle(170, deg);
    anchor->rect().size = {20, 20};
    anchors.emplace_back(anchor);
    // Named by the bare number, while the anchor at the same spot is "handler_" plus the number.
    // Hidden until something shows it.
    engine::GameObject* hl = panel(wheel, std::to_string(n), {0, 0, 40, 40}, false, "pocket_highlight");
    hl->rect().position = on_circle(170, deg);
    finals.emplace_back(hl);
  }
  // A child of the wheel, so whatever is put in it turns with the pockets. The orbit below is a
  // sibling of the wheel instead, so the moving ball can turn independently.
  engine::GameObject* sphere_container = panel(wheel, "SphereContainer", {0, 0, 10, 10});
  engine::GameObject* orbit = panel(wheel_view, "BallOrbit", {0, 0, 10, 10});
  // The ball sits 200 above the orbit's centre, so turning the orbit carries it round a circle of
  // radius 200, outside the pockets at 170.
  engine::GameObject* ball = image(orbit, "Ball", "roulette_ball", {0, 200, 26, 26})->gameObject();
  // Stored in the shared assets, which are not part of the scene. It captures nothing, so it stays
  // callable after these objects are gone; each call makes a new ball under the parent it is
  // given.
  a.roullete.sphere = [](engine::GameObject* parent) {
    engine::GameObject* s = parent->create_child("PlacedBall");
    s->rect().size = {26, 26};
    s->AddComponent<engine::Image>("roulette_ball");
    return s;
  };
  auto* rotate = wheel_view->AddComponent<Components::RoulleteRotateDisplay>();
  rotate->wheelRotator = wheel;
  rotate->ballRotator = orbit;
  auto* ball_display = wheel_view->AddComponent<Components::RoulleteBallDisplay>();
  ball_display->_anchorNumbers = anchors;
  // Must stay in the same order as _anchorNumbers, as the two share their indexes.
  ball_display->FinalPositions = finals;
  ball_display->sphereContainer = sphere_container;
  ball_display->sphereDefault = ball;
  gm->Winner = text(wheel_view, "Winner", "", {0, 0, 160, 100}, 64);

  // The betting table, its chips and the magnet that clears it.
  engine::GameObject* table = panel(root, "Table", {0, 0, 10, 10});
  // By reference, because build_bet_button keeps the element's address; a loop copy would leave
  // the components with dangling pointers.
  for (auto& b : a.buttons) build_bet_button(table, b);
  engine::GameObject* chips = panel(table, "ChipsContainer", {0, 0, 10, 10});
  panel(chips, "StraightChips", {0, 0, 10, 10});
  panel(chips, "OtherChips", {0, 0, 10, 10});
  engine::GameObject* magnet = panel(table, "Magnet", {-500, 0, 140, 760}, true, "magnet");
  // The trigger has the size of the magnet's picture, 140 by 760. Resize both together, or chips
  // would meet an edge that is not where it is drawn.
  magnet->AddComponent<engine::TriggerCollider>(engine::Vec2{140, 760});
  magnet->AddComponent<Components::MagnetDestroyerInput>();
  engine::GameObject* round = panel(root, "Round", {0, 0, 10, 10});
  // The display lives on the round object, not on the magnet it is given, so it does not depend on
  // the magnet being active.
  auto* magnet_display = round->AddComponent<Components::MagnetDestroyerDisplay>();
  magnet_display->magnetDestroyer = magnet;
  magnet_display->sweepFrom = {-520, 0, 0};
  magnet_display->sweepTo = {980, 0, 0};
  magnet_display->magnetTime = 1.5f;
  round->AddComponent<Components::TableController>();
  round->AddComponent<Components::PlayerRoundInput>();
  round->AddComponent<Components::PlayerSaveInput>();
  // Kept in a variable because its text is built further down, with the money panel.
  auto* timer = round->AddComponent<Scripts::RouletteTimer>();

  // Money, stake and the countdown.
  engine::GameObject* left = panel(root, "LeftPanel", {-640, -330, 600, 200});
  text(left, "MoneyCaption", "Money", {-200, 60, 180, 50}, 30);
  auto* money_display = left->AddComponent<Components::GameMoneyDisplay>();
  money_display->moneyLabel = text(left, "MoneyTxt", "0", {-200, 10, 180, 50}, 40);
  text(left, "BetCaption", "Bet", {0, 60, 180, 50}, 30);
  money_display->betLabel = text(left, "BetTxt", "0", {0, 10, 180, 50}, 40);
  text(left, "BalanceCaption", "Balance", {200, 60, 180, 50}, 30);
  gm->BalanceTxt = text(left, "BalanceTxt", "0", {200, 10, 180, 50}, 40);
  // Looks the manager up on each click instead of capturing gm, so a click with no manager alive
  // does nothing. The pause and resume buttons do the same.
  button(left, "TakeBtn", "Take", {200, -60, 180, 70}, [] {
    if (auto* m = Managers::GameManager::Instance.get()) m->TakeMoney();
  });
  text(left, "PlacedCaption", "Placed bets", {-100, -60, 220, 50}, 30);
  gm->PlacedBetsTxt = text(left, "PlacedBetsTxt", "0", {40, -60, 100, 50}, 36);
  text(root, "TimerCaption", "Time", {-860, 480, 140, 50}, 30);
  timer->TimerTxt = text(root, "TimerTxt", "", {-740, 480, 100, 60}, 48);

  // The last five results.
  engine::GameObject* five = panel(root, "LastFivePanel", {-380, 470, 500, 80});  // right of the timer
  // Centres run from -200 to 200 in steps of 100, with index 0 on the left. LastFive gets its
  // entries in that order.
  for (int i = 0; i < 5; ++i) {
    gm->LastFive.emplace_back(text(five, "LastFive_" + std::to_string(i), "", {-200.f + i * 100, 0, 90, 70}, 40));
    gm->LastFive.back()->gameObject()->AddComponent<engine::ConsoleColour>();
  }

  // The chip bar: tap a chip to slide it under the selector.
  // Right of the money column, so the selector leaves Take and the balance in view.
  engine::GameObject* bar = panel(root, "ChipBars", {300, -430, 1300, 130});
  engine::GameObject* selector = panel(bar, "ChipSelector", {-590, 0, 110, 110}, true, "chip_selector");
  // Smaller than the pictures, so chips at rest do not touch the selector: its trigger spans -620
  // to -560, while the first chip's spans -490 to -430.
  selector->AddComponent<engine::TriggerCollider>(engine::Vec2{60, 60});
  selector->AddComponent<Components::ChipSelectInput>();
  text(bar, "ChipCaption", "Chip", {-590, 80, 110, 40}, 28);
  selector->AddComponent<SelectedChipDisplay>()->label = text(bar, "SelectedChip", "", {-590, -75, 110, 40}, 30);
  auto* quick = bar->AddComponent<Roulette_chipSelect>();
  for (std::size_t i = 0; i < a.table.chipData.size(); ++i) {
    // A reference into the shared list, since ChipSelected keeps its address below. The list must
    // not grow or be rebuilt while this scene is alive.
    const ViewModel::Chip& kind = a.table.chipData[i];
    // Chips stand 110 apart, starting at -460: the third one, i = 2, is at -240. With a width of
    // 96 that leaves 14 between neighbours.
    const engine::Vec3 home{-460.f + static_cast<float>(i) * 110, 0, 0};
    engine::Button* item = button(bar, kind.chipName, kind.chipkey == ViewModel::KeyFicha::ChipAll
                                                          ? "All in"
                                                          : std::to_string(kind.chipValue),
                                  {home.x, home.y, 96, 96});
    engine::GameObject* obj = item->gameObject();
    item->image()->set_sprite(kind.chipSprite);
    obj->set_tag("ChipSelectUI");
    obj->AddComponent<Components::ChipSelected>()->chipData = &kind;
    obj->AddComponent<engine::TriggerCollider>(engine::Vec2{60, 60});
    // Weak handles, so the click handler finds out when an object has been destroyed and gives up
    // instead of using a dead pointer.
    engine::Weak<engine::GameObject> self = obj, sel = selector, bar_w = bar;
    // Works in two steps: every other child with a ChipBarHome goes back to its home, then the
    // tapped chip moves. The selector and the captions have no such component and stay put.
    // Tapping the chip already under the selector changes nothing, as the loop skips it.
    item->onClick.AddListener([self, sel, bar_w] {
      engine::GameObject* o = self.get();
      engine::GameObject* s = sel.get();
      engine::GameObject* holder = bar_w.get();
      if (!o || !s || !holder) return;
      // Only a table taking bets takes a chip under the selector, which is where it selects.
      if (!Scripts::assets().round.ask(ViewModel::TableInput::SelectChip)) return;
      // The chip under the selector goes back to its place; this one takes it.
      for (auto& ch : holder->children())
        if (auto* rest = ch->GetComponent<ChipBarHome>(); rest && ch.get() != o) ch->rect().position = rest->home;
      // Both are children of the bar, so the local position can be copied as it is. This overlap
      // of the two triggers is what the selection relies on.
      o->rect().position = s->rect().position;
    });
    // Added after the listener, which is fine because the handler looks it up at click time. A
    // chip without it would never leave the selector again.
    obj->AddComponent<ChipBarHome>()->home = home;
    const auto k = kind.chipkey;
    // The quick buttons leave out two kinds, so an index into this list is not an index into
    // chipData.
    if (k != ViewModel::KeyFicha::Chip20 && k != ViewModel::KeyFicha::ChipAll) quick->buttons.emplace_back(item);
  }

  // Table commands.
  engine::GameObject* bottom = panel(root, "BottomPanel", {650, -330, 560, 90});
  auto* undo_btn = button(bottom, "UndoBtn", "Undo", {-210, 0, 130, 70});
  // The component sits on the same object as the button whose listener captures it, so the raw
  // pointer lasts as long as the button does. Restore, Delete and Play follow the same pattern;
  // moving a component to another object would break that.
  auto* undo = undo_btn->gameObject()->AddComponent<Components::GameUndoInput>();
  undo_btn->onClick.AddListener([undo] { undo->OnClick(); });
  auto* restore_btn = button(bottom, "RestoreBtn", "Restore", {-70, 0, 130, 70});
  auto* restore = restore_btn->gameObject()->AddComponent<Components::GameRestoreInput>();
  restore_btn->onClick.AddListener([restore] { restore->OnClick(); });
  auto* delete_btn = button(bottom, "DeleteBtn", "Delete", {70, 0, 130, 70});
  auto* del = delete_btn->gameObject()->AddComponent<Components::GameDeleteInput>();
  // Deleting needs the sweep display from the round object, so that has to be built before this
  // panel.
  del->magnetDestroyerDisplay = magnet_display;
  delete_btn->onClick.AddListener([del] { del->OnClick(); });
  auto* play_btn = button(bottom, "PlayBtn", "Play", {210, 0, 130, 70});
  auto* play = play_btn->gameObject()->AddComponent<Components::GamePlayInput>();
  play_btn->onClick.AddListener([play] { play->OnClick(); });

  // Options: music, the layout slide, pause and exit.
  engine::GameObject* options = panel(root, "OptionsPanel", {660, 480, 500, 90});
  auto* music_btn = button(options, "MusicBtn", "Music", {-180, 0, 130, 70});
  auto* music = music_btn->gameObject()->AddComponent<Components::GameMusicInput>();
  music_btn->onClick.AddListener([music] { music->OnClick(); });
  auto* music_img = music_btn->gameObject()->AddComponent<Components::GameMusicImageDisplay>();
  music_img->imageDisplay = music_btn->image();
  // Index 0 is the picture for music on, index 1 for music off.
  music_img->imageOnOff[0] = "music_on";
  music_img->imageOnOff[1] = "music_off";
  button(options, "LayoutBtn", "Layout", {-40, 0, 130, 70}, [] {
    // AnimationScript is added to the root only near the end of this function, so there is no
    // pointer to capture here; the instance is looked up on the click.
    if (auto* anim = Commands::AnimationScript::instance.get()) anim->NewAnim_Pos();
  });
  button(options, "PauseGameBtn", "Pause", {100, 0, 130, 70}, [] {
    if (auto* m = Managers::GameManager::Instance.get()) m->TogglePauseGame();
  });
  // Made before the exit button, which captures it, but its anchors and animator are filled in
  // later, once the left and reward panels exist.
  auto* iface = root->AddComponent<Components::InterfaceDisplay>();
  button(options, "ExitBtn", "Exit", {220, 0, 100, 70}, [iface] { iface->ExitLobby(); });
  button(root, "ResumeGameBtn", "Resume", {860, 400, 160, 60}, [] {
    if (auto* m = Managers::GameManager::Instance.get()) m->ToggleGame();
  });

  // The reward's timer and button.
  engine::GameObject* reward = panel(root, "RewardPanel", {-640, -200, 600, 70});
  auto* reward_display = reward->AddComponent<Components::GameRewardDisplay>();
  reward_display->timerLabel = text(reward, "RewardTimer", "", {-120, 0, 300, 60}, 34);
  // Has to exist before the reward button, whose click handler captures it.
  auto* reward_input = reward->AddComponent<Components::GameRewardInput>();
  reward_display->rewardButton =
      button(reward, "RewardBtn", "Reward", {170, 0, 200, 64}, [reward_input] { reward_input->OnClick("Reward"); });
  reward->AddComponent<Components::RewardHandler>();
  reward->AddComponent<Components::RewardController>();

  // These four panels were built above at their places in the layout; iface gets the objects
  // themselves, not copies of their positions.
  iface->optionsAnchor = options;
  iface->bottomAnchor = bottom;
  iface->leftAnchor = left;
  iface->rewardAnchor = reward;
  // One animator is shared by iface and, further down, by the win and loss display, so both act on
  // the same light or dark state. Its conditions turn on the single name "Shadow".
  auto* shadow = root->AddComponent<engine::Animator>();
  shadow->add_state("Light", engine::Seconds(1), true);
  shadow->add_state("Dark", engine::Seconds(1), true);
  shadow->add_transition("Light", "Dark", {engine::AnimatorCondition::when("Shadow")});
  shadow->add_transition("Dark", "Light", {engine::AnimatorCondition::when_not("Shadow")});
  iface->shadowGame = shadow;

  // The new number, the row of the last twelve and the banner.
  engine::GameObject* pictures = number_pictures(root, "NumberPictures");
  engine::GameObject* popup = panel(root, "NewNumberPopup", {-640, 120, 260, 260}, false, "popup_frame");
  engine::GameObject* popup_anchor = panel(popup, "Anchor", {0, 0, 10, 10});
  // This display and the ones for the last numbers and the banner sit on the root, not on the
  // panels they show. The popup and the banner start hidden, and a script on a hidden object would
  // not run to show it.
  auto* fx_number = root->AddComponent<Components::NewNumberRoulleteDisplay>();
  fx_number->numberContainer = pictures;
  fx_number->goContainer = popup;
  fx_number->anchorPos = popup_anchor;
  engine::GameObject* row = panel(root, "LastNumbersRow", {150, 360, 1300, 90});
  auto* last = root->AddComponent<Components::LastTableNumberDisplay>();
  // Slots are 90 wide and 100 apart, from -600 for slot 0 to 500 for slot 11.
  for (int i = 0; i < 12; ++i)
    last->anchorNumbers.emplace_back(
        image(row, "Slot_" + std::to_string(i), "number_slot", {-600.f + i * 100, 0, 90, 90})->gameObject());
  last->numberContainer = pictures;
  // A separate child for the copies, so they can be cleared without touching the twelve slot
  // frames.
  last->instanceContainer = panel(row, "LastNumbers", {0, 0, 10, 10});
  engine::GameObject* banner = panel(root, "WinLost", {0, 0, 700, 300}, false, "banner");
  auto* win_lost = root->AddComponent<Components::WinLostDisplay>();
  win_lost->winLostContainer = banner;
  win_lost->tittleLabel = text(banner, "Title", "", {0, 60, 600, 90}, 64);
  win_lost->valueLabel = text(banner, "Value", "", {0, -50, 600, 90}, 72);
  // The same animator that iface received above.
  win_lost->shadowAnim = shadow;

  // Camera, layout slide and the spinner.
  engine::GameObject* camera = scene.create("MainCamera");
  auto* cam_anim = camera->AddComponent<engine::Animator>();
  cam_anim->add_state("Overview", engine::Seconds(1), true);
  cam_anim->add_state("Wheel", engine::Seconds(1), true);
  // The view follows the "Play" condition both ways, so the camera goes back to the overview when
  // it is switched off.
  cam_anim->add_transition("Overview", "Wheel", {engine::AnimatorCondition::when("Play")});
  cam_anim->add_transition("Wheel", "Overview", {engine::AnimatorCondition::when_not("Play")});
  root->AddComponent<Components::CameraPlayDisplay>()->mainCameraAnimator = cam_anim;
  auto* slide = root->AddComponent<Commands::AnimationScript>();
  slide->RouletteObj = wheel_view;
  slide->ChipBars = bar;
  slide->Table = table;
  slide->ChipOldPos = {150, -430, 0};
  // Each pair gives the two ends of the slide for one object; in the second layout the table
  // stands 300 further left.
  slide->ChipNewPos = {0, -430, 0};
  slide->TablepOldPos = {0, 0, 0};
  slide->TableNewPos = {-300, 0, 0};
  // The old picture is built visible and the new one hidden at the same place and size, so
  // swapping which is active changes the picture on the spot. The pair below works the same way.
  slide->CancelBets_OldImage = image(bottom, "CancelBetsOld", "cancel_bets", {70, 50, 40, 40})->gameObject();
  slide->CancelBets_NewImage = panel(bottom, "CancelBetsNew", {70, 50, 40, 40}, false, "cancel_bets_new");
  slide->CancelSpecificBet_OldImage = image(bottom, "CancelOneOld", "cancel_one", {-210, 50, 40, 40})->gameObject();
  slide->CancelSpecificBet_NewImage = panel(bottom, "CancelOneNew", {-210, 50, 40, 40}, false, "cancel_one_new");
  image(root, "Spinner", "spinner", {880, -480, 60, 60})->gameObject()->AddComponent<Scripts::dummyscript>();

  // Sound.
  engine::GameObject* sound = scene.create("PlayerSound");
  auto* player = sound->AddComponent<Controllers::PlayerSound>();
  // Effects and music each have a source on a child of their own, so one can be stopped or muted
  // without the other.
  player->_audioSourceFx = sound->create_child("Fx")->AddComponent<engine::AudioSource>();
  player->_audioSourceMusic = sound->create_child("Music")->AddComponent<engine::AudioSource>();
  // These are object names and must match the ones given to text() above; rename a label there and
  // here together.
  engine::console_status(scene, {"MoneyTxt", "BetTxt", "BalanceTxt", "PlacedBetsTxt", "TimerTxt", "SelectedChip"});
}

// Builds the fortune wheel from the shared reward data: sections round the rim, a pointer over the
// top one, and the scripts that spin, pay and close. The section under the pointer is found by
// position, so the wheel's centre, the rim radius and the pointer's place have to agree.
void build_reward_scene(engine::Scene& scene) {
  auto& a = Scripts::assets();
  engine::GameObject* root = canvas(scene);
  image(root, "Background", "reward_background", {0, 0, 1920, 1080});
  text(root, "RewardTitle", "Wheel of fortune", {0, 470, 900, 90}, 60);
  engine::GameObject* wheel = panel(root, "FortuneWheel", {0, -40, 760, 760}, true, "fortune_wheel");
  const int n = a.reward.sectionCount;
  // With a section count of zero the loop does not run, so the division by n below is never
  // reached.
  for (int k = 0; k < n; ++k) {
    engine::GameObject* section = panel(wheel, "Section_" + std::to_string(k), {0, 0, 120, 120}, true, "fortune_section");
    // Section 0 is at the top and the rest follow anticlockwise, the opposite way to the roulette
    // wheel. With 8 sections, number 2 is at 90 degrees, (-300, 0).
    section->rect().position = on_circle(300, 360.0 * k / n);
    section->set_tag("AnchorSelectUI");
    section->AddComponent<engine::TriggerCollider>(engine::Vec2{60, 60}, engine::TriggerCollider::Dim::Three);
    // A section beyond the end of the payment list shows 0 instead of reading past it.
    const int amount = k < static_cast<int>(a.reward.payment.size()) ? a.reward.payment[static_cast<std::size_t>(k)] : 0;
    text(section, "Amount", std::to_string(amount), {0, 0, 120, 60}, 36);
  }
  wheel->AddComponent<Components::FortuneRewardDisplay>();
  // The wheel's centre is at y = -40 and the sections lie 300 out, so the top one is at 260,
  // exactly where the pointer stands. Move one and the others must follow.
  engine::GameObject* pointer = panel(root, "Pointer", {0, 260, 60, 80}, true, "fortune_pointer");
  // Same Dim as the sections' triggers; keep the two alike when changing either.
  pointer->AddComponent<engine::TriggerCollider>(engine::Vec2{40, 40}, engine::TriggerCollider::Dim::Three);
  auto* fortune = pointer->AddComponent<Components::FortuneInput>();
  // Once the wheel has paid, the section nearest the pointer is the one that won.
  pointer->AddComponent<engine::ConsoleLine>()->describe = [fortune, wheel, pointer] {
    const engine::GameObject* won = nullptr;
    // Returns a squared distance, which is enough for comparing. If a collider is missing the
    // offset is 1e9, so that child loses to any real section; its square, 1e18, still fits in a
    // float.
    auto far = [&](const engine::GameObject* o) {
      auto* mine = o->GetComponent<engine::TriggerCollider>();
      auto* b = pointer->GetComponent<engine::TriggerCollider>();
      const auto d = mine && b ? mine->world_center() - b->world_center() : engine::Vec2{1e9f, 0};
      return d.x * d.x + d.y * d.y;
    };
    // Until isExecute is set nothing is chosen and the line is empty. On a tie the earlier section
    // stays, since only a strictly smaller distance replaces it.
    for (const auto& c : wheel->children())
      if (fortune->isExecute && (!won || far(c.get()) < far(won))) won = c.get();
    // The section's text is optional: with it the line reads like "won Section_3: 50", without it
    // just "won Section_3".
    const auto* amount = won ? won->GetComponentInChildren<engine::Text>() : nullptr;
    return won ? "won " + won->name() + (amount ? ": " + amount->text() : std::string()) : std::string();
  };
  auto* motion = image(root, "Arrow", "fortune_arrow", {0, 400, 80, 80})->gameObject();
  // The offset repeats the arrow's own position, {0, 400}; change both together.
  motion->AddComponent<Components::RewardToActionMotionDisplay>()->_offset = {0, 400, 0};
  root->AddComponent<Components::FortunePlayInput>();
  // Created before the button so that the click handler can capture it. Both hang under the root
  // and go away with the scene.
  auto* close = root->AddComponent<Components::GameRewardCloseInput>();
  button(root, "CloseRewardBtn", "Close", {760, 460, 220, 80}, [close] { close->OnClick(); });
}

}  // namespace scenes
