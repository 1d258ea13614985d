// The text front end: describes what the screen shows, and turns command lines (tap, type,
// hold, down, up, off, at, back, pause, resume, show, quit, help) into input. Lines may be submitted from any
// thread; they run in the Poll phase on the main thread. Owned by the program.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/time.h"
#include "engine/weak.h"
#include "engine/world.h"

namespace engine {

class Platform;
class FakePlatform;
class Scene;

// Stands in the console for its object and everything below it: one line "text NAME: ..."
// for what the console cannot print itself (a grid of cells and their looks, a card face).
class ConsoleLine : public Component {
 public:
  std::function<std::string()> describe;
};

// A drawn caption the console leaves out with everything below it: what it says is the
// name of the thing it labels, which the console prints already.
class ConsoleHidden : public Component {};

// A text of the player's own status (balance, stake total, timer, round, message): the
// status prints first under its scene's header, in the order marked.
class ConsoleStatus : public Component {
 public:
  int order = 0;
  bool message = false;  // the table's message, quoted when a tap does nothing
};

// Marks the named objects of a scene (shown or not) as its status, in this order, the
// message last. Call it once the scene is built; a name not found is skipped.
void console_status(Scene& s, std::initializer_list<std::string_view> names, std::string_view message = {});

// While its object is shown, the line of the widget or text above it, or of `on` when
// set, ends in "[flag]" (a chip's highlight reads "selected"); the object has no line
// of its own.
class ConsoleFlag : public Component {
 public:
  explicit ConsoleFlag(std::string f = "selected", GameObject* target = nullptr) : flag(std::move(f)), on(target) {}
  std::string flag;
  Weak<GameObject> on;
};

// The text's colour is part of what it says (a result's red or black): printed after it.
class ConsoleColour : public Component {};

// The screen as the console prints it, for every loaded scene under a header: the
// scene's status first (a caption just beside it dropped), then its widgets in tree
// order: texts, input fields (masked ones as stars, an empty one with its hint in
// parentheses), buttons, toggles, sliders and table spots (a tap area with no text of its
// own, read as the stake shown on it). A row of three or more like siblings (names alike
// but for their digits, or with one "Prefix_") is one line listing their names ("buttons
// Single0..Single9"), with a label, a stake or a mark only where it says more than the
// name; like texts list their values ("texts A1..A3: 8 | 1 | 6"). Commands name objects
// by name, or by a path "Parent/Child" below a named object.
std::vector<std::string> describe_scene_tree();

class ConsoleFrontEnd {
 public:
  explicit ConsoleFrontEnd(std::ostream& out);
  ~ConsoleFrontEnd();
  ConsoleFrontEnd(const ConsoleFrontEnd&) = delete;
  ConsoleFrontEnd& operator=(const ConsoleFrontEnd&) = delete;

  void submit(std::string line);  // any thread
  void run(const std::string& line);  // main thread, at once
  // Prints the description now, with a blinking line in either phase. By itself the
  // front end prints what changes: a changed line as "~ new", a line that came as "+",
  // one that went as "-", a scene that came or went as the whole screen after a "----"
  // line. A line that keeps changing (a count-up, a countdown, a blink) prints every few
  // seconds at most, and in its final state once it stays. A tap that changes nothing on
  // the screen says so in one line.
  void show();
  // Frames between looks for a changed screen (at least 1); widget edits are seen at the
  // next look, other changes (shown panels, loads) within a few looks.
  void set_check_interval(int frames) { check_every_ = frames < 1 ? 1 : frames; }

 private:
  struct Hold {
    Weak<GameObject> obj;
    double until;
  };
  struct Line {
    std::string key;  // the same object's line keeps its key while its text changes
    std::string text;
  };
  // How often a line changed lately and when it was last printed.
  struct KeyState {
    std::vector<double> changes;
    double printed_at = -1e9;
    bool held = false;     // its latest state is not printed yet
    bool flipped = false;  // it came or went since it was last printed
  };
  // A tap waiting to be seen on the screen.
  struct PendingTap {
    std::string name;
    double at;
    std::map<std::string, std::string> before;
    std::size_t toasts_before;
  };
  static std::vector<Line> describe_lines();
  void poll();
  void late();
  void look(std::vector<Line> lines);
  void print_description(const std::vector<Line>& lines, bool with_blinks);
  void print_change(const std::string& key, const std::string* now_text, bool quiet = false);
  void settle(double now);
  void check_taps(double now);
  bool hot(const std::string& key, double now);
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
  std::vector<Line> last_;                      // the screen as last looked at
  std::map<std::string, std::string> shown_;    // each line as the user last saw it printed
  std::map<std::string, std::string> gone_;     // lines that went, as they were
  std::map<std::string, KeyState> keys_;
  // The last shown text of each line and the line before it: a blinking line in its off
  // phase is still in `show`.
  std::map<std::string, std::pair<std::string, std::string>> seen_;
  std::vector<PendingTap> taps_;
  std::size_t toasts_printed_ = 0;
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
