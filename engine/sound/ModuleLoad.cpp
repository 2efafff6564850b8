// The module library's file loaders play the whole song through once
// before they return, to learn its length and to keep seek points along it.
// On a small hostile song (nested pattern loops at the slowest speed) that
// run-through takes minutes and gigabytes, and a tempo of 0 makes it divide
// by zero. The engine uses neither the length nor the seek points: it
// always starts at the first order and finds the loop point while it
// renders. So the file is read once into memory, looked at, and handed to
// the library's loaders that skip the run-through; the music they render
// is the same.
#include "ModuleLoad.h"

#include <dumb.h>

#include <cstdio>
#include <cstdlib>

#include "ModuleCheck.h"
#include "SoundFiles.h"

namespace snd {

namespace {

// The largest modules in the wild hold a few tens of MB of samples.
const uint32_t kMaxModuleBytes = 64u << 20;

typedef DUH *(*Reader)(DUMBFILE *);

DUH *readFrom(Reader reader, const uint8_t *bytes, uint32_t size) {
  DUMBFILE *f = dumbfile_open_memory((const char *)bytes, (long)size);
  if (!f) return nullptr;
  DUH *duh = reader(f);
  dumbfile_close(f);
  return duh;
}

} // namespace

DUH *loadModuleFile(const char *path, char *error, size_t errorSize) {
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
  DUH *duh = readFrom(dumb_read_it_quick, bytes, size);
  if (!duh) duh = readFrom(dumb_read_xm_quick, bytes, size);
  if (!duh) duh = readFrom(dumb_read_s3m_quick, bytes, size);
  if (!duh) duh = readFrom(dumb_read_mod_quick, bytes, size);
  free(bytes);
  if (!duh) {
    snprintf(error, errorSize, "%s", "not a module the player reads ( loadModule ) ");
    return nullptr;
  }
  // Trackers write tempos of 32 to 255 and speeds of 1 to 255. The renderer
  // divides by zero on a tempo of 0 and on one above 255 (a FastTracker 2
  // header holds 16 bits); the library itself puts a speed of 0 right.
  DUMB_IT_SIGDATA *sd = duh_get_it_sigdata(duh);
  int tempo = sd ? dumb_it_sd_get_initial_tempo(sd) : 0, speed = sd ? dumb_it_sd_get_initial_speed(sd) : 0;
  if (tempo < 1 || tempo > 255 || speed < 1 || speed > 255) {
    unload_duh(duh);
    snprintf(error, errorSize, "%s", "module tempo or speed out of range ( loadModule ) ");
    return nullptr;
  }
  return duh;
}

} // namespace snd
