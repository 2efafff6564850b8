#ifndef MODGEN_H
#define MODGEN_H

// Small original tracker modules in the four formats the engine plays:
// Impulse Tracker (IT), FastTracker 2 (XM), Scream Tracker 3 (S3M) and
// Protracker (MOD). The same song gives the same bytes every time.

#include <cstdint>
#include <string>
#include <vector>

#include "Song.h"

namespace modgen {

enum class Format { it, xm, s3m, mod };

std::vector<uint8_t> writeIt(const Song &song);
std::vector<uint8_t> writeXm(const Song &song);
std::vector<uint8_t> writeS3m(const Song &song);
// Four channels, notes within three octaves (-12..23 from the base note).
std::vector<uint8_t> writeMod(const Song &song);
std::vector<uint8_t> write(const Song &song, Format format);

struct ModuleFile {
  std::string name;
  Format format;  // what the bytes hold, whatever the name's suffix says
  bool ends;      // the jingle; the others loop
  std::vector<uint8_t> bytes;
};

// The bytes of a module with its header's initial speed and tempo replaced
// (the file formats that have them: IT, XM, S3M); false for MOD, which
// has none, or bytes too short to hold them.
bool setInitialTempo(std::vector<uint8_t> &bytes, Format format, int speed, int tempo);

// The set the tests and the example use: the jingle in each format, the
// jingle in IT format under an ".xm" name, and the example tune.
std::vector<ModuleFile> moduleSet();

} // namespace modgen

#endif
