/*
 * Drives the one shared engine world frame by frame and checks which component callbacks ran, in
 * what order and on which step. Scenes are registered as builder functions; load_scene only asks
 * for one, and the next step carries the load out at the end of its frame. A test therefore steps
 * once to get the objects and again to see Start and Update. The world and the event list are
 * global, so both are reset before a fixture test begins. The routine tests reuse these scenes,
 * with a Probe as the routine's owner, and move time with run_for.
 */
#include "engine/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace {

using namespace std::chrono_literals;

// One list for all Probes, so it shows the order of callbacks across objects and not just within
// one.
std::vector<std::string> g_events;

// Update is counted rather than listed: the list then stays the same length however many frames
// run, and tests can compare it whole.
struct Probe : engine::Component {
  std::string tag;
  explicit Probe(std::string t) : tag(std::move(t)) {}
  void Awake() override { g_events.push_back(tag + ".Awake"); }
  void OnEnable() override { g_events.push_back(tag + ".OnEnable"); }
  void Start() override { g_events.push_back(tag + ".Start"); }
  void Update() override { ++updates; }
  void OnDisable() override { g_events.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_events.push_back(tag + ".OnDestroy"); }
  int updates = 0;
};

// The static outlives any one object. It is a weak reference, so it reads as empty once the object
// is destroyed, without an OnDestroy to clear it.
struct Singletonish : engine::Component {
  static inline engine::Weak<Singletonish> Instance;
  void Awake() override { Instance = this; }
};

// Throws in both callbacks, which lets a test see that Update is still called after Start has
// failed.
struct Thrower : engine::Component {
  void Start() override { throw std::runtime_error("boom in Start"); }
  void Update() override { throw std::runtime_error("boom in Update"); }
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset runs before the list is cleared, so that events from objects it tears down cannot leak
    // into the next test.
    engine::world().reset();
    g_events.clear();
    engine::world().register_scene("A", [](engine::Scene& s) { s.create("a")->AddComponent<Probe>("a"); });
    engine::world().register_scene("B", [](engine::Scene& s) {
      auto* b = s.create("b");
      b->AddComponent<Probe>("b");
      b->create_child("hidden")->AddComponent<Probe>("h");
      // The child is hidden while the builder still runs. Its Probe has not woken by then, so it
      // logs nothing until a test shows it.
      b->find_child("hidden")->SetActive(false);
    });
  }
  engine::World& w = engine::world();
};

TEST_F(WorldTest, LifecycleRunsInEngineOrder) {
  w.load_scene("A");
  EXPECT_TRUE(g_events.empty()) << "loads wait for the end of the frame";
  w.step();
  // The load comes after this frame's Start and Update, which is why the new object has woken but
  // not started.
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  w.step();
  EXPECT_EQ(g_events.back(), "a.Start");
  auto* p = w.find("a")->GetComponent<Probe>();
  EXPECT_EQ(p->updates, 1) << "Start runs before the first Update, in the same frame";
  // Deactivation acts at once: OnDisable is in the list before any further step.
  w.find("a")->SetActive(false);
  EXPECT_EQ(g_events.back(), "a.OnDisable");
  w.step();
  EXPECT_EQ(p->updates, 1);
}

TEST_F(WorldTest, SingleLoadDestroysEveryOldObjectBeforeAnyNewOneWakes) {
  w.load_scene("A");
  w.step();
  w.step();
  // Drops the events of loading A, leaving only those of the change from A to B.
  g_events.clear();
  w.load_scene("B");
  w.step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy", "b.Awake", "b.OnEnable"}))
      << "an inactive object does not wake until it is shown";
  EXPECT_EQ(w.active_scene_name(), "B");
  // Showing the object wakes and enables it within this call; no step is needed.
  w.find("b")->find_child("hidden")->SetActive(true);
  EXPECT_EQ(g_events.back(), "h.OnEnable");
}

TEST_F(WorldTest, AdditiveLoadKeepsTheActiveSceneAndUnloadIsDeferred) {
  w.load_scene("A");
  w.step();
  w.load_scene("B", engine::LoadMode::Additive);
  w.step();
  EXPECT_EQ(w.active_scene_name(), "A");
  EXPECT_TRUE(w.is_loaded("B"));
  // An additive load leaves A active, so B is made active by hand before A goes.
  w.set_active_scene("B");
  w.unload_scene("A");
  EXPECT_TRUE(w.is_loaded("A"));
  w.step();
  EXPECT_FALSE(w.is_loaded("A"));
  EXPECT_EQ(w.active_scene_name(), "B");
  w.unload_scene("A");  // not loaded: nothing happens
  w.step();
  EXPECT_EQ(w.loaded_scenes().size(), 1u);
}

TEST_F(WorldTest, UnknownSceneLogsAndChangesNothing) {
  w.load_scene("A");
  w.step();
  // Capturing starts after A has loaded, so the lines found come from the two unknown names.
  engine::LogCapture log;
  for (const char* name : {"Dorovoz", "Rirad"}) w.load_scene(name);
  w.step();
  EXPECT_EQ(w.active_scene_name(), "A");
  EXPECT_TRUE(log.contains("Dorovoz"));
  EXPECT_TRUE(log.contains("Rirad"));
}

