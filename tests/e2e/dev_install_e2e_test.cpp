// The engine installed the way a developer gets it: `cmake --install` into a
// fresh prefix that is then moved elsewhere, and the libquarvel-dev package
// that CPack makes beside the game's. A game of one's own (the template
// project) is built against each, with CMake and with pkg-config alone, and
// run under the display, where it must draw.
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "e2e/GameProcess.h"
#include "support/ScreenShot.h"

namespace {

const std::string kLib = QUARVEL_LIBDIR;  // lib/<triplet> or lib, under the prefix
const char *const kHeaders[] = {"HidRegistry.h", "KAudio.h",   "KFont.h",      "KGraphic.h",
                                "KGraphicGL.h",  "KHid.h",     "KInput.h",     "KMiscTools.h",
                                "KPlatformTypes.h", "KVyk.h",  "KWindow.h",    "KWindowGL.h",
                                "QuarvelVersion.h"};
// What a developer reads and copies first, beside the licence.
const char *const kDevDocs[] = {"getting-started.md",
                                "examples/template/CMakeLists.txt",
                                "examples/template/main.cpp",
                                "examples/template/screenshot.png",
                                "examples/template/data/ball.png",
                                "examples/template/data/bounce.wav",
                                "html/index.html",
                                "html/examples.html",
                                "html/engine_by_itself.html",
                                "html/classKFont.html"};

bool run(const std::string &cmd) { return system(cmd.c_str()) == 0; }

std::vector<std::string> lines(const std::string &cmd) {
  std::vector<std::string> out;
  std::istringstream all(commandOutput(cmd));
  for (std::string line; std::getline(all, line);)
    if (!line.empty()) out.push_back(line);
  std::sort(out.begin(), out.end());
  return out;
}

// What the engine's install adds to the game's, relative to the prefix; of
// the reference (share/doc/libquarvel-dev/html) the pages named in kDevDocs.
std::vector<std::string> devFiles() {
  std::vector<std::string> files = {kLib + "/libquarvel-engine.a",
                                    kLib + "/pkgconfig/quarvel-engine.pc",
                                    kLib + "/cmake/Quarvel/QuarvelConfig.cmake",
                                    kLib + "/cmake/Quarvel/QuarvelConfigVersion.cmake",
                                    kLib + "/cmake/Quarvel/QuarvelTargets.cmake",
                                    kLib + "/cmake/Quarvel/QuarvelTargets-" QUARVEL_CONFIG ".cmake",
                                    "share/doc/libquarvel-dev/copyright",
                                    "share/doc/libquarvel-dev/changelog.gz"};
  for (const char *h : kHeaders) files.push_back(std::string("include/quarvel/") + h);
  for (const char *d : kDevDocs) files.push_back(std::string("share/doc/libquarvel-dev/") + d);
  std::sort(files.begin(), files.end());
  return files;
}

// A list of files less the reference's pages that kDevDocs does not name.
std::vector<std::string> withoutOtherReferencePages(std::vector<std::string> files, const std::string &root = "") {
  const std::string html = root + "share/doc/libquarvel-dev/html/";
  files.erase(std::remove_if(files.begin(), files.end(),
                             [&](const std::string &f) {
                               if (f.rfind(html, 0) != 0) return false;
                               for (const char *d : kDevDocs)
                                 if (f == root + "share/doc/libquarvel-dev/" + d) return false;
                               return true;
                             }),
              files.end());
  return files;
}

struct TempRoot {
  std::string dir;
  TempRoot() {
    char tmpl[] = "/tmp/quarvel-dev-XXXXXX";
    if (mkdtemp(tmpl)) dir = tmpl;
  }
  ~TempRoot() {
    if (!dir.empty()) run("rm -rf '" + dir + "'");
  }
};

// Copies the template's sources to `dir`: nothing of the tree is used
// from where it lies.
void copyTemplate(const std::string &dir) {
  ASSERT_TRUE(run("cp -r '" QUARVEL_TEMPLATE_DIR "' '" + dir + "'"));
}

// Copies the template into `work` and builds it with CMake into `build`,
// finding the engine under `prefix` alone.
void buildTemplate(const std::string &work, const std::string &prefix, const std::string &build) {
  std::string src = work + "/mygame";
  copyTemplate(src);
  std::string log = work + "/cmake.log";
  ASSERT_TRUE(run("'" CMAKE_COMMAND_PATH "' -S '" + src + "' -B '" + build + "' -DCMAKE_PREFIX_PATH='" + prefix +
                  "' >'" + log + "' 2>&1 && '" CMAKE_COMMAND_PATH "' --build '" + build + "' >>'" + log + "' 2>&1"))
      << commandOutput("cat '" + log + "'");
}

// Runs a built game for 60 frames by itself: it must end with status 0 and
// say nothing (it sends the engine's messages, a picture or a sound that
// failed to load among them, to standard error).
void runsSixtyFramesQuietly(const std::string &binary) {
  std::string err = binary + ".err";
  std::string cmd = "SDL_AUDIODRIVER=dummy timeout 60 '" + binary + "' --frames 60 2>'" + err + "'";
  EXPECT_TRUE(run(cmd)) << cmd << "\n" << commandOutput("cat '" + err + "'");
  EXPECT_EQ(commandOutput("cat '" + err + "'"), "");
}

// Starts the game, finds its window and checks what the screen shows there:
// the clear colour, the orange ball, the white bat under the pointer and the
// keys in text; then Escape ends it with status 0. The window's picture goes
// to `shot` when one is named.
void drawsAndQuits(const std::string &binary, const std::string &shotFile = "") {
  GameProcess game;
  const char *display = getenv("DISPLAY");
  ASSERT_TRUE(game.start({binary}, {std::string("DISPLAY=") + (display ? display : ""), "SDL_AUDIODRIVER=dummy",
                                    "HOME=/tmp", "PATH=/usr/bin:/bin"},
                         "/"));
  std::string id = findWindow("My game");
  ASSERT_FALSE(id.empty()) << "no window";
  ASSERT_TRUE(run("xdotool mousemove --window " + id + " 320 240"));
  int left = 0, top = 0;
  std::istringstream geometry(commandOutput("xdotool getwindowgeometry --shell " + id));
  for (std::string line; std::getline(geometry, line);) {
    if (line.rfind("X=", 0) == 0) left = atoi(line.c_str() + 2);
    if (line.rfind("Y=", 0) == 0) top = atoi(line.c_str() + 2);
  }
  auto near = [](std::array<uint8_t, 3> c, int r, int g, int b) {
    return abs(c[0] - r) <= 24 && abs(c[1] - g) <= 24 && abs(c[2] - b) <= 24;
  };
  int ball = 0, clear = 0;
  ScreenShot s;
  auto ready = [&](const ScreenShot &shot) {
    if (left + 640 > shot.width || top + 480 > shot.height) return false;
    ball = clear = 0;
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++) {
        auto c = shot.at(left + x, top + y);
        if (near(c, 255, 128, 32)) ball++;
        if (near(c, 25, 25, 76)) clear++;
      }
    // The keys in text: the top-left pixel of their "M".
    return ball > 300 && clear > 640 * 480 / 2 && near(shot.at(left + 320, top + 465), 255, 255, 255) &&
           near(shot.at(left + 10, top + 440), 204, 204, 255);
  };
  // A loaded machine may take a while over the first frames.
  bool drawn = false;
  for (int tries = 0; tries < 3 && !drawn; tries++) drawn = s.grabUntil(ready);
  if (drawn && !shotFile.empty()) {
    std::vector<uint8_t> pixels(640 * 480 * 3);
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++) {
        auto c = s.at(left + x, top + y);
        for (int k = 0; k < 3; k++) pixels[((size_t)y * 640 + x) * 3 + k] = c[k];
      }
    EXPECT_NE(stbi_write_png(shotFile.c_str(), 640, 480, 3, pixels.data(), 640 * 3), 0) << shotFile;
  }
  EXPECT_TRUE(drawn) << "ball pixels " << ball << ", clear pixels " << clear << ", window at " << left << "," << top;
  ASSERT_TRUE(quitWithEscape(game, id)) << "still running after Escape";
  ASSERT_TRUE(WIFEXITED(game.status));
  EXPECT_EQ(WEXITSTATUS(game.status), 0);
}

