// Ogg Vorbis streams as a listener hears them, in pull mode: the file's PCM
// after two silent buffers, the end of a one-shot play, looping, stop and
// play again, pause, the music volume, memory images, damaged and foreign
// files; and the memory source's arithmetic.

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>

#include "StreamFixtures.h"
#include "VorbisBuild.h"
#include "sound/OggImage.h"

using namespace soundtest;

namespace {

class KAudioStream : public PullMode {
protected:
  static const std::vector<uint8_t> &ogg() {
    static const std::vector<uint8_t> bytes = makeStream(0.55);
    return bytes;
  }
  static const std::vector<int16_t> &pcm() {
    static const std::vector<int16_t> decoded = decodeAll(ogg());
    return decoded;
  }
  static long pcmFrames() { return (long)pcm().size() / 2; }

  void SetUp() override {
    PullMode::SetUp();
    ASSERT_GT(pcmFrames(), 10 * kBufferFrames);
    path = writeFile("stream.ogg", ogg());
  }
  void TearDown() override {
    remove(path.c_str());
    PullMode::TearDown();
  }

  std::unique_ptr<KAudio> loaded() {
    std::unique_ptr<KAudio> a(new KAudio);
    EXPECT_TRUE(a->loadStream(path.c_str()));
    a->setVolume(100);
    return a;
  }

  // Renders `frames` frames and compares them with pcm() from frame `from`.
  static void expectHeard(const std::vector<int16_t> &source, long from, long frames, const char *what) {
    Pcm p = render((int)frames);
    long at = firstDifference(heard(source, from, frames), p.s);
    EXPECT_EQ(-1, at) << what << ": first difference at frame " << at;
  }

