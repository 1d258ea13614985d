/*
 * Shows the loaded scenes in an SDL window and turns SDL's events into input for the engine's
 * widgets. The scene trees are flattened into a list in draw order; a frame handles events against
 * that list, flattens again because handlers may have changed the scene, and then draws. Each item
 * is reduced to a hash of its look and a pixel box, and comparing these with the last picture
 * gives the rectangles to redraw where the renderer keeps its picture. Hit tests read the same
 * list, so the list has to be collected before input is handled. Canvas positions have their
 * origin in the middle with y up, and are converted to output pixels at the edges of the code.
 */
#include "engine/window.h"

#include "engine/data_folder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <deque>
#include <chrono>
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

// Canvas units, whatever the window's size: x runs from -960 to 960 and y from -540 to 540.
constexpr float kCanvasW = 1920, kCanvasH = 1080;
constexpr double kToastSeconds = 2.5;

// Where an object lands on the canvas: its centre, size and turn, its parents' included.
struct Xform {
  Vec2 center;
  Vec2 scale{1, 1};
  float angle = 0;  // degrees, counter-clockwise
};

// The child's position is scaled by the parent, turned by the parent's angle and then added to the
// parent's centre. With a parent at (100, 0), scale 2 and angle 90, a child at (10, 0) becomes
// (20, 0), turns to (0, 20) and lands at (100, 20). Scales multiply per axis and angles add up.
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

// A sprite's name without its frame number: "ft_bg_7" is a frame of the book "ft_bg".
std::string_view sprite_stem(std::string_view name) {
  std::size_t end = name.size();
  while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9') --end;
  // A name without a trailing number, or made of digits alone, is returned whole. The result is a
  // view into the argument, so it must not outlive it.
  if (end == name.size() || end == 0) return name;
  while (end > 0 && (name[end - 1] == '_' || name[end - 1] == '-')) --end;
  return end == 0 ? name : name.substr(0, end);
}

