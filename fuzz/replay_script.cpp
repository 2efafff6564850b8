// The replay harness's script parser.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ReplayScript.h"

// Reads the fuzzer's bytes as a stream so the parser sees them like a script file, then checks
// that success and an empty error agree.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FILE *in = fmemopen(const_cast<uint8_t *>(data), size, "rb");
  if (!in) return 0;
  std::vector<ReplayFrame> frames;
  std::string error;
  bool ok = parseReplayScript(in, frames, error);
  fclose(in);
  if (ok != error.empty()) abort();  // a refusal always says why
  for (const ReplayFrame &f : frames)
    if (f.x < -32768 || f.x > 32767 || f.y < -32768 || f.y > 32767) abort();
  return 0;
}
