/*
 * Drives audio sources through simulated frames and checks their playing state, clip time, voice
 * count and what an output is told. The fixture builds a world with one source holding the
 * "pickup" clip; tests play it, step the world, then read isPlaying and time. Tests about
 * position, volume or pausing hand the Audio service a RecordingOutput and run a frame, so that
 * new settings reach it before they are read. End times are worked out from the clip's own length,
 * so no test depends on how long a sound happens to be.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_library.h"
#include "engine/core/registry.h"
#include "engine/scene/scene_file.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

// Remembers what the engine told it, as a device would hear it.
class RecordingOutput : public eng::AudioOutput {
public:
    struct Heard {
        std::string clip;
        eng::VoiceSettings settings;
        bool paused = false;
    };
    // Holds the voices started and not yet stopped, since stop erases its entry, so the size is
    // the number now sounding. update and setPaused look up with at(), which throws for an id that
    // was never started or has been stopped, where operator[] would quietly make one.
    std::map<eng::VoiceId, Heard> voices;
    eng::Vec3 listener;

    void start(eng::VoiceId id, const eng::SoundClip& clip, const eng::VoiceSettings& s, double) override {
        // Leaves paused at its default of false; the unnamed double is not recorded.
        voices[id] = {clip.name, s};
    }
    void update(eng::VoiceId id, const eng::VoiceSettings& s) override { voices.at(id).settings = s; }
    void stop(eng::VoiceId id) override { voices.erase(id); }
    void setPaused(eng::VoiceId id, bool paused) override { voices.at(id).paused = paused; }
    void setListener(eng::Vec3 position, eng::Quat, float) override { listener = position; }
};

struct AudioSources : ::testing::Test {
    // Must stay the first member: the ones below are initialised in order of declaration, and
    // refer to things that live in this world.
    TestWorld t;
    eng::Audio& audio = t.world().service<eng::Audio>();
    eng::SceneObject& gun = t.object("Gun");
    eng::AudioSource& source = gun.addComponent<eng::AudioSource>();
    const float pickupLength = static_cast<float>(eng::SoundLibrary::clip("pickup")->length());

    AudioSources() { source.clip = eng::SoundRef{"pickup"}; }
    // Frames of 0.02 s for which a clip of `seconds` still plays.
    static int framesFor(double seconds) { return static_cast<int>(std::ceil(seconds / TestWorld::kFrame - 1e-6)); }
};

}  // namespace

TEST_F(AudioSources, PlayForTheClipLengthDividedByThePitchAndStopInTheFrameTheyEnd) {
    for (float pitch : {1.0f, 2.0f, 0.5f, 1.37f}) {
        SCOPED_TRACE(pitch);
        source.pitch = pitch;
        source.play();
        const int frames = framesFor(pickupLength / pitch);
        // Stops one frame short of the end, so the two halves of the test pin the end to a single
        // frame.
        t.frames(frames - 1);
        EXPECT_TRUE(source.isPlaying());
        // time() counts seconds of the clip, not of the world: at pitch 2, ten frames of 0.02 s
        // are 0.4 s into the clip.
        EXPECT_NEAR(source.time(), (frames - 1) * TestWorld::kFrame * pitch, 1e-4);
        t.frames(1);
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(source.time(), 0);
    }
}

TEST_F(AudioSources, FollowAPitchChangedWhilePlaying) {
    source.play();
    t.run(0.1);
    source.pitch = 3;
    t.run(0.04);
    // Each stretch counts at the pitch it was played at: 0.1 s at pitch 1, then 0.04 s at pitch 3,
    // which is 0.12. Elapsed time multiplied by the latest pitch would give 0.42 instead.
    EXPECT_NEAR(source.time(), 0.1f + 0.12f, 1e-4);
}

TEST_F(AudioSources, LoopUntilStopped) {
    source.loop = true;
    source.play();
    const int frames = 50;
    t.frames(frames);
    EXPECT_TRUE(source.isPlaying());
    // The position wraps at the end of the clip, so after 50 frames, one second, it is the
    // remainder of 1 divided by the length.
    EXPECT_NEAR(source.time(), std::fmod(frames * TestWorld::kFrame, pickupLength), 1e-3);
    source.stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSources, HoldWhileTheListenerIsPausedAndStillCountAsPlaying) {
    source.play();
    t.run(0.1);
    audio.setPaused(true);
    t.run(5);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.1f, 1e-4);
    audio.setPaused(false);
    // Only what was left of the clip at the pause remains to be played; the five paused seconds
    // must not count.
    t.frames(framesFor(pickupLength - 0.1) - 1);
    EXPECT_TRUE(source.isPlaying());
    t.frames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSources, HoldWhenPausedThemselvesWithoutCountingAsPlaying) {
    source.play();
    t.run(0.1);
    source.pause();
    t.run(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.1f, 1e-4);
    source.play();  // on from where it was
    EXPECT_TRUE(source.isPlaying());
    t.run(0.1);
    // 0.1 s from before the pause and 0.1 s after it; a play() that started over would read 0.1.
    EXPECT_NEAR(source.time(), 0.2f, 1e-4);
}

TEST_F(AudioSources, KeepPlayingWhileTheTimeScaleIsZero) {
    t.world().clock().setTimeScale(0);
    source.play();
    // The scaled clock stands still here, so the clip can only end if sound runs on unscaled time.
    // The extra 0.02 s is one frame of room.
    t.run(pickupLength + 0.02);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSources, CountOneShotsAsPlayingWithoutInterruptingTheClip) {
    source.clip = eng::SoundRef{"flame_loop"};
    source.loop = true;
    source.play();
    source.playOneShot(eng::SoundRef{"empty_click"});
    source.loop = false;
    t.run(0.02);
    // Ends the source's own clip, so that the one-shot below is what makes isPlaying true.
    source.stop();
    source.playOneShot(eng::SoundRef{"empty_click"});
    EXPECT_TRUE(source.isPlaying());
    // time() belongs to the source's own clip, which is stopped, and ignores one-shots.
    EXPECT_EQ(source.time(), 0);
    t.run(eng::SoundLibrary::clip("empty_click")->length() + 0.02);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSources, FallSilentWhenTheirObjectIsDeactivatedOrDestroyed) {
    source.loop = true;
    source.play();
    gun.setActive(false);
    // Checked without running a frame: deactivating drops the voices at once.
    EXPECT_EQ(audio.voiceCount(), 0u);
    gun.setActive(true);
    source.play();
    source.playOneShot(eng::SoundRef{"ui_click"});
    t.world().destroy(gun);
    // destroy() only takes effect at the end of a frame, so frames must run before the voices are
    // counted.
    t.frames(2);
    EXPECT_EQ(audio.voiceCount(), 0u);
}

TEST_F(AudioSources, PlayOnAwakeFromAScene) {
    std::vector<std::string> errors;
    auto scene = eng::readScene(nlohmann::json::parse(R"({"objects": [{"name": "Radio", "components": [
            {"type": "AudioSource", "clip": "sound:zombie_groan_1", "loop": true}]}]})"),
                                "radio.json", errors);
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors.front());
    t.world().addScene(std::move(scene));
    // Nothing calls play(), so the source has to start by itself; looping keeps it sounding
    // however short the clip is.
    t.run(3);
    EXPECT_TRUE(t.world().find("/Radio")->getComponent<eng::AudioSource>()->isPlaying());
}

TEST_F(AudioSources, AnUnknownSoundIsRefusedWhenTheSceneLoads) {
    // The long name is beyond what the file system takes in one path component.
    for (const std::string& name : {std::string("nope"), std::string(300, 'x')}) {
        std::vector<std::string> errors;
        // In nlohmann's braces a list of pairs that each begin with a string becomes an object,
        // and other lists become arrays. The extra braces after "objects" and "components" make
        // each an array of one object.
        auto scene = eng::readScene(
            {{"objects", {{{"name", "Radio"}, {"components", {{{"type", "AudioSource"}, {"clip", "sound:" + name}}}}}}}},
            "radio.json", errors);
        EXPECT_FALSE(scene);
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find("radio.json: /objects/0/components/0/clip: unknown sound '" + name + "'"),
                  std::string::npos)
            << errors.front();
    }
}

TEST_F(AudioSources, TellTheOutputWhereTheyAreAndWhereTheListenerIs) {
    auto output = std::make_unique<RecordingOutput>();
    // Taken before the move: ownership goes to the Audio service, but the object stays where it
    // is, so the reference holds for as long as the service keeps this output.
    RecordingOutput& heard = *output;
    audio.setOutput(std::move(output));
    eng::SceneObject& head = t.object("Head");
    head.addComponent<eng::AudioListener>();
    head.transform().setPosition({0, 1.7f, 0});
    gun.transform().setPosition({3, 0, 4});
    source.volume = 0.5f;
    source.play();
    source.playOneShot(eng::SoundRef{"ui_click"}, 0.5f);
    audio.playClipAtPoint(eng::SoundRef{"explosion_1"}, {10, 0, 10}, 0.7f);
    // Moved after play(), so the check below shows that a playing voice follows its object, while
    // the sound at a point stays where it was put.
    gun.transform().setPosition({-2, 0, 1});
    t.frames(1);
    ASSERT_EQ(heard.voices.size(), 3u);
    std::map<std::string, eng::VoiceSettings> byClip;
    // The three voices play three different clips, so no name overwrites another.
    for (auto& [id, v] : heard.voices) byClip[v.clip] = v.settings;
    EXPECT_EQ(byClip["pickup"].position, (eng::Vec3{-2, 0, 1}));
    EXPECT_FLOAT_EQ(byClip["pickup"].volume, 0.5f);
    // The source's volume times the one-shot's own: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(byClip["ui_click"].volume, 0.25f);
    EXPECT_EQ(byClip["explosion_1"].position, (eng::Vec3{10, 0, 10}));
    EXPECT_FLOAT_EQ(byClip["explosion_1"].volume, 0.7f);
    EXPECT_EQ(heard.listener, (eng::Vec3{0, 1.7f, 0}));
    audio.setPaused(true);
    // No frame is run after setPaused, so the output must have been told at once.
    for (auto& [id, v] : heard.voices) EXPECT_TRUE(v.paused) << v.clip;
}

TEST_F(AudioSources, OneShotsAtAPointEndAfterTheirClip) {
    audio.playClipAtPoint(eng::SoundRef{"ricochet"}, {1, 2, 3});
    EXPECT_EQ(audio.voiceCount(), 1u);
    t.frames(framesFor(eng::SoundLibrary::clip("ricochet")->length()));
    EXPECT_EQ(audio.voiceCount(), 0u);
}

TEST_F(AudioSources, AreHeardAtTheirChannelsVolume) {
    auto output = std::make_unique<RecordingOutput>();
    RecordingOutput& heard = *output;
    audio.setOutput(std::move(output));
    source.volume = 0.8f;
    source.channel = eng::AudioChannel::Voice;
    // This source keeps its default channel. The volumes expected below show that it, and the
    // sound at a point, follow the Effects channel.
    auto& shot = t.object("Shot").addComponent<eng::AudioSource>();
    shot.clip = eng::SoundRef{"pickup"};
    source.play();
    shot.play();
    audio.playClipAtPoint(eng::SoundRef{"pickup"}, {}, 0.5f);
    t.frames(1);
    ASSERT_EQ(heard.voices.size(), 3u);

    audio.setChannelVolume(eng::AudioChannel::Voice, 0.25f);
    audio.setChannelVolume(eng::AudioChannel::Effects, 0.5f);
    t.frames(1);
    std::vector<float> volumes;
    for (const auto& [id, voice] : heard.voices) volumes.push_back(voice.settings.volume);
    std::sort(volumes.begin(), volumes.end());
    // 0.2, 0.25 and 0.5, already in ascending order to match the sorted list. All three voices
    // play the same clip, so volume is what tells them apart.
    const std::vector<float> channelled{0.8f * 0.25f, 0.5f * 0.5f, 1 * 0.5f};
    EXPECT_EQ(volumes, channelled) << "the voice, the sound at a point, the shot";
    EXPECT_FLOAT_EQ(audio.channelVolume(eng::AudioChannel::Music), 1);

    // Another output taking over mid-sound starts each voice at its channel's volume too.
    auto replacement = std::make_unique<RecordingOutput>();
    RecordingOutput& again = *replacement;
    // From here on only `again` is read, because `heard` refers to the output that is being
    // replaced.
    audio.setOutput(std::move(replacement));
    t.frames(1);
    volumes.clear();
    for (const auto& [id, voice] : again.voices) volumes.push_back(voice.settings.volume);
    std::sort(volumes.begin(), volumes.end());
    EXPECT_EQ(volumes, channelled);
}
