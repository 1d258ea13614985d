/*
 * Drives the desktop front end end to end, by queueing SDL events, advancing the engine's world
 * and reading back screenshots, counters and scene objects. A base fixture builds a window over
 * the global world for each test, and two derived fixtures add window and modifier-key events and
 * colour lookup by canvas point. Scenes are registered as lambdas that build objects when loaded
 * and hand raw pointers back to the test. A pushed event only sits in the SDL queue until the
 * world runs, so each input is followed by a short run before anything is checked.
 */
#include "engine/window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "scenes/register_all.h"
#include "scenes/scene_kit.h"

// SDL, fontconfig and the video driver keep allocations for the whole process by design.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

// Draws into SDL's offscreen driver: no display needed, the software renderer does the work.
class WindowTest : public ::testing::Test {
 protected:
  // The driver variable has to be set before the window is built, because SDL reads it when video
  // starts. The world is global, so it is reset first to drop what an earlier test left.
  // Preferences are pointed at this test's own folder. A skip raised here stops the test body, but
  // gtest still calls TearDown.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::world().reset();
    engine::set_platform(std::make_unique<engine::DesktopPlatform>());
    engine::Preferences::reset_for_tests(folder_.path());
    window_ = std::make_unique<engine::WindowFrontEnd>(engine::WindowFrontEnd::Options{960, 540, true});
    if (!window_->ok()) GTEST_SKIP() << "no offscreen video here: " << window_->error();
  }
  void TearDown() override {
    // The window is dropped by hand because the fixture's members are destroyed only after
    // TearDown, which would be after the world's reset.
    window_.reset();
    engine::world().reset();
  }
  void run(double s) { engine::world().run_for(engine::Seconds(s)); }
  // Maps the object's centre from canvas to window coordinates and queues press and release
  // together. The caller must run the world afterwards, and the object must not move in between.
  void push_click(engine::GameObject* obj) {
    const auto p = obj->world_position();
    const auto [x, y] = window_->to_window({p.x, p.y});
    push_mouse(SDL_MOUSEBUTTONDOWN, x, y);
    push_mouse(SDL_MOUSEBUTTONUP, x, y);
  }
  static void push_mouse(Uint32 type, float x, float y) {
    // Zeroing the event leaves the unset fields, such as the window id, at 0. The casts below drop
    // the fraction, so 179.5 becomes 179.
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(x);
    e.button.y = static_cast<Sint32>(y);
    SDL_PushEvent(&e);
  }
  // Sends only the key-down, with no modifiers and the repeat flag at 0, so two calls count as two
  // separate presses without a key-up between them.
  static void push_key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
  }
  static void push_text(const char* t) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds its text in a small fixed array, so the string is copied and a longer one is
    // cut to fit, with its terminator kept.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", t);
    SDL_PushEvent(&e);
  }
  // The colour at a window pixel of a fresh screenshot.
  SDL_Color pixel(float x, float y) {
    // Each call overwrites the same file, so the result reflects the window at the time of the
    // call. An image that does not load gives transparent black.
    const auto file = folder_ / "shot.png";
    EXPECT_TRUE(window_->save_png(file));
    SDL_Surface* s = IMG_Load(file.string().c_str());
    SDL_Color c{0, 0, 0, 0};
    if (!s) return c;
    // In RGBA32 the bytes lie in memory as r, g, b, a on either byte order, which lets the code
    // below read them by index. Rows are stepped by pitch, since a row may be longer than its
    // pixels: point (100, 50) is at 50 * pitch + 400.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* px = static_cast<const Uint8*>(rgba->pixels) + static_cast<int>(y) * rgba->pitch + static_cast<int>(x) * 4;
    c = {px[0], px[1], px[2], px[3]};
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    return c;
  }

  engine::TempFolder folder_;
  std::unique_ptr<engine::WindowFrontEnd> window_;
};

