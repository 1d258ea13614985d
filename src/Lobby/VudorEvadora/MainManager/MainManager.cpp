/*
 * Builds the sound manager object from a replaceable prefab function when the scene starts; an
 * empty prefab is logged and leaves the scene without one.
 */
#include "Lobby/VudorEvadora/MainManager/MainManager.h"

#include "Shared/SoundManager.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"

namespace {

engine::GameObject* default_sound_manager(engine::GameObject* parent) {
  engine::GameObject* obj = engine::world().create_object("SoundManager", parent);
  auto* manager = obj->AddComponent<SoundManager>();
  manager->_audioSource = obj->AddComponent<engine::AudioSource>();
  manager->backgroundAudio = obj->create_child("backgroundAudio")->AddComponent<engine::AudioSource>();
  manager->countdownAudio = obj->create_child("countdownAudio")->AddComponent<engine::AudioSource>();
  return obj;
}

}  // namespace

// Start reads this once, so a replacement has to be assigned before Start runs.
engine::Prefab MainManager::SoundManagerResource = default_sound_manager;

void MainManager::Start() {
  if (!SoundManagerResource) {
    engine::log_error("MainManager: no \"SoundManager\" resource; no sound manager made");
    return;
  }
  // Setting the name here gives the object the same one whichever prefab built it.
  if (auto* obj = engine::world().instantiate(SoundManagerResource)) obj->set_name("SoundManager");
}
