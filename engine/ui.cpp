/*
 * Holds the state and rules behind the widgets: text, toggles and their groups, input fields,
 * sliders, scroll areas and modals. Value setters store the new state, raise a shared revision
 * counter through touch_ui, and only then emit, so listeners read the new value. The paths for
 * user input, such as click and set_text_from_user, check usable() first, while the plain setters
 * work on a disabled widget too. Toggles and groups point at each other without ownership, so each
 * one unhooks itself when destroyed.
 */
#include "engine/ui.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

namespace {
std::uint64_t g_ui_revision = 0;

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Code points of UTF-8 text; a stray byte counts as one code point of its own.
std::vector<std::string> code_points(std::string_view s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte alone gives the length: 0xE2 starts three bytes, and a continuation byte on
    // its own counts as one.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the text is taken byte by byte, so i cannot run past the
    // end.
    if (i + n > s.size()) n = 1;
    out.emplace_back(s.substr(i, n));
    i += n;
  }
  return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_alpha(char c) { return is_upper(c) || is_lower(c); }
bool is_email_special(char c) { return std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos; }

// Appends one typed code point to out as the content type allows (or drops it).
void accept(std::string& out, const std::string& cp, ContentType type) {
  const bool ascii = cp.size() == 1;
  const char ch = cp[0];
  if (ascii && static_cast<unsigned char>(ch) < 0x20) return;  // control keys never land in a field
  // The rules look at what has been accepted so far, not at what was typed, so a dropped character
  // does not affect the next one.
  const char last = out.empty() ? '\0' : out.back();
  switch (type) {
    case ContentType::Standard:
    case ContentType::Password:
      out += cp;
      return;
    case ContentType::Pin:
      if (ascii && is_digit(ch)) out += cp;
      return;
    case ContentType::IntegerNumber:
      // A minus counts only in first place: "1-2" becomes "12".
      if (ascii && (is_digit(ch) || (ch == '-' && out.empty()))) out += cp;
      return;
    case ContentType::DecimalNumber:
      // Only the first point is kept: "-1.5.2" becomes "-1.52".
      if (ascii && (is_digit(ch) || (ch == '-' && out.empty()) || (ch == '.' && out.find('.') == std::string::npos)))
        out += cp;
      return;
    case ContentType::Alphanumeric:
      if (ascii && (is_digit(ch) || is_alpha(ch))) out += cp;
      return;
    case ContentType::Name:
      if (!ascii) {
        out += cp;  // letters of other scripts pass as they are
      } else if (is_alpha(ch)) {
        // Words start with a capital and go on in small letters: "mARY ann" becomes "Mary Ann".
        // After an apostrophe the case stays as typed, so "O'Neil" keeps its N.
        const bool word_start = out.empty() || last == ' ';
        if (word_start && is_lower(ch)) out += static_cast<char>(ch - 'a' + 'A');
        else if (!word_start && last != '\'' && is_upper(ch)) out += static_cast<char>(ch - 'A' + 'a');
        else out += ch;
      } else if (ch == '\'') {
        if (!out.empty() && last != ' ' && last != '\'' && out.find('\'') == std::string::npos) out += ch;
      } else if (ch == ' ') {
        if (!out.empty() && last != ' ' && last != '\'') out += ch;
      }
      return;
    case ContentType::EmailAddress:
      if (!ascii) return;
      // One @ at most and not in first place; a point may not come first, nor follow another point
      // or the @.
      if (is_alpha(ch) || is_digit(ch) || is_email_special(ch)) out += ch;
      else if (ch == '@' && !out.empty() && out.find('@') == std::string::npos) out += ch;
      else if (ch == '.' && !out.empty() && last != '.' && last != '@') out += ch;
      return;
  }
}
}  // namespace

bool nearly_equal(Color a, Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  // Compares the squared distance, so colours less than 0.00001 apart count as equal.
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

std::uint64_t ui_revision() { return g_ui_revision; }
void touch_ui() { ++g_ui_revision; }

// ---- Text, Image, CanvasGroup --------------------------------------------

void Text::set_text(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  touch_ui();
}

void Image::set_fill_amount(float f) {
  fill_amount_ = clamp01(f);
  touch_ui();
}

void CanvasGroup::set_alpha(float a) {
  alpha_ = clamp01(a);
  touch_ui();
}

// ---- Selectable, Button ---------------------------------------------------

void Selectable::set_interactable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  touch_ui();
}

