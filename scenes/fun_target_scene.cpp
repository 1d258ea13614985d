// "Fun Target": the room link, the round screen with its board of ten digits, the chip
// selector, the wheel with its centre face, the texts, the history, the flip-books and sounds.
#include <array>
#include <cmath>
#include <string>

#include "Common/ButtonBlinker.h"
#include "FunTargetScripts/FunTarget_ServerStuff.h"
#include "FunTargetScripts/Gameplay/FunTargetDecorations.h"
#include "FunTargetScripts/Gameplay/FunTargetGamePlay.h"
#include "FunTargetScripts/Gameplay/SpinWheelWithoutPlugin.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "scenes/lobby_scenes.h"
#include "scenes/scene_kit.h"

namespace scenes {
namespace {

using namespace FunTarget::GamePlay;
using FunTarget::ServerStuff::FunTarget_ServerRequest;
using FunTarget::ServerStuff::FunTarget_ServerResponse;

// What the wheel and its face show, as one line a text front end can print: the digit
// under the pointer and the face's multiplier once it stands still.
class WheelCaption : public engine::Component {
 public:
  // Weak handles: Update gives up for the frame once the wheel or the caption is gone, while a
  // missing face merely reads as not animating and x1.
  engine::Weak<SpinWheelWithoutPlugin> wheel;
  engine::Weak<engine::Image> face;
  engine::Weak<engine::Text> caption;

  // The line is rebuilt from the wheel's current rotation and the face's current sprite, not from
  // a stored result, so it reports what is on screen.
  void Update() override {
    auto* w = wheel.get();
    auto* c = caption.get();
    if (!w || !c) return;
    // The face's animator runs from the spin's start until its final face is up.
    const auto* anim = face ? face->gameObject()->GetComponent<engine::Animator>() : nullptr;
    // This wording stands until both the wheel and its face have settled; one of them finishing
    // first must not reveal a half-final result.
    std::string line = "Wheel turning";
    if (!w->isSpinning && !(anim && anim->enabled())) {
      const int digit = DigitUnderPointer(w->rotation());
      // The conditional yields a temporary string, and binding it to a const reference keeps it
      // alive to the end of this block.
      const std::string& sprite = face ? face->sprite() : std::string();
      // The multiplier is read from the sprite's name, so the x2 face must keep "x2" in it. A name
      // without it, or no face at all, gives x1.
      line = "Wheel " + std::to_string(digit) + (sprite.find("x2") != std::string::npos ? "  x2" : "  x1");
    }
    // Skips the setter on frames where the wording has not changed.
    if (c->text() != line) c->set_text(line);
  }