  std::string path;
};

TEST_F(KAudioStream, OneShotPlaysTwoSilentBuffersThenTheFileThenEnds) {
  auto a = loaded();
  a->resume();
  EXPECT_FALSE(a->isPlaying()) << "loaded, not played";
  a->playStream(false);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_EQ(0, render(2 * kBufferFrames).soundingFrames()) << "two silent buffers open the play";
  // The stream's buffers, the last one partly silent, heard whole.
  long frames = buffersFor(pcmFrames()) * kBufferFrames;
  expectHeard(pcm(), 0, frames, "stream");
  EXPECT_TRUE(a->isPlaying()) << "the last buffer has only just ended";
  render(1);
  EXPECT_FALSE(a->isPlaying()) << "the switch after the last buffer ends the play";
  EXPECT_EQ(0, render(3 * kBufferFrames).soundingFrames());
  a->pause();
  a->resume();
  EXPECT_FALSE(a->isPlaying()) << "a resume does not bring an ended play back";
}

TEST_F(KAudioStream, LoopingStartsAgainAfterTheSilenceThatEndsItsLastBuffer) {
  auto a = loaded();
  a->playStream(true);
  render(2 * kBufferFrames);
  long round = buffersFor(pcmFrames()) * kBufferFrames;
  for (int pass = 0; pass < 2; pass++) expectHeard(pcm(), 0, round, pass ? "second round" : "first round");
  EXPECT_TRUE(a->isPlaying());
  a->stopStream();
  a->resume();
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(0, render(3 * kBufferFrames).soundingFrames()) << "a stop silences at once";
}

TEST_F(KAudioStream, PlayAfterStopOrDuringPlayStartsFromTheBeginning) {
  auto a = loaded();
  a->playStream(false);
  render(5 * kBufferFrames + 300);
  a->stopStream();
  a->playStream(false);
  EXPECT_EQ(0, render(2 * kBufferFrames).soundingFrames());
  expectHeard(pcm(), 0, 3 * kBufferFrames + 100, "after stop");
  // A play while one runs replaces it: one cycle, from the start.
  a->playStream(true);
  EXPECT_EQ(0, render(2 * kBufferFrames).soundingFrames());
  expectHeard(pcm(), 0, 4 * kBufferFrames, "replayed");
}

TEST_F(KAudioStream, PauseHoldsItAndResumeGoesOnWhereItStopped) {
  auto a = loaded();
  a->playStream(false);
  render(2 * kBufferFrames);
  expectHeard(pcm(), 0, 1500, "before pause");
  a->pause();
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(0, render(3 * kBufferFrames).soundingFrames());
  a->resume();
  EXPECT_TRUE(a->isPlaying());
  expectHeard(pcm(), 1500, 3 * kBufferFrames, "after resume");
  // A play from a paused channel starts as any other.
  a->pause();
  a->playStream(false);
  EXPECT_EQ(0, render(2 * kBufferFrames).soundingFrames());
  expectHeard(pcm(), 0, kBufferFrames, "played from pause");
}

TEST_F(KAudioStream, MusicVolumeReachesItAtTheNextSwitch) {
  auto a = loaded();
  a->playStream(true);
  render(3 * kBufferFrames + 200);
  KAudio::setGlobalVolume(50, 100);
  expectHeard(pcm(), kBufferFrames + 200, kBufferFrames - 200, "rest of the buffer, still at full level");
  Pcm next = render(kBufferFrames);
  for (int f = 0; f < kBufferFrames; f++) {
    ASSERT_EQ(atLevel(pcm()[2 * (2 * kBufferFrames + f)], 127), next.left(f)) << "frame " << f;
    ASSERT_EQ(atLevel(pcm()[2 * (2 * kBufferFrames + f) + 1], 127), next.right(f)) << "frame " << f;
  }
}

TEST_F(KAudioStream, MemoryImageBelongsToTheObject) {
  std::unique_ptr<KAudio> a(new KAudio);
  uint8_t *bytes = (uint8_t *)malloc(ogg().size());
  memcpy(bytes, ogg().data(), ogg().size());
  ASSERT_TRUE(a->loadStreamFromMemory(bytes, (long)ogg().size()));
  // The caller's bytes are gone before the first refill reads the image.
  memset(bytes, 0x5A, ogg().size());
  free(bytes);
  a->setVolume(100);
  a->playStream(false);
  render(2 * kBufferFrames);
  expectHeard(pcm(), 0, buffersFor(pcmFrames()) * kBufferFrames, "from memory");
  render(1);
  EXPECT_FALSE(a->isPlaying());

  struct Case {
    const void *data;
    long size;
  } refused[] = {{ogg().data(), 0}, {nullptr, (long)ogg().size()}, {ogg().data(), -5}};
  for (const Case &c : refused) {
    EXPECT_FALSE(a->loadStreamFromMemory(c.data, c.size)) << "size " << c.size;
    a->playStream(false);
    EXPECT_FALSE(a->isPlaying()) << "size " << c.size;
  }
  EXPECT_EQ(0, render(4 * kBufferFrames).soundingFrames());
}

TEST_F(KAudioStream, FilesThatAreNotOggVorbisAreRefused) {
  std::mt19937 gen(5);
  std::vector<uint8_t> noise(20000);
  for (uint8_t &b : noise) b = (uint8_t)gen();
  std::vector<uint8_t> wave = makeWave(WaveSpec(), dc16(4000, 1000));
  std::vector<uint8_t> headerOnly(ogg().begin(), ogg().begin() + 40);
  // Damaged setup headers, which the decoder takes and then divides by zero
  // on: the first codebook (8 entries of 1 value, code lengths one by one
  // from bit 2 of its byte 16) made of no values, with codes made shorter
  // (more codes than can be told apart) and longer (patterns that mean
  // nothing). Each page checksum is made right again.
  const std::vector<uint8_t> &good = ogg();
  const uint8_t setupStart[] = {5, 'v', 'o', 'r', 'b', 'i', 's'};
  size_t setup = std::search(good.begin(), good.end(), setupStart, setupStart + 7) - good.begin();
  ASSERT_LT(setup + 20, good.size());
  ASSERT_EQ(1, good[setup + 11] | good[setup + 12] << 8) << "the encoder's first codebook changed";
  ASSERT_EQ(0, good[setup + 16] & 3) << "the encoder's first codebook changed";
  auto damaged = [&](size_t at, std::vector<uint8_t> values) {
    std::vector<uint8_t> b = good;
    for (size_t i = 0; i < values.size(); i++) b[setup + at + i] = values[i];
    repairOggChecksums(b);
    return b;
  };
  struct Case {
    const char *name;
    std::string path;
    bool damagedSetup = false;  // refused by sample loads too
  } cases[] = {
      {"random bytes", writeFile("noise.ogg", noise)},
      {"empty file", writeFile("empty.ogg", {})},
      {"missing file", tempPath("missing.ogg")},
      {"WAVE file", writeFile("tone.wav", wave)},
      {"cut after 40 bytes", writeFile("cut.ogg", headerOnly)},
      {"codebook of no values", writeFile("nodim.ogg", damaged(11, {0, 0})), true},
      {"codes too short", writeFile("overfull.ogg", damaged(17, {0, 0})), true},
      {"codes too long", writeFile("underfull.ogg", damaged(17, {0xFF, 0xFF})), true},
  };
  for (const Case &c : cases) {
    KAudio a;
    EXPECT_FALSE(a.loadStream(c.path.c_str())) << c.name;
    a.playStream(true);
    EXPECT_FALSE(a.isPlaying()) << c.name;
    if (c.damagedSetup) {
      KAudio sample;
      EXPECT_FALSE(sample.loadSample(c.path.c_str(), 100, false, 1)) << c.name;
    }
    std::vector<uint8_t> bytes = readFile(c.path);
    if (!bytes.empty()) {
      EXPECT_FALSE(a.loadStreamFromMemory(bytes.data(), (long)bytes.size())) << c.name;
    }
    remove(c.path.c_str());
  }
  EXPECT_EQ(0, render(2 * kBufferFrames).soundingFrames());
  KAudio a;
  EXPECT_FALSE(a.loadStream(nullptr));
}

// The decoder is given only the Vorbis stream's pages: woven out of a file
// with another stream, they are the Vorbis file again, byte for byte.
TEST_F(KAudioStream, OnlyTheVorbisStreamsPagesAreKept) {
  std::vector<uint8_t> woven = soundgen::multiplexed(ogg(), 60000);
  ASSERT_GT(woven.size(), ogg().size() + 60000) << "the other stream is there";
  snd::OggImage image;
  char error[256] = "";
  ASSERT_EQ(snd::oggMade, snd::oggImageFromMemory(woven.data(), woven.size(), image, error, sizeof error)) << error;
  std::vector<uint8_t> kept(image.data, image.data + image.size);
  free(image.data);
  EXPECT_TRUE(kept == ogg()) << kept.size() << " bytes kept of " << woven.size();
}

// Ogg page starts ("OggS") in a file.
std::vector<size_t> pageOffsets(const std::vector<uint8_t> &b) {
  std::vector<size_t> at;
  for (size_t i = 0; i + 4 <= b.size(); i++)
    if (memcmp(&b[i], "OggS", 4) == 0) at.push_back(i);
  return at;
}

// Hostile Ogg files, built here: each is loaded as a stream from a file and
// from memory and as a sample, and every load answers (the test command's
// timeout is the only clock). Refused files leave a reason and nothing
// playing; files with junk around their pages play their pages.
TEST_F(KAudioStream, HostileOggFilesAreRefusedOrPlayTheirPages) {
  std::vector<uint8_t> zeroTail = ogg();
  zeroTail.resize(zeroTail.size() + (16u << 20), 0);
  std::vector<size_t> pages = pageOffsets(ogg());
  ASSERT_GE(pages.size(), 3u) << "two header pages and audio";
  std::vector<uint8_t> zeroGap = ogg();
  zeroGap.insert(zeroGap.begin() + (long)pages[2], 1u << 20, 0);
  // Two chained sections, the second with codebooks of the given sizes: the
  // decoder builds them in the output's thread when play reaches them.
  auto chained = [](const std::vector<long> &books) {
    std::vector<uint8_t> first = soundgen::vorbisWithCodebooks({16, 16}, 200, 1);
    std::vector<uint8_t> second = soundgen::vorbisWithCodebooks(books, 200, 2);
    first.insert(first.end(), second.begin(), second.end());
    return first;
  };
  // A page start every 32 bytes, each announcing a page of some 50 KB whose
  // checksum is wrong: the Ogg library's page reader checksums each one
  // whole (1 MB: 4 s).
  auto falseStarts = [](size_t bytes) {
    std::vector<uint8_t> b(bytes, 0xFF);
    for (size_t i = 0; i + 27 <= bytes; i += 32) {
      memcpy(&b[i], "OggS", 4);
      b[i + 4] = 0;
    }
    return b;
  };
  std::vector<uint8_t> wrapped = falseStarts(256 << 10);
  wrapped.insert(wrapped.end(), ogg().begin(), ogg().end());
  std::vector<uint8_t> after = falseStarts(256 << 10);
  wrapped.insert(wrapped.end(), after.begin(), after.end());
  std::vector<float> noise(2 * 20000);
  std::mt19937 gen(3);
  for (float &v : noise) v = std::uniform_real_distribution<float>(-0.5f, 0.5f)(gen);
  auto shaped = [](const soundgen::VorbisShape &shape) { return soundgen::vorbisWithShape(shape, 2000); };
  struct Row {
    const char *name;
    std::vector<uint8_t> bytes;
    bool loads;
    bool playsTheTestStream;
    const char *says = "";  // in the reason for a refusal
  } rows[] = {
      // The decoder built it on its stack: the process died.
      {"one codebook of 2^20 entries", soundgen::vorbisWithCodebooks({1 << 20}, 10), false, false},
      // The decoder took 1.2 GB and 20 s.
      {"256 codebooks of 2^19 entries", soundgen::vorbisWithCodebooks(std::vector<long>(256, 1 << 19), 10), false,
       false},
      // The check kept a stream state for each: 250 MB.
      {"20000 streams that only begin", soundgen::oggBeginningsOnly(20000), false, false},
      {"small codebooks, silence", soundgen::vorbisWithCodebooks({16, 16}, 2000), true, false},
      // Building them held the sound up for 80 ms.
      {"a section whose setup outgrows any encoder's", chained(std::vector<long>(16, 4096)), false, false},
      {"a section at the limits", chained({1 << 14, 1 << 14}), true, false},
      // The limits leave room for what real files hold.
      {"the encoder at its highest quality", soundgen::encodeOgg(noise, 2, 0x4849, 1.0f, "high"), true, false},
      {"the encoder at its lowest quality", soundgen::encodeOgg(noise, 2, 0x4C4F, -0.1f, "low"), true, false},
      // A download that stopped half way: the decoder's time grew faster
      // than the tail (128 MB: 10 s).
      {"16 MB of zeros after the last page", zeroTail, true, true},
      {"1 MB of zeros between two pages", zeroGap, true, true},
      {"1 MB of false page starts", falseStarts(1 << 20), false, false},
      // The decoder set aside memory for every comment counted: 33 MB of
      // empty comments took 425 MB. Cover art kept as a comment still loads.
      {"a million empty comments", soundgen::vorbisWithComments(1 << 20, 0, 10), false, false},
      {"a comment header of 17 MB", soundgen::vorbisWithComments(1, 17 << 20, 10), false, false},
      {"two comments of 2 MB", soundgen::vorbisWithComments(2, 2 << 20, 10), true, false},
      {"the stream between false page starts", wrapped, true, true},
      {"the stream woven with another stream's pages", soundgen::multiplexed(ogg(), 60000), true, true},
      // What every block costs, however small its packet.
      {"floor 0 of order 255", shaped({1, 11, 255, 0, 1, 1}), false, false, "floor 0 of a higher order"},
      {"255 channels of 2048", shaped({255, 11, 0, 0, 1, 1}), false, false, "channels times block size"},
      {"a residue of 4096 partitions a block", shaped({1, 13, 0, 4096, 1, 1}), false, false, "more partitions"},
      {"a residue of 64 classifications", shaped({1, 11, 0, 1024, 16, 64}), false, false, "more classifications"},
      {"every block's cost at the limits", shaped({1, 13, 64, 4096, 4, 16}), true, false},
      // Found by fuzzing: a setup packet that ends inside a residue's
      // cascade, after the flag that says more bits follow. The check
      // shifted the failed read's -1 (undefined behaviour).
      {"a setup cut short after a cascade's flag", shaped({1, 11, 0, 64, 16, 8, 0}), false, false,
       "not an Ogg Vorbis file"},
      {"a setup cut short 3 bits after a cascade's flag", shaped({1, 11, 0, 64, 16, 8, 3}), false, false,
       "not an Ogg Vorbis file"},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    std::string file = writeFile("hostile.ogg", r.bytes);
    KAudio fromFile, fromMemory, sample;
    EXPECT_EQ(r.loads, fromFile.loadStream(file.c_str()));
    EXPECT_EQ(r.loads, fromMemory.loadStreamFromMemory(r.bytes.data(), (long)r.bytes.size()));
    EXPECT_EQ(r.loads, sample.loadSample(file.c_str(), 100, false, 1));
    remove(file.c_str());
    for (KAudio *a : {&fromFile, &fromMemory, &sample}) {
      if (r.loads) {
        EXPECT_STREQ("", a->errorText());
      } else {
        EXPECT_STRNE("", a->errorText()) << "a refused load says why";
        EXPECT_NE(nullptr, strstr(a->errorText(), r.says)) << a->errorText();
      }
    }
    if (!r.loads) {
      fromFile.playStream(false);
      sample.playSample();
      EXPECT_FALSE(fromFile.isPlaying());
      EXPECT_FALSE(sample.isPlaying());
      continue;
    }
    for (KAudio *a : {&fromFile, &fromMemory}) {
      a->setVolume(100);
      a->playStream(false);
      render(2 * kBufferFrames);
      if (r.playsTheTestStream) expectHeard(pcm(), 0, buffersFor(pcmFrames()) * kBufferFrames, r.name);
      else  // as long as the longest of them, 2000 packets of 128 frames in mono
        render(2000 * 128 + 4 * 2048);
      render(1);
      EXPECT_FALSE(a->isPlaying()) << "it ends";
    }
  }
}

// A file larger than any the engine takes is refused before it is read.
TEST_F(KAudioStream, FileOverTwoGigabytesIsRefusedUnread) {
  std::string file = writeFile("huge.ogg", ogg());
  ASSERT_EQ(0, truncate(file.c_str(), (off_t)3 << 30));  // sparse: nothing is written
  KAudio stream, sample;
  EXPECT_FALSE(stream.loadStream(file.c_str()));
  EXPECT_STRNE("", stream.errorText());
  EXPECT_FALSE(sample.loadSample(file.c_str(), 100, false, 1));
  EXPECT_STRNE("", sample.errorText());
  remove(file.c_str());
}


TEST_F(KAudioStream, ACorruptPageCostsOneSilentBufferThenPlayGoesOn) {
  // Long enough for several audio pages.
  std::vector<uint8_t> damaged = makeStream(3.0);
  std::vector<size_t> pages = pageOffsets(damaged);
  ASSERT_GT(pages.size(), 4u) << "two header pages and three of audio at least";
  size_t page = pages[pages.size() - 2]; // an audio page with one after it
  damaged[page + 27 + damaged[page + 26] + 20] ^= 0xFF; // a byte of its body: the checksum fails
  long errorAt;
  std::vector<int16_t> direct = decodeAll(damaged, &errorAt);
  ASSERT_GT(errorAt, 3 * kBufferFrames) << "vorbisfile reports the lost page";

  KAudio a;
  ASSERT_TRUE(a.loadStreamFromMemory(damaged.data(), (long)damaged.size()));
  a.setVolume(100);
  a.playStream(false);
  render(2 * kBufferFrames);
  // The buffers before the fault as decoded, the one that met it silent,
  // then on from the fault.
  long before = errorAt / kBufferFrames * kBufferFrames;
  expectHeard(direct, 0, before, "before the fault");
  EXPECT_EQ(0, render(kBufferFrames).soundingFrames()) << "the buffer that met the fault";
  long rest = (long)direct.size() / 2 - errorAt;
  expectHeard(direct, errorAt, rest, "after the fault");
  // Silence to the end of the buffer where the decoder met the end (the
  // next whole one when the sound filled its last buffer exactly), then the
  // play is over.
  EXPECT_EQ(0, render(kBufferFrames - rest % kBufferFrames).soundingFrames());
  EXPECT_TRUE(a.isPlaying());
  render(1);
  EXPECT_FALSE(a.isPlaying()) << "it still ends";
}

TEST_F(KAudioStream, AStreamWithNoSoundLeftKeepsTimeAndStaysTruthful) {
  // Every audio page damaged: the headers open, every refill finds nothing.
  std::vector<uint8_t> damaged = makeStream(3.0);
  std::vector<size_t> pages = pageOffsets(damaged);
  ASSERT_GT(pages.size(), 4u);
  for (size_t k = 2; k < pages.size(); k++) damaged[pages[k] + 27 + damaged[pages[k] + 26] + 20] ^= 0xFF;
  KAudio a;
  ASSERT_TRUE(a.loadStreamFromMemory(damaged.data(), (long)damaged.size()));
  a.setVolume(100);
  // Looping: each buffer of silence takes its own time (a render returns),
  // and the play goes on as asked until stopped.
  a.playStream(true);
  EXPECT_EQ(0, render(40 * kBufferFrames).soundingFrames());
  EXPECT_TRUE(a.isPlaying());
  a.stopStream();
  EXPECT_FALSE(a.isPlaying());
  // Once: over after the buffer that met the end.
  a.playStream(false);
  render(3 * kBufferFrames);
  EXPECT_TRUE(a.isPlaying());
  render(1);
  EXPECT_FALSE(a.isPlaying());
}

TEST_F(KAudioStream, ChainedSectionInAnotherFormatPlaysWithoutHarm) {
  // A stereo section followed by a mono one: the play keeps the first
  // section's format, so how the rest sounds is not checked; it must play
  // through and end.
  std::vector<float> mono(30000);
  for (size_t i = 0; i < mono.size(); i++) mono[i] = (float)(0.3 * std::sin(i * 0.05));
  std::vector<uint8_t> chained = ogg(), second = soundgen::encodeOgg(mono, 0x6E6F);
  chained.insert(chained.end(), second.begin(), second.end());
  KAudio a;
  ASSERT_TRUE(a.loadStreamFromMemory(chained.data(), (long)chained.size()));
  a.setVolume(100);
  a.playStream(false);
  render(2 * kBufferFrames);
  expectHeard(pcm(), 0, pcmFrames() - pcmFrames() % kBufferFrames, "first section");
  render(4 * kBufferFrames + (int)mono.size());
  EXPECT_FALSE(a.isPlaying());
}

// Bytes the C library's allocator holds for the program (heap and mapped
// blocks); -1 where a sanitizer's allocator stands in for it.
long heldBytes() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return -1;
#else
  struct mallinfo2 m = mallinfo2();
  return (long)(m.uordblks + m.hblkhd);
#endif
}

