/*
 * Builds the diamond shop: a script on the holder gets the two addresses, six picture names, the
 * text fields and a function that makes one offer tile on demand. No tile is made while the scene
 * is built; the script is given that function and the content panel meant for the tiles. A second,
 * smaller panel for claiming free diamonds has its own script and opens from the Free button.
 */
#include <string>

#include "LobbyScripts/BuyDiamond.h"
#include "LobbyScripts/DiamondOffer.h"
#include "LobbyScripts/DiamondScript.h"
#include "LobbyScripts/PanelAddresses.h"
#include "scenes/main_scene_panels.h"
#include "engine/console.h"
#include "scenes/scene_kit.h"

namespace scenes {
void build_diamond_panel(engine::GameObject* panel) {
  auto* s = panel->parent()->AddComponent<DiamondOffer>();
  s->SafePanel = panel;
  s->DiamondAddUrl = LobbyScripts::PanelAddresses::DiamondAddUrl();
  s->DiamondOfferUrl = LobbyScripts::PanelAddresses::DiamondOfferUrl();
  s->DiamondImages = {"diamond_0", "diamond_1", "diamond_2", "diamond_3", "diamond_4", "diamond_5"};

  engine::GameObject* box = scenes::panel(panel, "DiamondBox", {0, 0, 1400, 860}, true, "panel");
  text(box, "DiamondHeading", "DIAMONDS", {0, 370, 1200, 70}, 56);
  button(box, "CloseDiamondBtn", "Close", {600, 370, 160, 70}, [s] { s->CloseDiamondUI(); });
  closes_with(panel, [s] { s->CloseDiamondUI(); });
  text(box, "BalanceLabel", "Chips", {-500, 280, 200, 60}, 36);
  s->BalanceCapital = text(box, "BalanceCapital", "0", {-300, 280, 240, 60}, 36, engine::TextAnchor::MiddleLeft);
  s->OfferMessage = text(box, "OfferMessage", "", {0, 200, 1200, 60}, 34);
  s->Content = scenes::panel(box, "DiamondContent", {0, -10, 1300, 320});
  s->AddGems = text(box, "AddGems", "", {-200, -260, 500, 70}, 40);
  // No handler is given here, unlike the buttons around it; the script receives the button itself.
  s->AddGemsButton = button(box, "AddGemsButton", "ADD", {250, -260, 260, 90});
  button(box, "RefreshOffersBtn", "Refresh", {-500, -360, 240, 70}, [s] { s->AddDiamonds(); });

  // Tiles line up left to right in the order they are made.
  s->BuyDiamondPrefab = [](engine::GameObject* parent) {
    // The count is read before the new tile is added, so the first tile gets x = -540 and the
    // third, with two live children before it, -540 + 440 = -100.
    const float x = -540.f + 220.f * static_cast<float>(live_children(parent));
    engine::GameObject* tile = scenes::panel(parent, "BuyDiamondTile", {x, 0, 200, 300}, true, "diamond_tile");
    tile->AddComponent<engine::Button>();
    auto* buy = tile->AddComponent<BuyDiamond>();
    buy->DiamondImage = image(tile, "DiamondImage", "", {0, 60, 140, 140});
    buy->qty = text(tile, "qty", "", {0, -40, 180, 50}, 32);
    buy->buy_amt = text(tile, "buy_amt", "", {0, -110, 180, 50}, 32);
    // The console shows a tile as what it offers and what it costs.
    tile->AddComponent<engine::ConsoleLine>()->describe = [buy] {
      return buy->qty->text() + " diamonds for " + buy->buy_amt->text() + " chips (tap to choose)";
    };
    return tile;
  };

  // The add-diamond request of its own small panel.
  engine::GameObject* add_holder = scenes::panel(panel, "AddDiamondHolder", {0, 0, 1920, 1080});
  // The holder of this script lies inside the diamond panel, so the claim panel can be seen only
  // while the diamond panel is active.
  auto* add = add_holder->AddComponent<DiamondScript>();
  add->AddDiamondURL = LobbyScripts::PanelAddresses::DiamondAddUrl();
  add->SafePanel = scenes::panel(add_holder, "AddDiamondPanel", {0, 0, 800, 360}, false, "panel");
  text(add->SafePanel, "AddDiamondText", "Claim the free diamonds?", {0, 80, 700, 60}, 36);
  button(add->SafePanel, "AddDiamondBtn", "Claim", {-150, -80, 240, 80}, [add] { add->AddDiamonds(); });
  button(add->SafePanel, "CloseAddDiamondBtn", "Close", {150, -80, 240, 80}, [add] { add->CloseDiamondUI(); });
  closes_with(add->SafePanel, [add] { add->CloseDiamondUI(); });
  button(box, "FreeDiamondsBtn", "Free", {500, -360, 200, 70}, [add] { add->ShowDiamondUI(); });
}

}  // namespace scenes
