/*
 * Builds the shop panel and connects it to a ShopScript on the panel's parent. The player picks a
 * payment card, an amount and one of two payment options, each reported to the script as it is
 * clicked, and PAY then calls AddChips, which takes no arguments and relies on what the script has
 * kept.
 */
#include <string>

#include "LobbyScripts/PanelAddresses.h"
#include "LobbyScripts/ShopScript.h"
#include "scenes/main_scene_panels.h"
#include "scenes/scene_kit.h"

namespace scenes {

void build_shop_panel(engine::GameObject* panel) {
  auto* s = panel->parent()->AddComponent<ShopScript>();
  s->ShopPanel = panel;
  s->ShopURL = LobbyScripts::PanelAddresses::ShopURL();
  s->PaymentUrlPrefix = LobbyScripts::PanelAddresses::PaymentUrlPrefix();

  engine::GameObject* box = scenes::panel(panel, "ShopBox", {0, 0, 1400, 860}, true, "panel");
  text(box, "ShopHeading", "SHOP", {0, 370, 1200, 70}, 56);
  button(box, "CloseShopBtn", "Close", {600, 370, 160, 70}, [s] { s->CloseShopUI(); });
  closes_with(panel, [s] { s->CloseShopUI(); });
  text(box, "TotalChipsLabel", "Chips", {-500, 280, 200, 60}, 36);
  s->TotalChips = text(box, "TotalChips", "0", {-300, 280, 240, 60}, 36, engine::TextAnchor::MiddleLeft);

  // The payment cards, each with its selection mark.
  const char* cards[] = {"UPI", "Card", "Net Banking"};
  // The cards sit at x -400, 0 and 400. Each mark is pushed in the same pass as its card, so
  // CardSelectionImage[i] belongs to the card whose click passes i. The index is captured by value
  // because the loop variable is gone by the time of a click.
  for (int i = 0; i < 3; ++i) {
    const float x = -400.f + 400.f * static_cast<float>(i);
    const std::string n = std::to_string(i);
    button(box, "PaymentCard" + n, cards[i], {x, 160, 340, 120}, [s, i] { s->CardSelectionBtn(i); });
    s->CardSelectionImage.push_back(image(box, "CardSelection" + n, "card_selected", {x, 90, 340, 16})->gameObject());
  }

  // The amount buttons: each one's caption is the amount it picks.
  const char* amounts[] = {"10", "50", "100", "500", "1000"};
  for (int i = 0; i < 5; ++i) {
    const float x = -560.f + 280.f * static_cast<float>(i);
    // Made without a handler at first, because the handler needs the caption, which can be fetched
    // only once the button exists.
    engine::Button* b = button(box, std::string("Chip") + amounts[i], amounts[i], {x, -10, 240, 100});
    engine::Text* caption = b->label();
    b->onClick.AddListener([s, caption] { s->SelectChip(caption); });
  }
  s->ChipTxt = text(box, "ChipTxt", "Chips : 10", {0, -120, 600, 60}, 40);

  // The two payment options.
  engine::Button* ipc = button(box, "EBipcBtn", "Wallet", {-200, -220, 300, 90}, [s] { s->EBipcbtn(); });
  engine::Button* rb = button(box, "EBrbBtn", "Bank", {200, -220, 300, 90}, [s] { s->EBrbbtn(); });
  s->EBipc = ipc->image();
  s->EBrb = rb->image();
  // Wallet starts with the active look and Bank with the inactive one. Both sprite names come from
  // the script's own fields, so those must be set before this point.
  s->EBipc->set_sprite(s->active);
  s->EBrb->set_sprite(s->deactive);

  button(box, "AddChipsBtn", "PAY", {0, -340, 400, 100}, [s] { s->AddChips(); });
}

}  // namespace scenes
