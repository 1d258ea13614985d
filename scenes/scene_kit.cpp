/*
 * Every object here comes from one helper, place, which makes a named child and copies a Box into
 * its rect; the builders then add components and return whichever part the caller goes on to set
 * up. button and input build their inner text through text, so that child follows the same path.
 * The card functions create no object: they register a drawn look under a sprite name. Nothing is
 * kept between calls.
 */
#include "scenes/scene_kit.h"

namespace scenes {
namespace {

engine::GameObject* place(engine::GameObject* parent, const std::string& name, Box box) {
  engine::GameObject* obj = parent->create_child(name);
  obj->rect().position = {box.x, box.y, 0};
  obj->rect().size = {box.w, box.h};
  return obj;
}

}  // namespace

engine::GameObject* canvas(engine::Scene& scene, const std::string& name) {
  engine::GameObject* root = scene.create(name);
  root->rect().size = {1920, 1080};
  return root;
}

engine::GameObject* panel(engine::GameObject* parent, const std::string& name, Box box, bool active,
                          const std::string& sprite) {
  engine::GameObject* obj = place(parent, name, box);
  // An empty sprite name adds no Image at all, so the object is a bare group for other children.
  if (!sprite.empty()) obj->AddComponent<engine::Image>(sprite);
  if (!active) obj->SetActive(false);
  return obj;
}

engine::GameObject* panel_holder(engine::GameObject* parent, const std::string& name) {
  // The holder spans the full canvas around the same centre, so a box inside it reads like one
  // placed directly on the canvas.
  engine::GameObject* holder = place(parent, name + "Holder", {0, 0, 1920, 1080});
  // Shown over the whole canvas, the panel takes every click while it is up.
  panel(holder, name, {0, 0, 1920, 1080}, false)->AddComponent<engine::Modal>();
  return holder;
}

void closes_with(engine::GameObject* panel, std::function<void()> close) {
  auto* modal = panel->GetComponent<engine::Modal>();
  // Reuses the Modal that panel_holder already added; only a panel without one gets a new one.
  if (!modal) modal = panel->AddComponent<engine::Modal>();
  modal->set_close(std::move(close));
}

engine::Text* text(engine::GameObject* parent, const std::string& name, const std::string& content, Box box,
                   int font_size, engine::TextAnchor anchor) {
  auto* t = place(parent, name, box)->AddComponent<engine::Text>(content);
  t->set_font_size(font_size);
  t->set_alignment(anchor);
  return t;
}

engine::Image* image(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                     Box box) {
  return place(parent, name, box)->AddComponent<engine::Image>(sprite);
}

engine::Button* button(engine::GameObject* parent, const std::string& name, const std::string& label, Box box,
                       std::function<void()> on_click) {
  engine::GameObject* obj = place(parent, name, box);
  obj->AddComponent<engine::Image>("button");
  auto* b = obj->AddComponent<engine::Button>();
  // Boxes are centred on the parent, so {0, 0, w, h} covers the button exactly. With an empty
  // label there is no "Label" child to look up later.
  if (!label.empty()) text(obj, "Label", label, {0, 0, box.w, box.h}, 32);
  // The default on_click is an empty std::function, which would throw when called, so it is not
  // registered.
  if (on_click) b->onClick.AddListener(std::move(on_click));
  return b;
}

engine::InputField* input(engine::GameObject* parent, const std::string& name, const std::string& placeholder,
                          Box box, engine::ContentType type, int limit) {
  engine::GameObject* obj = place(parent, name, box);
  obj->AddComponent<engine::Image>("input_field");
  auto* f = obj->AddComponent<engine::InputField>();
  f->set_content_type(type);
  f->set_character_limit(limit);
  // The hint is centred and 20 narrower than the field, which leaves 10 on each side: a 400 wide
  // field gets a 380 wide hint.
  auto* hint =
      text(obj, "Placeholder", placeholder, {0, 0, box.w - 20, box.h}, 30, engine::TextAnchor::MiddleLeft);
  hint->set_color(engine::Color::gray());
  f->set_placeholder(hint);  // shown while the field is empty
  return f;
}

std::size_t live_children(const engine::GameObject* parent) {
  std::size_t n = 0;
  // A null parent counts as having no children.
  if (parent)
    for (const auto& c : parent->children()) n += c->destroy_pending() ? 0 : 1;
  return n;
}

void describe_card(const std::string& sprite, std::string_view rank, std::string_view suit) {
  const struct {
    std::string_view name, symbol;
    bool red;
  } suits[] = {{"Hearts", "\u2665", true}, {"Diamonds", "\u2666", true}, {"Spades", "\u2660", false}, {"Clubs", "\u2663", false}};
  engine::StandIn look{engine::StandIn::Kind::CardFace, std::string(rank), false};
  for (const auto& s : suits)
    if (s.name == suit) {
      look.caption += s.symbol;
      look.red = s.red;
    }
  engine::describe_sprite(sprite, std::move(look));
}

void describe_card_back(const std::string& sprite) { engine::describe_sprite(sprite, {engine::StandIn::Kind::CardBack, "", false}); }

}  // namespace scenes
