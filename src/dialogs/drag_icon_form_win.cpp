/*
 * Runs a click-through popup that shows a picture centred on a screen point. Create makes the
 * window and a hidden scene of a root node with one image in it; ShowAt sizes and places the
 * window, draws, then shows it; MoveTo follows with the size ShowAt stored. DragIconWindow hands
 * out the one form and replaces it once its window is gone.
 */
#include "dialogs/drag_icon_form_win.h"

#include <algorithm>
#include <cmath>

namespace nimbril::dialogs {

bool TfrmDragIcon::Create() {
  if (hwnd()) return false;
  host::SceneWindowOptions options;
  options.class_name = kDragIconClass;
  options.style = WS_POPUP;
  // Layered with per-pixel alpha, and transparent to the mouse: presses reach the launcher.
  options.ex_style = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  options.owner = nullptr;
  options.width = kDragIconWidth;
  options.height = kDragIconHeight;
  options.per_pixel_alpha = true;
  options.fill = 0x00000000u;
  if (!window_.Create(options)) return false;
  FormCreate();
  return true;
}

void TfrmDragIcon::FormCreate() {
  root_ = &window_.GetScene().Root().Add<scene::Node>();
  root_->SetName(L"Root1");
  root_->SetAlign(scene::Align::Client);
  root_->SetHitTest(false);
  root_->SetOpacity(kDragIconSceneOpacity);
  root_->SetVisible(false);  // until shown
  image_ = &root_->Add<scene::ImageNode>();
  image_->SetName(L"imgIcon");
  image_->SetAlign(scene::Align::Client);
  image_->SetMode(scene::ImageMode::Stretch);
  image_->SetHitTest(false);
}

void TfrmDragIcon::SetLauncherForm(HWND launcher) {
  launcher_ = launcher;
  // For a top-level window this index sets the owner, not a parent.
  if (hwnd()) SetWindowLongPtrW(hwnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(launcher));
}

float TfrmDragIcon::SceneOpacity() const { return root_ ? root_->Opacity() : 0.0f; }

void TfrmDragIcon::SetSceneOpacity(float opacity) {
  // Checked before the clamp, because std::clamp would pass a NaN through.
  if (root_) root_->SetOpacity(std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : kDragIconSceneOpacity);
}

void TfrmDragIcon::SetPicture(raster::SharedBitmap picture) {
  if (image_) image_->SetBitmap(std::move(picture));
}

void TfrmDragIcon::ShowAt(POINT centre, int size) {
  if (!hwnd()) return;
  // At least 1 pixel, so a zero or negative size still gives a window.
  size_ = std::max(size, 1);
  // Half the size is taken off the centre: size 116 at (500, 400) puts the corner at (442, 342).
  SetWindowPos(hwnd(), nullptr, centre.x - size_ / 2, centre.y - size_ / 2, size_, size_,
               SWP_NOZORDER | SWP_NOACTIVATE);
  FormShow();
}

void TfrmDragIcon::FormShow() {
  if (root_) root_->SetVisible(true);
  KestrixMain1().RenderNow();  // the picture is there before the window shows
  SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void TfrmDragIcon::MoveTo(POINT centre) {
  if (!hwnd()) return;
  // Uses the size of the last ShowAt; the zero width and height are ignored because of SWP_NOSIZE.
  SetWindowPos(hwnd(), nullptr, centre.x - size_ / 2, centre.y - size_ / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TfrmDragIcon::Hide() {
  if (!hwnd()) return;
  ShowWindow(hwnd(), SW_HIDE);
  if (root_) root_->SetVisible(false);
}

TfrmDragIcon* DragIconWindow::Get() {
  if (form_ && form_->Exists()) return form_.get();
  form_.reset();  // its window went: a new form, never one bound to a dead window
  // Stored in form_ only after Create succeeded, so a failure leaves no half-made form and the
  // next call tries again.
  auto form = std::make_unique<TfrmDragIcon>();
  if (!form->Create()) return nullptr;
  form_ = std::move(form);
  return form_.get();
}

}  // namespace nimbril::dialogs
