/*
 * Holds the loaded scenes plus one kept scene that outlives loads, and drives them frame by frame.
 * A tick advances the time, then runs the Poll hooks, Start, Update, the routines and the Systems
 * and Late hooks. Destroy and scene requests are queued and applied at the end of the tick, so
 * pointers taken during the frame stay usable until then. New objects wake once their whole tree
 * is built, which defer_wake_ ensures by counting the builds in progress.
 */
#include "engine/world.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {

World& World::get() {
  // Never destroyed: services beside the world (tweens, players, audio) may be gone by
  // the time exit handlers run, so the objects they track are not torn down then.
  static World* w = new World;
  return *w;
}

World::World() : clock_(std::make_unique<SteadyClock>()), kept_(std::make_unique<Scene>("DontDestroyOnLoad")) {
  // Set by hand because this scene does not pass through apply_scene_op, and instantiate wakes
  // objects in live scenes only.
  kept_->live_ = true;
}

// Tears everything down while all scenes still exist, then frees scenes, routines and queues.
// Hooks and scene builders survive, and routine ids go on counting, so an id from before the reset
// cannot stop a routine started after it. A null clock selects a DrivenClock.
void World::reset(std::unique_ptr<Clock> clock) {
  for (auto& s : scenes_) teardown_scene(*s);
  teardown_scene(*kept_);
  scenes_.clear();
  kept_ = std::make_unique<Scene>("DontDestroyOnLoad");
  kept_->live_ = true;
  active_ = nullptr;
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  scene_ops_.clear();
  destroy_objects_.clear();
  destroy_components_.clear();
  components_changed();
  clock_ = clock ? std::move(clock) : std::make_unique<DrivenClock>();
  ++generation_;
  // Makes the next tick take its own clock reading as the starting point, so its delta is 0.
  first_tick_ = true;
  quit_ = false;
  Time::frameCount = 0;
  Time::deltaTime = Time::unscaledDeltaTime = Time::time = Time::realtimeSinceStartup = 0;
  Time::timeScale = 1;
}

// ---- scenes ---------------------------------------------------------------

void World::register_scene(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

// Checks the name at once but queues the load itself; apply_deferred carries it out at the end of
// a tick.
void World::load_scene(std::string_view name, LoadMode mode) {
  if (!has_scene(name)) {
    log_error("Scene '" + std::string(name) + "' couldn't be loaded: no scene of that name is built; nothing changes");
    return;
  }
  scene_ops_.push_back({SceneOp::Kind::Load, std::string(name), mode});
}

// The name is not checked here; if no such scene is loaded when the entry is applied, nothing
// happens.
void World::unload_scene(std::string_view name) { scene_ops_.push_back({SceneOp::Kind::Unload, std::string(name)}); }

void World::set_active_scene(std::string_view name) {
  if (Scene* s = find_scene(name)) {
    active_ = s;
    return;
  }
  // Loaded later this frame: becomes active once the load is applied.
  const bool pending = std::any_of(scene_ops_.begin(), scene_ops_.end(),
                                   [&](const SceneOp& op) { return op.kind == SceneOp::Kind::Load && op.name == name; });
  // The queue is applied in order, so this entry lands behind the load it depends on.
  if (pending)
    scene_ops_.push_back({SceneOp::Kind::SetActive, std::string(name)});
  else
    log_error("set_active_scene: '" + std::string(name) + "' is not loaded; nothing changes");
}

// A Single load, so the other loaded scenes go as well, not just the active one.
void World::reload_active_scene() {
  if (active_) load_scene(active_->name(), LoadMode::Single);
}

std::string World::active_scene_name() const { return active_ ? active_->name() : std::string(); }
Scene* World::active_scene() const { return active_; }

Scene* World::find_scene(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

std::vector<Scene*> World::loaded_scenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

void World::teardown_scene(Scene& s) {
  // The size is read again at each step, so a root added during teardown is visited too. The
  // objects remain owned by roots_.
  for (std::size_t i = 0; i < s.roots_.size(); ++i) s.roots_[i]->teardown_recursive();
}

void World::apply_scene_op(const SceneOp& op) {
  // The component snapshot holds raw pointers, so it must be collected again once scenes come or
  // go.
  components_changed();
  switch (op.kind) {
    case SceneOp::Kind::Unload: {
      auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s->name() == op.name; });
      if (it == scenes_.end()) return;
      teardown_scene(**it);
      // Cleared before the erase, which frees the scene it points to. The first scene left then
      // takes over.
      if (active_ == it->get()) active_ = nullptr;
      scenes_.erase(it);
      if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
      return;
    }
    case SceneOp::Kind::SetActive:
      if (Scene* s = find_scene(op.name)) active_ = s;
      return;
    case SceneOp::Kind::Load:
      break;
  }
  auto b = builders_.find(op.name);
  if (b == builders_.end()) return;
  if (op.mode == LoadMode::Single) {
    // Every old object is told it is going before any new one wakes.
    for (auto& s : scenes_) teardown_scene(*s);
    scenes_.clear();
    active_ = nullptr;
  }
  auto scene = std::make_unique<Scene>(op.name);
  Scene* raw = scene.get();
  scenes_.push_back(std::move(scene));
  // While this is raised, instantiate leaves its objects asleep, so nothing the builder makes
  // through it wakes in a half-built scene. The wake follows below, once the scene is active and
  // live.
  ++defer_wake_;
  guarded("scene builder", [&] { b->second(*raw); });
  --defer_wake_;
  // An additive load leaves the active scene alone unless there is none.
  if (op.mode == LoadMode::Single || !active_) active_ = raw;
  raw->live_ = true;
  // A root that keeps itself across loads in its Awake leaves roots_, so wake from a copy.
  std::vector<GameObject*> roots;
  roots.reserve(raw->roots_.size());
  for (auto& r : raw->roots_) roots.push_back(r.get());
  for (GameObject* r : roots) r->wake_recursive();
}

