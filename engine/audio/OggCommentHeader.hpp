#pragma once
// stb_vorbis trusts the lengths in an Ogg Vorbis comment header: a count of a billion comments
// makes it reserve gigabytes, and when a reservation fails it frees pointers it never set and
// crashes. So the header is walked here first, the way stb_vorbis reads it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

// Empty when every length in the comment header fits inside it and its text takes at most half of
// `memoryLimit` once read (or there is no comment header for stb_vorbis to read), else what is
// wrong.
std::string DescribeUnsafeCommentHeader(std::span<const std::uint8_t> bytes, std::size_t memoryLimit);

}  // namespace engine
