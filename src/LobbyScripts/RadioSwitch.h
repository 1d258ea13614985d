// A two-button switch: the pressed button's image shows the "on" sprite, the other the
// "off" one. Nothing else depends on the choice. Owned by its scene object; main thread.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/ui.h"

class RadioSwitch : public engine::Component {
 public:
  // Set by the scene.
  engine::Button* vqPointsButton = nullptr;
  engine::Button* multiplayerPointsButton = nullptr;
  engine::Image* vqPointsImage = nullptr;
  engine::Image* multiplayerPointsImage = nullptr;
  std::string onSprite;
  std::string offSprite;

  void Start() override;
  void SelectButton(bool isVQPoints);
};