// ---- objects --------------------------------------------------------------

void World::keep_across_loads(GameObject* obj) {
  // Only a root can move, since a child is owned by its parent. An object that is already kept is
  // left as it is.
  if (!obj || obj->parent() || !obj->scene() || obj->scene() == kept_.get()) return;
  auto owned = obj->scene()->release(obj);
  if (owned) kept_->adopt(std::move(owned));
}

// Visits parents before their children, kept objects first, inactive ones included. The index
// loops read the size again at each step, so fn may add children or roots while walking.
void World::for_each_object(const std::function<void(GameObject*)>& fn) const {
  std::function<void(GameObject*)> walk = [&](GameObject* o) {
    fn(o);
    for (std::size_t i = 0; i < o->children().size(); ++i) walk(o->children()[i].get());
  };
  for (std::size_t i = 0; i < kept_->roots().size(); ++i) walk(kept_->roots()[i].get());
  for (auto& s : scenes_)
    for (std::size_t i = 0; i < s->roots().size(); ++i) walk(s->roots()[i].get());
}

GameObject* World::find(std::string_view name, bool include_inactive) const {
  // A kept object hides one of the same name in a loaded scene.
  if (auto* f = kept_->find(name, include_inactive)) return f;
  for (auto& s : scenes_)
    if (auto* f = s->find(name, include_inactive)) return f;
  return nullptr;
}

GameObject* World::create_object(std::string name, GameObject* parent) {
  if (parent) return parent->create_child(std::move(name));
  // With no active scene the object lands in the kept scene and therefore survives loads.
  Scene* s = active_ ? active_ : kept_.get();
  return s->create(std::move(name));
}

// Builds the tree with waking held back, then wakes it as a whole. Inside a scene builder the
// count goes from 1 to 2 and back to 1, so the check below still sees a build in progress and
// leaves the waking to the outer one.
GameObject* World::instantiate(const Prefab& prefab, GameObject* parent) {
  GameObject* obj = nullptr;
  ++defer_wake_;
  guarded("template", [&] { obj = prefab(parent); });
  --defer_wake_;
  if (obj && obj->scene() && obj->scene()->live() && !defer_wake()) obj->wake_recursive();
  return obj;
}

void World::destroy(GameObject* obj) {
  // The pending mark makes a second request for the same object a no-op, and collect_components
  // skips the object from then on.
  if (!obj || obj->destroy_pending()) return;
  obj->mark_destroy_pending();
  destroy_objects_.emplace_back(obj);
}

void World::destroy(Component* c) {
  // Components carry no such mark; a duplicate entry reads as null in apply_deferred once the
  // first has freed the component.
  if (c) destroy_components_.emplace_back(c);
}

// ---- routines -------------------------------------------------------------

