#ifndef MODULESONG_H
#define MODULESONG_H

#include <cstddef>
#include <cstdint>

struct openmpt_module;

namespace snd {

// A tracker module (Impulse Tracker, FastTracker 2, Scream Tracker 3 or
// Protracker, whatever the file's name says) loaded whole, with the place
// its music has reached. The module library (libopenmpt) stays behind this
// type: nothing else in the engine names it. One song is used by one
// thread at a time; different songs may be used on different threads at
// once, loads included (the library documents its objects so).
class ModuleSong {
public:
  // Output of every render: 44100 Hz, 2 channels, 16-bit signed,
  // interleaved left then right, host byte order.
  static const int rate = 44100;
  static const int channels = 2;

  // Reads the file in a time and memory that grow with its size only. Null
  // when the file is refused or no reader takes it, with the reason in
  // error (errorSize bytes).
  static ModuleSong *load(const char *path, char *error, size_t errorSize);
  ~ModuleSong();

  // Renders up to `frames` frames into `out` and gives how many it made.
  // With stopAtEnd the render ends at the song's loop point (fewer frames
  // than asked, 0 when it stood there already); without, the music plays
  // on through it from where the song loops.
  long render(int16_t *out, int frames, bool stopAtEnd);
  // Puts the music back at the start of the given order, as a fresh
  // player would play it (a load's worth of work).
  void restart(int order);

  ModuleSong(const ModuleSong &) = delete;
  ModuleSong &operator=(const ModuleSong &) = delete;

private:
  ModuleSong(openmpt_module *module, uint8_t *bytes, uint32_t size) : _module(module), _bytes(bytes), _size(size) {}
  static openmpt_module *open(const uint8_t *bytes, uint32_t size);
  openmpt_module *_module;
  // The file, kept for the fresh player of every restart.
  uint8_t *_bytes;
  uint32_t _size;
};

} // namespace snd

#endif