// The whole install, made in one folder and then moved to another.
class MovedInstall : public ::testing::Test {
protected:
  TempRoot root;
  std::string prefix;
  void SetUp() override {
    ASSERT_FALSE(root.dir.empty());
    std::string staged = root.dir + "/staged";
    ASSERT_TRUE(run("'" CMAKE_COMMAND_PATH "' --install '" QUARVEL_BUILD_DIR "' --prefix '" + staged + "' >/dev/null"));
    prefix = root.dir + "/moved/elsewhere";
    ASSERT_TRUE(run("mkdir -p '" + root.dir + "/moved' && mv '" + staged + "' '" + prefix + "'"));
  }
  std::string pkgConfig(const std::string &args) const {
    return "PKG_CONFIG_PATH='" + prefix + "/" + kLib + "/pkgconfig' pkg-config " + args;
  }
};

TEST_F(MovedInstall, HoldsTheEngineBesideTheGameWithNoPathIntoTheTree) {
  // Everything but the game's own files is the engine's.
  std::string game = root.dir + "/game";
  ASSERT_TRUE(run("'" CMAKE_COMMAND_PATH "' --install '" QUARVEL_BUILD_DIR "' --component game --prefix '" + game +
                  "' >/dev/null"));
  std::vector<std::string> all = lines("cd '" + prefix + "' && find . ! -type d -printf '%P\\n'");
  std::vector<std::string> gameOnly = lines("cd '" + game + "' && find . ! -type d -printf '%P\\n'");
  std::vector<std::string> added;
  std::set_difference(all.begin(), all.end(), gameOnly.begin(), gameOnly.end(), std::back_inserter(added));
  EXPECT_EQ(withoutOtherReferencePages(added), devFiles());
  EXPECT_EQ(all.size(), gameOnly.size() + added.size()) << "the game's files differ in a full install";

  // No text file of the install names the source or build tree, or the
  // folder it was installed into before the move.
  for (const char *path : {QUARVEL_SOURCE_DIR, QUARVEL_BUILD_DIR, "/staged"})
    EXPECT_EQ(commandOutput("grep -rlIF '" + std::string(path) + "' '" + prefix + "'"), "") << path;

  // pkg-config places everything under the moved prefix; the licence and
  // version are those of the project.
  EXPECT_EQ(commandOutput(pkgConfig("--modversion quarvel-engine")), QUARVEL_VERSION);
  std::string flags = commandOutput(pkgConfig("--cflags --libs --static quarvel-engine"));
  EXPECT_NE(flags.find("-I" + prefix), std::string::npos) << flags;
  EXPECT_NE(flags.find("-lquarvel-engine"), std::string::npos) << flags;
  EXPECT_NE(commandOutput("grep -c 'License: Zlib' '" + prefix + "/" + kLib + "/pkgconfig/quarvel-engine.pc'"), "0");
  EXPECT_NE(commandOutput("grep -c 'Quarvel_LICENSE \"Zlib\"' '" + prefix + "/" + kLib +
                          "/cmake/Quarvel/QuarvelConfig.cmake'"),
            "0");
}

