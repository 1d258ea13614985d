/*
 * Turns the loaded scenes into lines of text and typed commands into input, so the program can be
 * played from a terminal. Object trees become Entry records, runs of like entries fold together,
 * and the result is a list of keyed lines; the key, not the text, identifies a line from one look
 * to the next. Once a frame poll releases finished holds and runs the queued commands, and late
 * compares the screen with what was last printed, prints the differences and judges earlier taps.
 * Lines that change often are held back until they stay still. submit and poll share the inbox
 * under a mutex; the other state is used without a lock.
 */
#include "engine/console.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>

#include "engine/input.h"
#include "engine/platform.h"
#include "engine/ui.h"

namespace engine {

namespace {

// Line breaks become " / " and carriage returns vanish, so "a\r\nb" reads "a / b". A described
// object must stay on one output line, since lines are compared and printed one at a time.
std::string one_line(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += " / ";
    else if (c != '\r') out += c;
  }
  return out;
}

// One described widget or text: the object it shows, its kind and what it says.
struct Entry {
  const GameObject* obj;  // null for a scene's header
  std::string kind;       // "text", "button", "toggle", "input", "slider"; the header's own text
  std::string label;      // a button's or toggle's caption
  std::string value;      // a text's, toggle's, field's or slider's state
  std::string marks;      // " [disabled]", " [selected]"
  bool foldable = true;   // a line an object writes for itself stays its own
  int status = -1;        // its place in the status, or -1
  bool message = false;
};

// A flag that names its own target stands for no line.
const ConsoleFlag* flag_on_other(const GameObject* o) {
  auto* f = o->GetComponent<ConsoleFlag>();
  return f && f->enabled() && f->on ? f : nullptr;
}

// "[flag]" for each flag shown in the object's subtree.
std::string flags_below(const GameObject* o) {
  std::string out;
  // An inactive or dying object cuts off its whole subtree, as it does in describe.
  if (!o->activeSelf() || o->destroy_pending()) return out;
  // Only flags without a target count here. One that names a target is collected by describe and
  // added to that target's line instead.
  if (auto* f = o->GetComponent<ConsoleFlag>(); f && f->enabled() && !f->on && !f->flag.empty()) out += " [" + f->flag + "]";
  for (const auto& child : o->children()) out += flags_below(child.get());
  return out;
}

// The first shown text in the object's subtree.
std::string text_below(const GameObject* o) {
  // Searches depth first, testing a child's own text before going below it. A disabled or empty
  // text does not end the search, and the text on o itself is not looked at.
  for (const auto& child : o->children()) {
    if (!child->activeSelf() || child->destroy_pending()) continue;
    if (auto* t = child->GetComponent<Text>(); t && t->enabled() && !t->text().empty()) return one_line(t->text());
    if (std::string below = text_below(child.get()); !below.empty()) return below;
  }
  return {};
}

// Picks the nearest of eight named colours by squared distance in red, green and blue; alpha plays
// no part. For example (1, 0.6, 0) lies 0.01 from orange. On a tie the earlier name stays, because
// the comparison is strict.
std::string colour_name(Color c) {
  const struct {
    const char* name;
    Color c;
  } names[] = {{"red", Color::red()},           {"black", Color::black()}, {"green", Color::green()},
               {"white", Color::white()},       {"yellow", Color::yellow()}, {"gray", Color::gray()},
               {"blue", {0, 0, 1, 1}},          {"orange", {1, 0.5f, 0, 1}}};
  const char* best = names[0].name;
  float best_d = 1e9f;
  for (const auto& n : names) {
    const float d = (c.r - n.c.r) * (c.r - n.c.r) + (c.g - n.c.g) * (c.g - n.c.g) + (c.b - n.c.b) * (c.b - n.c.b);
    if (d < best_d) best_d = d, best = n.name;
  }
  return best;
}

// Walks the tree parent first and appends entries in child order, which later decides which lines
// are neighbours and can fold. With under_widget set, loose texts, spots and self-written lines
// are left out, since they belong to the widget above; nested widgets and targeted flags are still
// collected.
void describe(const GameObject* o, std::vector<Entry>& out, bool under_widget,
              std::map<const GameObject*, std::string>& flags) {
  if (!o->activeSelf() || o->destroy_pending()) return;
  // A fully transparent group hides everything below it too, so the walk ends here.
  if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && g->alpha() <= 0) return;
  if (o->GetComponent<ConsoleHidden>()) return;
  if (const ConsoleFlag* f = flag_on_other(o)) {
    // The target may come earlier or later in the walk, so the mark is parked in the map and
    // joined to its entry once the scene is done. Several flags on one target add up.
    flags[f->on.get()] += " [" + f->flag + "]";
    return;
  }
  const auto* status = o->GetComponent<ConsoleStatus>();
  auto mark_status = [&](Entry& e) {
    if (status && status->enabled()) e.status = status->order, e.message = status->message;
  };
  // An object that writes its own line speaks for its whole subtree: the walk stops here even when
  // the line is empty or is suppressed under a widget.
  if (auto* l = o->GetComponent<ConsoleLine>(); l && l->enabled() && l->describe) {
    if (std::string line = one_line(l->describe()); !under_widget && !line.empty()) {
      Entry e{o, "text", "", std::move(line), "", false};
      mark_status(e);
      out.push_back(std::move(e));
    }
    return;
  }
  bool widget = false;
  auto label_of = [](Text* t) { return t && t->enabled() ? one_line(t->text()) : std::string(); };
  // Each enabled widget component gives an entry of its own, so one object can yield several;
  // other components are passed over here.
  for (const auto& comp : o->components()) {
    Component* c = comp.get();
    if (!c->enabled()) continue;
    Entry e{o, "", "", "", "", true};
    if (auto* b = dynamic_cast<Button*>(c)) {
      e.kind = "button";
      e.label = label_of(b->label());
      if (!b->usable()) e.marks = " [disabled]";
    } else if (auto* tg = dynamic_cast<Toggle*>(c)) {
      e.kind = "toggle";
      e.label = label_of(tg->label());
      e.value = tg->is_on() ? "on" : "off";
      if (!tg->usable()) e.marks = " [disabled]";
    } else if (auto* f = dynamic_cast<InputField*>(c)) {
      e.kind = "input";
      e.value = one_line(f->shown_text());
      // An empty field shows its placeholder in parentheses, which tells a hint apart from typed
      // text.
      if (Text* ph = f->placeholder(); f->text().empty() && ph && ph->isActiveAndEnabled() && !ph->text().empty())
        e.value += "(" + one_line(ph->text()) + ")";
      if (!f->usable()) e.marks = " [disabled]";
    } else if (auto* sl = dynamic_cast<Slider*>(c)) {
      char buf[32];
      // to_chars writes the shortest text that reads back as the same value and ignores the
      // locale, so an unchanged slider gives an unchanged line.
      auto r = std::to_chars(buf, buf + sizeof buf, sl->value());
      e.kind = "slider";
      e.value = std::string(buf, r.ptr);
    } else {
      continue;
    }
    for (const auto& child : o->children()) e.marks += flags_below(child.get());
    mark_status(e);
    out.push_back(std::move(e));
    widget = true;
  }
  // A table spot (a tap area of its own, no text on it) reads as the first text below it: its stake.
  if (!under_widget && !widget && !o->GetComponent<Text>())
    if (auto* c = o->GetComponent<Collider2D>(); c && c->enabled()) {
      Entry e{o, "spot", "", "", "", true};
      e.value = text_below(o);
      e.marks = flags_below(o);
      mark_status(e);
      out.push_back(std::move(e));
      widget = true;
    }
  // Reached by objects that are neither a widget nor below one; a button's caption is already in
  // its label and would otherwise be printed twice.
  if (!under_widget && !widget)
    for (const auto& comp : o->components())
      if (auto* t = dynamic_cast<Text*>(comp.get()); t && t->enabled() && !t->text().empty()) {
        Entry e{o, "text", "", one_line(t->text()), "", true};
        if (auto* c = o->GetComponent<ConsoleColour>(); c && c->enabled()) e.value += " (" + colour_name(t->color()) + ")";
        e.marks = flags_below(o);
        mark_status(e);
        out.push_back(std::move(e));
      }
  // Once a widget is met, everything deeper counts as under it, however many levels down.
  for (const auto& child : o->children()) describe(child.get(), out, under_widget || widget, flags);
}

