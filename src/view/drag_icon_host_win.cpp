#include "view/drag_icon_host_win.h"

#include <algorithm>
#include <cmath>

#include "toolkit/scene/node.h"
#include "toolkit/scene/scene.h"

namespace nimbril {

// Where the launcher last saw the pointer: the dragged icon holds the capture, so
// every move reaches it. (GetCursorPos can lag behind injected input under Wine.)
POINT WinDragIconHost::CursorPoint() const {
  POINT p{};
  const scene::Scene* scene = root_.GetScene();
  if (!scene) {
    GetCursorPos(&p);
    return p;
  }
  const scene::PointF client = scene->LastPointer();
  p = POINT{static_cast<LONG>(std::lround(client.x)), static_cast<LONG>(std::lround(client.y))};
  ClientToScreen(launcher_, &p);
  return p;
}

bool WinDragIconHost::ShowDragIcon(raster::SharedBitmap picture, int size, float opacity) {
  dialogs::TfrmDragIcon* form = window_.Get();
  if (!form) return false;
  form->SetLauncherForm(launcher_);
  form->SetSceneOpacity(opacity);
  form->SetPicture(std::move(picture));
  // The picture keeps the size the icon has on screen (half in window mode).
  const float scale = std::fabs(root_.ScaleX());
  form->ShowAt(CursorPoint(), std::max(1, static_cast<int>(std::lround(size * (scale > 0 ? scale : 1.0f)))));
  return form->Visible();
}

void WinDragIconHost::FollowPointer() {
  if (dialogs::TfrmDragIcon* form = window_.Current()) form->MoveTo(CursorPoint());
}

void WinDragIconHost::HideDragIcon() {
  dialogs::TfrmDragIcon* form = window_.Current();
  if (!form) return;
  form->Hide();
  form->SetPicture({});  // the snapshot is not kept between drags
}

bool WinDragIconHost::DragIconVisible() const {
  const dialogs::TfrmDragIcon* form = window_.Current();
  return form && form->Visible();
}

scene::PointF WinDragIconHost::ScreenToWindow(POINT screen) const {
  POINT client = screen;
  ScreenToClient(launcher_, &client);
  const scene::PointF p{static_cast<float>(client.x), static_cast<float>(client.y)};
  return root_.ScreenToLocal(p).value_or(p);
}

scene::PointF WinDragIconHost::PointerInWindow() const {
  if (const scene::Scene* scene = root_.GetScene()) {
    const scene::PointF client = scene->LastPointer();
    return root_.ScreenToLocal(client).value_or(client);
  }
  return ScreenToWindow(CursorPoint());
}

scene::PointF WinDragIconHost::DragIconCentre() const {
  const dialogs::TfrmDragIcon* form = window_.Current();
  RECT r{};
  if (!form || !GetWindowRect(form->hwnd(), &r)) return PointerInWindow();
  return ScreenToWindow(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

void WinDragIconHost::FreeDragWindow() { window_.Free(); }

}  // namespace nimbril