TEST_F(MovedInstall, EveryHeaderCompilesOnItsOwnAndEveryFeatureLinks) {
  std::string cflags = commandOutput(pkgConfig("--cflags quarvel-engine"));
  // By the bare name and by the folder's.
  for (const char *h : kHeaders)
    for (const std::string &form : {"\"" + std::string(h) + "\"", "<quarvel/" + std::string(h) + ">"}) {
      std::string cmd = "printf '#include %s\\n' '" + form + "' | c++ -std=c++17 -Wall -Werror -fsyntax-only " +
                        cflags + " -x c++ - 2>&1";
      EXPECT_EQ(commandOutput(cmd), "") << form;
    }
  std::string check = std::string("#include \"QuarvelVersion.h\"\n#include <cstring>\n") +
                      "static_assert(QUARVEL_VERSION_MAJOR * 10000 + QUARVEL_VERSION_MINOR * 100 + QUARVEL_VERSION_PATCH > 0, \"\");\n" +
                      "int main() { return std::strcmp(QUARVEL_VERSION_STRING, \"" QUARVEL_VERSION "\") != 0; }\n";
  std::string src = root.dir + "/version.cpp";
  FILE *f = fopen(src.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs(check.c_str(), f);
  fclose(f);
  EXPECT_TRUE(run("c++ -std=c++17 " + cflags + " '" + src + "' -o '" + root.dir + "/version' && '" + root.dir + "/version'"));

  // The operations beyond the two abstract classes (display fades, the
  // OpenGL picture, the gamepads' findings and their events) link from the
  // installed library alone.
  std::string extras = root.dir + "/extras.cpp";
  f = fopen(extras.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("#include \"HidRegistry.h\"\n#include \"KGraphicGL.h\"\n#include \"KHid.h\"\n"
        "#include \"KVyk.h\"\n#include \"KWindowGL.h\"\n"
        "int main(int argc, char **) {\n"
        "  if (argc < 9) return 0;  // linked, never run\n"
        "  KWindowGL *w = (KWindowGL *)KVyk::createKWindow(K_OPENGL, false);\n"
        "  w->fadeToIntensity(0.5f);\n"
        "  KGraphicGL picture;\n"
        "  picture.grabFrontBuffer();\n"
        "  hidreg::QueueEvent e;\n"
        "  initHID();\n"
        "  return hidreg::nextEvent(g_hid_queue[0], e) + gProduct[0][0] + KGraphicGL::screenWidth;\n"
        "}\n",
        f);
  fclose(f);
  std::string link = "c++ -std=c++17 '" + extras + "' -o '" + root.dir + "/extras' $(" +
                     pkgConfig("--cflags --libs --static quarvel-engine") + ") 2>&1";
  std::string out = commandOutput(link + "; echo status $?");
  EXPECT_NE(out.find("status 0"), std::string::npos) << out;
}

TEST_F(MovedInstall, TheTemplateBuildsWithCMakeAndRunsAndDraws) {
  std::string build = root.dir + "/mygame-build";
  ASSERT_NO_FATAL_FAILURE(buildTemplate(root.dir, prefix, build));
  runsSixtyFramesQuietly(build + "/MyGame/mygame");
  // examples/template/screenshot.png in the sources is a copy of this shot.
  drawsAndQuits(build + "/MyGame/mygame", QUARVEL_BUILD_DIR "/examples/template.png");

  // Its picture missing, the game hears why through its own message sink
  // and ends by itself: no dialog waits for a click.
  ASSERT_EQ(unlink((build + "/MyGame/Contents/Resources/data/ball.png").c_str()), 0);
  std::string err = root.dir + "/missing.err";
  int status = system(("SDL_AUDIODRIVER=dummy timeout 20 '" + build + "/MyGame/mygame' 2>'" + err + "'").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "124 means it waited";
  std::string said = commandOutput("cat '" + err + "'");
  EXPECT_NE(said.find("Impossible to load graphic file"), std::string::npos) << said;
  EXPECT_NE(said.find("/MyGame/Contents/Resources/data/ball.png"), std::string::npos) << said;
}

// Writes a file of the given text.
void writeText(const std::string &path, const std::string &text) {
  FILE *f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr) << path;
  fputs(text.c_str(), f);
  fclose(f);
}

TEST_F(MovedInstall, TheCMakePackageSetsOnlyItsOwnVariablesAndHeadersComeByEitherName) {
  // A game's project with variables of the names the engine's own build
  // uses for its libraries. After find_package, every new plain variable
  // is the package's own (Quarvel_*); the find modules' cache entries are
  // theirs, as in any project that asks for OpenGL or pkg-config.
  std::string src = root.dir + "/probe";
  ASSERT_TRUE(run("mkdir -p '" + src + "'"));
  writeText(src + "/CMakeLists.txt", R"(cmake_minimum_required(VERSION 3.16)
project(probe CXX)
set(SDL2_LIBRARIES mine)
set(X11_FOUND mine)
set(VORBIS_FOUND mine)
get_cmake_property(before VARIABLES)
find_package(Quarvel CONFIG REQUIRED)
get_cmake_property(after VARIABLES)
list(REMOVE_ITEM after ${before} before)
set(foreign)
foreach(v ${after})
  if(NOT v MATCHES "Quarvel_" AND NOT DEFINED CACHE{${v}})
    list(APPEND foreign ${v})
  endif()
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/foreign.txt "${foreign}|${SDL2_LIBRARIES} ${X11_FOUND} ${VORBIS_FOUND}")
add_executable(probe probe.cpp)
target_link_libraries(probe PRIVATE Quarvel::engine)
)");
  writeText(src + "/probe.cpp", R"(#include <quarvel/KAudio.h>
#include <quarvel/KFont.h>
#include "KVyk.h"
int main(int argc, char **) {
  if (argc > 8) delete KVyk::createKGraphic();  // linked, never run
  KAudio sound;
  return sound.isPlaying();
}
)");
  std::string build = root.dir + "/probe-build", log = root.dir + "/probe.log";
  ASSERT_TRUE(run("'" CMAKE_COMMAND_PATH "' -S '" + src + "' -B '" + build + "' -DCMAKE_PREFIX_PATH='" + prefix +
                  "' >'" + log + "' 2>&1 && '" CMAKE_COMMAND_PATH "' --build '" + build + "' >>'" + log + "' 2>&1"))
      << commandOutput("cat '" + log + "'");
  EXPECT_EQ(commandOutput("cat '" + build + "/foreign.txt'"), "|mine mine mine");
  EXPECT_TRUE(run("'" + build + "/probe'"));
}

TEST_F(MovedInstall, AGameBuildsWithPkgConfigStaticAlone) {
  std::string src = root.dir + "/mygame";
  copyTemplate(src);
  std::string package = root.dir + "/MyGame";
  ASSERT_TRUE(run("mkdir -p '" + package + "/Contents/Resources' && cp -r '" + src + "/data' '" + package +
                  "/Contents/Resources/'"));
  std::string cmd = "c++ -std=c++17 -O1 '" + src + "/main.cpp' -o '" + package + "/mygame' $(" +
                    pkgConfig("--cflags --libs --static quarvel-engine") + ") 2>&1";
  std::string out = commandOutput(cmd + "; echo status $?");
  ASSERT_NE(out.find("status 0"), std::string::npos) << cmd << "\n" << out;
  runsSixtyFramesQuietly(package + "/mygame");
  drawsAndQuits(package + "/mygame");
}

// The getting-started page shows the template's program as it is, so what a
// reader copies from the page is what this test builds and runs.
TEST(GettingStarted, ShowsTheTemplateProgramAsItIs) {
  std::string shown = commandOutput("awk '/^```cpp$/{on=1; next} /^```$/{if (on) exit} on' '" QUARVEL_SOURCE_DIR
                                    "/docs/getting-started.md'");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown, commandOutput("cat '" QUARVEL_TEMPLATE_DIR "/main.cpp'"));
}

