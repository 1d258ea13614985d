// The window front end: draws the loaded scenes from the 1920x1080 reference canvas, scaled
// to the window and letterboxed, and turns mouse and keyboard into the engine's input. On SDL2;
// created, fed and drawn on the main thread (its frame hook runs in the Late phase).
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/world.h"

namespace engine {

class WindowFrontEnd {
 public:
  struct Options {
    int width = 1280;
    int height = 720;
    bool hidden = false;
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  };

  // True when a video driver can be opened here (a display, or a driver chosen by SDL_VIDEODRIVER).
  static bool display_available();

  WindowFrontEnd();
  explicit WindowFrontEnd(Options options);
  ~WindowFrontEnd();
  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  bool ok() const;
  const std::string& error() const;

  // Handles the window's pending events and draws what visibly changed, nothing while minimised.
  void frame();
  // Draws now, changed or not.
  void draw();
  // The last drawn picture as a PNG; false (logged) when it could not be written.
  bool save_png(const std::filesystem::path& file);
  std::uint64_t frames_drawn() const;
  // The toast on screen now, empty when none: toasts show one after another.
  std::string shown_toast() const;
  // Window pixels drawn over all frames so far: a frame draws only what changed where it can.
  std::uint64_t pixels_drawn() const;
  // What a player cannot read or reach in the picture now, one line each: a visible text or
  // control outside the canvas or covered by an opaque image drawn later (a modal panel over
  // the scene aside), a text over another, a word broken by its box.
  std::vector<std::string> layout_faults();
  // Texts rendered into pictures so far: a label's text is rendered when it changes, not per frame.
  std::uint64_t texts_rendered() const;
  // Time spent drawing and presenting, over all frames so far.
  std::chrono::nanoseconds draw_time() const;
  // Minimised or hidden: the app is in the background.
  bool in_background() const;

  Vec2 to_canvas(float px, float py) const;
  std::pair<float, float> to_window(Vec2 canvas) const;
  // The object a click at this canvas point goes to: the topmost widget, else none.
  GameObject* widget_at(Vec2 canvas) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  World::HookId hook_ = 0;
};

}  // namespace engine
