// OpenGL's attribute stack, for the one use the window layer makes of it:
// the dimmed frame of a drawn fade, laid over the game's frame at a swap.
// WebGL has no such stack, and Emscripten's emulation of OpenGL 1.x leaves
// it out, so what that drawing changes is kept here and put back. Colours
// and blending are set afresh by every picture operation; the texture
// target is enabled again as the engine leaves it between operations, and
// the pictures' bind cache is told to bind (and enable) anew.
#include <GL/gl.h>
#include <GL/glext.h>

#include "graphics/KGraphicGL.h"

namespace {
GLint gViewport[4];
GLint gBlendSource, gBlendDest;
GLboolean gBlend, gScissor;
}  // namespace

extern "C" void glPushAttrib(GLbitfield) {
  glGetIntegerv(GL_VIEWPORT, gViewport);
  glGetIntegerv(GL_BLEND_SRC_RGB, &gBlendSource);
  glGetIntegerv(GL_BLEND_DST_RGB, &gBlendDest);
  gBlend = glIsEnabled(GL_BLEND);
  gScissor = glIsEnabled(GL_SCISSOR_TEST);
}

extern "C" void glPopAttrib() {
  glViewport(gViewport[0], gViewport[1], gViewport[2], gViewport[3]);
  glBlendFunc(gBlendSource, gBlendDest);
  if (gBlend) glEnable(GL_BLEND); else glDisable(GL_BLEND);
  if (gScissor) glEnable(GL_SCISSOR_TEST);
  glEnable(GL_TEXTURE_2D);
  KGraphicGL::_oldBindedText = -1;
}