// Packages that only the C++ compiler itself brings; every other header
// the installed headers pull in must come from libquarvel-dev's own
// dependencies or from theirs.
bool toolchainPackage(const std::string &p) {
  return p == "libc6-dev" || p == "linux-libc-dev" || p.rfind("libstdc++-", 0) == 0 || p.rfind("libgcc-", 0) == 0 ||
         p.rfind("gcc-", 0) == 0 || p.rfind("g++-", 0) == 0;
}

// The package names of a Depends field (alternatives and versions dropped).
std::set<std::string> dependsOf(const std::string &field) {
  std::set<std::string> names;
  std::string cleaned;
  for (char c : field) cleaned += (c == ',' || c == '|') ? '\n' : c;
  std::istringstream in(cleaned);
  for (std::string item; std::getline(in, item);) {
    std::istringstream words(item);
    std::string name;
    if (words >> name) names.insert(name.substr(0, name.find(':')));
  }
  return names;
}

TEST(DevPackage, IsMadeBesideTheGameAndBuildsAGame) {
  TempRoot root;
  ASSERT_FALSE(root.dir.empty());
  ASSERT_TRUE(run("cd '" + root.dir + "' && '" CPACK_COMMAND_PATH "' -G DEB --config '" QUARVEL_BUILD_DIR
                  "/CPackConfig.cmake' -B '" + root.dir + "/out' >/dev/null"));
  std::string arch = commandOutput("dpkg --print-architecture");
  std::string dev = root.dir + "/out/libquarvel-dev_" QUARVEL_VERSION "_" + arch + ".deb";
  EXPECT_EQ(lines("cd '" + root.dir + "/out' && ls *.deb"),
            (std::vector<std::string>{"libquarvel-dev_" QUARVEL_VERSION "_" + arch + ".deb",
                                      "quarvel_" QUARVEL_VERSION "_" + arch + ".deb"}));

  // The engine's install under /usr, all of it root's.
  std::vector<std::string> want;
  for (const std::string &f : devFiles()) want.push_back("./usr/" + f);
  EXPECT_EQ(withoutOtherReferencePages(lines("dpkg-deb --fsys-tarfile '" + dev + "' | tar -t | grep -v '/$'"), "./usr/"),
            want);
  EXPECT_EQ(commandOutput("dpkg-deb -c '" + dev + "' | awk '$2 != \"root/root\"'"), "");

  EXPECT_EQ(commandOutput("dpkg-deb -f '" + dev + "' Package Version Section Architecture"),
            "Package: libquarvel-dev\nVersion: " QUARVEL_VERSION "\nSection: libdevel\nArchitecture: " + arch);
  std::string depends = commandOutput("dpkg-deb -f '" + dev + "' Depends");
  std::set<std::string> direct = dependsOf(depends);
  for (const char *p : {"libsdl2-dev", "libx11-dev", "libxrandr-dev", "libgl-dev", "libpng-dev", "libvorbis-dev",
                        "libopenmpt-dev"})
    EXPECT_TRUE(direct.count(p)) << p << " missing from: " << depends;
  EXPECT_NE(depends.find("libjpeg"), std::string::npos) << depends;

  // Each package has its own summary line above its own long description.
  std::string game = root.dir + "/out/quarvel_" QUARVEL_VERSION "_" + arch + ".deb";
  std::vector<std::string> devText = lines("dpkg-deb -f '" + dev + "' Description | head -n 1");
  std::string gameText = commandOutput("dpkg-deb -f '" + game + "' Description");
  EXPECT_EQ(devText, std::vector<std::string>{"Quarvel game engine, development files"});
  EXPECT_EQ(gameText.find("Quarvel game engine"), std::string::npos) << gameText;
  EXPECT_GT(std::count(gameText.begin(), gameText.end(), '\n'), 1) << "the game lost its long description: " << gameText;

  // Debian's own checker finds no error.
  std::string lintian = commandOutput("lintian '" + dev + "' 2>&1 | grep '^E:'");
  EXPECT_EQ(lintian, "");

  // Unpacked, each header compiles, and every header it pulls in from the
  // system belongs to a package libquarvel-dev depends on (or to one of
  // theirs, or to the compiler).
  std::string unpacked = root.dir + "/unpacked";
  ASSERT_TRUE(run("dpkg -x '" + dev + "' '" + unpacked + "'"));
  std::set<std::string> allowed = direct;
  for (const std::string &p : direct)
    for (const std::string &q : dependsOf(commandOutput("dpkg-query -W -f='${Depends}' " + p + " 2>/dev/null")))
      allowed.insert(q);
  std::set<std::string> files;
  for (const char *h : kHeaders) {
    std::string deps = commandOutput("printf '#include \"%s\"\\n' '" + std::string(h) + "' | c++ -std=c++17 -M -I '" +
                                     unpacked + "/usr/include/quarvel' -x c++ - 2>&1 | tr -d '\\\\' | tr ' ' '\\n' | grep '^/'");
    ASSERT_FALSE(deps.empty()) << h;
    std::istringstream in(deps);
    for (std::string file; std::getline(in, file);)
      if (file.rfind(unpacked, 0) != 0) files.insert(commandOutput("realpath '" + file + "'"));
  }
  // One question to dpkg for all of them: each answer line is
  // "package[:arch][, package...]: path".
  std::string all;
  for (const std::string &f : files) all += " '" + f + "'";
  std::set<std::string> used;
  std::istringstream owners(commandOutput("dpkg-query -S" + all + " 2>&1"));
  for (std::string line; std::getline(owners, line);) {
    EXPECT_EQ(line.find("no path found"), std::string::npos) << line;
    used.insert(line.substr(0, line.find_first_of(":,")));
  }
  for (const std::string &p : used)
    EXPECT_TRUE(allowed.count(p) || toolchainPackage(p)) << "the headers need " << p << ", not a dependency";
  EXPECT_TRUE(used.count("libgl-dev")) << "KGraphicGL.h includes OpenGL's header";

  // The template builds against the unpacked package (its static library
  // kept its symbols through the package's stripping).
  std::string build = root.dir + "/mygame-build";
  ASSERT_NO_FATAL_FAILURE(buildTemplate(root.dir, unpacked + "/usr", build));
  runsSixtyFramesQuietly(build + "/MyGame/mygame");
}

