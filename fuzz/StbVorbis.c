/* stb_vorbis built here with coverage and sanitizers, so the Ogg target sees inside the decoder
   the game links from Debian's libstb. */
#include <stb/stb_vorbis.h>