// Joins the parts in a fixed order: kind, address, value, caption, marks. A toggle Sound that is
// on, captioned Music and unusable reads: toggle Sound: on "Music" [disabled].
std::string single_line(const Entry& e, const std::string& address) {
  if (!e.obj) return e.kind;
  std::string out = e.kind + " " + address;
  if (e.kind == "button") {
    if (!e.label.empty()) out += " \"" + e.label + "\"";
  } else if (e.kind == "spot") {
    if (!e.value.empty()) out += ": " + e.value;
  } else {
    out += ": " + e.value;
    if (e.kind == "toggle" && !e.label.empty()) out += " \"" + e.label + "\"";
  }
  return out + e.marks;
}

// The name without its digits: "Double07" and "Double93" are alike, "Chip10" and "Chip5000".
std::string stem(std::string_view name) {
  std::string out;
  for (char c : name)
    if (c < '0' || c > '9') out += c;
  return out;
}

// Whether a caption only repeats the name or the name's own number ("07" on Double07).
bool says_nothing_more(const std::string& label, const std::string& name) {
  if (label.empty() || label == name) return true;
  // The name's digits are joined across gaps, so "3_6" gives "36" and a caption "36" on it counts
  // as saying nothing more.
  std::string digits;
  for (char c : name)
    if (c >= '0' && c <= '9') digits += c;
  if (digits.empty() || label.find_first_not_of("0123456789") != std::string::npos) return false;
  // Leading zeros are dropped on both sides, so "7" matches Double07; a string of zeros becomes
  // "0" rather than empty, so "0" matches Triple00.
  auto strip = [](const std::string& d) {
    const auto nz = d.find_first_not_of('0');
    return nz == std::string::npos ? std::string("0") : d.substr(nz);
  };
  return strip(label) == strip(digits);
}

// "Double" and 7 of "Double07"; no number when digits stand inside the name ("3_6").
std::pair<std::string, long> numbered(const std::string& name) {
  // The head ends at the last character that is not a digit. "Double07" splits into "Double" and
  // 7, "42" into an empty head and 42. "3_6" would leave the head "3_", which holds a digit, so
  // the whole name comes back with -1, as it does for a name without digits at its end.
  const auto last = name.find_last_not_of("0123456789");
  const std::string head = last == std::string::npos ? std::string() : name.substr(0, last + 1);
  if (head.size() == name.size() || head.find_first_of("0123456789") != std::string::npos) return {name, -1};
  return {head, std::strtol(name.c_str() + head.size(), nullptr, 10)};
}

