#include "engine/window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <vector>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/time.h"
#include "engine/ui.h"

namespace engine {
namespace {

constexpr float kCanvasW = 1920, kCanvasH = 1080;
constexpr double kToastSeconds = 2.5;

// Where an object lands on the canvas: its centre, size and turn, its parents' included.
struct Xform {
  Vec2 center;
  Vec2 scale{1, 1};
  float angle = 0;  // degrees, counter-clockwise
};

Xform compose(const Xform& parent, const RectTransform& t) {
  const double rad = parent.angle * std::numbers::pi / 180.0;
  const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
  const Vec2 local{t.position.x * parent.scale.x, t.position.y * parent.scale.y};
  Xform x;
  x.center = {parent.center.x + local.x * c - local.y * s, parent.center.y + local.x * s + local.y * c};
  x.scale = {parent.scale.x * t.scale.x, parent.scale.y * t.scale.y};
  x.angle = parent.angle + t.euler.z;
  return x;
}

// A stable colour per sprite name, so art that is not here still tells sprites apart.
SDL_Color sprite_colour(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
  const float hue = static_cast<float>(h % 360), sat = 0.45f + static_cast<float>((h >> 9) % 30) / 100.f;
  const float val = 0.55f + static_cast<float>((h >> 17) % 35) / 100.f;
  const float cc = val * sat, xx = cc * (1 - std::fabs(std::fmod(hue / 60.f, 2.f) - 1)), m = val - cc;
  float r = 0, g = 0, b = 0;
  if (hue < 60) r = cc, g = xx;
  else if (hue < 120) r = xx, g = cc;
  else if (hue < 180) g = cc, b = xx;
  else if (hue < 240) g = xx, b = cc;
  else if (hue < 300) r = xx, b = cc;
  else r = cc, b = xx;
  auto u8 = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255); };
  return {u8(r + m), u8(g + m), u8(b + m), 255};
}

Uint8 u8(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

bool inside(const Xform& x, Vec2 size, Vec2 p) {
  const double rad = -x.angle * std::numbers::pi / 180.0;
  const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
  const Vec2 d{p.x - x.center.x, p.y - x.center.y};
  const Vec2 l{d.x * c - d.y * s, d.x * s + d.y * c};
  return std::fabs(l.x) * 2 <= std::fabs(size.x * x.scale.x) && std::fabs(l.y) * 2 <= std::fabs(size.y * x.scale.y);
}

template <class T>
bool has_component(const GameObject* o) {
  for (auto& c : o->components())
    if (dynamic_cast<T*>(c.get())) return true;
  return false;
}

}  // namespace

struct WindowFrontEnd::Impl {
  Options opt;
  std::string error;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* white = nullptr;
  std::map<int, TTF_Font*> fonts;
  struct TextTex {
    SDL_Texture* tex;
    int w, h;
    std::uint64_t used;
  };
  std::map<std::string, TextTex> texts;
  std::uint64_t frames = 0;
  std::uint64_t drawn = 0;
  std::size_t last_signature = 0;
  bool have_signature = false;
  // The pointer: what it went down on, and whether it slid off.
  Weak<GameObject> pressed;
  bool slid_off = false;
  bool down_on_collider = false;
  Weak<InputField> focused;
  std::uint64_t toasts_seen = 0;
  std::string toast;
  double toast_until = 0;
  bool paused = false;

  // One pass over the loaded scenes in draw order.
  struct Item {
    GameObject* obj;
    Xform x;
    float alpha;
    std::optional<SDL_Rect> clip;
  };
  std::vector<Item> items;

