/*
 * Turns queued key, pointer and collider events into per-frame input state and handler calls. The
 * sending methods of Input only push events; deliver, hooked to the Poll phase, takes them as one
 * batch, records the current frame number for presses and releases, and calls the handlers. The
 * GetKeyDown kind of query then compares the recorded frame with the current one. All of this
 * shares one State, which is wiped when the world's generation changes. Collider hit testing is
 * here too and decides which collider a tap at a point reaches.
 */
#include "engine/input.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"

namespace engine {

namespace {

// Must equal the number of KeyCode values, since key_index uses the enum value directly as an
// index into the arrays of State.
constexpr std::size_t kKeys = 5;
std::size_t key_index(KeyCode k) { return static_cast<std::size_t>(k); }

struct Event {
  enum class Kind { KeyDown, KeyUp, PressKey, Tap, Down, Up, Exit, TapAt, TapCollider } kind;
  KeyCode key = KeyCode::Escape;
  // Weak, because the object may be destroyed between queueing and delivery.
  Weak<GameObject> obj;
  Weak<Collider2D> collider;
  Vec2 point;
  // Checked for events in next_frame only; those in queue go out at the next delivery whatever it
  // says.
  std::int64_t due = 0;  // frame from which a deferred event may be delivered
};

struct State {
  std::mutex mu;
  std::vector<Event> queue;      // guarded by mu
  std::vector<Event> next_frame;  // main thread: key ups of press_key
  std::uint64_t generation = 0;
  std::array<std::int64_t, kKeys> down_frame{};
  std::array<std::int64_t, kKeys> up_frame{};
  std::array<bool, kKeys> held{};
  std::int64_t mouse_down_frame = -1;
  std::int64_t mouse_up_frame = -1;
  Vec2 mouse;
  Weak<GameObject> pressed;  // the handler object a pointer went down on
  // Set by a press and cleared by a pointer exit or a release.
  bool click_eligible = false;
};

State& state() {
  static State s;
  return s;
}

void deliver();

void forget_earlier_world(State& s) {
  // Does nothing while the generation is unchanged, so it is cheap enough to call at the start of
  // each push, delivery and key query.
  if (s.generation == world().generation()) return;
  s.generation = world().generation();
  {
    std::lock_guard lock(s.mu);
    s.queue.clear();
  }
  s.next_frame.clear();
  s.down_frame.fill(-1);
  s.up_frame.fill(-1);
  s.held.fill(false);
  s.mouse_down_frame = s.mouse_up_frame = -1;
  s.mouse = {};
  s.pressed = nullptr;
  s.click_eligible = false;
}

void push(Event e) {
  State& s = state();
  forget_earlier_world(s);
  std::lock_guard lock(s.mu);
  s.queue.push_back(std::move(e));
}

// Hooked before main, so a first key queued from a reader thread never edits the hook list.
const bool g_hooked = [] {
  world().add_hook(FramePhase::Poll, [] { deliver(); });
  return true;
}();

// The object itself or its nearest ancestor with an enabled pointer handler.
GameObject* handler_object(GameObject* obj) {
  // A tap on a label inside a button thus reaches the button when the label has no enabled handler
  // of its own.
  for (GameObject* o = obj; o; o = o->parent())
    for (auto& c : o->components())
      if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return o;
  return nullptr;
}

template <class Iface, class Fn>
void each_handler(GameObject* obj, const char* what, Fn fn) {
  if (!obj || !obj->activeInHierarchy() || obj->destroy_pending()) return;
  // Collected before the first call, because a handler may add or remove components and upset a
  // loop over the live list.
  std::vector<Weak<Component>> comps;
  for (auto& c : obj->components())
    if (dynamic_cast<Iface*>(c.get())) comps.emplace_back(c.get());
  for (auto& w : comps) {
    Component* c = w.get();
    // Checked just before the call, since an earlier handler may have destroyed or disabled this
    // one.
    if (!c || !c->isActiveAndEnabled()) continue;
    auto* h = dynamic_cast<Iface*>(c);
    guarded(what, [&] { fn(*h); });
  }
}

PointerEventData event_at(GameObject* target) { return {state().mouse, target}; }

void pointer_down_on(GameObject* target) {
  State& s = state();
  // Recorded even when nothing was hit, so GetMouseButtonDown reports presses on empty space as
  // well.
  s.mouse_down_frame = Time::frameCount;
  if (!target) return;
  // Set before the handlers run, so that they already see the button as held.
  s.pressed = target;
  s.click_eligible = true;
  const auto ev = event_at(target);
  each_handler<PointerHandler>(target, "OnPointerDown", [&](PointerHandler& h) { h.OnPointerDown(ev); });
}

void pointer_up_on(GameObject* target) {
  State& s = state();
  s.mouse_up_frame = Time::frameCount;
  GameObject* pressed = s.pressed.get();
  // The release goes to the object that took the press, wherever the pointer is now. Press on A
  // and release over B: A gets OnPointerUp, nobody gets a click. Press and release on A: it gets
  // both, unless an exit came between.
  GameObject* up_to = pressed ? pressed : target;
  if (!up_to) return;
  const bool click = s.click_eligible && pressed && pressed == target;
  // Cleared before the handlers run, so that they see the button as released.
  s.pressed = nullptr;
  s.click_eligible = false;
  const auto ev = event_at(up_to);
  each_handler<PointerHandler>(up_to, "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(ev); });
  if (click)
    each_handler<PointerHandler>(up_to, "OnPointerClick", [&](PointerHandler& h) { h.OnPointerClick(ev); });
}

void tap_on_collider(Collider2D* hit) {
  State& s = state();
  if (!hit) {
    // A miss counts as a press and release in this frame, but no handler is called.
    s.mouse_down_frame = s.mouse_up_frame = Time::frameCount;
    return;
  }
  // Handlers of one stage may destroy the collider or its object, so both are held weakly and the
  // tap ends at the next check if either is gone.
  Weak<Collider2D> keep(hit);
  GameObject* obj = hit->gameObject();
  Weak<GameObject> keep_obj(obj);
  s.mouse_down_frame = Time::frameCount;
  hit->onMouseDown.emit();
  each_handler<MouseHandler>(obj, "OnMouseDown", [](MouseHandler& h) { h.OnMouseDown(); });
  // The pointer events go to the collider's own object; unlike widget events they do not climb to
  // an ancestor.
  pointer_down_on(keep_obj.get());
  if (!keep || !keep_obj) return;
  hit->onMouseUp.emit();
  each_handler<MouseHandler>(obj, "OnMouseUp", [](MouseHandler& h) { h.OnMouseUp(); });
  if (!keep || !keep_obj) return;
  hit->onMouseUpAsButton.emit();
  each_handler<MouseHandler>(obj, "OnMouseUpAsButton", [](MouseHandler& h) { h.OnMouseUpAsButton(); });
  pointer_up_on(keep_obj.get());
}

void centre_mouse_on(GameObject* obj) {
  if (!obj) return;
  // Uses the object named in the event, even when the handler turns out to be one of its
  // ancestors.
  const Vec3 p = obj->world_position();
  state().mouse = {p.x, p.y};
}

void deliver_one(const Event& e) {
  State& s = state();
  const auto now = Time::frameCount;
  switch (e.kind) {
    case Event::Kind::KeyDown:
      s.down_frame[key_index(e.key)] = now;
      s.held[key_index(e.key)] = true;
      return;
    case Event::Kind::KeyUp:
      s.up_frame[key_index(e.key)] = now;
      s.held[key_index(e.key)] = false;
      return;
    case Event::Kind::PressKey:
      s.down_frame[key_index(e.key)] = now;
      s.held[key_index(e.key)] = true;
      // The release waits for the next frame: a key pressed in frame 10 answers GetKeyDown and
      // GetKey in frame 10, and GetKeyUp in frame 11.
      s.next_frame.push_back({Event::Kind::KeyUp, e.key, {}, {}, {}, now + 1});
      return;
    case Event::Kind::Tap: {
      GameObject* target = handler_object(e.obj.get());
      centre_mouse_on(e.obj.get());
      // The press handler may destroy the target; the release then finds neither a target nor a
      // pressed object and only records the frame.
      Weak<GameObject> keep(target);
      pointer_down_on(target);
      pointer_up_on(keep.get());
      return;
    }
    case Event::Kind::Down:
      centre_mouse_on(e.obj.get());
      pointer_down_on(handler_object(e.obj.get()));
      return;
    case Event::Kind::Up:
      pointer_up_on(handler_object(e.obj.get()));
      return;
    case Event::Kind::Exit: {
      GameObject* target = handler_object(e.obj.get());
      if (!target) return;
      // pressed is kept, so the later release still brings OnPointerUp, just without a click.
      if (s.pressed.get() == target) s.click_eligible = false;
      const auto ev = event_at(target);
      each_handler<PointerHandler>(target, "OnPointerExit", [&](PointerHandler& h) { h.OnPointerExit(ev); });
      return;
    }
    case Event::Kind::TapAt:
      s.mouse = e.point;
      tap_on_collider(raycast_2d(e.point));
      return;
    case Event::Kind::TapCollider: {
      Collider2D* c = e.collider.get();
      // A tap on a collider that is gone or disabled is dropped without recording a press, unlike
      // a tap_at that misses.
      if (!c || !c->isActiveAndEnabled()) return;
      s.mouse = c->center();
      tap_on_collider(c);
      return;
    }
  }
}

void deliver() {
  State& s = state();
  forget_earlier_world(s);
  std::vector<Event> batch;
  std::vector<Event> later;
  // Due key releases go first in the batch. If press_key ran last frame and the same key goes down
  // again now, the release is handled before the new press and the key ends up held.
  for (auto& e : s.next_frame) (e.due <= Time::frameCount ? batch : later).push_back(std::move(e));
  s.next_frame = std::move(later);
  {
    // The lock covers only the move out of the queue. Handlers run after it is released, so they
    // may queue input, which waits for the next delivery.
    std::lock_guard lock(s.mu);
    batch.insert(batch.end(), std::make_move_iterator(s.queue.begin()), std::make_move_iterator(s.queue.end()));
    s.queue.clear();
  }
  for (const auto& e : batch) deliver_one(e);
}

Vec2 world_scale(const GameObject* o) {
  Vec2 k{1, 1};
  // Scales multiply up the parent chain: 2 inside a parent of 0.5 gives 1.
  for (; o; o = o->parent()) {
    k.x *= o->rect().scale.x;
    k.y *= o->rect().scale.y;
  }
  return k;
}

}  // namespace

// ---- colliders ------------------------------------------------------------

Vec2 Collider2D::size() const {
  // A size set explicitly is used as it is, without scaling. Otherwise a 100 by 40 rect at world
  // scale 2 gives 200 by 80.
  if (sized_ || !gameObject()) return size_;
  const Vec2 k = world_scale(gameObject());
  const Vec2 s = gameObject()->rect().size;
  return {s.x * k.x, s.y * k.y};
}

Vec2 Collider2D::center() const {
  if (!gameObject()) return offset_;
  const Vec3 p = gameObject()->world_position();
  return {p.x + offset_.x, p.y + offset_.y};
}

bool Collider2D::contains(Vec2 point) const {
  const Vec2 c = center();
  const Vec2 s = size();
  // Edges belong to the rectangle: centre 10 and width 4 cover 8 to 12 inclusive. Two colliders
  // sharing an edge both contain a point on it, and the sort order picks between them.
  return point.x >= c.x - s.x / 2 && point.x <= c.x + s.x / 2 && point.y >= c.y - s.y / 2 &&
         point.y <= c.y + s.y / 2;
}

std::vector<Collider2D*> overlap_point_all(Vec2 point) {
  struct Hit {
    Collider2D* c;
    float z;
    std::size_t seq;
  };
  std::vector<Hit> hits;
  std::size_t seq = 0;
  world().for_each_object([&](GameObject* o) {
    // Counts skipped objects too; only the relative order matters, as the last tie-break.
    ++seq;
    if (o->destroy_pending()) return;
    for (auto& comp : o->components()) {
      auto* c = dynamic_cast<Collider2D*>(comp.get());
      if (c && c->isActiveAndEnabled() && c->contains(point)) hits.push_back({c, o->world_position().z, seq});
    }
  });
  // Order outranks depth: order 1 at z 5 comes before order 0 at z 0. With equal orders, z 0 comes
  // before z 5.
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.c->order() != b.c->order()) return a.c->order() > b.c->order();
    if (a.z != b.z) return a.z < b.z;
    return a.seq > b.seq;
  });
  std::vector<Collider2D*> out;
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(h.c);
  return out;
}