// Names joined by ", ", a run of three or more plain ones numbered upwards as "First..Last".
std::string name_list(const std::vector<std::pair<std::string, std::string>>& items) {
  // Numbers need to rise but not by one, so Chip10, Chip50, Chip100 form a run. Addresses work as
  // well: Row#1 has the head "Row#" and the number 1.
  auto follows = [](const std::string& a, const std::string& b) {
    const auto [ha, na] = numbered(a);
    const auto [hb, nb] = numbered(b);
    return na >= 0 && nb > na && ha == hb;
  };
  std::string out;
  for (std::size_t i = 0; i < items.size();) {
    std::size_t j = i;
    // A name with something to say about itself can't vanish inside a range, so it ends the run.
    // A1, A2, A3 [on], A4 is therefore written out in full.
    if (items[i].second.empty())
      while (j + 1 < items.size() && items[j + 1].second.empty() && follows(items[j].first, items[j + 1].first)) ++j;
    if (!out.empty()) out += ", ";
    // j - i is one less than the length of the run, so 2 means three names. A shorter run writes
    // just its first name and scans again from the next.
    if (j - i >= 2) {
      out += items[i].first + ".." + items[j].first;
      i = j + 1;
    } else {
      out += items[i].first + items[i].second;
      ++i;
    }
  }
  return out;
}

// A run of like siblings as one line.
std::string folded_line(const std::vector<const Entry*>& run, const std::map<const GameObject*, std::string>& names) {
  const std::string& kind = run.front()->kind;
  // A caption all of them carry (a row's ">") is said once, and so are captions that put
  // one prefix before each name's own number ("300".."399" on Triple00..Triple99).
  const bool common = std::all_of(run.begin(), run.end(), [&](const Entry* e) {
    return e->label == run.front()->label && !says_nothing_more(e->label, e->obj->name());
  });
  // The digits as written, zeros included: "07" for Double07. It is empty when numbered finds no
  // number.
  auto own_number = [](const Entry* e) { return e->obj->name().substr(numbered(e->obj->name()).first.size()); };
  const std::string& first_label = run.front()->label;
  // What the first caption has in front of its own number: "300" on Triple00 ends with "00", which
  // leaves the lead "3". If the caption does not end with the number, or is nothing but the
  // number, the lead is empty and no prefix is used.
  const std::string lead = first_label.size() > own_number(run.front()).size() && first_label.ends_with(own_number(run.front()))
                               ? first_label.substr(0, first_label.size() - own_number(run.front()).size())
                               : std::string();
  auto led = [&](const Entry* e) {
    return numbered(e->obj->name()).second >= 0 && e->label == lead + own_number(e) &&
           !says_nothing_more(e->label, e->obj->name());
  };
  // Two thirds of the run must follow the pattern: with 9 buttons 6 are enough, as 3 * 6 >= 2 * 9.
  // The exceptions keep their own captions in the list below.
  const bool prefixed = kind == "button" && !common && !lead.empty() &&
                        3 * std::count_if(run.begin(), run.end(), led) >= 2 * static_cast<long>(run.size());
  std::vector<std::pair<std::string, std::string>> items;
  std::string values;
  for (const Entry* e : run) {
    const std::string& name = names.at(e->obj);
    std::string extra;
    if (kind == "text") {
      if (!values.empty()) values += " | ";
      values += e->value;
    } else if (kind == "spot") {
      if (!e->value.empty()) extra += ": " + e->value;
    } else {
      if (!common && !(prefixed && led(e)) && !says_nothing_more(e->label, e->obj->name())) extra += " \"" + e->label + "\"";
      // Only the on state is marked in a fold; a toggle without the mark is off.
      if (kind == "toggle" && e->value == "on") extra += " [on]";
    }
    items.emplace_back(name, extra + e->marks);
  }
  if (kind == "text") {
    // name_list does not build ranges from items that carry extra text, so the extras are emptied
    // here to let the names of texts join up.
    for (auto& item : items) item.second.clear();
    // Spots that only show their own name ("Spot_A": "A") are listed by name.
    const bool names_only = std::all_of(run.begin(), run.end(), [](const Entry* e) {
      return says_nothing_more(e->value, e->obj->name()) || e->obj->name().ends_with("_" + e->value);
    });
    return "texts " + name_list(items) + (names_only ? "" : ": " + values);
  }
  // The range is built from the first and last names' own numbers: with the lead "3", Triple00 to
  // Triple99 end in "300".."399".
  if (prefixed)
    return kind + "s " + name_list(items) + " \"" + lead + own_number(run.front()) + "\"..\"" + lead + own_number(run.back()) + "\"";
  return kind + "s " + name_list(items) + (common ? " \"" + run.front()->label + "\"" : "");
}

