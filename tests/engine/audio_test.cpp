/*
 * Checks audio sources from three sides: the record the backend keeps of sounds started, the
 * playing state as time passes, and the calls forwarded to an attached output. The sources run on
 * stepped time, so clip lengths are compared with the sum of the steps and no sound device is
 * needed. The last test stands apart from the world and examines generated sample buffers
 * directly.
 */
#include "engine/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/world.h"

namespace {

using namespace std::chrono_literals;

class AudioTest : public ::testing::Test {
 protected:
  // The source is made after the reset because the reset empties the world. Tests borrow the
  // pointer and never delete it.
  void SetUp() override {
    w.reset();
    w.step();
    source = w.create_object("OtherAudioSource")->AddComponent<engine::AudioSource>();
  }
  engine::World& w = engine::world();
  engine::AudioSource* source = nullptr;
};

TEST_F(AudioTest, BackendRecordsPlaysAndOneShotsWithTheirVolumes) {
  const auto* music = engine::audio_clip("Background", 30s);
  const auto* chip = engine::audio_clip("addchip", 0.4s);
  // Clips are registered by name: the lookup returns the very same pointer, and null for a name
  // not registered.
  EXPECT_EQ(engine::find_audio_clip("addchip"), chip);
  EXPECT_EQ(engine::find_audio_clip("nothing"), nullptr);

  source->set_clip(music);
  source->set_loop(true);
  source->set_volume(0.8f);
  source->set_mute(true);
  source->Play();
  // Separates the two sounds in time, so the one-shot's recorded time can be checked as 0.5 s.
  w.step(0.5s);
  source->PlayOneShot(chip, 0.5f);

  const auto& rec = engine::audio_backend().recorded();
  // A fatal check, because the lines below index both entries.
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec[0].clip, "Background");
  EXPECT_TRUE(rec[0].loop);
  EXPECT_TRUE(rec[0].muted) << "a muted source still plays, silently";
  EXPECT_FALSE(rec[0].one_shot);
  EXPECT_EQ(rec[1].clip, "addchip");
  EXPECT_TRUE(rec[1].one_shot);
  // The one-shot's scale multiplies the source's volume: 0.5 x 0.8 = 0.4.
  EXPECT_FLOAT_EQ(rec[1].volume, 0.4f);
  EXPECT_NEAR(rec[1].at.count(), 0.5, 1e-9);
  EXPECT_EQ(rec[1].source, "OtherAudioSource");
  EXPECT_EQ(source->clip(), music) << "a one-shot leaves the source's clip";

  w.reset();
  EXPECT_TRUE(engine::audio_backend().recorded().empty()) << "a reset starts a fresh record";
}

TEST_F(AudioTest, IsPlayingFollowsTheClipLengthUnlessLooping) {
  source->set_clip(engine::audio_clip("countdown", 1s));
  source->Play();
  // The steps bracket the 1 s length: 0.9 s is inside the clip, 1.1 s is past it.
  w.step(0.9s);
  EXPECT_TRUE(source->isPlaying());
  w.step(0.2s);
  EXPECT_FALSE(source->isPlaying());

  source->set_loop(true);
  source->Play();
  w.step(5s);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());

  source->set_loop(false);
  source->Play();
  w.step(0.5s);
  source->Pause();
  // The pause is longer than the clip. If paused time counted, the position would not still be 0.5
  // s, and the 0.4 s that follow would not end at 0.9 s, inside the clip.
  w.step(3s);
  EXPECT_FALSE(source->isPlaying());
  source->UnPause();
  EXPECT_NEAR(source->time().count(), 0.5, 1e-9);
  w.step(0.4s);
  EXPECT_TRUE(source->isPlaying()) << "the pause did not use up the clip";

  // Stopping the main clip first leaves the one-shot as the only thing that can make the source
  // count as playing.
  source->Stop();
  source->PlayOneShot(engine::audio_clip("roar", 2s));
  w.step(1s);
  EXPECT_TRUE(source->isPlaying()) << "a one-shot counts as playing";
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying()) << "hiding the object stops its sound";
}

