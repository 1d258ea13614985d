#include "engine/console.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <string_view>

#include "engine/input.h"
#include "engine/platform.h"
#include "engine/ui.h"

namespace engine {

namespace {

std::string one_line(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += " / ";
    else if (c != '\r') out += c;
  }
  return out;
}

// One described line: the object it shows, its kind and what follows its name.
struct Entry {
  const GameObject* obj;
  std::string kind;
  std::string rest;
};

void describe(const GameObject* o, std::vector<Entry>& out, bool under_widget) {
  if (!o->activeSelf() || o->destroy_pending()) return;
  if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && g->alpha() <= 0) return;
  if (auto* l = o->GetComponent<ConsoleLine>(); l && l->enabled() && l->describe) {
    if (!under_widget) out.push_back({o, "text", ": " + one_line(l->describe())});
    return;
  }
  bool widget = false;
  for (const auto& comp : o->components()) {
    Component* c = comp.get();
    if (!c->enabled()) continue;
    if (auto* b = dynamic_cast<Button*>(c)) {
      std::string rest;
      if (Text* t = b->label(); t && t->enabled() && !t->text().empty()) rest += " \"" + one_line(t->text()) + "\"";
      if (!b->usable()) rest += " [disabled]";
      out.push_back({o, "button", rest});
      widget = true;
    } else if (auto* tg = dynamic_cast<Toggle*>(c)) {
      std::string rest = std::string(": ") + (tg->is_on() ? "on" : "off");
      if (Text* t = tg->label(); t && t->enabled() && !t->text().empty()) rest += " \"" + one_line(t->text()) + "\"";
      if (!tg->usable()) rest += " [disabled]";
      out.push_back({o, "toggle", rest});
      widget = true;
    } else if (auto* f = dynamic_cast<InputField*>(c)) {
      std::string rest = ": " + one_line(f->shown_text());
      if (Text* ph = f->placeholder(); f->text().empty() && ph && ph->isActiveAndEnabled() && !ph->text().empty())
        rest += "(" + one_line(ph->text()) + ")";
      if (!f->usable()) rest += " [disabled]";
      out.push_back({o, "input", rest});
      widget = true;
    } else if (auto* sl = dynamic_cast<Slider*>(c)) {
      char buf[32];
      auto r = std::to_chars(buf, buf + sizeof buf, sl->value());
      out.push_back({o, "slider", ": " + std::string(buf, r.ptr)});
      widget = true;
    }
  }
  if (!under_widget && !widget)
    for (const auto& comp : o->components())
      if (auto* t = dynamic_cast<Text*>(comp.get()); t && t->enabled() && !t->text().empty())
        out.push_back({o, "text", ": " + one_line(t->text())});
  for (const auto& child : o->children()) describe(child.get(), out, under_widget || widget);
}

// A scene's header (obj null) and its lines.
void describe_scene(const Scene& s, bool active, std::vector<Entry>& out) {
  std::vector<Entry> lines;
  for (const auto& root : s.roots()) describe(root.get(), lines, false);
  if (lines.empty()) return;
  out.push_back({nullptr, "== " + s.name() + (active ? " (active) ==" : " =="), ""});
  out.insert(out.end(), lines.begin(), lines.end());
}

std::vector<Entry> describe_entries() {
  std::vector<Entry> out;
  World& w = world();
  describe_scene(w.kept_scene(), false, out);
  for (Scene* s : w.loaded_scenes()) describe_scene(*s, s == w.active_scene() && w.loaded_scenes().size() > 1, out);
  return out;
}

// The shown objects that share a name are told apart as "Name#1", "Name#2", ... in screen
// order; a name shown once stays plain. Commands take the same addresses.
std::map<const GameObject*, std::string> addresses(const std::vector<Entry>& entries) {
  std::map<std::string, std::vector<const GameObject*>> by_name;
  for (const auto& e : entries) {
    if (!e.obj) continue;
    auto& objs = by_name[e.obj->name()];
    if (std::find(objs.begin(), objs.end(), e.obj) == objs.end()) objs.push_back(e.obj);
  }
  std::map<const GameObject*, std::string> out;
  for (const auto& [name, objs] : by_name)
    for (std::size_t i = 0; i < objs.size(); ++i)
      out[objs[i]] = objs.size() == 1 ? name : name + "#" + std::to_string(i + 1);
  return out;
}

