#ifndef PICTUREEXPORT_H
#define PICTUREEXPORT_H

// The picture exporter: an offscreen 32-bit bitmap the engine fills, and an
// exporter per file format that writes it to a file. One implementation
// sits on stb_image_write.
//
// There is no settings dialog and no progress display here: every format
// takes fixed settings. JPEG at quality 90, TGA uncompressed, PNG at the
// encoder's own compression, BMP as 24 bits. The bitmap's alpha byte is not
// written: a frame read from the screen carries whatever the drawing left
// in its alpha, and a viewer must show the frame as it was seen.

namespace picexport {

// Rows top first, each pixel the four bytes alpha, red, green, blue.
struct Bitmap;
// Null when the sizes are not 1 to 32767 or there is no memory.
Bitmap *newBitmap(int width, int height);
void disposeBitmap(Bitmap *bitmap);
unsigned char *bitmapPixels(Bitmap *bitmap);
// Bytes from one row to the next.
int bitmapRowBytes(Bitmap *bitmap);

// A file found again after it was made. `valid` is false when it is not
// there (a missing folder, a place the user cannot write to) or is a
// folder.
struct FileRef {
  bool valid;
  char path[4096];
};
bool findFile(const char *path, FileRef *ref);

// Format codes: 0 BMP, 1 JPEG, 2 TGA, 3 PNG.
struct Exporter;
// Null for a code without an exporter.
Exporter *openExporter(long format);
void closeExporter(Exporter *exporter);
// False when the exporter cannot take the bitmap.
bool setInputBitmap(Exporter *exporter, Bitmap *bitmap);
// A file reference that is not valid leaves the exporter without output.
void setOutputFile(Exporter *exporter, const FileRef &file);

// Error codes of doExport, in the platform's own numbering.
enum { kNoError = 0, kFileNotFound = -43, kIOError = -36, kNoInput = -50 };
int doExport(Exporter *exporter);

}  // namespace picexport

#endif
