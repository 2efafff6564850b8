// How each family broke the player this engine used before (DUMB 0.9.3)
// is said beside it; the engine now plays modules through libopenmpt.
#include "Hostile.h"

#include <algorithm>
#include <cstring>

#include "ModGen.h"

namespace modgen {

namespace {

// The offset of the nth (from 0) occurrence of a four-byte tag, or the
// file's size.
size_t tag(const std::vector<uint8_t> &b, const char *t, int nth) {
  for (size_t i = 0; i + 4 <= b.size(); i++)
    if (memcmp(&b[i], t, 4) == 0 && nth-- == 0) return i;
  return b.size();
}

uint32_t le(const std::vector<uint8_t> &b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; i--) v = v << 8 | b.at(at + i);
  return v;
}

void putLe32(std::vector<uint8_t> &b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b.at(at + i) = (uint8_t)(v >> (8 * i));
}

// Bits written low bit first, as Impulse Tracker's unpacker reads them.
struct BitWriter {
  std::vector<uint8_t> bytes;
  int used = 8;
  void put(uint32_t value, int width) {
    for (int i = 0; i < width; i++) {
      if (used == 8) {
        bytes.push_back(0);
        used = 0;
      }
      bytes.back() |= (uint8_t)(((value >> i) & 1) << used++);
    }
  }
};

} // namespace

// 8-bit samples only (what the generator writes): every value goes as a
// 9-bit difference from the one before, which the unpacker reads without a
// change of width; the sum starts again with each block.
std::vector<uint8_t> packItSamples(const std::vector<uint8_t> &it, uint32_t blockSamples) {
  std::vector<uint8_t> out = it;
  size_t table = 0xC0 + le(it, 0x20, 2) + 4 * le(it, 0x22, 2);
  for (uint32_t s = 0; s < le(it, 0x24, 2); s++) {
    size_t at = le(it, table + 4 * s, 4);
    if (!(it.at(at + 0x12) & 1) || (it.at(at + 0x12) & 2)) continue;
    uint32_t length = le(it, at + 0x30, 4), data = le(it, at + 0x48, 4);
    out.at(at + 0x12) |= 8;
    putLe32(out, at + 0x48, (uint32_t)out.size());
    for (uint32_t from = 0; from < length; from += blockSamples) {
      BitWriter bits;
      uint8_t last = 0;
      for (uint32_t i = from; i < length && i < from + blockSamples; i++) {
        uint8_t v = it.at(data + i);
        bits.put((uint8_t)(v - last), 9);
        last = v;
      }
      out.push_back((uint8_t)(bits.bytes.size() & 0xFF));
      out.push_back((uint8_t)(bits.bytes.size() >> 8));
      out.insert(out.end(), bits.bytes.begin(), bits.bytes.end());
    }
  }
  return out;
}

