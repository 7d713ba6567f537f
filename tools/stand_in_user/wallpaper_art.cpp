#include "wallpaper_art.h"

#include <algorithm>
#include <cmath>

namespace nimbril::tools {
namespace {

struct Rgb {
  float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Sky from deep blue at the top through violet and rose to a warm glow just above
// the hills.
Rgb Sky(float v) {
  const Rgb top{0.09f, 0.22f, 0.48f};
  const Rgb middle{0.42f, 0.36f, 0.70f};
  const Rgb low{0.90f, 0.55f, 0.62f};
  const Rgb horizon{1.0f, 0.76f, 0.52f};
  if (v < 0.36f) return Mix(top, middle, v / 0.36f);
  if (v < 0.52f) return Mix(middle, low, (v - 0.36f) / 0.16f);
  return Mix(low, horizon, (v - 0.52f) / 0.12f);
}

// A ridge line as the sum of a few slow waves; u and the result in picture units.
float Ridge(float u, float base, float amplitude, float phase) {
  return base - amplitude * (0.55f * std::sin(u * 5.1f + phase) + 0.3f * std::sin(u * 11.3f + phase * 2.1f) +
                             0.15f * std::sin(u * 23.7f + phase * 0.7f));
}

struct Hill {
  float base, amplitude, phase;
  Rgb color;
};

constexpr float kHorizon = 0.70f;  // the lake's shore, as a fraction of the height
constexpr float kSunU = 0.68f;
constexpr float kSunV = 0.52f;

Rgb Land(float u, float v, float aspect) {
  // Farther hills paler, as the air between lightens them.
  const Hill hills[] = {
      {0.60f, 0.06f, 0.4f, {0.62f, 0.46f, 0.66f}},
      {0.64f, 0.07f, 2.3f, {0.33f, 0.36f, 0.62f}},
      {0.69f, 0.06f, 4.1f, {0.16f, 0.33f, 0.47f}},
  };
  Rgb color = Sky(v);
  // The sun's glow and its disc.
  const float du = (u - kSunU) * aspect;
  const float dv = v - kSunV;
  const float distance = std::sqrt(du * du + dv * dv);
  color = Mix(color, {1.0f, 0.86f, 0.62f}, 0.6f * std::exp(-distance * distance / 0.03f));
  color = Mix(color, {1.0f, 0.95f, 0.82f}, 1.0f - SmoothStep(0.052f, 0.058f, distance));
  // Soft light spots drifting in the sky.
  const struct { float u, v, r, strength; } spots[] = {
      {0.14f, 0.18f, 0.07f, 0.10f}, {0.30f, 0.32f, 0.05f, 0.08f}, {0.46f, 0.12f, 0.09f, 0.07f},
      {0.86f, 0.22f, 0.06f, 0.09f}, {0.93f, 0.40f, 0.04f, 0.07f}, {0.22f, 0.46f, 0.035f, 0.06f},
  };
  for (const auto& spot : spots) {
    const float su = (u - spot.u) * aspect;
    const float sv = v - spot.v;
    const float d = std::sqrt(su * su + sv * sv);
    color = Mix(color, {1.0f, 0.94f, 0.96f}, spot.strength * (1.0f - SmoothStep(spot.r * 0.6f, spot.r, d)));
  }
  const float edge = 1.5f / 1080.0f;  // about a pixel and a half of soft edge
  for (const Hill& hill : hills) {
    const float ridge = Ridge(u, hill.base, hill.amplitude, hill.phase);
    const float cover = SmoothStep(ridge - edge, ridge + edge, v);
    // Each hill darkens a little towards its foot.
    const Rgb shaded = Mix(hill.color, Mix(hill.color, {0.05f, 0.12f, 0.22f}, 0.35f), (v - ridge) / 0.2f);
    color = Mix(color, shaded, cover);
  }
  return color;
}

// The lake mirrors the land above the shore, darker and with gentle ripples.
Rgb Lake(float u, float v, float aspect) {
  const float depth = v - kHorizon;
  const float ripple = 0.004f * std::sin(v * 900.0f) * (0.3f + depth * 3.0f);
  const Rgb mirrored = Land(u + ripple, kHorizon - depth * 1.4f, aspect);
  const Rgb water{0.06f, 0.18f, 0.30f};
  return Mix(mirrored, water, 0.25f + depth * 1.6f);
}

std::uint32_t Channel(float value, float dither) {
  return static_cast<std::uint32_t>(std::clamp(value * 255.0f + dither, 0.0f, 255.0f));
}

}  // namespace

raster::Bitmap DrawWallpaper(int width, int height) {
  raster::Bitmap picture(width, height);
  if (picture.Empty()) return picture;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  for (int y = 0; y < height; ++y) {
    raster::Pixel* row = picture.Row(y);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    for (int x = 0; x < width; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
      const Rgb c = v < kHorizon ? Land(u, v, aspect) : Lake(u, v, aspect);
      // An ordered dither keeps the long gradients free of bands.
      const float dither = (static_cast<float>(((x * 7) ^ (y * 13)) & 3) - 1.5f) * 0.4f;
      row[x] = 0xFF000000u | Channel(c.r, dither) << 16 | Channel(c.g, dither) << 8 | Channel(c.b, dither);
    }
  }
  return picture;
}

}  // namespace nimbril::tools
