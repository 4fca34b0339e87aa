/*
 * Turns an stb_vorbis error code into a phrase with no subject, so a caller can put the file's
 * name before it, as in "theme.ogg is truncated".
 */
#include "engine/audio/VorbisErrors.hpp"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

std::string VorbisErrorText(int code) {
  switch (code) {
    // VorbisArena::Open also reports this code when its block was never allocated or the file is
    // larger than INT_MAX bytes, so a damaged header is only one possible cause.
    case VORBIS_outofmem:
      return "needs more memory to decode than a sound file may (a damaged setup header?)";
    case VORBIS_feature_not_supported:
      return "uses floor type 0, which is not supported";
    case VORBIS_too_many_channels:
      return "has too many channels";
    case VORBIS_unexpected_eof:
      return "is truncated";
    case VORBIS_invalid_setup:
      return "has a damaged Vorbis setup header";
    case VORBIS_invalid_stream:
      return "has a damaged Vorbis stream";
    case VORBIS_missing_capture_pattern:
      return "is not an Ogg file (no OggS page)";
    case VORBIS_invalid_stream_structure_version:
      return "has an unknown Ogg page version";
    case VORBIS_continued_packet_flag_invalid:
    case VORBIS_bad_packet_type:
      return "has damaged Ogg packets";
    case VORBIS_incorrect_stream_serial_number:
      return "mixes Ogg streams";
    case VORBIS_invalid_first_page:
      return "does not start with a Vorbis stream";
    case VORBIS_cant_find_last_page:
      return "has no last page (truncated?)";
    case VORBIS_seek_failed:
    case VORBIS_seek_invalid:
      return "cannot be seeked";
    case VORBIS_ogg_skeleton_not_supported:
      return "carries an Ogg skeleton stream, which is not supported";
    // Codes with no phrase of their own keep their number: VORBIS_need_more_data, which is 1,
    // gives "cannot be decoded (Vorbis error 1)".
    default:
      return "cannot be decoded (Vorbis error " + std::to_string(code) + ")";
  }
}

}  // namespace engine