TEST_F(KAudioStream, ASampleLoadedOverAStreamReleasesTheStreamsImage) {
  // A large image: loud noise at the encoder's highest quality, every byte
  // of it pages that the image keeps.
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> loud(-0.8f, 0.8f);
  std::vector<float> noise(2 * (size_t)soundgen::kRate * 20);
  for (float &v : noise) v = loud(gen);
  std::vector<uint8_t> big = soundgen::encodeOgg(noise, 2, 0x4E4F, 1.0f, "noise");
  ASSERT_GT(big.size(), 1u << 20);
  KAudio a;
  ASSERT_TRUE(a.loadStreamFromMemory(big.data(), (long)big.size()));
  a.setVolume(100);
  a.playStream(true);
  render(2 * kBufferFrames);
  EXPECT_GT(render(kBufferFrames).soundingFrames(), 0);
  long holding = heldBytes();
  ASSERT_TRUE(a.loadSample(dataFile("wall.ogg").c_str(), 100, false, 1));
  if (holding >= 0) {
    EXPECT_GT(holding - heldBytes(), (long)big.size() * 3 / 4) << "the image went with the stream";
  }
  a.playStream(true); // not a stream any more: ignored
  EXPECT_FALSE(a.isPlaying());
  a.playSample();
  EXPECT_GT(render(8000).soundingFrames(), 0);
  EXPECT_TRUE(a.loadStream(path.c_str())) << "and a stream loads over the sample again";
}