TEST_F(AudioTest, RealTimeDrivesSoundWhateverTheTimeScale) {
  source->set_clip(engine::audio_clip("spin", 1s));
  source->Play();
  engine::Time::timeScale = 0;
  w.step(1.5s);
  // The scale is a global, so it is put back before the check and does not reach later tests.
  engine::Time::timeScale = 1;
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace

namespace {

// What a sound device would be told, as lines.
struct FakeOutput : engine::AudioOutput {
  std::vector<std::string> calls;
  // Flags are written only when set, and std::to_string gives six decimals, so full volume reads
  // "1.000000".
  void play(const void*, const engine::AudioClip& c, float v, bool loop, bool muted) override {
    calls.push_back("play " + c.name + (loop ? " loop" : "") + (muted ? " muted" : "") + " " + std::to_string(v));
  }
  void one_shot(const void*, const engine::AudioClip& c, float v, bool) override {
    calls.push_back("shot " + c.name + " " + std::to_string(v));
  }
  void stop(const void*) override { calls.push_back("stop"); }
  void pause(const void*, bool p) override { calls.push_back(p ? "pause" : "unpause"); }
  void set_mute(const void*, bool m) override { calls.push_back(m ? "mute" : "unmute"); }
  void set_volume(const void*, float v) override { calls.push_back("volume " + std::to_string(v)); }
};

TEST_F(AudioTest, TheOutputHearsWhatEachSourceDoesUntilItsObjectGoes) {
  FakeOutput out;
  engine::set_audio_output(&out);
  source->set_clip(engine::audio_clip("lobby_music", 2s));
  source->set_loop(true);
  // Setters reach the output even before Play, so "mute" heads the expected list; setting clip and
  // loop sends nothing.
  source->set_mute(true);
  source->Play();
  source->set_mute(false);
  source->PlayOneShot(engine::audio_clip("addchip", 0.3s), 0.5f);
  source->Pause();
  source->UnPause();
  source->gameObject()->SetActive(false);  // a hidden source makes no sound
  source->Play();
  // Detached before the check and before the local out is destroyed, since the engine was given
  // only its address.
  engine::set_audio_output(nullptr);
  EXPECT_EQ(out.calls, (std::vector<std::string>{"mute", "play lobby_music loop muted 1.000000", "unmute",
                                                 "shot addchip 0.500000", "pause", "unpause", "stop"}));
}

TEST(StandInSound, EachClipHasItsOwnShortToneAndLoopsWithoutAClick) {
  constexpr int kRate = 22050;
  const engine::AudioClip chip{"addchip", 0.3s}, flip{"card_flip", 0.3s}, music{"lobby_music", 2s};
  const auto a = engine::stand_in_samples(chip, kRate, false);
  const auto b = engine::stand_in_samples(flip, kRate, false);
  EXPECT_EQ(a, engine::stand_in_samples(chip, kRate, false)) << "the same clip always sounds the same";
  EXPECT_NE(a, b);
  // The limit is 0.35 x 22050 = 7717 samples after truncation, a little above the 6615 that 0.3 s
  // would fill.
  EXPECT_LE(a.size(), static_cast<std::size_t>(0.35 * kRate));
  const auto loop = engine::stand_in_samples(music, kRate, true);
  // front() and back() are undefined on an empty vector, so the test must stop here if there are
  // no samples.
  ASSERT_FALSE(loop.empty());
  // Both ends lie near zero so that the jump from last sample to first is too small to click.
  EXPECT_NEAR(loop.front(), 0.f, 1e-3);
  EXPECT_NEAR(loop.back(), 0.f, 0.01f);
  // Peak level is held to 0.3 in both directions. The fatal check ends at the first sample beyond
  // it rather than reporting thousands.
  for (const auto* s : {&a, &b, &loop})
    for (float x : *s) ASSERT_LE(std::abs(x), 0.3f);
}

}  // namespace
