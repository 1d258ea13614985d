/*
 * Checks sound effects, music and the clip manager against a recording audio backend and the
 * world's simulated clock. Most tests build the sound shell through a scene, call its methods and
 * then compare the recorded plays, the state of the two sources and the count of places taken on
 * each clip. Effects obey the stored sound setting, while the stored music setting works as a mute
 * flag, so true means silent. The settings are read from the preferences, which is why a test that
 * depends on a value at start must store it before the shell is made.
 */
#include "Lobby/VudorEvadora/Utility/UtilitySound.h"

#include <gtest/gtest.h>

#include "Lobby/VudorEvadora/MainManager/MainManager.h"
#include "Lobby/VudorEvadora/Utility/UtilityModel.h"
#include "Shared/SoundManager.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/world.h"

namespace {

using engine::Seconds;
using MarloPlugin::UtilitySound;

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Preferences::reset_for_tests(tmp_.path());
    engine::world().reset();
  }
  void TearDown() override { engine::world().reset(); }
  // The sound shell as a scene holds it: music and effects sources, the chip and music clips.
  UtilitySound* make_shell(bool ismusic) {
    // The builder runs as part of loading the scene and fills in shell_, music_ and effects_. The
    // three pointers are null until make_shell has done its steps.
    engine::world().register_scene("S", [this, ismusic](engine::Scene& s) {
      auto* obj = s.create("Sound");
      shell_ = obj->AddComponent<UtilitySound>();
      // Set while the scene is being built, before the shell's first frame, because the background
      // music begins without any further call when this is true.
      shell_->ismusic = ismusic;
      music_ = obj->create_child("music")->AddComponent<engine::AudioSource>();
      effects_ = obj->create_child("effects")->AddComponent<engine::AudioSource>();
      shell_->AudioSource = music_;
      shell_->OtherAudioSource = effects_;
      shell_->Background.clip = engine::audio_clip("bg_music", Seconds(60));
      shell_->addchip.clip = engine::audio_clip("addchip", Seconds(1));
      shell_->Cardflip.clip = engine::audio_clip("cardflip", Seconds(2));
    });
    engine::world().load_scene("S");
    engine::world().step();
    engine::world().step();
    return shell_;
  }
  // Returns copies of the recorded plays for one clip in the order they were made, so index 0 is
  // the earliest.
  std::vector<engine::PlayRecord> plays_of(const std::string& clip) {
    std::vector<engine::PlayRecord> out;
    for (const auto& r : engine::audio_backend().recorded())
      if (r.clip == clip) out.push_back(r);
    return out;
  }
  engine::TempFolder tmp_;
  UtilitySound* shell_ = nullptr;
  engine::AudioSource* music_ = nullptr;
  engine::AudioSource* effects_ = nullptr;
};

TEST_F(SoundTest, EffectsAreSilentWhileTheSoundSettingIsOff) {
  // The store is empty here and the sound setting is off by default, so no setter is needed.
  make_shell(false);
  engine::LogCapture log;
  shell_->addchipsound();
  EXPECT_TRUE(plays_of("addchip").empty());
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(shell_->addchip.simultaneousPlayCount, 0);
  EXPECT_EQ(UtilitySound::Instance.get(), shell_);
}

TEST_F(SoundTest, TenPlaysAtOnceWithScaledVolumesAndAPlayRunsFor70PercentOfTheClip) {
  make_shell(false);
  UtilityModel::SetSound(true);
  engine::LogCapture log;
  // Eleven calls with no time passing between them: ten take a place and the eleventh is dropped.
  for (int i = 0; i < 11; ++i) shell_->addchipsound();
  const auto plays = plays_of("addchip");
  ASSERT_EQ(plays.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(plays[i].one_shot);
    // Each further play is quieter, at one divided by the number now running: 1 for the first, 0.5
    // for the second and 0.1 for the tenth.
    EXPECT_FLOAT_EQ(plays[i].volume, 1.f / static_cast<float>(i + 1)) << i;
  }
  EXPECT_EQ(shell_->addchip.simultaneousPlayCount, 10);
  EXPECT_TRUE(log.contains("Sound Clip Name addchip"));

  // The clip is 1 s long: the places come back at 0.7 s, not at its end.
  engine::world().run_for(Seconds(0.65));
  EXPECT_EQ(shell_->addchip.simultaneousPlayCount, 10);
  // This brings the clock to 0.75 s, past the 0.7 s mark but short of the clip's end at 1 s.
  engine::world().run_for(Seconds(0.1));
  EXPECT_EQ(shell_->addchip.simultaneousPlayCount, 0);
  shell_->addchipsound();
  EXPECT_FLOAT_EQ(plays_of("addchip").back().volume, 1.f);  // the full scale again

  // Each clip keeps its own count.
  shell_->Cardflipsound();
  EXPECT_EQ(shell_->Cardflip.simultaneousPlayCount, 1);
  EXPECT_FLOAT_EQ(plays_of("cardflip").back().volume, 1.f);
}

