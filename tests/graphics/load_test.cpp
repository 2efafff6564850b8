// Pictures from files and from the caller's arrays: what reaches the screen,
// the colour key, and every way a file can be bad.
#include "GraphicsFixture.h"

namespace {

// The colour the key tests hide, given as the 255, 0, 255 that setColorKey receives.
const uint32_t kMagenta = px(255, 0, 255);
// The clear colour 0.2 on each channel reads back as 0.2 × 255 = 51, so kGrey is what the
// background looks like wherever nothing opaque was drawn.
const RGBA kGrey = {51, 51, 51, 255};

// Each test runs twice. The bool parameter decides whether the rectangle texture extension is
// reported as present.
class LoadTest : public GraphicsTest, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    // The flag is set after the base SetUp, so it holds for the whole test. True expects
    // GL_TEXTURE_RECTANGLE_EXT at the picture's own size; false expects GL_TEXTURE_2D rounded up
    // to powers of two, as the size checks below show.
    KWindowGL::hasRectangleText = GetParam();
  }
};

TEST_P(LoadTest, TgaFileDrawsUpright) {
  // The checks below show that quadrants gives red at the top left, green at the top right, blue
  // at the bottom left and white at the bottom right.
  std::string path = writeTga("quadrants.tga", 30, 20, quadrants(30, 20));
  KGraphicGL g;
  ASSERT_TRUE(g.loadPicture(path.c_str(), true, true));
  EXPECT_EQ(g.getWidth(), 30);
  EXPECT_EQ(g.getHeight(), 20);
  EXPECT_EQ(g.textureTarget, GetParam() ? (GLenum)GL_TEXTURE_RECTANGLE_EXT : (GLenum)GL_TEXTURE_2D);
  EXPECT_EQ(KGraphicGL::_oldBindedText, (int)g.texture);
  // The picture is drawn at (10, 10), so its last column is 10 + 29 = 39 and its last row is 10 +
  // 19 = 29. The four probes sit at the corners, and a picture drawn upside down or mirrored swaps
  // their colours.
  g.blitRect(0, 0, 30, 20, 10, 10, false, false);
  EXPECT_EQ(colour(10, 10), rgb(kRed));
  EXPECT_EQ(colour(39, 10), rgb(kGreen));
  EXPECT_EQ(colour(10, 29), rgb(kBlue));
  EXPECT_EQ(colour(39, 29), rgb(kWhite));
  EXPECT_TRUE(CapturedMessages::list().empty());
}

// PNG and JPEG files as another program writes them draw the same picture
// as the TGA they were made from (JPEG within its loss).
TEST_P(LoadTest, PngAndJpegFromImageMagickDrawLikeTheirTga) {
  std::string tga = writeTga("source.tga", 64, 48, quadrants(64, 48));
  for (const char *suffix : {".png", ".jpg"}) {
    std::string path = std::string(::testing::TempDir()) + "converted" + suffix;
    // The quality setting matters only for the JPEG. The PNG copy is lossless.
    std::string cmd = "convert '" + tga + "' -quality 95 '" + path + "'";
    // This needs ImageMagick's convert on the path. A nonzero exit status stops the test.
    ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
    KGraphicGL g;
    ASSERT_TRUE(g.loadPicture(path.c_str(), true, true)) << suffix;
    EXPECT_EQ(g.getWidth(), 64);
    EXPECT_EQ(g.getHeight(), 48);
    // The screen is cleared before each format, so the second format cannot pass on pixels the
    // first one left behind.
    tw.clear(0.2f, 0.2f, 0.2f);
    g.blitRect(0, 0, 64, 48, 10, 10, false, false);
    const std::pair<int, uint32_t> spots[] = {{0, kRed}, {1, kGreen}, {2, kBlue}, {3, kWhite}};
    for (auto spot : spots) {
      // Each probe is 8 and 6 pixels inside its 32 by 24 quadrant, away from the edges JPEG blurs.
      // For spot 3: x = 10 + 8 + 32 = 50 and y = 10 + 6 + 24 = 40.
      int x = 10 + 8 + (spot.first % 2) * 32, y = 10 + 6 + (spot.first / 2) * 24;
      RGBA seen = colour(x, y), want = rgb(spot.second);
      // A tolerance of 12 per channel absorbs the JPEG's loss. The PNG is held to the same bound.
      for (int k = 0; k < 3; k++) EXPECT_NEAR(seen[k], want[k], 12) << suffix << " quadrant " << spot.first;
    }
  }
  EXPECT_TRUE(CapturedMessages::list().empty());
}