TEST_F(WorldTest, KeptObjectsSurviveLoadsAndStaticsReadNoneAfterDestroy) {
  w.register_scene("K", [](engine::Scene& s) { s.create("socket")->AddComponent<Singletonish>(); });
  w.load_scene("K");
  w.step();
  // Without this mark the single load of A would destroy the socket along with the rest of K.
  w.keep_across_loads(w.find("socket"));
  w.load_scene("A");
  w.step();
  ASSERT_TRUE(Singletonish::Instance);
  EXPECT_NE(w.find("socket"), nullptr);
  w.destroy(w.find("socket"));
  EXPECT_TRUE(Singletonish::Instance) << "destroy waits for the end of the frame";
  w.step();
  EXPECT_FALSE(Singletonish::Instance);
  EXPECT_EQ(w.find("socket"), nullptr);
}

TEST_F(WorldTest, ExceptionsAreLoggedAndTheFrameGoesOn) {
  w.register_scene("T", [](engine::Scene& s) {
    s.create("t")->AddComponent<Thrower>();
    s.create("p")->AddComponent<Probe>("p");
  });
  w.load_scene("T");
  engine::LogCapture log;
  w.step();
  w.step();
  w.step();
  EXPECT_TRUE(log.contains("boom in Start"));
  EXPECT_TRUE(log.contains("boom in Update"));
  // The first step loads the scene and the other two update it, giving 2, although the Thrower
  // created before p throws in both.
  EXPECT_EQ(w.find("p")->GetComponent<Probe>()->updates, 2);
}

// Runs one change of the tree from inside a frame, once.
struct Changer : engine::Component {
  std::function<void()> change;
  void Update() override {
    // The field is emptied before the call, so the change runs once, and the callable stays alive
    // in c even if the field is assigned meanwhile.
    if (auto c = std::exchange(change, nullptr)) c();
  }
};

// The frame's list of components follows every kind of change, made inside a frame (seen
// from the next frame on) or between frames.
TEST_F(WorldTest, TheFrameListFollowsAddsRemovesAndActivity) {
  w.register_scene("C", [](engine::Scene& s) {
    s.create("changer")->AddComponent<Changer>();
    s.create("p")->AddComponent<Probe>("p");
    s.create("q")->AddComponent<Probe>("q");
  });
  w.load_scene("C");
  w.step();
  w.step();
  auto* changer = w.find("changer")->GetComponent<Changer>();
  engine::GameObject* p = w.find("p");
  engine::GameObject* q = w.find("q");
  Probe* pp = p->GetComponent<Probe>();
  Probe* qp = q->GetComponent<Probe>();
  ASSERT_EQ(pp->updates, 1);

  // Added and removed within one frame: woken and destroyed, never started or updated.
  g_events.clear();
  // Adding wakes the component at once, while destroy waits for the end of the frame. That gives
  // all four events in one step, with no Start between them.
  changer->change = [&] {
    auto* brief = p->AddComponent<Probe>("brief");
    w.destroy(brief);
  };
  w.step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"brief.Awake", "brief.OnEnable", "brief.OnDisable",
                                                "brief.OnDestroy"}));
  w.step();
  // One update before the change, one in its frame and one in the frame after: 3.
  EXPECT_EQ(pp->updates, 3);

  // Each row starts from the state the row before it left, so their order matters: "p comes back"
  // needs the p that was just hidden.
  const struct {
    const char* what;
    std::function<void()> change;
    int p_more, q_more;  // updates over the two frames after the change's frame
  } cases[] = {
      {"nothing changes", [] {}, 2, 2},
      {"p goes inactive", [&] { p->SetActive(false); }, 0, 2},
      {"p comes back", [&] { p->SetActive(true); }, 2, 2},
      {"q moves under inactive p", [&] { p->SetActive(false); q->set_parent(p); }, 0, 0},
      {"p comes back with q", [&] { p->SetActive(true); }, 2, 2},
      {"q is destroyed", [&] { w.destroy(q); }, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    changer->change = c.change;
    w.step();
    // Counting begins after the change's own frame, as p or q may or may not have run in it.
    const int p0 = pp->updates;
    // After q is destroyed qp no longer points at a live component, so it is read only in rows
    // that expect q to run.
    const int q0 = c.q_more > 0 ? qp->updates : 0;
    w.step();
    w.step();
    EXPECT_EQ(pp->updates - p0, c.p_more);
    if (c.q_more > 0) {
      EXPECT_EQ(qp->updates - q0, c.q_more);
    }
  }
  EXPECT_EQ(w.find("q"), nullptr);

  // Between frames too: a component added outside a frame starts in the next one.
  auto* late = w.find("p")->AddComponent<Probe>("late");
  w.step();
  EXPECT_EQ(late->updates, 1);
}

// ---- routines -------------------------------------------------------------

engine::Routine count_every(double seconds, int* out) {
  for (;;) {
    co_await engine::wait(engine::Seconds(seconds));
    ++*out;
  }
}