TEST_F(WindowTest, EveryRegisteredSceneDrawsAndTheShotIsNotBlank) {
  scenes::register_all();
  const char* names[] = {"Login", "MainScene", "Game", "Reward", "Bingo", "JokerBonusGameScene"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    // A name that was not registered is passed over rather than failed.
    if (!engine::world().has_scene(name)) continue;
    engine::world().load_scene(name);
    run(0.5);
    const auto file = folder_ / (std::string(name) + ".png");
    ASSERT_TRUE(window_->save_png(file));
    SDL_Surface* s = IMG_Load(file.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 960);
    EXPECT_EQ(s->h, 540);
    // Not one flat colour: something was drawn.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* p = static_cast<const Uint32*>(rgba->pixels);
    bool varied = false;
    // Looks at one pixel in 97 and stops at the first that differs from the top-left one, so at
    // most 5345 of the 518400 are read. As 97 shares no factor with 960, the samples drift across
    // the columns instead of falling on the same few in each row.
    for (int i = 0; i < rgba->w * rgba->h && !varied; i += 97) varied = p[i] != p[0];
    EXPECT_TRUE(varied);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
  }
}

TEST_F(WindowTest, AClickAtTheDrawnLoginButtonPressesItAndTypingFillsTheFields) {
  scenes::register_all();
  engine::world().load_scene("Login");
  // The button may not be active as soon as the scene loads, so the world runs until it is, for at
  // most 5 seconds. Clicking earlier could miss the form.
  ASSERT_TRUE(engine::world().run_until(
      [] {
        auto* b = engine::world().find("LoginBtn");
        return b && b->activeInHierarchy();
      },
      engine::Seconds(5)));
  auto* id = engine::world().find("PlayerID")->GetComponent<engine::InputField>();
  // The click has to be handled before the text is sent, since it is what gives the field the
  // focus. The digits then come in two events to check that the second is appended and does not
  // replace the first.
  push_click(id->gameObject());
  run(0.1);
  push_text("12345");
  push_text("67890");
  push_key(SDLK_RETURN);
  run(0.1);
  EXPECT_EQ(id->text(), "1234567890");

  auto* login = engine::world().find("LoginBtn")->GetComponent<engine::Button>();
  int clicks = 0;
  // This listener is added from outside the scene, so the count shows that a mouse event at the
  // drawn position reaches the button's own event.
  login->onClick.AddListener([&clicks] { ++clicks; });
  push_click(login->gameObject());
  run(0.1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, EscapeIsTheBackKeyAndAPressedButtonLooksDifferent) {
  struct Back : engine::Component {
    int presses = 0;
    // The key-down state is expected to last one frame. The run after the key spans 0.1 seconds,
    // so a count of exactly 1 also shows that the press is not reported again in later frames.
    void Update() override { presses += engine::Input::GetKeyDown(engine::KeyCode::Escape) ? 1 : 0; }
  };
  Back* back = nullptr;
  engine::Button* button = nullptr;
  engine::world().register_scene("S", [&](engine::Scene& s) {
    auto* root = scenes::canvas(s);
    back = root->AddComponent<Back>();
    button = scenes::button(root, "Big", "Big", {0, 0, 600, 300});
  });
  engine::world().load_scene("S");
  run(0.1);
  push_key(SDLK_ESCAPE);
  run(0.1);
  EXPECT_EQ(back->presses, 1);

  // The button spans x from -300 to 300, so -250 is inside it but well away from the middle, where
  // the label would put glyph pixels in the sample.
  const auto [x, y] = window_->to_window({-250, 0});
  const SDL_Color normal = pixel(x, y);
  // Only the press is sent, so the screenshot catches the button while it is held. The release
  // follows after the second sample.
  push_mouse(SDL_MOUSEBUTTONDOWN, x, y);
  run(0.05);
  const SDL_Color down = pixel(x, y);
  EXPECT_NE(normal.r + normal.g + normal.b, down.r + down.g + down.b);
  push_mouse(SDL_MOUSEBUTTONUP, x, y);
  run(0.05);
}

TEST_F(WindowTest, ATweenedObjectIsDrawnWhereItsTransformSays) {
  engine::GameObject* chip = nullptr;
  engine::world().register_scene("S", [&](engine::Scene& s) {
    auto* root = scenes::canvas(s);
    auto* img = scenes::image(root, "Chip", "", {-600, 0, 80, 80});
    img->set_color(engine::Color::red());
    chip = img->gameObject();
  });
  engine::world().load_scene("S");
  run(0.1);
  engine::tween::move(chip, {500, 200, 0}, engine::Seconds(0.5));
  // Running 1 second for a 0.5 second tween leaves time for the last position to be drawn before
  // the sample.
  run(1);
  const auto [x, y] = window_->to_window({500, 200});
  const SDL_Color at = pixel(x, y);
  EXPECT_GT(at.r, 200);
  EXPECT_LT(at.g, 60);
  const auto [ox, oy] = window_->to_window({-600, 0});
  EXPECT_LT(pixel(ox, oy).r, 100);  // the old place is empty again
}

TEST_F(WindowTest, ToastsQueueAndTheClipboardIsTheSystems) {
  engine::world().load_scene("Login");
  run(0.1);
  engine::platform().toast("Points sent");
  engine::platform().toast("Press again to exit");
  run(0.1);
  EXPECT_EQ(window_->shown_toast(), "Points sent") << "the second waits for the first";
  // At 0.1 s the first toast is up, at 2.7 s it must have given way to the second, and at 5.3 s
  // both must be gone. A change to how long a toast stays has to keep to these three points.
  run(2.6);
  EXPECT_EQ(window_->shown_toast(), "Press again to exit");
  run(2.6);
  EXPECT_EQ(window_->shown_toast(), "");
  engine::platform().set_clipboard("VQ1234567890");
  // Reading through SDL rather than the platform object shows that the text left the engine. SDL
  // hands over a copy that the caller must release with SDL_free.
  char* copied = SDL_GetClipboardText();
  EXPECT_STREQ(copied, "VQ1234567890");
  SDL_free(copied);
}

TEST_F(WindowTest, AnUnchangedFrameDrawsNothing) {
  engine::world().register_scene("S", [](engine::Scene& s) { scenes::text(scenes::canvas(s), "T", "still", {0, 0, 400, 80}); });
  engine::world().load_scene("S");
  // Lets the first draws of the new scene finish before the counter is read, otherwise they would
  // count as redraws of an unchanged frame.
  run(0.2);
  const auto before = window_->frames_drawn();
  run(1);
  EXPECT_EQ(window_->frames_drawn(), before);
}

}  // namespace

