#pragma once
// The font dialog's example: the sample text drawn by the launcher's own caption
// code (font, halo and shadow) over a piece of the launcher's background, in a
// small scene window inside the "Example" group.
#include <windows.h>

#include <string>

#include "dialogs/font_dialog_rules.h"
#include "toolkit/host/scene_window_win.h"
#include "toolkit/raster/bitmap.h"

namespace nimbril::scene {
class ImageNode;
class TextNode;
}  // namespace nimbril::scene

namespace nimbril::dialogs {

class FontDialogExample {
 public:
  // `backdrop` is the launcher's background; its middle shows behind the text.
  // Without one a dark grey stands in.
  [[nodiscard]] bool Create(HWND parent, int left, int top, int width, int height,
                            const raster::SharedBitmap& backdrop);
  HWND hwnd() const { return window_.hwnd(); }

  void SetText(const std::wstring& text);
  // Restyles the sample with the choice (the rest as the launcher has it) and draws it now.
  void Show(const CaptionFontChoice& choice);
  // The picture last drawn.
  const raster::Bitmap& Frame() { return window_.Host().BackBuffer(); }

 private:
  host::SceneWindow window_;
  scene::ImageNode* backdrop_ = nullptr;
  scene::TextNode* text_ = nullptr;
};

}  // namespace nimbril::dialogs
