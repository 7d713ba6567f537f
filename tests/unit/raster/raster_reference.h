#pragma once
// Slow, obviously correct versions of the compositor's operations, in doubles, for
// the tests to hold the fast paths against.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "toolkit/raster/bitmap.h"
#include "toolkit/raster/geometry.h"

namespace nimbril::raster::reference {

struct Rgba {
  double c[4] = {0, 0, 0, 0};  // b, g, r, a premultiplied, 0..255
};

inline Rgba Unpack(Pixel p) {
  Rgba r;
  for (int i = 0; i < 4; ++i) r.c[i] = (p >> (8 * i)) & 0xFF;
  return r;
}

inline Rgba Over(const Rgba& s, const Rgba& d) {
  Rgba r;
  for (int i = 0; i < 4; ++i) r.c[i] = s.c[i] + d.c[i] * (1 - s.c[3] / 255.0);
  return r;
}

inline Rgba Scale(Rgba p, double k) {
  for (double& c : p.c) c *= k;
  return p;
}

// Bilinear sample at source position (sx, sy) (pixel centres at integers), with
// everything outside the source transparent.
inline Rgba SampleBilinear(const ConstBitmapView& src, double sx, double sy) {
  const double fx = std::floor(sx), fy = std::floor(sy);
  const double wx = sx - fx, wy = sy - fy;
  Rgba out;
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      const double w = (dx ? wx : 1 - wx) * (dy ? wy : 1 - wy);
      const double x = fx + dx, y = fy + dy;
      if (x < 0 || y < 0 || x >= src.width || y >= src.height) continue;
      const Rgba p = Unpack(src.Row(static_cast<int>(y))[static_cast<int>(x)]);
      for (int i = 0; i < 4; ++i) out.c[i] += w * p.c[i];
    }
  }
  return out;
}

// The largest channel difference between a fast pixel and a reference value.
inline double Distance(Pixel fast, const Rgba& want) {
  const Rgba got = Unpack(fast);
  double worst = 0;
  for (int i = 0; i < 4; ++i) worst = std::max(worst, std::fabs(got.c[i] - want.c[i]));
  return worst;
}

// A valid premultiplied pixel: no channel above alpha.
inline Pixel RandomPremultiplied(std::mt19937& rng) {
  const std::uint32_t a = rng() % 4 == 0 ? 255 : rng() % 256;
  Pixel p = a << 24;
  for (int i = 0; i < 3; ++i) p |= (a == 0 ? 0 : rng() % (a + 1)) << (8 * i);
  return p;
}

inline Bitmap RandomBitmap(int w, int h, std::mt19937& rng) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.At(x, y) = RandomPremultiplied(rng);
  return b;
}

}  // namespace nimbril::raster::reference
