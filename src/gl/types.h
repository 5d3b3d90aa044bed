// The scalar types of the GL interface, as a 32-bit Windows caller passes them. GLenum, GLbitfield,
// GLint and GLuint are 32 bits wide in both builds; plain C includes this header too.
#pragma once

typedef unsigned int GLenum;
typedef unsigned int GLbitfield;
typedef unsigned char GLboolean;
typedef signed char GLbyte;
typedef short GLshort;
typedef int GLint;
typedef int GLsizei;
typedef unsigned char GLubyte;
typedef unsigned short GLushort;
typedef unsigned int GLuint;
typedef float GLfloat;
typedef float GLclampf;
typedef double GLdouble;
typedef double GLclampd;
typedef void GLvoid;

#ifdef __cplusplus
#define QUIRNDAL_GL_TYPE_CHECK static_assert
#else
#define QUIRNDAL_GL_TYPE_CHECK _Static_assert
#endif
QUIRNDAL_GL_TYPE_CHECK(sizeof(GLenum) == 4, "GLenum is 32 bits");
QUIRNDAL_GL_TYPE_CHECK(sizeof(GLint) == 4, "GLint is 32 bits");
QUIRNDAL_GL_TYPE_CHECK(sizeof(GLshort) == 2, "GLshort is 16 bits");
QUIRNDAL_GL_TYPE_CHECK(sizeof(GLfloat) == 4, "GLfloat is single precision");
QUIRNDAL_GL_TYPE_CHECK(sizeof(GLdouble) == 8, "GLdouble is double precision");
#undef QUIRNDAL_GL_TYPE_CHECK