// An enabled CanvasGroup with interactable off, on the object itself or on an ancestor, blocks the
// widget. No group further down can lift that.
bool Selectable::usable() const {
  if (!interactable_ || !isActiveAndEnabled()) return false;
  for (const GameObject* o = gameObject(); o; o = o->parent())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable()) return false;
  return true;
}

Text* Selectable::label() const { return gameObject() ? gameObject()->GetComponentInChildren<Text>() : nullptr; }

bool Button::click() {
  if (!usable()) return false;
  onClick.emit();
  return true;
}

// ---- Toggle, ToggleGroup --------------------------------------------------

void Toggle::set_is_on(bool on) { apply(on, true); }
void Toggle::set_is_on_without_notify(bool on) { apply(on, false); }

// The early return keeps a repeated set from notifying twice. is_on_ changes before the group is
// told, and the others are switched off before this toggle's own listeners run.
void Toggle::apply(bool on, bool notify) {
  if (on == is_on_) return;
  is_on_ = on;
  touch_ui();
  if (on && group_) group_->turned_on(this, notify);
  if (notify) onValueChanged.emit(on);
}

// Leaves the old group before joining the new one. A toggle that arrives switched on wins: the
// others there go off without notifying.
void Toggle::set_group(ToggleGroup* g) {
  if (g == group_) return;
  if (group_) group_->remove(this);
  group_ = g;
  if (!g) return;
  g->add(this);
  if (is_on_) g->turned_on(this, false);
}

bool Toggle::click() {
  if (!usable()) return false;
  // In a group that must keep one on, clicking the lit toggle changes nothing and returns false.
  if (is_on_ && group_ && !group_->allow_switch_off()) return false;
  set_is_on(!is_on_);
  return true;
}

Toggle::~Toggle() { set_group(nullptr); }

ToggleGroup::~ToggleGroup() {
  // Clears the pointer directly; set_group would erase from toggles_ during this loop.
  for (Toggle* t : toggles_) t->group_ = nullptr;
}

