// Writes the module set into a folder: quarvel_modgen FOLDER

#include <cstdio>
#include <string>

#include "ModGen.h"

int main(int argc, char **argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: quarvel_modgen FOLDER\n");
    return 2;
  }
  std::string dir = argv[1];
  int status = 0;
  for (const modgen::ModuleFile &m : modgen::moduleSet()) {
    std::string path = dir + "/" + m.name;
    FILE *f = fopen(path.c_str(), "wb");
    bool ok = f && fwrite(m.bytes.data(), 1, m.bytes.size(), f) == m.bytes.size();
    // The close is checked too, since buffered data may fail to reach the file only then.
    if (f && fclose(f) != 0) ok = false;
    if (!ok) {
      fprintf(stderr, "modgen: cannot write %s\n", path.c_str());
      status = 1;
    }
  }
  // One failed file sets 1 but does not stop the others from being written; a missing folder
  // argument gives 2.
  return status;
}
