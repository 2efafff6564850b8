// Samples: loading RIFF WAVE and Ogg Vorbis files whole into a sound handle,
// and playing them on up to ten channels in rotation.

#include "KAudio.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "SoundFiles.h"
#include "SoundOutput.h"
#include "OggImage.h"
#include "StreamDecoder.h"

namespace {

// Larger decoded samples are refused: a tiny hostile file can claim hours.
// 256 MB holds 25 minutes of 16-bit stereo at 44100 Hz.
const uint64_t kMaxSampleBytes = 1u << 28;

snd::Command command(uint16_t code, intptr_t param2 = 0) { return snd::Command{code, 0, param2}; }

uint16_t le16(const uint8_t *p) { return (uint16_t)(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t *p) {
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

void setError(char *text, const char *message) { snprintf(text, 256, "%s", message); }

// The file is searched for its "data" and "fmt " tags, not walked chunk by
// chunk: files in the wild with odd chunk layouts load as they always did.
// The format record is converted in place and 16-bit data swapped to
// big-endian in place. Returns the data length, or 0 without a "fmt ".
long parseWave(uint8_t *image, uint32_t size, KAudioFormat **format, uint8_t **data, uint32_t *dataSize) {
  *format = nullptr;
  *data = nullptr;
  *dataSize = 0;
  for (uint32_t o = 0; o + 8 <= size; o++) {
    if (memcmp(image + o, "data", 4) != 0) continue;
    *data = image + o + 8;
    // A length that runs past the file takes what is there.
    uint32_t declared = le32(image + o + 4), available = size - (o + 8);
    *dataSize = declared < available ? declared : available;
    break;
  }
  for (uint32_t o = 0; o + 8 + sizeof(KAudioFormat) <= size; o++) {
    if (memcmp(image + o, "fmt ", 4) != 0) continue;
    uint8_t *r = image + o + 8;
    KAudioFormat *f = reinterpret_cast<KAudioFormat *>(r);
    f->formatTag = (int16_t)le16(r);
    f->channels = (int16_t)le16(r + 2);
    f->samplesPerSec = (int32_t)le32(r + 4);
    f->avgBytesPerSec = (int32_t)le32(r + 8);
    f->blockAlign = (int16_t)le16(r + 12);
    f->bitsPerSample = (int16_t)le16(r + 14);
    f->recordSize = (int16_t)le16(r + 16);
    *format = f;
    break;
  }
  if (!*format) return 0;
  if ((*format)->bitsPerSample == 8) return *dataSize;
  // 16-bit samples go to the output big-endian. Whole pairs only: an odd
  // last byte has no partner.
  uint8_t *d = *data;
  for (uint32_t i = 0; i + 1 < *dataSize; i += 2) {
    uint8_t t = d[i];
    d[i] = d[i + 1];
    d[i + 1] = t;
  }
  return *dataSize;
}


} // namespace

// ---- loading --------------------------------------------------------------------

// Loads never hold the output lock while they read, parse or decode: the
// mixer takes that lock for every buffer it fills, so a long load under it
// silences everything that plays. A load reads and decodes into a
// PreparedSound (locals and a sound handle of its own that no channel knows
// yet), then takes the lock only to unload the old sound and swap the
// finished one in; the old handle is released after the lock is let go.
// Module and stream loads go the same way.
bool KAudio::loadSample(const char *path, long volume, bool loop, short channels) {
  short numChannels = channels < 1 ? 1 : channels >= maxChannels ? (short)maxChannels : channels;
  PreparedSound sound;
  bool ok = false;
  if (!path)
    setError(sound.errorText, "no file name ( loadSample ) ");
  else if (strstr(path, ".ogg"))
    ok = prepareOggSample(path, sound);
  else
    ok = prepareWave(path, sound);

  snd::SoundHandle *unused = nullptr;
  Unloaded unloaded;
  {
    snd::OutputLock lock;
    _numChannels = numChannels;
    _channelIndex = 0;
    snprintf(_fileName, sizeof _fileName, "%s", path ? path : "");
    _kind = kindSample;
    unloaded = unload();
    disposeChannels();
    unused = _soundHandle[0];
    _soundHandle[0] = nullptr;
    _bufferData[0] = nullptr;
    _format = nullptr;
    _loop = loop;
    _volume = (int32_t)volume;
    // Nothing of the old sound plays any more.
    _playing = false;
    if (ok) {
      for (int slot = 0; slot < _numChannels && ok; slot++) ok = newChannel(kindSample, slot) != nullptr;
      if (!ok) {
        setError(sound.errorText, "can't create sound channel ( newChannel ) ");
        disposeChannels();
      }
    }
    if (ok) {
      _soundHandle[0] = sound.handle;
      sound.handle = nullptr;
      _dataSize = sound.dataSize;
      _sampleRate = sound.sampleRate;
    }
    snprintf(_errorText, 256, "%s", sound.errorText);
  }
  // Released after the lock: freeing a large block takes a while.
  snd::disposeHandle(unused);
  snd::disposeHandle(sound.handle);
  release(unloaded);
  return ok;
}

bool KAudio::prepareWave(const char *path, PreparedSound &out) {
  uint32_t size = 0;
  uint8_t *image = snd::readWholeFile(path, &size);
  if (!image) {
    setError(out.errorText, "can't read file ( readFileToMemory ) ");
    return false;
  }
  KAudioFormat *format;
  uint8_t *data;
  uint32_t dataSize;
  bool ok = false;
  if (parseWave(image, size, &format, &data, &dataSize) <= 0) {
    setError(out.errorText, format ? "no sound data ( parseWave ) " : "no fmt chunk ( parseWave ) ");
  } else {
    // A format the output cannot play fails here, with the header's message;
    // a negative rate is no rate at all.
    uint32_t rate = format->samplesPerSec > 0 ? (uint32_t)format->samplesPerSec : 0;
    uint8_t *pcm = prepareSoundHandle(out, format->channels, rate, format->bitsPerSample, dataSize);
    if (pcm) {
      memcpy(pcm, data, dataSize);
      ok = true;
    }
  }
  free(image);
  return ok;
}

// The file is read once, into an image of its checked pages (OggImage.h),
// and decoded from there once, into a block that grows as the sound does
// (realloc moves a large block's pages rather than its bytes), then copied
// into the handle. Decoding it a second time only to learn its size first
// cost a silent file that decodes to the limit twice the time.
bool KAudio::prepareOggSample(const char *path, PreparedSound &out) {
  static const char kNotOgg[] = "not an Ogg Vorbis file ( loadOggSample ) ";
  snd::OggImage image;
  snd::OggResult found = snd::oggImageFromFile(path, image, out.errorText, sizeof out.errorText);
  if (found != snd::oggMade) {
    // What is not there or not Ogg at all reads as before; a file beyond a
    // limit says which.
    if (found == snd::oggNotFound) setError(out.errorText, kNotOgg);
    return false;
  }
  char ignored[256];
  snd::StreamDecoder *d = snd::openStreamDecoder(image.data, image.size, true, ignored, sizeof ignored);
  if (!d) {
    setError(out.errorText, kNotOgg);
    return false;
  }
  int channels = d->channels;
  long rate = d->rate;
  if (channels < 1 || channels > 2 || rate <= 0 || rate > INT32_MAX) {
    // Nothing is decoded for a sound whose header could not be made.
    snd::closeStreamDecoder(d);
    setError(out.errorText, "can't create sound header ( makeSoundHandle ) ");
    return false;
  }
  const size_t kPiece = 4096;
  uint8_t *pcm = nullptr;
  size_t total = 0, capacity = 0;
  bool outOfMemory = false;
  int section = 0;
  while (total <= kMaxSampleBytes) {
    if (capacity - total < kPiece) {
      // Never more than one piece past the limit.
      size_t grown = std::min(capacity ? capacity * 2 : (size_t)1 << 20, (size_t)kMaxSampleBytes + 2 * kPiece);
      uint8_t *block = (uint8_t *)realloc(pcm, grown);
      if (!block) {
        outOfMemory = true;
        break;
      }
      pcm = block;
      capacity = grown;
    }
    long got = ov_read(&d->vf, (char *)pcm + total, (int)kPiece, 1, 2, 1, &section);
    if (got <= 0) break;
    total += (size_t)got;
  }
  snd::closeStreamDecoder(d);
  bool ok = false;
  if (outOfMemory)
    setError(out.errorText, "not enough memory for the sound ( makeSoundHandle ) ");
  else if (total == 0 || total > kMaxSampleBytes)
    setError(out.errorText, total ? "sound too long ( loadOggSample ) " : "no sound data ( loadOggSample ) ");
  else if (uint8_t *data = prepareSoundHandle(out, channels, (uint32_t)rate, 16, (uint32_t)total)) {
    memcpy(data, pcm, total);
    ok = true;
  }
  free(pcm);
  return ok;
}

uint8_t *KAudio::prepareSoundHandle(PreparedSound &out, int channels, uint32_t rate, int bits, uint32_t bytes) {
  snd::disposeHandle(out.handle);
  out.sampleRate = (int32_t)rate;
  out.dataSize = bytes;
  out.handle = snd::newHandle((size_t)bytes + 100);
  if (!out.handle) {
    setError(out.errorText, "not enough memory for the sound ( makeSoundHandle ) ");
    return nullptr;
  }
  memset(snd::handleBytes(out.handle), 0, (size_t)bytes + 100);
  int headerLength = 0;
  if (snd::setupHeader(out.handle, channels, rate, bits, bytes, &headerLength) != 0) {
    setError(out.errorText, "can't create sound header ( makeSoundHandle ) ");
    return nullptr;
  }
  return snd::handleBytes(out.handle) + headerLength;
}

// Makes the handle in place; loads that run outside the lock use
// prepareSoundHandle and swap the result in themselves.
uint8_t *KAudio::makeSoundHandle(int channels, uint32_t rate, int bits, uint32_t bytes, int index) {
  PreparedSound made;
  uint8_t *data = prepareSoundHandle(made, channels, rate, bits, bytes);
  _sampleRate = made.sampleRate;
  _dataSize = made.dataSize;
  // The handle it replaces would otherwise be lost.
  snd::disposeHandle(_soundHandle[index]);
  _soundHandle[index] = made.handle;
  if (!data && made.handle) snprintf(_errorText, 256, "%s", made.errorText);
  return data;
}

// ---- playing ----------------------------------------------------------------------

void KAudio::stopChannel(int slot) {
  if (!_channels[slot] || _kind != kindSample) return;
  stopSequence(_channels[slot], false);
  _slotBusy[slot] = false;
  _playing = false;
}

// Starts the sample on the channel at _channelIndex and moves the rotation on.
void KAudio::startPlay() {
  int slot = _channelIndex;
  snd::Channel *c = _channels[slot];
  if (c) {
    snd::play(c, _soundHandle[0]);
    _playing = true;
    _slotBusy[slot] = true;
    snd::doCommand(c, command(snd::cmdCallBack, reinterpret_cast<intptr_t>(this)));
  }
  _channelIndex += 1;
  if (_channelIndex >= _numChannels) _channelIndex = 0;
  setVolume(_volume);
}

void KAudio::playSample() {
  snd::OutputLock lock;
  if (!_channels[0]) return;
  // The oldest copy, still sounding on that channel, is cut off.
  stopChannel(_channelIndex);
  setVolume(_volume);
  startPlay();
}

void KAudio::playSampleEx(long frequency, long volume, long pan, bool loop) {
  snd::OutputLock lock;
  if (!_channels[0]) return;
  stopSample();
  _volume = (int32_t)volume;
  setFrequency(frequency);
  setLoop(loop);
  setPan(pan);
  setVolume(volume);
  startPlay();
}

void KAudio::stopSample() {
  snd::OutputLock lock;
  if (!_channels[0] || _kind != kindSample) return;
  for (int i = 0; i < maxChannels; i++) {
    if (_channels[i]) stopSequence(_channels[i], false);
    _slotBusy[i] = false;
  }
  _playing = false;
}

void KAudio::setLoop(bool loop) {
  snd::OutputLock lock;
  if (_kind == kindSample && _channels[0]) _loop = loop;
}

void KAudio::setFrequency(long frequency) {
  snd::OutputLock lock;
  snd::Channel *c = _channels[_channelIndex];
  if (!c) return;
  int32_t multiplier = 65536;
  // A rate of 0 has no speed to scale: play at 1.0.
  if (frequency > 0 && _sampleRate > 0)
    multiplier = snd::fixDiv((int32_t)(frequency > INT32_MAX ? INT32_MAX : frequency), _sampleRate);
  snd::doImmediate(c, command(snd::cmdRateMultiplier, multiplier));
}

void KAudio::muteCurrentChannel() {
  snd::OutputLock lock;
  if (_kind == kindSample && _channels[_channelIndex])
    snd::doImmediate(_channels[_channelIndex], command(snd::cmdVolume, 0));
}

void KAudio::applyVolume() {
  snd::OutputLock lock;
  if (_kind == kindSample && _channels[_channelIndex]) setVolume(_volume);
}
