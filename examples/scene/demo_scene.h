/* The parts of the demo's scene that the tests draw too: its view, its light, and the pyramid
   through the wall. The tests draw them on a host board and on a coprocessor board and compare
   the pictures, so that the demo shows what they checked. */
#pragma once

#include "client/gl.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The colour of the sky: the demo clears to it, and its fog fades the far floor into it. */
extern const GLfloat demoSky[4];

/* Clears colour and depth to the sky and the far plane and turns the depth test on; then the
   view: a frustum from 1 to 20, the eye four units away looking down a little on the scene. */
void demoView(void);

/* One light from the upper right, in front; the colour calls set the material. */
void demoLight(void);

/* A pyramid whose faces turn each its own way to the light, and a wall that the pyramid pierces,
   so that the depth test decides which shows where they cross. */
void demoObjects(void);

#ifdef __cplusplus
}
#endif
