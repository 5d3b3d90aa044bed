/* The PNG writer comes from Debian's single-file image library, compiled here once. */
#include "png_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

int exampleWritePng(const char* path, int width, int height, const unsigned char* rgba)
{
    return stbi_write_png(path, width, height, 4, rgba, width * 4);
}
