#ifndef KGRAPHICGL_H
#define KGRAPHICGL_H

#include <GL/gl.h>

#include <cstdint>

#include "KGraphic.h"

/// @file KGraphicGL.h
/// @brief The OpenGL picture behind every KGraphic, for drawing with OpenGL
/// directly beside the blits and for the screen size and texture counts.
/// @ingroup graphics

#ifndef GL_TEXTURE_RECTANGLE_EXT
/// @brief The rectangle-texture target, for headers that predate it.
#define GL_TEXTURE_RECTANGLE_EXT 0x84F5
#endif

namespace picimport {
struct Bitmap;
}

/// @brief One picture in one OpenGL texture, drawn by the blit family.
///
/// What KVyk::createKGraphic makes. Every operation needs the window's
/// context to be current. A game that draws with OpenGL itself between blits
/// binds textures through selectTexture, or sets _oldBindedText to -1 after
/// binding its own, so that the bind cache stays right.
/// @ingroup graphics
class KGraphicGL : public KGraphic {
public:
  /// @brief An empty picture; prefer KVyk::createKGraphic.
  KGraphicGL();
  ~KGraphicGL() override;
  bool loadPicture(const char *path, bool alpha, bool fullColour) override;
  void freePicture() override;
  float getWidth() override;
  float getHeight() override;
  void setTextureQuality(bool smooth) override;
  void drawRect(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha) override;
  void drawLine(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha) override;
  void plotPixel(float x, float y, float red, float green, float blue, float alpha) override;
  void blitRect(float x1, float y1, float x2, float y2, short destX, short destY, bool flipX, bool flipY) override;
  void blitRectFx(float x1, float y1, float x2, float y2, short destX, short destY, float angle, float zoom,
                  bool flipX, bool flipY) override;
  void blitAlphaRect(float x1, float y1, float x2, float y2, short destX, short destY, bool flipX,
                     bool flipY) override;
  void blitAlphaRectFx(float x1, float y1, float x2, float y2, short destX, short destY, float angle, float zoom,
                       float alpha, bool flipX, bool flipY) override;
  void blitTiledRect(short destX, short destY, short width, short height, float repeat, float angle) override;
  void blitArbitraryQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                         float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4,
                         float dy4) override;
  void setAlphaMode(bool normal) override;
  void stretchAlphaRect(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2,
                        float alpha, float angle) override;
  bool grabBackBuffer() override;
  bool grabFrontBuffer() override;
  void setColorKey(bool on, unsigned char red, unsigned char green, unsigned char blue) override;
  void allowTextureWrap(bool wrap) override;
  bool saveBackBuffer(const char *path, long format, long width, long height) override;
  void setBlitColor(float red, float green, float blue, float alpha) override;
  bool makePictureFromArray(uint32_t *pixels, long width, long height, bool fullColour) override;
  void pollArray() override;
  void selectTexture() override;

  /// @brief Binds this picture's texture unless it is the one bound last.
  void vyk_glBindTexture();

  /// @brief Decodes a picture file into `bitmap` and answers its pixels
  /// (null on failure, after a message).
  /// @param path The picture file.
  /// @return The pixels, or null.
  unsigned char *LoadGeneric(char *path);
  /// @brief Decodes a picture file into `bitmap`; false on failure.
  /// @param path The picture file.
  /// @return True when decoded.
  bool LoadQuicktimeBitmap(char *path);
  /// @brief Makes an empty width by height `bitmap`; false on failure.
  /// @param width Width in pixels.
  /// @param height Height in pixels.
  /// @return True when made.
  bool CreateBitmap(short width, short height);
  /// @brief Releases `bitmap`.
  void QTDeleteBitmap();

  /// @brief The quad behind blitRect and its relatives: sets no colour or blending.
  /// @param x1 Left edge of the source rectangle.
  /// @param y1 Top edge of the source rectangle.
  /// @param x2 Right edge of the source rectangle (exclusive).
  /// @param y2 Bottom edge of the source rectangle (exclusive).
  /// @param x Left edge on the screen.
  /// @param y Top edge on the screen.
  /// @param flipX Mirrored left to right.
  /// @param flipY Mirrored top to bottom.
  void GenericBlit(float x1, float y1, float x2, float y2, short x, short y, bool flipX, bool flipY);
  /// @brief The quad behind stretchAlphaRect: sets no colour or blending.
  /// @param x1 Left edge of the source rectangle.
  /// @param y1 Top edge of the source rectangle.
  /// @param x2 Right edge of the source rectangle (exclusive).
  /// @param y2 Bottom edge of the source rectangle (exclusive).
  /// @param dx1 Left edge in GL coordinates.
  /// @param dy1 Top edge in GL coordinates (y upwards).
  /// @param dx2 Right edge in GL coordinates.
  /// @param dy2 Bottom edge in GL coordinates.
  void genericStretchBlit(float x1, float y1, float x2, float y2, float dx1, float dy1, float dx2, float dy2);
  /// @brief The quad behind blitArbitraryQuad: sets no colour or blending.
  /// @param sx1 Source corner 1, x.
  /// @param sy1 Source corner 1, y.
  /// @param sx2 Source corner 2, x.
  /// @param sy2 Source corner 2, y.
  /// @param sx3 Source corner 3, x.
  /// @param sy3 Source corner 3, y.
  /// @param sx4 Source corner 4, x.
  /// @param sy4 Source corner 4, y.
  /// @param dx1 Screen corner 1, x.
  /// @param dy1 Screen corner 1, y.
  /// @param dx2 Screen corner 2, x.
  /// @param dy2 Screen corner 2, y.
  /// @param dx3 Screen corner 3, x.
  /// @param dy3 Screen corner 3, y.
  /// @param dx4 Screen corner 4, x.
  /// @param dy4 Screen corner 4, y.
  void genericArbitraryBlit(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                            float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4);

  /// @brief Writes width by height 32-bit pixels (bytes blue, green, red,
  /// alpha; rows bottom first) to a file in the format of the code: 0 BMP,
  /// 1 JPEG, 2 TGA, 3 PNG. The engine's messages tell how the export went.
  /// @return True when the file was written whole.
  /// @param path File to write.
  /// @param pixels The pixels.
  /// @param width Width in pixels.
  /// @param height Height in pixels.
  /// @param format 0 BMP, 1 JPEG, 2 TGA, 3 PNG.
  bool savePicFile(const char *path, uint32_t *pixels, long width, long height, long format);

  /// @brief Tells the pictures the screen size; the window calls it when it opens.
  /// @param width Screen width in pixels.
  /// @param height Screen height in pixels.
  /// @param depth Colour depth in bits per pixel.
  static void setScreenSize(short width, short height, short depth);

  // Fields, public so that tests and tools can see the state the operations
  // leave, in the order the engine has always had them.
  GLuint texture;                ///< The OpenGL texture, 0 when none is held.
  unsigned char *pixelBuffer;    ///< Pixels on their way to the texture, null between uploads.
  unsigned short blendSource;    ///< Source blend factor of the blended operations.
  unsigned short blendDest;      ///< Destination blend factor of the blended operations.
  GLenum textureTarget;          ///< GL_TEXTURE_2D or GL_TEXTURE_RECTANGLE_EXT.
  picimport::Bitmap *bitmap;     ///< The decoded picture during a load.
  bool colorKeyOn;               ///< The colour key is applied to new pictures.
  unsigned char colorKeyRed;     ///< Red of the colour key.
  unsigned char colorKeyGreen;   ///< Green of the colour key.
  unsigned char colorKeyBlue;    ///< Blue of the colour key.
  bool wrapAllowed;              ///< The texture repeats beyond its edges.
  bool blitColorOn;              ///< A tint is set.
  float blitRed;                 ///< Red of the tint.
  float blitGreen;               ///< Green of the tint.
  float blitBlue;                ///< Blue of the tint.
  float blitAlpha;               ///< Opacity of the tint.
  float textureSize;             ///< Side of the square power-of-two texture that holds the picture.
  float width;                   ///< Width of the picture in pixels.
  float height;                  ///< Height of the picture in pixels.
  float textureWidth;            ///< Width of the texture area the picture fills.
  float textureHeight;           ///< Height of the texture area the picture fills.
  bool smoothTexture;            ///< Linear filtering.
  uint32_t *pixelArray;          ///< The caller's array of makePictureFromArray.
  bool arrayFullColour;          ///< The array's texture has 8 bits per colour.

  /// @brief The texture bound last through the bind cache, -1 for none.
  static int _oldBindedText;
  /// @brief Bytes of texture memory the pictures hold.
  static long videoMemory;
  /// @brief Screen width given by the window.
  static short screenWidth;
  /// @brief Screen height given by the window.
  static short screenHeight;
  /// @brief Screen depth given by the window.
  static short screenDepth;
  /// @brief Full binds made by vyk_glBindTexture since start: lets benchmarks
  /// and tests see what the bind cache saves. Nothing in the engine reads it.
  static unsigned long bindCount;

private:
  // Target and sizes for a w by h picture; squareOverride lets a
  // power-of-two square go to GL_TEXTURE_2D even with rectangle textures.
  void applyTextureShape(int w, int h, bool squareOverride);
  void countTextureMemory(long sign);
  // The back buffer, or the frame on display, into a new screen-sized texture.
  bool grabFrame(bool front);
  // Largest picture side a new texture can take on this context.
  static int maxTextureEdge();
  // The held texture is the one made from pixelArray, at its size: only
  // then may pollArray send the array again.
  bool arrayHeld = false;
};

#endif
