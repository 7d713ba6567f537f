#include "launcher_picture_art.h"

#include <cmath>

#include "toolkit/raster/painter.h"
#include "toolkit/raster/stack_blur.h"

namespace nimbril::tools {
namespace {

using raster::Affine;
using raster::Argb;
using raster::Painter;

const Affine kIdentity{};
constexpr double kPi = 3.14159265358979323846;

// Twelve dots in a ring, fading round it: reads as "busy" at any icon size.
raster::Bitmap Loading() {
  raster::Bitmap b(128, 128);
  Painter p(b.View());
  for (int i = 0; i < 12; ++i) {
    const double angle = i * kPi / 6;
    const double cx = 64 + 40 * std::sin(angle);
    const double cy = 64 - 40 * std::cos(angle);
    const double r = 5 + 0.4 * i;
    const float opacity = 0.25f + 0.75f * static_cast<float>(i) / 11;
    p.FillRoundRect({cx - r, cy - r, 2 * r, 2 * r}, r, kIdentity, 0xFFFFFFFFu, opacity);
  }
  return b;
}

// A soft dark pool under the lower part of the icon: the layer is 2s wide and
// the icon sits in its middle half, so the pool peeks out below the icon's
// bottom edge. Kept out of the icon's upper part so that a see-through icon
// (the folder tile) does not turn murky over it.
raster::Bitmap Shadow() {
  raster::Bitmap b(240, 240);
  Painter p(b.View());
  p.FillRoundRect({74, 154, 92, 36}, 18, kIdentity, 0xFF000000u, 0.55f);
  raster::StackBlur(b.View(), 10);
  return b;
}

// A frosted rounded tile; the folder's children are drawn on top of it.
raster::Bitmap Folder() {
  raster::Bitmap b(256, 256);
  Painter p(b.View());
  p.FillRoundRect({8, 8, 240, 240}, 52, kIdentity, 0xFFFFFFFFu, 0.28f);
  p.StrokeRoundRect({9, 9, 238, 238}, 51, 3, kIdentity, 0xFFFFFFFFu, 0.45f);
  return b;
}

// A plain application tile with a window sign, for items whose icon is lost.
raster::Bitmap DefaultIcon() {
  raster::Bitmap b(256, 256);
  Painter p(b.View());
  p.FillRoundRect({8, 8, 240, 240}, 48, kIdentity, 0xFF5B6B82u);
  p.FillRoundRect({52, 64, 152, 128}, 14, kIdentity, 0xFFFFFFFFu);
  p.FillRect({52, 92, 152, 6}, kIdentity, 0xFF5B6B82u);
  for (int i = 0; i < 3; ++i) {
    p.FillRoundRect({64.0 + i * 16, 72, 10, 10}, 5, kIdentity, 0xFF5B6B82u);
  }
  return b;
}

raster::Bitmap CloseBox() {
  raster::Bitmap b(22, 22);
  Painter p(b.View());
  p.FillRoundRect({1, 1, 20, 20}, 10, kIdentity, 0xFF2B2B2Bu, 0.92f);
  p.StrokeRoundRect({1, 1, 20, 20}, 10, 1.5, kIdentity, 0xFFFFFFFFu, 0.9f);
  // The cross: two thin rotated bars about the centre.
  for (double angle : {kPi / 4, -kPi / 4}) {
    const double c = std::cos(angle), s = std::sin(angle);
    const Affine rotate{c, s, -s, c, 11 - 11 * c + 11 * s, 11 - 11 * s - 11 * c};
    p.FillRoundRect({6, 10, 10, 2}, 1, rotate, 0xFFFFFFFFu);
  }
  return b;
}

// Both dot states side by side, unchecked first: a dim ring, then a bright dot.
raster::Bitmap CheckButton() {
  raster::Bitmap b(32, 16);
  Painter p(b.View());
  p.FillRoundRect({3, 3, 10, 10}, 5, kIdentity, 0xFFFFFFFFu, 0.35f);
  p.FillRoundRect({18, 2, 12, 12}, 6, kIdentity, 0xFFFFFFFFu, 0.95f);
  return b;
}

// Backdrop of an open folder: a large frosted panel with a faint edge.
raster::Bitmap FolderBackdrop() {
  raster::Bitmap b(256, 256);
  Painter p(b.View());
  p.FillRoundRect({0, 0, 256, 256}, 28, kIdentity, 0xFF1E2126u, 0.72f);
  p.StrokeRoundRect({1, 1, 254, 254}, 27, 2, kIdentity, 0xFFFFFFFFu, 0.18f);
  return b;
}

// The search box's magnifier, drawn at twice the 20 x 26 it is shown at: a ring
// with a handle towards the lower right, in the white of the typed text.
raster::Bitmap Magnifier() {
  raster::Bitmap b(40, 52);
  Painter p(b.View());
  const double cx = 18, cy = 23, r = 9.5;
  p.StrokeRoundRect({cx - r, cy - r, 2 * r, 2 * r}, r, 3.5, kIdentity, 0xFFFFFFFFu, 0.9f);
  const double angle = kPi / 4;
  const double c = std::cos(angle), s = std::sin(angle);
  // The handle runs from the ring's edge outwards along the diagonal.
  const double hx = cx + (r + 1) * c, hy = cy + (r + 1) * s;
  const Affine rotate{c, s, -s, c, hx, hy};
  p.FillRoundRect({0, -2.25, 11, 4.5}, 2.25, rotate, 0xFFFFFFFFu, 0.9f);
  return b;
}

// The program's sign: a blue tile holding a three-by-three grid of dots.
raster::Bitmap TrayIcon(int size) {
  raster::Bitmap b(size, size);
  Painter p(b.View());
  const double k = size / 16.0;
  p.FillRoundRect({0.5 * k, 0.5 * k, 15 * k, 15 * k}, 3.5 * k, kIdentity, 0xFF2F6FD6u);
  const double dot = size <= 16 ? 3 : 2.6 * k;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const double x = (3.2 + col * 4) * k + (1.6 * k - dot / 2);
      const double y = (3.2 + row * 4) * k + (1.6 * k - dot / 2);
      p.FillRoundRect({x, y, dot, dot}, dot / 2, kIdentity, 0xFFFFFFFFu);
    }
  }
  return b;
}

}  // namespace

std::vector<raster::Bitmap> DrawTrayIconSizes() {
  std::vector<raster::Bitmap> out;
  for (int size : {16, 24, 32, 48, 256}) out.push_back(TrayIcon(size));
  return out;
}

std::vector<LauncherPicture> DrawLauncherPictures() {
  std::vector<LauncherPicture> out;
  out.push_back({L"Loading.png", Loading()});
  out.push_back({L"shadow.png", Shadow()});
  out.push_back({L"folder.png", Folder()});
  out.push_back({L"defaultIcon.png", DefaultIcon()});
  out.push_back({L"closebox_22.png", CloseBox()});
  out.push_back({L"checkbutton.png", CheckButton()});
  out.push_back({L"folderBg.png", FolderBackdrop()});
  out.push_back({L"search.png", Magnifier()});
  return out;
}

}  // namespace nimbril::tools
