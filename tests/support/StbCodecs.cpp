// stb_image and stb_image_write, compiled once for every test program: tests
// decode what the engine wrote and save what the X server showed. The
// engine's own copies are private to it.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