TEST_P(LoadTest, ScreenSizedPictureAndTheTransparentRestOfA2DTexture) {
  std::vector<uint32_t> pixels(640 * 480, kWhite);
  std::string path = writeTga("screen.tga", 640, 480, pixels);
  KGraphicGL g;
  ASSERT_TRUE(g.loadPicture(path.c_str(), true, true));
  // Without rectangles, both 640 and 480 round up to the next power of two, 1024.
  EXPECT_EQ(g.textureWidth, GetParam() ? 640 : 1024);
  EXPECT_EQ(g.textureHeight, GetParam() ? 480 : 1024);
  if (!GetParam()) {
    // Texels right of and below the picture are transparent black.
    tw.clear(0.2f, 0.2f, 0.2f);
    // The source rectangle 620..700 by 460..540 runs 20 texels past the picture's right and bottom
    // edges. Screen (5, 5) reads texel (625, 465), which is inside the picture. Screen (25, 5)
    // reads texel (645, 465), which is outside and blends to grey.
    g.blitAlphaRect(620, 460, 700, 540, 0, 0, false, false);
    EXPECT_EQ(colour(5, 5), rgb(kWhite));
    EXPECT_EQ(colour(25, 5), kGrey);
    EXPECT_EQ(colour(5, 25), kGrey);
    // Without blending, the same texels are drawn opaque. Screen (125, 25) maps to texel (645,
    // 485), which lies beyond both edges and shows as black.
    g.blitRect(620, 460, 700, 540, 100, 0, false, false);
    EXPECT_EQ(colour(125, 25), (RGBA{0, 0, 0, 255}));
  }
}

TEST_P(LoadTest, ColourKeyOnFilesHidesButKeepsTheColour) {
  // In this 2 by 2 picture, magenta is at the top left and bottom right, and red fills the other
  // two pixels.
  std::vector<uint32_t> pixels = {kMagenta, kRed, kRed, kMagenta};
  std::string path = writeTga("keyed.tga", 2, 2, pixels);
  tw.clear(0.2f, 0.2f, 0.2f);
  KGraphicGL keyed, late, opaque;
  // The key is set before loading, so the load turns magenta texels transparent.
  keyed.setColorKey(true, 255, 0, 255);
  ASSERT_TRUE(keyed.loadPicture(path.c_str(), true, true));
  // Stretching 2 texels to 20 pixels makes each texel 10 by 10. Pixel (5, 5) is texel 0, magenta,
  // so it is hidden and grey shows. Pixel (15, 5) is texel 1, red.
  keyed.stretchAlphaRect(0, 0, 2, 2, 0, 0, 20, 20, 1, 0);
  EXPECT_EQ(colour(5, 5), kGrey);
  EXPECT_EQ(colour(15, 5), rgb(kRed));
  keyed.blitRect(0, 0, 2, 2, 100, 100, false, false);  // no blending: the colour is still there
  EXPECT_EQ(colour(100, 100), rgb(kMagenta));

  // A key set after loading changes nothing in the picture.
  ASSERT_TRUE(late.loadPicture(path.c_str(), true, true));
  late.setColorKey(true, 255, 0, 255);
  late.stretchAlphaRect(0, 0, 2, 2, 40, 0, 60, 20, 1, 0);
  // Pixel (45, 5) is texel 0 of the copy drawn at 40..60.
  EXPECT_EQ(colour(45, 5), rgb(kMagenta));

  // Without alpha the texture is opaque: keyed pixels show in their colour.
  opaque.setColorKey(true, 255, 0, 255);
  ASSERT_TRUE(opaque.loadPicture(path.c_str(), false, false));
  opaque.stretchAlphaRect(0, 0, 2, 2, 80, 0, 100, 20, 1, 0);
  // Pixel (85, 5) is texel 0 of the copy drawn at 80..100.
  EXPECT_EQ(colour(85, 5), rgb(kMagenta));
}

