#include "engine/window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::world().reset();
    engine::set_platform(std::make_unique<engine::DesktopPlatform>());
    engine::Preferences::reset_for_tests(folder_.path());
    window_ = std::make_unique<engine::WindowFrontEnd>(engine::WindowFrontEnd::Options{960, 540, true});
    if (!window_->ok()) GTEST_SKIP() << "no offscreen video here: " << window_->error();
  }
  void TearDown() override {
    window_.reset();
    engine::world().reset();
  }
  void run(double s) { engine::world().run_for(engine::Seconds(s)); }
  void push_click(engine::GameObject* obj) {
    const auto p = obj->world_position();
    const auto [x, y] = window_->to_window({p.x, p.y});
    push_mouse(SDL_MOUSEBUTTONDOWN, x, y);
    push_mouse(SDL_MOUSEBUTTONUP, x, y);
  }
  static void push_mouse(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(x);
    e.button.y = static_cast<Sint32>(y);
    SDL_PushEvent(&e);
  }
  static void push_key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
  }
  static void push_text(const char* t) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", t);
    SDL_PushEvent(&e);
  }
  // The colour at a window pixel of a fresh screenshot.
  SDL_Color pixel(float x, float y) {
    const auto file = folder_ / "shot.png";
    EXPECT_TRUE(window_->save_png(file));
    SDL_Surface* s = IMG_Load(file.string().c_str());
    SDL_Color c{0, 0, 0, 0};
    if (!s) return c;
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
    for (int i = 0; i < rgba->w * rgba->h && !varied; i += 97) varied = p[i] != p[0];
    EXPECT_TRUE(varied);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
  }
}

TEST_F(WindowTest, AClickAtTheDrawnLoginButtonPressesItAndTypingFillsTheFields) {
  scenes::register_all();
  engine::world().load_scene("Login");
  ASSERT_TRUE(engine::world().run_until(
      [] {
        auto* b = engine::world().find("LoginBtn");
        return b && b->activeInHierarchy();
      },
      engine::Seconds(5)));
  auto* id = engine::world().find("PlayerID")->GetComponent<engine::InputField>();
  push_click(id->gameObject());
  run(0.1);
  push_text("12345");
  push_text("67890");
  push_key(SDLK_RETURN);
  run(0.1);
  EXPECT_EQ(id->text(), "1234567890");

  auto* login = engine::world().find("LoginBtn")->GetComponent<engine::Button>();
  int clicks = 0;
  login->onClick.AddListener([&clicks] { ++clicks; });
  push_click(login->gameObject());
  run(0.1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, EscapeIsTheBackKeyAndAPressedButtonLooksDifferent) {
  struct Back : engine::Component {
    int presses = 0;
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

  const auto [x, y] = window_->to_window({-250, 0});
  const SDL_Color normal = pixel(x, y);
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
  run(1);
  const auto [x, y] = window_->to_window({500, 200});
  const SDL_Color at = pixel(x, y);
  EXPECT_GT(at.r, 200);
  EXPECT_LT(at.g, 60);
  const auto [ox, oy] = window_->to_window({-600, 0});
  EXPECT_LT(pixel(ox, oy).r, 100);  // the old place is empty again
}

TEST_F(WindowTest, AnUnchangedFrameDrawsNothing) {
  engine::world().register_scene("S", [](engine::Scene& s) { scenes::text(scenes::canvas(s), "T", "still", {0, 0, 400, 80}); });
  engine::world().load_scene("S");
  run(0.2);
  const auto before = window_->frames_drawn();
  run(1);
  EXPECT_EQ(window_->frames_drawn(), before);
}

}  // namespace