// Folds runs of like siblings; each line keyed by its first object.
void add_lines(const std::vector<Entry>& entries, const std::map<const GameObject*, std::string>& names,
               std::vector<std::pair<std::string, std::string>>& out) {
  // The key is the kind plus the object's address in hex. It stays the same when the text changes,
  // which lets look tell an edited line from a new one. The address serves as an identity and is
  // not turned back into a pointer.
  auto key_of = [](const Entry& e, const char* kind) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, reinterpret_cast<std::uintptr_t>(e.obj), 16);
    return std::string(kind) + " " + std::string(buf, r.ptr);
  };
  // Names alike but for their digits ("Double07"), or with one prefix ("Spot_A", "Spot_Heart").
  auto prefix = [](const std::string& name) {
    const auto u = name.find('_');
    return u == std::string::npos || u == 0 ? std::string() : name.substr(0, u + 1);
  };
  // Spots fold whatever their names and parents; texts, buttons and toggles need the same parent
  // and a matching stem or prefix. Inputs and sliders do not fold, as their values would be lost.
  auto alike = [&](const Entry& a, const Entry& b) {
    return a.foldable && b.foldable && a.kind == b.kind && (a.kind == "spot" || a.obj->parent() == b.obj->parent()) &&
           (a.kind == "text" || a.kind == "button" || a.kind == "toggle" || a.kind == "spot") &&
           (a.kind == "spot" || stem(a.obj->name()) == stem(b.obj->name()) ||
            (!prefix(a.obj->name()).empty() && prefix(a.obj->name()) == prefix(b.obj->name())));
  };
  for (std::size_t i = 0; i < entries.size();) {
    // Each candidate is compared with the first entry of the run, not with its neighbour, and an
    // entry that differs ends the run even if like ones follow.
    std::size_t j = i + 1;
    while (j < entries.size() && alike(entries[i], entries[j])) ++j;
    // Three or more make a fold, keyed by the run's first object; one or two are printed singly
    // under their own keys. A run that shrinks from three to two therefore changes its lines' keys
    // and shows up as lines gone and lines new.
    if (j - i >= 3) {
      std::vector<const Entry*> run;
      for (std::size_t k = i; k < j; ++k) run.push_back(&entries[k]);
      out.emplace_back(key_of(entries[i], "fold"), folded_line(run, names));
    } else {
      for (std::size_t k = i; k < j; ++k) out.emplace_back(key_of(entries[k], entries[k].kind.c_str()), single_line(entries[k], names.at(entries[k].obj)));
    }
    i = j;
  }
}

std::vector<Entry> describe_entries_of(const Scene& s) {
  std::vector<Entry> lines;
  std::map<const GameObject*, std::string> flags;
  for (const auto& root : s.roots()) describe(root.get(), lines, false, flags);
  // Marks are joined after the whole walk, because a target can stand before its flag. The map
  // covers this scene alone, so a target without an entry here gets nothing.
  for (auto& e : lines)
    if (auto it = flags.find(e.obj); it != flags.end()) e.marks += it->second;
  return lines;
}

// A scene's header (obj null) and its lines, its status first; a status text's caption
// ("BalanceLabel" just before "Balance") goes with it.
void describe_scene(const Scene& s, bool active, std::vector<Entry>& out) {
  std::vector<Entry> lines = describe_entries_of(s);
  // A scene with nothing to show gets no header either.
  if (lines.empty()) return;
  out.push_back({nullptr, "== " + s.name() + (active ? " (active) ==" : " =="), "", "", "", false});
  auto captions = [&](std::size_t i, std::size_t j) {  // lines[i] names what lines[j] shows
    const auto& name = lines[i].obj->name();
    return j < lines.size() && lines[j].status >= 0 && lines[i].kind == "text" && lines[i].status < 0 &&
           lines[i].obj->parent() == lines[j].obj->parent() &&
           (name.ends_with("Label") || name.ends_with("Caption") || name.ends_with("Title"));
  };
  std::vector<Entry> status, rest;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].status >= 0) {
      status.push_back(lines[i]);
      continue;
    }
    // A caption may also follow its status text. It is then kept only if a plain text comes next,
    // since it may name that one: "Balance", "BalanceLabel", button drops the label, but
    // "Balance", "BalanceLabel", text "Bet" keeps it.
    const bool after = i > 0 && captions(i, i - 1) &&
                       !(i + 1 < lines.size() && lines[i + 1].kind == "text" && lines[i + 1].status < 0);
    // A caption that belongs to a status line is dropped, not moved, as the status line already
    // carries its object's name.
    if (!captions(i, i + 1) && !after) rest.push_back(lines[i]);
  }
  // The stable sort keeps tree order between entries with the same number, such as two texts on
  // one object.
  std::stable_sort(status.begin(), status.end(), [](const Entry& a, const Entry& b) { return a.status < b.status; });
  // Each status keeps a line to itself, even when several have like names.
  for (auto& e : status) e.foldable = false;
  out.insert(out.end(), status.begin(), status.end());
  out.insert(out.end(), rest.begin(), rest.end());
}

std::vector<Entry> describe_entries() {
  std::vector<Entry> out;
  World& w = world();
  describe_scene(w.kept_scene(), false, out);
  // The active scene is marked only when more than one is loaded. Headers are compared as text, so
  // a change of the mark also makes look print the screen afresh.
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
    // An object with several entries is counted once, so its lines share one address. Numbers
    // follow the entries of the moment and can shift when an object of the same name appears or
    // goes.
    if (std::find(objs.begin(), objs.end(), e.obj) == objs.end()) objs.push_back(e.obj);
  }
  std::map<const GameObject*, std::string> out;
  for (const auto& [name, objs] : by_name)
    for (std::size_t i = 0; i < objs.size(); ++i)
      out[objs[i]] = objs.size() == 1 ? name : name + "#" + std::to_string(i + 1);
  return out;
}