std::vector<HostileModule> hostileModules() {
  std::vector<HostileModule> out;
  const Format formats[] = {Format::it, Format::xm, Format::s3m, Format::mod};
  const char *suffix[] = {"it", "xm", "s3m", "mod"};
  for (int f = 0; f < 4; f++) {
    // The player divided by a tempo of 0 (SIGFPE) in its first tick.
    std::vector<uint8_t> b = write(jingle(), formats[f]);
    if (setInitialTempo(b, formats[f], 6, 0)) out.push_back({std::string("tempo0.") + suffix[f], b, HostileModule::plays});
    // A FastTracker 2 tempo above 255 divided by zero too (found by fuzzing).
    b = write(jingle(), formats[f]);
    if (formats[f] == Format::xm && setInitialTempo(b, formats[f], 6, 0)) {
      b.at(79) = 1;  // 256
      out.push_back({"tempo256.xm", b, HostileModule::plays});
    }
    // A speed of 0 the library puts right itself.
    b = write(jingle(), formats[f]);
    if (setInitialTempo(b, formats[f], 0, 125)) out.push_back({std::string("speed0.") + suffix[f], b, HostileModule::plays});
    // Nested pattern loops at the slowest speed: the old player's
    // loader walked the whole song before returning, for minutes and gigabytes.
    bool speed31 = formats[f] == Format::xm || formats[f] == Format::mod;
    out.push_back({std::string("maze.") + suffix[f], write(loopMaze(speed31), formats[f]), HostileModule::plays});
  }
  // 128 bytes of FastTracker 2 header: 65535 instruments of 65535 samples,
  // every header size 0, so that a walk over them never moves on.
  std::vector<uint8_t> xm(128, 0);
  memcpy(xm.data(), "Extended Module: ", 17);
  xm[60] = 20;                 // header size: the instruments start at 80
  xm[72] = xm[73] = 0xFF;      // instruments
  xm[80 + 27] = xm[80 + 28] = 0xFF;  // the first one's samples
  out.push_back({"stuck_headers.xm", xm, HostileModule::refused});

  // Samples declaring 4 GB that the file does not hold: the library set it
  // aside and read it byte by byte (74 s, 4 GB; found by fuzzing).
  std::vector<uint8_t> it = write(jingle(), Format::it);
  size_t imps = tag(it, "IMPS", 2);
  putLe32(it, imps + 0x30, 0xFFFFFFFF);
  out.push_back({"sample4g.it", it, HostileModule::refused});
  std::vector<uint8_t> s3m = write(jingle(), Format::s3m);
  size_t scrs = tag(s3m, "SCRS", 0);
  putLe32(s3m, scrs - 0x4C + 0x10, 0xFFFFFFFF);
  out.push_back({"sample4g.s3m", s3m, HostileModule::refused});

  // A sample's rate of middle C of 0 made the resampler divide by zero;
  // one read as negative never let it finish a buffer (found by fuzzing).
  const uint32_t badRates[] = {0, 1, 0xFFFFFFFF, 0x80000000, 10000000};
  for (uint32_t rate : badRates) {
    std::string r = std::to_string(rate);
    it = write(jingle(), Format::it);
    putLe32(it, tag(it, "IMPS", 1) + 0x3C, rate);
    out.push_back({"rate" + r + ".it", it, HostileModule::plays});
    s3m = write(jingle(), Format::s3m);
    putLe32(s3m, tag(s3m, "SCRS", 1) - 0x4C + 0x20, rate);
    out.push_back({"rate" + r + ".s3m", s3m, HostileModule::plays});
  }

  // The highest rate, the highest note and the largest portamento up on
  // every row: the old player's resampler step overflowed, and one XM load
  // never returned while two IT files held the output lock for ever once
  // they played. IT: the lead's rate of middle C at the most a file may
  // declare; XM: its relative note and finetune at their highest, which
  // the library plays as silence (the pitch is past what it plays).
  it = write(portamentoClimb(119 - 60), Format::it);
  putLe32(it, tag(it, "IMPS", 0) + 0x3C, 9999999);
  out.push_back({"climb.it", it, HostileModule::plays});
  xm = write(portamentoClimb(96 - 49), Format::xm);
  size_t leadSample = tag(xm, "puls", 1);  // its sample name: the header ends 18 bytes before
  xm.at(leadSample - 5) = 0x7F;  // finetune
  xm.at(leadSample - 2) = 0x7F;  // relative note
  out.push_back({"climb.xm", xm, HostileModule::silent});
  // 64 voices, each on a loop one sample long: every pull of the old
  // player's mix took 1.2 to 4 s.
  out.push_back({"voices64.it", write(oneSampleLoops(64), Format::it), HostileModule::plays});

  // Impulse Tracker samples both packed and stereo made the library end
  // the program (exit status 37; found by fuzzing).
  it = write(jingle(), Format::it);
  it.at(tag(it, "IMPS", 0) + 0x12) |= 0x0C;
  out.push_back({"packed_stereo.it", it, HostileModule::plays});
  // A channel given twice in one row of an Impulse Tracker pattern: the
  // library appended a report to "dupentry.txt" in the current folder, and
  // aborted where it could not.
  it = write(jingle(), Format::it);
  size_t patternTable = 0xC0 + it[0x20] + 4 * it[0x22] + 4 * it[0x24];
  size_t pattern = it.at(patternTable) | it.at(patternTable + 1) << 8;
  const uint8_t twice[] = {0x81, 0x01, 0x30, 0x81, 0x01, 0x30, 0x00};
  std::copy(twice, twice + sizeof twice, it.begin() + (long)pattern + 8);
  out.push_back({"channel_twice.it", it, HostileModule::silent});
  // A Scream Tracker 3 module whose song name begins with the Impulse
  // Tracker mark, and one whose first instrument is an AdLib one (type 2):
  // each slipped past a check meant for the other kind.
  s3m = write(jingle(), Format::s3m);
  memcpy(s3m.data(), "IMPM", 4);
  out.push_back({"impm_named.s3m", s3m, HostileModule::silent});
  s3m = write(jingle(), Format::s3m);
  s3m.at(tag(s3m, "SCRS", 0) - 0x4C) = 2;
  out.push_back({"adlib_instrument.s3m", s3m, HostileModule::plays});
  // A Protracker module tagged "FLT8" (eight channels in pattern pairs):
  // the player before wrote through an unset pointer.
  std::vector<uint8_t> mod = write(jingle(), Format::mod);
  memcpy(&mod.at(1080), "FLT8", 4);
  out.push_back({"flt8.mod", mod, HostileModule::plays});
  // Cut to a third: the headers are whole, the rest of the song is not.
  for (const ModuleFile &m : moduleSet()) {
    if (!m.ends || m.name == "impulse_named.xm" || m.name.find(".xm") != std::string::npos) continue;
    out.push_back({"third_" + m.name, std::vector<uint8_t>(m.bytes.begin(), m.bytes.begin() + (long)m.bytes.size() / 3),
                   HostileModule::plays});
  }

  // Packed samples: the old player kept its unpacker's state in statics
  // (two loads on two threads corrupted its heap), and unpacked 32 KB from
  // a block of 2 bytes (a 59 KB file took 349 MB). A packed sample of
  // 2-byte blocks declaring 4 MB is refused by the declared total.
  out.push_back({"packed.it", packItSamples(write(jingle(), Format::it), 0x8000), HostileModule::plays});
  it = write(jingle(), Format::it);
  size_t first = tag(it, "IMPS", 0);
  putLe32(it, first + 0x30, 4u << 20);
  putLe32(it, first + 0x48, (uint32_t)it.size());
  it.at(first + 0x12) |= 8;
  for (int block = 0; block < 128; block++) it.insert(it.end(), {2, 0, 0, 0});
  out.push_back({"packed_2byte_blocks.it", it, HostileModule::refused});
  return out;
}

} // namespace modgen
