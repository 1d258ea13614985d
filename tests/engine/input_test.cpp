/*
 * Drives simulated keys and pointers through the engine's world and checks which components hear
 * of them. Input calls only queue an event; w.step() runs a frame that delivers it, so each test
 * queues, steps and then looks. The components record what they receive, in g_log or in a member,
 * and the order of those records is part of what is checked. The world and the log are shared, so
 * the fixture resets both before each test.
 */
#include "engine/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui.h"
#include "engine/world.h"

namespace {

using engine::Input;
using engine::KeyCode;

// Shared by the Spot components, so that one list shows the order of events across several
// objects.
std::vector<std::string> g_log;

// Takes one sample per frame, so a position in seen is the number of the frame since the component
// was added.
struct BackWatcher : engine::Component {
  std::vector<bool> seen;
  void Update() override { seen.push_back(Input::GetKeyDown(KeyCode::Escape)); }
};

// Listens through both the pointer and the mouse interface and puts its object's name before each
// entry, which tells who was hit and which interface came first.
struct Spot : engine::Component, engine::PointerHandler, engine::MouseHandler {
  void OnPointerDown(const engine::PointerEventData&) override { g_log.push_back(name() + ".down"); }
  void OnPointerUp(const engine::PointerEventData&) override { g_log.push_back(name() + ".up"); }
  void OnPointerExit(const engine::PointerEventData&) override { g_log.push_back(name() + ".exit"); }
  void OnPointerClick(const engine::PointerEventData&) override { g_log.push_back(name() + ".click"); }
  void OnMouseDown() override {
    const auto p = Input::mouse_position();
    // The cast cuts off fractions, which is harmless for the whole coordinates used here.
    g_log.push_back(name() + ".mouse@" + std::to_string(static_cast<int>(p.x)) + "," +
                    std::to_string(static_cast<int>(p.y)));
  }
  void OnMouseUpAsButton() override { g_log.push_back(name() + ".upAsButton"); }
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::world().reset();
    g_log.clear();
  }
  engine::World& w = engine::world();
};

TEST_F(InputTest, BackKeyIsDownOnlyInTheFrameItIsDelivered) {
  auto* watcher = w.create_object("Watcher")->AddComponent<BackWatcher>();
  w.step();
  Input::press_key(KeyCode::Escape);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "queued input waits for the next frame";
  w.step();
  w.step();
  // One entry for each step: nothing pressed yet, the frame that delivers the key, and the frame
  // after it.
  EXPECT_EQ(watcher->seen, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape)) << "a press is released the frame after";

  // A front end that flushes inside the frame still gets the key held for that whole frame.
  struct Flusher : engine::Component {
    bool held_in_update = false;
    void Update() override { held_in_update = Input::GetKey(KeyCode::Escape); }
  };
  auto* f = w.create_object("Flusher")->AddComponent<Flusher>();
  w.step();
  // The Poll hook runs before Update in the same frame, so the key pressed here must still be held
  // when the components update.
  const auto hook = w.add_hook(engine::FramePhase::Poll, [] {
    Input::press_key(KeyCode::Escape);
    Input::flush();
    // A second flush in one frame must not count as the next frame and release the key.
    Input::flush();  // as the engine's own delivery later in the same phase
  });
  w.step();
  // Left in place, the hook would press the key again in each later step.
  w.remove_hook(hook);
  EXPECT_TRUE(f->held_in_update);
  EXPECT_TRUE(watcher->seen.back());

  Input::press_key(KeyCode::Escape);
  w.reset();
  w.step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "input queued before a reset is dropped";
}

TEST_F(InputTest, TapReachesTheButtonThroughItsLabel) {
  auto* btn = w.create_object("LoginBtn");
  auto* b = btn->AddComponent<engine::Button>();
  auto* label = w.create_object("Text", btn);
  label->AddComponent<engine::Text>("LOGIN");
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  // The label has no click handler of its own; the tap has to climb to the Button on its parent
  // object.
  Input::tap(label);
  EXPECT_EQ(clicks, 0);
  w.step();
  EXPECT_EQ(clicks, 1);

  // A disabled button swallows the tap, so the count stays at 1.
  b->set_interactable(false);
  Input::tap(btn);
  w.step();
  EXPECT_EQ(clicks, 1);

  auto* field = w.create_object("Name")->AddComponent<engine::InputField>();
  Input::tap(field->gameObject());
  w.step();
  EXPECT_TRUE(field->is_focused());
}

