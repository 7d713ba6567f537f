#include "toolkit/raster/stack_blur.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace nimbril::raster {
namespace {

// One line of pixels (a row or a column, `step` apart) blurred through the moving
// stack: the running sum gains the pixels entering on the right and loses those
// leaving on the left, so each pixel costs the same whatever the radius.
void BlurLine(Pixel* line, int length, std::ptrdiff_t step, int radius, std::vector<Pixel>& in,
              std::vector<Pixel>& stack) {
  for (int i = 0; i < length; ++i) in[i] = line[i * step];
  const int div = 2 * radius + 1;
  const std::uint32_t sum_div = static_cast<std::uint32_t>((radius + 1) * (radius + 1));
  std::uint32_t sum[4] = {}, sum_in[4] = {}, sum_out[4] = {};
  auto add = [](std::uint32_t* acc, Pixel p, std::uint32_t weight) {
    for (int c = 0; c < 4; ++c) acc[c] += ((p >> (8 * c)) & 0xFF) * weight;
  };
  auto sub = [](std::uint32_t* acc, Pixel p) {
    for (int c = 0; c < 4; ++c) acc[c] -= (p >> (8 * c)) & 0xFF;
  };
  auto at = [&](int i) { return in[std::clamp(i, 0, length - 1)]; };

  for (int i = -radius; i <= radius; ++i) {
    const Pixel p = at(i);
    stack[i + radius] = p;
    add(sum, p, static_cast<std::uint32_t>(radius + 1 - std::abs(i)));
    add(i > 0 ? sum_in : sum_out, p, 1);
  }
  int sp = radius;
  for (int x = 0; x < length; ++x) {
    Pixel out = 0;
    for (int c = 0; c < 4; ++c) out |= (sum[c] / sum_div) << (8 * c);
    line[x * step] = out;

    for (int c = 0; c < 4; ++c) sum[c] -= sum_out[c];
    const int start = (sp + radius + 1) % div;  // the oldest entry of the stack
    sub(sum_out, stack[start]);
    const Pixel entering = at(x + radius + 1);
    stack[start] = entering;
    add(sum_in, entering, 1);
    for (int c = 0; c < 4; ++c) sum[c] += sum_in[c];
    sp = (sp + 1) % div;
    const Pixel centre = stack[sp];
    add(sum_out, centre, 1);
    sub(sum_in, centre);
  }
}

}  // namespace

void StackBlur(const BitmapView& bitmap, int radius) {
  if (bitmap.Empty() || radius < 1) return;
  radius = std::min(radius, kMaxStackBlurRadius);
  std::vector<Pixel> in(std::max(bitmap.width, bitmap.height));
  std::vector<Pixel> stack(2 * radius + 1);
  for (int y = 0; y < bitmap.height; ++y) BlurLine(bitmap.Row(y), bitmap.width, 1, radius, in, stack);
  for (int x = 0; x < bitmap.width; ++x)
    BlurLine(bitmap.pixels + x, bitmap.height, bitmap.stride, radius, in, stack);
}

}  // namespace nimbril::raster
