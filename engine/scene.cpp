/*
 * Searches a scene's object trees by name and moves root objects in and out of its ownership,
 * telling the world whenever the set of roots changes.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {
namespace {

GameObject* find_in(const GameObject* o, std::string_view name, bool include_inactive) {
  // Rejecting an object also hides its whole subtree, so an active child under an inactive parent
  // is found only with include_inactive.
  if (o->destroy_pending() || (!include_inactive && !o->activeSelf())) return nullptr;
  if (o->name() == name) return const_cast<GameObject*>(o);
  for (auto& c : o->children())
    if (auto* f = find_in(c.get(), name, include_inactive)) return f;
  return nullptr;
}

}  // namespace

Scene::~Scene() = default;

GameObject* Scene::create(std::string name) {
  auto obj = std::make_unique<GameObject>(std::move(name));
  // Taken before the move, which leaves obj empty.
  GameObject* raw = obj.get();
  adopt(std::move(obj));
  return raw;
}

GameObject* Scene::find(std::string_view name, bool include_inactive) const {
  for (auto& r : roots_)
    if (auto* f = find_in(r.get(), name, include_inactive)) return f;
  return nullptr;
}

void Scene::adopt(std::unique_ptr<GameObject> obj) {
  obj->set_scene_recursive(this);
  obj->parent_ = nullptr;
  // The size before the push is the new root's position: the third root gets 2.
  obj->rect_.sibling_index = static_cast<int>(roots_.size());
  roots_.push_back(std::move(obj));
  world().components_changed();
}

std::unique_ptr<GameObject> Scene::release(GameObject* obj) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [obj](auto& r) { return r.get() == obj; });
  if (it == roots_.end()) return nullptr;
  auto out = std::move(*it);
  roots_.erase(it);
  world().components_changed();
  return out;
}

}  // namespace engine
