// stb_image built here with coverage and sanitizers, so the sprite target sees inside the decoder
// the game links from Debian's libstb.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