TEST_P(LoadTest, ArrayOfThreeByThree) {
  // Index 4 is row 1, column 1, the centre of the 3 by 3 grid, so one red pixel is ringed by
  // green.
  std::vector<uint32_t> nine(9, kGreen);
  nine[4] = kRed;
  tw.clear(0.2f, 0.2f, 0.2f);
  KGraphicGL g;
  ASSERT_TRUE(g.makePictureFromArray(nine.data(), 3, 3, true));
  // For GL_TEXTURE_2D, 3 rounds up to 4. textureSize is 4 for both targets, while textureWidth
  // stays 3 with rectangles.
  EXPECT_EQ(g.textureWidth, GetParam() ? 3 : 4);
  EXPECT_EQ(g.textureSize, 4);
  if (!GetParam()) {
    // The fourth row and column of the 4 by 4 texture are transparent.
    g.blitAlphaRect(0, 0, 4, 4, 10, 10, false, false);
    EXPECT_EQ(colour(10, 10), rgb(kGreen));
    EXPECT_EQ(colour(11, 11), rgb(kRed));
    EXPECT_EQ(colour(13, 11), kGrey);
    EXPECT_EQ(colour(11, 13), kGrey);
  } else {
    // Only the 3 by 3 picture is drawn. Pixel (12, 12) is its bottom-right corner.
    g.blitAlphaRect(0, 0, 3, 3, 10, 10, false, false);
    EXPECT_EQ(colour(11, 11), rgb(kRed));
    EXPECT_EQ(colour(12, 12), rgb(kGreen));
  }
}

TEST_P(LoadTest, ColourKeyOnArraysClearsTheCallersPixelAndPollSendsChanges) {
  std::vector<uint32_t> pixels = {kMagenta, kRed, kRed, kRed};
  tw.clear(0.2f, 0.2f, 0.2f);
  KGraphicGL g;
  g.setColorKey(true, 255, 0, 255);
  ASSERT_TRUE(g.makePictureFromArray(pixels.data(), 2, 2, true));
  // Applying the key writes zero into the caller's own array at each keyed pixel, so the buffer is
  // changed as well as the texture.
  EXPECT_EQ(pixels[0], 0u);
  g.stretchAlphaRect(0, 0, 2, 2, 0, 0, 20, 20, 1, 0);
  EXPECT_EQ(colour(5, 5), kGrey);

  // Changes are sent as they are: the key is not applied again.
  pixels[0] = kMagenta;
  pixels[3] = kBlue;
  // pollArray uploads the array's current contents. Index 3 is the bottom-right texel, which lands
  // at (55, 15) in the copy drawn at 40..60.
  g.pollArray();
  g.stretchAlphaRect(0, 0, 2, 2, 40, 0, 60, 20, 1, 0);
  EXPECT_EQ(colour(45, 5), rgb(kMagenta));
  EXPECT_EQ(colour(55, 15), rgb(kBlue));
}

// The name generator labels the two runs Rectangle and Texture2D.
INSTANTIATE_TEST_SUITE_P(Targets, LoadTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &i) { return i.param ? "Rectangle" : "Texture2D"; });

TEST_F(GraphicsTest, PollArrayOnlyServesThePictureMadeFromIt) {
  std::vector<uint32_t> small = {kRed, kRed, kRed, kRed};
  KGraphicGL g;
  g.pollArray();  // nothing made yet: nothing happens
  ASSERT_TRUE(g.makePictureFromArray(small.data(), 2, 2, true));
  // A larger picture replaces it: sending the 2 by 2 array at its size
  // would read far past the array.
  std::string path = writeTga("larger.tga", 30, 20, quadrants(30, 20));
  ASSERT_TRUE(g.loadPicture(path.c_str(), true, true));
  // The old array is changed after its picture was replaced. No part of this change may reach the
  // new texture.
  small[0] = kBlue;
  g.pollArray();
  g.blitRect(0, 0, 30, 20, 0, 0, false, false);
  // The corners still show the quadrants picture, so the poll sent nothing.
  EXPECT_EQ(colour(0, 0), rgb(kRed));
  EXPECT_EQ(colour(29, 19), rgb(kWhite));
}

TEST_F(GraphicsTest, ArrayArgumentsThatCannotBeAPictureChangeNothing) {
  std::vector<uint32_t> pixels(16, kRed);
  KGraphicGL g;
  ASSERT_TRUE(g.makePictureFromArray(pixels.data(), 4, 4, true));
  // This snapshot is taken after a good load. None of the refused calls below may move it.
  long memory = KGraphicGL::videoMemory;
  EXPECT_FALSE(g.makePictureFromArray(nullptr, 4, 4, true));
  EXPECT_FALSE(g.makePictureFromArray(pixels.data(), 0, 4, true));
  EXPECT_FALSE(g.makePictureFromArray(pixels.data(), 4, -1, true));
  // A width of 1 << 20 = 1048576 with a height of 1 is refused just like null, zero and negative
  // sizes.
  EXPECT_FALSE(g.makePictureFromArray(pixels.data(), 1L << 20, 1, true));
  EXPECT_EQ(g.getWidth(), 4);
  EXPECT_EQ(KGraphicGL::videoMemory, memory);
}