// A stable colour per sprite, so art that is not here still tells sprites apart. The frames
// of one flip-book share their book's colour: a looping background must not flash.
SDL_Color sprite_colour(const std::string& name) {
  // FNV-1a over the stem, so a name gets the same colour on every run. Different bits of the hash
  // choose the hue, a saturation of 0.45 to 0.74 and a brightness of 0.55 to 0.89, which keeps the
  // colours away from black and plain grey.
  std::uint32_t h = 2166136261u;
  for (unsigned char ch : sprite_stem(name)) h = (h ^ ch) * 16777619u;
  const float hue = static_cast<float>(h % 360), sat = 0.45f + static_cast<float>((h >> 9) % 30) / 100.f;
  const float val = 0.55f + static_cast<float>((h >> 17) % 35) / 100.f;
  // The usual HSV to RGB step: cc is the strongest channel, xx the second and m the lift added to
  // all three. At hue 90, xx is half of cc, giving a yellowish green.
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

// Clamps first, so a tint outside 0 to 1 cannot wrap around in the byte, then rounds to the
// nearest: 0.5 gives 128.
Uint8 u8(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// Turns the offset from the centre back by the item's angle and compares it in the item's own
// axes. Distances are doubled instead of halving the size, fabs copes with mirrored (negative)
// scales, and a point on the edge counts as inside.
bool inside(const Xform& x, Vec2 size, Vec2 p) {
  const double rad = -x.angle * std::numbers::pi / 180.0;
  const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
  const Vec2 d{p.x - x.center.x, p.y - x.center.y};
  const Vec2 l{d.x * c - d.y * s, d.x * s + d.y * c};
  return std::fabs(l.x) * 2 <= std::fabs(size.x * x.scale.x) && std::fabs(l.y) * 2 <= std::fabs(size.y * x.scale.y);
}

// Matches by dynamic_cast, so T may be a base class or interface that the component implements.
template <class T>
bool has_component(const GameObject* o) {
  for (auto& c : o->components())
    if (dynamic_cast<T*>(c.get())) return true;
  return false;
}

// True for an OpenGL renderer whose GL is a software rasteriser.
bool gl_on_the_cpu(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  // The prefix also takes in SDL's OpenGL ES renderers; a renderer of another kind is reported as
  // false without asking GL.
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  // The function is fetched through SDL at run time, so the module need not link GL. It needs a
  // current GL context, which is why this is asked right after the renderer is created.
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get ? get(0x1F01) : nullptr;  // GL_RENDERER
  if (!name) return false;
  const std::string_view n(reinterpret_cast<const char*>(name));
  return n.find("llvmpipe") != n.npos || n.find("softpipe") != n.npos || n.find("Software") != n.npos;
}

}  // namespace

// The window's whole state. The item list holds raw object pointers and describes the scene only
// as of the last collect_all, so code that reads it must collect first when the scene may have
// changed.
struct WindowFrontEnd::Impl {
  Options opt;
  std::string error;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* white = nullptr;
  // The software renderer keeps the last picture between presents, so a frame may redraw
  // only the part that changed; other renderers draw the whole picture each time.
  bool keeps_picture = false;
  std::map<int, TTF_Font*> fonts;
  struct TextTex {
    SDL_Texture* tex;
    int w, h;
    std::uint64_t used;
  };
  // Keyed by pixel size, wrap width and text. The textures belong to this map and are destroyed on
  // eviction or with the window.
  std::map<std::string, TextTex> texts;
  // Plain colour pictures of a see-through fill's size: on the software renderer a copy at a
  // fixed alpha blends several times faster than a blended fill. A few, the oldest go.
  struct Veil {
    SDL_Color colour;
    int w, h;
    SDL_Texture* tex;
    std::uint64_t used;
  };
  std::vector<Veil> veils;
  // Counts calls of frame(), drawn or not, and serves as the clock for the age of cached textures.
  // The next counter goes up only when a picture is really painted.
  std::uint64_t frames = 0;
  std::uint64_t drawn = 0;
  std::uint64_t pixels_drawn = 0;
  std::chrono::nanoseconds draw_time{0};
  std::uint64_t texts_rendered = 0;
  // The pointer: what it went down on, and whether it slid off.
  Weak<GameObject> pressed;
  // Stays set for the rest of the press: sliding back on does not press the widget again, and
  // pointer_exit is sent once at most.
  bool slid_off = false;
  bool down_on_collider = false;
  Weak<InputField> focused;
  std::uint64_t toasts_seen = 0;
  std::string toast;
  // On the clock of Time::realtimeSinceStartup.
  double toast_until = 0;
  std::deque<DesktopPlatform::Toast> waiting_toasts;  // each waits for the one before it
  // Minimised or hidden: the app is in the background and nothing is drawn. Focus going to
  // another window is no such thing.
  bool paused = false;

  // One pass over the loaded scenes in draw order.
  struct Item {
    GameObject* obj;
    Xform x;
    // Already multiplied by the canvas groups above it.
    float alpha;
    // In output pixels, unlike x, which is in canvas units. Unset when no scroll area lies above
    // the object.
    std::optional<SDL_Rect> clip;
    bool named;  // a text on it or on a child names the object, so its sprite tag stays off
  };
  std::vector<Item> items;
  // What each item looked like and where, when last drawn, so a frame redraws only the change.
  struct Drawn {
    std::size_t look;
    SDL_Rect box;
    std::size_t tag = 0;  // a flip-book's frames differ by their tag alone
    SDL_Rect tag_box{0, 0, 0, 0};
  };
  // Keyed by address for comparison alone: an object may be gone by the next frame, so a key from
  // here must not be dereferenced.
  std::map<const GameObject*, Drawn> last_drawn;
  std::map<const GameObject*, Drawn> now_drawn;
  std::optional<std::pair<std::size_t, SDL_Rect>> last_toast;
  // Cleared when the window's content may be lost; the next render then paints everything.
  bool picture_valid = false;
  int last_w = 0, last_h = 0;

  // The smaller ratio wins, so the whole canvas fits and the rest becomes bars. An output of 1280
  // by 1024 gives 0.667, a canvas of 1280 by 720 pixels and, from origin(), bars of 152 pixels
  // above and below.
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
  // Canvas to output pixels, with y flipped. In a 1920 by 1080 output the canvas point (0, 0)
  // lands at (960, 540) and (-960, 540) at (0, 0). to_canvas is the inverse, and the two must
  // change together.
  SDL_FPoint px(Vec2 c) const {
    const float s = scale();
    const Vec2 o = origin();
    return {o.x + (c.x + kCanvasW / 2) * s, o.y + (kCanvasH / 2 - c.y) * s};
  }

  // Looks at the object, its direct children and its parent's label, no further.
  static bool names_itself(const GameObject* o) {
    auto has_text = [](const GameObject* g) {
      auto* t = g->GetComponent<Text>();
      return t && t->enabled() && !t->text().empty();
    };
    if (has_text(o) || o->GetComponent<InputField>()) return true;
    for (auto& ch : o->children())
      if (ch->activeSelf() && has_text(ch.get())) return true;
    // The picture on a labelled button is named by the button's label.
    if (auto* up = o->parent(); up && up->GetComponent<Selectable>())
      if (Text* l = up->GetComponent<Selectable>()->label(); l && l->enabled() && !l->text().empty()) return true;
    return false;
  }

  // Walks the tree depth first, adding an object before its children, so children are drawn over
  // their parent. Transform, alpha and clip are passed down by value, so a branch cannot affect
  // its siblings. An inactive or dying object takes its whole branch out.
  void collect(GameObject* o, const Xform& parent, float alpha, std::optional<SDL_Rect> clip) {
    if (!o->activeSelf() || o->destroy_pending()) return;
    const Xform x = compose(parent, o->rect());
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) alpha *= g->alpha();
    // Added before the scroll area's clip is worked out: the area cuts its children, not its own
    // picture.
    items.push_back({o, x, alpha, clip, names_itself(o)});
    if (auto* sr = o->GetComponent<ScrollRect>(); sr && sr->enabled()) {
      const float s = scale();
      const SDL_FPoint c = px(x.center);
      const float w = o->rect().size.x * x.scale.x * s, h = o->rect().size.y * x.scale.y * s;
      SDL_Rect r{static_cast<int>(c.x - w / 2), static_cast<int>(c.y - h / 2), static_cast<int>(w), static_cast<int>(h)};
      // Nested areas show only what both let through. If they do not meet, the empty rectangle is
      // still the clip and draw_item then skips the children.
      if (clip) SDL_IntersectRect(&*clip, &r, &r);
      clip = r;
    }
    std::vector<GameObject*> kids;
    for (auto& ch : o->children()) kids.push_back(ch.get());
    // Stable, so siblings with the same index keep the order in which the parent holds them.
    std::stable_sort(kids.begin(), kids.end(),
                     [](GameObject* a, GameObject* b) { return a->rect().sibling_index < b->rect().sibling_index; });
    // A button's label goes above the images on the button, whatever their order.
    if (auto* sel = o->GetComponent<Selectable>(); sel && !o->GetComponent<InputField>()) {
      auto is_label = [](GameObject* g) { return g->GetComponent<Text>() && !g->GetComponent<Image>() && g->children().empty(); };
      // Moves the labels to the end, where they are drawn last, and keeps the order within both
      // groups.
      std::stable_partition(kids.begin(), kids.end(), [&](GameObject* g) { return !is_label(g); });
    }
    for (GameObject* ch : kids) collect(ch, x, alpha, clip);
  }

  void collect_all() {
    items.clear();
    const Xform root;
    auto scenes = world().loaded_scenes();
    for (Scene* s : scenes)
      for (auto& r : s->roots()) collect(r.get(), root, 1, std::nullopt);
    // Collected after the loaded scenes, so the kept scene's objects are drawn, and get clicks, on
    // top of them.
    for (auto& r : world().kept_scene().roots()) collect(r.get(), root, 1, std::nullopt);
  }

  // The topmost modal panel shown, or none: while there is one, only its widgets get clicks.
  const Item* top_modal() const {
    // Searched from the end because later items lie on top. Activity is asked again, since an
    // event handled after the collection may have hidden the panel. The result points into items
    // and is lost at the next collect_all.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
      if (auto* m = it->obj->GetComponent<Modal>(); m && m->enabled() && it->obj->activeInHierarchy()) return &*it;
    return nullptr;
  }
  // An object counts as below itself, so a modal panel may take clicks of its own.
  static bool below(const GameObject* o, const GameObject* top) {
    for (; o; o = o->parent())
      if (o == top) return true;
    return false;
  }

  TTF_Font* font(int pixels) {
    pixels = std::clamp(pixels, 6, 200);
    if (auto it = fonts.find(pixels); it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(opt.font.c_str(), pixels);
    if (!f) log_error(std::string("window: cannot open the font ") + opt.font + ": " + TTF_GetError());
    // A failed opening is stored as null too, so the error is logged once per size and not in each
    // frame.
    fonts[pixels] = f;
    return f;
  }

  // Rendered once per text, size and width, then reused: a label costs a lookup per frame.
  const TextTex* text_texture(const std::string& s, int pixels, int wrap) {
    if (s.empty()) return nullptr;
    // The text goes last in the key, so a '|' inside it cannot be taken for one of the separators.
    std::string key = std::to_string(pixels);
    key += '|';
    key += std::to_string(wrap);
    key += '|';
    key += s;
    if (auto it = texts.find(key); it != texts.end()) {
      it->second.used = frames;
      return &it->second;
    }
    TTF_Font* f = font(pixels);
    if (!f) return nullptr;
    ++texts_rendered;
    // Rendered in white, so that one texture serves all colours: label() tints it when drawing.
    SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                       static_cast<Uint32>(std::max(wrap, 1)));
    if (!surf) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, surf);
    const int w = surf->w, h = surf->h;
    SDL_FreeSurface(surf);
    if (!tex) return nullptr;
    // Past 800 entries, those unused for more than 120 frames are dropped. Entries in recent use
    // stay even if the map remains larger than that.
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
    // A map's nodes do not move, so this pointer stays good while other texts are added.
    return &(texts[key] = TextTex{tex, w, h, frames});
  }

  // Draws a plain rectangle around the item's centre, with size in canvas units before scaling. An
  // upright one is a single fill or a copied veil; a turned one is built row by row.
  void fill(const Xform& x, Vec2 size, SDL_Color c, float alpha) {
    const float s = scale();
    const SDL_FPoint p = px(x.center);
    const float w = std::fabs(size.x * x.scale.x) * s, h = std::fabs(size.y * x.scale.y) * s;
    const Uint8 a = u8(alpha * static_cast<float>(c.a) / 255.f);
    if (a == 0) return;
    // Opaque fills are copies, not blends: most of the picture is opaque stand-ins.
    SDL_SetRenderDrawBlendMode(renderer, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Less than a hundredth of a degree counts as upright. Whole turns are taken off first, so an
    // object that has spun to 720 degrees still gets the short way.
    if (std::fmod(std::fabs(x.angle), 360.f) < 0.01f) {
      const SDL_FRect dst{p.x - w / 2, p.y - h / 2, w, h};
      // Worth a texture only for a see-through fill of at least 16384 pixels on the software
      // renderer; the rest take the plain fill below, as does a veil that could not be made.
      if (a < 255 && keeps_picture && w * h >= 128 * 128) {
        const SDL_Rect at{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)), static_cast<int>(std::lround(w)),
                          static_cast<int>(std::lround(h))};
        // Asked for as opaque, with the alpha set on the texture afterwards: a panel fading in
        // reuses one texture for all its steps.
        if (SDL_Texture* t = veil({c.r, c.g, c.b, 255}, at.w, at.h)) {
          SDL_SetTextureAlphaMod(t, a);
          SDL_RenderCopy(renderer, t, nullptr, &at);
          return;
        }
      }
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, a);
      SDL_RenderFillRectF(renderer, &dst);
      return;
    }
    // Turned: one plain rectangle per pixel row, each a straight fill. The software renderer
    // spends a few times as long per pixel on triangles, and far more on a turned copy.
    const double rad = x.angle * std::numbers::pi / 180.0;
    const float cs = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
    // The corners go round the box in order, so corner i and the next one always form an edge.
    const float dx[4] = {-w / 2, w / 2, w / 2, -w / 2}, dy[4] = {-h / 2, -h / 2, h / 2, h / 2};
    SDL_FPoint v[4];
    float top = 1e9f, bottom = -1e9f;
    for (int i = 0; i < 4; ++i) {
      // The angle is counter-clockwise with y up while pixels count downwards, hence the flipped
      // signs of the sine.
      v[i] = {p.x + dx[i] * cs + dy[i] * sn, p.y - dx[i] * sn + dy[i] * cs};
      top = std::min(top, v[i].y), bottom = std::max(bottom, v[i].y);
    }
    int first = static_cast<int>(std::floor(top)), last = static_cast<int>(std::ceil(bottom));
    // Rows outside the clip would be cut anyway; leaving them out here saves their work when a
    // small region is redrawn.
    if (SDL_RenderIsClipEnabled(renderer)) {
      SDL_Rect clip{};
      SDL_RenderGetClipRect(renderer, &clip);
      first = std::max(first, clip.y), last = std::min(last, clip.y + clip.h);
    }
    spans.clear();
    for (int y = first; y < last; ++y) {
      // A row is sampled at its middle, and the outermost edge crossings there bound its span.
      const float mid = static_cast<float>(y) + 0.5f;
      float left = 1e9f, right = -1e9f;
      for (int i = 0; i < 4; ++i) {
        const SDL_FPoint a0 = v[i], a1 = v[(i + 1) % 4];
        // Both ends use the same comparison, so a level edge is skipped and the division below
        // cannot be by zero.
        if ((a0.y <= mid) == (a1.y <= mid)) continue;  // the edge does not cross this row
        // Linear along the edge: from (0, 10) to (40, 20), the row at 12.5 is crossed at x = 10.
        const float at = a0.x + (mid - a0.y) / (a1.y - a0.y) * (a1.x - a0.x);
        left = std::min(left, at), right = std::max(right, at);
      }
      if (right > left) spans.push_back({left, static_cast<float>(y), right - left, 1});
    }
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, a);
    if (!spans.empty()) SDL_RenderFillRectsF(renderer, spans.data(), static_cast<int>(spans.size()));
  }
  std::vector<SDL_FRect> spans;  // the rows of a turned fill, kept for their memory

  // Finds or makes the texture for a colour and pixel size; the colour's alpha plays no part. The
  // texture stays owned by veils, so the caller must not destroy it or keep it for later frames.
  SDL_Texture* veil(SDL_Color colour, int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    for (Veil& v : veils)
      if (v.w == w && v.h == h && v.colour.r == colour.r && v.colour.g == colour.g && v.colour.b == colour.b) {
        v.used = frames;
        return v.tex;
      }
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!surf) return nullptr;
    SDL_FillRect(surf, nullptr, SDL_MapRGB(surf->format, colour.r, colour.g, colour.b));
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, surf);
    SDL_FreeSurface(surf);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // With eight held, the one unused for longest makes room, so a panel that changes size in each
    // frame cannot pile up textures.
    if (veils.size() >= 8) {
      auto oldest = std::min_element(veils.begin(), veils.end(), [](const Veil& a, const Veil& b) { return a.used < b.used; });
      SDL_DestroyTexture(oldest->tex);
      veils.erase(oldest);
    }
    veils.push_back({colour, w, h, tex, frames});
    return tex;
  }

  // A radial fill from the top, clockwise, over the fraction f of a turn.
  void pie(const Xform& x, Vec2 size, SDL_Color c, float alpha, float f) {
    const float s = scale();
    const SDL_FPoint p = px(x.center);
    const float rx = std::fabs(size.x * x.scale.x) * s / 2, ry = std::fabs(size.y * x.scale.y) * s / 2;
    // A full turn has 48 wedges, so a quarter has 12 of 7.5 degrees each. At least two keep a very
    // small share drawable.
    const int steps = std::max(2, static_cast<int>(48 * f));
    std::vector<SDL_Vertex> v;
    const SDL_Color col{c.r, c.g, c.b, u8(alpha * static_cast<float>(c.a) / 255.f)};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (int i = 0; i < steps; ++i) {
      // Angle zero points up: x follows the sine and y the negated cosine, and as pixels count
      // downwards the wedges advance clockwise.
      const double a0 = 2 * std::numbers::pi * f * i / steps, a1 = 2 * std::numbers::pi * f * (i + 1) / steps;
      v.push_back({p, col, {0, 0}});
      v.push_back({{p.x + rx * static_cast<float>(std::sin(a0)), p.y - ry * static_cast<float>(std::cos(a0))}, col, {0, 0}});
      v.push_back({{p.x + rx * static_cast<float>(std::sin(a1)), p.y - ry * static_cast<float>(std::cos(a1))}, col, {0, 0}});
    }
    SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
  }

  // A laid-out text: its texture, its unturned rectangle in output pixels, and the turning point
  // measured from that rectangle's corner. A null texture means there is nothing to draw.
  struct Placed {
    const TextTex* t = nullptr;
    SDL_FRect dst{};
    SDL_FPoint pivot{};
  };
  // The one place where text is laid out. Drawing, change boxes, sprite tags and the layout check
  // go through it, so that they agree on where a text lies.
  Placed place_label(const std::string& s, const Xform& x, Vec2 size, int font_px, TextAnchor anchor) {
    const float k = scale();
    // The font size is in canvas units: 30 in a window at half scale becomes 15 pixels. Small
    // results stop at 6, so a text in a tiny window may outgrow its box.
    const int pixels = std::max(6, static_cast<int>(std::lround(font_px * k * std::fabs(x.scale.y))));
    const int wrap = std::max(1, static_cast<int>(std::fabs(size.x * x.scale.x) * k));
    Placed out;
    out.t = text_texture(s, pixels, wrap);
    if (!out.t) return out;
    const SDL_FPoint p = px(x.center);
    const float bw = std::fabs(size.x * x.scale.x) * k, bh = std::fabs(size.y * x.scale.y) * k;
    // Relies on TextAnchor counting in rows of three from the upper left: 5 is column 2 and row 1,
    // so fx is 1 and fy is 0.5, meaning right and halfway down.
    const int a = static_cast<int>(anchor);
    const float fx = static_cast<float>(a % 3) / 2.f, fy = static_cast<float>(a / 3) / 2.f;
    // Laid out unturned around the centre, then turned with the object.
    const float left = -bw / 2 + (bw - static_cast<float>(out.t->w)) * fx;
    const float top = -bh / 2 + (bh - static_cast<float>(out.t->h)) * fy;
    out.dst = {p.x + left, p.y + top, static_cast<float>(out.t->w), static_cast<float>(out.t->h)};
    // The object's centre as seen from the text's corner, so the text turns around the object and
    // not around its own middle.
    out.pivot = {-left, -top};
    return out;
  }

  void label(const std::string& s, const Xform& x, Vec2 size, int font_px, TextAnchor anchor, SDL_Color c, float alpha) {
    const Placed l = place_label(s, x, size, font_px, anchor);
    if (!l.t) return;
    // Set anew for each drawing, because labels with the same text and size share one texture and
    // would otherwise inherit the last one's colour.
    SDL_SetTextureColorMod(l.t->tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(l.t->tex, u8(alpha * static_cast<float>(c.a) / 255.f));
    // SDL turns clockwise for positive angles, the canvas counter-clockwise.
    SDL_RenderCopyExF(renderer, l.t->tex, nullptr, &l.dst, -x.angle, &l.pivot, SDL_FLIP_NONE);
  }

  static SDL_Color col(Color c) { return {u8(c.r), u8(c.g), u8(c.b), u8(c.a)}; }

  // The sprite's stand-in look, the widget state and the tint put together.
  SDL_Color image_colour(const Item& it, const Image* img) const {
    const StandIn* look = sprite_stand_in(img->sprite());
    // An image without a sprite starts from white, so its tint shows unchanged.
    SDL_Color c = img->sprite().empty() ? SDL_Color{255, 255, 255, 255} : sprite_colour(img->sprite());
    if (look && look->kind == StandIn::Kind::CardFace) c = {246, 244, 236, 255};
    if (look && look->kind == StandIn::Kind::CardBack) c = {40, 60, 140, 255};
    const Color tint = img->color();
    c = {u8(c.r / 255.f * tint.r), u8(c.g / 255.f * tint.g), u8(c.b / 255.f * tint.b), u8(tint.a)};
    if (auto* sel = it.obj->GetComponent<Selectable>()) {
      // Halving and adding 60 pulls a disabled widget towards grey: 200 becomes 160 and 0 becomes
      // 60. The largest result is 187, so the byte cannot overflow.
      if (!sel->usable()) c = {static_cast<Uint8>(c.r / 2 + 60), static_cast<Uint8>(c.g / 2 + 60), static_cast<Uint8>(c.b / 2 + 60), c.a};
      else if (pressed.get() == it.obj && !slid_off) c = {static_cast<Uint8>(c.r * 0.6), static_cast<Uint8>(c.g * 0.6), static_cast<Uint8>(c.b * 0.6), c.a};
    }
    return c;
  }

  // Half a second on, half a second off: 1.2 s gives 2, which is even and shows the caret; 1.7 s
  // gives 3 and hides it.
  bool caret_on(const InputField* f) const {
    return f->is_focused() && static_cast<long long>(Time::realtimeSinceStartup * 2) % 2 == 0;
  }
  // Only on one line inside its picture: a tag that does not fit is left out.
  bool tag_shown(const Item& it, const Image* img) {
    const Vec2 size = it.obj->rect().size;
    if (it.named || img->sprite().empty() || sprite_stand_in(img->sprite()) || size.y * it.x.scale.y * scale() <= 20) return false;
    const Placed pl = place_label(img->sprite(), it.x, {size.x - 8, size.y - 6}, 12, TextAnchor::UpperLeft);
    const int line = std::max(6, static_cast<int>(std::lround(12 * scale() * std::fabs(it.x.scale.y))));
    // Less than two font heights means the name did not wrap: at 12 pixels, a texture under 24
    // high.
    return pl.t && pl.t->h < line * 2;
  }

  // Draws one item within region, or in the whole window when region is null. What it reads from
  // the object has to be covered by look_of as well, or a change would not lead to a redraw.
  void draw_item(const Item& it, const SDL_Rect* region) {
    GameObject* o = it.obj;
    const Vec2 size = o->rect().size;
    // Without a region this starts from a rectangle larger than a window, so the intersection
    // below gives just the item's own clip.
    SDL_Rect clip = region ? *region : SDL_Rect{0, 0, 1 << 20, 1 << 20};
    if (it.clip && !SDL_IntersectRect(&*it.clip, &clip, &clip)) return;
    // Set for each item, since the previous one may have left its own clip behind.
    if (region || it.clip) SDL_RenderSetClipRect(renderer, &clip);
    else SDL_RenderSetClipRect(renderer, nullptr);
    if (auto* img = o->GetComponent<Image>(); img && img->enabled()) {
      const SDL_Color c = image_colour(it, img);
      const float f = img->fill_amount();
      if (f >= 0.999f) fill(it.x, size, c, it.alpha);
      else if (f > 0.001f) {
        // A partly filled picture that is nearly square is drawn as a pie, others as a bar. At 100
        // by 90 the difference of 10 is below 20, so a pie; at 200 by 40 it is 160 against 40, so
        // a bar.
        if (std::fabs(size.x - size.y) < 0.2f * std::max(size.x, size.y)) pie(it.x, size, c, it.alpha, f);
        else {
          Xform bar = it.x;
          // The shift keeps the left edge in place: 200 wide and a quarter full, the centre moves
          // 75 to the left and the 50 wide bar covers -100 to -50.
          bar.center.x -= size.x * it.x.scale.x * (1 - f) / 2;
          fill(bar, {size.x * f, size.y}, c, it.alpha);
        }
      }
      if (const StandIn* look = sprite_stand_in(img->sprite())) {
        draw_stand_in(it, *look, c);
      } else if (tag_shown(it, img)) {
        // The sprite's name, small and muted: only for art that nothing else names.
        label(img->sprite(), it.x, {size.x - 8, size.y - 6}, 12, TextAnchor::UpperLeft, {0, 0, 0, 90}, it.alpha);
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
      // The caret is simply a character at the end of the text, so it also moves with the text
      // when that wraps.
      if (caret_on(f)) shown += "|";
      if (!shown.empty()) label(shown, it.x, {size.x - 20, size.y}, 30, TextAnchor::MiddleLeft, {20, 20, 20, 255}, it.alpha);
    }
    if (auto* tg = o->GetComponent<Toggle>(); tg && tg->enabled()) {
      // A small box in the upper left corner, clear of a centred label.
      Xform box = it.x;
      // The centre lies 12 units in from the corner, so an 18 unit box at scale 1 keeps 3 units of
      // margin.
      box.center.x -= size.x * it.x.scale.x / 2 - 12;
      box.center.y += size.y * it.x.scale.y / 2 - 12;
      fill(box, {18, 18}, {250, 250, 250, 255}, it.alpha);
      if (tg->is_on()) fill(box, {10, 10}, {30, 140, 60, 255}, it.alpha);
    }
    if (auto* sl = o->GetComponent<Slider>(); sl && sl->enabled()) {
      fill(it.x, {size.x, 8}, {90, 90, 90, 255}, it.alpha);
      Xform knob = it.x;
      // Maps 0 to 1 onto the width around the centre: 0.75 on a slider 200 wide puts the knob 50
      // to the right.
      knob.center.x += (sl->normalized_value() - 0.5f) * size.x * it.x.scale.x;
      fill(knob, {24, 40}, {240, 240, 240, 255}, it.alpha);
    }
  }

  // A card's face reads as its rank and suit in red or black; a back is a framed pattern.
  void draw_stand_in(const Item& it, const StandIn& look, SDL_Color base) {
    const Vec2 size = it.obj->rect().size;
    // Only the alpha of the base colour is used here. The tint and the pressed or disabled look
    // show in the border that the smaller fills leave uncovered.
    const float a = it.alpha * static_cast<float>(base.a) / 255.f;
    switch (look.kind) {
      case StandIn::Kind::CardFace: {
        fill(it.x, {size.x * 0.9f, size.y * 0.93f}, {255, 255, 255, 255}, a);
        const SDL_Color ink = look.red ? SDL_Color{200, 20, 30, 255} : SDL_Color{15, 15, 20, 255};
        // The tighter side decides: a card of 100 by 150 allows 42 by its width and 45 by its
        // height, so 42 is used.
        const int font_px = static_cast<int>(std::clamp(std::min(size.x * 0.42f, size.y * 0.3f), 10.f, 90.f));
        label(look.caption, it.x, {size.x * 0.9f, size.y}, font_px, TextAnchor::MiddleCenter, ink, a);
        break;
      }
      case StandIn::Kind::CardBack:
        fill(it.x, {size.x * 0.8f, size.y * 0.85f}, {200, 60, 60, 255}, a);
        fill(it.x, {size.x * 0.6f, size.y * 0.7f}, {40, 60, 140, 255}, a);
        break;
      case StandIn::Kind::Plain:
        if (!look.caption.empty()) {
          const int font_px = static_cast<int>(std::clamp(size.y * 0.4f, 10.f, 60.f));
          label(look.caption, it.x, size, font_px, TextAnchor::MiddleCenter, {20, 20, 20, 255}, a);
        }
        break;
    }
  }

  // Everything the drawing of an item depends on, so an unchanged item is not drawn again.
  std::size_t look_of(const Item& it, const GameObject* before) const {
    // Hashes byte by byte in the FNV manner. It must take in whatever draw_item reads; pressed and
    // disabled states come in through the image's colour, and the tag is kept apart in tag_of.
    std::size_t h = 1469598103934665603ull;
    auto mixb = [&h](const void* p, std::size_t n) {
      const auto* b = static_cast<const unsigned char*>(p);
      for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    auto mixf = [&](float v) { mixb(&v, sizeof v); };
    auto mixs = [&](const std::string& s) {
      // The length goes in first, so that two neighbouring strings cannot trade letters and still
      // give the same bytes.
      const std::size_t n = s.size();
      mixb(&n, sizeof n);
      mixb(s.data(), n);
    };
    auto mixc = [&](Color c) {
      mixf(c.r), mixf(c.g), mixf(c.b), mixf(c.a);
    };
    mixb(&before, sizeof before);  // a new or moved neighbour below changes what shows through
    mixf(it.x.center.x), mixf(it.x.center.y), mixf(it.x.angle), mixf(it.x.scale.x), mixf(it.x.scale.y), mixf(it.alpha);
    const Vec2 size = it.obj->rect().size;
    mixf(size.x), mixf(size.y);
    if (it.clip) mixb(&*it.clip, sizeof *it.clip);
    GameObject* o = it.obj;
    if (auto* img = o->GetComponent<Image>(); img && img->enabled()) {
      const SDL_Color c = image_colour(it, img);
      mixb(&c, sizeof c);
      mixf(img->fill_amount());
      // A flip-book's frames differ by their tag alone (tag_of), where it is shown.
      if (sprite_stand_in(img->sprite())) mixs(img->sprite());
      else mixs(std::string(sprite_stem(img->sprite())));
    }
    if (auto* t = o->GetComponent<Text>(); t && t->enabled()) {
      mixs(t->text());
      mixc(t->color());
      const int fs = t->font_size(), al = static_cast<int>(t->alignment());
      mixb(&fs, sizeof fs), mixb(&al, sizeof al);
      auto* field = o->parent() ? o->parent()->GetComponent<InputField>() : nullptr;
      // The hint depends on its parent's text, which is not part of this item, so its visibility
      // is mixed in by itself.
      const bool hidden = field && field->placeholder() == t && !field->text().empty();
      mixb(&hidden, sizeof hidden);
    }
    if (auto* f = o->GetComponent<InputField>(); f && f->enabled()) {
      mixs(f->shown_text());
      const bool caret = caret_on(f);
      mixb(&caret, sizeof caret);
    }
    if (auto* tg = o->GetComponent<Toggle>(); tg && tg->enabled()) {
      const bool on = tg->is_on();
      mixb(&on, sizeof on);
    }
    if (auto* sl = o->GetComponent<Slider>(); sl && sl->enabled()) mixf(sl->normalized_value());
    return h;
  }

  // The sprite tag's text and where it lies, or nothing.
  std::pair<std::size_t, SDL_Rect> tag_of(const Item& it) {
    auto* img = it.obj->GetComponent<Image>();
    // Zero and an empty box stand for no tag, and grow() ignores the empty box.
    if (!img || !img->enabled() || !tag_shown(it, img)) return {0, {0, 0, 0, 0}};
    const Vec2 size = it.obj->rect().size;
    const Placed pl = place_label(img->sprite(), it.x, {size.x - 8, size.y - 6}, 12, TextAnchor::UpperLeft);
    // For a turned picture the unturned text rectangle would not do, so the item's whole box is
    // taken.
    if (!pl.t || std::fmod(std::fabs(it.x.angle), 360.f) > 0.01f) return {std::hash<std::string>{}(img->sprite()), box_of(it)};
    // Two pixels of margin, with room for the rounding. A text at 10.7 that is 20.2 wide gets a
    // box from 8 to 34, while the text ends at 30.9.
    SDL_Rect r{static_cast<int>(std::floor(pl.dst.x)) - 2, static_cast<int>(std::floor(pl.dst.y)) - 2,
               static_cast<int>(std::ceil(pl.dst.w)) + 5, static_cast<int>(std::ceil(pl.dst.h)) + 5};
    if (it.clip && !SDL_IntersectRect(&r, &*it.clip, &r)) r = {0, 0, 0, 0};
    return {std::hash<std::string>{}(img->sprite()), r};
  }

  // The window pixels an item may touch: its turned box, and its text where that spills out.
  SDL_Rect box_of(const Item& it) {
    const Vec2 size = it.obj->rect().size;
    const float k = scale();
    const SDL_FPoint p = px(it.x.center);
    float hw = std::fabs(size.x * it.x.scale.x) * k / 2, hh = std::fabs(size.y * it.x.scale.y) * k / 2;
    float l = p.x - hw, r = p.x + hw, t = p.y - hh, b = p.y + hh;
    auto* tx = it.obj->GetComponent<Text>();
    const bool has_text = tx && tx->enabled() && !tx->text().empty();
    if (!has_text && std::fmod(std::fabs(it.x.angle), 360.f) > 0.01f) {
      // A turned box: the bounds of its turned corners.
      const double rad = it.x.angle * std::numbers::pi / 180.0;
      // Half extents of the turned box: 50 by 25 turned by 90 degrees gives 25 by 50.
      const float ex = hw * std::fabs(static_cast<float>(std::cos(rad))) + hh * std::fabs(static_cast<float>(std::sin(rad)));
      const float ey = hw * std::fabs(static_cast<float>(std::sin(rad))) + hh * std::fabs(static_cast<float>(std::cos(rad)));
      l = p.x - ex, r = p.x + ex, t = p.y - ey, b = p.y + ey;
    } else if (has_text) {
      // Text may be larger than its box, as with a long paragraph or the smallest font size, so
      // the box grows to hold both.
      const Placed pl = place_label(tx->text(), it.x, size, tx->font_size(), tx->alignment());
      if (pl.t) {
        l = std::min(l, pl.dst.x), r = std::max(r, pl.dst.x + pl.dst.w);
        t = std::min(t, pl.dst.y), b = std::max(b, pl.dst.y + pl.dst.h);
      }
    }
    if (has_text && std::fmod(std::fabs(it.x.angle), 360.f) > 0.01f) {
      // Turned text: the circle around the box holds it at any angle.
      const float cx = (l + r) / 2, cy = (t + b) / 2;
      const float rad = std::hypot(std::max(cx - l, r - cx), std::max(cy - t, b - cy)) + std::max(std::fabs(cx - p.x), std::fabs(cy - p.y));
      l = cx - rad, r = cx + rad, t = cy - rad, b = cy + rad;
    }
    SDL_Rect out{static_cast<int>(std::floor(l)) - 2, static_cast<int>(std::floor(t)) - 2,
                 static_cast<int>(std::ceil(r - l)) + 5, static_cast<int>(std::ceil(b - t)) + 5};
    if (it.clip) {
      SDL_Rect cut{};
      // Scrolled fully out of view: the empty box adds nothing to the changes and meets no region.
      if (!SDL_IntersectRect(&out, &*it.clip, &cut)) return {0, 0, 0, 0};
      out = cut;
    }
    return out;
  }

  // Empty boxes are dropped here, so callers can pass boxes of hidden things without checking.
  static void grow(std::vector<SDL_Rect>& dirty, const SDL_Rect& r) {
    if (r.w > 0 && r.h > 0) dirty.push_back(r);
  }
  static long long area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

  // Changes far apart stay separate regions (a wheel and a countdown); near ones merge
  // where one box costs no more than two. Returns the pixels the regions cover.
  static long long merge(std::vector<SDL_Rect>& rs, const SDL_Rect& screen) {
    // Cut to the screen first, so changes outside it cost nothing and do not count in the total.
    std::vector<SDL_Rect> cut;
    for (SDL_Rect r : rs)
      if (SDL_IntersectRect(&r, &screen, &r)) cut.push_back(r);
    rs.swap(cut);
    // Starts over after each merge, as the grown box may now touch one that was passed before. At
    // the end no two regions overlap, so no pixel is painted twice or counted twice.
    for (bool merged = true; merged;) {
      merged = false;
      for (std::size_t i = 0; i < rs.size() && !merged; ++i)
        for (std::size_t j = i + 1; j < rs.size() && !merged; ++j) {
          SDL_Rect u{};
          // Two 10 by 10 boxes side by side have a union of 200, equal to their sum, and merge;
          // with a gap of 5 the union is 250 and they stay apart.
          SDL_UnionRect(&rs[i], &rs[j], &u);
          if (SDL_HasIntersection(&rs[i], &rs[j]) || area(u) <= area(rs[i]) + area(rs[j])) {
            rs[i] = u;
            rs.erase(rs.begin() + static_cast<std::ptrdiff_t>(j));
            merged = true;
          }
        }
    }
    long long total = 0;
    for (const SDL_Rect& r : rs) total += area(r);
    return total;
  }

  std::optional<std::pair<std::size_t, SDL_Rect>> toast_look() {
    if (toast.empty() || Time::realtimeSinceStartup > toast_until) return std::nullopt;
    // The same box that draw_toast fills, 900 by 90 around (0, -430), given by its upper left and
    // lower right corners. A change to one needs the same change to the other.
    const SDL_FPoint a = px({-450, -385}), b = px({450, -475});
    const SDL_Rect r{static_cast<int>(a.x) - 2, static_cast<int>(a.y) - 2, static_cast<int>(b.x - a.x) + 5, static_cast<int>(b.y - a.y) + 5};
    return std::pair{std::hash<std::string>{}(toast), r};
  }

  // Draws what changed since the last picture; with full, everything. False: nothing to draw.
  bool render(bool full) {
    // Works in two steps: first each item is compared with what was last drawn to gather the
    // changed boxes, then the regions left after merging are repainted from the bottom up. The
    // caller must have run collect_all and presents the result itself.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    if (w != last_w || h != last_h) full = true, last_w = w, last_h = h;
    if (!picture_valid) full = true;
    now_drawn.clear();
    std::vector<SDL_Rect> dirty;
    const GameObject* before = nullptr;
    // Runs in step with items, so the painting below need not work the boxes out again.
    std::vector<SDL_Rect> boxes(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Item& it = items[i];
      const auto [tag, tag_box] = tag_of(it);
      const Drawn d{look_of(it, before), box_of(it), tag, tag_box};
      boxes[i] = d.box;
      before = it.obj;
      now_drawn[it.obj] = d;
      // A full picture needs no change boxes, but the item has been recorded above, so the next
      // frame has something to compare with.
      if (full) continue;
      auto old = last_drawn.find(it.obj);
      if (old == last_drawn.end()) {
        grow(dirty, d.box);
      } else if (old->second.look != d.look || !SDL_RectEquals(&old->second.box, &d.box)) {
        grow(dirty, d.box);
        // The old place has to be repainted too, or a moved object would leave its picture behind.
        grow(dirty, old->second.box);
      } else if (old->second.tag != d.tag) {
        grow(dirty, d.tag_box);
        grow(dirty, old->second.tag_box);
      }
    }
    const auto toast_now = toast_look();
    if (!full) {
      // What is no longer in the list was hidden or destroyed; the place it covered has to be
      // painted again.
      for (const auto& [obj, d] : last_drawn)
        if (!now_drawn.contains(obj)) grow(dirty, d.box);
      auto same = [](const auto& a, const auto& b) {
        return a.has_value() == b.has_value() && (!a || (a->first == b->first && SDL_RectEquals(&a->second, &b->second)));
      };
      if (!same(toast_now, last_toast)) {
        if (toast_now) grow(dirty, toast_now->second);
        if (last_toast) grow(dirty, last_toast->second);
      }
      // In a window of 1280 by 720, changes of more than 460800 pixels lead to a full picture
      // below. A renderer that does not keep its picture is redrawn fully after the smallest
      // change.
      const long long changed = merge(dirty, SDL_Rect{0, 0, w, h});
      if (dirty.empty()) {
        // Still taken over when nothing visible changed, since items outside the screen may have.
        last_drawn.swap(now_drawn);
        return false;
      }
      // A change over most of the window is drawn whole: clipping would save nothing.
      if (!keeps_picture || changed * 2 > static_cast<long long>(w) * h) full = true;
    }
    ++drawn;
    if (full) dirty.assign(1, SDL_Rect{0, 0, w, h});
    // Within a region everything is repainted from the background up, because a see-through item
    // needs what lies under it to be fresh.
    for (const SDL_Rect& region : dirty) {
      pixels_drawn += static_cast<std::uint64_t>(area(region));
      SDL_RenderSetClipRect(renderer, full ? nullptr : &region);
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      // SDL_RenderClear ignores the clip rectangle and would wipe the whole picture, so a region
      // is blanked with a fill.
      if (full) SDL_RenderClear(renderer);
      else SDL_RenderFillRect(renderer, &region);
      // The canvas itself, inside the letterbox.
      Xform canvas;
      fill(canvas, {kCanvasW, kCanvasH}, {24, 28, 36, 255}, 1);
      for (std::size_t i = 0; i < items.size(); ++i) {
        // An item whose box misses the region cannot touch it, so boxes that are too small would
        // show up as stale pixels.
        if (!full && !SDL_HasIntersection(&boxes[i], &region)) continue;
        draw_item(items[i], full ? nullptr : &region);
      }
      // The last item may have left its own clip set, which would cut the toast.
      SDL_RenderSetClipRect(renderer, full ? nullptr : &region);
      draw_toast();
    }
    last_drawn.swap(now_drawn);
    last_toast = toast_now;
    picture_valid = true;
    return true;
  }

  void draw_toast() {
    if (toast.empty() || Time::realtimeSinceStartup > toast_until) return;
    Xform x;
    x.center = {0, -430};
    // Must stay the same size and place as in toast_look, which tells render what to repaint.
    fill(x, {900, 90}, {30, 30, 30, 220}, 1);
    label(toast, x, {880, 90}, 34, TextAnchor::MiddleCenter, {255, 255, 255, 255}, 1);
  }

  // The topmost object that handles the pointer at canvas point p, or null. It walks in draw order
  // and keeps the last match; objects without a pointer handler let the click through to what lies
  // below.
  GameObject* widget_at(Vec2 p) const {
    GameObject* found = nullptr;
    const Item* modal = top_modal();
    // Outside a drop-down, the scene gets the click as if it were not there.
    if (modal && !modal->obj->GetComponent<Modal>()->blocks_outside() && !inside(modal->x, modal->obj->rect().size, p))
      modal = nullptr;
    for (const Item& it : items) {
      GameObject* o = it.obj;
      // Asked again here because an earlier event of the same frame may have hidden the object
      // since the list was made.
      if (!o->activeInHierarchy() || !has_component<PointerHandler>(o)) continue;
      if (modal && !below(o, modal->obj)) continue;
      if (it.clip) {
        // The clip is in output pixels, so the point is converted. A widget scrolled out of its
        // area cannot be clicked.
        const SDL_FPoint q = px(p);
        const SDL_Point ip{static_cast<int>(q.x), static_cast<int>(q.y)};
        if (!SDL_PointInRect(&ip, &*it.clip)) continue;
      }
      if (inside(it.x, o->rect().size, p)) found = o;
    }
    return found;
  }

  // Takes new toasts over from the platform into the queue and shows the next one when the current
  // one has run out.
  void check_toasts() {
    if (auto* desk = dynamic_cast<DesktopPlatform*>(&platform()); desk && desk->toast_count() != toasts_seen) {
      // The platform keeps the last few; any older ones of a burst are past showing.
      const auto fresh = std::min<std::uint64_t>(desk->toast_count() - toasts_seen, desk->toasts().size());
      toasts_seen = desk->toast_count();
      for (auto it = desk->toasts().end() - static_cast<std::ptrdiff_t>(fresh); it != desk->toasts().end(); ++it)
        waiting_toasts.push_back(*it);
    }
    const double now = Time::realtimeSinceStartup;
    if ((toast.empty() || now > toast_until) && !waiting_toasts.empty()) {
      const auto t = waiting_toasts.front();
      waiting_toasts.pop_front();
      toast = t.text;
      // 2.5 seconds, or 5 for a long one, counted from now and not from when the toast was raised,
      // so queued ones get their full time.
      toast_until = now + (t.duration == ToastDuration::Long ? 2 * kToastSeconds : kToastSeconds);
    }
  }

  // Focusing the field that already has the focus leaves its edit running.
  void focus(InputField* f) {
    if (auto* old = focused.get(); old && old != f) end_edit(old);
    focused = f;
  }

  // Leaving a field ends its edit, as a phone's keyboard does.
  void end_edit(InputField* f) {
    // Copied before deactivate, so that what is handed on is the text as typed, whatever
    // deactivate does to the field.
    const std::string typed = f->text();
    f->deactivate();
    f->set_text_from_user(typed);
  }

  void mouse_down(Vec2 p) {
    GameObject* w = widget_at(p);
    auto* field = w ? w->GetComponent<InputField>() : nullptr;
    // The old field's edit ends before the new press is reported, so a button's handler already
    // sees the finished text.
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
    } else if (blocked_at(p) == nullptr && raycast_2d(p)) {
      // The table's spots lie behind any panel that is shown.
      down_on_collider = true;
    }
  }

  // A release counts for the widget the press began on, not for the one now under the pointer. A
  // tap on the scene is reported at the point of release.
  void mouse_up(Vec2 p) {
    if (GameObject* w = pressed.get()) {
      // The pointer may have left without a motion event in between; the exit has to come before
      // the release, so that the widget knows the pointer is off it.
      if (!slid_off && widget_at(p) != w) Input::pointer_exit(w);
      Input::pointer_up(w);
    } else if (down_on_collider) {
      Input::tap_at(p);
    }
    pressed = nullptr;
    down_on_collider = false;
  }

  // Only a held widget is followed; without a press, moving the pointer does nothing here.
  void mouse_move(Vec2 p) {
    GameObject* w = pressed.get();
    if (w && !slid_off && widget_at(p) != w) {
      slid_off = true;
      Input::pointer_exit(w);
    }
  }

  void wheel(Vec2 p, int dy) {
    const Item* modal = blocked_at(p);
    // From the top down, the first scroll area under the pointer takes the wheel, and those
    // beneath it get nothing even when it is already at its end.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      auto* sr = it->obj->GetComponent<ScrollRect>();
      if (!sr || !sr->enabled() || !inside(it->x, it->obj->rect().size, p)) continue;
      // An area behind a modal panel stays still, and the search stops there.
      if (modal && !below(it->obj, modal->obj)) return;
      // One notch moves a tenth of the range: 0.5 becomes 0.6, and the clamp holds it at the ends.
      // A sideways list runs the other way round.
      if (sr->vertical) sr->set_vertical_normalized_position(std::clamp(sr->vertical_normalized_position() + 0.1f * static_cast<float>(dy), 0.f, 1.f));
      else if (sr->horizontal) sr->set_horizontal_normalized_position(std::clamp(sr->horizontal_normalized_position() - 0.1f * static_cast<float>(dy), 0.f, 1.f));
      return;
    }
  }

  // The modal panel that keeps a click at p from the scene, or none.
  const Item* blocked_at(Vec2 p) const {
    const Item* modal = top_modal();
    if (!modal) return nullptr;
    // A panel that blocks the outside covers the whole canvas; a drop-down covers only its own
    // rectangle.
    if (modal->obj->GetComponent<Modal>()->blocks_outside() || inside(modal->x, modal->obj->rect().size, p)) return modal;
    return nullptr;
  }

  // Escape closes the top panel or dialog, as it registered.
  bool close_top_modal() {
    // False tells the caller that no panel was open, and Escape then goes to the game.
    const Item* modal = top_modal();
    if (!modal) return false;
    modal->obj->GetComponent<Modal>()->close();
    return true;
  }

  // Tab and Shift-Tab step through the shown form's fields in their drawing order.
  bool step_field(bool back) {
    const Item* modal = top_modal();
    std::vector<InputField*> fields;
    for (const Item& it : items) {
      auto* f = it.obj->GetComponent<InputField>();
      // With a modal panel open, fields behind it are left out, so Tab cannot lead out of a
      // dialog.
      if (f && f->usable() && !f->read_only() && it.obj->activeInHierarchy() && (!modal || below(it.obj, modal->obj)))
        fields.push_back(f);
    }
    if (fields.empty()) return false;
    InputField* now = focused.get();
    auto at = std::find(fields.begin(), fields.end(), now);
    // Without a focused field in the list, Tab starts at the first and Shift-Tab at the last.
    std::size_t next = 0;
    if (at != fields.end()) {
      const std::size_t i = static_cast<std::size_t>(at - fields.begin());
      // The size is added before subtracting because the index is unsigned: from field 0 of 3,
      // stepping back gives (0 + 3 - 1) % 3 = 2.
      next = back ? (i + fields.size() - 1) % fields.size() : (i + 1) % fields.size();
    } else if (back) {
      next = fields.size() - 1;
    }
    InputField* f = fields[next];
    // Ends the old field's edit before the new one becomes active, so two fields are not being
    // edited at once.
    focus(f);
    f->activate();
    return true;
  }

  void key(const SDL_KeyboardEvent& k) {
    InputField* f = focused.get();
    // The game may have ended the edit on its own; the keys then go to the game as if no field
    // were focused.
    if (f && !f->is_focused()) f = nullptr;
    switch (k.keysym.sym) {
      case SDLK_ESCAPE:
        if (f) {
          end_edit(f);
          focused = nullptr;
        }
        collect_all();  // the field's end of edit may have changed what is shown
        // One Escape both ends an edit and closes the panel around it; the key reaches the game
        // only when no panel was there to close.
        if (!close_top_modal()) Input::press_key(KeyCode::Escape);
        break;
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        // In a field, Enter just ends the edit; the game sees the key only when no field is being
        // edited.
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
      case SDLK_TAB:
        if (!step_field((k.keysym.mod & KMOD_SHIFT) != 0)) Input::press_key(KeyCode::Tab);
        break;
      default: break;
    }
  }

  void type(const char* utf8) {
    InputField* f = focused.get();
    if (!f || !f->is_focused() || f->read_only()) return;
    // Filters the whole new text and not just the addition, so that the character limit applies to
    // the total. Typed text goes at the end.
    f->set_text(InputField::filter(f->text() + utf8, f->content_type(), f->character_limit()));
  }

  // Set by the front end, which owns save_png; while empty, F12 does nothing.
  std::function<void()> on_screenshot_key;

  void set_paused(bool on) {
    // Minimising may bring both a minimised and a hidden event; the game hears of the change once.
    if (paused == on) return;
    // The assignment inside the call sets the flag before application_pause runs, so code called
    // from there already sees the new state.
    world().application_pause(paused = on);
    picture_valid = false;  // back from the background: the window's picture is gone
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      // Only a request: the window stays open and frames go on until its owner closes it.
      case SDL_QUIT: platform().request_quit(); break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) mouse_down(to_canvas(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) mouse_up(to_canvas(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION: mouse_move(to_canvas(e.motion.x, e.motion.y)); break;
      case SDL_MOUSEWHEEL: {
        // The wheel event's own x and y are scroll amounts, so the pointer's place is asked for
        // separately.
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
          // Only a window out of sight is the app in the background; focus moving to
          // another window leaves the game as it is.
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN: set_paused(true); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED: set_paused(false); break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESIZED:
          // The system may have discarded the window's content, which a comparison of items would
          // not notice.
          case SDL_WINDOWEVENT_SIZE_CHANGED: picture_valid = false; break;
          default: break;
        }
        break;
      default: break;
    }
  }

  // The share of the rectangle r under the turned item, from a grid of points across r.
  float turned_share(const SDL_FRect& r, const Item& it) const {
    // Tests 32 points, 8 across and 4 down, so the result comes in steps of 1/32: 8 points inside
    // give 0.25.
    const Vec2 size = it.obj->rect().size;
    const float k = scale();
    const float hw = std::fabs(size.x * it.x.scale.x) * k / 2, hh = std::fabs(size.y * it.x.scale.y) * k / 2;
    const SDL_FPoint c = px(it.x.center);
    const double rad = it.x.angle * std::numbers::pi / 180.0;
    const float cs = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
    int inside = 0, all = 0;
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 4; ++j, ++all) {
        const float x = r.x + r.w * (static_cast<float>(i) + 0.5f) / 8 - c.x, y = r.y + r.h * (static_cast<float>(j) + 0.5f) / 4 - c.y;
        // Into the item's own axes (the picture's y runs down).
        const float u = x * cs - y * sn, v = x * sn + y * cs;
        if (std::fabs(u) <= hw && std::fabs(v) <= hh) ++inside;
      }
    return static_cast<float>(inside) / static_cast<float>(all);
  }

  // The faults a player would see in the picture now: see WindowFrontEnd::layout_faults.
  std::vector<std::string> layout_faults() {
    // First lists the visible texts and usable picture widgets, noting broken words and things
    // outside the canvas. Then it compares each with what is drawn later, for covering and
    // overlap. Collecting afresh makes it independent of the last frame.
    collect_all();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // One pixel of slack on each side, so that rounding does not count as leaving the canvas.
    const SDL_FPoint c0 = px({-kCanvasW / 2, kCanvasH / 2}), c1 = px({kCanvasW / 2, -kCanvasH / 2});
    const SDL_FRect canvas_px{c0.x - 1, c0.y - 1, c1.x - c0.x + 2, c1.y - c0.y + 2};
    auto area = [](const SDL_FRect& r) { return std::max(0.f, r.w) * std::max(0.f, r.h); };
    auto cut = [](const SDL_FRect& a, const SDL_FRect& b) {
      SDL_FRect r{};
      return SDL_IntersectFRect(&a, &b, &r) ? r : SDL_FRect{0, 0, 0, 0};
    };
    auto box = [&](const Item& it) {
      const Vec2 size = it.obj->rect().size;
      const float k = scale();
      const SDL_FPoint p = px(it.x.center);
      const float bw = std::fabs(size.x * it.x.scale.x) * k, bh = std::fabs(size.y * it.x.scale.y) * k;
      return SDL_FRect{p.x - bw / 2, p.y - bh / 2, bw, bh};
    };
    // The nearest enabled modal panel at or above the object, used as its layer; null is the plain
    // scene. The walk goes on to the root but keeps the first one found.
    auto modal_of = [&](const GameObject* o) -> const GameObject* {
      const GameObject* found = nullptr;
      for (; o; o = o->parent())
        if (auto* m = o->GetComponent<Modal>(); m && m->enabled() && !found) found = o;
      return found;
    };
    struct Shown {
      std::size_t index;
      SDL_FRect r;
      bool is_text;
    };
    std::vector<Shown> shown;
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Item& it = items[i];
      // Nearly invisible items are of no concern, and the upright rectangles used below would be
      // wrong for turned ones.
      if (it.alpha < 0.05f || std::fmod(std::fabs(it.x.angle), 360.f) > 0.01f) continue;
      GameObject* o = it.obj;
      SDL_FRect r{};
      bool is_text = false;
      if (auto* t = o->GetComponent<Text>(); t && t->enabled() && t->color().a > 0.05f &&
                                             t->text().find_first_not_of(" \n") != std::string::npos) {
        auto* field = o->parent() ? o->parent()->GetComponent<InputField>() : nullptr;
        if (field && field->placeholder() == t && !field->text().empty()) continue;
        const Vec2 size = o->rect().size;
        const Placed pl = place_label(t->text(), it.x, size, t->font_size(), t->alignment());
        if (!pl.t) continue;
        r = pl.dst;
        is_text = true;
        // A word wider than the box is broken inside it.
        const float k = scale();
        // Size and wrap width follow the same formulas as place_label; if they differed, words
        // would be measured in another font than the one drawn.
        const int pixels = std::max(6, static_cast<int>(std::lround(t->font_size() * k * std::fabs(it.x.scale.y))));
        const int wrap = std::max(1, static_cast<int>(std::fabs(size.x * it.x.scale.x) * k));
        std::string word;
        // Goes one step past the end with a pretended space, so the last word is measured too.
        for (std::size_t j = 0; j <= t->text().size(); ++j) {
          const char ch = j < t->text().size() ? t->text()[j] : ' ';
          if (ch != ' ' && ch != '\n') {
            word += ch;
            continue;
          }
          int ww = 0, wh = 0;
          if (!word.empty() && font(pixels) && TTF_SizeUTF8(font(pixels), word.c_str(), &ww, &wh) == 0 && ww > wrap) {
            faults.push_back(o->name() + " \"" + t->text() + "\": wraps inside \"" + word + "\"");
            break;
          }
          word.clear();
        }
      } else if (auto* sel = o->GetComponent<Selectable>(); sel && sel->usable() && o->GetComponent<Image>()) {
        r = box(it);
      } else {
        continue;
      }
      if (it.clip) {
        const SDL_FRect clip{static_cast<float>(it.clip->x), static_cast<float>(it.clip->y), static_cast<float>(it.clip->w),
                             static_cast<float>(it.clip->h)};
        // Checked after the clip, so a list entry scrolled out of view is not reported as lying
        // outside the canvas.
        if (area(cut(r, clip)) < 1) continue;  // scrolled out of view
        r = cut(r, clip);
      }
      if (area(r) < 1) continue;
      if (r.x < canvas_px.x || r.y < canvas_px.y || r.x + r.w > canvas_px.x + canvas_px.w || r.y + r.h > canvas_px.y + canvas_px.h)
        faults.push_back(o->name() + (is_text ? " \"" + o->GetComponent<Text>()->text() + "\"" : "") + ": outside the canvas");
      shown.push_back({i, r, is_text});
    }
    for (const Shown& s : shown) {
      const Item& it = items[s.index];
      const GameObject* layer = modal_of(it.obj);
      const std::string what = it.obj->name() + (s.is_text ? " \"" + it.obj->GetComponent<Text>()->text() + "\"" : "");
      // Covered by an opaque image drawn later, in its own layer: a panel over the scene is meant to be.
      for (std::size_t j = s.index + 1; j < items.size(); ++j) {
        const Item& later = items[j];
        auto* img = later.obj->GetComponent<Image>();
        // Only a fully filled and practically opaque picture hides what is under it: alpha 0.9 on
        // an opaque tint is let through.
        if (!img || !img->enabled() || img->fill_amount() < 0.999f || later.alpha * img->color().a < 0.95f) continue;
        // A widget's own children are meant to lie on it.
        if (below(later.obj, it.obj) || modal_of(later.obj) != layer) continue;
        // Dividing by the area is sound because entries under one square pixel were left out of
        // the list.
        const float share = std::fmod(std::fabs(later.x.angle), 360.f) > 0.01f ? turned_share(s.r, later) : area(cut(s.r, box(later))) / area(s.r);
        // Text suffers sooner than a picture: a tenth covered is enough, against half. A text of
        // 4000 square pixels with 500 covered has a share of 0.125 and is reported.
        if (share > (s.is_text ? 0.1f : 0.5f)) {
          faults.push_back(what + ": covered by " + later.obj->name());
          break;
        }
      }
      if (!s.is_text) continue;
      for (const Shown& o : shown) {
        // Looking only at later texts reports a pair once and keeps a text from being compared
        // with itself.
        if (!o.is_text || o.index <= s.index || modal_of(items[o.index].obj) != layer) continue;
        // Measured against the smaller of the two, so a short label lost inside a long paragraph
        // still counts.
        const float share = area(cut(s.r, o.r)) / std::min(area(s.r), area(o.r));
        if (share > 0.15f)
          faults.push_back(what + ": overlaps " + items[o.index].obj->name() + " \"" + items[o.index].obj->GetComponent<Text>()->text() + "\"");
      }
    }
    return faults;
  }

  // The inverse of px: takes off the letterbox, undoes the scale and flips y. In a 1920 by 1080
  // output, (0, 0) becomes (-960, 540). Points in the bars give values beyond the canvas.
  Vec2 to_canvas(float x, float y) const {
    const float s = scale();
    const Vec2 o = origin();
    return {(x - o.x) / s - kCanvasW / 2, kCanvasH / 2 - (y - o.y) / s};
  }
};

