// quarvel-fuzz-seeds OUTDIR: writes a small seed corpus for each fuzz
// target into OUTDIR/NAME/, every file made here from nothing: pictures of
// each accepted format, WAVE and Ogg Vorbis sounds, tracker modules, replay
// scripts and best-score files. Small on purpose: the fuzzer grows them itself.
#include <sys/stat.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <png.h>

#include "Hostile.h"
#include "ModGen.h"
#include "SoundGen.h"
#include "VorbisBuild.h"

namespace {

typedef std::vector<uint8_t> Bytes;

std::string gOut;

bool write(const std::string &target, const std::string &name, const Bytes &bytes) {
  std::string dir = gOut + "/" + target;
  mkdir(gOut.c_str(), 0755);
  mkdir(dir.c_str(), 0755);
  FILE *f = fopen((dir + "/" + name).c_str(), "wb");
  if (!f) return false;
  bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return fclose(f) == 0 && ok;
}

void put16(Bytes &b, uint32_t v) {
  b.push_back((uint8_t)v);
  b.push_back((uint8_t)(v >> 8));
}
void put32(Bytes &b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// A small picture with colour, a gradient and some transparency.
const int kW = 8, kH = 6;
Bytes rgbaPixels() {
  Bytes p;
  for (int y = 0; y < kH; y++)
    for (int x = 0; x < kW; x++) {
      p.push_back((uint8_t)(x * 32));
      p.push_back((uint8_t)(y * 40));
      p.push_back((uint8_t)((x + y) & 1 ? 255 : 0));
      p.push_back((uint8_t)(x < 2 ? 0 : 255));
    }
  return p;
}

Bytes tga(bool packed) {
  Bytes b = {0, 0, (uint8_t)(packed ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
  put16(b, kW);
  put16(b, kH);
  b.push_back(32);
  b.push_back(0x28);  // top row first, 8 alpha bits
  Bytes p = rgbaPixels();
  for (int i = 0; i < kW * kH; i++) {
    if (packed) b.push_back(0);  // one raw pixel per packet
    b.push_back(p[i * 4 + 2]);
    b.push_back(p[i * 4 + 1]);
    b.push_back(p[i * 4]);
    b.push_back(p[i * 4 + 3]);
  }
  return b;
}

Bytes bmp(int bits) {
  Bytes p = rgbaPixels();
  int palette = bits == 8 ? 256 * 4 : 0;
  uint32_t row = (uint32_t)((kW * bits + 31) / 32 * 4);
  uint32_t offset = 14 + 40 + palette;
  Bytes b = {'B', 'M'};
  put32(b, offset + row * kH);
  put32(b, 0);
  put32(b, offset);
  put32(b, 40);
  put32(b, kW);
  put32(b, kH);
  put16(b, 1);
  put16(b, (uint32_t)bits);
  put32(b, 0);
  put32(b, row * kH);
  put32(b, 2835);
  put32(b, 2835);
  put32(b, bits == 8 ? 256 : 0);
  put32(b, 0);
  for (int i = 0; i < palette / 4; i++) {
    b.push_back((uint8_t)i);
    b.push_back((uint8_t)(255 - i));
    b.push_back((uint8_t)(i * 7));
    b.push_back(0);
  }
  for (int y = kH - 1; y >= 0; y--) {
    Bytes line;
    for (int x = 0; x < kW; x++) {
      const uint8_t *q = &p[(y * kW + x) * 4];
      if (bits == 8) {
        line.push_back((uint8_t)(q[0] ^ q[1]));
      } else {
        line.push_back(q[2]);
        line.push_back(q[1]);
        line.push_back(q[0]);
        if (bits == 32) line.push_back(q[3]);
      }
    }
    line.resize(row, 0);
    b.insert(b.end(), line.begin(), line.end());
  }
  return b;
}

Bytes png(bool grey) {
  Bytes p = rgbaPixels();
  if (grey)
    for (int i = 0; i < kW * kH; i++) p[i] = p[i * 4 + 1];
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = kW;
  image.height = kH;
  image.format = grey ? PNG_FORMAT_GRAY : PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, p.data(), 0, nullptr)) return Bytes();
  Bytes out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, p.data(), 0, nullptr)) return Bytes();
  out.resize(size);
  return out;
}

Bytes jpeg(bool progressive, bool grey) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char *buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = kW * 2;
  info.image_height = kH * 2;
  info.input_components = grey ? 1 : 3;
  info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 75, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  Bytes row((size_t)info.image_width * info.input_components);
  while (info.next_scanline < info.image_height) {
    for (size_t i = 0; i < row.size(); i++) row[i] = (uint8_t)(i * 9 + info.next_scanline * 20);
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  free(buffer);
  return out;
}