// The keyed lines of the whole screen.
std::vector<std::pair<std::string, std::string>> keyed_lines() {
  const auto entries = describe_entries();
  // Addresses are worked out over all scenes together, so equal names in two scenes still get
  // different numbers.
  const auto names = addresses(entries);
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(entries.size());
  std::vector<Entry> scene;
  // Entries are gathered per scene and folded at the next header, so a run can't cross from one
  // scene into another. The last scene has no header after it and needs the flush at the end.
  auto flush = [&] {
    add_lines(scene, names, out);
    scene.clear();
  };
  for (const auto& e : entries) {
    if (e.obj) {
      scene.push_back(e);
      continue;
    }
    flush();
    // A header is its own key, which is how headers finds it again by its leading "== ".
    out.emplace_back(e.kind, e.kind);
  }
  flush();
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
    // A quote that is not closed takes the rest of the line. The blank after the word stays in
    // rest, which the type command relies on.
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
  // One pair of quotes is removed after the blanks, so blanks inside the quotes survive.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return std::string(s);
}

// Looks at o and then at its ancestors, so an object counts as pressable when a parent has the
// active handler.
bool has_pointer_handler_up(const GameObject* o) {
  for (; o; o = o->parent())
    for (const auto& c : o->components())
      if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

}  // namespace

void console_status(Scene& s, std::initializer_list<std::string_view> names, std::string_view message) {
  int order = 0;
  auto mark = [&](std::string_view name, bool is_message) {
    GameObject* o = s.find(name, true);
    // A name that is not found uses up no number, so the order has no gaps. An object marked
    // before keeps its component and gets its new place; one left out of a later call keeps its
    // old mark.
    if (!o) return;
    auto* st = o->GetComponent<ConsoleStatus>();
    if (!st) st = o->AddComponent<ConsoleStatus>();
    st->order = order++;
    st->message = is_message;
  };
  for (auto name : names) mark(name, false);
  if (!message.empty()) mark(message, true);
}

std::vector<std::string> describe_scene_tree() {
  std::vector<std::string> out;
  for (auto& [key, text] : keyed_lines()) out.push_back(std::move(text));
  return out;
}

// ---- front end ------------------------------------------------------------

ConsoleFrontEnd::ConsoleFrontEnd(std::ostream& out) : out_(out) {
  // Both hooks, and the desktop listener, capture this, so the object must stay where it is and
  // the destructor has to take them back.
  poll_hook_ = world().add_hook(FramePhase::Poll, [this] { poll(); });
  late_hook_ = world().add_hook(FramePhase::Late, [this] { late(); });
  hook_toasts();
}

ConsoleFrontEnd::~ConsoleFrontEnd() {
  world().remove_hook(poll_hook_);
  world().remove_hook(late_hook_);
  // The listener is cleared only while the current platform is still the one hooked; a different
  // one does not hold this object's callbacks.
  if (auto* desktop = dynamic_cast<DesktopPlatform*>(&platform()); desktop && desktop == hooked_platform_)
    desktop->set_listener({});
}

void ConsoleFrontEnd::print(const std::string& line) { out_ << line << '\n' << std::flush; }

void ConsoleFrontEnd::hook_toasts() {
  Platform* p = &platform();
  // late calls this each frame, so a platform swapped at run time is picked up; for the same one
  // it returns at once.
  if (p == hooked_platform_) return;
  hooked_platform_ = p;
  hooked_fake_ = dynamic_cast<FakePlatform*>(p);
  fake_toasts_seen_ = 0;
  if (auto* desktop = dynamic_cast<DesktopPlatform*>(p)) {
    DesktopPlatform::Listener l;
    l.toast = [this](const std::string& text, ToastDuration) {
      print("[toast] " + text);
      ++toasts_printed_;
    };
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
    // Starts at the present count, so toasts recorded before the hook are not printed as new.
    fake_toasts_seen_ = fake->toasts.size();
  }
}

// Only queues the line, so another thread may call it; the command itself runs in the next poll.
void ConsoleFrontEnd::submit(std::string line) {
  std::lock_guard lock(mu_);
  inbox_.push_back(std::move(line));
}

void ConsoleFrontEnd::poll() {
  std::vector<std::string> lines;
  {
    std::lock_guard lock(mu_);
    // The swap keeps the lock short. Commands run after it is released, so they don't block submit
    // and may call it themselves.
    lines.swap(inbox_);
  }
  // Releases first: they were asked for earlier than this frame's lines.
  for (auto it = holds_.begin(); it != holds_.end();) {
    // The small margin keeps a rounding error in the game time from delaying a release by a frame.
    if (Time::time + 1e-9 < it->until) {
      ++it;
      continue;
    }
    // The object may be gone before its time is up; then there is no release to send, but the hold
    // is still removed.
    if (GameObject* o = it->obj.get()) Input::pointer_up(o);
    it = holds_.erase(it);
  }
  for (const auto& l : lines) run(l);
  Input::flush();
}

namespace {

constexpr double kHotWindow = 6;  // seconds: three changes within it make a line hot
constexpr std::size_t kHotChanges = 3;
constexpr double kHotEvery = 5;   // seconds between prints of a hot line
constexpr double kSettle = 1.5;   // unchanged this long: a hot line has stayed (a countdown ticks faster)
constexpr double kTapWait = 1;    // a tap shows on the screen within this much time (a quick reply too), or did nothing
constexpr long kPanelLines = 4;   // this many lines that hide, or come back unchanged, are one line

// The name a line shows ("MoneyTxt" of "text MoneyTxt: 10000").
std::string name_in(const std::string& line) {
  const auto from = line.find(' ');
  if (from == std::string::npos) return line;
  const auto to = line.find_first_of(": ", from + 1);
  return line.substr(from + 1, to == std::string::npos ? std::string::npos : to - from - 1);
}

std::vector<std::string> headers(const auto& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.key.starts_with("== ")) out.push_back(l.key);
  return out;
}

}  // namespace