  float scale() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return std::min(static_cast<float>(w) / kCanvasW, static_cast<float>(h) / kCanvasH);
  }
  Vec2 origin() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const float s = scale();
    return {(static_cast<float>(w) - kCanvasW * s) / 2, (static_cast<float>(h) - kCanvasH * s) / 2};
  }
  SDL_FPoint px(Vec2 c) const {
    const float s = scale();
    const Vec2 o = origin();
    return {o.x + (c.x + kCanvasW / 2) * s, o.y + (kCanvasH / 2 - c.y) * s};
  }

  void collect(GameObject* o, const Xform& parent, float alpha, std::optional<SDL_Rect> clip) {
    if (!o->activeSelf() || o->destroy_pending()) return;
    const Xform x = compose(parent, o->rect());
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) alpha *= g->alpha();
    items.push_back({o, x, alpha, clip});
    if (auto* sr = o->GetComponent<ScrollRect>(); sr && sr->enabled()) {
      const float s = scale();
      const SDL_FPoint c = px(x.center);
      const float w = o->rect().size.x * x.scale.x * s, h = o->rect().size.y * x.scale.y * s;
      SDL_Rect r{static_cast<int>(c.x - w / 2), static_cast<int>(c.y - h / 2), static_cast<int>(w), static_cast<int>(h)};
      if (clip) SDL_IntersectRect(&*clip, &r, &r);
      clip = r;
    }
    std::vector<GameObject*> kids;
    for (auto& ch : o->children()) kids.push_back(ch.get());
    std::stable_sort(kids.begin(), kids.end(),
                     [](GameObject* a, GameObject* b) { return a->rect().sibling_index < b->rect().sibling_index; });
    for (GameObject* ch : kids) collect(ch, x, alpha, clip);
  }

  void collect_all() {
    items.clear();
    const Xform root;
    auto scenes = world().loaded_scenes();
    for (Scene* s : scenes)
      for (auto& r : s->roots()) collect(r.get(), root, 1, std::nullopt);
    for (auto& r : world().kept_scene().roots()) collect(r.get(), root, 1, std::nullopt);
  }

  // What a picture depends on, so an unchanged frame draws nothing.
  std::size_t signature() const {
    std::size_t h = ui_revision();
    auto mix = [&h](float v) {
      std::uint32_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      h = (h ^ bits) * 1099511628211ull;
    };
    for (const Item& it : items) {
      mix(it.x.center.x);
      mix(it.x.center.y);
      mix(it.x.angle);
      mix(it.x.scale.x);
      mix(it.x.scale.y);
      mix(it.alpha);
      h ^= reinterpret_cast<std::uintptr_t>(it.obj);
    }
    if (auto* f = focused.get(); f && f->is_focused()) h ^= static_cast<std::size_t>(Time::realtimeSinceStartup * 2);
    h ^= toast.size() * 31 + (toast_until > Time::realtimeSinceStartup ? 7 : 0);
    if (auto* p = pressed.get()) h ^= reinterpret_cast<std::uintptr_t>(p) * 3;
    return h;
  }

  TTF_Font* font(int pixels) {
    pixels = std::clamp(pixels, 6, 200);
    if (auto it = fonts.find(pixels); it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(opt.font.c_str(), pixels);
    if (!f) log_error(std::string("window: cannot open the font ") + opt.font + ": " + TTF_GetError());
    fonts[pixels] = f;
    return f;
  }

  const TextTex* text_texture(const std::string& s, int pixels, int wrap) {
    if (s.empty()) return nullptr;
    const std::string key = std::to_string(pixels) + "|" + std::to_string(wrap) + "|" + s;
    if (auto it = texts.find(key); it != texts.end()) {
      it->second.used = frames;
      return &it->second;
    }
    TTF_Font* f = font(pixels);
    if (!f) return nullptr;
    SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                       static_cast<Uint32>(std::max(wrap, 1)));
    if (!surf) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, surf);
    const int w = surf->w, h = surf->h;
    SDL_FreeSurface(surf);
    if (!tex) return nullptr;
    if (texts.size() > 800) {
      // Texts not drawn for a while go; a counting label makes many once-only textures.
      for (auto it = texts.begin(); it != texts.end();) {
        if (frames - it->second.used > 120) {
          SDL_DestroyTexture(it->second.tex);
          it = texts.erase(it);
        } else {
          ++it;
        }
      }
    }
    return &(texts[key] = TextTex{tex, w, h, frames});
  }

  void fill(const Xform& x, Vec2 size, SDL_Color c, float alpha) {
    const float s = scale();
    const SDL_FPoint p = px(x.center);
    const float w = std::fabs(size.x * x.scale.x) * s, h = std::fabs(size.y * x.scale.y) * s;
    const SDL_FRect dst{p.x - w / 2, p.y - h / 2, w, h};
    SDL_SetTextureColorMod(white, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(white, u8(alpha * static_cast<float>(c.a) / 255.f));
    SDL_RenderCopyExF(renderer, white, nullptr, &dst, -x.angle, nullptr, SDL_FLIP_NONE);
  }

  // A radial fill from the top, clockwise, over the fraction f of a turn.
  void pie(const Xform& x, Vec2 size, SDL_Color c, float alpha, float f) {
    const float s = scale();
    const SDL_FPoint p = px(x.center);
    const float rx = std::fabs(size.x * x.scale.x) * s / 2, ry = std::fabs(size.y * x.scale.y) * s / 2;
    const int steps = std::max(2, static_cast<int>(48 * f));
    std::vector<SDL_Vertex> v;
    const SDL_Color col{c.r, c.g, c.b, u8(alpha)};
    for (int i = 0; i < steps; ++i) {
      const double a0 = 2 * std::numbers::pi * f * i / steps, a1 = 2 * std::numbers::pi * f * (i + 1) / steps;
      v.push_back({p, col, {0, 0}});
      v.push_back({{p.x + rx * static_cast<float>(std::sin(a0)), p.y - ry * static_cast<float>(std::cos(a0))}, col, {0, 0}});
      v.push_back({{p.x + rx * static_cast<float>(std::sin(a1)), p.y - ry * static_cast<float>(std::cos(a1))}, col, {0, 0}});
    }
    SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
  }

  void label(const std::string& s, const Xform& x, Vec2 size, int font_px, TextAnchor anchor, SDL_Color c, float alpha) {
    const float k = scale();
    const int pixels = std::max(6, static_cast<int>(std::lround(font_px * k * std::fabs(x.scale.y))));
    const int wrap = std::max(1, static_cast<int>(std::fabs(size.x * x.scale.x) * k));
    const TextTex* t = text_texture(s, pixels, wrap);
    if (!t) return;
    const SDL_FPoint p = px(x.center);
    const float bw = std::fabs(size.x * x.scale.x) * k, bh = std::fabs(size.y * x.scale.y) * k;
    const int a = static_cast<int>(anchor);
    const float fx = static_cast<float>(a % 3) / 2.f, fy = static_cast<float>(a / 3) / 2.f;
    // Laid out unturned around the centre, then turned with the object.
    const float left = -bw / 2 + (bw - static_cast<float>(t->w)) * fx;
    const float top = -bh / 2 + (bh - static_cast<float>(t->h)) * fy;
    const SDL_FRect dst{p.x + left, p.y + top, static_cast<float>(t->w), static_cast<float>(t->h)};
    const SDL_FPoint pivot{-left, -top};
    SDL_SetTextureColorMod(t->tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->tex, u8(alpha * static_cast<float>(c.a) / 255.f));
    SDL_RenderCopyExF(renderer, t->tex, nullptr, &dst, -x.angle, &pivot, SDL_FLIP_NONE);
  }

  static SDL_Color col(Color c) { return {u8(c.r), u8(c.g), u8(c.b), u8(c.a)}; }

  void draw_item(const Item& it) {
    GameObject* o = it.obj;
    const Vec2 size = o->rect().size;
    if (it.clip) SDL_RenderSetClipRect(renderer, &*it.clip);
    else SDL_RenderSetClipRect(renderer, nullptr);
    auto* sel = o->GetComponent<Selectable>();
    if (auto* img = o->GetComponent<Image>(); img && img->enabled()) {
      SDL_Color c = img->sprite().empty() ? SDL_Color{255, 255, 255, 255} : sprite_colour(img->sprite());
      const Color tint = img->color();
      c = {u8(c.r / 255.f * tint.r), u8(c.g / 255.f * tint.g), u8(c.b / 255.f * tint.b), u8(tint.a)};
      if (sel) {
        if (!sel->usable()) c = {static_cast<Uint8>(c.r / 2 + 60), static_cast<Uint8>(c.g / 2 + 60), static_cast<Uint8>(c.b / 2 + 60), c.a};
        else if (pressed.get() == o && !slid_off) c = {static_cast<Uint8>(c.r * 0.6), static_cast<Uint8>(c.g * 0.6), static_cast<Uint8>(c.b * 0.6), c.a};
      }
      const float f = img->fill_amount();
      if (f >= 0.999f) fill(it.x, size, c, it.alpha);
      else if (f > 0.001f) {
        if (std::fabs(size.x - size.y) < 0.2f * std::max(size.x, size.y)) pie(it.x, size, c, it.alpha * static_cast<float>(c.a), f);
        else {
          Xform bar = it.x;
          bar.center.x -= size.x * it.x.scale.x * (1 - f) / 2;
          fill(bar, {size.x * f, size.y}, c, it.alpha);
        }
      }
      if (!img->sprite().empty() && size.x * it.x.scale.x * scale() > 48 && size.y * it.x.scale.y * scale() > 20) {
        Xform tag = it.x;
        label(img->sprite(), tag, size, 13, TextAnchor::UpperLeft, {0, 0, 0, 150}, it.alpha);
      }
    }
    if (auto* t = o->GetComponent<Text>(); t && t->enabled()) {
      // A hint shows only while its field is empty.
      auto* field = o->parent() ? o->parent()->GetComponent<InputField>() : nullptr;
      if (!(field && field->placeholder() == t && !field->text().empty()))
        label(t->text(), it.x, size, t->font_size(), t->alignment(), col(t->color()), it.alpha);
    }
    if (auto* f = o->GetComponent<InputField>(); f && f->enabled()) {
      std::string shown = f->shown_text();
      const bool caret = f->is_focused() && static_cast<long long>(Time::realtimeSinceStartup * 2) % 2 == 0;
      if (caret) shown += "|";
      if (!shown.empty()) {
        Xform inner = it.x;
        label(shown, inner, {size.x - 20, size.y}, 30, TextAnchor::MiddleLeft, {20, 20, 20, 255}, it.alpha);
      }
    }
    if (auto* tg = o->GetComponent<Toggle>(); tg && tg->enabled()) {
      Xform box = it.x;
      box.center.x -= size.x * it.x.scale.x / 2 - 20;
      fill(box, {30, 30}, {250, 250, 250, 255}, it.alpha);
      if (tg->is_on()) fill(box, {18, 18}, {30, 140, 60, 255}, it.alpha);
    }
    if (auto* sl = o->GetComponent<Slider>(); sl && sl->enabled()) {
      fill(it.x, {size.x, 8}, {90, 90, 90, 255}, it.alpha);
      Xform knob = it.x;
      knob.center.x += (sl->normalized_value() - 0.5f) * size.x * it.x.scale.x;
      fill(knob, {24, 40}, {240, 240, 240, 255}, it.alpha);
    }
  }

  void draw_toast() {
    if (toast.empty() || Time::realtimeSinceStartup > toast_until) return;
    SDL_RenderSetClipRect(renderer, nullptr);
    Xform x;
    x.center = {0, -430};
    fill(x, {900, 90}, {30, 30, 30, 220}, 1);
    label(toast, x, {880, 90}, 34, TextAnchor::MiddleCenter, {255, 255, 255, 255}, 1);
  }

  void render() {
    ++drawn;
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // The canvas itself, inside the letterbox.
    Xform canvas;
    fill(canvas, {kCanvasW, kCanvasH}, {24, 28, 36, 255}, 1);
    for (const Item& it : items) draw_item(it);
    draw_toast();
  }

  GameObject* widget_at(Vec2 p) const {
    GameObject* found = nullptr;
    for (const Item& it : items) {
      GameObject* o = it.obj;
      if (!o->activeInHierarchy() || !has_component<PointerHandler>(o)) continue;
      if (it.clip) {
        const SDL_FPoint q = px(p);
        const SDL_Point ip{static_cast<int>(q.x), static_cast<int>(q.y)};
        if (!SDL_PointInRect(&ip, &*it.clip)) continue;
      }
      if (inside(it.x, o->rect().size, p)) found = o;
    }
    return found;
  }

  void check_toasts() {
    auto* desk = dynamic_cast<DesktopPlatform*>(&platform());
    if (!desk || desk->toast_count() == toasts_seen) return;
    toasts_seen = desk->toast_count();
    if (desk->toasts().empty()) return;
    const auto& t = desk->toasts().back();
    toast = t.text;
    toast_until = Time::realtimeSinceStartup + (t.duration == ToastDuration::Long ? 2 * kToastSeconds : kToastSeconds);
  }

  void focus(InputField* f) {
    if (auto* old = focused.get(); old && old != f) end_edit(old);
    focused = f;
  }

  // Leaving a field ends its edit, as a phone's keyboard does.
  void end_edit(InputField* f) {
    const std::string typed = f->text();
    f->deactivate();
    f->set_text_from_user(typed);
  }

  void mouse_down(Vec2 p) {
    GameObject* w = widget_at(p);
    auto* field = w ? w->GetComponent<InputField>() : nullptr;
    if (auto* f = focused.get(); f && f != field) {
      end_edit(f);
      focused = nullptr;
    }
    slid_off = false;
    down_on_collider = false;
    if (w) {
      pressed = w;
      Input::pointer_down(w);
      if (field) focus(field);
    } else if (raycast_2d(p)) {
      down_on_collider = true;
    }
  }

  void mouse_up(Vec2 p) {
    if (GameObject* w = pressed.get()) {
      if (!slid_off && widget_at(p) != w) Input::pointer_exit(w);
      Input::pointer_up(w);
    } else if (down_on_collider) {
      Input::tap_at(p);
    }
    pressed = nullptr;
    down_on_collider = false;
  }

  void mouse_move(Vec2 p) {
    GameObject* w = pressed.get();
    if (w && !slid_off && widget_at(p) != w) {
      slid_off = true;
      Input::pointer_exit(w);
    }
  }

  void wheel(Vec2 p, int dy) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      auto* sr = it->obj->GetComponent<ScrollRect>();
      if (!sr || !sr->enabled() || !inside(it->x, it->obj->rect().size, p)) continue;
      if (sr->vertical) sr->set_vertical_normalized_position(std::clamp(sr->vertical_normalized_position() + 0.1f * static_cast<float>(dy), 0.f, 1.f));
      else if (sr->horizontal) sr->set_horizontal_normalized_position(std::clamp(sr->horizontal_normalized_position() - 0.1f * static_cast<float>(dy), 0.f, 1.f));
      return;
    }
  }

  void key(const SDL_KeyboardEvent& k) {
    InputField* f = focused.get();
    if (f && !f->is_focused()) f = nullptr;
    switch (k.keysym.sym) {
      case SDLK_ESCAPE:
        if (f) {
          end_edit(f);
          focused = nullptr;
        }
        Input::press_key(KeyCode::Escape);
        break;
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        if (f) {
          end_edit(f);
          focused = nullptr;
        } else {
          Input::press_key(KeyCode::Return);
        }
        break;
      case SDLK_BACKSPACE:
        if (f && !f->text().empty()) {
          std::string t = f->text();
          do t.pop_back();  // a whole UTF-8 character
          while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80);
          f->set_text(t);
        }
        break;
      case SDLK_TAB: Input::press_key(KeyCode::Tab); break;
      default: break;
    }
  }

  void type(const char* utf8) {
    InputField* f = focused.get();
    if (!f || !f->is_focused() || f->read_only()) return;
    f->set_text(InputField::filter(f->text() + utf8, f->content_type(), f->character_limit()));
  }

  std::function<void()> on_screenshot_key;

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT: platform().request_quit(); break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) mouse_down(to_canvas(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) mouse_up(to_canvas(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION: mouse_move(to_canvas(e.motion.x, e.motion.y)); break;
      case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        wheel(to_canvas(static_cast<float>(mx), static_cast<float>(my)), e.wheel.y);
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F12) {
          if (on_screenshot_key) on_screenshot_key();
        } else {
          key(e.key);
        }
        break;
      case SDL_TEXTINPUT: type(e.text.text); break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!paused) world().application_pause(paused = true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (paused) world().application_pause(paused = false);
            break;
          default: have_signature = false; break;  // exposed or resized: draw again
        }
        break;
      default: break;
    }
  }

  Vec2 to_canvas(float x, float y) const {
    const float s = scale();
    const Vec2 o = origin();
    return {(x - o.x) / s - kCanvasW / 2, kCanvasH / 2 - (y - o.y) / s};
  }
};

