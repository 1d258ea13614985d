/*
 * Keeps two images opposite: Start selects the first option and wires the clicks, and SelectButton
 * repaints both images without storing the choice.
 */
#include "RadioSwitch.h"

void RadioSwitch::Start() {
  SelectButton(true);
  if (vqPointsButton) vqPointsButton->onClick.AddListener([this] { SelectButton(true); });
  if (multiplayerPointsButton) multiplayerPointsButton->onClick.AddListener([this] { SelectButton(false); });
}

void RadioSwitch::SelectButton(bool isVQPoints) {
  if (vqPointsImage) vqPointsImage->set_sprite(isVQPoints ? onSprite : offSprite);
  if (multiplayerPointsImage) multiplayerPointsImage->set_sprite(isVQPoints ? offSprite : onSprite);
}
