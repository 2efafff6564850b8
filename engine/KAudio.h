#ifndef KAUDIO_H
#define KAUDIO_H

/// @file KAudio.h
/// @brief The sound object: samples, tracker music and Ogg Vorbis streams.
/// @ingroup sound

#include <cstdint>
#include <memory>

namespace snd {
struct Channel;
class BufferFeed;
struct SoundHandle;
struct Command;
} // namespace snd

/// @brief The layout of a WAVE file's "fmt " chunk body, so that it can be
/// read in place inside a file image (hence packed: it may sit at any offset).
struct __attribute__((packed)) KAudioFormat {
  int16_t formatTag;       ///< 1 for PCM.
  int16_t channels;        ///< 1 mono, 2 stereo.
  int32_t samplesPerSec;   ///< Frames per second.
  int32_t avgBytesPerSec;  ///< Bytes per second.
  int16_t blockAlign;      ///< Bytes per frame.
  int16_t bitsPerSample;   ///< 8 or 16.
  int16_t recordSize;      ///< Size of any extension that follows.
};

/// @brief The sound object: one object holds one sound of one kind (a
/// sample, a module or a stream).
///
/// Made with new and deleted with delete by its user; it needs no window.
/// Loads answer false on failure and leave the reason in errorText (no
/// message box). Plays return at once: the sound is mixed in the sound
/// output's own thread (in a web page, which has none, on the page's thread
/// between the game's frames). Without a sound card the engine plays into a
/// silent output that still keeps real time, so waiting for a sound to end
/// works; so does a web page before the player's first click or key lets
/// the browser play its sound.
/// Volumes run from 0 to 100, pans from -100 (left) to 100 (right).
/// @ingroup sound
class KAudio {
public:
  /// @brief An empty object with volume 80.
  KAudio();
  /// @brief Stops every sound of the object and releases everything.
  ~KAudio();

  /// @brief Loads a RIFF WAVE (8 or 16 bit) or Ogg Vorbis sound whole into
  /// memory, to be played on 1 to 10 channels in rotation; true on success.
  /// @param path RIFF WAVE or Ogg Vorbis file.
  /// @param volume Volume, 0 to 100.
  /// @param loop Whether plays loop.
  /// @param channels Copies that can sound at once, 1 to 10.
  /// @return True when the sample was loaded; else see errorText.
  bool loadSample(const char *path, long volume, bool loop, short channels);
  /// @brief Plays the sample on the next channel of the rotation, so up to
  /// `channels` copies sound at once.
  void playSample();
  /// @brief Stops every copy, sets frequency (Hz, 0 or less: the sample's
  /// own), volume, pan and loop, then plays.
  /// @param frequency Playback rate in Hz; 0 or less for the sample's own.
  /// @param volume Volume, 0 to 100.
  /// @param pan Balance, -100 (left) to 100 (right).
  /// @param loop Whether it loops.
  void playSampleEx(long frequency, long volume, long pan, bool loop);
  /// @brief Stops every channel of the sample.
  void stopSample();
  /// @brief Whether later plays of the sample loop.
  /// @param loop Whether later plays loop.
  void setLoop(bool loop);
  /// @brief Playback rate in Hz of the channel that the next play uses; 0 or
  /// less restores the sample's own rate.
  /// @param frequency Rate in Hz; 0 or less for the sample's own.
  void setFrequency(long frequency);
  /// @brief Silences the channel that the next play uses.
  void muteCurrentChannel();
  /// @brief Sends the stored volume to the channel that the next play uses again.
  void applyVolume();

  /// @brief Loads a tracker module (Impulse Tracker, FastTracker 2, Scream
  /// Tracker 3 or Protracker) for music; true on success.
  /// @param path The module file.
  /// @return True when the module was loaded; else see errorText.
  bool loadModule(const char *path);
  /// @brief Starts the module; when loop is true it starts over at its end.
  /// @param loop Start over at the end.
  void playModule(bool loop);
  /// @brief Stops the module.
  void stopModule();
  /// @brief Writes the module, rendered once through, as raw 16-bit stereo
  /// PCM of at most maxBytes bytes; true on success.
  /// @param path File to write.
  /// @param maxBytes Most bytes written.
  /// @return True when the file was written.
  bool renderModuleToFile(const char *path, unsigned long maxBytes);

  /// @brief Prepares an Ogg Vorbis file for playing while it is decoded; true on success.
  /// @param path The Ogg Vorbis file.
  /// @return True when the stream is ready; else see errorText.
  bool loadStream(const char *path);
  /// @brief As loadStream, from an Ogg Vorbis file image in memory (copied); true on success.
  /// @param data The file's bytes.
  /// @param size Number of bytes.
  /// @return True when the stream is ready; else see errorText.
  bool loadStreamFromMemory(const void *data, long size);
  /// @brief Starts the stream; when loop is true it starts over at its end.
  /// @param loop Start over at the end.
  void playStream(bool loop);
  /// @brief Stops the stream.
  void stopStream();