// Splits off the next word, or a "quoted phrase".
std::string next_token(std::string_view& rest) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (rest.empty()) return {};
  std::size_t end;
  std::string word;
  if (rest.front() == '"') {
    end = rest.find('"', 1);
    word = std::string(rest.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1));
    end = end == std::string_view::npos ? rest.size() : end + 1;
  } else {
    end = std::min(rest.find(' '), rest.size());
    word = std::string(rest.substr(0, end));
  }
  rest.remove_prefix(end);
  return word;
}

std::string trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return std::string(s);
}

bool has_pointer_handler_up(const GameObject* o) {
  for (; o; o = o->parent())
    for (const auto& c : o->components())
      if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

}  // namespace

std::vector<std::string> describe_scene_tree() {
  const auto entries = describe_entries();
  const auto names = addresses(entries);
  std::vector<std::string> out;
  out.reserve(entries.size());
  for (const auto& e : entries) out.push_back(e.obj ? e.kind + " " + names.at(e.obj) + e.rest : e.kind);
  return out;
}

// ---- front end ------------------------------------------------------------

ConsoleFrontEnd::ConsoleFrontEnd(std::ostream& out) : out_(out) {
  poll_hook_ = world().add_hook(FramePhase::Poll, [this] { poll(); });
  late_hook_ = world().add_hook(FramePhase::Late, [this] { late(); });
  hook_toasts();
}

ConsoleFrontEnd::~ConsoleFrontEnd() {
  world().remove_hook(poll_hook_);
  world().remove_hook(late_hook_);
  if (auto* desktop = dynamic_cast<DesktopPlatform*>(&platform()); desktop && desktop == hooked_platform_)
    desktop->set_listener({});
}

void ConsoleFrontEnd::print(const std::string& line) { out_ << line << '\n' << std::flush; }

void ConsoleFrontEnd::hook_toasts() {
  Platform* p = &platform();
  if (p == hooked_platform_) return;
  hooked_platform_ = p;
  hooked_fake_ = dynamic_cast<FakePlatform*>(p);
  fake_toasts_seen_ = 0;
  if (auto* desktop = dynamic_cast<DesktopPlatform*>(p)) {
    DesktopPlatform::Listener l;
    l.toast = [this](const std::string& text, ToastDuration) { print("[toast] " + text); };
    l.share = [this](const ShareRequest& r) {
      print("[share] " + r.chooser_title + " -> " + (r.package.empty() ? std::string("any app") : r.package) + " (" +
            r.type + "), subject: " + r.subject + "\n" + r.text);
    };
    l.open_url = [this](const std::string& address) {
      print("[open] " + address);
      return true;
    };
    l.web_view_opened = [this](const std::shared_ptr<WebView>& view) { print("[web view] " + view->url()); };
    desktop->set_listener(std::move(l));
  } else if (auto* fake = dynamic_cast<FakePlatform*>(p)) {
    fake_toasts_seen_ = fake->toasts.size();
  }
}

void ConsoleFrontEnd::submit(std::string line) {
  std::lock_guard lock(mu_);
  inbox_.push_back(std::move(line));
}

void ConsoleFrontEnd::poll() {
  std::vector<std::string> lines;
  {
    std::lock_guard lock(mu_);
    lines.swap(inbox_);
  }
  // Releases first: they were asked for earlier than this frame's lines.
  for (auto it = holds_.begin(); it != holds_.end();) {
    if (Time::time + 1e-9 < it->until) {
      ++it;
      continue;
    }
    if (GameObject* o = it->obj.get()) Input::pointer_up(o);
    it = holds_.erase(it);
  }
  for (const auto& l : lines) run(l);
  Input::flush();
}

void ConsoleFrontEnd::late() {
  hook_toasts();
  if (FakePlatform* fake = hooked_fake_) {
    for (; fake_toasts_seen_ < fake->toasts.size(); ++fake_toasts_seen_)
      print("[toast] " + fake->toasts[fake_toasts_seen_].text);
  }
  if (Time::frameCount - last_look_ < check_every_) return;
  last_look_ = Time::frameCount;
  if (unsettled_ && Time::frameCount - last_change_ >= kSettleFrames) settle();
  // Widget edits bump the revision; panels shown and scenes loaded do not, so those are
  // caught by a full look every few looks.
  const bool edited = ui_revision() != last_revision_;
  if (!edited && ++looks_since_rebuild_ < 5) return;
  looks_since_rebuild_ = 0;
  last_revision_ = ui_revision();
  auto lines = describe_scene_tree();
  if (lines != last_) print_changes(lines);
}