TEST_F(GraphicsTest, SecondLoadReplacesTheFirst) {
  std::string big = writeTga("big.tga", 300, 200, std::vector<uint32_t>(300 * 200, kRed));
  std::string small = writeTga("small.tga", 30, 20, quadrants(30, 20));
  long before = KGraphicGL::videoMemory;
  KGraphicGL g;
  ASSERT_TRUE(g.loadPicture(big.c_str(), true, true));
  ASSERT_TRUE(g.loadPicture(small.c_str(), true, true));
  // The baseline is taken before either load, so the difference counts only the small picture, 30
  // × 20 × screenDepth / 8 bytes. At a depth of 32 that is 2400 bytes, which shows the big
  // picture's memory was given back.
  EXPECT_EQ(KGraphicGL::videoMemory - before, 30 * 20 * (KGraphicGL::screenDepth / 8));
  EXPECT_EQ(g.getWidth(), 30);
}

// Every bad file gives the importer's message, a false result and an empty
// picture, also when the object held a picture before.
TEST_F(GraphicsTest, BadFilesAreRefusedWithTheImportersMessage) {
  std::vector<uint8_t> good = readFile(writeTga("good.tga", 30, 20, quadrants(30, 20)));
  // This keeps 18 + 30 × 10 × 4 = 1218 bytes of the good file, so the file ends part way through
  // its pixels.
  std::vector<uint8_t> truncated(good.begin(), good.begin() + 18 + 30 * 10 * 4);
  std::vector<uint8_t> huge(good.begin(), good.begin() + 200);
  huge[12] = huge[13] = huge[14] = huge[15] = 0xFF;  // 65535 by 65535
  std::vector<uint8_t> zero = good;
  // The first size field is set to zero.
  zero[12] = zero[13] = 0;
  std::vector<uint8_t> rle = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 8, 0, 32, 0x28, 0xFF, 1, 2, 3};
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                              0, 0, 0, 16, 0, 0, 0, 16, 8, 6, 0, 0, 0, 1, 2, 3, 4};
  // The file has the length of a good one, but every byte is 'x'.
  std::vector<uint8_t> text(good.size(), 'x');
  const std::pair<const char *, std::vector<uint8_t>> files[] = {
      {"empty.tga", {}},           {"truncated.tga", truncated}, {"huge.tga", huge},
      {"zero.tga", zero},          {"rle-short.tga", rle},       {"header-only.png", png},
      {"text.tga", text},
  };
  std::string okPath = writeTga("ok.tga", 30, 20, quadrants(30, 20));
  for (const auto &f : files) {
    std::string path = writeBytes(f.first, f.second);
    KGraphicGL g;
    // A good picture is loaded first, so each case also shows that a failed load frees what the
    // object held.
    ASSERT_TRUE(g.loadPicture(okPath.c_str(), true, true));
    long memory = KGraphicGL::videoMemory;
    // Clearing here means only the failure's message is counted.
    CapturedMessages::list().clear();
    EXPECT_FALSE(g.loadPicture(path.c_str(), true, true)) << f.first;
    EXPECT_EQ(g.getWidth(), 0) << f.first;
    EXPECT_EQ(g.getHeight(), 0) << f.first;
    EXPECT_EQ(g.bitmap, nullptr);
    EXPECT_EQ(g.pixelBuffer, nullptr);
    // Memory falls by the good picture's size, so the failed load released the earlier texture.
    EXPECT_EQ(KGraphicGL::videoMemory, memory - 30 * 20 * (KGraphicGL::screenDepth / 8)) << f.first;
    ASSERT_EQ(CapturedMessages::list().size(), 1u) << f.first;
    EXPECT_EQ(CapturedMessages::list()[0], "erreur|Impossible to load graphic file : " + path);
  }
}

TEST_F(GraphicsTest, MissingFile) {
  std::string path = std::string(::testing::TempDir()) + "no-such-picture.tga";
  KGraphicGL g;
  // A missing file gives the same false result and message as a damaged one.
  EXPECT_FALSE(g.loadPicture(path.c_str(), true, true));
  EXPECT_EQ(g.getWidth(), 0);
  ASSERT_EQ(CapturedMessages::list().size(), 1u);
  EXPECT_EQ(CapturedMessages::list()[0], "erreur|Impossible to load graphic file : " + path);
}

}  // namespace