WindowFrontEnd::WindowFrontEnd() : WindowFrontEnd(Options{}) {}

// A failure stores its reason and returns early, before the frame hook is added; the caller has to
// ask ok() before using the window.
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
  if (m.renderer && gl_on_the_cpu(m.renderer)) {
    // OpenGL drawn by the CPU (llvmpipe, as under Xvfb) costs several cores for a whole
    // picture each frame; SDL's own software renderer draws only what changed.
    SDL_DestroyRenderer(m.renderer);
    m.renderer = nullptr;
  }
  if (!m.renderer) {
    // The window's own pixels, not a GL texture: that would bring the CPU's GL back to present.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!m.renderer) {
    m.error = std::string("no renderer: ") + SDL_GetError();
    return;
  }
  SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  // Decides whether frames may redraw regions: only SDL's software renderer is taken to keep the
  // picture after a present.
  if (SDL_GetRendererInfo(m.renderer, &info) == 0) m.keeps_picture = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  log_info(std::string("window: drawn by SDL's ") + (info.name ? info.name : "unknown") + " renderer");
  m.white = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
  const Uint32 pixel = 0xFFFFFFFFu;
  SDL_UpdateTexture(m.white, nullptr, &pixel, 4);
  SDL_SetTextureBlendMode(m.white, SDL_BLENDMODE_BLEND);
  SDL_StartTextInput();
  if (auto* desk = dynamic_cast<DesktopPlatform*>(&platform())) {
    // Toasts raised before the window opened count as seen and are not shown.
    m.toasts_seen = desk->toast_count();
    desk->set_clipboard_sink([](const std::string& text) {
      if (SDL_SetClipboardText(text.c_str()) != 0) log_error(std::string("window: clipboard: ") + SDL_GetError());
    });
  }
  m.on_screenshot_key = [this] {
    const auto folder = data_folder() / "screenshots";
    // The error is not looked at here: without the folder, save_png fails and the failure is
    // logged below.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto file = folder / ("vantor-" + std::to_string(std::time(nullptr)) + ".png");
    if (save_png(file)) log_info("window: screenshot written to " + file.string());
    else log_error("window: no screenshot written to " + file.string());
  };
  // Added last, once the window is complete. The hook holds this, so the object must stay at its
  // address until the destructor removes it.
  hook_ = world().add_hook(FramePhase::Late, [this] { frame(); });
}

