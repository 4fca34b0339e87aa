#include "engine/audio/OggCommentHeader.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace engine {

namespace {

constexpr std::size_t kPageHeaderBytes = 27;
constexpr std::uint8_t kContinuedPacket = 1;

std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Whether a page header starts at `page` with its segment table inside the file.
bool IsPage(std::span<const std::uint8_t> bytes, std::size_t page) {
  return page + kPageHeaderBytes <= bytes.size() && std::memcmp(&bytes[page], "OggS", 4) == 0 &&
         bytes[page + 4] == 0 && page + kPageHeaderBytes + bytes[page + 26] <= bytes.size();
}

// The bytes stb_vorbis can read of the comment packet, which starts on the second page: its
// segments up to the first short one, across pages that continue it, until the file or a page
// ends it early (stb_vorbis then reads -1 for every byte). nullopt when there is no second page.
std::optional<std::vector<std::uint8_t>> CommentPacket(std::span<const std::uint8_t> bytes) {
  if (!IsPage(bytes, 0)) return std::nullopt;
  std::size_t page = kPageHeaderBytes + bytes[26];
  for (std::size_t s = 0; s < bytes[26]; ++s) page += bytes[kPageHeaderBytes + s];
  if (!IsPage(bytes, page)) return std::nullopt;
  std::vector<std::uint8_t> packet;
  for (bool first = true; IsPage(bytes, page) && (first || (bytes[page + 5] & kContinuedPacket)); first = false) {
    const std::size_t segments = bytes[page + 26];
    std::size_t data = page + kPageHeaderBytes + segments;
    for (std::size_t s = 0; s < segments; ++s) {
      const std::size_t length = bytes[page + kPageHeaderBytes + s];
      const std::size_t present = data < bytes.size() ? std::min(length, bytes.size() - data) : 0;
      packet.insert(packet.end(), bytes.begin() + static_cast<std::ptrdiff_t>(data),
                    bytes.begin() + static_cast<std::ptrdiff_t>(data + present));
      if (present < length || length < 255) return packet;
      data += length;
    }
    page = data;
  }
  return packet;
}

}  // namespace

std::string DescribeUnsafeCommentHeader(std::span<const std::uint8_t> bytes, std::size_t memoryLimit) {
  const std::optional<std::vector<std::uint8_t>> packet = CommentPacket(bytes);
  // Without a second page stb_vorbis stops before reading any length.
  if (!packet) return {};
  const std::vector<std::uint8_t>& p = *packet;
  if (p.size() < 7 || p[0] != 3 || std::memcmp(&p[1], "vorbis", 6) != 0) return {};
  std::size_t at = 7;
  auto fits = [&](std::uint64_t length) { return at + 4 <= p.size() && length <= p.size() - at - 4; };
  const std::uint64_t vendor = at + 4 <= p.size() ? ReadU32(&p[at]) : 0;
  if (!fits(vendor)) return "its comment header names a vendor longer than the header";
  at += 4 + vendor;
  const std::uint64_t comments = at + 4 <= p.size() ? ReadU32(&p[at]) : 0;
  if (at + 4 > p.size() || comments > (p.size() - at - 4) / 4) {
    return "its comment header counts more comments than it holds";
  }
  at += 4;
  // Each text is copied with its terminator, each behind a pointer, each allocation aligned.
  std::uint64_t memory = vendor + 16 + comments * (sizeof(char*) + 16);
  for (std::uint64_t i = 0; i < comments; ++i) {
    if (at + 4 > p.size()) return "its comment header counts more comments than it holds";
    const std::uint64_t length = ReadU32(&p[at]);
    if (!fits(length)) return "its comment header holds a comment longer than the header";
    at += 4 + length;
    memory += length;
  }
  if (memory > memoryLimit / 2) return "its comment header holds more text than a sound file may";
  return {};
}

}  // namespace engine