// ---- the memory source --------------------------------------------------------

TEST(MemorySource, ReadAndSeekArithmetic) {
  uint8_t image[100];
  for (int i = 0; i < 100; i++) image[i] = (uint8_t)i;
  struct Read {
    uint32_t pos;
    size_t size, count;
    long result;
    uint32_t posAfter;
  } reads[] = {
      {0, 1, 10, 10, 10},   {95, 1, 10, 5, 100},        // past the end: what is left
      {90, 1, 10, 10, 100}, {100, 1, 10, 0, 100},       // at the end: 0
      {150, 1, 1, 0, 150},  {0, 4, 5, 20, 20},          // items of 4 bytes
      {0, 1, 0x80000000u, -1, 0},                       // too large for a signed count
  };
  for (const Read &r : reads) {
    uint8_t out[128] = {};
    uint32_t pos = r.pos;
    EXPECT_EQ(r.result, snd::memoryRead(image, 100, pos, out, r.size, r.count)) << "read at " << r.pos;
    EXPECT_EQ(r.posAfter, pos) << "read at " << r.pos;
    if (r.result > 0) {
      EXPECT_EQ(0, memcmp(out, image + r.pos, (size_t)r.result));
    }
  }

  struct Seek {
    uint32_t pos;
    int64_t offset;
    int whence;
    uint32_t posAfter;
  } seeks[] = {
      {50, 0, 2, 100},   {50, -10, 2, 90},  {50, 10, 2, 100}, // from the end
      {50, 20, 0, 20},   {50, 100, 0, 100}, {50, 250, 0, 100}, // from the start
      {50, -1, 0, 100},                                        // before the start: held at the end
      {50, 30, 1, 80},   {50, -60, 1, 100}, {50, -50, 1, 0},    // from the position
      {50, 0x100000005LL, 0, 5},                               // low 32 bits only
      {50, 7, 3, 50},                                          // unknown whence: no move
  };
  for (const Seek &s : seeks) {
    uint32_t pos = s.pos;
    EXPECT_EQ(0, snd::memorySeek(100, pos, s.offset, s.whence)) << s.offset << " whence " << s.whence;
    EXPECT_EQ(s.posAfter, pos) << s.offset << " whence " << s.whence;
  }
}

// ---- the music piece ------------------------------------------------------------

TEST(StreamMusic, PieceIsLongStereoMusicMadeTheSameEachTime) {
  std::vector<uint8_t> made = soundgen::makeMusic();
  ASSERT_FALSE(made.empty());
#ifdef QUARVEL_MUSIC_FILE
  EXPECT_TRUE(made == readFile(QUARVEL_MUSIC_FILE)) << "the build's piece differs from a fresh one";
#endif
  VectorSource src{&made};
  ov_callbacks cb = {VectorSource::read, VectorSource::seek, nullptr, VectorSource::tell};
  OggVorbis_File vf;
  ASSERT_EQ(0, ov_open_callbacks(&src, &vf, nullptr, 0, cb));
  EXPECT_EQ(2, ov_info(&vf, -1)->channels);
  EXPECT_EQ(44100, ov_info(&vf, -1)->rate);
  EXPECT_GE(ov_time_total(&vf, -1), 20.0);
  ov_clear(&vf);
  float peak = 0;
  for (float s : soundgen::synthMusic()) peak = std::max(peak, std::abs(s));
  EXPECT_GT(peak, 0.3f);
  EXPECT_LT(peak, 0.99f) << "clipped";
}

} // namespace
