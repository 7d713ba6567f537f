/*
 * Draws a sample text over a cut-out of a background picture in a child scene window. Create
 * builds the window with a backdrop node and a text node; SetText changes the words, and Show
 * styles them from a font choice and renders at once. Before a successful Create both calls do
 * nothing.
 */
#include "dialogs/font_dialog_example_win.h"

#include <algorithm>

#include "app/settings_values.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/text_node.h"
#include "view/caption_style.h"

namespace nimbril::dialogs {
namespace {

// Fills the window, and is what shows when MiddlePiece returns no picture.
constexpr raster::Argb kNoBackdrop = 0xFF404850u;

// The middle of the background at the example's size (the whole of a smaller one).
raster::SharedBitmap MiddlePiece(const raster::SharedBitmap& source, int width, int height) {
  if (!source || source->Empty()) return {};
  // A 1920 x 1080 source and a 300 x 80 example give left 810 and top 500. A side shorter than the
  // example is taken whole, with offset 0, so the copy never reads outside the source.
  const int w = std::min(width, source.Width());
  const int h = std::min(height, source.Height());
  const int left = (source.Width() - w) / 2;
  const int top = (source.Height() - h) / 2;
  raster::Bitmap piece(w, h);
  if (piece.Empty()) return {};
  for (int y = 0; y < h; ++y) {
    // Copied row by row, because a row of the piece is usually shorter than one of the source.
    std::copy_n(source->Row(top + y) + left, w, piece.Row(y));
  }
  return raster::SharedBitmap::Publish(std::move(piece));
}

}  // namespace

bool FontDialogExample::Create(HWND parent, int left, int top, int width, int height,
                               const raster::SharedBitmap& backdrop) {
  host::SceneWindowOptions options;
  options.class_name = L"TfrmFontDlgExample";
  options.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  options.owner = parent;
  options.left = left;
  options.top = top;
  options.width = width;
  options.height = height;
  options.fill = kNoBackdrop;
  if (!window_.Create(options)) return false;
  scene::Node& root = window_.GetScene().Root();
  backdrop_ = &root.Add<scene::ImageNode>();
  backdrop_->SetName(L"imgExampleBackground");
  backdrop_->SetAlign(scene::Align::Client);
  backdrop_->SetMode(scene::ImageMode::Stretch);
  backdrop_->SetHitTest(false);
  backdrop_->SetBitmap(MiddlePiece(backdrop, width, height));
  text_ = &root.Add<scene::TextNode>();
  text_->SetName(L"lbEg");
  text_->SetAlign(scene::Align::Client);
  text_->SetHAlign(scene::TextAlign::Center);
  text_->SetVAlign(scene::TextAlign::Center);
  text_->SetHitTest(false);
  return true;
}

void FontDialogExample::SetText(const std::wstring& text) {
  if (text_) text_->SetText(text);
}

void FontDialogExample::Show(const CaptionFontChoice& choice) {
  if (!text_) return;
  // A copy: the choice is laid over the launcher's settings for this drawing alone, and the
  // settings in force stay as they are.
  LauncherSettings look = CurrentSettings();
  PutCaptionFont(choice, look);
  look.ShowShortcutCaption = true;  // the example shows the look even while captions are off
  look.EnabledShortcutCaptionTwoLines = false;
  ApplyCaptionStyle(*text_, look);
  window_.Host().RenderNow();
}

}  // namespace nimbril::dialogs
