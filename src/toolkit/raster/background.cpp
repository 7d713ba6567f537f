#include "toolkit/raster/background.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/raster/kernels.h"
#include "toolkit/raster/pixel_math.h"
#include "toolkit/raster/sampling.h"
#include "toolkit/raster/stack_blur.h"

namespace nimbril::raster {
namespace {

// For each target index along one axis, the source indices it covers and their
// weights (fractions of the source pixel inside the target's span), summing to 1.
struct Contribution {
  int first = 0;
  std::vector<float> weights;
};

std::vector<Contribution> AreaWeights(int src_size, int dst_size) {
  std::vector<Contribution> out(dst_size);
  const double scale = static_cast<double>(src_size) / dst_size;
  for (int i = 0; i < dst_size; ++i) {
    const double begin = i * scale, end = (i + 1) * scale;
    const int first = static_cast<int>(std::floor(begin));
    const int last = std::min(src_size - 1, static_cast<int>(std::ceil(end)) - 1);
    out[i].first = first;
    for (int s = first; s <= last; ++s) {
      const double covered = std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
      out[i].weights.push_back(static_cast<float>(covered / scale));
    }
  }
  return out;
}

}  // namespace

Bitmap DownscaleAreaAverage(const ConstBitmapView& src, int width, int height) {
  Bitmap dst(width, height);
  if (dst.Empty() || src.Empty()) return Bitmap();
  const std::vector<Contribution> cols = AreaWeights(src.width, width);
  const std::vector<Contribution> rows = AreaWeights(src.height, height);
  // Horizontal pass into floats, then vertical, rounding once at the end.
  std::vector<float> narrow(static_cast<std::size_t>(src.height) * width * 4);
  for (int y = 0; y < src.height; ++y) {
    const Pixel* in = src.Row(y);
    float* out = narrow.data() + static_cast<std::size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      float acc[4] = {};
      const Contribution& c = cols[x];
      for (std::size_t k = 0; k < c.weights.size(); ++k) {
        const Pixel p = in[c.first + static_cast<int>(k)];
        for (int ch = 0; ch < 4; ++ch) acc[ch] += ((p >> (8 * ch)) & 0xFF) * c.weights[k];
      }
      std::copy_n(acc, 4, out + x * 4);
    }
  }
  for (int y = 0; y < height; ++y) {
    const Contribution& r = rows[y];
    Pixel* out = dst.Row(y);
    for (int x = 0; x < width; ++x) {
      float acc[4] = {};
      for (std::size_t k = 0; k < r.weights.size(); ++k) {
        const float* p = narrow.data() + (static_cast<std::size_t>(r.first + k) * width + x) * 4;
        for (int ch = 0; ch < 4; ++ch) acc[ch] += p[ch] * r.weights[k];
      }
      Pixel px = 0;
      for (int ch = 0; ch < 4; ++ch)
        px |= static_cast<Pixel>(std::clamp(std::lround(acc[ch]), 0l, 255l)) << (8 * ch);
      out[x] = px;
    }
  }
  return dst;
}

IntRect ThumbnailSize(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  // A very wide picture still gets one row rather than no thumbnail at all.
  const long long h = std::max(1LL, static_cast<long long>(kBackgroundThumbnailWidth) * height / width);
  return {0, 0, kBackgroundThumbnailWidth, static_cast<int>(std::min(h, 1LL << 15))};
}

void OverlayBlack(const BitmapView& bitmap, float opacity) {
  const std::uint32_t a = static_cast<std::uint32_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255));
  if (a == 0 || bitmap.Empty()) return;
  const Pixel black = a << 24;
  for (int y = 0; y < bitmap.height; ++y) {
    Pixel* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.width; ++x) row[x] = detail::Over(black, row[x]);
  }
}

void StretchBilinear(const ConstBitmapView& src, const BitmapView& dst) {
  if (dst.Empty()) return;
  for (int y = 0; y < dst.height; ++y) std::fill_n(dst.Row(y), dst.width, Pixel{0});
  if (src.Empty()) return;
  // Sample positions clamped to the outermost pixel centres, so the edges stay opaque.
  auto positions = [](int src_size, int dst_size) {
    std::vector<detail::XSample> out(dst_size);
    const double scale = static_cast<double>(src_size) / dst_size;
    const std::int64_t last = static_cast<std::int64_t>(src_size - 1) << 16;
    for (int i = 0; i < dst_size; ++i) {
      std::int64_t p = std::llround(((i + 0.5) * scale - 0.5) * 65536.0);
      p = std::clamp<std::int64_t>(p, 0, last);
      // Sit on the pair (n-2, n-1) with full weight rather than read past the end.
      int idx = static_cast<int>(p >> 16);
      int f = static_cast<int>((p >> (16 - detail::kWeightBits)) & (detail::kWeightOne - 1));
      if (src_size == 1) {
        idx = 0;
        f = 0;
      } else if (idx >= src_size - 1) {
        idx = src_size - 2;
        f = detail::kWeightOne;
      }
      out[i] = {idx, f};
    }
    return out;
  };
  const std::vector<detail::XSample> xs = positions(src.width, dst.width);
  const std::vector<detail::XSample> ys = positions(src.height, dst.height);
  const detail::Kernels& k = detail::ActiveKernels();
  if (src.width == 1) {
    // One column: every target pixel of a row takes that row's blend of the column.
    for (int y = 0; y < dst.height; ++y) {
      const int y1 = std::min(ys[y].x + 1, src.height - 1);
      const Pixel p = detail::Bilinear(src.Row(ys[y].x)[0], src.Row(ys[y].x)[0], src.Row(y1)[0],
                                       src.Row(y1)[0], 0, ys[y].fx);
      std::fill_n(dst.Row(y), dst.width, p);
    }
    return;
  }
  for (int y = 0; y < dst.height; ++y) {
    const int y1 = std::min(ys[y].x + 1, src.height - 1);
    // Over transparent black is a plain copy of the samples.
    k.bilinear_scaled_span(dst.Row(y), dst.width, src.Row(ys[y].x), src.Row(y1),
                           static_cast<std::uint32_t>(ys[y].fx), xs.data(), 256);
  }
}

Bitmap MakeBlurredThumbnail(const ConstBitmapView& picture, int blur_radius) {
  const IntRect size = ThumbnailSize(picture.width, picture.height);
  Bitmap thumb = DownscaleAreaAverage(picture, size.Width(), size.Height());
  OverlayBlack(thumb.View(), 0.1f);
  StackBlur(thumb.View(), blur_radius);
  return thumb;
}

const Bitmap& BackgroundCache::Get(const SharedBitmap& picture, bool blur, int blur_radius,
                                   int width, int height) {
  const std::uint64_t id = picture.Id();
  if (valid_ && id == picture_id_ && blur == blur_ && (!blur || blur_radius == radius_) &&
      screen_.Width() == width && screen_.Height() == height) {
    return screen_;
  }
  Bitmap screen(width, height);
  if (!screen.Empty() && picture) {
    if (blur) {
      const Bitmap thumb = MakeBlurredThumbnail(picture.View(), blur_radius);
      StretchBilinear(thumb.View(), screen.View());
    } else {
      StretchBilinear(picture.View(), screen.View());
    }
  }
  screen_ = std::move(screen);
  picture_id_ = id;
  blur_ = blur;
  radius_ = blur_radius;
  valid_ = true;
  return screen_;
}

}  // namespace nimbril::raster
