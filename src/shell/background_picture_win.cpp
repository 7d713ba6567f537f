/*
 * Builds the launcher's background at the monitor's size. LoadBackgroundPicture gathers what the
 * choice depends on, walks the ordered sources and takes the first that yields pixels. PictureFrom
 * turns one source into a bitmap, and a failure there is an empty optional that moves the loop on
 * to the next source. MakeOpaque then fills transparent parts before the picture is returned
 * together with its source and the wallpaper state.
 */
#include "shell/background_picture_win.h"

#include <algorithm>

#include "base/file_io.h"
#include "shell/desktop_capture_win.h"
#include "shell/dwm_win.h"
#include "shell/wallpaper_win.h"
#include "toolkit/image_codec_win.h"
#include "toolkit/raster/background.h"

namespace nimbril {
namespace {

// A picture file at exactly width x height: decoded no larger than needed, then
// shrunk by area averaging (no aliasing) or stretched bilinearly.
std::optional<raster::Bitmap> PictureFileAtSize(const std::wstring& path, int width, int height) {
  if (path.empty()) return std::nullopt;
  // The longer side of the target is passed as the size to decode for, so a 1920 x 1080 monitor
  // asks for 1920.
  std::optional<raster::Bitmap> decoded = DecodeImageFile(path, std::max(width, height));
  if (!decoded || decoded->Empty()) return std::nullopt;
  if (decoded->Width() == width && decoded->Height() == height) return decoded;
  // Shrinking needs both sides to be at least the target's. A 2560 x 800 picture for 1920 x 1080
  // is too low, so it is stretched bilinearly instead.
  if (decoded->Width() >= width && decoded->Height() >= height) {
    raster::Bitmap shrunk = raster::DownscaleAreaAverage(decoded->View(), width, height);
    if (shrunk.Empty()) return std::nullopt;
    return shrunk;
  }
  raster::Bitmap stretched(width, height);
  if (stretched.Empty()) return std::nullopt;
  raster::StretchBilinear(decoded->View(), stretched.View());
  return stretched;
}

std::optional<raster::Bitmap> PictureFrom(BackgroundSource source, const BackgroundRequest& request,
                                          const WallpaperObservation& wallpaper, int width,
                                          int height) {
  switch (source) {
    case BackgroundSource::kCustomPicture:
      return PictureFileAtSize(request.custom_picture, width, height);
    case BackgroundSource::kDesktopCapture:
      return CaptureDesktop(request.monitor);
    case BackgroundSource::kWallpaperFile:
      // An observation without a size means the file is not tried, and the loop goes on to the
      // plain colour.
      if (!wallpaper.size) return std::nullopt;
      return PictureFileAtSize(wallpaper.path, width, height);
    case BackgroundSource::kDesktopColor: {
      raster::Bitmap plain = DesktopColorPicture(width, height);
      if (plain.Empty()) return std::nullopt;
      return plain;
    }
  }
  return std::nullopt;
}

// Pictures with transparent parts show the desktop colour through them, as the desktop
// itself would, so the background is always opaque.
void MakeOpaque(raster::Bitmap& picture) {
  // One pixel is enough because the colour is the same everywhere.
  const raster::Bitmap under = DesktopColorPicture(1, 1);
  if (under.Empty()) return;
  const raster::Pixel base = under.At(0, 0);
  for (int y = 0; y < picture.Height(); ++y) {
    raster::Pixel* row = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x) {
      const raster::Pixel p = row[x];
      const unsigned alpha = raster::AlphaOf(p);
      if (alpha == 255) continue;
      const unsigned keep = 255 - alpha;
      raster::Pixel out = 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        // The pixels are premultiplied, so only the colour below is weighted, and adding 127
        // rounds to nearest. With alpha 128, top 100 and bottom 200, keep is 127 and the channel
        // becomes 100 + (25400 + 127) / 255 = 200.
        const unsigned top = (p >> shift) & 0xFF;
        const unsigned bottom = (base >> shift) & 0xFF;
        out |= static_cast<raster::Pixel>(top + (bottom * keep + 127) / 255) << shift;
      }
      row[x] = out;
    }
  }
}

}  // namespace

std::optional<BackgroundPicture> LoadBackgroundPicture(const BackgroundRequest& request) {
  const int width = request.monitor.right - request.monitor.left;
  const int height = request.monitor.bottom - request.monitor.top;
  if (width <= 0 || height <= 0) return std::nullopt;

  BackgroundSourceInputs inputs;
  inputs.custom_picture_enabled = request.custom_picture_enabled;
  inputs.custom_picture_exists =
      request.custom_picture_enabled && FileExists(request.custom_picture);
  inputs.desktop_capture_supported = IsVistaOrLater();

  // Observed once for the whole loop, so the wallpaper path that is tried and the state returned
  // with the picture belong together.
  const WallpaperObservation wallpaper = ObserveWallpaper();
  for (const BackgroundSource source : BackgroundSourcesToTry(inputs)) {
    std::optional<raster::Bitmap> picture = PictureFrom(source, request, wallpaper, width, height);
    if (!picture || picture->Empty()) continue;
    MakeOpaque(*picture);
    return BackgroundPicture{std::move(*picture), source, wallpaper};
  }
  return std::nullopt;
}

}  // namespace nimbril
