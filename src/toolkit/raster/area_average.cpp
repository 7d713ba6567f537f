// Area-averaging downscale in integers: every source pixel is split between the
// target pixels it straddles in 1/256ths of a pixel, rows are summed into one line
// of column totals per target row, and each target pixel divides its sum by the
// area it covers once at the end.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "toolkit/raster/background.h"

namespace nimbril::raster {
namespace {

static_assert(std::endian::native == std::endian::little,
              "channels are read as the bytes of a pixel, blue first");

constexpr std::int64_t kSubpixels = 256;

// The source pixels one target pixel covers along an axis: [first, last], the
// covered 1/256ths of the first and last (whole pixels in between count 256 each)
// and their sum, the target pixel's extent.
struct Span {
  int first = 0, last = 0;
  std::uint32_t first_weight = 0, last_weight = 0;
  std::uint32_t total = 0;

  std::uint32_t Weight(int s) const {
    if (s == first) return first_weight;
    return s == last ? last_weight : static_cast<std::uint32_t>(kSubpixels);
  }
};

std::vector<Span> Spans(int src_size, int dst_size) {
  // Boundary i sits at i src / dst source pixels, rounded to the subpixel grid;
  // neighbouring spans share it, so every source pixel is handed out exactly once.
  auto boundary = [&](int i) {
    return (2 * i * kSubpixels * src_size + dst_size) / (2 * static_cast<std::int64_t>(dst_size));
  };
  std::vector<Span> out(dst_size);
  for (int i = 0; i < dst_size; ++i) {
    const std::int64_t begin = boundary(i);
    const std::int64_t end = std::max(boundary(i + 1), begin + 1);  // never an empty span
    Span& s = out[i];
    s.first = static_cast<int>(std::min<std::int64_t>(begin / kSubpixels, src_size - 1));
    s.last = static_cast<int>(std::min<std::int64_t>((end - 1) / kSubpixels, src_size - 1));
    if (s.first == s.last) {
      s.first_weight = s.last_weight = static_cast<std::uint32_t>(end - begin);
    } else {
      s.first_weight = static_cast<std::uint32_t>((s.first + 1) * kSubpixels - begin);
      s.last_weight = static_cast<std::uint32_t>(end - s.last * kSubpixels);
    }
    s.total = static_cast<std::uint32_t>(end - begin);
  }
  return out;
}

// sums[k] = channel k summed down the rows of one target row, each row weighted by
// the 1/256ths it contributes: the first and last rows by their share, the whole
// rows between them (the most) by 256, which is a shift of their plain sum.
void SumRows(std::uint32_t* sums, const ConstBitmapView& src, const Span& r) {
  const int n = 4 * src.width;
  auto bytes = [&](int row) { return reinterpret_cast<const std::uint8_t*>(src.Row(row)); };
  const std::uint8_t* first = bytes(r.first);
  const std::uint8_t* last = bytes(r.last);
  const std::uint32_t last_weight = r.last != r.first ? r.last_weight : 0;
  int k = 0;
#if defined(__SSE2__)
  // Sixteen channels at a time, the band's rows summed in registers: each source
  // byte is loaded once and each sum stored once.
  constexpr int kMaxWholeBatch = 257;  // 257 x 255 still fits 16 bits
  const __m128i zero = _mm_setzero_si128();
  const __m128i wf = _mm_set1_epi16(static_cast<short>(r.first_weight));
  const __m128i wl = _mm_set1_epi16(static_cast<short>(last_weight));
  for (; k + 16 <= n; k += 16) {
    __m128i acc[4];
    // Weighted edge rows: byte x weight <= 255 x 256 fits 16 unsigned bits.
    auto widen_add = [&](__m128i lo16, __m128i hi16, int shift) {
      const __m128i parts[4] = {_mm_unpacklo_epi16(lo16, zero), _mm_unpackhi_epi16(lo16, zero),
                                _mm_unpacklo_epi16(hi16, zero), _mm_unpackhi_epi16(hi16, zero)};
      for (int q = 0; q < 4; ++q) acc[q] = _mm_add_epi32(acc[q], _mm_slli_epi32(parts[q], shift));
    };
    for (__m128i& a : acc) a = zero;
    const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + k));
    widen_add(_mm_mullo_epi16(_mm_unpacklo_epi8(f, zero), wf),
              _mm_mullo_epi16(_mm_unpackhi_epi8(f, zero), wf), 0);
    const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last + k));
    widen_add(_mm_mullo_epi16(_mm_unpacklo_epi8(l, zero), wl),
              _mm_mullo_epi16(_mm_unpackhi_epi8(l, zero), wl), 0);
    for (int s = r.first + 1; s < r.last;) {
      const int batch_end = std::min(r.last, s + kMaxWholeBatch);
      __m128i lo = zero, hi = zero;
      for (; s < batch_end; ++s) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes(s) + k));
        lo = _mm_add_epi16(lo, _mm_unpacklo_epi8(v, zero));
        hi = _mm_add_epi16(hi, _mm_unpackhi_epi8(v, zero));
      }
      widen_add(lo, hi, 8);
    }
    for (int q = 0; q < 4; ++q) _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + k + 4 * q), acc[q]);
  }
#endif
  for (; k < n; ++k) {
    std::uint32_t whole = 0;
    for (int s = r.first + 1; s < r.last; ++s) whole += bytes(s)[k];
    sums[k] = first[k] * r.first_weight + last[k] * last_weight + (whole << 8);
  }
}

}  // namespace

Bitmap DownscaleAreaAverage(const ConstBitmapView& src, int width, int height) {
  Bitmap dst = Bitmap::ForOverwrite(width, height);
  if (dst.Empty() || src.Empty()) return Bitmap();
  const std::vector<Span> cols = Spans(src.width, width);
  const std::vector<Span> rows = Spans(src.height, height);
  const std::size_t channels = 4 * static_cast<std::size_t>(src.width);
  // At most 256 x 32768 subpixel rows of 255: the sums fit 32 bits.
  std::vector<std::uint32_t> sums(channels);
  for (int y = 0; y < height; ++y) {
    const Span& r = rows[y];
    SumRows(sums.data(), src, r);

    Pixel* out = dst.Row(y);
    for (int x = 0; x < width; ++x) {
      const Span& c = cols[x];
      std::uint64_t acc[4] = {};
      for (int s = c.first; s <= c.last; ++s) {
        const std::uint64_t w = c.Weight(s);
        for (int ch = 0; ch < 4; ++ch) acc[ch] += sums[4 * static_cast<std::size_t>(s) + ch] * w;
      }
      const double area = static_cast<double>(c.total) * r.total;
      Pixel p = 0;
      for (int ch = 0; ch < 4; ++ch) {
        const double v = static_cast<double>(acc[ch]) / area + 0.5;  // never negative
        p |= static_cast<Pixel>(std::min(v, 255.0)) << (8 * ch);
      }
      out[x] = p;
    }
  }
  return dst;
}

}  // namespace nimbril::raster