void ToggleGroup::add(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}
void ToggleGroup::remove(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::turned_on(Toggle* t, bool notify) {
  // Works on a copy, because a listener may move toggles in or out of the group while the loop
  // runs.
  const auto others = toggles_;
  for (Toggle* o : others)
    if (o != t && o->is_on_) o->apply(false, notify);
}

bool ToggleGroup::any_toggles_on() const { return first_active_toggle() != nullptr; }

// The first in joining order. Only the on state counts, not whether the toggle's object is active.
Toggle* ToggleGroup::first_active_toggle() const {
  for (Toggle* t : toggles_)
    if (t->is_on_) return t;
  return nullptr;
}

// Applies even when allow_switch_off is off, since that rule is checked only in Toggle::click.
void ToggleGroup::set_all_toggles_off(bool notify) {
  const auto all = toggles_;
  for (Toggle* t : all) t->apply(false, notify);
}

// ---- InputField -----------------------------------------------------------

std::string InputField::filter(std::string_view typed, ContentType type, int limit) {
  std::string out;
  int count = 0;
  for (const auto& cp : code_points(typed)) {
    if (limit > 0 && count >= limit) break;
    const std::size_t before = out.size();
    accept(out, cp, type);
    if (out.size() != before) ++count;
  }
  return out;
}

// Stores the text as given; the content type and the character limit apply only to text from the
// user.
void InputField::set_text(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  touch_ui();
  onValueChanged.emit(text_);
}

void InputField::set_text_without_notify(std::string t) {
  text_ = std::move(t);
  touch_ui();
}

// Plays a whole edit in one call: typed replaces the old text, and the field is focused during
// onValueChanged but no longer during onEndEdit. Both are emitted even if the text stays the same.
void InputField::set_text_from_user(std::string_view typed) {
  if (!usable() || read_only_) return;
  focused_ = true;
  text_ = filter(typed, content_type_, character_limit_);
  touch_ui();
  onValueChanged.emit(text_);
  focused_ = false;
  onEndEdit.emit(text_);
}

std::string InputField::shown_text() const {
  if (!masked()) return text_;
  // One star per code point, so a letter of two bytes shows as one.
  return std::string(code_points(text_).size(), '*');
}

void InputField::activate() {
  if (usable()) focused_ = true;
}
void InputField::deactivate() { focused_ = false; }
void InputField::OnPointerClick(const PointerEventData&) { activate(); }

// ---- Slider ---------------------------------------------------------------

float Slider::clamp(float v) const {
  // The ends are sorted first because a range may be reversed, and std::clamp needs the lower
  // bound first.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  return whole_numbers_ ? std::round(v) : v;
}

void Slider::set_value(float v) {
  v = clamp(v);
  if (v == value_) return;
  value_ = v;
  touch_ui();
  onValueChanged.emit(value_);
}

void Slider::set_value_without_notify(float v) {
  value_ = clamp(v);
  touch_ui();
}

void Slider::set_range(float min, float max) {
  min_ = min;
  max_ = max;
  // Fits the old value into the new range and notifies only if it moved: 8 in a new range of 0 to
  // 5 becomes 5 and emits.
  set_value(value_);
}

void Slider::set_whole_numbers(bool on) {
  whole_numbers_ = on;
  set_value(value_);
}

// Works for a reversed range too: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75. Equal ends
// give 0 instead of a division by zero.
float Slider::normalized_value() const { return max_ == min_ ? 0 : (value_ - min_) / (max_ - min_); }

// ---- ScrollRect -----------------------------------------------------------

namespace {
// On either axis the centre is view + overflow * (0.5 - n): vertical 1 shows the top end,
// horizontal 0 the left end.
float normalized_on(float content_c, float view_c, float content_len, float view_len) {
  const float overflow = content_len - view_len;
  if (overflow <= 0) return 1;
  // The inverse of centre_for. Content of 300 in a view of 100 overflows by 200; with its centre
  // 100 below the view's, this gives 0.5 + 0.5 = 1, the top.
  return clamp01(0.5f - (content_c - view_c) / overflow);
}
float centre_for(float n, float view_c, float content_len, float view_len, bool vertical) {
  const float overflow = content_len - view_len;
  // Content of 60 in a view of 100 has an overflow of -40, so its centre goes 20 up or 20 to the
  // left and the edges meet.
  if (overflow <= 0) return view_c + (vertical ? -overflow : overflow) / 2;  // fits: top or left aligned
  return view_c + overflow * (0.5f - clamp01(n));
}
}  // namespace

float ScrollRect::vertical_normalized_position() const {
  GameObject* c = content();
  GameObject* v = viewport();
  if (!c || !v) return 1;
  return normalized_on(c->world_position().y, v->world_position().y, c->rect().size.y, v->rect().size.y);
}

float ScrollRect::horizontal_normalized_position() const {
  GameObject* c = content();
  GameObject* v = viewport();
  if (!c || !v) return 0;
  return normalized_on(c->world_position().x, v->world_position().x, c->rect().size.x, v->rect().size.x);
}

// Scrolls by moving the content, changing only y, so the other axes keep their place.
void ScrollRect::set_vertical_normalized_position(float n) {
  GameObject* c = content();
  GameObject* v = viewport();
  if (!c || !v) return;
  Vec3 p = c->world_position();
  p.y = centre_for(n, v->world_position().y, c->rect().size.y, v->rect().size.y, true);
  c->set_world_position(p);
  touch_ui();
  onValueChanged.emit(normalized_position());
}

void ScrollRect::set_horizontal_normalized_position(float n) {
  GameObject* c = content();
  GameObject* v = viewport();
  if (!c || !v) return;
  Vec3 p = c->world_position();
  p.x = centre_for(n, v->world_position().x, c->rect().size.x, v->rect().size.x, false);
  c->set_world_position(p);
  touch_ui();
  onValueChanged.emit(normalized_position());
}

// Each axis emits on its own, so listeners run twice, and the first time the content has not yet
// moved vertically.
void ScrollRect::set_normalized_position(Vec2 n) {
  set_horizontal_normalized_position(n.x);
  set_vertical_normalized_position(n.y);
}

namespace {
// Built on first use, so sprites can be described even while other static objects are being set
// up.
std::map<std::string, StandIn, std::less<>>& stand_ins() {
  static std::map<std::string, StandIn, std::less<>> looks;
  return looks;
}
}  // namespace

void describe_sprite(const std::string& sprite, StandIn look) { stand_ins()[sprite] = std::move(look); }

// The pointer stays good as more sprites are added, since map entries do not move. Describing the
// same sprite again changes what it points to.
const StandIn* sprite_stand_in(const std::string& sprite) {
  auto& looks = stand_ins();
  auto it = looks.find(sprite);
  return it == looks.end() ? nullptr : &it->second;
}

void Modal::close() {
  // A given close_ takes the place of the default, so the object stays active unless close_ hides
  // it.
  if (close_) close_();
  else gameObject()->SetActive(false);
}

}  // namespace engine
