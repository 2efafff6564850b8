// The picture importer on its own, no display needed: hostile and damaged
// files are refused before they cost time or memory, and good files of each
// accepted format give their pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "graphics/PictureImport.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// llvmpipe's texture limit: the size the hostile headers must not reach.
const int kLimit = 16384;

// The colour of pixel (x, y) of the test pictures.
void colourAt(int x, int y, uint8_t *rgb) {
  // The channels depend on the pixel's position. For example, (3, 10) gives 240, 40 and 36 + 30 =
  // 66. The largest blue in a 16 by 16 picture is 15 × 12 + 15 × 3 = 225, so no value wraps.
  rgb[0] = (uint8_t)(x < 8 ? 240 : 20);
  rgb[1] = (uint8_t)(y < 8 ? 220 : 40);
  rgb[2] = (uint8_t)(x * 12 + y * 3);
}

Bytes rgbPixels(int w, int h) {
  // Pixels are stored at 3 bytes each, with no row padding and the top row first.
  Bytes p((size_t)w * h * 3);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) colourAt(x, y, &p[((size_t)y * w + x) * 3]);
  return p;
}

Bytes jpegFile(int w, int h, bool progressive) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // With libjpeg's standard error manager, an encoding error ends the process instead of
  // returning.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char *buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates and grows the output buffer itself. The buffer is released with free once
  // the compressor is destroyed.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = (JDIMENSION)w;
  info.image_height = (JDIMENSION)h;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;  // full colour resolution
  // Progression replaces the single baseline scan with several scans.
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  Bytes pixels = rgbPixels(w, h);
  // Scanlines must be written in order, one row at a time, until next_scanline reaches the height.
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = &pixels[(size_t)info.next_scanline * w * 3];
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  free(buffer);
  return out;
}

Bytes pngFile(int w, int h) {
  Bytes pixels = rgbPixels(w, h);
  png_image image;
  // libpng's simplified API needs the structure zeroed and the version set before any call.
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = (png_uint_32)w;
  image.height = (png_uint_32)h;
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // The first call only measures the output size. A row stride of 0 means packed rows.
  png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr);
  Bytes out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
  // The buffer is trimmed to the number of bytes actually written.
  out.resize(size);
  return out;
}

void put32le(Bytes &b, size_t at, uint32_t v) {
  // The value is stored least significant byte first.
  for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
}

// A 24-bit BMP, rows bottom first, each padded to four bytes.
Bytes bmpFile(int w, int h) {
  // Each row is rounded up to a multiple of 4 bytes. For w = 5: (15 + 3) / 4 × 4 = 16; for w = 16:
  // 48.
  uint32_t row = (uint32_t)(w * 3 + 3) / 4 * 4;
  // The 54 bytes are a 14-byte file header followed by the 40-byte info header whose size is
  // written at 14. The compression field stays 0.
  Bytes b(54 + row * h, 0);
  b[0] = 'B';
  b[1] = 'M';
  put32le(b, 2, (uint32_t)b.size());
  put32le(b, 10, 54);
  put32le(b, 14, 40);
  put32le(b, 18, (uint32_t)w);
  put32le(b, 22, (uint32_t)h);
  b[26] = 1;
  b[28] = 24;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint8_t rgb[3];
      colourAt(x, y, rgb);
      // A positive height at offset 22 means bottom-up rows, so picture row y is stored at file
      // row h − 1 − y, with its bytes in blue, green, red order.
      uint8_t *p = &b[54 + (size_t)(h - 1 - y) * row + x * 3];
      p[0] = rgb[2];
      p[1] = rgb[1];
      p[2] = rgb[0];
    }
  return b;
}

size_t findMarker(const Bytes &b, uint8_t marker) {
  // The search starts after the two-byte start marker. Because of that, 0 can serve as "not
  // found", and the callers test it as false.
  for (size_t i = 2; i + 1 < b.size(); i++)
    if (b[i] == 0xFF && b[i + 1] == marker) return i;
  return 0;
}

// The JPEG without its DHT segments.
Bytes withoutHuffmanTables(const Bytes &b) {
  Bytes out(b.begin(), b.begin() + 2);
  size_t p = 2;
  while (p + 4 <= b.size()) {
    // The big-endian length counts its own two bytes but not the marker, which is why the step is
    // 2 + length.
    size_t length = (size_t)b[p + 2] << 8 | b[p + 3];
    // After SOS the entropy-coded data has no segment lengths, so everything left is copied whole.
    if (b[p + 1] == 0xDA) {
      out.insert(out.end(), b.begin() + p, b.end());
      break;
    }
    if (b[p + 1] != 0xC4) out.insert(out.end(), b.begin() + p, b.begin() + p + 2 + length);
    p += 2 + length;
  }
  return out;
}