Collider2D* raycast_2d(Vec2 point) {
  auto all = overlap_point_all(point);
  return all.empty() ? nullptr : all.front();
}

// ---- input ----------------------------------------------------------------

bool Input::GetKeyDown(KeyCode key) {
  // Needed for a query made before the new world's first delivery, which would otherwise see the
  // old world's frames.
  forget_earlier_world(state());
  return state().down_frame[key_index(key)] == Time::frameCount;
}
bool Input::GetKey(KeyCode key) {
  forget_earlier_world(state());
  return state().held[key_index(key)];
}
bool Input::GetKeyUp(KeyCode key) {
  forget_earlier_world(state());
  return state().up_frame[key_index(key)] == Time::frameCount;
}
bool Input::GetMouseButtonDown(int button) { return button == 0 && state().mouse_down_frame == Time::frameCount; }
// Depends on a handler object having taken the press; a press on empty space does not turn it on.
bool Input::GetMouseButton(int button) { return button == 0 && state().pressed; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && state().mouse_up_frame == Time::frameCount; }
Vec2 Input::mouse_position() { return state().mouse; }

void Input::key_down(KeyCode key) { push({Event::Kind::KeyDown, key, {}, {}, {}, 0}); }
void Input::key_up(KeyCode key) { push({Event::Kind::KeyUp, key, {}, {}, {}, 0}); }
void Input::press_key(KeyCode key) { push({Event::Kind::PressKey, key, {}, {}, {}, 0}); }
// Escape only fills the key field here and in the calls below; delivery ignores it for these
// kinds.
void Input::tap(GameObject* obj) { push({Event::Kind::Tap, KeyCode::Escape, obj, {}, {}, 0}); }
void Input::pointer_down(GameObject* obj) { push({Event::Kind::Down, KeyCode::Escape, obj, {}, {}, 0}); }
void Input::pointer_up(GameObject* obj) { push({Event::Kind::Up, KeyCode::Escape, obj, {}, {}, 0}); }
void Input::pointer_exit(GameObject* obj) { push({Event::Kind::Exit, KeyCode::Escape, obj, {}, {}, 0}); }
void Input::tap_at(Vec2 point) { push({Event::Kind::TapAt, KeyCode::Escape, {}, {}, point, 0}); }
void Input::tap_collider(Collider2D* c) { push({Event::Kind::TapCollider, KeyCode::Escape, {}, c, {}, 0}); }

// Handlers run inside this call. The release half of a press_key still waits for the next frame.
void Input::flush() { deliver(); }

std::size_t Input::pending() {
  State& s = state();
  forget_earlier_world(s);
  std::lock_guard lock(s.mu);
  // A delivered press_key still counts as one until its release goes out.
  return s.queue.size() + s.next_frame.size();
}

void Input::clear() {
  State& s = state();
  std::lock_guard lock(s.mu);
  // Only undelivered events are dropped; held keys, recorded frames and the pressed object stay as
  // they are.
  s.queue.clear();
  s.next_frame.clear();
}

}  // namespace engine
