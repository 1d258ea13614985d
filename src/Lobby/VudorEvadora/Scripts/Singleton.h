// A self-creating singleton base for a scene component T (class T : public Singleton<T>):
// the first T found or made is kept across scene loads, later ones remove their own object.
// Main thread.
#pragma once
#include <string>
#include <typeinfo>

#include "Lobby/VudorEvadora/Scripts/DBDataManager.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/weak.h"
#include "engine/world.h"

template <class T>
class Singleton : public engine::Component {
 public:
  // The registered T; else an active T of the loaded scenes; else a new object named after
  // the class, with a T added.
  static T* Instance() {
    if (T* t = instance.get()) return t;
    if (T* found = engine::world().find_object_of_type<T>()) {
      instance = found;
      return found;
    }
    engine::GameObject* obj = engine::world().create_object(MarloPlugin::detail::XmlTypeName(typeid(T)));
    T* made = obj->AddComponent<T>();
    if (!instance) instance = made;  // it registers itself when it wakes; a scene being built wakes it later
    return made;
  }

  // A subclass that has its own Awake calls this first.
  void Awake() override {
    T* self = static_cast<T*>(this);
    if (T* other = instance.get(); other && other != self) {
      engine::world().destroy(gameObject());
      return;
    }
    instance = self;
    if (gameObject()->parent()) {
      engine::log_error("Singleton: " + gameObject()->name() + " is not a root object and is not kept across loads");
      return;
    }
    engine::world().keep_across_loads(gameObject());
  }

 protected:
  static inline engine::Weak<T> instance;
};
