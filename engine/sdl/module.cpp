// The window module's entry points, found by name when the program loads the module
// (engine/window_module.cpp). Plain C names: the program looks them up with dlsym.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/sdl/sound.h"
#include "engine/window.h"

namespace {
// The window's sound lives as long as the window; a console run has none and stays silent.
std::unique_ptr<engine::AudioOutput>& sound() {
  static std::unique_ptr<engine::AudioOutput> s;
  return s;
}
}  // namespace

extern "C" {

// A window of the default size, or null with the reason in `error` (cut to error_size).
void* vantor_window_open(char* error, std::size_t error_size) {
  auto* w = new engine::WindowFrontEnd();
  if (w->ok()) {
    std::string why;
    sound() = engine::open_sdl_sound(why);
    if (sound()) engine::set_audio_output(sound().get());
    else engine::log_error("window: silent (" + why + ")");
    return w;
  }
  const std::string& why = w->error();
  if (error_size > 0) {
    const std::size_t n = std::min(why.size(), error_size - 1);
    std::memcpy(error, why.data(), n);
    error[n] = '\0';
  }
  delete w;
  return nullptr;
}

bool vantor_window_save_png(void* window, const char* file) {
  return static_cast<engine::WindowFrontEnd*>(window)->save_png(file);
}

void vantor_window_close(void* window) {
  engine::set_audio_output(nullptr);
  sound().reset();
  delete static_cast<engine::WindowFrontEnd*>(window);
}

}  // extern "C"
