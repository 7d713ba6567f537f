// The same frames drawn by pixman, the anchor for our compositor's figures: the
// background copied with SRC, each item composited OVER with a bilinear filter and a
// solid mask for the page opacity, the caption as a solid colour through its mask.
#if defined(NIMBRIL_HAVE_PIXMAN)
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "appear_frame_fixture.h"

namespace nimbril::bench {
namespace {

using namespace nimbril::raster;

// Runs the shared frame fixture through pixman. PixmanFrame wraps the bitmaps once, then each
// iteration copies the background and goes through the items, calling SetTransform and then
// Composite for each picture. That order is required, because the transform is stored in the image
// and stays there until the next item replaces it. Wrapped bitmaps borrow their pixels, so the
// fixture and the target must outlive the wrappers, while ImageDeleter gives back the reference
// each wrapper holds.
struct ImageDeleter {
  void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using Image = std::unique_ptr<pixman_image_t, ImageDeleter>;

// Shares the bitmap's memory without copying, so drawing into the wrapped target writes straight
// to its pixels. The const_cast is there because pixman takes a non-const pointer; the stride is
// turned from pixels into bytes.
Image Wrap(const Bitmap& b) {
  return Image(pixman_image_create_bits(PIXMAN_a8r8g8b8, b.Width(), b.Height(),
                                        const_cast<std::uint32_t*>(b.Row(0)),
                                        static_cast<int>(b.Stride() * 4)));
}

// Unlike the bitmap version, this image has its own copy of the data and does not depend on the
// mask afterwards.
Image Wrap(const Mask& m) {
  // pixman wants a 4-byte aligned stride: copy the mask into such rows.
  const int stride = (m.Width() + 3) / 4 * 4;
  // A width of 110 gives a stride of 112; calloc leaves the two padding bytes of each row at zero.
  auto* bits = static_cast<std::uint32_t*>(std::calloc(stride / 4 * m.Height(), 4));
  for (int y = 0; y < m.Height(); ++y)
    std::memcpy(reinterpret_cast<std::uint8_t*>(bits) + y * stride, m.Row(y), m.Width());
  Image image(pixman_image_create_bits(PIXMAN_a8, m.Width(), m.Height(), bits, stride));
  // Ties the buffer to the image: pixman frees it when the last reference is dropped.
  pixman_image_set_destroy_function(image.get(), [](pixman_image_t*, void* data) { std::free(data); }, bits);
  return image;
}

// pixman's transforms map target pixels back into the source.
void SetTransform(pixman_image_t* image, const Affine& to_target) {
  // The placement must be invertible; those of the fixture are built from shifts, turns and scales
  // above zero.
  const Affine inv = *to_target.Inverse();
  pixman_f_transform_t f;
  pixman_f_transform_init_identity(&f);
  // The matrix is filled row by row, so c, the share of y in x, goes into the first row and b into
  // the second.
  f.m[0][0] = inv.a;
  f.m[0][1] = inv.c;
  f.m[0][2] = inv.tx;
  f.m[1][0] = inv.b;
  f.m[1][1] = inv.d;
  f.m[1][2] = inv.ty;
  pixman_transform_t t;
  pixman_transform_from_pixman_f_transform(&t, &f);
  pixman_image_set_transform(image, &t);
  pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
}

// Limits the work to the target pixels the picture can touch. The rectangle reaches beyond the
// picture's edges, because the bilinear filter blends the outermost pixels with the transparent
// surroundings.
void Composite(pixman_op_t op, pixman_image_t* src, pixman_image_t* mask, pixman_image_t* dst,
               const Affine& to_target, int w, int h, int target_w, int target_h) {
  const IntRect r = Intersect(EnclosingRect(to_target.MapRect({-0.5, -0.5, w + 1.0, h + 1.0})),
                              {0, 0, target_w, target_h});
  // Pictures wholly outside the target are skipped.
  if (r.Empty()) return;
  pixman_image_composite32(op, src, mask, dst, r.left, r.top, 0, 0, r.left, r.top, r.Width(),
                           r.Height());
}

void PixmanFrame(benchmark::State& state, int w, int h, double rotation) {
  const AppearFrameFixture f(w, h, rotation);
  Bitmap target(w, h);
  const Image dst = Wrap(target), background = Wrap(f.background);
  const Image shadow = Wrap(f.shadow), icon = Wrap(f.icon), caption = Wrap(f.caption);
  // 0.5 * 65535 is 32767.5, cut to 32767.
  const std::uint16_t half = static_cast<std::uint16_t>(kPageOpacity * 0xFFFF);
  const pixman_color_t opacity{0, 0, 0, half};
  // Pixman expects premultiplied colours, so white at half opacity has half in every channel, not
  // only in alpha.
  const pixman_color_t white_half{half, half, half, half};
  const Image opacity_mask(pixman_image_create_solid_fill(&opacity));
  const Image white(pixman_image_create_solid_fill(&white_half));
  for (auto _ : state) {
    // SRC replaces every pixel, so nothing of the previous iteration shows through.
    pixman_image_composite32(PIXMAN_OP_SRC, background.get(), nullptr, dst.get(), 0, 0, 0, 0, 0, 0,
                             w, h);
    for (const ItemPlacement& p : f.items) {
      SetTransform(shadow.get(), p.shadow);
      Composite(PIXMAN_OP_OVER, shadow.get(), opacity_mask.get(), dst.get(), p.shadow, 128, 128, w, h);
      SetTransform(icon.get(), p.icon);
      Composite(PIXMAN_OP_OVER, icon.get(), opacity_mask.get(), dst.get(), p.icon, 256, 256, w, h);
      SetTransform(caption.get(), p.caption);
      Composite(PIXMAN_OP_OVER, white.get(), caption.get(), dst.get(), p.caption, f.caption.Width(),
                f.caption.Height(), w, h);
    }
    benchmark::DoNotOptimize(target.Row(0));
    benchmark::ClobberMemory();
  }
}

// Initialising this constant registers the runs before main starts.
const bool registered = [] {
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    benchmark::RegisterBenchmark(("BM_PixmanAppearFrame/" + size).c_str(), PixmanFrame, w, h, 0.0)
        ->Unit(benchmark::kMillisecond);
  }
  // A step of 2.0 turns the items by -2.8 to 2.8 degrees: the first of every five gets 2.0 * -2 *
  // 0.7.
  benchmark::RegisterBenchmark("BM_PixmanJiggleFrame/1920x1080", PixmanFrame, 1920, 1080, 2.0)
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace nimbril::bench
#endif
