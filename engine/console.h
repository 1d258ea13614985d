// The text front end: describes what the screen shows, and turns command lines (tap, type,
// hold, down, up, off, at, back, pause, resume, show, quit, help) into input. Lines may be submitted from any
// thread; they run in the Poll phase on the main thread. Owned by the program.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/time.h"
#include "engine/weak.h"
#include "engine/world.h"

namespace engine {

class Platform;
class FakePlatform;

// Stands in the console for its object and everything below it: one line "text NAME: ..."
// for what the console cannot print itself (a grid of cells and their looks, a card face).
class ConsoleLine : public Component {
 public:
  std::function<std::string()> describe;
};

// One line per visible widget of every loaded scene, in tree order under a header per
// scene: texts, input fields (masked ones as stars, an empty one with its hint in
// parentheses), buttons, toggles and sliders. Commands name objects by name, or by a
// path "Parent/Child" below a named object.
std::vector<std::string> describe_scene_tree();

class ConsoleFrontEnd {
 public:
  explicit ConsoleFrontEnd(std::ostream& out);
  ~ConsoleFrontEnd();
  ConsoleFrontEnd(const ConsoleFrontEnd&) = delete;
  ConsoleFrontEnd& operator=(const ConsoleFrontEnd&) = delete;

  void submit(std::string line);  // any thread
  void run(const std::string& line);  // main thread, at once
  // Prints the description now. By itself the front end prints it when it changes: the
  // changed lines as "- old" / "+ new", a scene that came or went as the whole screen
  // after a "----" line. A line that keeps blinking is not printed until it stays, then
  // in the state it stays in.
  void show();
  // Frames between looks for a changed screen (at least 1); widget edits are seen at the
  // next look, other changes (shown panels, loads) within a few looks.
  void set_check_interval(int frames) { check_every_ = frames < 1 ? 1 : frames; }

 private:
  struct Hold {
    Weak<GameObject> obj;
    double until;
  };
  void poll();
  void late();
  void print_description(const std::vector<std::string>& lines);
  void print_changes(const std::vector<std::string>& lines);
  void print_diff(const std::vector<std::string>& gone, const std::vector<std::string>& came);
  void settle();
  static constexpr std::size_t kDiffLimit = 4;     // changes this small may be a blink
  static constexpr std::int64_t kSettleFrames = 90;  // unchanged this long: a blink is over
  void hook_toasts();
  void print(const std::string& line);
  GameObject* find_target(const std::string& name);
  void tap(const std::string& name);
  void type(const std::string& name, const std::string& text);
  void hold(const std::string& name, const std::string& seconds);
  void help();

  std::ostream& out_;
  std::mutex mu_;
  std::vector<std::string> inbox_;  // guarded by mu_
  std::vector<Hold> holds_;
  std::vector<std::string> last_;     // the screen as last looked at
  std::vector<std::string> printed_;  // the screen as the user last saw it printed
  bool unsettled_ = false;            // a blink left printed_ behind last_
  std::int64_t last_change_ = 0;
  // Frames at which each line last came or went: a line that keeps coming and going
  // (a blinking message) stops being printed.
  std::map<std::string, std::vector<std::int64_t>> flips_;
  bool blinking(const std::vector<std::string>& changed);
  std::uint64_t last_revision_ = ~std::uint64_t{0};
  std::int64_t last_look_ = 0;
  int check_every_ = 6;
  bool quit_asked_ = false;
  int looks_since_rebuild_ = 0;
  std::size_t fake_toasts_seen_ = 0;
  Platform* hooked_platform_ = nullptr;  // the platform whose toasts are printed
  FakePlatform* hooked_fake_ = nullptr;  // the same, when it is the tests' platform (no cast per frame)
  World::HookId poll_hook_ = 0;
  World::HookId late_hook_ = 0;
};

}  // namespace engine