WindowFrontEnd::WindowFrontEnd() : WindowFrontEnd(Options{}) {}

WindowFrontEnd::WindowFrontEnd(Options options) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.opt = std::move(options);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    m.error = std::string("no video: ") + SDL_GetError();
    return;
  }
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    m.error = std::string("no fonts: ") + TTF_GetError();
    return;
  }
  IMG_Init(IMG_INIT_PNG);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (m.opt.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  m.window = SDL_CreateWindow("Vantor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m.opt.width, m.opt.height, flags);
  if (!m.window) {
    m.error = std::string("no window: ") + SDL_GetError();
    return;
  }
  m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED);
  if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
  if (!m.renderer) {
    m.error = std::string("no renderer: ") + SDL_GetError();
    return;
  }
  SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
  m.white = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
  const Uint32 pixel = 0xFFFFFFFFu;
  SDL_UpdateTexture(m.white, nullptr, &pixel, 4);
  SDL_SetTextureBlendMode(m.white, SDL_BLENDMODE_BLEND);
  SDL_StartTextInput();
  if (auto* desk = dynamic_cast<DesktopPlatform*>(&platform())) m.toasts_seen = desk->toast_count();
  m.on_screenshot_key = [this] {
    const auto file = std::filesystem::temp_directory_path() / ("vantor-" + std::to_string(std::time(nullptr)) + ".png");
    if (save_png(file)) log_info("window: screenshot written to " + file.string());
  };
  hook_ = world().add_hook(FramePhase::Late, [this] { frame(); });
}

