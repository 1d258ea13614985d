// The window's sound: the engine's audio sources heard through SDL's audio device, each
// clip as its stand-in tone. Made and owned by the window module; calls on the main
// thread, mixing on SDL's audio thread.
#pragma once
#include <memory>
#include <string>

#include "engine/audio.h"

namespace engine {

// The device's output, or null with the reason in `why` (no audio device, a dummy driver).
std::unique_ptr<AudioOutput> open_sdl_sound(std::string& why);

}  // namespace engine