  // Segment i stands under the pointer at z = -36 i.
  static int DigitUnderPointer(float z) {
    // Rounds to the nearest segment and folds full turns away: z = -72 gives 2, and z = -350 gives
    // 9.72, rounded to 10, which wraps to 0.
    int segment = static_cast<int>(std::lround(-z / 36.f)) % 10;
    // The remainder keeps the sign in C++, so a positive angle needs lifting: z = 36 gives -1,
    // which becomes 9. The table index below is then within 0 to 9.
    if (segment < 0) segment += 10;
    return SpinWheelWithoutPlugin::Posee[static_cast<std::size_t>(segment)];
  }
};

// Adds the two-picture blinker to an object and shows the off picture at once. An object without
// an Image still gets the blinker.
ButtonBlinker* blinker(engine::GameObject* o, std::string off, std::string on) {
  auto* b = o->AddComponent<ButtonBlinker>();
  b->sprite1 = std::move(off);
  b->sprite2 = std::move(on);
  // Reads the name back from the component because the parameter has been moved from.
  if (auto* image = o->GetComponent<engine::Image>()) image->set_sprite(b->sprite1);
  return b;
}

// Gives the sound its own child object, so one parent can hold several sources that play
// independently. The source is only set up here, not started.
engine::AudioSource* sound(engine::GameObject* parent, const std::string& name, const std::string& clip,
                           double seconds, bool loop = false) {
  auto* source = parent->create_child(name)->AddComponent<engine::AudioSource>();
  source->set_clip(engine::audio_clip(clip, engine::Seconds(seconds)));
  source->set_loop(loop);
  return source;
}

// Numbers the names from 0: frames("ft_logo_", 3) gives ft_logo_0, ft_logo_1 and ft_logo_2. A
// count of zero gives an empty list.
std::vector<std::string> frames(const std::string& stem, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(stem + std::to_string(i));
  return out;
}

}  // namespace

// Builds the objects first and then hands pointers to the components that drive them. Creation
// order matters: later siblings are meant to lie over earlier ones, and a field can be wired only
// once its target exists.
void build_fun_target_scene(engine::Scene& scene) {
  engine::GameObject* root = canvas(scene);

  // Decorations.
  engine::Image* bg = image(root, "Background", "ft_bg_0", {0, 0, 1920, 1080});
  // Each flip-book pairs a frame list with the image it drives. Each image is created with its
  // list's frame 0, so the animation starts from the picture already shown.
  auto* ui_anim = root->AddComponent<FunTarget_UiAnimation>();
  ui_anim->BgFrames = frames("ft_bg_", 12);
  ui_anim->BgImg = bg;
  ui_anim->TimerFrames = frames("ft_timer_panel_", 8);
  ui_anim->TimerImg = image(root, "TimerPanel", "ft_timer_panel_0", {0, 440, 300, 120});
  ui_anim->ScoreFrames = frames("ft_score_panel_", 8);
  ui_anim->ScoreImg = image(root, "ScorePanel", "ft_score_panel_0", {-760, 150, 320, 360});
  ui_anim->WinnerFrames = frames("ft_winner_panel_", 10);
  ui_anim->WinnerImg = image(root, "WinnerPanel", "ft_winner_panel_0", {-760, -10, 320, 120});
  ui_anim->PreviousWin_Frames = frames("ft_history_panel_", 8);
  ui_anim->PreviousWin_Img = image(root, "HistoryPanel", "ft_history_panel_0", {0, 300, 1040, 80});
  engine::Image* logo = image(root, "Logo", "ft_logo_0", {-760, 460, 280, 120});
  auto* logo_anim = logo->gameObject()->AddComponent<FunTargetLogoAnimation>();
  logo_anim->logoSprites = frames("ft_logo_", 3);

  // The screen and its sound player.
  engine::GameObject* screen_obj = root->create_child("FunTargetGamePlay");
  auto* screen = screen_obj->AddComponent<FunTargetGamePlay>();
  engine::GameObject* sounds_obj = root->create_child("FunTargetSounds");
  sounds_obj->AddComponent<engine::AudioSource>();
  auto* sounds = sounds_obj->AddComponent<funtarget_Sounds>();
  sounds->buttonPress = engine::audio_clip("ft_button", engine::Seconds(0.2));
  sounds->wheel = engine::audio_clip("ft_wheel", engine::Seconds(5));
  sounds->betAudio = engine::audio_clip("ft_bet", engine::Seconds(0.15));
  sounds->takeAudio = engine::audio_clip("ft_take", engine::Seconds(0.6));
  screen->funtargetSounds = sounds;
  // Separate sources, unlike the bare clips given to the sounds component above, so a tick, the
  // wheel and a result sound can overlap.
  screen->timerAudio = sound(screen_obj, "TickSound", "ft_tick", 0.2);
  screen->wheelAudio = sound(screen_obj, "WheelSound", "ft_wheel", 5);
  screen->winnerAudio = sound(screen_obj, "WinSound", "ft_win", 1.5);
  screen->loserAudio = sound(screen_obj, "LoseSound", "ft_lose", 1.2);

  // Shown until the room's first sync; the marker objects come on with it.
  engine::GameObject* waiting = panel(root, "JoiningPanel", {0, 0, 1920, 1080}, true, "panel");
  text(waiting, "JoiningText", "Joining Fun Target...", {0, 0, 1200, 100}, 48);
  screen->turnonDisplay = waiting;
  // The panel is made before the wheel and the board, so its natural place would be beneath them.
  // 1 << 20 is 1048576, far beyond the number of children added here.
  waiting->rect().sibling_index = 1 << 20;  // drawn over the table it hides
  screen->cam = panel(root, "Camera", {0, 0, 1, 1}, false);
  screen->eventhandler = panel(root, "EventSystem", {0, 0, 1, 1}, false);

  // Texts.
  screen->timerText = text(root, "Timer", "0:0", {0, 440, 240, 90}, 64);
  engine::Image* glow = image(root, "TimerGlow", "ft_timer_glow", {0, 440, 260, 110});
  glow->gameObject()->SetActive(false);
  screen->timerImageToBlink = glow;
  screen->messageText = text(root, "Message", "", {0, 360, 1400, 60}, 36);
  text(root, "BalanceLabel", "Balance", {-760, 300, 280, 50}, 30);
  screen->balanceText = text(root, "Balance", "0.00", {-760, 250, 280, 60}, 40);
  text(root, "TotalBetLabel", "Total Bet", {-760, 170, 280, 50}, 30);
  screen->totalBetText = text(root, "TotalBet", "0", {-760, 120, 280, 60}, 40);
  text(root, "WinLabel", "Win", {-760, 40, 280, 50}, 30);
  screen->winnigText = text(root, "WinText", "0", {-760, -10, 280, 60}, 40);
  text(root, "RoundLabel", "Round", {600, 460, 200, 50}, 30);  // left of Exit
  engine::Text* round_text = text(root, "RoundCount", "", {600, 410, 200, 50}, 36);
  engine::GameObject* history = panel(root, "History", {0, 300, 1000, 60});
  // The list runs from left to right. Entry 4 sits at -460 + 400 = -60 and entry 5 at -440 + 500 =
  // 60, so the middle gap is 120 where neighbours elsewhere are 100 apart.
  for (int i = 0; i < 10; ++i)
    screen->previousWinsText.push_back(
        // Five each side of the wheel's arrow.
        text(history, "History" + std::to_string(i), "", {(i < 5 ? -460.f : -440.f) + 100.f * static_cast<float>(i), 0, 90, 60}, 36));

  // The wheel, its face and the pointer; turned any way, the wheel stays below the history.
  engine::GameObject* wheel_obj = image(root, "Wheel", "ft_wheel", {0, -40, 440, 440})->gameObject();
  auto* wheel = wheel_obj->AddComponent<SpinWheelWithoutPlugin>();
  wheel->outerspeed = 450;
  wheel->easeType = engine::Ease::OutQuart;
  // This one loops, so it keeps sounding until it is stopped, unlike the screen's own wheel sound,
  // which plays through once.
  wheel->wheelsound = sound(wheel_obj, "WheelTurnSound", "ft_wheel_turn", 5, true);
  // A sibling of the wheel rather than its child, so it stays upright while the wheel turns
  // beneath it.
  engine::Image* face_image = image(root, "Face", "ft_face_x1_b", {0, -40, 190, 190});
  engine::GameObject* face_obj = face_image->gameObject();
  auto* face_anim = face_obj->AddComponent<engine::Animator>();
  // This order is shared by the spinning events and the face's sprite list: index 0 is the x2
  // face, 1 to 3 are the x1 faces. Reordering changes what an index means in both.
  const std::array<std::string, 4> faces = {"ft_face_x2", "ft_face_x1_a", "ft_face_x1_b", "ft_face_x1_c"};
  face_anim->add_state("Idle", engine::Seconds(1), true);
  face_anim->add_state("Spinning", engine::Seconds(0.4), true);
  // One flag drives both directions: setting isSpinning enters the flicker, clearing it returns to
  // Idle. Idle has no events, so it leaves the last picture in place.
  face_anim->add_transition("Idle", "Spinning", {engine::AnimatorCondition::when("isSpinning")});
  face_anim->add_transition("Spinning", "Idle", {engine::AnimatorCondition::when_not("isSpinning")});
  // Events at 0, 0.1, 0.2 and 0.3 seconds in a looping 0.4 second state, so each face shows for a
  // tenth of a second per pass.
  for (int i = 0; i < 4; ++i) {
    // The animator keeps the callback beyond this function, so it holds the image weakly and its
    // own copy of the sprite name; the local array is gone by then.
    const engine::Weak<engine::Image> shown(face_image);
    face_anim->add_event("Spinning", engine::Seconds(0.1 * i), [shown, sprite = faces[static_cast<std::size_t>(i)]] {
      if (auto* img = shown.get()) img->set_sprite(sprite);
    });
  }
  auto* face = face_obj->AddComponent<FunTargetInnerWheel>();
  face->resultImage = face_image;
  face->sprites.assign(faces.begin(), faces.end());
  wheel->innerWheel = face;
  // The wheel's top edge is at -40 + 220 = 180 and the arrow spans 175 to 235, so its tip overlaps
  // the rim by 5. Moving or resizing the wheel means moving this too.
  engine::GameObject* arrow = image(root, "Arrow", "ft_arrow_0", {0, 205, 50, 60})->gameObject();  // on the wheel's rim
  blinker(arrow, "ft_arrow_0", "ft_arrow_1");
  screen->arrow = arrow;
  auto* caption = root->AddComponent<WheelCaption>();
  caption->wheel = wheel;
  caption->face = face_image;
  caption->caption = text(root, "WheelResult", "", {0, -290, 500, 50}, 36);

  // The board: ten digit buttons named by their digit, each with its stake label.
  engine::GameObject* board = panel(root, "Board", {0, -380, 1500, 130});
  screen->betButtons = board;
  // Addresses of the ten separately named fields in digit order, so the loop can fill them by
  // index. An entry out of place would bind a digit to the wrong button.
  engine::Weak<engine::Button>* digit_fields[] = {
      &screen->zeroBetBtn, &screen->oneBetBtn, &screen->twoBetBtn,   &screen->threeBetBtn, &screen->fourBetBtn,
      &screen->fiveBetBtn, &screen->sixBetBtn, &screen->sevenBetBtn, &screen->eightBetBtn, &screen->nineBetBtn};
  for (int d = 0; d < 10; ++d) {
    const std::string n = std::to_string(d);
    // Centres run from -675 to 675 in steps of 150; with buttons 140 wide that leaves gaps of 10
    // and fits the 1500 wide board.
    engine::Button* b = button(board, n, " ", {-675.f + 150.f * static_cast<float>(d), 0, 140, 120});
    blinker(b->gameObject(), "ft_digit_" + n + "_off", "ft_digit_" + n + "_on");
    // The button's own label holds the stake, so it starts blank; the digit is a separate child
    // text.
    b->label()->set_text("");
    // The stake in the lower part, the digit above it.
    b->label()->gameObject()->rect().position = {0, -34, 0};
    b->label()->gameObject()->rect().size = {140, 44};
    text(b->gameObject(), "Digit", n, {0, 16, 140, 70}, 56);
    *digit_fields[d] = b;
    // The same button is reachable by field and by index, and its stake label shares that index,
    // so the digit works as the key to both arrays.
    screen->buttonimages[static_cast<std::size_t>(d)] = b;
    screen->betvaluetxt[static_cast<std::size_t>(d)] = b->label();
  }

  // Controls.
  auto control = [&](const std::string& name, const std::string& label, Box box, const std::string& sprite) {
    // No click action is passed here; the button is handed on through the screen's fields. The
    // sprite stem gives the blinker its _0 and _1 pictures.
    engine::Button* b = button(root, name, label, box);
    blinker(b->gameObject(), sprite + "_0", sprite + "_1");
    return b;
  };
  // Bet OK and Repeat occupy the same box, so showing both at once would put one over the other.
  screen->betOkBtn = control("BetOkBtn", "BET OK", {700, -240, 240, 90}, "ft_betok");
  screen->repeatBtn = control("RepeatBtn", "Repeat", {700, -240, 240, 90}, "ft_repeat");
  screen->clearBtn = control("ClearBtn", "Clear", {700, -140, 240, 80}, "ft_clear");
  screen->doubleBtn = control("DoubleBtn", "Double", {700, -40, 240, 80}, "ft_double");
  screen->cancelSpecificBtn = control("CancelBtn", "Cancel", {700, 60, 240, 80}, "ft_cancel");
  screen->takeBtn = control("TakeBtn", "Take", {700, 160, 240, 90}, "ft_take");
  engine::Button* exit = button(root, "ExitBtn", "Exit", {860, 480, 160, 80});
  // One button fills both fields, so a change to its state through either one affects the other.
  screen->exitBtn = exit;
  screen->closebtn = exit;
  // Wired here rather than with the rest of the wheel because the Take button did not exist yet.
  wheel->takeBtn = screen->takeBtn;

  // The chip selector; the last chip is the eraser.
  engine::GameObject* chips_obj = panel(root, "Chips", {-610, -240, 700, 100});  // inside the canvas, left of the wheel
  auto* chips = chips_obj->AddComponent<FunTargetBettingChips>();
  chips->buttonClick = sound(chips_obj, "ChipSound", "ft_chip", 0.15);
  const std::array<int, 7> values = {10, 50, 100, 500, 1000, 5000, -1};
  // Chips, pictures and markers are appended once per pass, so index i means the same chip in all
  // three lists. Skipping one append would shift the rest.
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The name also forms the sprite and the marker: 50 gives Chip50, ft_Chip50 and Chip50Marker,
    // while -1 gives ChipErase.
    const std::string name = values[i] < 0 ? "ChipErase" : "Chip" + std::to_string(values[i]);
    const float x = -300.f + 100.f * static_cast<float>(i);
    // The value itself is the label's text, so the eraser's label reads -1.
    engine::Button* chip = button(chips_obj, name, std::to_string(values[i]), {x, 0, 90, 90});
    chip->label()->set_font_size(28);
    chips->chips.push_back(chip);
    engine::Image* picture = chip->image();
    picture->set_sprite("ft_" + name);
    screen->coinimages.push_back(picture);
    engine::Text* marker = text(chips_obj, name + "Marker", "selected", {x, -60, 100, 30}, 18);
    marker->gameObject()->AddComponent<engine::ConsoleFlag>("selected", chip->gameObject());
    // Markers start hidden, so no chip is shown as selected when the scene is built.
    marker->gameObject()->SetActive(false);
    chips->selectedChips.push_back(marker->gameObject());
  }

  // The room link.
  engine::GameObject* link = root->create_child("FunTargetServer");
  auto* request = link->AddComponent<FunTarget_ServerRequest>();
  auto* response = link->AddComponent<FunTarget_ServerResponse>();
  // The response half holds the request half, so both are created before this link is made.
  response->serverRequest = request;
  response->roundCount = round_text;
  // These strings repeat the object names given to the texts above, so a renamed text must be
  // renamed here as well.
  engine::console_status(scene, {"Balance", "TotalBet", "WinText", "Timer", "RoundCount"}, "Message");
}

}  // namespace scenes
