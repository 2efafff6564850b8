#ifndef MODGEN_HOSTILE_H
#define MODGEN_HOSTILE_H

// Hostile modules, one or more of each family that has broken a module
// player, each made from the generator's songs by a small change: the
// module tests load every one, and the fuzz seeds start from them.

#include <cstdint>
#include <string>
#include <vector>

namespace modgen {

struct HostileModule {
  // What the engine answers: a refusal that says why, a load that plays
  // music, or a load whose damaged song plays silent.
  enum Answer { refused, plays, silent };
  std::string name;
  std::vector<uint8_t> bytes;
  Answer answer;
};

std::vector<HostileModule> hostileModules();

// The samples of an Impulse Tracker module rewritten as Impulse Tracker
// 2.14 packed samples (appended, their headers pointing there), each block
// of at most `blockSamples` samples; the music stays the same.
std::vector<uint8_t> packItSamples(const std::vector<uint8_t> &it, uint32_t blockSamples);

} // namespace modgen

#endif
