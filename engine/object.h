// Scene objects: a name, an active flag, a rect in the 1920x1080 reference canvas,
// children and components. Owned by their scene (or by their parent). Main thread only.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/weak.h"

namespace engine {

class Component;
class Scene;

struct Vec2 {
  float x = 0, y = 0;
  friend bool operator==(Vec2, Vec2) = default;
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float k) const { return {x * k, y * k}; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(Vec3, Vec3) = default;
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
};

// Position is the centre of the rect, relative to the parent's centre, in
// reference-canvas units; a renderer can draw a scene from these alone.
struct RectTransform {
  Vec3 position;          // local
  Vec2 size{100, 100};
  Vec3 euler;             // degrees
  Vec3 scale{1, 1, 1};
  int sibling_index = 0;  // draw order among siblings
};

class GameObject {
 public:
  explicit GameObject(std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  // A label that trigger handlers and lookups compare ("Chip", "ChipSelectUI"); empty by default.
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }

  // Active flag of this object alone, and whether it and every parent are active.
  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const;
  void SetActive(bool on);  // runs OnEnable/OnDisable at once, as the engine does

  RectTransform& rect() { return rect_; }
  const RectTransform& rect() const { return rect_; }
  Vec3 world_position() const;
  void set_world_position(Vec3 p);

  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  std::size_t child_count() const { return children_.size(); }
  // Direct child by name, or a path "a/b/c" below this object.
  GameObject* find_child(std::string_view path) const;
  // Any descendant by name, depth first.
  GameObject* find_descendant(std::string_view name) const;
  // Creates a child; it wakes with its scene, or at once when the scene is running.
  GameObject* create_child(std::string name);
  void set_parent(GameObject* new_parent);  // keeps the object alive under its new parent

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->GetComponentsInChildren(out);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Scene* scene() const { return scene_; }
  bool destroy_pending() const { return destroy_pending_; }
  AliveToken alive_token() const { return alive_; }

 private:
  friend class Scene;
  friend class World;
  friend class Component;
  void attach(std::unique_ptr<Component> c);
  void set_scene_recursive(Scene* s);
  void propagate_active(bool was_active);
  void wake_recursive();               // Awake + OnEnable of everything not yet woken
  void teardown_recursive();           // OnDisable + OnDestroy, routines stopped
  void mark_destroy_pending();
  static void wake_component(Component* c);
  static void quiet_component(Component* c);    // routines stopped, OnDisable if enabled
  static void destroy_component(Component* c);  // OnDestroy once, then reads as gone

  std::string name_;
  std::string tag_;
  bool active_self_ = true;
  bool destroy_pending_ = false;
  RectTransform rect_;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  AliveToken alive_ = make_alive_token();
};

}  // namespace engine