namespace {

// The lines of `from` missing in `to` and those of `to` missing in `from`, in order.
void diff(const std::vector<std::string>& from, const std::vector<std::string>& to, std::vector<std::string>& gone,
          std::vector<std::string>& came) {
  std::multiset<std::string> before(from.begin(), from.end());
  std::multiset<std::string> after(to.begin(), to.end());
  for (const auto& l : from)
    if (auto it = after.find(l); it != after.end()) after.erase(it);
    else gone.push_back(l);
  for (const auto& l : to)
    if (auto it = before.find(l); it != before.end()) before.erase(it);
    else came.push_back(l);
}

bool has_scene_header(const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("== "); });
}

}  // namespace

void ConsoleFrontEnd::print_diff(const std::vector<std::string>& gone, const std::vector<std::string>& came) {
  for (const auto& l : gone) out_ << "- " << l << '\n';
  for (const auto& l : came) out_ << "+ " << l << '\n';
  out_ << std::flush;
}

void ConsoleFrontEnd::print_changes(const std::vector<std::string>& lines) {
  // Changed lines print as a diff (a count, a blinking message, the lines of a panel
  // that opened); a scene that came or went prints the whole screen again.
  std::vector<std::string> gone, came;
  diff(last_, lines, gone, came);
  if (last_.empty() || has_scene_header(gone) || has_scene_header(came)) {
    print_description(lines);
    return;
  }
  last_change_ = Time::frameCount;
  std::vector<std::string> changed = gone;
  changed.insert(changed.end(), came.begin(), came.end());
  last_ = lines;
  if (changed.size() <= kDiffLimit && blinking(changed)) {
    unsettled_ = true;  // the state it ends in is printed once it stays
    return;
  }
  // Against what was printed last: a blink's unprinted steps are folded in.
  gone.clear();
  came.clear();
  diff(printed_, lines, gone, came);
  print_diff(gone, came);
  printed_ = lines;
  unsettled_ = false;
}

void ConsoleFrontEnd::settle() {
  unsettled_ = false;
  std::vector<std::string> gone, came;
  diff(printed_, last_, gone, came);
  if (!gone.empty() || !came.empty()) print_diff(gone, came);
  printed_ = last_;
}

bool ConsoleFrontEnd::blinking(const std::vector<std::string>& changed) {
  constexpr std::int64_t kWindow = 240;  // frames: four seconds at 60 per second
  constexpr std::size_t kFlips = 3;      // comings and goings within the window
  const std::int64_t now = Time::frameCount;
  bool all = !changed.empty();
  for (const auto& l : changed) {
    auto& f = flips_[l];
    std::erase_if(f, [&](std::int64_t at) { return now - at > kWindow; });
    f.push_back(now);
    if (f.size() <= kFlips) all = false;
  }
  std::erase_if(flips_, [&](const auto& kv) { return kv.second.empty() || now - kv.second.back() > kWindow; });
  return all;
}

void ConsoleFrontEnd::print_description(const std::vector<std::string>& lines) {
  out_ << "----\n";
  for (const auto& l : lines) out_ << l << '\n';
  out_ << std::flush;
  last_ = lines;
  printed_ = lines;
  unsettled_ = false;
}

void ConsoleFrontEnd::show() {
  last_revision_ = ui_revision();
  print_description(describe_scene_tree());
}

void ConsoleFrontEnd::help() {
  print("commands:");
  print("  tap NAME             tap a button, toggle, input field or table spot");
  print("  type NAME TEXT       type TEXT into an input field and leave it");
  print("  hold NAME SECONDS    press and hold, release after SECONDS of game time");
  print("  down NAME | up NAME  press, release (a click if the press stayed on it)");
  print("  off NAME             the pressed finger slides off NAME");
  print("  at X Y               tap the canvas point X Y (the topmost table spot there)");
  print("  back                 the back key");
  print("  pause | resume       the app goes to the background and comes back");
  print("  show                 print the screen now");
  print("  quit                 quit the app");
  print("NAME is an object's name; put it in double quotes when it has blanks.");
}

GameObject* ConsoleFrontEnd::find_target(const std::string& name) {
  if (name.empty()) {
    print("which object? (see: show)");
    return nullptr;
  }
  // "Panel/Button" picks a child by path when a name is used more than once.
  const auto slash = name.find('/');
  if (slash != std::string::npos && slash > 0) {
    const std::string first = name.substr(0, slash);
    GameObject* root = world().find(first);
    if (!root) root = world().find(first, true);
    GameObject* o = root ? root->find_child(name.substr(slash + 1)) : nullptr;
    if (o && o->activeInHierarchy()) return o;
    print(o ? "'" + name + "' is not shown now" : "no object at '" + name + "'");
    return nullptr;
  }
  if (const auto hash = name.rfind('#'); hash != std::string::npos && hash > 0) {
    for (const auto& [obj, address] : addresses(describe_entries()))
      if (address == name) return const_cast<GameObject*>(obj);
  }
  if (GameObject* o = world().find(name)) return o;
  if (world().find(name, true)) print("'" + name + "' is not shown now");
  else print("no object named '" + name + "'");
  return nullptr;
}

