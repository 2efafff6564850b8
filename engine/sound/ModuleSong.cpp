// Module music through libopenmpt, a module player that is maintained and
// fuzzed upstream. The file is read once into memory, looked at (see
// ModuleCheck.h), and handed to the library from there.
//
// Settings, and why:
// - the library's log and error reports are kept quiet: a refused file is
//   the engine's to report, in errorText;
// - no walk over the song at load time ("load.skip_subsongs_init"): the
//   library would play the whole song through to learn its length, which a
//   small hostile song (nested pattern loops at the slowest speed) makes
//   take minutes; the engine never asks for the length;
// - at the song's end the library stops ("play.at_end" "continue", repeat
//   count 0) when the caller asks for the loop point, and plays on (repeat
//   count -1) otherwise;
// - no dither: the same file renders the same PCM every time.
#include "ModuleSong.h"

#include <libopenmpt/libopenmpt.h>

#include <cstdio>
#include <cstdlib>

#include "ModuleCheck.h"
#include "SoundFiles.h"

namespace snd {

namespace {

// The largest modules in the wild hold a few tens of MB of samples.
const uint32_t kMaxModuleBytes = 64u << 20;

} // namespace

ModuleSong *ModuleSong::load(const char *path, char *error, size_t errorSize) {
  uint32_t size = 0;
  bool tooLarge = false;
  uint8_t *bytes = readWholeFile(path, &size, kMaxModuleBytes, &tooLarge);
  if (!bytes) {
    snprintf(error, errorSize, "%s", tooLarge ? "module file too large ( loadModule ) " : "can't read file ( loadModule ) ");
    return nullptr;
  }
  if (!moduleHeadersFit(bytes, size)) {
    free(bytes);
    snprintf(error, errorSize, "%s", "module headers out of range ( loadModule ) ");
    return nullptr;
  }
  openmpt_module *module = open(bytes, size);
  if (!module) {
    free(bytes);
    snprintf(error, errorSize, "%s", "not a module the player reads ( loadModule ) ");
    return nullptr;
  }
  return new ModuleSong(module, bytes, size);
}

openmpt_module *ModuleSong::open(const uint8_t *bytes, uint32_t size) {
  static const openmpt_module_initial_ctl kSettings[] = {
      {"load.skip_subsongs_init", "1"},
      {"load.skip_plugins", "1"},
      {"play.at_end", "continue"},
      {"dither", "0"},
      {nullptr, nullptr},
  };
  return openmpt_module_create_from_memory2(bytes, size, openmpt_log_func_silent, nullptr, openmpt_error_func_ignore,
                                            nullptr, nullptr, nullptr, kSettings);
}

ModuleSong::~ModuleSong() {
  openmpt_module_destroy(_module);
  free(_bytes);
}

long ModuleSong::render(int16_t *out, int frames, bool stopAtEnd) {
  openmpt_module_set_repeat_count(_module, stopAtEnd ? 0 : -1);
  return (long)openmpt_module_read_interleaved_stereo(_module, rate, (size_t)frames, out);
}

// A fresh player, as the old player started a fresh renderer: a position
// set on the playing one keeps its mixer's state (ramps, filters), so the
// start would sound a little different after each play.
void ModuleSong::restart(int order) {
  openmpt_module *fresh = open(_bytes, _size);
  if (fresh) {
    openmpt_module_destroy(_module);
    _module = fresh;
  }
  if (order != 0 || !fresh) openmpt_module_set_position_order_row(_module, order, 0);
}

} // namespace snd
