#ifndef MODULEFIXTURES_H
#define MODULEFIXTURES_H

// Module music tests: the generator's modules in a temporary folder, and
// what the module library renders from them when called directly, as the
// reference the sound object's output is held against.

#include <libopenmpt/libopenmpt.h>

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

// libopenmpt called directly on the file, with the settings every render
// of the engine uses (no dither; the song's end reported, not faded).
struct DirectModule {
  openmpt_module *mod = nullptr;
  explicit DirectModule(const std::string &path) {
    std::vector<uint8_t> bytes = readFile(path);
    const openmpt_module_initial_ctl ctls[] = {{"dither", "0"}, {"play.at_end", "continue"}, {nullptr, nullptr}};
    mod = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                             openmpt_error_func_ignore, nullptr, nullptr, nullptr, ctls);
  }
  ~DirectModule() { openmpt_module_destroy(mod); }
  long render(int16_t *out, bool stopAtEnd) {
    openmpt_module_set_repeat_count(mod, stopAtEnd ? 0 : -1);
    return (long)openmpt_module_read_interleaved_stereo(mod, 44100, 1024, out);
  }
};

// The format the library reads the file as: "it", "xm", "s3m" or "mod".
inline std::string moduleType(const std::string &path) {
  DirectModule m(path);
  if (!m.mod) return "";
  const char *type = openmpt_module_get_metadata(m.mod, "type");
  std::string t = type ? type : "";
  openmpt_free_string(type);
  return t;
}

struct Reference {
  std::vector<int16_t> s;  // interleaved stereo, host order
  int loopBlock = -1;      // the 1024-frame block whose render reached the loop point
  int frames() const { return (int)s.size() / 2; }
};

// What the library renders from the module's first order, in blocks of
// 1024 frames, playing on through the loop point; `loopBlock` says where
// that was (found by a second render that stops there).
inline Reference renderDirectly(const std::string &path, int blocks) {
  Reference r;
  DirectModule on(path), once(path);
  if (!on.mod || !once.mod) {
    ADD_FAILURE() << "libopenmpt does not read " << path;
    return r;
  }
  r.s.assign((size_t)blocks * 2048, 0);
  std::vector<int16_t> scratch(2048);
  for (int b = 0; b < blocks; b++) {
    on.render(&r.s[(size_t)b * 2048], false);
    if (r.loopBlock < 0 && once.render(scratch.data(), true) < 1024) r.loopBlock = b;
  }
  return r;
}

// Frames from the first order up to the loop point.
inline long songFrames(const std::string &path) {
  DirectModule m(path);
  if (!m.mod) return -1;
  std::vector<int16_t> block(2048);
  long total = 0, n;
  while ((n = m.render(block.data(), true)) > 0 && total < 44100 * 60) total += n;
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
