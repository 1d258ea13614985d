// A loaded scene: its name and root objects. Scenes are built by a registered builder
// and owned by the world, which applies loads and unloads at the end of a frame.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // A root object; in a scene being built it wakes with the scene, in a live one at once.
  GameObject* create(std::string name);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* find(std::string_view name, bool include_inactive = false) const;
  bool live() const { return live_; }

 private:
  friend class World;
  friend class GameObject;
  void adopt(std::unique_ptr<GameObject> obj);
  std::unique_ptr<GameObject> release(GameObject* obj);

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  bool live_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

// A template object (what a prefab asset holds): builds its objects under a parent.
using Prefab = std::function<GameObject*(GameObject* parent)>;

enum class LoadMode { Single, Additive };

}  // namespace engine