std::vector<ConsoleFrontEnd::Line> ConsoleFrontEnd::describe_lines() {
  std::vector<Line> out;
  for (auto& [key, text] : keyed_lines()) out.push_back({std::move(key), std::move(text)});
  return out;
}

void ConsoleFrontEnd::late() {
  // Toasts are handled on each frame, ahead of the frame check below, so they are counted before a
  // tap is judged.
  hook_toasts();
  if (FakePlatform* fake = hooked_fake_) {
    for (; fake_toasts_seen_ < fake->toasts.size(); ++fake_toasts_seen_) {
      print("[toast] " + fake->toasts[fake_toasts_seen_].text);
      ++toasts_printed_;
    }
  }
  if (Time::frameCount - last_look_ < check_every_) return;
  last_look_ = Time::frameCount;
  const double now = Time::realtimeSinceStartup;
  // Runs before the new look, so held lines are judged by the screen of the previous one.
  settle(now);
  // Widget edits bump the revision; panels shown and scenes loaded do not, so those are
  // caught by a full look every few looks, and before a tap is judged.
  const bool edited = ui_revision() != last_revision_;
  const bool tap_due = std::any_of(taps_.begin(), taps_.end(), [&](const PendingTap& t) { return now - t.at >= kTapWait; });
  // The counter goes up only when the first two tests fail, so a screen without edits is rebuilt
  // on every fifth look.
  if (edited || tap_due || ++looks_since_rebuild_ >= 5) {
    looks_since_rebuild_ = 0;
    last_revision_ = ui_revision();
    look(describe_lines());
  }
  // Comes after look, so a due tap is compared with lines that were just rebuilt.
  check_taps(now);
}

bool ConsoleFrontEnd::hot(const std::string& key, double now) {
  auto it = keys_.find(key);
  if (it == keys_.end()) return false;
  // Asking also forgets old changes. Changes at 0, 2 and 4 seconds make a line hot at 4; at 6.5
  // the first has aged out and two are too few.
  std::erase_if(it->second.changes, [&](double at) { return now - at > kHotWindow; });
  return it->second.changes.size() >= kHotChanges;
}

void ConsoleFrontEnd::look(std::vector<Line> lines) {
  // On the first look, or when the scenes differ, line by line changes would say little, so the
  // whole screen is printed and becomes the new base.
  if (last_.empty() || headers(last_) != headers(lines)) {
    seen_.clear();  // a blink of the scene that went is no part of this one
    print_description(lines, false);
    return;
  }
  const double now = Time::realtimeSinceStartup;
  // These maps, and order below, point into last_ and lines, so neither may be altered until the
  // final assignment.
  std::map<std::string, const std::string*> before, after;
  for (const auto& l : last_) before[l.key] = &l.text;
  for (const auto& l : lines) after[l.key] = &l.text;
  auto text_in = [](const std::map<std::string, const std::string*>& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? nullptr : it->second;
  };
  // The gone lines first, then the screen in order.
  std::vector<const std::string*> order;
  for (const auto& l : last_)
    if (!after.contains(l.key)) order.push_back(&l.key);
  for (const auto& l : lines) order.push_back(&l.key);
  for (const std::string* key : order) {
    const std::string* b = text_in(before, *key);
    const std::string* a = text_in(after, *key);
    if ((b == nullptr) != (a == nullptr)) {
      keys_[*key].changes.push_back(now);
      // Remembers that the line came or went since it was last printed, so that its next print
      // says "+" rather than "~".
      keys_[*key].flipped = true;
    } else if (a && *a != *b) {
      keys_[*key].changes.push_back(now);
    }
  }
  std::vector<std::pair<const std::string*, const std::string*>> due;
  for (const std::string* key : order) {
    const std::string* a = text_in(after, *key);
    auto it = shown_.find(*key);
    // Compares with what was last printed, not with the previous look. A line that changed and
    // changed back in between needs no print, while one still held differs again at the next look.
    if (it == shown_.end() ? a == nullptr : (a && *a == it->second)) continue;
    auto& k = keys_[*key];
    if (hot(*key, now) && now - k.printed_at < kHotEvery) {
      k.held = true;  // its state once it stays is printed by settle
      continue;
    }
    due.emplace_back(key, a);
  }
  // A panel that hides, or comes back as it was, is one line of names.
  auto went = [&](const auto& d) { return !d.second && shown_.contains(*d.first); };
  auto back = [&](const auto& d) {
    auto g = gone_.find(*d.first);
    return d.second && !shown_.contains(*d.first) && g != gone_.end() && g->second == *d.second;
  };
  const auto gone_n = std::count_if(due.begin(), due.end(), went);
  const auto back_n = std::count_if(due.begin(), due.end(), back);
  std::vector<bool> summed;
  std::string gone_line, back_line;
  for (const auto& d : due) {
    // Four or more lines that hide together are summed up, and likewise four that return
    // unchanged; the two groups are counted apart.
    summed.push_back((gone_n >= kPanelLines && went(d)) || (back_n >= kPanelLines && back(d)));
    if (!summed.back()) continue;
    std::string& line = d.second ? back_line : gone_line;
    // The text of a hidden line is still in shown_ here. print_change erases it, so this loop has
    // to finish first.
    line += (line.empty() ? "" : ", ") + name_in(d.second ? *d.second : shown_[*d.first]);
  }
  if (!gone_line.empty()) out_ << "- " << gone_line << " (hidden)\n";
  if (!back_line.empty()) out_ << "+ " << back_line << " (back as before)\n";
  // Summed lines go through too, with quiet set: nothing is printed for them, but shown_, gone_
  // and the print times stay correct.
  for (std::size_t i = 0; i < due.size(); ++i) print_change(*due[i].first, due[i].second, summed[i]);
  out_ << std::flush;
  // Where each line last stood, for a blink's off phase in `show`.
  const std::string* prev = nullptr;
  for (const auto& l : lines) {
    // Stores each text with the key of the line above it, the place where print_description puts a
    // line that is blinked off.
    seen_[l.key] = {l.text, prev ? *prev : std::string()};
    prev = &l.key;
  }
  // A missing line is remembered only while it is hot, that is, likely to be blinking.
  std::erase_if(seen_, [&](const auto& kv) { return !after.contains(kv.first) && !hot(kv.first, now); });
  last_ = std::move(lines);
}

