// The scene "MainScene": the lobby home with its balance, game buttons and panel buttons,
// the coming-soon pop-up, the settings panel and the roots of the other panels.
#include <string>
#include <vector>

#include "Lobby/VudorEvadora/Utility/UtilitySound.h"
#include "LobbyScripts/HomeScript.h"
#include "LobbyScripts/SettingScript.h"
#include "Shared/WebRequestHandler.h"
#include "scenes/lobby_scenes.h"
#include "scenes/main_scene_panels.h"
#include "scenes/scene_kit.h"

namespace scenes {
namespace {

// The lobby's one-shot blink: a flag the home screen switches on for the first lobby
// start after a login; the drawing side reads it.
class LobbyBlink : public engine::Component {};

// Puts SettingScript on the panel's holder and hands it the panel below, so hiding the panel does
// not switch off the object the script is on. The button handlers keep the raw script pointer;
// script and buttons belong to the one tree under that holder.
void build_settings_panel(engine::GameObject* root) {
  engine::GameObject* holder = panel_holder(root, "SettingPanel");
  engine::GameObject* p = holder->child(0);
  auto* s = holder->AddComponent<SettingScript>();
  s->SettingPanel = p;
  engine::GameObject* box = panel(p, "SettingBox", {0, 0, 900, 640}, true, "panel");
  text(box, "Heading", "SETTINGS", {0, 250, 800, 70}, 56);
  // Each icon carries its state as a word too, for the console.
  // On its button, as the button's face; the script shows one of the two.
  auto icon = [](engine::Button* on, const char* name, const char* sprite, const char* word, bool shown) {
    engine::Image* img = image(on->gameObject(), name, sprite, {0, 0, 200, 80});
    // Both icons of a switch stay active on the same spot and only the alpha tells them apart: 1
    // for the shown one, 0 for the other. The word hangs below the image that has the CanvasGroup,
    // so icon and word share one alpha.
    img->gameObject()->AddComponent<engine::CanvasGroup>()->set_alpha(shown ? 1.f : 0.f);
    text(img->gameObject(), "State", word, {0, 0, 200, 80}, 32);
    return img;
  };
  text(box, "SoundLabel", "Sound", {-200, 120, 300, 80}, 40);
  auto* sound = button(box, "SoundButton", "", {150, 120, 220, 90}, [s] { s->SFXButtons(true); });
  s->SoundON = icon(sound, "SoundON", "sound_on", "Sound on", true);
  s->SoundOFF = icon(sound, "SoundOFF", "sound_off", "Sound off", false);
  text(box, "MusicLabel", "Music", {-200, 0, 300, 80}, 40);
  auto* music = button(box, "MusicButton", "", {150, 0, 220, 90}, [s] { s->MusicButtons(true); });
  s->MusicON = icon(music, "MusicON", "music_on", "Music on", true);
  s->MusicOFF = icon(music, "MusicOFF", "music_off", "Music off", false);
  button(box, "ClearDataBtn", "Clear Data", {0, -140, 400, 90}, [s] { s->LoginBtn(); });
  button(box, "CloseSettingBtn", "Close", {0, -250, 300, 80}, [s] { s->CloseSettingUI(); });
  closes_with(p, [s] { s->CloseSettingUI(); });
}

}  // namespace

// Builds from back to front: background, home screen, pop-up, panels and the settings last, so an
// open panel covers the home screen. Widgets are handed to HomeScript through its fields as they
// are made, and the home screen's buttons call back into it.
void build_main_scene(engine::Scene& scene) {
  scene.create("WebRequestHandler")->AddComponent<Dez::Ezezed::WebUtils::WebRequestHandler>();

  engine::GameObject* root = canvas(scene);
  image(root, "Background", "lobby_background", {0, 0, 1920, 1080});

  // The lobby's background music, muted and unmuted by the Music switch.
  engine::GameObject* sound_obj = panel(root, "LobbySound", {0, 0, 0, 0});
  // The object has no size, since it only carries the script and its two separate audio sources.
  auto* sound = sound_obj->AddComponent<MarloPlugin::UtilitySound>();
  sound->ismusic = true;
  sound->AudioSource = sound_obj->AddComponent<engine::AudioSource>();
  sound->OtherAudioSource = sound_obj->AddComponent<engine::AudioSource>();
  sound->Background.clip = engine::audio_clip("lobby_music", engine::Seconds(2));

  engine::GameObject* home_obj = panel(root, "HomeScreen", {0, 0, 1920, 1080});
  // HomeScript sits one level above HomePanel, so hiding the panel leaves the script's own object
  // active.
  auto* home = home_obj->AddComponent<HomeScript>();
  engine::GameObject* home_panel = panel(home_obj, "HomePanel", {0, 0, 1920, 1080});
  home->HomePanel = home_panel;

  // Top bar: who is playing and the balance.
  engine::GameObject* top = panel(home_panel, "TopBar", {0, 470, 1920, 140}, true, "top_bar");
  button(top, "ProfileBtn", "Profile", {-860, 0, 160, 110}, [home] { home->ProfileBtn(); });
  home->NameTxt = text(top, "NameTxt", "", {-560, 25, 400, 60}, 40, engine::TextAnchor::MiddleLeft);
  home->IDTxt = text(top, "IDTxt", "", {-560, -30, 400, 50}, 30, engine::TextAnchor::MiddleLeft);
  image(top, "PointsIcon", "points_icon", {-60, 0, 80, 80});
  home->Balance = text(top, "Balance", "0.00", {120, 0, 300, 80}, 48, engine::TextAnchor::MiddleLeft);
  button(top, "RefreshBtn", "Refresh", {360, 0, 180, 90}, [home] { home->refreshbutton(); });
  button(top, "settingBtn", "Settings", {600, 0, 200, 90}, [home] { home->settingBtn(); });
  button(top, "LogoutBtn", "Logout", {830, 0, 200, 90}, [home] { home->Logout(); });

  // The games; positions 2 to 5 of `games` are Andar Bahar, Rirad, roulette and Fun Target.
  engine::GameObject* grid = panel(home_panel, "Games", {0, 40, 1800, 640});
  struct GameButton {
    const char* name;
    const char* label;
    void (HomeScript::*op)();
  };
  const GameButton game_buttons[] = {
      {"DragonBtn", "Dragon Tiger", &HomeScript::DragonBtn},
      {"Bingo", "Bingo", &HomeScript::Bingo},
      {"AndarBahar", "Andar Bahar", &HomeScript::AndarBahar},
      {"RiradBtn", "Rirad", &HomeScript::RiradBtn},
      {"RouletteBtn", "Roulette", &HomeScript::RouletteBtn},
      {"FunTargetBtn", "Fun Target", &HomeScript::FunTargetBtn},
      {"JokerBonus", "Joker Bonus", &HomeScript::JokerBonus},
      {"TriplefunBtn", "Triple Chance", &HomeScript::TriplefunBtn},
      {"Dorovoz", "Dorovoz", &HomeScript::Dorovoz},
      {"ComingSoonBtn", "Coming Soon", &HomeScript::ShowComingSoonPopup},
  };
  // Five to a row, 360 apart, so buttons 320 wide have gaps of 40. The eighth button, i = 7, gets
  // x = -720 + 2 * 360 = 0 and, as 7 is not below 5, y = -160. There is room for two rows: an
  // eleventh entry would land on top of the sixth.
  int i = 0;
  for (const auto& g : game_buttons) {
    const float x = -720.f + static_cast<float>(i % 5) * 360.f;
    const float y = i < 5 ? 160.f : -160.f;
    // Copied out of the table because the handler outlives it: the table is local to this
    // function, while a tap comes after the function has returned.
    auto op = g.op;
    auto* b = button(grid, g.name, g.label, {x, y, 320, 280}, [home, op] { (home->*op)(); });
    // Coming Soon is left out, so `games` gets nine buttons in table order. Reordering the table
    // moves a button on the screen and also changes its position in `games`: Andar Bahar is at 2
    // because Dragon Tiger and Bingo come before it.
    if (op != &HomeScript::ShowComingSoonPopup) home->games.push_back(b);
    ++i;
  }

  // Bottom bar: the panels.
  engine::GameObject* bottom = panel(home_panel, "BottomBar", {0, -470, 1920, 140}, true, "bottom_bar");
  struct PanelButton {
    const char* name;
    const char* label;
    void (HomeScript::*op)();
  };
  const PanelButton panel_buttons[] = {
      {"ShopBtn", "Shop", &HomeScript::ShopBtn},
      {"DiamondBtn", "Diamonds", &HomeScript::DiamondBtn},
      {"SafeBtn", "Safe", &HomeScript::SafeBtn},
      {"RankBtn", "Rank", &HomeScript::RankBtn},
      {"ShareBtn", "Refer", &HomeScript::ShareBtn},
      {"MyAccountBtn", "My Account", &HomeScript::MyAccountBtn},
      {"AgentBtn", "Agent", &HomeScript::AgentBtn},
      {"SupportBtn", "Support", &HomeScript::SupportBtn},
      {"NoticeBtn", "Notice", &HomeScript::NoticeBtn},
      {"MailBtn", "Mail", &HomeScript::MailBtn},
      {"WithdrawBtn", "Withdraw", &HomeScript::WithdrawBtn},
  };
  i = 0;
  for (const auto& p : panel_buttons) {
    auto op = p.op;
    // Steps of 170 leave 10 between buttons 160 wide. The eleventh, i = 10, is centred at -850 +
    // 1700 = 850 and ends at 930, inside the bar's half-width of 960; a twelfth would run past the
    // edge.
    button(bottom, p.name, p.label, {-850.f + static_cast<float>(i) * 170.f, 0, 160, 110},
           [home, op] { (home->*op)(); })->label()->set_font_size(28);  // "Diamonds" whole on one line
    ++i;
  }

  // Covers the same rectangle as the games grid and is made after it, so it lies over the game
  // buttons.
  home->blinkAnimator = panel(home_panel, "BlinkAnimation", {0, 40, 1800, 640})->AddComponent<LobbyBlink>();

  engine::GameObject* popup = panel(root, "ComingSoonPopup", {0, 0, 700, 300}, false, "panel");
  text(popup, "Message", "Coming Soon", {0, 0, 640, 120}, 64);
  home->popupObject = popup;
  home->popupTransform = popup;

  // The panels, each filled by its own builder; all hidden until their button opens them.
  const struct {
    const char* name;
    void (*build)(engine::GameObject*);
  } panels[] = {
      {"ProfilePanel", build_profile_panel},   {"RegisterPanel", build_register_panel},
      {"RankPanel", build_rank_panel},         {"ReferAndEarnPanel", build_refer_panel},
      {"AgentPanel", build_agent_panel},       {"SupportPanel", build_support_panel},
      {"NoticePanel", build_notice_panel},     {"MailPanel", build_mail_panel},
      {"WithDrawPanel", build_withdraw_panel}, {"ShopPanel", build_shop_panel},
      {"DiamondPanel", build_diamond_panel},   {"SafePanel", build_safe_panel},
  };
  // Builders such as the agent panel's put their script on panel->parent(), so they must be given
  // the child of a holder, not a bare panel.
  for (const auto& p : panels) p.build(panel_holder(root, p.name)->child(0));
  engine::GameObject* account = panel_holder(root, "MyAccountPanel")->child(0);
  // Not in the table above, because two builders fill this one panel: the lists are added to what
  // the first has made, so the order counts.
  build_my_account_panel(account);
  build_transfer_lists(account);

  build_settings_panel(root);
  // The string matches the name given to the top bar's balance text; change the two together.
  engine::console_status(scene, {"Balance"});
}

}  // namespace scenes