TEST_F(InputTest, TapFlipsAToggle) {
  auto* t = w.create_object("Music")->AddComponent<engine::Toggle>();
  Input::tap(t->gameObject());
  w.step();
  EXPECT_TRUE(t->is_on());
}

TEST_F(InputTest, HoldGivesDownThenUpAndClickUnlessThePressSlidOff) {
  auto* spot = w.create_object("Spot");
  spot->AddComponent<Spot>();
  Input::pointer_down(spot);
  // Half a second of frames passes with the pointer held, and the down must be reported once and
  // not repeated.
  w.run_for(engine::Seconds(0.5));
  EXPECT_EQ(g_log, (std::vector<std::string>{"Spot.down"}));
  Input::pointer_up(spot);
  w.step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"Spot.down", "Spot.up", "Spot.click"}));

  g_log.clear();
  // The three events are queued for one frame and must arrive in the order given. The exit before
  // the release is what cancels the click.
  Input::pointer_down(spot);
  Input::pointer_exit(spot);
  Input::pointer_up(spot);
  w.step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"Spot.down", "Spot.exit", "Spot.up"}));
}

TEST_F(InputTest, TapAtAPointHitsOnlyTheTopmostCollider) {
  // Builds a named rectangle centred on pos, with a recorder and a collider. Higher order wins,
  // and for equal order the smaller z.
  auto make = [&](const char* name, engine::Vec3 pos, engine::Vec2 size, int order) {
    auto* o = w.create_object(name);
    o->rect().position = pos;
    o->rect().size = size;
    o->AddComponent<Spot>();
    o->AddComponent<engine::Collider2D>()->set_order(order);
    return o;
  };
  make("Table", {0, 0, 0}, {1000, 600}, 0);
  make("Andar", {-200, 0, 0}, {200, 200}, 1);
  make("Bahar", {200, 0, 5}, {200, 200}, 1);
  make("BaharFront", {200, 0, -1}, {100, 100}, 1);  // same order, nearer to the camera
  // Covers Andar with the highest order of all, so it would win each hit there if inactive objects
  // were not skipped.
  auto* hidden = make("Hidden", {-200, 0, 0}, {200, 200}, 9);
  hidden->SetActive(false);

  // Andar spans x from -300 to -100. At x = 120 the point is inside Bahar (100 to 300) but outside
  // BaharFront (150 to 250); at x = 200 both match and z decides, -1 before 5. Table reaches 500,
  // so x = 600 hits nothing.
  const struct {
    engine::Vec2 at;
    const char* hit;
  } cases[] = {
      {{-200, 50}, "Andar"},
      {{120, -80}, "Bahar"},
      {{200, 0}, "BaharFront"},
      {{450, 250}, "Table"},
      {{600, 0}, ""},
  };
  for (const auto& c : cases) {
    auto* hit = engine::raycast_2d(c.at);
    EXPECT_EQ(hit ? hit->name() : std::string(), c.hit) << c.at.x << "," << c.at.y;
  }

  int signalled = 0;
  w.find("Andar")->GetComponent<engine::Collider2D>()->onMouseUpAsButton.AddListener([&] { ++signalled; });
  Input::tap_at({-250, 10});
  w.step();
  // The mouse and pointer calls alternate, down before up, with the click last. Table lies under
  // the same point and must hear nothing.
  EXPECT_EQ(g_log, (std::vector<std::string>{"Andar.mouse@-250,10", "Andar.down", "Andar.upAsButton", "Andar.up",
                                             "Andar.click"}));
  EXPECT_EQ(signalled, 1);

  g_log.clear();
  Input::tap_at({600, 0});
  w.step();
  EXPECT_TRUE(g_log.empty());
}

TEST_F(InputTest, ColliderFollowsItsObjectsScale) {
  auto* parent = w.create_object("Board");
  parent->rect().scale = {2, 2, 1};
  auto* o = w.create_object("Cell", parent);
  o->rect().size = {10, 10};
  auto* c = o->AddComponent<engine::Collider2D>();
  // The parent's scale of 2 turns the 10 by 10 cell into 20 by 20, reaching 10 from the centre: 9
  // is inside and 11 is not.
  EXPECT_TRUE(c->contains({9, 9}));
  EXPECT_FALSE(c->contains({11, 0}));
}

}  // namespace