void ConsoleFrontEnd::print_change(const std::string& key, const std::string* now_text, bool quiet) {
  auto& k = keys_[key];
  auto it = shown_.find(key);
  // A null text means the line has left the screen. Its last printed text moves to gone_, which is
  // what lets look recognise a panel that comes back as it was.
  if (!now_text) {
    if (it != shown_.end()) {
      if (!quiet) out_ << "- " << it->second << '\n';
      gone_[key] = it->second;
      shown_.erase(it);
    }
  } else {
    if (!quiet) out_ << (it != shown_.end() && !k.flipped ? "~ " : "+ ") << *now_text << '\n';
    shown_[key] = *now_text;
    gone_.erase(key);
  }
  k.printed_at = Time::realtimeSinceStartup;
  k.held = false;
  k.flipped = false;
}

void ConsoleFrontEnd::settle(double now) {
  bool printed = false;
  for (auto& [key, k] : keys_) {
    if (!k.held) continue;
    // It has stayed once it is unchanged for longer than it took between its last changes
    // (a slow blink is not over at its next phase).
    const auto& c = k.changes;
    const double gap = c.size() >= 2 ? c.back() - c[c.size() - 2] : 0;
    // Changes 3 seconds apart ask for 4.5 seconds of quiet; changes half a second apart ask for
    // the minimum of 1.5. With no changes left in the window the line is printed at once.
    if (!c.empty() && now - c.back() < std::max(kSettle, 1.5 * gap)) continue;
    const auto it = std::find_if(last_.begin(), last_.end(), [&](const Line& l) { return l.key == key; });
    // The key is already in keys_, so print_change adds no element while this loop walks the map.
    // A line missing from last_ is printed as gone.
    print_change(key, it == last_.end() ? nullptr : &it->text);
    printed = true;
  }
  if (printed) out_ << std::flush;
  for (auto& [key, k] : keys_) std::erase_if(k.changes, [&](double at) { return now - at > kHotWindow; });
  // Drops keys with nothing pending, no recent change and no recent print, so the map doesn't grow
  // with each object ever shown.
  std::erase_if(keys_, [&](const auto& kv) {
    return !kv.second.held && kv.second.changes.empty() && now - kv.second.printed_at > kHotEvery;
  });
}

void ConsoleFrontEnd::check_taps(double now) {
  for (auto it = taps_.begin(); it != taps_.end();) {
    if (now - it->at < kTapWait) {
      ++it;
      continue;
    }
    // A line that was already ticking before the tap (a countdown) is no answer to it.
    auto ticking = [&](const std::string& key) {
      auto k = keys_.find(key);
      // Two changes within the 2.5 seconds before the tap count as ticking. For a line that
      // changes each second and a tap at 10.5, the changes at 9 and 10 qualify.
      return k != keys_.end() && std::count_if(k->second.changes.begin(), k->second.changes.end(), [&](double at) {
                                   return at <= it->at && it->at - at < 2.5;
                                 }) >= 2;
    };
    // A toast since the tap, or a different number of lines, already counts as an answer.
    bool changed = toasts_printed_ != it->toasts_before || it->before.size() != last_.size();
    for (const auto& l : last_) {
      if (changed) break;
      auto b = it->before.find(l.key);
      changed = (b == it->before.end() || b->second != l.text) && !ticking(l.key);
    }
    if (!changed) {
      std::string message;
      for (const auto& e : describe_entries())
        if (e.message && !e.value.empty()) message = e.value;
      print("'" + it->name + "' changed nothing" + (message.empty() ? "" : ": " + message));
    }
    it = taps_.erase(it);
  }
}

