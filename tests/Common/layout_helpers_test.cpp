/*
 * Puts camera, scrolling, resizing and zoom helpers into a loaded scene and checks the sizes,
 * positions and flags they leave behind. Each test fills its scene in the callback given to build,
 * which loads it and runs two frames; time-dependent helpers are then driven with run_for. The
 * screen size is shared static state, so the fixture sets it before each test and puts it back
 * afterwards.
 */
#include "Common/CameraSize.h"

#include <gtest/gtest.h>

#include "Common/CameraAnimate.h"
#include "Common/KeepScreenActive.h"
#include "Common/ResizeGameObject.h"
#include "Common/Screen.h"
#include "Common/ScrollToLastObject.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "Common/zoom.h"

namespace {

using engine::Seconds;

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::world().reset();
    fake_ = &engine::install_fake_platform();
    Screen::width = 1920;
    Screen::height = 1080;
  }
  void TearDown() override {
    engine::world().reset();
    Screen::width = 1920;
    Screen::height = 1080;
  }
  // Builds one scene so the objects wake together, as a scene file's do.
  void build(std::function<void(engine::Scene&)> fn) {
    // The callbacks capture the test's locals by reference, so this scene must not be loaded again
    // once the test body has ended.
    engine::world().register_scene("S", std::move(fn));
    engine::world().load_scene("S");
    engine::world().step();
    engine::world().step();
  }
  engine::FakePlatform* fake_ = nullptr;
};

TEST_F(LayoutTest, CameraFitsTheRinkOnWideAndNarrowScreens) {
  // Rink 16 x 10 (ratio 1.6).
  const struct { int w, h; float size; } cases[] = {
      {1920, 1080, 5.f},                   // wider than the rink: half its height
      {1080, 1920, (1.6f / 0.5625f) * 5.f},  // narrower: grown until the width fits
  };
  for (const auto& c : cases) {
    // Clears the previous case's camera and rink. It also puts the screen back to 1920 x 1080, so
    // the case's own size has to be written after this call and before build.
    SetUp();
    Screen::width = c.w;
    Screen::height = c.h;
    Camera* main = nullptr;
    build([&](engine::Scene& s) {
      main = s.create("Main Camera")->AddComponent<Camera>();
      auto* rink = s.create("rink");
      rink->rect().size = {16, 10};
      s.create("fitter")->AddComponent<CameraSize>()->rink = rink;
    });
    EXPECT_NEAR(main->orthographicSize, c.size, 1e-4) << c.w;
    const auto box = CameraSize::OrthographicBounds(*main);
    EXPECT_NEAR(box.size.y, 2 * c.size, 1e-4);
    // In the narrow case the half height is 1.6 / 0.5625 * 5 = 14.22, so the box is 28.44 high and
    // 28.44 * 0.5625 = 16 wide, exactly the rink's width.
    EXPECT_NEAR(box.size.x, 2 * c.size * static_cast<float>(c.w) / static_cast<float>(c.h), 1e-3);
  }
}

// Here CameraSize sits on the camera's own object and fits the width alone: half height 4.5 gives
// a view 9 high and 16 wide, less than the rink's height of 10.
TEST_F(LayoutTest, OwnCameraTakesTheRinkWidth) {
  Camera* own = nullptr;
  build([&](engine::Scene& s) {
    auto* rink = s.create("rink");
    rink->rect().size = {16, 10};
    auto* obj = s.create("Main Camera");
    own = obj->AddComponent<Camera>();
    obj->AddComponent<CameraSize>()->rink = rink;
  });
  EXPECT_NEAR(own->orthographicSize, 16.f * 1080 / 1920 / 2, 1e-4);  // replaces the wake step's value
}

TEST_F(LayoutTest, ScrollsToTheLastItemOverItsDuration) {
  engine::GameObject* content = nullptr;
  build([&](engine::Scene& s) {
    auto* view = s.create("list");
    view->rect().size = {400, 300};
    content = view->create_child("content");
    auto* last = content->create_child("last");
    last->rect().position = {0, 800, 0};
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->set_content(content);
    auto* helper = view->AddComponent<ScrollToLastObject>();
    helper->scrollRect = scroll;
    helper->lastobject = last;
    helper->scrollSpeed = Seconds(1);
  });
  // Target y = 800 - 300; halfway through the second the content is about halfway there.
  engine::world().run_for(Seconds(0.5));
  // The tolerance leaves room for the easing of single frames and for the two frames build has
  // already run.
  EXPECT_NEAR(content->rect().position.y, 250, 20);
  // By now 1.1 s have passed, more than the one second set above, so the content must rest exactly
  // on the target without overshooting.
  engine::world().run_for(Seconds(0.6));
  EXPECT_FLOAT_EQ(content->rect().position.y, 500);
}

