// JPEG through libjpeg-turbo. Its errors leave through longjmp back to the
// decoder below; warnings that mean the compressed data is damaged (a file
// cut short, a bad Huffman code) refuse the picture instead of showing the
// grey or smeared rows the library would fill in.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>

#include "PictureDecode.h"
#include "PictureImport.h"

namespace picimport {

namespace {

// A hostile progressive file can hold thousands of tiny scans, each a pass
// over the whole picture; no real encoder writes more than a few dozen.
const int kMaxScans = 500;

struct JpegErrors {
  jpeg_error_mgr manager;
  jmp_buf escape;
  bool damaged;
};

void failed(j_common_ptr info) { longjmp(reinterpret_cast<JpegErrors *>(info->err)->escape, 1); }

void message(j_common_ptr info, int level) {
  JpegErrors *errors = reinterpret_cast<JpegErrors *>(info->err);
  if (level >= 0) return;  // trace output
  int code = errors->manager.msg_code;
  if (code == JWRN_HIT_MARKER || code == JWRN_JPEG_EOF || code == JWRN_MUST_RESYNC || code == JWRN_HUFF_BAD_CODE)
    errors->damaged = true;
}

void quiet(j_common_ptr) {}

void watchScans(j_common_ptr info) {
  j_decompress_ptr d = reinterpret_cast<j_decompress_ptr>(info);
  if (d->input_scan_number > kMaxScans) failed(info);
}

// Every Huffman table that a scan uses was defined by a DHT segment ahead
// of it. libjpeg-turbo stands the standard tables in for missing ones, as
// motion-JPEG frames expect, which shows a damaged file as garbage instead
// of refusing it; pictures always carry their tables. Lengths that run past
// the file are left for the library to refuse.
bool huffmanTablesDefined(const unsigned char *d, size_t n) {
  bool dc[4] = {false, false, false, false}, ac[4] = {false, false, false, false};
  bool arithmetic = false;
  size_t p = 2;  // after the start-of-image marker
  for (;;) {
    while (p < n && d[p] != 0xFF) p++;  // entropy-coded data
    while (p < n && d[p] == 0xFF) p++;
    if (p >= n) return true;
    unsigned marker = d[p++];
    // Stuffed zero byte, restart markers, markers without a length.
    if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker == 0xD9) return true;  // end of image
    if (p + 2 > n) return true;
    size_t length = (size_t)d[p] << 8 | d[p + 1];
    if (length < 2 || length > n - p) return true;
    const unsigned char *s = d + p + 2;
    size_t size = length - 2;
    if (marker == 0xC4) {
      for (size_t q = 0; q + 17 <= size;) {
        unsigned table = s[q] & 15;
        size_t count = 0;
        for (int i = 1; i <= 16; i++) count += s[q + i];
        if (table < 4) (s[q] >> 4 ? ac : dc)[table] = true;
        q += 17 + count;
      }
    } else if ((marker >= 0xC9 && marker <= 0xCB) || (marker >= 0xCD && marker <= 0xCF)) {
      arithmetic = true;  // arithmetic coding has no Huffman tables
    } else if (marker == 0xDA && !arithmetic && size >= 1) {
      size_t components = s[0];
      if (1 + 2 * components + 3 > size) return true;
      unsigned first = s[1 + 2 * components], last = s[2 + 2 * components], high = s[3 + 2 * components] >> 4;
      for (size_t c = 0; c < components; c++) {
        unsigned dcTable = s[2 + 2 * c] >> 4, acTable = s[2 + 2 * c] & 15;
        // A DC refinement scan codes no Huffman symbols; AC scans use only AC tables.
        if (first == 0 && high == 0 && (dcTable > 3 || !dc[dcTable])) return false;
        if (last > 0 && (acTable > 3 || !ac[acTable])) return false;
      }
    }
    p += length;
  }
}

}  // namespace

int decodeJpeg(const unsigned char *data, size_t size, int maxEdge, Decoded *out) {
  if (!huffmanTablesDefined(data, size)) return kNotAPicture;
  jpeg_decompress_struct info;
  JpegErrors errors;
  jpeg_progress_mgr progress;
  // Kept in memory across the longjmp.
  unsigned char *volatile rgba = nullptr;
  volatile int result = kNotAPicture;

  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = failed;
  errors.manager.emit_message = message;
  errors.manager.output_message = quiet;
  errors.damaged = false;
  progress.progress_monitor = watchScans;
  if (setjmp(errors.escape)) {
    jpeg_destroy_decompress(&info);
    free(rgba);
    return result;
  }
  jpeg_create_decompress(&info);
  info.progress = &progress;
  jpeg_mem_src(&info, data, (unsigned long)size);
  jpeg_read_header(&info, TRUE);
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > (JDIMENSION)maxEdge ||
      info.image_height > (JDIMENSION)maxEdge) {
    result = info.image_width == 0 || info.image_height == 0 ? kNotAPicture : kTooLarge;
    failed(reinterpret_cast<j_common_ptr>(&info));
  }
  // Grey and colour pictures alike come out with an opaque alpha byte.
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  size_t stride = (size_t)info.output_width * 4;
  rgba = (unsigned char *)malloc(stride * info.output_height);
  if (!rgba) {
    result = kNoMemory;
    failed(reinterpret_cast<j_common_ptr>(&info));
  }
  while (info.output_scanline < info.output_height && !errors.damaged) {
    JSAMPROW row = rgba + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  if (errors.damaged) failed(reinterpret_cast<j_common_ptr>(&info));
  jpeg_finish_decompress(&info);
  if (errors.damaged) failed(reinterpret_cast<j_common_ptr>(&info));
  out->width = (int)info.output_width;
  out->height = (int)info.output_height;
  out->rgba = rgba;
  jpeg_destroy_decompress(&info);
  return kNoError;
}

}  // namespace picimport