void ConsoleFrontEnd::print_description(const std::vector<Line>& lines, bool with_blinks) {
  const double now = Time::realtimeSinceStartup;
  std::set<std::string> present;
  for (const auto& l : lines) present.insert(l.key);
  // A blinking line in its off phase goes back where it last stood.
  std::multimap<std::string, std::string> blinks;
  // Files each missing hot line under the key of the line it used to follow.
  if (with_blinks)
    for (const auto& [key, where] : seen_)
      if (!present.contains(key) && hot(key, now)) blinks.emplace(where.second, key);
  // Calls itself because a blinking line may have stood below another one: if B followed A and
  // both are off, printing A brings out B. The keys are copied and erased before printing, so the
  // iterators are not used after the erase and no line is printed twice.
  std::function<void(const std::string&)> blinks_after = [&](const std::string& key) {
    auto [from, to] = blinks.equal_range(key);
    std::vector<std::string> keys;
    for (auto b = from; b != to; ++b) keys.push_back(b->second);
    blinks.erase(from, to);
    for (const auto& k : keys) {
      out_ << seen_[k].first << '\n';
      blinks_after(k);
    }
  };
  out_ << "----\n";
  for (const auto& l : lines) {
    out_ << l.text << '\n';
    blinks_after(l.key);
  }
  out_ << std::flush;
  // What was just printed becomes the base for the next differences, and held or flipped states
  // are settled by it. Setting the print time keeps hot lines quiet for another 5 seconds.
  shown_.clear();
  gone_.clear();
  for (const auto& l : lines) shown_[l.key] = l.text;
  for (auto& [key, k] : keys_) {
    k.held = k.flipped = false;
    k.printed_at = now;
  }
  last_ = lines;
}

void ConsoleFrontEnd::show() {
  // Stores the revision first, so that edits printed here don't cause another rebuild at the next
  // look.
  last_revision_ = ui_revision();
  print_description(describe_lines(), true);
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

// Tries a path, then a numbered address, then a plain name. Each null return has already printed
// its reason, so callers just return.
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
    // A shown parent is preferred; the second search is there so that a hidden one can be reported
    // as not shown.
    if (!root) root = world().find(first, true);
    GameObject* o = root ? root->find_child(name.substr(slash + 1)) : nullptr;
    if (o && o->activeInHierarchy()) return o;
    print(o ? "'" + name + "' is not shown now" : "no object at '" + name + "'");
    return nullptr;
  }
  // An address that matches nothing falls through to the plain search, so an object whose real
  // name contains "#" can still be found. Numbers are those of the screen now, not of the last
  // print.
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
  // A usable control is watched: a tap the table ignores says so once it is plain.
  auto watch = [&] {
    PendingTap t{name, Time::realtimeSinceStartup, {}, toasts_printed_};
    for (auto& l : describe_lines()) t.before.emplace(std::move(l.key), std::move(l.text));
    taps_.push_back(std::move(t));
  };
  auto widget = [&](const Selectable* s) {
    // A disabled control is reported but still gets the tap; it is not watched, so there is no
    // second message.
    if (!s->usable()) print("'" + name + "' is disabled");
    else watch();
    Input::tap(o);
  };
  if (auto* b = o->GetComponent<Button>()) {
    widget(b);
  } else if (auto* t = o->GetComponent<Toggle>()) {
    widget(t);
  } else if (auto* f = o->GetComponent<InputField>()) {
    // Input fields are not watched, so a tap on one does not report that nothing changed.
    if (!f->usable()) print("'" + name + "' is disabled");
    Input::tap(o);
  } else if (auto* c = o->GetComponent<Collider2D>(); c && c->isActiveAndEnabled()) {
    watch();
    Input::tap_collider(c);
  } else if (has_pointer_handler_up(o)) {
    watch();
    Input::tap(o);
  } else {
    print("'" + name + "' has nothing to tap");
  }
}

void ConsoleFrontEnd::type(const std::string& name, const std::string& text) {
  GameObject* o = find_target(name);
  if (!o) return;
  // Searches below the named object too, so the name of a field's container works.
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
  // The whole word must be a number: "3s" stops the parse at the "s" and is refused.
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
  // Commands run after poll's release pass, so even a hold of 0 seconds lasts until the next poll.
  holds_.push_back({o, Time::time + s});
}

void ConsoleFrontEnd::run(const std::string& line) {
  std::string_view rest(line);
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.remove_suffix(1);
  const std::string cmd = next_token(rest);
  if (cmd.empty()) return;
  if (cmd == "tap") {
    // The whole rest of the line is the name, so a name with blanks works here without quotes as
    // well.
    tap(trimmed(rest));
  } else if (cmd == "type") {
    const std::string name = next_token(rest);
    // Removes just the one separating blank; further blanks belong to the text, so two blanks
    // before "hi" type " hi".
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
    // Both words must be numbers to their last character, so "12,5" is refused instead of being
    // read as 12.
    if (xs.empty() || ys.empty() || rx.ec != std::errc() || ry.ec != std::errc() ||
        rx.ptr != xs.data() + xs.size() || ry.ptr != ys.data() + ys.size()) {
      print("at X Y: two numbers, a point of the 1920x1080 canvas");
      return;
    }
    // The ray cast serves the message alone; the tap is sent even when it hits no table spot.
    if (!raycast_2d({x, y})) print("nothing to tap at " + xs + " " + ys);
    Input::tap_at({x, y});
  } else if (cmd == "back") {
    Input::press_key(KeyCode::Escape);
  } else if (cmd == "pause") {
    // Printed before the call, so that output from the components' own pause handling comes after
    // it.
    print("(paused)");
    world().application_pause(true);
  } else if (cmd == "resume") {
    print("(resumed)");
    world().application_pause(false);
  } else if (cmd == "show") {
    show();
  } else if (cmd == "quit") {
    // The message appears once, while each quit command passes the request on.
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