Bytes wave(int channels, int bits, int frames) {
  Bytes b = {'R', 'I', 'F', 'F'};
  uint32_t data = (uint32_t)(frames * channels * bits / 8);
  put32(b, 36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(b, 16);
  put16(b, 1);
  put16(b, (uint32_t)channels);
  put32(b, 22050);
  put32(b, 22050u * channels * bits / 8);
  put16(b, (uint32_t)(channels * bits / 8));
  put16(b, (uint32_t)bits);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(b, data);
  for (int i = 0; i < frames * channels; i++) {
    int v = (int)(3000 * sin(i * 0.3));
    if (bits == 8)
      b.push_back((uint8_t)(128 + v / 256));
    else
      put16(b, (uint32_t)(uint16_t)(int16_t)v);
  }
  return b;
}

Bytes ogg(int frames) {
  std::vector<float> pcm((size_t)frames);
  for (int i = 0; i < frames; i++) pcm[i] = 0.4f * (float)sin(i * 0.05);
  return soundgen::encodeOgg(pcm, 7);
}

Bytes text(const char *s) { return Bytes(s, s + strlen(s)); }

Bytes scores(uint32_t best, uint32_t runs) {
  Bytes b;
  for (uint32_t v : {best, runs})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back((uint8_t)(v >> shift));
  return b;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: quarvel-fuzz-seeds OUTDIR\n");
    return 2;
  }
  gOut = argv[1];
  bool ok = true;
  ok &= write("picture_import", "plain.tga", tga(false));
  ok &= write("picture_import", "packed.tga", tga(true));
  ok &= write("picture_import", "rgb24.bmp", bmp(24));
  ok &= write("picture_import", "rgba32.bmp", bmp(32));
  ok &= write("picture_import", "palette8.bmp", bmp(8));
  ok &= write("picture_import", "rgba.png", png(false));
  ok &= write("picture_import", "grey.png", png(true));
  ok &= write("picture_import", "baseline.jpg", jpeg(false, false));
  ok &= write("picture_import", "progressive.jpg", jpeg(true, false));
  ok &= write("picture_import", "grey.jpg", jpeg(false, true));
  ok &= write("sample_wave", "mono8.wav", wave(1, 8, 64));
  ok &= write("sample_wave", "stereo16.wav", wave(2, 16, 64));
  ok &= write("sample_ogg", "tone.ogg", ogg(2000));
  ok &= write("stream_memory", "tone.ogg", ogg(6000));
  // The jingle in each format (the example tune is too long to be a seed).
  for (const modgen::ModuleFile &m : modgen::moduleSet())
    if (m.ends) ok &= write("module_load", m.name, m.bytes);
  // Structured songs that plain byte changes rarely reach: the jingle at
  // the ends of each header's speed and tempo range.
  const modgen::Format formats[] = {modgen::Format::it, modgen::Format::xm, modgen::Format::s3m, modgen::Format::mod};
  const char *suffix[] = {"it", "xm", "s3m", "mod"};
  for (int f = 0; f < 4; f++) {
    const int tempos[][2] = {{1, 32}, {255, 255}, {1, 1}};
    for (const auto &t : tempos) {
      std::vector<uint8_t> b = modgen::write(modgen::jingle(), formats[f]);
      if (modgen::setInitialTempo(b, formats[f], t[0], t[1]))
        ok &= write("module_load", "tempo" + std::to_string(t[0]) + "_" + std::to_string(t[1]) + "." + suffix[f], b);
    }
  }
  // Every family of hostile module the tests load (the maze among them).
  for (const modgen::HostileModule &h : modgen::hostileModules()) ok &= write("module_load", "hostile_" + h.name, h.bytes);
  // Vorbis setups with chosen codebooks, from few small ones to the largest
  // the loads take, and a file of two chained sections: the setup check
  // and the decoder's codebook building are reached with valid structure.
  const std::vector<std::vector<long>> books = {{16}, {16, 256, 4096}, {1 << 14, 1 << 14}, std::vector<long>(64, 1024)};
  for (size_t i = 0; i < books.size(); i++) {
    Bytes built = soundgen::vorbisWithCodebooks(books[i], 40, 0x5600 + (int)i);
    std::string name = "books" + std::to_string(i) + ".ogg";
    ok &= write("stream_memory", name, built);
    ok &= write("sample_ogg", name, built);
  }
  Bytes chained = ogg(3000), second = soundgen::vorbisWithCodebooks({64, 64}, 20, 0x7777);
  chained.insert(chained.end(), second.begin(), second.end());
  ok &= write("stream_memory", "chained.ogg", chained);
  // Streams of every block shape the setup check weighs (floor 0, residue
  // partitions and classifications, channels and block size), at its
  // limits and past them, and a Vorbis stream woven with another.
  const std::pair<const char *, soundgen::VorbisShape> shapes[] = {
      {"floor0_64", {1, 11, 64, 0, 1, 1}},       {"floor0_255", {1, 11, 255, 0, 1, 1}},
      {"channels255", {255, 11, 0, 0, 1, 1}},    {"partitions1024", {1, 13, 0, 4096, 4, 1}},
      {"partitions4096", {1, 13, 0, 4096, 1, 1}}, {"classes64", {1, 11, 0, 1024, 16, 64}},
  };
  for (const auto &s : shapes) {
    Bytes built = soundgen::vorbisWithShape(s.second, 40);
    std::string name = std::string("shape_") + s.first + ".ogg";
    ok &= write("stream_memory", name, built);
    ok &= write("sample_ogg", name, built);
  }
  ok &= write("stream_memory", "woven.ogg", soundgen::multiplexed(ogg(300), 2000));
  // A comment header of a few comments, for the comment check.
  Bytes comments = soundgen::vorbisWithComments(4, 24, 20);
  ok &= write("stream_memory", "comments.ogg", comments);
  ok &= write("sample_ogg", "comments.ogg", comments);
  ok &= write("replay_script", "frames.txt", text("# title\n320 240 0\n\n300 300 1 SPACE\n-5 600 0 ESCAPE\n"));
  ok &= write("score_file", "scores.raw", scores(42, 3));
  ok &= write("score_file", "short.raw", Bytes{0, 0, 1});
  if (!ok) {
    fprintf(stderr, "quarvel-fuzz-seeds: cannot write the seeds under %s\n", gOut.c_str());
    return 1;
  }
  return 0;
}