TEST_F(SoundTest, InterruptedPlaysGiveTheirPlaceBack) {
  make_shell(false);
  UtilityModel::SetSound(true);
  // Twelve rounds are more than the ten places, so if an interrupted play kept its place, the
  // count would reach the limit and later sounds would be refused.
  for (int round = 0; round < 12; ++round) {
    shell_->addchipsound();
    shell_->gameObject()->SetActive(false);  // stops its routines mid-play
    shell_->gameObject()->SetActive(true);
  }
  EXPECT_EQ(shell_->addchip.simultaneousPlayCount, 0);
  const auto before = plays_of("addchip").size();
  shell_->addchipsound();
  EXPECT_EQ(plays_of("addchip").size(), before + 1);

  // A sound with no clip plays nothing and takes no place.
  UtilitySound::Sound empty;
  shell_->PlaySound(empty, true, 1);
  EXPECT_EQ(empty.simultaneousPlayCount, 0);
}

TEST_F(SoundTest, MusicFollowsTheStoredMuteFlag) {
  make_shell(true);
  ASSERT_NE(music_->clip(), nullptr);
  EXPECT_EQ(music_->clip()->name, "bg_music");
  EXPECT_TRUE(music_->loop());
  // Nothing is stored, the flag reads false, and false means not muted.
  EXPECT_FALSE(music_->mute());
  EXPECT_TRUE(music_->isPlaying());

  // Already holding the clip: not restarted.
  const auto plays = plays_of("bg_music").size();
  engine::world().run_for(Seconds(1));
  // The source already has this clip, so the number of recorded plays must stay the same although
  // the call asks for music again.
  shell_->PlayMusic(shell_->Background, true);
  EXPECT_EQ(plays_of("bg_music").size(), plays);

  shell_->ToggleMusic();
  EXPECT_EQ(engine::Preferences::instance().get_string("Vantor_Music"), "true");
  EXPECT_TRUE(music_->mute());
  shell_->ToggleMusic();
  EXPECT_EQ(engine::Preferences::instance().get_string("Vantor_Music"), "false");
  EXPECT_FALSE(music_->mute());
  // Muting leaves the source in place, so after the second toggle the music is audible and still
  // playing.
  EXPECT_TRUE(music_->isPlaying());
}

TEST_F(SoundTest, StoredMuteFlagMutesAtStartAndTogglesFlipTheSettings) {
  // Stored before the shell exists, so that the very first start of the music already finds the
  // flag.
  UtilityModel::SetMusic(true);
  make_shell(true);
  EXPECT_TRUE(music_->mute());

  shell_->ToggleVibration();
  EXPECT_EQ(engine::Preferences::instance().get_string("Vantor_Vibration"), "false");  // default on: first flip stores off
  shell_->ToggleSound();
  EXPECT_TRUE(UtilityModel::GetSound());
  // One call sets both sources, the music and the effects.
  shell_->SetVolume(0.25f);
  EXPECT_FLOAT_EQ(music_->volume(), 0.25f);
  EXPECT_FLOAT_EQ(effects_->volume(), 0.25f);

  // The clock sound is set as the clip of the effects source instead of being played as a
  // one-shot, so it can be stopped by name of its source later.
  shell_->PlayClockSound(shell_->Cardflip, true);
  EXPECT_EQ(effects_->clip()->name, "cardflip");
  EXPECT_TRUE(effects_->isPlaying());
  shell_->StopClockSound();
  EXPECT_FALSE(effects_->isPlaying());
}

TEST_F(SoundTest, SoundManagerLooksClipsUpByNameAndObeysItsFlag) {
  // The scene holds only a MainManager. The SoundManager checked below comes into being as a
  // result of it, on an object of its own.
  engine::world().register_scene("M", [](engine::Scene& s) { s.create("main")->AddComponent<MainManager>(); });
  engine::world().load_scene("M");
  engine::world().step();
  engine::world().step();
  engine::world().step();
  SoundManager* manager = SoundManager::instance.get();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->gameObject()->name(), "SoundManager");
  EXPECT_TRUE(manager->canPlaySound);

  manager->PlayClip("addchip");  // no clips: nothing
  EXPECT_TRUE(engine::audio_backend().recorded().empty());

  manager->_audioClips = {engine::audio_clip("coin", Seconds(1)), engine::audio_clip("addchip", Seconds(1))};
  manager->PlayClip("addchip");
  // An unknown name is not an error: the first entry of the list, "coin", is played instead.
  manager->PlayClip("no such clip");
  ASSERT_EQ(engine::audio_backend().recorded().size(), 2u);
  EXPECT_EQ(engine::audio_backend().recorded()[0].clip, "addchip");
  EXPECT_EQ(engine::audio_backend().recorded()[1].clip, "coin");  // the first clip stands in

  manager->canPlaySound = false;
  manager->PlayClip("addchip");
  // Still two, because the flag blocks the play before anything reaches the backend.
  EXPECT_EQ(engine::audio_backend().recorded().size(), 2u);
  manager->StopClip("addchip");  // stops whatever the flag says
  EXPECT_FALSE(manager->_audioSource->isPlaying());

  // Background music and the countdown use sources of their own, apart from the one that PlayClip
  // uses.
  manager->backgroundMusic = engine::audio_clip("lobby_bg", Seconds(30));
  manager->PlayBackgroundMusic();
  EXPECT_TRUE(manager->backgroundAudio->isPlaying());
  manager->StopBackgroundMusic();
  EXPECT_FALSE(manager->backgroundAudio->isPlaying());
  manager->countdonwnMusic = engine::audio_clip("tick", Seconds(10));
  manager->PlayCountdown();
  EXPECT_EQ(manager->countdownAudio->clip()->name, "tick");
}

}  // namespace
