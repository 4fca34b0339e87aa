/*
 * Decodes Ogg Vorbis data held in memory by giving libvorbisfile callbacks that read, seek and
 * tell within a span. Open builds a State with both the read position in the span and the
 * library's decoder, and the constructor takes it over and notes the format at the start. Read and
 * Seek then move one shared place in the stream, so their order matters.
 */
#include "engine/audio/VorbisFile.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace engine {

namespace {

// A damaged page reads as a hole; a few in a row mean there is nothing more to play.
constexpr int kMostHolesInARow = 8;

struct Memory {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
  auto& memory = *static_cast<Memory*>(source);
  // Only whole items are copied, as fread does: with 10 bytes left and a size of 4, two items go
  // out and 2 bytes stay unread.
  const std::size_t items = size == 0 ? 0 : std::min(count, (memory.bytes.size() - memory.at) / size);
  // libvorbisfile may ask for nothing into no buffer.
  if (items == 0) return 0;
  std::memcpy(out, memory.bytes.data() + memory.at, items * size);
  memory.at += items * size;
  return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto& memory = *static_cast<Memory*>(source);
  const auto size = static_cast<ogg_int64_t>(memory.bytes.size());
  const ogg_int64_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(memory.at) : size;
  // Comparing before adding keeps from + offset from overflowing on a bad offset. Landing exactly
  // on the end is allowed: at byte 40 of 100, SEEK_CUR takes -40 to 60.
  if (offset < -from || offset > size - from) return -1;
  memory.at = static_cast<std::size_t>(from + offset);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<Memory*>(source)->at); }

std::string OpenErrorText(int code) {
  switch (code) {
    case OV_ENOTVORBIS:
      return "is not an Ogg Vorbis file, or its Vorbis headers are damaged";
    case OV_EBADHEADER:
      return "has a damaged Vorbis header";
    case OV_EVERSION:
      return "has an unknown Vorbis version";
    case OV_EREAD:
      return "is truncated";
    default:
      return "cannot be decoded (libvorbisfile error " + std::to_string(code) + ")";
  }
}

}  // namespace

// libvorbisfile keeps a pointer to memory for as long as the file is open, so a State stays at one
// heap address and only its unique_ptr is passed on.
struct VorbisFile::State {
  Memory memory;
  OggVorbis_File file{};
};

std::unique_ptr<VorbisFile> VorbisFile::Open(std::span<const std::uint8_t> bytes, std::string& error) {
  auto state = std::make_unique<State>();
  state->memory.bytes = bytes;
  // There is no close callback, since the bytes belong to the caller.
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  if (const int code = ov_open_callbacks(&state->memory, &state->file, nullptr, 0, callbacks); code != 0) {
    error = "the file " + OpenErrorText(code);
    return nullptr;
  }
  return std::unique_ptr<VorbisFile>(new VorbisFile(std::move(state)));
}

VorbisFile::VorbisFile(std::unique_ptr<State> state) : state_(std::move(state)) {
  const vorbis_info* info = ov_info(&state_->file, -1);
  channels_ = info ? info->channels : 0;
  sampleRate_ = info ? static_cast<int>(std::clamp<long>(info->rate, 0, 1 << 30)) : 0;
}

VorbisFile::~VorbisFile() { ov_clear(&state_->file); }

std::int64_t VorbisFile::frameCount() const { return std::max<ogg_int64_t>(ov_pcm_total(&state_->file, -1), 0); }

int VorbisFile::Read(float* out, int frames) {
  for (int holes = 0; holes < kMostHolesInARow;) {
    float** planes = nullptr;
    int link = 0;
    // One call often gives fewer frames than asked for, as it stops at the end of a decoded block,
    // so a caller that wants more has to loop.
    const long got = ov_read_float(&state_->file, &planes, frames, &link);
    if (got == OV_HOLE) {
      ++holes;
      continue;
    }
    if (got <= 0) return 0;
    // A chained file may change its channels from one stream to the next; those are not played.
    const vorbis_info* info = ov_info(&state_->file, link);
    if (!info || info->channels != channels_) return 0;
    for (long frame = 0; frame < got; ++frame) {
      for (int channel = 0; channel < channels_; ++channel) *out++ = planes[channel][frame];
    }
    return static_cast<int>(got);
  }
  return 0;
}

bool VorbisFile::Seek(std::int64_t frame) { return ov_pcm_seek(&state_->file, frame) == 0; }

}  // namespace engine