WindowFrontEnd::~WindowFrontEnd() {
  if (hook_) world().remove_hook(hook_);
  Impl& m = *impl_;
  for (auto& [k, t] : m.texts) SDL_DestroyTexture(t.tex);
  for (auto& [k, f] : m.fonts)
    if (f) TTF_CloseFont(f);
  if (m.white) SDL_DestroyTexture(m.white);
  if (m.renderer) SDL_DestroyRenderer(m.renderer);
  if (m.window) SDL_DestroyWindow(m.window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowFrontEnd::ok() const { return impl_->renderer != nullptr && impl_->error.empty(); }
const std::string& WindowFrontEnd::error() const { return impl_->error; }
std::uint64_t WindowFrontEnd::frames_drawn() const { return impl_->drawn; }

void WindowFrontEnd::frame() {
  Impl& m = *impl_;
  if (!ok()) return;
  ++m.frames;
  SDL_Event e;
  m.collect_all();
  while (SDL_PollEvent(&e)) m.handle(e);
  m.check_toasts();
  const std::size_t sig = m.signature();
  if (m.have_signature && sig == m.last_signature) return;
  m.have_signature = true;
  m.last_signature = sig;
  m.render();
  SDL_RenderPresent(m.renderer);
}

void WindowFrontEnd::draw() {
  Impl& m = *impl_;
  if (!ok()) return;
  m.collect_all();
  m.render();
  m.last_signature = m.signature();
  m.have_signature = true;
  SDL_RenderPresent(m.renderer);
}

bool WindowFrontEnd::save_png(const std::filesystem::path& file) {
  Impl& m = *impl_;
  if (!ok()) return false;
  m.collect_all();
  m.render();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m.renderer, &w, &h);
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  bool done = false;
  if (surf && SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surf->pixels, surf->pitch) == 0)
    done = IMG_SavePNG(surf, file.string().c_str()) == 0;
  if (!done) log_error("window: the screenshot " + file.string() + " was not written: " + SDL_GetError());
  if (surf) SDL_FreeSurface(surf);
  SDL_RenderPresent(m.renderer);
  m.have_signature = false;
  return done;
}

Vec2 WindowFrontEnd::to_canvas(float px, float py) const { return impl_->to_canvas(px, py); }

std::pair<float, float> WindowFrontEnd::to_window(Vec2 canvas) const {
  const SDL_FPoint p = impl_->px(canvas);
  return {p.x, p.y};
}

GameObject* WindowFrontEnd::widget_at(Vec2 canvas) const {
  impl_->collect_all();
  return impl_->widget_at(canvas);
}

}  // namespace engine