  /// @brief Volume of the object, 0 to 100; -1 sends the stored one again.
  /// @param volume 0 to 100, or -1.
  void setVolume(long volume);
  /// @brief Left-right balance, -100 to 100.
  /// @param pan -100 (left) to 100 (right).
  void setPan(long pan);
  /// @brief Volumes (0 to 100) applied on top of every music object and
  /// every sample object.
  /// @param music Music volume, 0 to 100; below 0 leaves it.
  /// @param sample Sample volume, 0 to 100; below 0 leaves it.
  static void setGlobalVolume(long music, long sample);
  /// @brief Holds the object's sound where it is.
  void pause();
  /// @brief Continues a held sound.
  void resume();
  /// @brief The object's sound is playing.
  /// @return True while the sound plays (a held sound is not playing).
  bool isPlaying();

  /// @brief What a load last complained about ("" when none did).
  /// @return The text; never null.
  const char *errorText() const { return _errorText; }

  /// @brief The kind of sound an object holds.
  enum {
    kindModule = 0,  ///< Tracker module music.
    kindStream = 1,  ///< Ogg Vorbis stream.
    kindSample = 2,  ///< Sample held whole in memory.
  };
  /// @brief Limits of the object.
  enum {
    maxChannels = 10,  ///< Most channels a sample can rotate over.
  };

private:
  typedef void (*CallBackRoutine)(snd::Channel *channel, const snd::Command *command);

  // What an unload takes out of the object under the output lock: the
  // feed of a module or stream, released after the lock (freeing a large
  // module or image takes a while, and the mixer must not wait).
  struct Unloaded {
    std::shared_ptr<snd::BufferFeed> feed;
  };
  Unloaded unload();
  static void release(Unloaded &unloaded);
  snd::Channel *newChannel(int kind, int slot);
  void disposeChannels();
  void stopChannel(int slot);
  void stopSequence(snd::Channel *channel, bool queued);
  void startPlay();
  bool anySlotBusy() const;
  int slotOf(const snd::Channel *channel) const;

  // A 16-bit PCM format record of the object's own making.
  static void fillFormatRecord(KAudioFormat &record, int channels, int32_t rate);
  uint8_t *makeSoundHandle(int channels, uint32_t rate, int bits, uint32_t bytes, int index);

  // A sound that a load reads and decodes outside the output lock, before
  // swapping it in under the lock (see loadSample).
  struct PreparedSound {
    snd::SoundHandle *handle = nullptr;
    uint32_t dataSize = 0;
    int32_t sampleRate = 0;
    char errorText[256] = "";
  };
  // makeSoundHandle's work on a PreparedSound: no field of the object is
  // touched, so it needs no lock. Returns the data area, or null.
  static uint8_t *prepareSoundHandle(PreparedSound &out, int channels, uint32_t rate, int bits, uint32_t bytes);
  static bool prepareWave(const char *path, PreparedSound &out);
  static bool prepareOggSample(const char *path, PreparedSound &out);

  static void moduleCallBack(snd::Channel *channel, const snd::Command *command);
  static void streamCallBack(snd::Channel *channel, const snd::Command *command);
  static void sampleCallBack(snd::Channel *channel, const snd::Command *command);
  static void doubleBufferCallBack(snd::Channel *channel, const snd::Command *command, int kind);
  void renderModuleBuffer(int index);
  void fillStreamBuffer(int index);
  void restartModule(int order);
  static void moduleLoopCallBack(KAudio *a);

  bool installStream(const char *fileName, uint8_t *image, uint32_t size, char *error);
  void clearStreamBuffer(int index);

  short _numChannels;
  char _errorText[260];
  char _fileName[260];
  int32_t _volume;
  uint8_t _kind;
  int32_t _channelIndex;
  int32_t _pan;
  // The loaded module's or stream's music, made ahead of the cycle by a
  // thread of its own (in a web page, between frames: BufferFeed.h); null
  // when neither is loaded.
  std::shared_ptr<snd::BufferFeed> _feed;
  bool _moduleLoop;
  KAudioFormat *_format;
  uint8_t *_bufferData[2];
  uint32_t _dataSize;
  KAudioFormat _formatRecord;
  snd::Channel *_channels[maxChannels];
  snd::SoundHandle *_soundHandle[2];
  int32_t _playBuffer;
  bool _ended;
  bool _playing;
  bool _loop;
  int32_t _sampleRate;
  // Which channels have a copy of the sample sounding, so that _playing
  // stays true while any copy is heard.
  bool _slotBusy[maxChannels];
  // The buffer that holds the end of a one-shot stream, -1 before the
  // decoder reaches it: the play ends when that buffer has been heard.
  int32_t _lastStreamBuffer = -1;

  static int32_t _instanceCount;
  static CallBackRoutine _moduleCallBackRoutine;
  static CallBackRoutine _streamCallBackRoutine;
  static CallBackRoutine _sampleCallBackRoutine;
  static int32_t _sampleGlobalVolume;
  static int32_t _musicGlobalVolume;
  static int32_t _lastModuleVolume;
  static int32_t _lastStreamVolume;
};

#endif
