#pragma once
// Words for the Vorbis decoder's error codes, for messages that say what is wrong with a file.
#include <string>

namespace engine {

std::string VorbisErrorText(int code);

}  // namespace engine
