/* The Vorbis decoder's implementation, compiled once; the rest of the engine includes only its declarations. */
#include <stb/stb_vorbis.h>
