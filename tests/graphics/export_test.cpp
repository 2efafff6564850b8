// Saving the frame being drawn as BMP, JPEG, TGA and PNG, the files decoded
// again by stb_image; the engine's messages; codes without an exporter,
// files that cannot be made, and sizes that would read past the frame.
#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include <stb/stb_image.h>

#include "GraphicsFixture.h"
#include "KInput.h"
#include "graphics/PatternFrame.h"
#include "window/WindowSystemTesting.h"

namespace {

struct Decoded {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;  // rows from the top
  std::array<uint8_t, 3> at(int x, int y) const {
    const uint8_t *p = &rgb[((size_t)y * w + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

Decoded decode(const std::vector<uint8_t> &bytes) {
  Decoded d;
  int n = 0;
  uint8_t *p = bytes.empty() ? nullptr : stbi_load_from_memory(bytes.data(), (int)bytes.size(), &d.w, &d.h, &n, 3);
  if (p) d.rgb.assign(p, p + (size_t)d.w * d.h * 3);
  stbi_image_free(p);
  return d;
}

bool exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

class ExportTest : public GraphicsTest {
protected:
  KGraphicGL pic;
  std::vector<uint8_t> frame;
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_TRUE(drawPatternFrame());
    frame = readFrame();
  }
  std::string fresh(const std::string &name) {
    std::string path = std::string(::testing::TempDir()) + name;
    remove(path.c_str());
    return path;
  }
};

TEST_F(ExportTest, EachFormatDecodesToTheFrameUprightInTrueColours) {
  const struct {
    long code;
    const char *name;
    std::vector<uint8_t> magic;  // the file's first bytes
    bool lossless;
  } cases[] = {
      {0, "frame.bmp", {'B', 'M'}, true},
      {1, "frame.jpg", {0xFF, 0xD8, 0xFF}, false},
      // Image type 2: true colour, not run-length packed.
      {2, "frame.tga", {0, 0, 2}, true},
      {3, "frame.png", {0x89, 'P', 'N', 'G'}, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = fresh(c.name);
    CapturedMessages::list().clear();
    KInput::hidePointer();
    ASSERT_FALSE(ws::cursorVisible());
    EXPECT_TRUE(pic.saveBackBuffer(path.c_str(), c.code, 0, 0));
    EXPECT_EQ(CapturedMessages::list(), std::vector<std::string>{"export ok|"});
    EXPECT_TRUE(ws::cursorVisible());  // shown for the export, and left so

    std::vector<uint8_t> bytes = readFile(path);
    ASSERT_GE(bytes.size(), c.magic.size());
    EXPECT_TRUE(std::equal(c.magic.begin(), c.magic.end(), bytes.begin()));
    Decoded d = decode(bytes);
    ASSERT_EQ(d.w, 640);
    ASSERT_EQ(d.h, 480);
    if (c.lossless) {
      EXPECT_EQ(firstDifference(d.rgb, frame), "");
    } else {
      for (int k = 0; k < 3; k++) EXPECT_NEAR(d.at(40, 40)[k], patternColour(40, 40)[k], 2);
      // Upright: every pixel near its own; a turned or mirrored frame is far off.
      double error = 0;
      for (size_t i = 0; i < frame.size(); i++) error += std::abs((int)d.rgb[i] - (int)frame[i]);
      EXPECT_LT(error / frame.size(), 4.0);
    }
  }
}

TEST_F(ExportTest, CodesWithoutAnExporterLeaveAnEmptyFileSayNothingAndAnswerFalse) {
  for (long code : {9L, 4L, -1L}) {
    std::string path = fresh("nothing.out");
    ASSERT_TRUE(writeFileAt(path, {1, 2, 3}));
    CapturedMessages::list().clear();
    EXPECT_FALSE(pic.saveBackBuffer(path.c_str(), code, 0, 0)) << code;
    EXPECT_TRUE(exists(path)) << code;
    EXPECT_TRUE(readFile(path).empty()) << code;
    EXPECT_TRUE(CapturedMessages::list().empty()) << code;
  }
}

TEST_F(ExportTest, FailedExportsSayWhatWentWrongAndAnswerFalse) {
  const std::string missing = fresh("no-such-folder/frame.png");
  const struct {
    std::string path;
    std::vector<std::string> messages;
  } cases[] = {
      // The file cannot be made, so it cannot be found again: both messages.
      {missing,
       {"can't build fsspec|FSGetCatalogInfo failed", "can't do export|GraphicsExportDoExport error -43"}},
      {std::string(::testing::TempDir()),
       {"can't build fsspec|FSGetCatalogInfo failed", "can't do export|GraphicsExportDoExport error -43"}},
      // A device that takes no data: the encoder's writes fail.
      {"/dev/full", {"can't do export|GraphicsExportDoExport error -36"}},
  };
  for (const auto &c : cases) {
    CapturedMessages::list().clear();
    EXPECT_FALSE(pic.saveBackBuffer(c.path.c_str(), 3, 0, 0)) << c.path;
    EXPECT_EQ(CapturedMessages::list(), c.messages) << c.path;
  }
  EXPECT_FALSE(exists(missing));
}

TEST_F(ExportTest, SizesAreTakenAsAskedUnlessTheyWouldReadPastTheFrame) {
  const struct {
    long w, h;
    int fileW, fileH;  // 0: no file at all
  } cases[] = {
      {0, 0, 640, 480},          {-3, -7, 640, 480},     {640, 0, 640, 480},
      {320, 240, 320, 240},      {1000, 480, 640, 480},  {2000, 200, 640, 200},
      {100000, 100000, 640, 480}, {LONG_MAX, 2, 640, 2}, {1, 307200, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " by " + std::to_string(c.h));
    std::string path = fresh("sized.png");
    CapturedMessages::list().clear();
    EXPECT_EQ(pic.saveBackBuffer(path.c_str(), 3, c.w, c.h), c.fileW != 0);
    if (c.fileW == 0) {
      EXPECT_FALSE(exists(path));  // a bitmap that tall cannot be made
      EXPECT_TRUE(CapturedMessages::list().empty());
      continue;
    }
    Decoded d = decode(readFile(path));
    ASSERT_EQ(d.w, c.fileW);
    ASSERT_EQ(d.h, c.fileH);
    // The frame is read as rows of the asked width from its bottom row:
    // the file's last row starts at the screen's bottom-left pixel.
    EXPECT_EQ(d.at(0, d.h - 1), patternColour(0, 479));
    if (d.w == 320) {
      EXPECT_EQ(d.at(0, d.h - 2), patternColour(320, 479));  // sheared, as callers expect
    } else {
      EXPECT_EQ(d.at(5, 0), patternColour(5, 480 - d.h));
    }
  }
}

TEST_F(ExportTest, PixelArraysTurnIntoUprightFilesAndBadArgumentsWriteNothing) {
  // Two rows, bottom first, each pixel blue, green, red, alpha in memory.
  uint8_t bytes[2 * 2 * 4] = {30, 20, 10, 255, 0, 0, 255, 255,    // bottom: (10, 20, 30), red
                              255, 0, 0, 0,    0, 255, 0, 128};  // top: blue, green
  uint32_t pixels[4];
  memcpy(pixels, bytes, sizeof bytes);
  std::string path = fresh("array.png");
  EXPECT_TRUE(pic.savePicFile(path.c_str(), pixels, 2, 2, 3));
  Decoded d = decode(readFile(path));
  ASSERT_EQ(d.w, 2);
  ASSERT_EQ(d.h, 2);
  EXPECT_EQ(d.at(0, 0), (std::array<uint8_t, 3>{0, 0, 255}));
  EXPECT_EQ(d.at(1, 0), (std::array<uint8_t, 3>{0, 255, 0}));
  EXPECT_EQ(d.at(0, 1), (std::array<uint8_t, 3>{10, 20, 30}));
  EXPECT_EQ(d.at(1, 1), (std::array<uint8_t, 3>{255, 0, 0}));

  const struct {
    bool path, pixels;
    long w, h;
  } refused[] = {{true, false, 2, 2}, {false, true, 2, 2}, {true, true, 0, 2},
                 {true, true, 2, -1}, {true, true, -2, -2}, {true, true, 40000, 1}};
  for (const auto &c : refused) {
    std::string target = fresh("refused.png");
    CapturedMessages::list().clear();
    EXPECT_FALSE(pic.savePicFile(c.path ? target.c_str() : nullptr, c.pixels ? pixels : nullptr, c.w, c.h, 3));
    EXPECT_FALSE(exists(target)) << c.path << c.pixels << " " << c.w << "x" << c.h;
    EXPECT_TRUE(CapturedMessages::list().empty());
  }
}

}  // namespace
