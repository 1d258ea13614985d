/*
 * Builds the player's profile and the two smaller panels that belong to it, one for choosing an
 * avatar and one for changing the name. One script on the holder serves all three: it gets the
 * value texts, the picture and the smaller panels by pointer, and the buttons call its methods.
 * The smaller panels start hidden and are made after the main box, so they come up over it.
 */
#include "LobbyScripts/PanelAddresses.h"
#include "LobbyScripts/ProfileScript.h"
#include "scenes/main_scene_panels.h"
#include "scenes/scene_kit.h"

namespace scenes {

void build_profile_panel(engine::GameObject* panel) {
  auto* s = panel->parent()->AddComponent<ProfileScript>();
  s->ProfilePanel = panel;
  s->ProfileUrl = LobbyScripts::PanelAddresses::ProfileUrl();
  // The order matters: a sprite's position here is the number its avatar button passes to
  // SelectAvtar.
  s->ProfileSprite = {"avatar_0", "avatar_1", "avatar_2", "avatar_3", "avatar_4", "avatar_5"};

  engine::GameObject* box = scenes::panel(panel, "ProfileBox", {0, 0, 1200, 800}, true, "panel");
  text(box, "ProfileHeading", "PROFILE", {0, 330, 1000, 70}, 56);
  s->Profile = image(box, "ProfileAvatar", "avatar_0", {-380, 120, 240, 240});
  button(box, "AvtarBtn", "Avatar", {-380, -60, 220, 80}, [s] { s->AvtarBtn(); });
  text(box, "NameLabel", "Name", {-80, 200, 220, 60}, 36, engine::TextAnchor::MiddleLeft);
  s->NameTxt = text(box, "ProfileNameTxt", "", {250, 200, 420, 60}, 36, engine::TextAnchor::MiddleLeft);
  button(box, "NameChangeBtn", "Edit", {520, 200, 120, 60}, [s] { s->NameChangeBtn(); });
  text(box, "IDLabel", "ID", {-80, 120, 220, 60}, 36, engine::TextAnchor::MiddleLeft);
  s->IDTxt = text(box, "ProfileIDTxt", "", {250, 120, 420, 60}, 36, engine::TextAnchor::MiddleLeft);
  text(box, "PhoneLabel", "Phone", {-80, 40, 220, 60}, 36, engine::TextAnchor::MiddleLeft);
  s->PhoneTxt = text(box, "PhoneTxt", "", {250, 40, 420, 60}, 36, engine::TextAnchor::MiddleLeft);
  text(box, "CapitalLabel", "Chips", {-80, -40, 220, 60}, 36, engine::TextAnchor::MiddleLeft);
  s->CapitalTxt = text(box, "CapitalTxt", "", {250, -40, 420, 60}, 36, engine::TextAnchor::MiddleLeft);
  // The script is given the button's GameObject, not the Button, so it can switch the whole button
  // on or off.
  s->BondObj = button(box, "BondBtn", "Bind Mobile", {150, -180, 360, 90}, [s] { s->BondBtn(); })->gameObject();
  button(box, "CloseProfileBtn", "Close", {500, 330, 160, 70}, [s] { s->CloseProfileUI(); });
  closes_with(panel, [s] { s->CloseProfileUI(); });

  engine::GameObject* avatars = scenes::panel(panel, "AvtarPanel", {0, 0, 1000, 500}, false, "panel");
  s->AvtarPanel = avatars;
  text(avatars, "AvtarHeading", "CHOOSE AN AVATAR", {0, 190, 900, 60}, 44);
  for (int i = 0; i < static_cast<int>(s->ProfileSprite.size()); ++i) {
    // Six sprites spread evenly about the centre: i = 0 is at -375 and i = 5 at -375 + 750 = 375.
    // The start is fixed, so a longer list would grow to the right only.
    engine::Button* b = button(avatars, "Avtar" + std::to_string(i), "", {-375.f + 150.f * static_cast<float>(i), 20, 130, 130},
                               [s, i] { s->SelectAvtar(i); });
    b->image()->set_sprite(s->ProfileSprite[static_cast<std::size_t>(i)]);
  }
  button(avatars, "CloseAvtarBtn", "Close", {0, -170, 220, 80}, [s] { s->CloseAvtarUI(); });
  closes_with(avatars, [s] { s->CloseAvtarUI(); });

  engine::GameObject* rename = scenes::panel(panel, "ChangeNamePanel", {0, 0, 900, 420}, false, "panel");
  s->ChangeNamePanel = rename;
  text(rename, "ChangeNameHeading", "CHANGE NAME", {0, 150, 800, 60}, 44);
  s->nameChange = input(rename, "nameChange", "New name", {0, 30, 700, 90}, engine::ContentType::Name, 20);
  button(rename, "ChangeNameBtn", "Save", {-150, -120, 240, 80}, [s] { s->ChangeName(); });
  button(rename, "CloseChangeNameBtn", "Close", {150, -120, 240, 80}, [s] { s->NameChangecloseUI(); });
  closes_with(rename, [s] { s->NameChangecloseUI(); });
}

}  // namespace scenes
