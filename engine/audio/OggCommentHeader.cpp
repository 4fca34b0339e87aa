#include "engine/audio/OggCommentHeader.hpp"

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

// The second packet of the stream (the first page holds only the identification header), joined
// from its segments; nullopt when the pages around it are not ones stb_vorbis reads on from.
std::optional<std::vector<std::uint8_t>> SecondPacket(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> packet;
  int packetIndex = 0;
  bool firstPageOfPacket = true;
  std::size_t page = 0;
  while (page + kPageHeaderBytes <= bytes.size()) {
    const std::uint8_t* header = &bytes[page];
    if (std::memcmp(header, "OggS", 4) != 0 || header[4] != 0) return std::nullopt;
    const std::size_t segments = header[26];
    std::size_t data = page + kPageHeaderBytes + segments;
    if (data > bytes.size()) return std::nullopt;
    if (packetIndex == 1 && !firstPageOfPacket && !(header[5] & kContinuedPacket)) return std::nullopt;
    for (std::size_t s = 0; s < segments; ++s) {
      const std::size_t length = header[kPageHeaderBytes + s];
      if (data + length > bytes.size()) return std::nullopt;
      if (packetIndex == 1) {
        packet.insert(packet.end(), bytes.begin() + static_cast<std::ptrdiff_t>(data),
                      bytes.begin() + static_cast<std::ptrdiff_t>(data + length));
      }
      data += length;
      if (length < 255 && ++packetIndex == 2) return packet;
    }
    if (packetIndex == 1) firstPageOfPacket = packet.empty();
    page = data;
  }
  return std::nullopt;
}

}  // namespace

std::string DescribeUnsafeCommentHeader(std::span<const std::uint8_t> bytes) {
  const std::optional<std::vector<std::uint8_t>> packet = SecondPacket(bytes);
  // No whole second packet: stb_vorbis stops at the same place, before reading any length.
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
  for (std::uint64_t i = 0; i < comments; ++i) {
    const std::uint64_t length = ReadU32(&p[at]);
    if (!fits(length)) return "its comment header holds a comment longer than the header";
    at += 4 + length;
  }
  return {};
}

}  // namespace engine