// A PNG with an empty IDAT chunk ahead of the first real one (legal).
Bytes withEmptyFirstIdat(const Bytes &b) {
  size_t at = 8;
  // Each chunk is a 4-byte length, a 4-byte type, its data and a 4-byte CRC, so the next chunk
  // starts 12 + length bytes on. The walk begins after the 8-byte signature.
  while (at + 8 <= b.size() && memcmp(&b[at + 4], "IDAT", 4) != 0)
    at += 12 + ((size_t)b[at] << 24 | (size_t)b[at + 1] << 16 | (size_t)b[at + 2] << 8 | b[at + 3]);
  Bytes chunk = {0, 0, 0, 0, 'I', 'D', 'A', 'T'};
  // The CRC covers the type and the data, which here is empty.
  uint32_t crc = (uint32_t)crc32(0, &chunk[4], 4);
  for (int s = 24; s >= 0; s -= 8) chunk.push_back((uint8_t)(crc >> s));
  Bytes out(b.begin(), b.begin() + at);
  out.insert(out.end(), chunk.begin(), chunk.end());
  out.insert(out.end(), b.begin() + at, b.end());
  return out;
}

// The PNG with the size in its header chunk replaced (checksum made anew).
Bytes pngDeclaring(Bytes b, uint32_t w, uint32_t h) {
  // The width occupies bytes 16..19 and the height bytes 20..23, both big-endian.
  for (int s = 24, i = 0; s >= 0; s -= 8, i++) {
    b[16 + i] = (uint8_t)(w >> s);
    b[20 + i] = (uint8_t)(h >> s);
  }
  // The CRC spans the 4-byte type and 13 data bytes of the header chunk, 17 bytes from offset 12.
  // It is stored at offset 29.
  uint32_t crc = (uint32_t)crc32(0, &b[12], 17);
  for (int s = 24, i = 0; s >= 0; s -= 8, i++) b[29 + i] = (uint8_t)(crc >> s);
  return b;
}

int import(const Bytes &file, picimport::Importer **importer) {
  // Passing kLimit makes declared sizes above it come back as kTooLarge.
  return picimport::importerForMemory(file.data(), file.size(), kLimit, importer);
}

