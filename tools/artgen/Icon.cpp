// The application icon: a corner of the play field on a rounded tile, with
// three rows of bricks (one already broken), the ball on its way up and the
// bat. Painted as a picture of the unit square, so every size is drawn
// afresh rather than scaled down from a big one.
#include <cmath>

#include "Artwork.h"

namespace artgen {

namespace {

const Colour kWhite = rgb(255, 255, 255);
const Colour kRows[3] = {rgb(232, 52, 64), rgb(246, 132, 32), rgb(246, 210, 44)};

// The icon's colour at (u, v) of the unit square, y growing downwards.
Colour iconAt(double u, double v) {
  Colour out{0, 0, 0, 0};
  auto lay = [&](const Colour &c) {
    double a = c.a + out.a * (1 - c.a);
    if (a <= 0) return;
    out = {(c.r * c.a + out.r * out.a * (1 - c.a)) / a, (c.g * c.a + out.g * out.a * (1 - c.a)) / a,
           (c.b * c.a + out.b * out.a * (1 - c.a)) / a, a};
  };

  // The tile: night blue, lighter at the top, with a bright rim.
  double tile = roundedBoxDistance(u, v, 0.5, 0.5, 0.47, 0.47, 0.18);
  if (tile > 0) return out;
  lay(mix(rgb(40, 48, 112), rgb(12, 10, 36), v));
  if (tile > -0.028) lay(rgb(110, 132, 236));

  // Bricks: rows of four, the third of the bottom row broken.
  for (int row = 0; row < 3; row++)
    for (int col = 0; col < 4; col++) {
      if (row == 2 && col == 2) continue;
      double cx = 0.2 + col * 0.2, cy = 0.2 + row * 0.1;
      if (roundedBoxDistance(u, v, cx, cy, 0.088, 0.04, 0.02) > 0) continue;
      double t = (v - (cy - 0.04)) / 0.08;  // 0 at the brick's top, 1 at its bottom
      Colour c = mix(mix(kRows[row], kWhite, 0.35), scale(kRows[row], 0.62), t);
      if (t < 0.22) c = mix(kRows[row], kWhite, 0.6);
      lay(c);
    }

  // The ball's trail up from the bat, fading out behind it.
  const double ballX = 0.63, ballY = 0.54, ballR = 0.068;
  const double fromX = 0.44, fromY = 0.76;
  double along = ((u - fromX) * (ballX - fromX) + (v - fromY) * (ballY - fromY)) /
                 ((ballX - fromX) * (ballX - fromX) + (ballY - fromY) * (ballY - fromY));
  if (segmentDistance(u, v, fromX, fromY, ballX, ballY) < 0.035 * clamp01(along))
    lay(rgb(150, 220, 255, 0.45 * clamp01(along)));

  // The ball: a lit sphere.
  double dx = (u - ballX) / ballR, dy = (v - ballY) / ballR, rr = dx * dx + dy * dy;
  if (rr <= 1) {
    double nz = std::sqrt(1 - rr);
    double light = clamp01(-0.45 * dx - 0.55 * dy + 0.70 * nz);
    double shine = std::pow(clamp01(-0.40 * dx - 0.50 * dy + 0.77 * nz), 24);
    Colour tint = rgb(190, 238, 255);
    lay(mix(mix(scale(tint, 0.35), tint, light), kWhite, clamp01(shine * 1.2)));
  }

  // The bat: silver, glowing at both ends.
  double bat = roundedBoxDistance(u, v, 0.5, 0.8, 0.2, 0.045, 0.045);
  if (bat <= 0) {
    double t = clamp01((v - 0.755) / 0.09);
    Colour c = mix(rgb(236, 240, 250), rgb(70, 76, 100), t);
    if (std::fabs(u - 0.5) > 0.15) c = mix(rgb(255, 220, 140), rgb(200, 50, 30), t);
    lay(c);
  }
  return out;
}

}  // namespace

Canvas paintIcon(int size) {
  // Four by four samples a pixel, averaged with their alpha, so edges are
  // smooth even at 16 pixels.
  const int n = 4;
  Canvas c(size, size);
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int j = 0; j < n; j++)
        for (int i = 0; i < n; i++) {
          Colour s = iconAt((x + (i + 0.5) / n) / size, (y + (j + 0.5) / n) / size);
          r += s.r * s.a, g += s.g * s.a, b += s.b * s.a, a += s.a;
        }
      c.at(x, y) = a > 0 ? Colour{r / a, g / a, b / a, a / (n * n)} : Colour{0, 0, 0, 0};
    }
  return c;
}

}  // namespace artgen