// The engine built on its own, as a developer who wants only the package
// builds it: no game, no tools, no tests, and GoogleTest and Google
// Benchmark out of reach. cpack makes libquarvel-dev alone, with the
// reference, the guide and the template, and lintian finds no error.
TEST(DevPackage, TheEngineAloneMakesItWithoutTestTools) {
  TempRoot root;
  ASSERT_FALSE(root.dir.empty());
  // Inside the build tree, so a compiler cache finds the main build's objects.
  const std::string build = QUARVEL_BUILD_DIR "/engine-only";
  run("rm -rf '" + build + "'");
  const std::string log = root.dir + "/build.log";
  const std::string cache =
      run("command -v ccache >/dev/null")
          ? " -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
          : "";
  ASSERT_TRUE(run("'" CMAKE_COMMAND_PATH "' -S '" QUARVEL_SOURCE_DIR "' -B '" + build +
                  "' -G Ninja -DQUARVEL_BUILD_GAME=OFF -DQUARVEL_BUILD_TESTS=OFF"
                  " -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON" +
                  cache + " >'" + log + "' 2>&1 && '" CMAKE_COMMAND_PATH "' --build '" + build + "' -j2 >>'" + log +
                  "' 2>&1 && cd '" + root.dir + "' && '" CPACK_COMMAND_PATH "' -G DEB --config '" + build +
                  "/CPackConfig.cmake' -B '" + root.dir + "/out' >>'" + log + "' 2>&1"))
      << commandOutput("tail -n 30 '" + log + "'");
  const std::string arch = commandOutput("dpkg --print-architecture");
  EXPECT_EQ(lines("cd '" + root.dir + "/out' && ls *.deb"),
            std::vector<std::string>{"libquarvel-dev_" QUARVEL_VERSION "_" + arch + ".deb"});
  const std::string dev = root.dir + "/out/libquarvel-dev_" QUARVEL_VERSION "_" + arch + ".deb";
  std::vector<std::string> want;
  for (const std::string &f : devFiles()) want.push_back("./usr/" + f);
  EXPECT_EQ(withoutOtherReferencePages(lines("dpkg-deb --fsys-tarfile '" + dev + "' | tar -t | grep -v '/$'"), "./usr/"),
            want);
  EXPECT_EQ(commandOutput("dpkg-deb -f '" + dev + "' Package Section"), "Package: libquarvel-dev\nSection: libdevel");
  EXPECT_EQ(commandOutput("lintian '" + dev + "' 2>&1 | grep '^E:'"), "");
  run("rm -rf '" + build + "'");
}

}  // namespace
