// Text drawn with the engine's own font and with fonts from grid pictures,
// read back from the frame buffer; the engine's glyphs are checked against
// the drawings in tools/fontgen, so the table, the picture made from it and
// the blits are all covered.
#include "KFont.h"
#include "fontgen/Glyphs.h"
#include "graphics/GraphicsFixture.h"

namespace {

// Ink of glyph ch at (x, y) of its 5 by 8 drawing; outside it is paper.
bool inked(char ch, int x, int y) {
  if (x < 0 || x >= fontgen::kGlyphWidth || y < 0 || y >= fontgen::kGlyphHeight) return false;
  return fontgen::kGlyphs[ch - ' '].rows[y * (fontgen::kGlyphWidth + 1) + x] == '#';
}

class FontTest : public GraphicsTest {
protected:
  // The frame from the top-left, rows top first, as red, green, blue.
  std::vector<RGBA> region(int w, int h) {
    std::vector<uint8_t> bottomFirst((size_t)w * h * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, tw.height - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    std::vector<RGBA> out((size_t)w * h);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        const uint8_t *p = &bottomFirst[((size_t)(h - 1 - y) * w + x) * 4];
        out[(size_t)y * w + x] = {p[0], p[1], p[2], 255};
      }
    return out;
  }
};

TEST_F(FontTest, EveryGlyphOfTheEngineFontIsDrawnAsItsDrawing) {
  // All of printable ASCII, 16 to a line: the lines also show that '\n'
  // starts the next one a line height lower at the left edge.
  std::string text;
  for (int i = 0; i < fontgen::kGlyphCount; i++) {
    text += (char)(' ' + i);
    if (i % 16 == 15) text += '\n';
  }
  KFont font;
  font.drawString(text.c_str(), 0, 0, 1, 1, 1, 1, 1);
  const int w = 16 * 6, h = 6 * 9;
  std::vector<RGBA> got = region(w, h);
  int wrong = 0;
  for (int i = 0; i < fontgen::kGlyphCount; i++) {
    const char ch = (char)(' ' + i);
    for (int y = 0; y < 9; y++)
      for (int x = 0; x < 6; x++) {
        const RGBA want = inked(ch, x, y) ? RGBA{255, 255, 255, 255} : RGBA{0, 0, 0, 255};
        const RGBA have = got[(size_t)((i / 16) * 9 + y) * w + (i % 16) * 6 + x];
        if (have != want && wrong++ < 5)
          ADD_FAILURE() << "glyph '" << ch << "' pixel (" << x << ", " << y << ") is " << (int)have[0] << ","
                        << (int)have[1] << "," << (int)have[2];
      }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(FontTest, StringsTakeTheirPlaceScaleAndColour) {
  tw.clear(0, 0, 1);  // blue, to see blending
  const struct {
    float x, y, scale, alpha;
    RGBA ink;  // what an inked pixel becomes over the blue
  } cases[] = {
      {100, 50, 3, 1, {255, 128, 0, 255}},
      {301, 207, 1, 1, {255, 128, 0, 255}},
      {20, 300, 2, 0.5f, {128, 64, 128, 255}},
  };
  KFont font;
  for (const auto &c : cases) font.drawString("A", c.x, c.y, c.scale, 1, 0.5f, 0, c.alpha);
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " at " + std::to_string(c.scale));
    const int s = (int)c.scale;
    for (int y = 0; y < 9; y++)
      for (int x = 0; x < 6; x++) {
        // The centre of each font pixel's square on the screen.
        RGBA have = colour((int)c.x + x * s + s / 2, (int)c.y + y * s + s / 2);
        RGBA want = inked('A', x, y) ? c.ink : RGBA{0, 0, 255, 255};
        for (int k = 0; k < 3; k++) EXPECT_NEAR(have[k], want[k], 2) << x << "," << y;
      }
  }
}

TEST_F(FontTest, StringsMeasureByTheirWidestLine) {
  KFont font;
  const struct {
    const char *text;
    float scale, width;
  } cases[] = {
      {"SCORE 120", 2, 9 * 6 * 2}, {"ab\nlonger\nc", 1, 6 * 6}, {"", 3, 0}, {nullptr, 1, 0}, {"\n\n", 1, 0},
  };
  for (const auto &c : cases) EXPECT_EQ(font.getStringWidth(c.text, c.scale), c.width) << (c.text ? c.text : "null");
  EXPECT_EQ(font.getLineHeight(1), 9);
  EXPECT_EQ(font.getLineHeight(2.5f), 22.5f);
}

// A 4 by 2 grid of 3 by 4 cells for the characters from 'a': each cell a
// solid colour of its own, cell 5 left clear.
std::vector<uint32_t> gridCells(int *w, int *h) {
  const uint32_t colours[8] = {kRed, kGreen, kBlue, kWhite, px(255, 255, 0), px(0, 0, 0, 0), px(0, 255, 255),
                               px(255, 0, 255)};
  *w = 12;
  *h = 8;
  std::vector<uint32_t> p(96);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 12; x++) p[(size_t)y * 12 + x] = colours[(y / 4) * 4 + x / 3];
  return p;
}