WindowFrontEnd::~WindowFrontEnd() {
  // The hook and the clipboard sink go first, so that the world and the platform no longer call
  // into a window that is being taken down.
  if (hook_) world().remove_hook(hook_);
  if (auto* desk = dynamic_cast<DesktopPlatform*>(&platform())) desk->set_clipboard_sink({});
  Impl& m = *impl_;
  // Textures belong to the renderer and the renderer to the window, so they are destroyed in that
  // order.
  for (auto& [k, t] : m.texts) SDL_DestroyTexture(t.tex);
  for (auto& v : m.veils) SDL_DestroyTexture(v.tex);
  for (auto& [k, f] : m.fonts)
    if (f) TTF_CloseFont(f);
  if (m.white) SDL_DestroyTexture(m.white);
  if (m.renderer) SDL_DestroyRenderer(m.renderer);
  if (m.window) SDL_DestroyWindow(m.window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowFrontEnd::ok() const { return impl_->renderer != nullptr && impl_->error.empty(); }
const std::string& WindowFrontEnd::error() const { return impl_->error; }
// Counts painted pictures; a frame in which nothing changed does not add to it.
std::uint64_t WindowFrontEnd::frames_drawn() const { return impl_->drawn; }
std::string WindowFrontEnd::shown_toast() const {
  // The text stays stored after its time is up, so the time has to be checked here as well.
  return Time::realtimeSinceStartup > impl_->toast_until ? std::string() : impl_->toast;
}

// Runs once per frame from the world's Late hook: collect, handle events, take in toasts, collect
// again, draw what changed.
void WindowFrontEnd::frame() {
  Impl& m = *impl_;
  if (!ok()) return;
  ++m.frames;
  SDL_Event e;
  // Hit tests during the events read this list, so it must show the scene as it is now.
  m.collect_all();
  while (SDL_PollEvent(&e)) m.handle(e);
  m.check_toasts();
  // Checked after the events, since the event that brings the window back arrives while it is
  // paused.
  if (m.paused) return;  // nobody sees a minimised window
  const auto t0 = std::chrono::steady_clock::now();
  // Event handlers may have opened panels, changed texts or destroyed objects, so the first list
  // cannot be used for drawing.
  m.collect_all();
  // Without a change there is no present, and the window keeps showing the last picture.
  if (m.render(false)) SDL_RenderPresent(m.renderer);
  m.draw_time += std::chrono::steady_clock::now() - t0;
}

// Paints and presents everything at once, without handling events and even when the window is in
// the background.
void WindowFrontEnd::draw() {
  Impl& m = *impl_;
  if (!ok()) return;
  m.collect_all();
  m.render(true);
  SDL_RenderPresent(m.renderer);
}

bool WindowFrontEnd::save_png(const std::filesystem::path& file) {
  Impl& m = *impl_;
  if (!ok()) return false;
  m.collect_all();
  // Always a full picture, so the file does not depend on what earlier frames left in the
  // renderer.
  m.render(true);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m.renderer, &w, &h);
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  bool done = false;
  // Read before the present, because the renderer's buffer is not certain to hold the picture
  // afterwards. The format asked for has to match the surface's.
  if (surf && SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surf->pixels, surf->pitch) == 0)
    done = IMG_SavePNG(surf, file.string().c_str()) == 0;
  if (!done) log_error("window: the screenshot " + file.string() + " was not written: " + SDL_GetError());
  if (surf) SDL_FreeSurface(surf);
  // Presented even if saving failed: render has recorded this picture as the last one drawn, and
  // the next frame would otherwise take the window as up to date.
  SDL_RenderPresent(m.renderer);
  return done;
}

std::vector<std::string> WindowFrontEnd::layout_faults() { return impl_->layout_faults(); }

std::uint64_t WindowFrontEnd::pixels_drawn() const { return impl_->pixels_drawn; }
std::uint64_t WindowFrontEnd::texts_rendered() const { return impl_->texts_rendered; }
// Time spent in frame() on collecting, drawing and presenting; event handling, draw() and save_png
// are not included.
std::chrono::nanoseconds WindowFrontEnd::draw_time() const { return impl_->draw_time; }
bool WindowFrontEnd::in_background() const { return impl_->paused; }

Vec2 WindowFrontEnd::to_canvas(float px, float py) const { return impl_->to_canvas(px, py); }

// The way back from to_canvas, in output pixels.
std::pair<float, float> WindowFrontEnd::to_window(Vec2 canvas) const {
  const SDL_FPoint p = impl_->px(canvas);
  return {p.x, p.y};
}

// Collects first, so that it answers for the scene as it is now even between two frames.
GameObject* WindowFrontEnd::widget_at(Vec2 canvas) const {
  impl_->collect_all();
  return impl_->widget_at(canvas);
}

}  // namespace engine
