#pragma once
// An Ogg Vorbis file in memory, opened with libvorbisfile: the format's reference decoder, which
// checks what it reads. Not thread-safe; the bytes must outlive it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

class VorbisFile {
 public:
  // Null when libvorbisfile cannot open the bytes, with `error` saying why.
  static std::unique_ptr<VorbisFile> Open(std::span<const std::uint8_t> bytes, std::string& error);
  ~VorbisFile();
  VorbisFile(const VorbisFile&) = delete;
  VorbisFile& operator=(const VorbisFile&) = delete;

  // Queries
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  // Frames of the whole file; 0 when its end cannot be found.
  std::int64_t frameCount() const;

  // Up to `frames` interleaved frames from the current place into `out`; 0 at the end of the
  // file or where it is too damaged to go on.
  int Read(float* out, int frames);
  bool Seek(std::int64_t frame);

 private:
  struct State;
  explicit VorbisFile(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
  int channels_ = 0;
  int sampleRate_ = 0;
};

}  // namespace engine