RoutineId World::start_routine(Component* owner, Routine r) {
  if (!r.valid()) return 0;
  if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
    log_error("Coroutine couldn't be started because the game object '" + (owner ? owner->name() : std::string("?")) +
              "' is inactive");
    return 0;
  }
  const RoutineId id = ++next_routine_;
  // An index, not a reference: the first step may start further routines, and the vector may then
  // move its entries.
  const std::size_t index = routines_.size();
  routines_.push_back({id, owner, owner->alive_token(), r.release()});
  // While this is set, a stop only marks the entry as cancelled. A coroutine must not be destroyed
  // while it executes, so the handle is destroyed after the step returns.
  routines_[index].running = true;
  const bool ended = engine::start_routine(routines_[index].handle);
  RoutineEntry& e = routines_[index];
  e.running = false;
  if (ended || e.cancelled) {
    e.handle.destroy();
    e.handle = {};
    // The dead entry stays in place until run_routines sweeps it, since erasing here would shift
    // indices still in use by a pass or an outer start.
    e.cancelled = true;
  }
  return id;
}

void World::stop_routine(RoutineId id) {
  for (auto& e : routines_) {
    if (e.id != id || e.cancelled) continue;
    e.cancelled = true;
    // A routine that stops itself is running at this point; whoever stepped it destroys the
    // handle.
    if (!e.running && e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
  }
}

void World::stop_routines_of(const Component* owner) {
  for (auto& e : routines_) {
    if (e.owner != owner || e.cancelled) continue;
    e.cancelled = true;
    if (!e.running && e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
  }
}

void World::run_routines() {
  in_routines_ = true;
  // The count is fixed up front: a routine started during this pass has already had its first step
  // and waits for the next frame.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (routines_[i].cancelled || !routines_[i].handle) continue;
    // Checked before each step, so a routine does not resume on behalf of a component that has
    // been freed.
    if (routines_[i].owner_alive.expired()) {
      routines_[i].cancelled = true;
      routines_[i].handle.destroy();
      routines_[i].handle = {};
      continue;
    }
    routines_[i].running = true;
    const bool ended = step_routine(routines_[i].handle);
    // Fetched again after the step, which may have made routines_ reallocate.
    RoutineEntry& e = routines_[i];
    e.running = false;
    if (ended || e.cancelled) {
      e.handle.destroy();
      e.handle = {};
      e.cancelled = true;
    }
  }
  in_routines_ = false;
  // Sweeps ended and stopped entries alike, after the loop so that its indices held.
  std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

// ---- frame ----------------------------------------------------------------

World::HookId World::add_hook(FramePhase phase, std::function<void()> fn) {
  hooks_.push_back({++next_hook_, phase, std::move(fn)});
  return next_hook_;
}

void World::remove_hook(HookId id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void World::run_hooks(FramePhase phase) {
  // A hook may add or remove hooks: run those of this phase that were there at the start
  // and are still there when their turn comes.
  hook_ids_.clear();
  for (const auto& h : hooks_)
    if (h.phase == phase) hook_ids_.push_back(h.id);
  for (const HookId id : hook_ids_) {
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; });
    if (it == hooks_.end()) continue;
    // A copy, so a hook that removes itself does not destroy the function being run.
    auto fn = it->fn;
    guarded("frame hook", fn);
  }
}

void World::collect_components(std::vector<Component*>& out) const {
  out.clear();
  std::function<void(GameObject*)> walk = [&](GameObject* o) {
    // An inactive or pending object hides its whole subtree. Disabled components are still
    // collected; tick filters them at each call.
    if (!o->activeSelf() || o->destroy_pending()) return;
    for (auto& c : o->components()) out.push_back(c.get());
    for (std::size_t i = 0; i < o->children().size(); ++i) walk(o->children()[i].get());
  };
  for (std::size_t i = 0; i < kept_->roots().size(); ++i) walk(kept_->roots()[i].get());
  for (auto& s : scenes_)
    for (std::size_t i = 0; i < s->roots().size(); ++i) walk(s->roots()[i].get());
}

void World::tick() {
  if (quit_) return;
  in_frame_ = true;
  const double now = clock_->now().count();
  if (first_tick_) {
    start_ = last_ = now;
    first_tick_ = false;
  }
  // A clock that runs backwards gives 0, not a negative delta. From 10.0 to 10.25 with timeScale
  // 0.5, unscaledDeltaTime is 0.25 and deltaTime 0.125.
  const double dt = std::max(0.0, now - last_);
  last_ = now;
  ++Time::frameCount;
  Time::unscaledDeltaTime = dt;
  Time::deltaTime = dt * Time::timeScale;
  Time::time += Time::deltaTime;
  Time::realtimeSinceStartup = now - start_;

  run_hooks(FramePhase::Poll);

  // Nothing is freed before the end of the frame, so the snapshot stays valid; it is
  // collected again only after the tree changed, and changes during the frame are seen
  // by the next one, as before.
  if (components_dirty_) {
    components_dirty_ = false;
    collect_components(frame_components_);
  }
  for (Component* c : frame_components_) {
    // A component that is disabled or not yet awake is passed over and tried again in later
    // frames.
    if (c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
    // Set before the call, so Start is not repeated for this component.
    c->started_ = true;
    guarded("Start", [c] { c->Start(); });
  }
  // A separate pass, so the Starts of this frame are done before the first Update, and a component
  // started above is updated in the same tick.
  for (Component* c : frame_components_) {
    if (!c->started_ || !c->isActiveAndEnabled()) continue;
    guarded("Update", [c] { c->Update(); });
  }
  run_routines();
  run_hooks(FramePhase::Systems);
  run_hooks(FramePhase::Late);
  in_frame_ = false;
  apply_deferred();
}

void World::apply_deferred() {
  // Marks the snapshot stale before the components its raw pointers name are freed.
  if (!destroy_components_.empty() || !destroy_objects_.empty()) components_changed();
  for (auto& c : destroy_components_) {
    Component* comp = c.get();
    // Null when an earlier entry, or something else, has already freed it.
    if (!comp) continue;
    GameObject* o = comp->gameObject();
    GameObject::quiet_component(comp);
    GameObject::destroy_component(comp);
    std::erase_if(o->components_, [comp](auto& p) { return p.get() == comp; });
  }
  destroy_components_.clear();

  // Moved out first, so objects that teardown asks to destroy are queued for the next pass and do
  // not disturb this loop.
  auto objs = std::move(destroy_objects_);
  destroy_objects_.clear();
  for (auto& w : objs) {
    GameObject* o = w.get();
    if (!o) continue;
    o->teardown_recursive();
    // Dropping the owning pointer frees the object and its subtree: a child's is held by its
    // parent, a root's by its scene.
    if (GameObject* p = o->parent()) {
      std::erase_if(p->children_, [o](auto& c) { return c.get() == o; });
    } else if (Scene* s = o->scene()) {
      s->release(o).reset();
    }
  }

  // A load applied here may queue more operations from the new scene's Awake: next frame.
  auto ops = std::move(scene_ops_);
  scene_ops_.clear();
  for (const auto& op : ops) apply_scene_op(op);

  // Last, so the quit callbacks reach the scenes as the queued loads left them.
  if (quit_pending_) {
    quit_pending_ = false;
    do_quit();
  }
}

void World::step(Seconds frame) {
  // With another kind of clock the frame length is ignored and tick measures the time that really
  // passed.
  if (auto* d = driven_clock()) d->advance(frame);
  tick();
}

void World::run_for(Seconds total, Seconds frame) {
  // Rounded to the nearest count: 0.3 / 0.1 comes out just below 3 in floating point, and plain
  // truncation would run 2 frames.
  const auto frames = static_cast<long>(total / frame + 0.5);
  for (long i = 0; i < frames && !quit_; ++i) step(frame);
}

// Tests the condition before each frame and once more after the last, so one that already holds
// costs no frame and one met by the final frame still counts.
bool World::run_until(const std::function<bool()>& condition, Seconds limit, Seconds frame) {
  const auto frames = static_cast<long>(limit / frame + 0.5);
  for (long i = 0; i < frames && !quit_; ++i) {
    if (condition()) return true;
    step(frame);
  }
  return condition();
}

// ---- application ----------------------------------------------------------

void World::application_pause(bool paused) {
  std::vector<Component*> comps;
  collect_components(comps);
  // Weak handles, because a callback may free a component further down the list.
  std::vector<Weak<Component>> alive(comps.begin(), comps.end());
  for (auto& w : alive)
    if (Component* c = w.get(); c && c->awoken_) guarded("OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
}

void World::application_quit() {
  if (quit_) return;
  // During a frame the quit waits for apply_deferred, so components are not torn down in the
  // middle of their own calls.
  if (in_frame_) {
    quit_pending_ = true;
    return;
  }
  do_quit();
}

// Sends the quit callbacks while the scenes are still whole, then tears them down without freeing
// them.
void World::do_quit() {
  std::vector<Component*> comps;
  collect_components(comps);
  std::vector<Weak<Component>> alive(comps.begin(), comps.end());
  for (auto& w : alive)
    if (Component* c = w.get(); c && c->awoken_) guarded("OnApplicationQuit", [c] { c->OnApplicationQuit(); });
  for (auto& s : scenes_) teardown_scene(*s);
  teardown_scene(*kept_);
  // From here on tick returns at once, until reset clears the flag.
  quit_ = true;
}

}  // namespace engine
