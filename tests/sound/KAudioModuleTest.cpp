// Module music as a listener hears it, in pull mode: the mixed output is
// held against libopenmpt called directly on the same file.

#include "Hostile.h"
#include "ModuleFixtures.h"

using namespace soundtest;
using modgen::Format;

namespace {

const int kFull = 255; // the level of volume 100 at global volume 100

class KAudioModule : public PullMode {
protected:
  std::unique_ptr<KAudio> module(const char *name, long volume = 100) {
    std::unique_ptr<KAudio> a(new KAudio);
    EXPECT_TRUE(a->loadModule(modulePath(name).c_str())) << name;
    a->setVolume(volume);
    return a;
  }
  static Reference jingleReference(int blocks = 60) {
    return renderDirectly(modulePath("jingle.it"), blocks);
  }
};

TEST_F(KAudioModule, EveryFormatPlaysWhatTheLibraryRendersWhateverTheSuffix) {
  struct Case {
    const char *name;
    const char *type;
  } cases[] = {
      {"jingle.it", "it"},   {"jingle.xm", "xm"},        {"jingle.s3m", "s3m"},
      {"jingle.mod", "mod"}, {"impulse_named.xm", "it"}, {"tune.xm", "xm"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The IT module under an XM name is read as what it holds.
    EXPECT_EQ(c.type, moduleType(modulePath(c.name)));
    Reference ref = renderDirectly(modulePath(c.name), 8);
    auto a = module(c.name);
    a->playModule(true);
    EXPECT_TRUE(a->isPlaying());
    Pcm heard = render(8 * 1024);
    EXPECT_GT(heard.soundingFrames(), 4 * 1024) << "music, not silence";
    EXPECT_TRUE(sameMusic(heard, ref, 0, kFull));
  }
}

TEST_F(KAudioModule, OneShotEndsAtTheSwitchWhoseRefillReachesTheLoopPoint) {
  Reference ref = jingleReference();
  ASSERT_GT(ref.loopBlock, 2) << "the jingle ends after a second or so";
  auto a = module("jingle.it");
  a->playModule(false);
  // Block b is rendered at the switch after b - 1 blocks were heard.
  int switchFrame = 1024 * (ref.loopBlock - 1);
  EXPECT_TRUE(sameMusic(render(switchFrame), ref, 0, kFull));
  EXPECT_TRUE(a->isPlaying());
  render(1);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(0, render(3 * 4096).soundingFrames()) << "nothing more is heard";
}

TEST_F(KAudioModule, LoopedPlayGoesOnThroughTheLoopPoint) {
  Reference ref = jingleReference();
  auto a = module("jingle.it");
  a->playModule(true);
  int frames = 1024 * (ref.loopBlock + 10);
  EXPECT_TRUE(sameMusic(render(frames), ref, 0, kFull));
  EXPECT_TRUE(a->isPlaying());
}

TEST_F(KAudioModule, PlayAfterAStopOrAfterTheEndStartsFromTheFirstOrder) {
  Reference ref = jingleReference();
  auto a = module("jingle.it");
  a->playModule(true);
  render(5000);
  a->stopModule();
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(0, render(2048).soundingFrames());
  a->playModule(false);
  EXPECT_TRUE(sameMusic(render(3000), ref, 0, kFull)) << "after a stop";
  render(1024 * ref.loopBlock);
  ASSERT_FALSE(a->isPlaying());
  a->playModule(true);
  EXPECT_TRUE(sameMusic(render(3000), ref, 0, kFull)) << "after the end";
}

TEST_F(KAudioModule, MusicVolumeReachesAPlayingModuleAtItsNextBufferSwitch) {
  Reference ref = jingleReference();
  auto a = module("jingle.it");
  a->playModule(true);
  EXPECT_TRUE(sameMusic(render(500), ref, 0, kFull));
  KAudio::setGlobalVolume(50, -1);
  EXPECT_TRUE(sameMusic(render(524), ref, 500, kFull)) << "until the switch";
  EXPECT_TRUE(sameMusic(render(2048), ref, 1024, 127)) << "from the switch on";
  KAudio::setGlobalVolume(0, -1);
  render(1024);
  EXPECT_EQ(0, render(2048).soundingFrames());
}

TEST_F(KAudioModule, PauseHoldsTheMusicAndResumeContinuesIt) {
  Reference ref = jingleReference();
  auto a = module("jingle.it", 80);
  a->playModule(true);
  EXPECT_TRUE(sameMusic(render(1500), ref, 0, 204));
  a->pause();
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(0, render(3000).soundingFrames());
  a->resume();
  EXPECT_TRUE(a->isPlaying());
  EXPECT_TRUE(sameMusic(render(2000), ref, 1500, 204));
}

TEST_F(KAudioModule, RenderToFileWritesWholeBlocksOrTheSongOnce) {
  Reference ref = jingleReference();
  // The jingle: 8 rows of 6 ticks at tempo 125, 2.5 / 125 s a tick; the
  // library's clock may round a frame either way.
  const long song = songFrames(modulePath("jingle.it"));
  EXPECT_NEAR(8 * 6 * 44100 * 2 / 100, song, 2);
  const size_t songBytes = (size_t)song * 4;
  struct Case {
    unsigned long limit;
    size_t bytes;
  } cases[] = {{8192, 8192}, {10000, 8192}, {3, songBytes}, {0, songBytes}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.limit);
    auto a = module("jingle.it");
    std::string path = tempPath("render.raw");
    ASSERT_TRUE(a->renderModuleToFile(path.c_str(), c.limit));
    std::vector<uint8_t> file = readFile(path);
    remove(path.c_str());
    ASSERT_EQ(c.bytes, file.size());
    // Raw host-order PCM: with a limit, from where the renderer stood
    // (the load rendered two buffers); without, from the song's start.
    int from = c.bytes == songBytes ? 0 : 2048;
    Pcm written;
    written.s.resize(file.size() / 2);
    memcpy(written.s.data(), file.data(), file.size());
    EXPECT_TRUE(sameMusic(written, ref, from, 256));
  }
  KAudio a;
  EXPECT_FALSE(a.renderModuleToFile(tempPath("none.raw").c_str(), 8192)) << "no module";
  auto b = module("jingle.it");
  EXPECT_FALSE(b->renderModuleToFile((testing::TempDir() + "no/such/dir/x.raw").c_str(), 8192));
}

TEST_F(KAudioModule, BadFilesAreRefusedAndLeaveNothingPlaying) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {{"empty.it", {}}};
  std::vector<uint8_t> noise(6000);
  uint32_t seed = 7;
  for (uint8_t &v : noise) v = (uint8_t)((seed = seed * 1103515245u + 12345u) >> 16);
  files.push_back({"noise.mod", noise});
  for (const modgen::ModuleFile &m : modgen::moduleSet()) {
    if (!m.ends || m.name == "impulse_named.xm") continue;
    // A module cut to a third still holds its headers: only the FastTracker
    // 2 file's declared sizes refuse it (see the hostile modules below).
    for (size_t cut : {(size_t)16, m.bytes.size() / 3})
      if (cut == 16 || m.name.find(".xm") != std::string::npos)
        files.push_back({"cut_" + std::to_string(cut) + "_" + m.name,
                       std::vector<uint8_t>(m.bytes.begin(), m.bytes.begin() + (long)cut)});
  }
  // The jingle's XM file with its first sample declaring 1 GB of data: the
  // library would set that much memory aside (and fill it) before finding
  // the file too short.
  for (const modgen::ModuleFile &m : modgen::moduleSet()) {
    if (m.name != "jingle.xm") continue;
    std::vector<uint8_t> b = m.bytes;
    auto le = [&b](size_t at, int n) {
      uint32_t v = 0;
      for (int i = n - 1; i >= 0; i--) v = v << 8 | b.at(at + i);
      return v;
    };
    size_t pos = 60 + le(60, 4);
    for (uint32_t p = le(70, 2); p > 0; p--) pos += le(pos, 4) + le(pos + 7, 2);
    pos += le(pos, 4);  // the first instrument's header: its first sample's follows
    b.at(pos + 3) = 0x40;
    files.push_back({"huge_sample.xm", b});
  }
  std::vector<std::string> paths = {testing::TempDir() + "quarvel_missing.it"};
  for (auto &f : files) paths.push_back(writeFile(f.first, f.second));