void ConsoleFrontEnd::tap(const std::string& name) {
  GameObject* o = find_target(name);
  if (!o) return;
  if (auto* b = o->GetComponent<Button>()) {
    if (!b->usable()) print("'" + name + "' is disabled");
    Input::tap(o);
  } else if (auto* t = o->GetComponent<Toggle>()) {
    if (!t->usable()) print("'" + name + "' is disabled");
    Input::tap(o);
  } else if (auto* f = o->GetComponent<InputField>()) {
    if (!f->usable()) print("'" + name + "' is disabled");
    Input::tap(o);
  } else if (auto* c = o->GetComponent<Collider2D>(); c && c->isActiveAndEnabled()) {
    Input::tap_collider(c);
  } else if (has_pointer_handler_up(o)) {
    Input::tap(o);
  } else {
    print("'" + name + "' has nothing to tap");
  }
}

void ConsoleFrontEnd::type(const std::string& name, const std::string& text) {
  GameObject* o = find_target(name);
  if (!o) return;
  auto* f = o->GetComponentInChildren<InputField>();
  if (!f || !f->isActiveAndEnabled()) {
    print("'" + name + "' is not an input field");
    return;
  }
  if (!f->usable() || f->read_only()) {
    print("'" + name + "' is disabled");
    return;
  }
  f->set_text_from_user(text);
}

void ConsoleFrontEnd::hold(const std::string& name, const std::string& seconds) {
  double s = 0;
  const auto r = std::from_chars(seconds.data(), seconds.data() + seconds.size(), s);
  if (seconds.empty() || r.ec != std::errc() || r.ptr != seconds.data() + seconds.size() || s < 0 || s > 3600) {
    print("hold NAME SECONDS: SECONDS is a number from 0 to 3600");
    return;
  }
  GameObject* o = find_target(name);
  if (!o) return;
  if (!has_pointer_handler_up(o)) {
    print("'" + name + "' has nothing to hold");
    return;
  }
  Input::pointer_down(o);
  holds_.push_back({o, Time::time + s});
}

void ConsoleFrontEnd::run(const std::string& line) {
  std::string_view rest(line);
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.remove_suffix(1);
  const std::string cmd = next_token(rest);
  if (cmd.empty()) return;
  if (cmd == "tap") {
    tap(trimmed(rest));
  } else if (cmd == "type") {
    const std::string name = next_token(rest);
    if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    type(name, std::string(rest));
  } else if (cmd == "hold") {
    const std::string name = next_token(rest);
    hold(name, next_token(rest));
  } else if (cmd == "down" || cmd == "up" || cmd == "off") {
    GameObject* o = find_target(trimmed(rest));
    if (!o) return;
    if (!has_pointer_handler_up(o)) {
      print("'" + o->name() + "' has nothing to press");
      return;
    }
    if (cmd == "down") Input::pointer_down(o);
    else if (cmd == "up") Input::pointer_up(o);
    else Input::pointer_exit(o);
  } else if (cmd == "at") {
    const std::string xs = next_token(rest), ys = next_token(rest);
    float x = 0, y = 0;
    const auto rx = std::from_chars(xs.data(), xs.data() + xs.size(), x);
    const auto ry = std::from_chars(ys.data(), ys.data() + ys.size(), y);
    if (xs.empty() || ys.empty() || rx.ec != std::errc() || ry.ec != std::errc() ||
        rx.ptr != xs.data() + xs.size() || ry.ptr != ys.data() + ys.size()) {
      print("at X Y: two numbers, a point of the 1920x1080 canvas");
      return;
    }
    if (!raycast_2d({x, y})) print("nothing to tap at " + xs + " " + ys);
    Input::tap_at({x, y});
  } else if (cmd == "back") {
    Input::press_key(KeyCode::Escape);
  } else if (cmd == "pause") {
    print("(paused)");
    world().application_pause(true);
  } else if (cmd == "resume") {
    print("(resumed)");
    world().application_pause(false);
  } else if (cmd == "show") {
    show();
  } else if (cmd == "quit") {
    if (!quit_asked_) print("(quitting)");
    quit_asked_ = true;
    world().application_quit();
  } else if (cmd == "help") {
    help();
  } else {
    print("unknown command '" + cmd + "'; type help");
  }
}

}  // namespace engine
