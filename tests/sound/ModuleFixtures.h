#ifndef MODULEFIXTURES_H
#define MODULEFIXTURES_H

// Module music tests: the generator's modules in a temporary folder, and
// what DUMB renders from them when called directly, as the reference the
// sound object's output is held against.

#include <dumb.h>

#include <map>

#include "ModGen.h"
#include "SoundFixtures.h"

namespace soundtest {

// The path of one of the generator's modules ("jingle.it", "tune.xm" ...),
// written on first use and removed when the test program ends.
inline std::string modulePath(const std::string &name) {
  struct Written {
    std::map<std::string, std::string> paths;
    ~Written() {
      for (auto &p : paths) remove(p.second.c_str());
    }
  };
  static Written written;
  auto it = written.paths.find(name);
  if (it != written.paths.end()) return it->second;
  for (const modgen::ModuleFile &m : modgen::moduleSet())
    if (m.name == name) return written.paths[name] = writeFile(name, m.bytes);
  ADD_FAILURE() << "the generator makes no " << name;
  return "";
}

inline DUH *loadAs(modgen::Format format, const std::string &path) {
  dumb_register_stdfiles();
  switch (format) {
  case modgen::Format::it: return dumb_load_it(path.c_str());
  case modgen::Format::xm: return dumb_load_xm(path.c_str());
  case modgen::Format::s3m: return dumb_load_s3m(path.c_str());
  case modgen::Format::mod: return dumb_load_mod(path.c_str());
  }
  return nullptr;
}

struct Reference {
  std::vector<int16_t> s;  // interleaved stereo, host order
  int loopBlock = -1;      // the 1024-frame block whose render reached the loop point
  int frames() const { return (int)s.size() / 2; }
};

inline int noteLoop(void *data) {
  int *flag = static_cast<int *>(data);
  *flag = 1;
  return 0;
}

// duh_render called directly, with the engine's render parameters, from
// the module's first order, in blocks of 1024 frames. The module plays on
// through its loop point; `loopBlock` says where it was.
inline Reference renderDirectly(modgen::Format format, const std::string &path, int blocks) {
  Reference r;
  DUH *duh = loadAs(format, path);
  if (!duh) {
    ADD_FAILURE() << "DUMB does not read " << path;
    return r;
  }
  DUH_SIGRENDERER *sr = duh_start_sigrenderer(duh, 0, 2, 0);
  int looped = 0;
  dumb_it_set_loop_callback(duh_get_it_sigrenderer(sr), noteLoop, &looped);
  r.s.assign((size_t)blocks * 2048, 0);
  for (int b = 0; b < blocks; b++) {
    duh_render(sr, 16, 0, 1.0f, 65536.0f / 44100.0f, 1024, &r.s[(size_t)b * 2048]);
    if (looped && r.loopBlock < 0) r.loopBlock = b;
  }
  duh_end_sigrenderer(sr);
  unload_duh(duh);
  return r;
}

// Frames from the first order up to the loop point, where DUMB ends a
// render whose loop callback asks it to.
inline long songFrames(modgen::Format format, const std::string &path) {
  DUH *duh = loadAs(format, path);
  if (!duh) return -1;
  DUH_SIGRENDERER *sr = duh_start_sigrenderer(duh, 0, 2, 0);
  dumb_it_set_loop_callback(duh_get_it_sigrenderer(sr), dumb_it_callback_terminate, nullptr);
  std::vector<int16_t> block(2048);
  long total = 0, n;
  while ((n = duh_render(sr, 16, 0, 1.0f, 65536.0f / 44100.0f, 1024, block.data())) > 0 && total < 44100 * 60)
    total += n;
  duh_end_sigrenderer(sr);
  unload_duh(duh);
  return total;
}

// The mixed output holds the reference from frame `from` on, at a per-side
// level (256 = unity); the first difference is reported.
inline ::testing::AssertionResult sameMusic(const Pcm &got, const Reference &ref, int from, int level) {
  for (int f = 0; f < got.frames(); f++) {
    for (int side = 0; side < 2; side++) {
      int want = atLevel(ref.s[2 * (size_t)(from + f) + side], level);
      int have = side ? got.right(f) : got.left(f);
      if (want != have)
        return ::testing::AssertionFailure() << "frame " << f << " side " << side << ": " << have << ", want " << want;
    }
  }
  return ::testing::AssertionSuccess();
}

} // namespace soundtest

#endif