TEST_F(FontTest, AGridPictureBecomesAFontFromItsFirstCharacter) {
  int w, h;
  std::vector<uint32_t> cells = gridCells(&w, &h);
  const std::string path = writeTga("font-grid.tga", w, h, cells);
  KFont font;
  ASSERT_TRUE(font.loadFont(path.c_str(), 4, 2, 'a'));
  EXPECT_EQ(font.getStringWidth("abc", 1), 9);
  EXPECT_EQ(font.getLineHeight(1), 4);
  // 'z' has no cell and 'f' a clear one: both take their width, draw nothing.
  font.drawString("czfeh\nb", 10, 10, 2, 1, 1, 1, 1);
  const struct {
    int x, y;
    RGBA want;
  } probes[] = {
      {11, 11, {0, 0, 255, 255}},  {15, 17, {0, 0, 255, 255}},   // 'c'
      {17, 11, {0, 0, 0, 255}},                                  // 'z'
      {23, 11, {0, 0, 0, 255}},                                  // 'f'
      {29, 11, {255, 255, 0, 255}},                              // 'e'
      {35, 11, {255, 0, 255, 255}},                              // 'h'
      {11, 19, {0, 255, 0, 255}},                                // 'b' on the next line
      {41, 11, {0, 0, 0, 255}},  {11, 27, {0, 0, 0, 255}},       // nothing beyond
  };
  for (const auto &p : probes) EXPECT_EQ(colour(p.x, p.y), p.want) << p.x << "," << p.y;
}

TEST_F(FontTest, AGridThatCannotBeUsedLeavesTheEngineFont) {
  int w, h;
  std::vector<uint32_t> cells = gridCells(&w, &h);
  const std::string grid = writeTga("font-grid.tga", w, h, cells);
  const std::string missing = std::string(::testing::TempDir()) + "no-such-font.png";
  const struct {
    const std::string *path;
    int columns, rows, first;
    size_t messages;  // the loader's own message about the file
  } cases[] = {
      {&missing, 4, 2, 'a', 1}, {&grid, 0, 2, 'a', 0}, {&grid, 4, -1, 'a', 0},
      {&grid, 4, 2, 256, 0},    {&grid, 4, 2, -1, 0},  {&grid, 13, 2, 'a', 0},
  };
  KFont font;
  for (const auto &c : cases) {
    CapturedMessages::list().clear();
    EXPECT_FALSE(font.loadFont(c.path->c_str(), c.columns, c.rows, c.first)) << c.columns << "x" << c.rows;
    EXPECT_EQ(CapturedMessages::list().size(), c.messages);
  }
  EXPECT_EQ(font.getStringWidth("AB", 1), 12);
  font.drawString("A", 0, 0, 1, 1, 1, 1, 1);
  EXPECT_EQ(colour(0, 1), (RGBA{255, 255, 255, 255}));  // the engine's 'A'
  EXPECT_EQ(colour(0, 0), (RGBA{0, 0, 0, 255}));
}

}  // namespace
