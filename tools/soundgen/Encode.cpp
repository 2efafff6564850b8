// Ogg Vorbis encoding with libvorbisenc, deterministic: fixed quality, fixed
// serial number, fixed comment, fixed feed size.

#include <vorbis/vorbisenc.h>

#include <cstring>

#include "SoundGen.h"

namespace soundgen {

namespace {

// The header followed by the body is the page as it lies in a file.
void appendPage(std::vector<uint8_t> &out, const ogg_page &page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

// The mono form uses quality 0.5 and a fixed title.
std::vector<uint8_t> encodeOgg(const std::vector<float> &pcm, int serial) {
  return encodeOgg(pcm, 1, serial, 0.5f, "Quarvel sound effect");
}

std::vector<uint8_t> encodeOgg(const std::vector<float> &pcm, int channels, int serial, float quality,
                               const char *title) {
  std::vector<uint8_t> out;
  // The PCM must hold whole frames, so 3 samples on 2 channels give an empty result.
  if (channels < 1 || pcm.size() % (size_t)channels != 0) return out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, kRate, quality) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", title);

  vorbis_dsp_state vd;
  vorbis_block vb;
  ogg_stream_state os;
  ogg_page page;
  ogg_packet packet, comments, codebooks;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_init(&os, serial);

  // The three header packets are flushed onto pages of their own before any audio is fed.
  vorbis_analysis_headerout(&vd, &vc, &packet, &comments, &codebooks);
  ogg_stream_packetin(&os, &packet);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  while (ogg_stream_flush(&os, &page) != 0) appendPage(out, page);

  // Fed in frames of 1024 whatever the channel count.
  const size_t chunk = 1024;
  // For example, 2048 stereo samples make 1024 frames: one full chunk, then a pass with n of 0.
  // Empty PCM goes straight to that pass.
  const size_t frames = pcm.size() / (size_t)channels;
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    size_t n = frames - pos < chunk ? frames - pos : chunk;
    if (n == 0) {
      // Writing 0 frames marks the end of input, so the encoder then gives out its last blocks and
      // an end-of-stream page.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float **buffer = vorbis_analysis_buffer(&vd, (int)n);
      if (channels == 1) {
        // With one channel the input is already contiguous, so it is copied as is. Otherwise the
        // interleaved samples are split into one buffer per channel.
        memcpy(buffer[0], pcm.data() + pos, n * sizeof(float));
      } else {
        for (size_t i = 0; i < n; i++)
          for (int c = 0; c < channels; c++) buffer[c][i] = pcm[(pos + i) * channels + c];
      }
      vorbis_analysis_wrote(&vd, (int)n);
      pos += n;
    }
    // Every finished block is drained on each pass, so that pages go out as soon as they are full.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) {
          appendPage(out, page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    // If the end was marked but no end-of-stream page came out, the remaining pages are flushed
    // and the loop stops. Without this the loop would never end.
    if (n == 0 && !eos) {
      while (ogg_stream_flush(&os, &page) != 0) appendPage(out, page);
      eos = true;
    }
  }

  // The states are cleared in the reverse order of their setup.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

} // namespace soundgen
