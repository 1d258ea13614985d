// Headless UI widgets: texts, images, buttons, toggles, input fields, sliders, scroll
// views and canvas groups. Scene builders attach them; input and the console drive them.
// Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/input.h"
#include "engine/signal.h"

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color, Color) = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};
// Squared distance of the four channels below 1e-10, as colour equality in the scenes is meant.
bool nearly_equal(Color a, Color b);

// Bumped by every visible change of a widget, so a front end redraws only when needed.
std::uint64_t ui_revision();
void touch_ui();

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Component {
 public:
  Text() = default;
  explicit Text(std::string t) : text_(std::move(t)) {}
  const std::string& text() const { return text_; }
  void set_text(std::string t);
  int font_size() const { return font_size_; }
  void set_font_size(int s) { font_size_ = s; touch_ui(); }
  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; touch_ui(); }
  TextAnchor alignment() const { return alignment_; }
  void set_alignment(TextAnchor a) { alignment_ = a; touch_ui(); }

 private:
  std::string text_;
  int font_size_ = 14;
  Color color_ = Color::black();
  TextAnchor alignment_ = TextAnchor::UpperLeft;
};

// A sprite by name; fill_amount drives radial and bar fills (held in 0..1).
class Image : public Component {
 public:
  Image() = default;
  explicit Image(std::string sprite) : sprite_(std::move(sprite)) {}
  const std::string& sprite() const { return sprite_; }
  void set_sprite(std::string s) { sprite_ = std::move(s); touch_ui(); }
  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; touch_ui(); }
  float fill_amount() const { return fill_amount_; }
  void set_fill_amount(float f);

 private:
  std::string sprite_;
  Color color_ = Color::white();
  float fill_amount_ = 1;
};

// Alpha and interactability for a whole subtree; a non-interactable group disables
// every widget below it.
class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void set_alpha(float a);
  bool interactable() const { return interactable_; }
  void set_interactable(bool on) { interactable_ = on; touch_ui(); }
  bool blocks_raycasts() const { return blocks_raycasts_; }
  void set_blocks_raycasts(bool on) { blocks_raycasts_ = on; }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocks_raycasts_ = true;
};

// Shared by every selectable widget: the interactable flag, and whether a user can
// reach it now (active, enabled, no non-interactable group above it).
class Selectable : public Component, public PointerHandler {
 public:
  bool interactable() const { return interactable_; }
  void set_interactable(bool on);
  bool usable() const;
  // The first Text on this object or below it, the widget's label.
  Text* label() const;
  // The Image on this object, the widget's look (what colour blinks and sprite swaps change).
  Image* image() const { return gameObject() ? gameObject()->GetComponent<Image>() : nullptr; }

 private:
  bool interactable_ = true;
};

class Button : public Selectable {
 public:
  Signal<> onClick;
  // A user's click: fires onClick unless the button is unusable; true when it fired.
  bool click();
  void OnPointerClick(const PointerEventData&) override { click(); }
};

class ToggleGroup;

class Toggle : public Selectable {
 public:
  Signal<bool> onValueChanged;
  bool is_on() const { return is_on_; }
  void set_is_on(bool on);                  // notifies listeners when it changes
  void set_is_on_without_notify(bool on);
  ToggleGroup* group() const { return group_; }
  void set_group(ToggleGroup* g);
  // A user's tap: flips the toggle, unless a group keeps its last one on. True when it changed.
  bool click();
  void OnPointerClick(const PointerEventData&) override { click(); }
  ~Toggle() override;

 private:
  friend class ToggleGroup;
  void apply(bool on, bool notify);
  bool is_on_ = false;
  ToggleGroup* group_ = nullptr;
};

// At most one of its toggles is on; with allow_switch_off false, a tap on the one that
// is on leaves it on.
class ToggleGroup : public Component {
 public:
  ~ToggleGroup() override;
  bool allow_switch_off() const { return allow_switch_off_; }
  void set_allow_switch_off(bool on) { allow_switch_off_ = on; }
  bool any_toggles_on() const;
  Toggle* first_active_toggle() const;
  void set_all_toggles_off(bool notify = true);
  const std::vector<Toggle*>& toggles() const { return toggles_; }

 private:
  friend class Toggle;
  void add(Toggle* t);
  void remove(Toggle* t);
  void turned_on(Toggle* t, bool notify);
  std::vector<Toggle*> toggles_;
  bool allow_switch_off_ = false;
};

enum class ContentType {
  Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin,
};