  for (const std::string &path : paths) {
    SCOPED_TRACE(path);
    // Loaded and playing first: a failed load must drop the old module.
    auto a = module("jingle.it");
    a->playModule(true);
    render(100);
    EXPECT_FALSE(a->loadModule(path.c_str()));
    EXPECT_STRNE("", a->errorText()) << "a refused load says why";
    EXPECT_FALSE(a->isPlaying());
    a->playModule(true);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(0, render(4096).soundingFrames());
    EXPECT_FALSE(a->renderModuleToFile(tempPath("bad.raw").c_str(), 8192));
    remove(path.c_str());
  }
}

// Hostile modules, each made from the generator's songs by a small change:
// every load answers at once (the test command's timeout is the only
// clock), refuses what declares more than the file holds and says why, and
// plays what it takes. Most rows crashed or hung the player this engine
// used before; the one it uses now reads them.
TEST_F(KAudioModule, HostileModulesAnswerAtOnceAndSayWhyTheyAreRefused) {
  using H = modgen::HostileModule;
  remove("dupentry.txt");
  for (const H &r : modgen::hostileModules()) {
    SCOPED_TRACE(r.name);
    std::string path = writeFile(r.name, r.bytes);
    auto a = module("jingle.it");
    EXPECT_EQ(r.answer != H::refused, a->loadModule(path.c_str()));
    if (r.answer != H::refused) {
      EXPECT_STREQ("", a->errorText());
      a->playModule(true);
      EXPECT_TRUE(a->isPlaying());
      int sounding = render(4 * 1024).soundingFrames();
      if (r.answer == H::plays) {
        EXPECT_GT(sounding, 0);
      }
      // What the player makes of a damaged song may be silence, but the
      // play goes on and ends like any other.
      a->stopModule();
      EXPECT_FALSE(a->isPlaying());
      EXPECT_EQ(0, render(2048).soundingFrames());
    } else {
      EXPECT_STRNE("", a->errorText()) << "a refused load says why";
      EXPECT_EQ(0, render(2048).soundingFrames());
    }
    a->stopModule();
    remove(path.c_str());
  }
  EXPECT_NE(0, access("dupentry.txt", F_OK)) << "a load wrote into the current folder";
}

