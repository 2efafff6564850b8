// The device path: SDL's audio device (the dummy driver where there is no
// sound card) pulls sound in real time, so a sound ends when it would have
// been heard.

#include <chrono>
#include <thread>

#include <atomic>

#include "ModGen.h"
#include "SoundFixtures.h"
#include "sound/SoundOutputTesting.h"

using namespace soundtest;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

class SoundDevice : public testing::Test {
protected:
  void SetUp() override { snd::setPullMode(false); }
};

TEST_F(SoundDevice, AHalfSecondSampleEndsBetweenHalfAndSixTenthsOfASecond) {
  KAudio a;
  std::string path = writeFile("half.wav", makeWave(WaveSpec(), dc16(22050, 2000)));
  ASSERT_TRUE(a.loadSample(path.c_str(), 100, false, 1));
  ASSERT_NE(nullptr, snd::deviceDriver()) << "a device, or the dummy driver, is open";
  Clock::time_point start = Clock::now();
  a.playSample();
  EXPECT_TRUE(a.isPlaying());
  while (a.isPlaying() && secondsSince(start) < 2.0) std::this_thread::sleep_for(std::chrono::microseconds(500));
  double ended = secondsSince(start);
  EXPECT_GE(ended, 0.5);
  EXPECT_LE(ended, 0.6);
  remove(path.c_str());
}

TEST_F(SoundDevice, ALoopedSampleStopsOnTheDevicePathAndDestroyingItWhilePlayingIsSafe) {
  std::string path = writeFile("loop.wav", makeWave(WaveSpec(), dc16(300, 2000)));
  for (int i = 0; i < 20; i++) {
    KAudio a;
    ASSERT_TRUE(a.loadSample(path.c_str(), 100, true, 3));
    a.playSample();
    a.playSample();
    std::this_thread::sleep_for(std::chrono::milliseconds(i % 3 * 10));
    EXPECT_TRUE(a.isPlaying());
    if (i % 2) {
      a.stopSample();
      EXPECT_FALSE(a.isPlaying());
    }
  }
  remove(path.c_str());
}

// Music on the device path: its own thread decodes ahead, and the
// device's callback, which never waits for it, hands over what is ready.
// What the device mixed holds the music, and a one-shot play still ends in
// real time, on its own.
TEST_F(SoundDevice, MusicDecodedAheadReachesTheDeviceAndEndsOnItsOwn) {
  static std::atomic<long> sounding;
  snd::setOutputObserver(
      [](const int16_t *frames, int count, void *) {
        for (int i = 0; i < count; i++) sounding += frames[2 * i] != 0 || frames[2 * i + 1] != 0;
      },
      nullptr);
  std::string jingle = writeFile("jingle.it", modgen::write(modgen::jingle(), modgen::Format::it));
  struct Case {
    const char *name;
    bool module;
    std::string path;
  } cases[] = {{"module", true, jingle}, {"stream", false, dataFile("gameover.ogg")}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    KAudio a;
    ASSERT_TRUE(c.module ? a.loadModule(c.path.c_str()) : a.loadStream(c.path.c_str())) << a.errorText();
    a.setVolume(100);
    sounding = 0;
    Clock::time_point start = Clock::now();
    c.module ? a.playModule(false) : a.playStream(false);
    while (a.isPlaying() && secondsSince(start) < 10.0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(a.isPlaying()) << "ended on its own";
    EXPECT_GT(sounding.load(), 10000) << "frames of music the device mixed";
  }
  snd::setOutputObserver(nullptr, nullptr);
  remove(jingle.c_str());
}

// The fallbacks this machine hides: SDL_AUDIODRIVER names a driver that
// fails, and then the dummy driver fails as well. A sound still ends when
// it would have been heard, and not at once: something consumes it in real
// time. The bounds are wide; a loaded machine may be slow to wake us.
TEST_F(SoundDevice, WithoutAWorkingDriverASampleStillEndsInRealTime) {
  struct Case {
    const char *fallback;  // the driver the fallback asks for by name
    const char *driver;    // what then plays
  } cases[] = {{"dummy", "dummy"}, {"nosuchfallback", "silent"}};
  std::string path = writeFile("fifth.wav", makeWave(WaveSpec(), dc16(8820, 2000)));
  const char *old = getenv("SDL_AUDIODRIVER");
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
  for (const Case &c : cases) {
    snd::testing::restartDevice(c.fallback);
    ASSERT_NE(nullptr, snd::deviceDriver()) << c.fallback;
    EXPECT_STREQ(c.driver, snd::deviceDriver());
    KAudio a;
    ASSERT_TRUE(a.loadSample(path.c_str(), 100, false, 1));
    Clock::time_point start = Clock::now();
    a.playSample();
    EXPECT_TRUE(a.isPlaying());
    while (a.isPlaying() && secondsSince(start) < 5.0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    double ended = secondsSince(start);
    EXPECT_FALSE(a.isPlaying()) << c.driver;
    EXPECT_GE(ended, 0.15) << c.driver;
    EXPECT_LE(ended, 2.0) << c.driver;
  }
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  snd::testing::restartDevice(nullptr);
  remove(path.c_str());
}

} // namespace
