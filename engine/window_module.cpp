/*
 * Loads the library that draws the window on the first request and forwards to it through three
 * function pointers. The outcome of that load, good or bad, stays in statics inside open, so later
 * calls reuse it and a failed load is not tried again. The window is an opaque pointer, handed
 * back to the library for saving and closing.
 */
#include "engine/window_module.h"

#include <dlfcn.h>

#include <cstdlib>
#include <system_error>

#include "engine/window.h"

namespace engine {

// No SDL here: whether a display is there is the environment's to say.
bool WindowFrontEnd::display_available() {
  // A variable that is set but empty counts as unset, here and below.
  if (const char* d = std::getenv("SDL_VIDEODRIVER"); d && *d) return true;
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

struct ProgramWindow::Calls {
  void* (*open)(char*, std::size_t) = nullptr;
  bool (*save_png)(void*, const char*) = nullptr;
  void (*close)(void*) = nullptr;
};

namespace {

constexpr const char* kModuleName = "libvantor-window.so";

template <class F>
bool find(void* module, const char* name, F& out) {
  out = reinterpret_cast<F>(::dlsym(module, name));
  return out != nullptr;
}

}  // namespace

std::unique_ptr<ProgramWindow> ProgramWindow::open(std::string& error) {
  // Loaded once and kept for the rest of the run: SDL does not take well to being unloaded.
  static ProgramWindow::Calls calls;
  static std::string load_error = [] {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "the program's own path is unknown (" + ec.message() + ")";
    // Looked for beside the running binary, whatever the working directory.
    const auto path = self.parent_path() / kModuleName;
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* why = ::dlerror();
      return std::string("the window module did not load: ") + (why ? why : path.string());
    }
    // All three are required: a partly resolved set counts as a failed load, so calls is used only
    // when complete.
    if (!find(module, "vantor_window_open", calls.open) || !find(module, "vantor_window_save_png", calls.save_png) ||
        !find(module, "vantor_window_close", calls.close))
      return "the window module " + path.string() + " lacks its entry points";
    return std::string();
  }();
  if (!load_error.empty()) {
    error = load_error;
    return nullptr;
  }
  // Zeroed, so it reads as an empty string if the library writes no reason.
  char why[512] = {};
  void* window = calls.open(why, sizeof why);
  if (!window) {
    error = why;
    return nullptr;
  }
  return std::unique_ptr<ProgramWindow>(new ProgramWindow(&calls, window));
}

ProgramWindow::~ProgramWindow() { calls_->close(window_); }

bool ProgramWindow::save_png(const std::filesystem::path& file) { return calls_->save_png(window_, file.c_str()); }

}  // namespace engine