// A file too large for any module is refused before it is read.
TEST_F(KAudioModule, OversizedFileIsRefusedUnread) {
  std::string path = tempPath("huge.it");
  std::vector<uint8_t> head = modgen::write(modgen::jingle(), Format::it);
  writeFileAt(path, head);
  ASSERT_EQ(0, truncate(path.c_str(), (off_t)100 << 20));  // sparse: nothing is written
  KAudio a;
  EXPECT_FALSE(a.loadModule(path.c_str()));
  EXPECT_STRNE("", a.errorText());
  remove(path.c_str());
}

TEST_F(KAudioModule, ResumeReportsPlayingOnlyWhileTheMusicPlays) {
  Reference ref = jingleReference();
  auto a = module("jingle.it");
  a->pause();
  a->resume();
  EXPECT_FALSE(a->isPlaying()) << "never played";
  a->playModule(true);
  render(3000);
  a->stopModule();
  a->resume();
  EXPECT_FALSE(a->isPlaying()) << "stopped";
  a->playModule(false);
  render(1024 * (ref.loopBlock + 2));
  ASSERT_FALSE(a->isPlaying());
  a->pause();
  a->resume();
  EXPECT_FALSE(a->isPlaying()) << "ended";
  EXPECT_EQ(0, render(4096).soundingFrames());
  // A render to a file in between leaves a playing module playing.
  a->playModule(true);
  render(100);
  std::string raw = tempPath("between.raw");
  ASSERT_TRUE(a->renderModuleToFile(raw.c_str(), 8192));
  remove(raw.c_str());
  a->pause();
  a->resume();
  EXPECT_TRUE(a->isPlaying());
  a->stopModule();
  ASSERT_TRUE(a->renderModuleToFile(raw.c_str(), 8192));
  remove(raw.c_str());
  a->resume();
  EXPECT_FALSE(a->isPlaying()) << "a render to a file does not start the cycle";
}

TEST_F(KAudioModule, OtherKindsReplaceAModuleAndAModuleReplacesThem) {
  auto a = module("tune.xm");
  a->playModule(true);
  render(3000);
  std::string wave = writeFile("s.wav", makeWave(WaveSpec(), dc16(500, 1000)));
  ASSERT_TRUE(a->loadSample(wave.c_str(), 100, false, 1));
  EXPECT_EQ(0, render(2000).soundingFrames()) << "the module is gone with its channel";
  // A sample now: the module operations find no module.
  a->playModule(true);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(0, render(2000).soundingFrames());
  std::string raw = tempPath("sample.raw");
  EXPECT_FALSE(a->renderModuleToFile(raw.c_str(), 0));
  EXPECT_TRUE(readFile(raw).empty()) << "no file made";
  a->playSample();
  a->stopModule();
  EXPECT_TRUE(a->isPlaying()) << "a module stop leaves a sample alone";
  ASSERT_TRUE(a->loadModule(modulePath("jingle.it").c_str()));
  a->setVolume(100);
  a->playModule(true);
  EXPECT_TRUE(sameMusic(render(2048), jingleReference(2), 0, kFull));
  remove(wave.c_str());
}

} // namespace

namespace {

TEST(ModuleGenerator, WritesTheSameBytesEveryTime) {
  std::vector<modgen::ModuleFile> first = modgen::moduleSet(), second = modgen::moduleSet();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); i++) EXPECT_TRUE(first[i].bytes == second[i].bytes) << first[i].name;
}

} // namespace
