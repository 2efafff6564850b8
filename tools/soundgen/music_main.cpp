// Writes the music piece, synthesised and encoded as Ogg Vorbis, to the path
// given: quarvel_musicgen out.ogg. The build runs it into its own tree.

#include <cstdio>

#include "SoundGen.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: quarvel_musicgen out.ogg\n");
    return 2;
  }
  std::vector<uint8_t> bytes = soundgen::makeMusic();
  FILE *f = fopen(argv[1], "wb");
  bool ok = !bytes.empty() && f && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (f && fclose(f) != 0) ok = false;
  if (!ok) {
    fprintf(stderr, "musicgen: cannot write %s\n", argv[1]);
    remove(argv[1]);
    return 1;
  }
  return 0;
}