namespace {

class DesktopHabitsTest : public WindowTest {
 protected:
  static void push_window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }
  static void push_key_mod(SDL_Keycode k, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
};

// Counts the frames in which a scene script sees Escape go down. It stays at 0 when the front end
// spends the key on closing a panel, which is how the tests tell the two uses apart.
struct BackKey : engine::Component {
  int presses = 0;
  void Update() override { presses += engine::Input::GetKeyDown(engine::KeyCode::Escape) ? 1 : 0; }
};

// Keeps the notifications in order, so a test can check that there were no extra ones as well as
// that the right ones came.
struct PauseLog : engine::Component {
  std::vector<bool> seen;
  void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

// A scene with a tile behind a full-canvas panel, as the lobby's Profile lies over its games.
struct PanelScene {
  // The pointers are set by build and belong to the world's scene, so they are good only until
  // that scene goes. The button callbacks capture this object's address, so it must not be moved
  // or copied from while they can still run.
  BackKey* back = nullptr;
  engine::GameObject* panel = nullptr;
  engine::Button* tile = nullptr;
  engine::Button* inner = nullptr;
  int tile_clicks = 0, inner_clicks = 0, closes = 0;

  void build(engine::Scene& s, bool with_close) {
    auto* root = scenes::canvas(s);
    back = root->AddComponent<BackKey>();
    tile = scenes::button(root, "GameTile", "Game", {-600, 0, 300, 300}, [this] { ++tile_clicks; });
    // The holder's first child is the panel itself, and that is the object the tests show and
    // hide. The box is then the panel's first child, which the child(0) calls below depend on, so
    // nothing may be created under the panel before it.
    panel = scenes::panel_holder(root, "ProfilePanel")->child(0);
    scenes::panel(panel, "Box", {0, 0, 1200, 800}, true, "panel");
    inner = scenes::button(panel->child(0), "Avatar", "Avatar", {0, 0, 200, 100}, [this] { ++inner_clicks; });
    if (with_close) {
      // The same closure serves the close button and the registered close action, so closes goes
      // up whichever way the panel is shut. Without with_close no action is registered, and the
      // panel can disappear while closes stays at 0.
      auto close = [this] {
        ++closes;
        panel->SetActive(false);
      };
      scenes::button(panel->child(0), "CloseProfileBtn", "Close", {500, 330, 160, 70}, close);
      scenes::closes_with(panel, close);
    }
  }
};

TEST_F(DesktopHabitsTest, EscapeClosesTheTopPanelFirstAndOnlyThenIsTheBackKey) {
  for (const bool with_close : {true, false}) {
    SCOPED_TRACE(with_close ? "by its close button" : "hidden");
    PanelScene ps;
    engine::world().register_scene("S", [&](engine::Scene& s) { ps.build(s, with_close); });
    engine::world().load_scene("S");
    run(0.1);
    ps.panel->SetActive(true);
    run(0.1);
    push_key(SDLK_ESCAPE);
    run(0.1);
    EXPECT_FALSE(ps.panel->activeSelf());
    EXPECT_EQ(ps.closes, with_close ? 1 : 0);
    // The first Escape was used up by the panel, so the scene has not seen it. Only the second,
    // with no panel left to close, gets through.
    EXPECT_EQ(ps.back->presses, 0);
    push_key(SDLK_ESCAPE);
    run(0.1);
    EXPECT_EQ(ps.back->presses, 1);
    // The scene's callbacks point into ps, which ends with this pass of the loop, so the scene is
    // cleared before that. It also lets the next pass register "S" afresh.
    engine::world().reset();
  }
}

// Escape closes by what the panel registered, whatever its buttons are called: a dialog
// open inside a panel first, then the panel; a button named like a way back is left alone.
TEST_F(DesktopHabitsTest, EscapeClosesByTheRegisteredActionTopDialogFirst) {
  engine::GameObject *panel = nullptr, *dialog = nullptr;
  std::vector<std::string> done;
  engine::world().register_scene("S", [&](engine::Scene& s) {
    auto* root = scenes::canvas(s);
    panel = scenes::panel_holder(root, "SafePanel")->child(0);
    engine::GameObject* box = scenes::panel(panel, "SafeBox", {0, 0, 1200, 800}, true, "panel");
    // This button and the hint button further down are decoys. Each would add its own entry to the
    // list if Escape picked a button by its name or label.
    scenes::button(box, "BackToListBtn", "Back", {0, -300, 200, 80}, [&] { done.push_back("back to the list"); });
    scenes::button(box, "SafeExit", "Exit", {500, 330, 160, 70}, [&] {
      done.push_back("panel closed");
      panel->SetActive(false);
    });
    scenes::closes_with(panel, [&] {
      done.push_back("panel closed");
      panel->SetActive(false);
    });
    dialog = scenes::panel(panel, "PinDialog", {0, 0, 600, 300}, false, "panel");
    scenes::button(dialog, "CloseHintBtn", "Close hint", {0, -100, 200, 60}, [&] { done.push_back("hint closed"); });
    scenes::closes_with(dialog, [&] {
      done.push_back("dialog closed");
      dialog->SetActive(false);
    });
  });
  engine::world().load_scene("S");
  run(0.1);
  panel->SetActive(true);
  dialog->SetActive(true);
  run(0.1);
  // The world runs between the two presses, so the second Escape finds the dialog already hidden
  // and falls to the panel.
  for (int i = 0; i < 2; ++i) {
    push_key(SDLK_ESCAPE);
    run(0.1);
  }
  // Comparing the whole list checks the order and also that neither decoy ran and nothing closed
  // twice.
  EXPECT_EQ(done, (std::vector<std::string>{"dialog closed", "panel closed"}));
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(DesktopHabitsTest, APanelTakesTheClicksAndBlocksTheSceneBehindIt) {
  PanelScene ps;
  engine::world().register_scene("S", [&](engine::Scene& s) { ps.build(s, true); });
  engine::world().load_scene("S");
  run(0.1);
  ps.panel->SetActive(true);
  run(0.1);
  push_click(ps.tile->gameObject());  // outside the panel's box, but the panel is shown
  run(0.1);
  EXPECT_EQ(ps.tile_clicks, 0);
  push_click(ps.inner->gameObject());
  run(0.1);
  EXPECT_EQ(ps.inner_clicks, 1);
  ps.panel->SetActive(false);
  run(0.1);
  // The same click that was blocked above now counts, which shows that the panel was what stopped
  // it and not a wrong position.
  push_click(ps.tile->gameObject());
  run(0.1);
  EXPECT_EQ(ps.tile_clicks, 1);
}

TEST_F(DesktopHabitsTest, ADropDownTakesTheClicksInItsAreaAndLetsTheOthersThrough) {
  int tile = 0, behind = 0, item = 0;
  engine::GameObject* menu = nullptr;
  engine::world().register_scene("S", [&](engine::Scene& s) {
    auto* root = scenes::canvas(s);
    scenes::button(root, "Tile", "Tile", {-600, 0, 300, 300}, [&] { ++tile; });
    scenes::button(root, "Exit", "Exit", {600, 0, 400, 400}, [&] { ++behind; });
    // The menu has the same rectangle as Exit and is created after it, so it lies on top and Exit
    // can be reached only once the menu is gone.
    menu = scenes::panel(root, "Menu", {600, 0, 400, 400}, true, "panel");
    // Switches off the blocking outside the menu's area, so Tile at x = -600 still gets its click
    // while the menu is open.
    menu->AddComponent<engine::Modal>()->set_blocks_outside(false);
    scenes::button(menu, "Sound", "Sound", {0, 150, 300, 80}, [&] { ++item; });
  });
  engine::world().load_scene("S");
  run(0.1);
  push_click(engine::world().find("Tile"));
  run(0.1);
  push_click(engine::world().find("Sound"));
  run(0.1);
  // The click lands on the menu's centre at y = 0. Sound covers y from 110 to 190, so the click
  // hits bare menu and must reach neither Sound nor Exit.
  push_click(menu);  // the menu's own area, over Exit
  run(0.1);
  EXPECT_EQ(tile, 1);
  EXPECT_EQ(item, 1);
  EXPECT_EQ(behind, 0);
  // No close action was registered for this menu, so Escape is expected simply to hide it.
  push_key(SDLK_ESCAPE);
  run(0.1);
  EXPECT_FALSE(menu->activeSelf());
  push_click(engine::world().find("Exit"));
  run(0.1);
  EXPECT_EQ(behind, 1);
}

TEST_F(DesktopHabitsTest, OnlyMinimisingIsTheBackgroundAndNothingIsDrawnThen) {
  PauseLog* log = nullptr;
  engine::Text* clock = nullptr;
  engine::world().register_scene("S", [&](engine::Scene& s) {
    auto* root = scenes::canvas(s);
    log = root->AddComponent<PauseLog>();
    clock = scenes::text(root, "Clock", "0", {0, 0, 400, 80});
  });
  engine::world().load_scene("S");
  run(0.1);
  // Losing and regaining focus leaves the window visible, so it must neither pause the scene nor
  // count as background.
  push_window(SDL_WINDOWEVENT_FOCUS_LOST);
  run(0.1);
  push_window(SDL_WINDOWEVENT_FOCUS_GAINED);
  run(0.1);
  EXPECT_TRUE(log->seen.empty());
  EXPECT_FALSE(window_->in_background());

  push_window(SDL_WINDOWEVENT_MINIMIZED);
  run(0.1);
  EXPECT_TRUE(window_->in_background());
  // Read after the run that handles the minimising, so a frame drawn on the way down is not
  // counted. The nine label changes below would each call for a redraw in a visible window.
  const auto drawn = window_->frames_drawn();
  for (int i = 1; i < 10; ++i) {
    clock->set_text(std::to_string(i));
    run(0.05);
  }
  EXPECT_EQ(window_->frames_drawn(), drawn);
  push_window(SDL_WINDOWEVENT_RESTORED);
  run(0.1);
  EXPECT_GT(window_->frames_drawn(), drawn);
  EXPECT_EQ(log->seen, (std::vector<bool>{true, false}));
}

TEST_F(DesktopHabitsTest, TabAndShiftTabMoveBetweenTheFieldsOfTheShownForm) {
  engine::InputField *id = nullptr, *pass = nullptr, *behind = nullptr;
  engine::world().register_scene("S", [&](engine::Scene& s) {
    auto* root = scenes::canvas(s);
    // This field is created first but lies outside the modal form, so Tab must skip it even though
    // it is active.
    behind = scenes::input(root, "Search", "Search", {0, 450, 600, 80});
    auto* form = scenes::panel(root, "Form", {0, 0, 1920, 1080}, true);
    form->AddComponent<engine::Modal>();
    id = scenes::input(form, "PlayerID", "ID", {0, 100, 600, 80});
    pass = scenes::input(form, "Password", "Password", {0, -100, 600, 80}, engine::ContentType::Password);
  });
  engine::world().load_scene("S");
  run(0.1);
  // With nothing focused the first Tab picks the first field. The third wraps from the last back
  // to the first, and the first Shift+Tab wraps the other way, from PlayerID to Password.
  const struct {
    Uint16 mod;
    engine::InputField* then;
  } steps[] = {{KMOD_NONE, id}, {KMOD_NONE, pass}, {KMOD_NONE, id}, {KMOD_LSHIFT, pass}, {KMOD_LSHIFT, id}};
  for (const auto& s : steps) {
    push_key_mod(SDLK_TAB, s.mod);
    run(0.05);
    EXPECT_TRUE(s.then->is_focused());
    EXPECT_FALSE(behind->is_focused());
  }
  // The last step left the focus on PlayerID, so the text must land there.
  push_text("7");
  run(0.05);
  EXPECT_EQ(id->text(), "7");
  push_key(SDLK_TAB);
  run(0.05);
  EXPECT_EQ(id->text(), "7");  // the edit ended as the focus moved on
  EXPECT_TRUE(pass->is_focused());
}

// The average colour of a canvas box in a fresh screenshot.
class LookTest : public WindowTest {
 protected:
  // Takes a new screenshot and reads the single pixel the canvas point maps to, so the caller has
  // to run the world first for a change to show.
  SDL_Color colour_at(engine::Vec2 canvas) {
    const auto [x, y] = window_->to_window(canvas);
    return pixel(x, y);
  }
};

// A turned square covers its own diamond and nothing beyond it, at every frame of a turn; a
// see-through veil mixes its colour with what lies under it.
TEST_F(LookTest, ATurnedFillCoversItsShapeAndAVeilLetsTheSceneThrough) {
  engine::Image *square = nullptr, *veil = nullptr;
  engine::world().register_scene("S", [&](engine::Scene& s) {
    auto* root = scenes::canvas(s);
    // The black floor gives a known dark colour wherever the square does not reach. Objects are
    // drawn in the order they are created, so Veil must come after Under to tint it.
    scenes::image(root, "Floor", "", {0, 0, 1920, 1080})->set_color({0, 0, 0, 1});
    square = scenes::image(root, "Square", "", {-400, 0, 400, 400});
    square->set_color({1, 0, 0, 1});
    scenes::image(root, "Under", "", {500, 0, 400, 400})->set_color({1, 1, 1, 1});
    veil = scenes::image(root, "Veil", "", {500, 0, 400, 400});
    veil->set_color({0, 0, 1, 0.5f});
  });
  engine::world().load_scene("S");
  run(0.1);
  for (const float angle : {0.f, 30.f, 45.f}) {
    SCOPED_TRACE(angle);
    square->gameObject()->rect().euler = {0, 0, angle};
    run(0.1);
    // A ray from the centre along x meets the side of the half-width 200 square at 200 /
    // cos(angle), which holds up to 45 degrees: 200, then 230.9, then 282.8. The samples sit 8
    // units to either side of that edge, so a fill that is too large or too small by more than the
    // margin fails.
    const float r = 200 / std::cos(angle * 3.14159265f / 180);  // the reach along x
    EXPECT_GT(colour_at({-400, 0}).r, 200);
    EXPECT_GT(colour_at({-400 + r - 8, 0}).r, 200);
    EXPECT_LT(colour_at({-400 + r + 8, 0}).r, 40);
  }
  // The unturned corner lies outside the square at 45 degrees.
  EXPECT_LT(colour_at({-400 + 190, 190}).r, 40);
  const SDL_Color mixed = colour_at({500, 0});
  // Half-transparent blue over white gives red 0.5 * 0 + 0.5 * 255 = 127.5, while blue stays at
  // 255. The tolerance of 12 allows for rounding.
  EXPECT_NEAR(mixed.r, 128, 12);
  EXPECT_NEAR(mixed.b, 255, 12);
}

TEST_F(LookTest, TheFramesOfOneFlipBookShareTheirColourAndOnlyTheirTagChanges) {
  engine::Image* bg = nullptr;
  engine::world().register_scene("S", [&](engine::Scene& s) {
    auto* root = scenes::canvas(s);
    bg = scenes::image(root, "Background", "ft_bg_0", {0, 0, 1920, 1080});
    scenes::text(root, "Balance", "Balance 100", {0, 300, 600, 80});
  });
  engine::world().load_scene("S");
  run(0.1);
  // This point is clear of the balance text, which covers y from 260 to 340, and must also stay
  // clear of the tag's corner, or the comparison at the end would see the tag change.
  const SDL_Color first = colour_at({300, -200});
  run(0.1);
  const auto drawn = window_->frames_drawn();
  const auto pixels = window_->pixels_drawn();
  for (int f = 1; f < 12; ++f) {
    bg->set_sprite("ft_bg_" + std::to_string(f));
    run(1.0 / 12);
  }
  // The loop sets frames 1 to 11 and runs one step for each, so 11 changes must give 11 draws,
  // with none merged and none extra.
  EXPECT_EQ(window_->frames_drawn() - drawn, 11u);
  // Each frame redraws the tag's corner, not the window.
  EXPECT_LT(window_->pixels_drawn() - pixels, 11u * 960 * 540 / 20);
  const SDL_Color last = colour_at({300, -200});
  EXPECT_EQ(first.r, last.r);
  EXPECT_EQ(first.g, last.g);
  EXPECT_EQ(first.b, last.b);
}

TEST_F(LookTest, ALabelsTextIsRenderedWhenItChangesNotEachFrame) {
  engine::Text* count = nullptr;
  engine::GameObject* ball = nullptr;
  engine::world().register_scene("S", [&](engine::Scene& s) {
    auto* root = scenes::canvas(s);
    scenes::text(root, "Title", "Roulette", {0, 400, 800, 80});
    count = scenes::text(root, "Count", "0", {0, 0, 400, 80});
    ball = scenes::image(root, "Ball", "ball", {-600, -300, 40, 40})->gameObject();
  });
  engine::world().load_scene("S");
  run(0.1);
  const auto drawn = window_->frames_drawn();
  const auto rendered = window_->texts_rendered();
  for (int i = 1; i <= 30; ++i) {
    // The ball goes from x = -580 to 0 in steps of 20, so each frame has a change to draw even
    // when no text changes.
    ball->rect().position.x = -600.f + 20.f * static_cast<float>(i);  // a redraw each frame
    // The label changes at i = 10, 20 and 30, to "1", "2" and "3". The title and the unchanged
    // count must be reused in the other frames, which is why 30 draws may render only 3 texts.
    if (i % 10 == 0) count->set_text(std::to_string(i / 10));
    run(1.0 / 60);
  }
  EXPECT_GE(window_->frames_drawn() - drawn, 30u);
  EXPECT_EQ(window_->texts_rendered() - rendered, 3u);  // the count's three new values
}

TEST_F(LookTest, AButtonsLabelDrawsAboveItsOwnImageAndCardsShowTheirFace) {
  // The description is registered before the scene loads, so the card image can find its rank and
  // suit when it is drawn.
  engine::describe_sprite("test_card_7h", {engine::StandIn::Kind::CardFace, "7♥", true});
  engine::world().register_scene("S", [&](engine::Scene& s) {
    auto* root = scenes::canvas(s);
    auto* ok = scenes::button(root, "BetOkBtn", "BET OK", {-400, 0, 600, 300});
    // The black image is a child of the button with the button's full size, so it would hide the
    // label completely if the label were not drawn above it.
    auto* cover = scenes::image(ok->gameObject(), "BetOkImg", "bet_ok", {0, 0, 600, 300});
    cover->set_color(engine::Color::black());
    ok->label()->set_color(engine::Color::white());
    ok->label()->set_font_size(200);
    scenes::image(root, "Card", "test_card_7h", {400, 0, 300, 420});
  });
  engine::world().load_scene("S");
  run(0.1);
  // Some white of the label shows over the black image.
  const auto file = folder_ / "label.png";
  ASSERT_TRUE(window_->save_png(file));
  SDL_Surface* s = IMG_Load(file.string().c_str());
  ASSERT_NE(s, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  // Counts the pixels in a box that satisfy the predicate. The corners are given as top left and
  // bottom right in canvas units: canvas y points up and window y down, so from must have the
  // larger y. Given the other way round, the loops do not run and the count is 0.
  auto count = [&](engine::Vec2 from, engine::Vec2 to, auto pred) {
    const auto [x0, y0] = window_->to_window(from);
    const auto [x1, y1] = window_->to_window(to);
    int n = 0;
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
      for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        n += pred(p[0], p[1], p[2]) ? 1 : 0;
      }
    return n;
  };
  // The box is the button's own rectangle, -400 plus or minus 300 by 0 plus or minus 150. Asking
  // for more than 200 near-white pixels needs real glyph strokes and not a few stray dots, and the
  // large font size leaves plenty of room.
  EXPECT_GT(count({-700, 150}, {-100, -150}, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; }), 200);
  // The card: mostly white, with red ink of its rank and suit.
  EXPECT_GT(count({250, 210}, {550, -210}, [](int r, int g, int b) { return r > 150 && g < 80 && b < 80; }), 100);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(s);
}

}  // namespace
