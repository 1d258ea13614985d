// Per-frame input: keys, taps and press-and-hold on widgets, and taps on 2D colliders
// found by a ray cast. Front ends queue keys from any thread, object and point events on
// the main thread; all are delivered in the next frame's Poll phase, where handlers run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/signal.h"

namespace engine {

enum class KeyCode { Escape, Return, Space, Backspace, Tab };

struct PointerEventData {
  Vec2 position;                    // canvas point of the pointer
  GameObject* target = nullptr;     // the object the event went to
};

// Widget-side pointer events; a component implements the ones it needs. Events go to
// every PointerHandler on the object, or on its nearest ancestor that has one.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
};

// Scene-builder wiring of pointer events without a class of its own.
class EventTrigger : public Component, public PointerHandler {
 public:
  Signal<> onPointerDown, onPointerUp, onPointerExit, onPointerClick;
  void OnPointerDown(const PointerEventData&) override { onPointerDown.emit(); }
  void OnPointerUp(const PointerEventData&) override { onPointerUp.emit(); }
  void OnPointerExit(const PointerEventData&) override { onPointerExit.emit(); }
  void OnPointerClick(const PointerEventData&) override { onPointerClick.emit(); }
};

// Mouse-style events a component gets when its object's collider is hit.
class MouseHandler {
 public:
  virtual ~MouseHandler() = default;
  virtual void OnMouseDown() {}
  virtual void OnMouseUp() {}
  virtual void OnMouseUpAsButton() {}  // released over the collider it went down on
};

// A rectangle in world canvas units, centred on the object's world position plus offset.
// Among overlapping hits the highest order wins, then the lower z, then the later object.
class Collider2D : public Component {
 public:
  Collider2D() = default;
  explicit Collider2D(Vec2 size, int order = 0) : size_(size), order_(order), sized_(true) {}
  Signal<> onMouseDown, onMouseUp, onMouseUpAsButton;

  Vec2 offset() const { return offset_; }
  void set_offset(Vec2 o) { offset_ = o; }
  Vec2 size() const;  // the object's rect size times its scale unless set
  void set_size(Vec2 s) { size_ = s; sized_ = true; }
  int order() const { return order_; }
  void set_order(int o) { order_ = o; }
  Vec2 center() const;
  bool contains(Vec2 point) const;

 private:
  Vec2 offset_;
  Vec2 size_;
  int order_ = 0;
  bool sized_ = false;
};

// The topmost active collider at a canvas point, or null (a ray cast of zero length).
Collider2D* raycast_2d(Vec2 point);
std::vector<Collider2D*> overlap_point_all(Vec2 point);  // topmost first

class Input {
 public:
  // Read by components during a frame.
  static bool GetKeyDown(KeyCode key);  // only in the frame the press was delivered
  static bool GetKey(KeyCode key);      // held: down delivered, up not yet
  static bool GetKeyUp(KeyCode key);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);  // a pointer is down (button 0 only)
  static bool GetMouseButtonUp(int button);
  static Vec2 mouse_position();         // canvas point of the last pointer event

  // Queued by front ends (keys: any thread; the rest: main thread).
  static void key_down(KeyCode key);
  static void key_up(KeyCode key);
  static void press_key(KeyCode key);   // down now, up in the frame after
  static void tap(GameObject* obj);     // pointer down, up and click on the object
  static void pointer_down(GameObject* obj);
  static void pointer_up(GameObject* obj);    // a click too, if the press went there and stayed
  static void pointer_exit(GameObject* obj);  // the press slid off: no click on release
  static void tap_at(Vec2 point);             // on the topmost collider there
  static void tap_collider(Collider2D* c);    // at its centre, straight to it

  // Delivers what is queued now (main thread, inside a frame): a front end that runs its
  // commands in the Poll phase uses it so their input lands in the same frame.
  static void flush();
  // Pending queued events (tests); cleared by a world reset.
  static std::size_t pending();
  static void clear();
};

}  // namespace engine
