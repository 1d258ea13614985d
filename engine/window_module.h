// The program's window, drawn by the window module (engine/sdl/), which is loaded only
// when a window is asked for: SDL and the libraries it brings would cost a console-only
// run some 7 MB of memory. The module lies beside the program's binary.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class ProgramWindow {
 public:
  // Opens the window on the loaded world, or gives none with the reason: no module, a
  // module that does not load, or no window from SDL.
  static std::unique_ptr<ProgramWindow> open(std::string& error);
  ~ProgramWindow();
  ProgramWindow(const ProgramWindow&) = delete;
  ProgramWindow& operator=(const ProgramWindow&) = delete;

  // The last drawn picture as a PNG; false (logged) when it could not be written.
  bool save_png(const std::filesystem::path& file);

 private:
  struct Calls;
  ProgramWindow(const Calls* calls, void* window) : calls_(calls), window_(window) {}
  const Calls* calls_;
  void* window_;
};

}  // namespace engine