TEST_F(LayoutTest, LastItemInsideTheViewportScrollsToZero) {
  engine::GameObject* content = nullptr;
  build([&](engine::Scene& s) {
    auto* view = s.create("list");
    view->rect().size = {400, 300};
    content = view->create_child("content");
    // Starts away from zero so that the final check proves a real move back to the top.
    content->rect().position = {0, 120, 0};
    auto* last = content->create_child("last");
    last->rect().position = {0, 50, 0};  // world y 170, inside the 300 high view
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->set_content(content);
    auto* helper = view->AddComponent<ScrollToLastObject>();
    helper->scrollRect = scroll;
    helper->lastobject = last;
  });
  // scrollSpeed is left at its default here, so this wait has to outlast the default duration.
  engine::world().run_for(Seconds(5.1));
  EXPECT_FLOAT_EQ(content->rect().position.y, 0);
}

TEST_F(LayoutTest, SmallHelpers) {
  engine::GameObject* sized = nullptr;
  engine::Animator* cam_anim = nullptr;
  engine::Animator* zoom_anim = nullptr;
  zoom* button = nullptr;
  engine::Text* label = nullptr;
  build([&](engine::Scene& s) {
    s.create("awake")->AddComponent<KeepScreenActive>();
    sized = s.create("panel");
    auto* resize = s.create("resizer")->AddComponent<ResizeGameObject>();
    resize->sizer = sized;
    resize->widthPercentage = 0.5f;
    resize->heightPercentage = 0.25f;
    auto* cam = s.create("Main Camera");
    cam_anim = cam->AddComponent<engine::Animator>();
    cam_anim->add_state("Idle", Seconds(1), true);
    s.create("animate")->AddComponent<CameraAnimate>()->mainCameraAnimator = cam_anim;
    auto* zoom_cam = s.create("zoomcam");
    zoom_anim = zoom_cam->AddComponent<engine::Animator>();
    zoom_anim->add_state("Zoom", Seconds(1), true);
    auto* zb = s.create("zoom");
    label = zb->create_child("label")->AddComponent<engine::Text>();
    button = zb->AddComponent<zoom>();
    button->CamAnimation = zoom_cam;
  });
  EXPECT_EQ(fake_->sleep_timeout_calls, std::vector<engine::SleepTimeout>{engine::SleepTimeout::NeverSleep});
  // Half of 1920 is 960 and a quarter of 1080 is 270.
  EXPECT_EQ(sized->rect().size, (engine::Vec2{960, 270}));

  EXPECT_FALSE(cam_anim->GetBool("Play"));
  // The Play flag is off at first, on after one second and off again four seconds later, so both
  // waits matter.
  engine::world().run_for(Seconds(1));
  EXPECT_TRUE(cam_anim->GetBool("Play"));
  engine::world().run_for(Seconds(4));
  EXPECT_FALSE(cam_anim->GetBool("Play"));

  EXPECT_EQ(label->text(), "Zoom : ON");
  EXPECT_TRUE(zoom_anim->enabled());
  // The zoom starts on, so the first click turns it off; the label and the animator's enabled flag
  // must change together.
  button->ClickZoom();
  engine::world().step();
  EXPECT_EQ(label->text(), "Zoom : OFF");
  EXPECT_FALSE(zoom_anim->enabled());

  engine::LogCapture log;
  // Called on a component that belongs to no object, so getscreensize may use only the static
  // screen size. The text has no separator between its two halves.
  ResizeGameObject{}.getscreensize();
  EXPECT_TRUE(log.contains("The screen width is 1920The screen height is1080"));
}

// None of the references is set and the scene has no "Main Camera" either. Nothing is asserted
// about the result: the test passes if waking and six seconds of frames go by without a crash.
TEST_F(LayoutTest, MissingSceneReferencesDoNothing) {
  build([&](engine::Scene& s) {
    s.create("a")->AddComponent<CameraSize>();
    s.create("b")->AddComponent<ScrollToLastObject>();
    s.create("c")->AddComponent<ResizeGameObject>();
    s.create("d")->AddComponent<CameraAnimate>();
    s.create("e")->AddComponent<zoom>();
  });
  engine::world().run_for(Seconds(6));
  SUCCEED();
}

}  // namespace
