/*
 * Checks the sound and music switches in the lobby's settings panel and in a game's menu, and also
 * the rules panel, the shop panel and the bell animation. The tests load a scene directly, click
 * widgets by name and read back colours, sprites, visibility and the stored flags. The two flags
 * have opposite senses: a true sound flag means sound on, but a true music flag means music off.
 * The lobby shows a state through the alpha of paired images, while the game menu swaps the sprite
 * of a single image.
 */
#include "LobbyScripts/SettingScript.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "LobbyScripts/PlayingScript.h"
#include "LobbyScripts/RulesScript.h"
#include "Lobby/VudorEvadora/Utility/UtilitySound.h"
#include "engine/audio.h"
#include "engine/console.h"
#include "Shared/WebRequestHandler.h"
#include "Lobby/VudorEvadora/Utility/UtilityModel.h"
#include "tests/LobbyScripts/lobby_fixture.h"

namespace lobby_test {
namespace {

class Settings : public LobbyTest {
 protected:
  // The ON and OFF images are told apart by alpha alone, 1 for the one in effect and 0 for the
  // other.
  bool shown(const std::string& image) { return widget<engine::Image>(image)->color().a == 1.f; }
  void open_lobby_without_login() {
    engine::world().load_scene("MainScene");
    // The scene change and its start-up need frames to run, so two pass before anything is read.
    frame();
    frame();
    ASSERT_EQ(active(), "MainScene");
  }
};

TEST_F(Settings, FreshSettingsShowSoundOffAndMusicOn) {
  open_lobby_without_login();
  click("settingBtn");
  ASSERT_TRUE(visible("SettingPanel"));
  // With nothing stored both flags read false, which gives sound off but music on.
  EXPECT_FALSE(shown("SoundON"));
  EXPECT_TRUE(shown("SoundOFF"));
  EXPECT_TRUE(shown("MusicON"));
  EXPECT_FALSE(shown("MusicOFF"));
  EXPECT_EQ(widget<engine::Image>("SoundON")->color(), (engine::Color{1, 1, 1, 0}));
}

TEST_F(Settings, EachSwitchFlipsItsFlagAndTwoPressesLeaveItAsItWas) {
  open_lobby_without_login();
  click("settingBtn");
  click("SoundButton");
  EXPECT_TRUE(UtilityModel::GetSound());
  EXPECT_TRUE(shown("SoundON"));
  EXPECT_FALSE(shown("SoundOFF"));
  click("MusicButton");
  // The first press turns the music off, and the flag becomes true because it stands for muted.
  EXPECT_TRUE(UtilityModel::GetMusic());
  EXPECT_TRUE(shown("MusicOFF"));
  EXPECT_FALSE(shown("MusicON"));
  click("MusicButton");
  EXPECT_FALSE(UtilityModel::GetMusic());
  // Two presses do not remove the key; it stays stored as the text "false".
  EXPECT_EQ(prefs().get_string("Vantor_Music"), "false");
  EXPECT_TRUE(shown("MusicON"));
  click("CloseSettingBtn");
  EXPECT_FALSE(visible("SettingPanel"));
}

TEST_F(Settings, TheLobbysMusicLoopsAndTheMusicSwitchMutesIt) {
  open_lobby_without_login();
  const auto& rec = engine::audio_backend().recorded();
  ASSERT_FALSE(rec.empty());
  EXPECT_EQ(rec.back().clip, "lobby_music");
  EXPECT_TRUE(rec.back().loop);
  EXPECT_FALSE(rec.back().muted) << "music plays by default";
  // The same source is examined before and after the presses: the switch must mute it and not stop
  // it, so the music is still playing once unmuted.
  auto* music = MarloPlugin::UtilitySound::Instance->AudioSource.get();
  click("settingBtn");
  click("MusicButton");
  EXPECT_TRUE(music->mute());
  click("MusicButton");
  EXPECT_FALSE(music->mute());
  EXPECT_TRUE(music->isPlaying());
}

class InGameMenu : public Settings {
 protected:
  void open_game() {
    engine::world().load_scene("DragonScene");
    frame();
    frame();
    ASSERT_NE(PlayingScript::Instance.get(), nullptr);
  }
  const std::string& sprite(const std::string& image) { return widget<engine::Image>(image)->sprite(); }
};

TEST_F(InGameMenu, TheMenuButtonOpensAndClosesAndRedrawsOnOpening) {
  open_game();
  EXPECT_EQ(sprite("SoundImg"), "SoundOFF");
  EXPECT_EQ(sprite("MusicImg"), "MusicON");
  click("MenuBtn");
  EXPECT_TRUE(visible("MenuPanel"));
  click("SoundBtn");
  EXPECT_EQ(sprite("SoundImg"), "SoundON");
  click("MusicBtn");
  EXPECT_EQ(sprite("MusicImg"), "MusicOFF");
  // Set behind the menu's back: closing does not redraw, opening does.
  UtilityModel::SetSound(false);
  click("MenuBtn");
  EXPECT_FALSE(visible("MenuPanel"));
  // The flag is already false here, yet the old sprite remains until the menu is opened again.
  EXPECT_EQ(sprite("SoundImg"), "SoundON");
  click("MenuBtn");
  EXPECT_EQ(sprite("SoundImg"), "SoundOFF");
  // The text dump must agree with the sprites: sound was set to false, and one press left the
  // music off.
  const auto screen = engine::describe_scene_tree();
  for (const char* line : {"text SoundImg: Sound off", "text MusicImg: Music off"})
    EXPECT_NE(std::find(screen.begin(), screen.end(), line), screen.end()) << line;
}

TEST_F(InGameMenu, RulesOpenAtTheTopAndTheMenuCloses) {
  open_game();
  auto* rules = RulesScript::Instance.get();
  ASSERT_NE(rules, nullptr);
  // Position 0 is the bottom and 1 the top. Starting from the bottom makes sure that the 1 read
  // below comes from opening the panel.
  rules->scrollbar->set_vertical_normalized_position(0);
  click("MenuBtn");
  click("RulesBtn");
  EXPECT_FALSE(visible("MenuPanel"));
  EXPECT_TRUE(visible("RulesPanel"));
  EXPECT_FLOAT_EQ(rules->scrollbar->vertical_normalized_position(), 1.f);
  click("CloseRulesBtn");
  EXPECT_FALSE(visible("RulesPanel"));
}

TEST_F(InGameMenu, ShopOpensTheScenesOwnShopPanel) {
  for (const char* scene : {"DragonScene", "Dorovoz"}) {
    SCOPED_TRACE(scene);
    engine::world().load_scene(scene);
    frame();
    frame();
    // A new capture for each scene keeps a message from the first one out of the second one's
    // check.
    engine::LogCapture log;
    click("MenuBtn");
    click("ShopBtn");
    EXPECT_FALSE(visible("MenuPanel"));
    EXPECT_TRUE(visible("ShopPanel"));
    EXPECT_FALSE(log.contains("no panel ShopPanel"));
    EXPECT_NE(Dez::Ezezed::WebUtils::WebRequestHandler::instance.get(), nullptr) << "the purchase has its way out";
    click("CloseShopBtn");
    EXPECT_FALSE(visible("ShopPanel"));
  }
}

TEST_F(InGameMenu, TheBellsStepThroughTheirFramesForAsLongAsTheMenuLives) {
  open_game();
  const auto& frames = PlayingScript::Instance->BellAnimation;
  ASSERT_EQ(frames.size(), 4u);
  const double start = engine::Time::time;
  std::vector<std::string> seen;
  // 0.85 s falls halfway between two steps. Changes at 0.1 to 0.8 s make eight, which with the
  // starting sprite gives the nine names expected below.
  while (engine::Time::time - start < 0.85) {
    frame();
    // Only changes are recorded, so the result does not depend on how many frames each sprite is
    // shown.
    if (seen.empty() || seen.back() != sprite("LeftBellImag")) seen.push_back(sprite("LeftBellImag"));
  }
  // 0.1 s a frame, round and round: bell_0 .. bell_3, then bell_0 again.
  EXPECT_EQ(seen, (std::vector<std::string>{"bell_0", "bell_1", "bell_2", "bell_3", "bell_0", "bell_1", "bell_2",
                                            "bell_3", "bell_0"}));
}

}  // namespace
}  // namespace lobby_test