class InputField : public Selectable {
 public:
  Signal<std::string> onValueChanged;
  Signal<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  void set_text(std::string t);  // as code sets it: no filter, fires onValueChanged on a change
  void set_text_without_notify(std::string t);
  // As a user types it and leaves the field: content filter and limit, then both signals.
  void set_text_from_user(std::string_view typed);
  ContentType content_type() const { return content_type_; }
  void set_content_type(ContentType t) { content_type_ = t; touch_ui(); }
  int character_limit() const { return character_limit_; }  // 0: no limit
  void set_character_limit(int n) { character_limit_ = n < 0 ? 0 : n; }
  bool read_only() const { return read_only_; }
  void set_read_only(bool on) { read_only_ = on; }
  bool masked() const { return content_type_ == ContentType::Password || content_type_ == ContentType::Pin; }
  // The text as the screen shows it: one '*' per character in a masked field.
  std::string shown_text() const;
  // The hint shown while the field is empty.
  Text* placeholder() const { return placeholder_.get(); }
  void set_placeholder(Text* t) { placeholder_ = t; }

  bool is_focused() const { return focused_; }
  void activate();    // takes the keyboard focus, as a tap does
  void deactivate();  // loses it without ending an edit
  void OnPointerClick(const PointerEventData&) override;
  void OnDisable() override { focused_ = false; }

  // The filter and limit alone, for tests and for code that validates by hand.
  static std::string filter(std::string_view typed, ContentType type, int limit);

 private:
  std::string text_;
  ContentType content_type_ = ContentType::Standard;
  int character_limit_ = 0;
  bool read_only_ = false;
  bool focused_ = false;
  Weak<Text> placeholder_;
};

class Slider : public Selectable {
 public:
  Signal<float> onValueChanged;
  float value() const { return value_; }
  void set_value(float v);  // held in min..max (rounded with whole_numbers); notifies on a change
  void set_value_without_notify(float v);
  float min_value() const { return min_; }
  float max_value() const { return max_; }
  void set_range(float min, float max);
  bool whole_numbers() const { return whole_numbers_; }
  void set_whole_numbers(bool on);
  float normalized_value() const;
  void set_normalized_value(float n) { set_value(min_ + (max_ - min_) * n); }

 private:
  float clamp(float v) const;
  float value_ = 0;
  float min_ = 0;
  float max_ = 1;
  bool whole_numbers_ = false;
};

// A viewport that shows part of a taller or wider content object. Vertical 1 has the top
// end in view and 0 the bottom end (y grows upwards); horizontal 0 the left end, 1 the right.
class ScrollRect : public Component {
 public:
  Signal<Vec2> onValueChanged;
  GameObject* content() const { return content_.get(); }
  void set_content(GameObject* c) { content_ = c; }
  GameObject* viewport() const { return viewport_.get() ? viewport_.get() : gameObject(); }
  void set_viewport(GameObject* v) { viewport_ = v; }
  bool horizontal = false;
  bool vertical = true;

  float vertical_normalized_position() const;
  void set_vertical_normalized_position(float n);
  float horizontal_normalized_position() const;
  void set_horizontal_normalized_position(float n);
  Vec2 normalized_position() const { return {horizontal_normalized_position(), vertical_normalized_position()}; }
  void set_normalized_position(Vec2 n);
  void scroll_to_bottom() { set_vertical_normalized_position(0); }
  void scroll_to_top() { set_vertical_normalized_position(1); }

 private:
  Weak<GameObject> content_;
  Weak<GameObject> viewport_;
};

// A panel or dialog that takes the pointer while it is shown: clicks inside its area reach
// only its own widgets, clicks outside reach nothing (a drop-down menu lets them through),
// and Escape closes it before it counts as the scene's back key. For front ends with a
// pointer and a keyboard.
class Modal : public Component {
 public:
  // What closing it does (its close button's action); unset, closing hides it.
  void set_close(std::function<void()> close) { close_ = std::move(close); }
  void close();
  bool blocks_outside() const { return blocks_outside_; }
  void set_blocks_outside(bool on) { blocks_outside_ = on; }

 private:
  std::function<void()> close_;
  bool blocks_outside_ = true;
};

// How a front end draws a sprite whose art is not here: a card's face (its caption in red
// or black) or its back, or the sprite's own colour with a caption that names it.
struct StandIn {
  enum class Kind { Plain, CardFace, CardBack };
  Kind kind = Kind::Plain;
  std::string caption;
  bool red = false;
};
void describe_sprite(const std::string& sprite, StandIn look);
// The look a scene gave this sprite, or null.
const StandIn* sprite_stand_in(const std::string& sprite);

}  // namespace engine