engine::Routine inner(std::vector<std::string>* log) {
  log->push_back("inner-start");
  co_await engine::next_frame();
  log->push_back("inner-end");
}

// Throws after its last entry, so the log shows that the body ran to the end before the failure.
engine::Routine outer(std::vector<std::string>* log) {
  log->push_back("outer-start");
  co_await inner(log);
  log->push_back("outer-end");
  throw std::runtime_error("late failure");
}

class RoutineTest : public WorldTest {
 protected:
  // Steps once, so the Probe is awake but has not started when a test hangs routines on it.
  Probe* owner() {
    w.load_scene("A");
    w.step();
    return w.find("a")->GetComponent<Probe>();
  }
};

TEST_F(RoutineTest, ScaledWaitsFollowTheDrivenClockAndTheTimeScale) {
  auto* p = owner();
  int n = 0;
  p->StartCoroutine(count_every(1.0, &n));
  w.run_for(3s);
  EXPECT_EQ(n, 3);
  engine::Time::timeScale = 0;
  w.run_for(2s);
  EXPECT_EQ(n, 3);
}

TEST_F(RoutineTest, NestedRoutineRunsInlineAndAnExceptionEndsOnlyItsRoutine) {
  auto* p = owner();
  std::vector<std::string> log;
  engine::LogCapture cap;
  p->StartCoroutine(outer(&log));
  // StartCoroutine runs the body at once, through the nested routine, up to the first wait. The
  // next step then finishes both.
  EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner-start"}));
  w.step();
  EXPECT_EQ(log.back(), "outer-end");
  EXPECT_TRUE(cap.contains("late failure"));
  EXPECT_EQ(w.routine_count(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwnerAndOnDeactivation) {
  auto* p = owner();
  int n = 0;
  p->StartCoroutine(count_every(0.1, &n));
  w.run_for(0.5s);
  const int seen = n;
  p->gameObject()->SetActive(false);
  w.run_for(0.5s);
  EXPECT_EQ(n, seen);
  // The owner is shown again for a second case: the single load of B destroys it while a new
  // routine is running.
  p->gameObject()->SetActive(true);
  p->StartCoroutine(count_every(0.1, &n));
  w.load_scene("B");
  w.run_for(0.5s);
  EXPECT_EQ(w.routine_count(), 0u);
}

TEST_F(RoutineTest, StopOneStopAllAndInvoke) {
  auto* p = owner();
  int a = 0, b = 0;
  bool invoked = false;
  auto id = p->StartCoroutine(count_every(0.1, &a));
  p->StartCoroutine(count_every(0.1, &b));
  // 0.25 s falls between the two runs of 0.2 s, so the call comes due only in the second.
  p->Invoke([&] { invoked = true; }, 0.25s);
  w.run_for(0.2s);
  p->StopCoroutine(id);
  w.run_for(0.2s);
  // a was stopped after 0.2 s and keeps its 2 counts; b ran on to 0.4 s and has 4.
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 4);
  EXPECT_TRUE(invoked);
  p->StopAllCoroutines();
  w.run_for(0.2s);
  EXPECT_EQ(b, 4);
}

TEST_F(RoutineTest, AwaitsAnAsyncResultAndAConditionAndRealTime) {
  auto* p = owner();
  engine::Async<int> reply;
  bool flag = false;
  std::vector<int> seen;
  // The lambda captures nothing, because captures live in the lambda object while parameters are
  // copied into the coroutine's own frame. The copied rep still sees the completion of reply.
  auto r = [](engine::Async<int> rep, bool* f, std::vector<int>* out) -> engine::Routine {
    out->push_back(co_await rep);
    co_await engine::wait_until([f] { return *f; });
    out->push_back(2);
    co_await engine::wait_realtime(1s);
    out->push_back(3);
  };
  engine::Time::timeScale = 0.5;
  p->StartCoroutine(r(reply, &flag, &seen));
  w.run_for(0.5s);
  EXPECT_TRUE(seen.empty());
  reply.complete(7);
  w.step();
  flag = true;
  w.step();
  EXPECT_EQ(seen, (std::vector<int>{7, 2}));
  // At scale 0.5 this is only 0.51 s of scaled time, so a scaled wait of 1 s would still be
  // pending.
  w.run_for(1.02s);
  EXPECT_EQ(seen.back(), 3) << "real-time waits ignore the time scale";
}

}  // namespace

namespace {

TEST(WorldHooks, AHookThatRemovesItselfDoesNotSkipTheNext) {
  auto& w = engine::world();
  w.reset();
  int second = 0;
  engine::World::HookId first = 0;
  // The hook reads first when it runs, not when it is added, so the id returned by add_hook is
  // already in place.
  first = w.add_hook(engine::FramePhase::Late, [&] { w.remove_hook(first); });
  const auto id2 = w.add_hook(engine::FramePhase::Late, [&] { ++second; });
  w.step();
  w.step();
  EXPECT_EQ(second, 2);
  // The hook refers to a local variable, and the world outlives this test, so it must be removed
  // before returning.
  w.remove_hook(id2);
}

}  // namespace
