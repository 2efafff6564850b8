#ifndef KGRAPHIC_H
#define KGRAPHIC_H

#include <cstdint>

/// @file KGraphic.h
/// @brief One picture, drawn onto the window by a family of blits.
/// @ingroup graphics

/// @brief One picture held in one texture, drawn onto the window.
///
/// Abstract: made by KVyk::createKGraphic after the window is open, deleted
/// by its owner before the window. Coordinates are screen pixels with the
/// origin at the top-left and y downwards; a source rectangle is two corners
/// in the picture's pixels, the second exclusive, so (0, 0)-(32, 16) is 32
/// by 16 pixels. Colours and opacities run from 0 to 1, angles are degrees.
/// Every operation needs the window's drawing context, so draw between the
/// start of a frame and KWindow::flipBackBuffer.
/// @ingroup graphics
class KGraphic {
public:
  /// @brief Releases the picture and its texture.
  virtual ~KGraphic() {}
  /// @brief Replaces the held picture with the one in the file (PNG, JPEG,
  /// TGA or BMP); true on success.
  ///
  /// alpha keeps the picture's alpha channel; fullColour asks for 8 bits per
  /// colour in the texture. On failure the engine shows a message (see
  /// KMiscTools::setMessageSink) and the picture is empty.
  /// @param path Picture file, as KMiscTools::makeFilePath gives it.
  /// @param alpha Keep the picture's alpha channel.
  /// @param fullColour 8 bits per colour in the texture.
  /// @return True when the picture was loaded.
  virtual bool loadPicture(const char *path, bool alpha, bool fullColour) = 0;
  /// @brief Releases the texture; width and height become 0.
  virtual void freePicture() = 0;
  /// @brief Width of the picture in pixels, 0 when none is held.
  /// @return Width in pixels, 0 when no picture is held.
  virtual float getWidth() = 0;
  /// @brief Height of the picture in pixels, 0 when none is held.
  /// @return Height in pixels, 0 when no picture is held.
  virtual float getHeight() = 0;
  /// @brief Linear filtering when smooth is true, nearest pixel when false.
  /// @param smooth Linear filtering (true) or nearest pixel (false).
  virtual void setTextureQuality(bool smooth) = 0;
  /// @brief Filled rectangle between two corners; blended unless alpha is 1.
  /// @param x1 First corner, x.
  /// @param y1 First corner, y.
  /// @param x2 Second corner, x.
  /// @param y2 Second corner, y.
  /// @param red Red, 0 to 1.
  /// @param green Green, 0 to 1.
  /// @param blue Blue, 0 to 1.
  /// @param alpha Opacity, 0 to 1; below 1 blends.
  virtual void drawRect(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha) = 0;
  /// @brief Line between two points.
  /// @param x1 Start, x.
  /// @param y1 Start, y.
  /// @param x2 End, x.
  /// @param y2 End, y.
  /// @param red Red, 0 to 1.
  /// @param green Green, 0 to 1.
  /// @param blue Blue, 0 to 1.
  /// @param alpha Opacity, 0 to 1; below 1 blends.
  virtual void drawLine(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha) = 0;
  /// @brief One pixel.
  /// @param x Pixel, x.
  /// @param y Pixel, y.
  /// @param red Red, 0 to 1.
  /// @param green Green, 0 to 1.
  /// @param blue Blue, 0 to 1.
  /// @param alpha Opacity, 0 to 1; below 1 blends.
  virtual void plotPixel(float x, float y, float red, float green, float blue, float alpha) = 0;
  /// @brief Copies the source rectangle with its top-left corner at (destX,
  /// destY), without blending, mirrored as asked.
  /// @param x1 Left edge of the source rectangle in the picture.
  /// @param y1 Top edge of the source rectangle.
  /// @param x2 Right edge of the source rectangle (exclusive).
  /// @param y2 Bottom edge of the source rectangle (exclusive).
  /// @param destX Left edge on the screen.
  /// @param destY Top edge on the screen.
  /// @param flipX Mirrored left to right.
  /// @param flipY Mirrored top to bottom.
  virtual void blitRect(float x1, float y1, float x2, float y2, short destX, short destY, bool flipX, bool flipY) = 0;
  /// @brief As blitRect, turned by angle degrees and scaled by zoom about the
  /// rectangle's centre.
  /// @param x1 Left edge of the source rectangle in the picture.
  /// @param y1 Top edge of the source rectangle.
  /// @param x2 Right edge of the source rectangle (exclusive).
  /// @param y2 Bottom edge of the source rectangle (exclusive).
  /// @param destX Left edge on the screen.
  /// @param destY Top edge on the screen.
  /// @param angle Turn in degrees about the rectangle's centre.
  /// @param zoom Scale about the rectangle's centre; 1 is the picture's size.
  /// @param flipX Mirrored left to right.
  /// @param flipY Mirrored top to bottom.
  virtual void blitRectFx(float x1, float y1, float x2, float y2, short destX, short destY, float angle, float zoom,
                          bool flipX, bool flipY) = 0;
  /// @brief As blitRect, blended by the picture's alpha.
  /// @param x1 Left edge of the source rectangle in the picture.
  /// @param y1 Top edge of the source rectangle.
  /// @param x2 Right edge of the source rectangle (exclusive).
  /// @param y2 Bottom edge of the source rectangle (exclusive).
  /// @param destX Left edge on the screen.
  /// @param destY Top edge on the screen.
  /// @param flipX Mirrored left to right.
  /// @param flipY Mirrored top to bottom.
  virtual void blitAlphaRect(float x1, float y1, float x2, float y2, short destX, short destY, bool flipX,
                             bool flipY) = 0;
  /// @brief Blended, turned, scaled and with overall opacity alpha; nothing
  /// is drawn when zoom is 0 or alpha is 0 or less.
  /// @param x1 Left edge of the source rectangle in the picture.
  /// @param y1 Top edge of the source rectangle.
  /// @param x2 Right edge of the source rectangle (exclusive).
  /// @param y2 Bottom edge of the source rectangle (exclusive).
  /// @param destX Left edge on the screen.
  /// @param destY Top edge on the screen.
  /// @param angle Turn in degrees about the rectangle's centre.
  /// @param zoom Scale about the rectangle's centre; 1 is the picture's size.
  /// @param alpha Overall opacity, 0 to 1.
  /// @param flipX Mirrored left to right.
  /// @param flipY Mirrored top to bottom.
  virtual void blitAlphaRectFx(float x1, float y1, float x2, float y2, short destX, short destY, float angle,
                               float zoom, float alpha, bool flipX, bool flipY) = 0;
  /// @brief Fills the rectangle, unblended, with the texture repeated
  /// `repeat` times across and down, turned by angle about its centre.
  ///
  /// The picture repeats only after allowTextureWrap(true) was called on it
  /// once it was loaded or made; without that the edge pixels are stretched
  /// over the rest.
  /// @param destX Left edge on the screen.
  /// @param destY Top edge on the screen.
  /// @param width Width of the filled rectangle.
  /// @param height Height of the filled rectangle.
  /// @param repeat Times the picture repeats across and down.
  /// @param angle Turn in degrees about the rectangle's centre.
  virtual void blitTiledRect(short destX, short destY, short width, short height, float repeat, float angle) = 0;
  /// @brief Maps a source quadrilateral (four corners in the picture) onto a
  /// destination one (four corners on the screen).
  /// @param sx1 Source corner 1, x (corners in order around the quadrilateral).
  /// @param sy1 Source corner 1, y.
  /// @param sx2 Source corner 2, x.
  /// @param sy2 Source corner 2, y.
  /// @param sx3 Source corner 3, x.
  /// @param sy3 Source corner 3, y.
  /// @param sx4 Source corner 4, x.
  /// @param sy4 Source corner 4, y.
  /// @param dx1 Screen corner 1, x (where source corner 1 lands).
  /// @param dy1 Screen corner 1, y.
  /// @param dx2 Screen corner 2, x.
  /// @param dy2 Screen corner 2, y.
  /// @param dx3 Screen corner 3, x.
  /// @param dy3 Screen corner 3, y.
  /// @param dx4 Screen corner 4, x.
  /// @param dy4 Screen corner 4, y.
  virtual void blitArbitraryQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                                 float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4,
                                 float dy4) = 0;
  /// @brief Blending of the blended operations: factors source alpha and one
  /// minus source alpha when normal is true (the default), source alpha and
  /// destination alpha when false.
  /// @param normal Source alpha and one minus source alpha (true), or source and destination alpha (false).
  virtual void setAlphaMode(bool normal) = 0;
  /// @brief Stretches the source rectangle over the destination rectangle,
  /// blended, with opacity alpha and turned by angle degrees.
  /// @param sx1 Left edge of the source rectangle.
  /// @param sy1 Top edge of the source rectangle.
  /// @param sx2 Right edge of the source rectangle (exclusive).
  /// @param sy2 Bottom edge of the source rectangle (exclusive).
  /// @param dx1 Left edge on the screen.
  /// @param dy1 Top edge on the screen.
  /// @param dx2 Right edge on the screen.
  /// @param dy2 Bottom edge on the screen.
  /// @param alpha Overall opacity, 0 to 1.
  /// @param angle Turn in degrees about the destination's centre.
  virtual void stretchAlphaRect(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2,
                                float alpha, float angle) = 0;
  /// @brief Replaces the picture with a copy of the frame being drawn; true on success.
  /// @return True when the copy was made.
  virtual bool grabBackBuffer() = 0;
  /// @brief Replaces the picture with a copy of the frame on display; true on success.
  /// @return True when the copy was made; false before any frame was presented.
  virtual bool grabFrontBuffer() = 0;
  /// @brief Colour that becomes transparent in pictures loaded or made from
  /// an array after this call (when on is true).
  /// @param on Whether a colour becomes transparent.
  /// @param red Red of that colour, 0 to 255.
  /// @param green Green of that colour, 0 to 255.
  /// @param blue Blue of that colour, 0 to 255.
  virtual void setColorKey(bool on, unsigned char red, unsigned char green, unsigned char blue) = 0;
  /// @brief Repeats the texture beyond its edges (true) or clamps it (false).
  ///
  /// It sets the texture the picture holds now, so call it after
  /// loadPicture or makePictureFromArray. A picture held in a rectangle
  /// texture (see KWindowGL::hasRectangleText) stays clamped: OpenGL never
  /// repeats those.
  /// @param wrap Repeat (true) or clamp (false).
  virtual void allowTextureWrap(bool wrap) = 0;
  /// @brief Writes the frame being drawn to a picture file.
  ///
  /// Each export ends with a message (see KMiscTools::setMessageSink):
  /// "export ok" when it worked, what went wrong when not. Without a sink
  /// that message is a dialog that waits for a click, so a game that takes
  /// screenshots while it plays sets a sink first.
  /// @param path File to write; made, or cut to nothing, first.
  /// @param format 0 BMP, 1 JPEG, 2 TGA, 3 PNG.
  /// @param width Width of the block written, from the bottom-left corner;
  /// 0 or less means the screen's.
  /// @param height Height of the block; 0 or less means the screen's.
  /// @return True when the file was written whole; false when there is no
  /// screen yet, the file cannot be made, the format is unknown or the write
  /// failed. (Earlier versions answered true for every export that got as
  /// far as the file: a failure reported as success, now mended.)
  virtual bool saveBackBuffer(const char *path, long format, long width, long height) = 0;
  /// @brief Tint multiplied into later blits; all four at 1 means none.
  /// @param red Red factor, 0 to 1.
  /// @param green Green factor, 0 to 1.
  /// @param blue Blue factor, 0 to 1.
  /// @param alpha Opacity factor, 0 to 1.
  virtual void setBlitColor(float red, float green, float blue, float alpha) = 0;
  /// @brief Makes the picture from width by height 32-bit pixels that the
  /// caller keeps (see pollArray); true on success.
  ///
  /// Each pixel is four bytes in memory: red, green, blue, alpha (so
  /// 0xAABBGGRR as a number on a little-endian machine). fullColour asks for
  /// 8 bits per colour in the texture.
  /// @param pixels The caller's width by height pixels, rows top first.
  /// @param width Width in pixels.
  /// @param height Height in pixels.
  /// @param fullColour 8 bits per colour in the texture.
  /// @return True when the picture was made.
  virtual bool makePictureFromArray(uint32_t *pixels, long width, long height, bool fullColour) = 0;
  /// @brief Sends the caller's pixel array to the texture again after the
  /// caller changed it.
  virtual void pollArray() = 0;
  /// @brief Makes this picture's texture the current OpenGL texture, for
  /// drawing with OpenGL directly.
  virtual void selectTexture() = 0;
};

#endif
