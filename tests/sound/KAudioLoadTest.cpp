// Loading: WAVE files of each kind reach the output with the right samples,
// Ogg Vorbis decodes whole, and bad files give false without harm.

#include <random>

#include "SoundFixtures.h"

using namespace soundtest;

namespace {

class KAudioLoad : public PullMode {
protected:
  // Writes the bytes under the given name, loads them with volume 100, no loop and the last
  // argument 1, and deletes the file whatever the result, so no case leaves a file behind.
  bool loadFile(KAudio &a, const std::string &name, const std::vector<uint8_t> &bytes) {
    std::string path = writeFile(name, bytes);
    bool ok = a.loadSample(path.c_str(), 100, false, 1);
    remove(path.c_str());
    return ok;
  }
};

// Three interleaved left/right frames at the 16-bit extremes; rendering four frames checks one
// frame past the end, which must be silent.
TEST_F(KAudioLoad, SixteenBitStereoReachesTheOutputSampleForSample) {
  WaveSpec spec;
  spec.channels = 2;
  std::vector<int16_t> frames = {1000, -1000, 32767, -32768, 0x1234, -0x1234};
  auto a = load(makeWave(spec, pcm16(frames)));
  a->playSample();
  Pcm p = render(4);
  for (int f = 0; f < 3; f++) {
    EXPECT_EQ(atLevel(frames[2 * f], 255), p.left(f)) << "frame " << f;
    EXPECT_EQ(atLevel(frames[2 * f + 1], 255), p.right(f)) << "frame " << f;
  }
  EXPECT_EQ(0, p.left(3));
}

// Eight-bit WAVE samples are unsigned around 128, so each is expected as (byte - 128) * 256: 255
// gives 32512 and 0 gives -32768. Mono output must match on both sides.
TEST_F(KAudioLoad, EightBitMonoIsHandedOverUnchanged) {
  WaveSpec spec;
  spec.bits = 8;
  std::vector<uint8_t> data = {128, 255, 0, 200, 129};
  auto a = load(makeWave(spec, data));
  a->playSample();
  Pcm p = render(6);
  for (int f = 0; f < 5; f++) {
    EXPECT_EQ(atLevel((data[f] - 128) * 256, 255), p.left(f)) << "frame " << f;
    EXPECT_EQ(p.left(f), p.right(f));
  }
}

// The header claims a million data bytes but the file holds 200 plus one odd byte. Exactly the 100
// whole frames must sound, with nothing read past the end and no half sample.
TEST_F(KAudioLoad, DataRunningPastTheFileOrOddInLengthPlaysWhatIsThere) {
  WaveSpec spec;
  spec.declaredLength = 1000000;
  std::vector<uint8_t> data = dc16(100, 4000);
  data.push_back(0x7F); // a lone last byte: no whole sample
  auto a = load(makeWave(spec, data));
  a->playSample();
  EXPECT_EQ(100, render(1000).soundingFrames());
}

// The decoder is picked by the path, not the content. "a.OGG" holding Ogg fails and holding WAVE
// loads, "a.ogg.bak" holding Ogg loads, and "a.ogg" holding WAVE fails.
TEST_F(KAudioLoad, OnlyAPathHoldingLowerCaseDotOggIsReadAsOggVorbis) {
  std::vector<uint8_t> ogg = readFile(dataFile("wall.ogg"));
  std::vector<uint8_t> wave = makeWave(WaveSpec(), dc16(100, 1000));
  ASSERT_FALSE(ogg.empty());
  struct Case {
    const char *name;
    const std::vector<uint8_t> *bytes;
    bool loads;
  } cases[] = {
      {"a.ogg", &ogg, true},      {"a.OGG", &ogg, false}, {"a.OGG", &wave, true},
      {"a.ogg.bak", &ogg, true},  {"a.ogg", &wave, false}, {"a.wav", &wave, true},
  };
  for (const Case &c : cases) {
    KAudio a;
    EXPECT_EQ(c.loads, loadFile(a, c.name, *c.bytes)) << c.name;
  }
}

// One second is rendered. At 44100 frames a second, 0.16 s is 7056 frames, so playing must have
// stopped and the last non-zero frame must fall within 100 of that.
TEST_F(KAudioLoad, OggVorbisDecodesWholeAndPlaysForItsLength) {
  KAudio a;
  std::string path = dataFile("break.ogg");
  ASSERT_TRUE(a.loadSample(path.c_str(), 100, false, 2));
  a.playSample();
  Pcm p = render(44100);
  EXPECT_FALSE(a.isPlaying());
  // break.ogg lasts 0.16 s (7056 frames) and is not silent.
  int last = 0, peak = 0;
  for (int f = 0; f < p.frames(); f++) {
    if (p.left(f) != 0) last = f;
    peak = std::max(peak, std::abs(p.left(f)));
  }
  EXPECT_NEAR(7056, last, 100);
  EXPECT_GT(peak, 4000);
}

TEST_F(KAudioLoad, BadFilesGiveFalseAndLeaveNothingToPlay) {
  std::vector<uint8_t> good = makeWave(WaveSpec(), dc16(100, 1000));
  // Patch fields of the standard 44-byte WAVE header in little-endian order: channels at 22, rate
  // at 24, bits at 34, the "fmt " tag at 12 and "data" at 36.
  auto withField = [&](size_t offset, uint16_t value) {
    std::vector<uint8_t> b = good;
    b[offset] = value & 0xFF;
    b[offset + 1] = value >> 8;
    return b;
  };
  auto withRate = [&](uint32_t rate) {
    std::vector<uint8_t> b = good;
    for (int i = 0; i < 4; i++) b[24 + i] = (rate >> (8 * i)) & 0xFF;
    return b;
  };
  std::vector<uint8_t> noFmt = good;
  noFmt[12] = 'x';
  std::vector<uint8_t> noData = good;
  noData[36] = 'x';
  std::vector<uint8_t> zeroLength = makeWave(WaveSpec(), {});
  // Keeps the header up to the data chunk and adds the "data" tag with one length byte, so the
  // chunk header runs past the end of the file.
  std::vector<uint8_t> tagAtEnd(good.begin(), good.begin() + 36);
  tagAtEnd.insert(tagAtEnd.end(), {'d', 'a', 't', 'a', 0x10});
  std::vector<uint8_t> random(4096);
  // A fixed seed makes the random bytes, and so the expected error, the same on every run.
  std::mt19937 gen(5);
  for (auto &b : random) b = (uint8_t)gen();
  std::vector<uint8_t> ogg = readFile(dataFile("break.ogg"));
  std::vector<uint8_t> brokenOgg(ogg.begin(), ogg.begin() + 200);
  std::vector<uint8_t> scrambledOgg = ogg;
  for (size_t i = 60; i < scrambledOgg.size(); i++) scrambledOgg[i] ^= 0x5A;
  // Found by fuzzing: the last page turned into the first of another
  // stream (new serial number, start flag), checksums intact. vorbisfile
  // refused it, leaking 8 bytes of its own (see tests/lsan.supp); now the
  // page of the other stream is left out, and the Vorbis stream before it
  // is headers without sound.
  std::vector<uint8_t> secondStream = ogg;
  // Finds the last Ogg page. Byte 5 is its header type, set to the start-of-stream flag, and byte
  // 14 lies in the serial number. The checksums are then recomputed so the page is not rejected as
  // corrupt.
  size_t last = 0;
  for (size_t i = 0; i + 4 <= ogg.size(); i++)
    if (memcmp(&ogg[i], "OggS", 4) == 0) last = i;
  secondStream[last + 5] = 2;
  secondStream[last + 14] ^= 1;
  repairOggChecksums(secondStream);

  // The message for headers that parse but describe a channel count, bit depth or rate the output
  // does not take.
  const char *header = "can't create sound header ( makeSoundHandle ) ";
  struct Case {
    const char *what;
    const char *name;
    std::vector<uint8_t> bytes;
    const char *says;  // errorText afterwards
  } cases[] = {
      {"empty", "e.wav", {}, "can't read file ( readFileToMemory ) "},
      {"truncated in the format record", "t.wav", std::vector<uint8_t>(good.begin(), good.begin() + 30),
       "no fmt chunk ( parseWave ) "},
      {"\"data\" header past the end", "d.wav", tagAtEnd, "no sound data ( parseWave ) "},
      {"no \"fmt \"", "f.wav", noFmt, "no fmt chunk ( parseWave ) "},
      {"no \"data\"", "n.wav", noData, "no sound data ( parseWave ) "},
      {"data length 0", "z.wav", zeroLength, "no sound data ( parseWave ) "},
      {"zero channels", "c.wav", withField(22, 0), header},
      {"three channels", "c3.wav", withField(22, 3), header},
      {"24-bit", "b.wav", withField(34, 24), header},
      {"rate 0", "r.wav", withRate(0), header},
      {"negative rate", "r2.wav", withRate(0x80000000u), header},
      {"random bytes", "x.wav", random, "no fmt chunk ( parseWave ) "},
      {"random bytes as Ogg", "x.ogg", random, "not an Ogg Vorbis file ( loadOggSample ) "},
      {"Ogg cut after its first header", "h.ogg", brokenOgg, "not an Ogg Vorbis file ( loadOggSample ) "},
      {"Ogg with scrambled pages", "s.ogg", scrambledOgg, "not an Ogg Vorbis file ( loadOggSample ) "},
      {"Ogg whose last page starts another stream", "2.ogg", secondStream, "no sound data ( loadOggSample ) "},
  };
  // Each refusal must set exactly the expected message and leave playSample with nothing to play.
  for (const Case &c : cases) {
    KAudio a;
    EXPECT_FALSE(loadFile(a, c.name, c.bytes)) << c.what;
    EXPECT_STREQ(a.errorText(), c.says) << c.what;
    a.playSample();
    EXPECT_FALSE(a.isPlaying()) << c.what;
  }
  // Reuses one object across a missing file, a folder and a null name; each must set its own
  // message.
  KAudio a;
  EXPECT_FALSE(a.loadSample(tempPath("missing.wav").c_str(), 100, false, 1));
  EXPECT_STREQ(a.errorText(), "can't read file ( readFileToMemory ) ");
  EXPECT_FALSE(a.loadSample(testing::TempDir().c_str(), 100, false, 1)) << "a folder";
  EXPECT_STREQ(a.errorText(), "can't read file ( readFileToMemory ) ");
  EXPECT_FALSE(a.loadSample(nullptr, 100, false, 1));
  EXPECT_STREQ(a.errorText(), "no file name ( loadSample ) ");
  EXPECT_EQ(0, render(1000).soundingFrames());
  // A good load leaves no complaint behind.
  EXPECT_TRUE(loadFile(a, "g.wav", good));
  EXPECT_STREQ(a.errorText(), "");
}

// The old sound is playing when the four-byte "RIFF" file is refused. The refusal must stop it,
// and a later playSample must find nothing left to play.
TEST_F(KAudioLoad, AFailedLoadAfterAGoodOneSilencesTheOldSound) {
  auto a = load(makeWave(WaveSpec(), dc16(5000, 1000)), 100, true);
  a->playSample();
  render(10);
  std::string path = writeFile("bad.wav", {'R', 'I', 'F', 'F'});
  EXPECT_FALSE(a->loadSample(path.c_str(), 100, false, 1));
  EXPECT_FALSE(a->isPlaying());
  a->playSample();
  EXPECT_EQ(0, render(100).soundingFrames());
}

} // namespace