TEST(PictureImport, HostileAndDamagedFilesAreRefusedBeforeTheyCostAnything) {
  Bytes jpeg = jpegFile(16, 16, false);
  Bytes overflowingTable = jpeg;
  size_t dht = findMarker(jpeg, 0xC4), sos = findMarker(jpeg, 0xDA);
  ASSERT_TRUE(dht && sos && sos + 6 < jpeg.size()) << "the fixture JPEG lacks its DHT or SOS segment";
  // The offset dht + 5 skips the marker, the length and the class and id byte, so it lands on the
  // 16 code counts.
  for (int i = 0; i < 16; i++) overflowingTable.at(dht + 5 + i) = 0xFF;  // 4080 codes in a table of 256
  Bytes undefinedTable = jpeg;
  // The offset sos + 6 skips the marker, the length, the component count and the first component's
  // id, so it lands on that component's table selector.
  undefinedTable.at(sos + 6) = 0x33;  // the scan asks for tables 3, never defined
  Bytes hugeJpeg = jpeg;
  size_t sof = findMarker(jpeg, 0xC0);
  // In the frame header, the height is at sof + 5..6 and the width at sof + 7..8, after the
  // marker, the length and the precision byte.
  hugeJpeg[sof + 5] = hugeJpeg[sof + 7] = 0xEA;  // 60000 by 60000
  hugeJpeg[sof + 6] = hugeJpeg[sof + 8] = 0x60;
  Bytes bmp = bmpFile(4, 4);
  Bytes squareHeader(bmp.begin(), bmp.begin() + 54);
  // Here 16384 equals kLimit, so the size check passes. The file still has no pixel data, which
  // makes the expected result kNotAPicture rather than kTooLarge.
  put32le(squareHeader, 18, 16384);
  put32le(squareHeader, 22, 16384);
  Bytes png = pngFile(16, 16);

  struct Case {
    const char *name;
    Bytes file;
    int result;
  } cases[] = {
      {"JPEG whose DHT counts add up past 256", overflowingTable, picimport::kNotAPicture},
      {"JPEG whose scan uses a table no DHT defined", undefinedTable, picimport::kNotAPicture},
      {"JPEG without any DHT (data coded with its own tables)", withoutHuffmanTables(jpegFile(16, 16, true)),
       picimport::kNotAPicture},
      {"JPEG cut in its scan", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() * 2 / 3), picimport::kNotAPicture},
      {"JPEG declaring 60000 by 60000", hugeJpeg, picimport::kTooLarge},
      {"PNG cut in its image data", Bytes(png.begin(), png.end() - 20), picimport::kNotAPicture},
      {"PNG declaring 20000 by 20000", pngDeclaring(png, 20000, 20000), picimport::kTooLarge},
      {"PNG header only", Bytes(png.begin(), png.begin() + 33), picimport::kNotAPicture},
      {"BMP cut after its headers", Bytes(bmp.begin(), bmp.begin() + 54), picimport::kNotAPicture},
      {"BMP cut after 29 bytes", Bytes(bmp.begin(), bmp.begin() + 29), picimport::kNotAPicture},
      {"BMP cut in its last row", Bytes(bmp.begin(), bmp.end() - 1), picimport::kNotAPicture},
      {"54-byte BMP declaring 16384 by 16384", squareHeader, picimport::kNotAPicture},
      {"two bytes", Bytes{'B', 'M'}, picimport::kNotAPicture},
  };
  for (const Case &c : cases) {
    // The importer is seeded with a non-null value, its own address. Then the null check below
    // proves that the failing call cleared it.
    picimport::Importer *importer = reinterpret_cast<picimport::Importer *>(&importer);
    EXPECT_EQ(import(c.file, &importer), c.result) << c.name;
    EXPECT_EQ(importer, nullptr) << c.name;
    picimport::closeImporter(importer);
  }
}

TEST(PictureImport, GoodFilesOfEachFormatGiveTheirPixels) {
  struct Case {
    const char *name;
    Bytes file;
    int tolerance;
  } cases[] = {
      {"PNG", pngFile(16, 16), 0},
      {"PNG with an empty first IDAT", withEmptyFirstIdat(pngFile(16, 16)), 0},
      {"baseline JPEG", jpegFile(16, 16, false), 8},
      {"progressive JPEG", jpegFile(16, 16, true), 8},
      {"BMP", bmpFile(16, 16), 0},
  };
  for (const Case &c : cases) {
    picimport::Importer *importer = nullptr;
    ASSERT_EQ(import(c.file, &importer), picimport::kNoError) << c.name;
    int left, top, right, bottom;
    picimport::importerBounds(importer, &left, &top, &right, &bottom);
    EXPECT_EQ(right - left, 16) << c.name;
    EXPECT_EQ(bottom - top, 16) << c.name;
    picimport::Bitmap *bitmap = nullptr;
    // The bitmap matches the picture's 16 by 16 bounds. It is read below at 4 bytes per pixel.
    ASSERT_EQ(picimport::newBitmap(16, 16, &bitmap), picimport::kNoError);
    ASSERT_EQ(picimport::importerSetBitmap(importer, bitmap), picimport::kNoError);
    ASSERT_EQ(picimport::importerDraw(importer), picimport::kNoError);
    int worst = 0;
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++) {
        // Rows are addressed through rowBytes, so any padding past 16 × 4 bytes is skipped.
        const uint8_t *p = bitmap->base + (size_t)y * bitmap->rowBytes + x * 4;  // alpha, red, green, blue
        uint8_t rgb[3];
        colourAt(x, y, rgb);
        // None of these files carries alpha, so every pixel must come out fully opaque.
        ASSERT_EQ(p[0], 255) << c.name << " at " << x << "," << y;
        // The worst difference over every pixel and channel is what the tolerance is checked
        // against.
        for (int k = 0; k < 3; k++) worst = std::max(worst, abs(p[1 + k] - rgb[k]));
      }
    // JPEG blurs the sharp edges a little; a picture turned over or shifted
    // would be off by far more.
    EXPECT_LE(worst, c.tolerance) << c.name;
    picimport::disposeBitmap(bitmap);
    picimport::closeImporter(importer);
  }
}

}  // namespace
