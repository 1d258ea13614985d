// Small builders for scene objects laid out in the 1920x1080 reference canvas: panels,
// texts, images, buttons and input fields, each a named object under a parent. For scene
// builders; main thread only.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/console.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace scenes {

struct Box {
  float x = 0, y = 0;  // centre, relative to the parent's centre; y grows upwards
  float w = 100, h = 100;
};

// A root object covering the whole canvas.
engine::GameObject* canvas(engine::Scene& scene, const std::string& name = "Canvas");
// A plain object (a panel, a group); `active` false builds it hidden.
engine::GameObject* panel(engine::GameObject* parent, const std::string& name, Box box, bool active = true,
                          const std::string& sprite = "");
// A panel that starts hidden, under an always-active holder named name + "Holder" (returned;
// the panel is its child 0). The panel's script goes on the holder, so it wakes with the
// scene and its static instance is there before the panel is first shown.
engine::GameObject* panel_holder(engine::GameObject* parent, const std::string& name);
// Escape closes `panel` (made modal here if it is not yet) as `close` does: the action of
// its close button, so the key and the button cannot part ways.
void closes_with(engine::GameObject* panel, std::function<void()> close);
engine::Text* text(engine::GameObject* parent, const std::string& name, const std::string& content, Box box,
                   int font_size = 36, engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter);
engine::Image* image(engine::GameObject* parent, const std::string& name, const std::string& sprite, Box box);
// A button with an image and a child "Label" text; on_click runs on each click.
engine::Button* button(engine::GameObject* parent, const std::string& name, const std::string& label, Box box,
                       std::function<void()> on_click = {});
// Children not on their way out: the rows of an earlier list go at the end of the frame.
std::size_t live_children(const engine::GameObject* parent);
// An input field with a child "Placeholder" text.
engine::InputField* input(engine::GameObject* parent, const std::string& name, const std::string& placeholder,
                          Box box, engine::ContentType type = engine::ContentType::Standard, int limit = 0);

// A card picture drawn as its face where the art is not here: rank and suit ("Hearts",
// "Spades", "Clubs", "Diamonds"; empty for none), red or black by the suit.
void describe_card(const std::string& sprite, std::string_view rank, std::string_view suit);
void describe_card_back(const std::string& sprite);

}  // namespace scenes
