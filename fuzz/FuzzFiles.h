#ifndef FUZZFILES_H
#define FUZZFILES_H

// The fuzzer's input as a file, for readers that take a path.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

// Writes the bytes to a file of this process in the temporary folder (the
// same one on every call) and returns its path.
inline std::string fuzzInputFile(const char *suffix, const uint8_t *data, size_t size) {
  const char *tmp = getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/quarvel-fuzz-" + std::to_string(getpid()) + suffix;
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) abort();
  if (size && fwrite(data, 1, size, f) != size) abort();
  fclose(f);
  return path;
}

#endif
