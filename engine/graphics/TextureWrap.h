#ifndef TEXTUREWRAP_H
#define TEXTUREWRAP_H

// The wrap mode of a picture that does not repeat. OpenGL 1.x clamps to the
// texture's border colour with GL_CLAMP, which WebGL does not have; the
// engine never sets a border, so clamping to the edge texels there draws
// the same pictures.
#include <GL/gl.h>

#ifdef __EMSCRIPTEN__
const GLint kClampWrap = GL_CLAMP_TO_EDGE;
#else
const GLint kClampWrap = GL_CLAMP;
#endif

#endif
