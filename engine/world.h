// The world: registered scene builders, loaded scenes, kept objects, routines and the
// frame. The frame order is written once, in World::tick(). Main thread only.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace engine {

// Per-frame work of engine services, in this order around the components.
enum class FramePhase {
  Poll,     // before Start/Update: network inboxes, input delivery
  Systems,  // after routines: tweens, animators, audio
  Late,     // after systems, before deferred work: front ends
};

class World {
 public:
  static World& get();

  // Back to an empty world on a fresh driven clock (tests) or on the given clock.
  void reset(std::unique_ptr<Clock> clock = nullptr);
  Clock& clock() { return *clock_; }
  DrivenClock* driven_clock() { return dynamic_cast<DrivenClock*>(clock_.get()); }
  // Counts reset() calls, so a service keeping state beside the world can drop an earlier world's.
  std::uint64_t generation() const { return generation_; }

  // Scenes. Loads, unloads and destroys are queued and applied at the end of the frame.
  void register_scene(std::string name, SceneBuilder builder);
  bool has_scene(std::string_view name) const { return builders_.contains(std::string(name)); }
  void load_scene(std::string_view name, LoadMode mode = LoadMode::Single);
  void unload_scene(std::string_view name);
  void set_active_scene(std::string_view name);
  void reload_active_scene();
  std::string active_scene_name() const;
  Scene* active_scene() const;
  Scene* find_scene(std::string_view name) const;
  bool is_loaded(std::string_view name) const { return find_scene(name) != nullptr; }
  std::vector<Scene*> loaded_scenes() const;  // kept objects' scene not included
  Scene& kept_scene() { return *kept_; }

  // Objects.
  void keep_across_loads(GameObject* obj);  // must be a root object
  GameObject* find(std::string_view name, bool include_inactive = false) const;
  template <class T>
  T* find_object_of_type(bool include_inactive = false) const {
    T* found = nullptr;
    for_each_object([&](GameObject* o) {
      if (found || o->destroy_pending() || (!include_inactive && !o->activeInHierarchy())) return;
      if (auto* t = o->GetComponent<T>()) found = t;
    });
    return found;
  }
  void for_each_object(const std::function<void(GameObject*)>& fn) const;
  // A new root object in the active scene (or under parent); wakes at once.
  GameObject* create_object(std::string name, GameObject* parent = nullptr);
  // Builds a template under parent (or in the active scene) and wakes it whole.
  GameObject* instantiate(const Prefab& prefab, GameObject* parent = nullptr);
  void destroy(GameObject* obj);
  void destroy(Component* c);

  // Routines.
  RoutineId start_routine(Component* owner, Routine r);
  void stop_routine(RoutineId id);
  void stop_routines_of(const Component* owner);
  std::size_t routine_count() const { return routines_.size(); }

  // Engine services hook into the frame.
  using HookId = std::uint64_t;
  HookId add_hook(FramePhase phase, std::function<void()> fn);
  void remove_hook(HookId id);

  // One frame; with a driven clock, step() advances it first.
  void tick();
  void step(Seconds frame = Seconds(1.0 / 60));
  void run_for(Seconds total, Seconds frame = Seconds(1.0 / 60));
  // Runs frames until the condition holds or the time runs out; true if it held.
  bool run_until(const std::function<bool()>& condition, Seconds limit, Seconds frame = Seconds(1.0 / 60));

  // Application events from the platform.
  void application_pause(bool paused);
  void application_quit();  // OnApplicationQuit everywhere, then every object is destroyed
  bool quitting() const { return quit_; }

  // For the wake rules: objects built by a scene builder or a template wake together.
  bool defer_wake() const { return defer_wake_ > 0; }

  // Objects, components, activity or scenes changed: the next frame collects its list of
  // live components again. Every change of the tree calls this; a frame with none reuses it.
  void components_changed() { components_dirty_ = true; }

 private:
  World();
  struct RoutineEntry {
    RoutineId id;
    Component* owner;
    std::weak_ptr<const bool> owner_alive;
    Routine::Handle handle;
    bool running = false;
    bool cancelled = false;
  };
  struct Hook {
    HookId id;
    FramePhase phase;
    std::function<void()> fn;
  };
  struct SceneOp {
    enum class Kind { Load, Unload, SetActive } kind;
    std::string name;
    LoadMode mode = LoadMode::Single;
  };

  void run_hooks(FramePhase phase);
  void run_routines();
  void apply_deferred();
  void apply_scene_op(const SceneOp& op);
  void teardown_scene(Scene& s);
  void collect_components(std::vector<Component*>& out) const;
  void do_quit();

  std::unique_ptr<Clock> clock_;
  std::uint64_t generation_ = 0;
  double start_ = 0;
  double last_ = 0;
  bool first_tick_ = true;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> kept_;
  Scene* active_ = nullptr;
  std::vector<SceneOp> scene_ops_;
  std::vector<Weak<GameObject>> destroy_objects_;
  std::vector<Weak<Component>> destroy_components_;
  std::vector<RoutineEntry> routines_;
  RoutineId next_routine_ = 0;
  std::vector<Hook> hooks_;
  std::vector<HookId> hook_ids_;  // scratch of run_hooks
  HookId next_hook_ = 0;
  std::vector<Component*> frame_components_;  // live components in tree order
  bool components_dirty_ = true;
  int defer_wake_ = 0;
  bool quit_ = false;
  bool quit_pending_ = false;
  bool in_frame_ = false;
  bool in_routines_ = false;
};

inline World& world() { return World::get(); }

}  // namespace engine
