/* Writing a picture to a PNG file. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* Rows of 8-bit RGBA pixels, top row first. Nonzero on success. */
int exampleWritePng(const char* path, int width, int height, const unsigned char* rgba);

#ifdef __cplusplus
}
#endif
