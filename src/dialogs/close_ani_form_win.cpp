#include "dialogs/close_ani_form_win.h"

#include <windowsx.h>

#include <cmath>
#include <vector>

#include "app/settings_values.h"
#include "base/callback_guard.h"
#include "dialogs/child_windows_picture_win.h"
#include "dialogs/close_animation.h"
#include "dialogs/dialog_keeper_win.h"
#include "toolkit/scene/scene_renderer.h"

namespace nimbril::dialogs {
namespace {

constexpr raster::Argb kDialogFill = 0xFF202329u;
// Longest time the close animation lets queued messages run between two frames.
constexpr ULONGLONG kMaxPumpMs = 8;

bool IsInputMessage(UINT msg) {
  return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) ||
         (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

void MakeLayered(HWND window) {
  const LONG_PTR ex = GetWindowLongPtrW(window, GWL_EXSTYLE);
  if (!(ex & WS_EX_LAYERED)) SetWindowLongPtrW(window, GWL_EXSTYLE, ex | WS_EX_LAYERED);
}

}  // namespace

raster::Bitmap SnapshotNode(const scene::Node& node) {
  const int width = static_cast<int>(std::ceil(node.Width()));
  const int height = static_cast<int>(std::ceil(node.Height()));
  if (width <= 0 || height <= 0) return raster::Bitmap(1, 1);
  raster::Bitmap picture(width, height);
  if (picture.Empty()) return raster::Bitmap(1, 1);
  scene::SceneRenderer renderer(/*parallel=*/false);
  renderer.RenderNode(node, picture.View());
  return picture;
}

TfrmCloseAni::TfrmCloseAni() = default;

// Clearing the flag first tells an animation loop still on the stack, which holds its own
// reference to it, that the form is gone. With the handlers unset before window_.Destroy(),
// WM_DESTROY no longer reaches FormDestroy from here; the pictures go as members.
TfrmCloseAni::~TfrmCloseAni() {
  *alive_ = false;
  // Gone with the object: nothing may call back into a half-destroyed form.
  window_.on_message_before_scene = nullptr;
  window_.on_message = nullptr;
  window_.Destroy();
}

host::SceneWindowOptions TfrmCloseAni::CreateParams(int client_width, int client_height,
                                                    const std::wstring& caption) const {
  host::SceneWindowOptions options;
  options.class_name = FormClassName();
  options.title = caption;
  options.style = WS_POPUP | WS_CLIPCHILDREN;
  options.ex_style = WS_EX_TOOLWINDOW;
  options.owner = nullptr;
  options.width = client_width;
  options.height = client_height;
  options.fill = kDialogFill;
  return options;
}

bool TfrmCloseAni::Create(int client_width, int client_height, const std::wstring& caption) {
  if (hwnd()) return false;
  window_.on_message_before_scene = [this](UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    return HandleMessageBeforeScene(msg, wp, lp, result);
  };
  window_.on_message = [this](UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    return HandleMessage(msg, wp, lp, result);
  };
  if (!window_.Create(CreateParams(client_width, client_height, caption))) return false;
  // The lambda yields true only when FormCreate returns normally; otherwise the fallback false has
  // the window taken down, so that no half-built dialog stays behind.
  const bool created = GuardCallback([this] {
    FormCreate();
    return true;
  }, false);
  if (!created) Destroy();
  return created;
}

void TfrmCloseAni::Show() {
  if (!hwnd()) return;
  FormShow();
  if (hwnd() && !IsWindowVisible(hwnd())) ShowWindow(hwnd(), SW_SHOW);
}

void TfrmCloseAni::Close() {
  if (animating_ || !hwnd()) return;
  CloseNow();
}

void TfrmCloseAni::CloseNow() {
  modal_closed_ = true;
  CloseAction action = CloseAction::Hide;
  GuardCallback([&] { FormClose(action); });
  if (action == CloseAction::Free) {
    Destroy();
    ReleaseDialog(*this);  // the object goes from the message loop, if it is kept
  } else if (hwnd()) {
    ShowWindow(hwnd(), SW_HIDE);
  }
}

namespace {

// The windows a modal form disables: the thread's other visible, enabled top-level windows.
BOOL CALLBACK CollectEnabledWindow(HWND window, LPARAM list) {
  auto* windows = reinterpret_cast<std::vector<HWND>*>(list);
  if (window != windows->front() && IsWindowVisible(window) && IsWindowEnabled(window)) windows->push_back(window);
  return TRUE;
}

}  // namespace

ModalResult TfrmCloseAni::ShowModal() {
  if (!hwnd() || modal_running_) return ModalResult::Cancel;
  const std::shared_ptr<bool> alive = alive_;
  const HWND active_before = GetActiveWindow();
  std::vector<HWND> disabled{hwnd()};
  EnumThreadWindows(GetCurrentThreadId(), &CollectEnabledWindow, reinterpret_cast<LPARAM>(&disabled));
  disabled.erase(disabled.begin());
  for (HWND window : disabled) EnableWindow(window, FALSE);
  modal_running_ = true;
  modal_closed_ = false;
  modal_result_ = ModalResult::None;
  Show();
  MSG msg{};
  while (*alive && !modal_closed_ && hwnd()) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that owns the program
      break;
    }
    if (got < 0) break;
    const bool to_control = msg.hwnd != hwnd() && IsChild(hwnd(), msg.hwnd);
    if (to_control && (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && !animating_ &&
        GuardCallback([&] { return FormKeyDown(static_cast<int>(msg.wParam)); }, false)) {
      continue;
    }
    if (to_control && IsDialogMessageW(hwnd(), &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // The other windows come back first, so that one of them takes the activation.
  for (HWND window : disabled) {
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  if (!*alive) return ModalResult::Cancel;
  modal_running_ = false;
  if (hwnd() && IsWindowVisible(hwnd())) ShowWindow(hwnd(), SW_HIDE);
  // The window the user came from is in front again, as before the dialog.
  if (active_before && active_before != hwnd() && IsWindow(active_before) && IsWindowVisible(active_before)) {
    SetForegroundWindow(active_before);
  }
  return modal_result_ == ModalResult::None ? ModalResult::Cancel : modal_result_;
}

void TfrmCloseAni::EndModal(ModalResult result) {
  modal_result_ = result;
  Close();
}

void TfrmCloseAni::Destroy() {
  // Destroying the window sends WM_DESTROY, which runs FormDestroy while hwnd() may still be set;
  // destroying_ turns a nested call from there into nothing.
  if (!hwnd() || destroying_) return;
  destroying_ = true;
  window_.Destroy();
  destroying_ = false;
}

// Can run in the middle of the animation, from a pumped message. The pump then returns false, so
// no later frame is drawn from the emptied pictures.
void TfrmCloseAni::FormDestroy() {
  source_ = raster::Bitmap();
  canvas_ = raster::Bitmap();
  icon_ = raster::Bitmap();
}

raster::Bitmap TfrmCloseAni::CloseFormImage() {
  // The system controls (edits, buttons, lists) are windows of their own: print them
  // over the scene's pixels so that the collapsing picture shows the dialog whole.
  raster::Bitmap picture = PictureWithChildWindows(hwnd(), KestrixMain1().BackBuffer());
  // From here on the animation shows the picture; the controls would cover it.
  for (HWND child = GetWindow(hwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    ShowWindow(child, SW_HIDE);
  }
  return picture;
}

bool TfrmCloseAni::CloseStaysOnTop() const { return !CurrentSettings().IsDeskMode; }

bool TfrmCloseAni::HandleMessageBeforeScene(UINT msg, WPARAM wp, LPARAM, LRESULT* result) {
  // The closing dialog takes no input: a second click or key starts nothing.
  if (animating_ && IsInputMessage(msg)) {
    *result = 0;
    return true;
  }
  if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
    if (FormKeyDown(static_cast<int>(wp))) {
      *result = 0;
      return true;
    }
  }
  return false;
}

bool TfrmCloseAni::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  switch (msg) {
    case WM_NCHITTEST: {
      *result = DefWindowProcW(hwnd(), msg, wp, lp);
      if (*result != HTCLIENT || animating_) return true;
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      ScreenToClient(hwnd(), &p);
      if (DragsWindowAt({static_cast<float>(p.x), static_cast<float>(p.y)})) *result = HTCAPTION;
      return true;
    }
    case WM_CLOSE:
      Close();
      *result = 0;
      return true;
    case WM_DESTROY:
      FormDestroy();
      return false;
    default:
      return FormMessage(msg, wp, lp, result);
  }
}

bool TfrmCloseAni::PumpAnimationMessages(const std::shared_ptr<bool>& alive) {
  // Bounded: timers and paints come back as fast as they are handled, and the
  // next frame must not wait for a queue that never empties.
  const ULONGLONG until = GetTickCount64() + kMaxPumpMs;
  MSG msg;
  while (GetTickCount64() <= until && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the main loop
      return false;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    // The dispatched message may have freed this form. The flag is reached through the caller's
    // copy, so it can still be read, and no member may be used before it.
    if (!*alive) return false;
  }
  return *alive && hwnd() && IsWindow(hwnd());
}

bool TfrmCloseAni::PresentCanvas(int opacity_percent, const POINT* position) {
  return presenter_.PresentLayered(hwnd(), canvas_, ConstantAlphaFor(opacity_percent), position);
}

bool TfrmCloseAni::PlayCloseAnimation(const raster::Bitmap& form_image, const raster::Bitmap* icon_image,
                                      int icon_left, int icon_top, bool fade, bool stay_on_top,
                                      float duration_s) {
  if (animating_ || !hwnd() || !IsWindow(hwnd())) return false;
  animating_ = true;
  const std::shared_ptr<bool> alive = alive_;
  const HWND window = hwnd();
  // Measured before the first frame, which may move and size the window to the canvas;
  // RestoreAfterAnimation needs the form's own place.
  RECT window_rect{};
  GetWindowRect(window, &window_rect);

  // Any failure skips the remaining frames; the form closes all the same.
  GuardCallback([&] {
    icon_ = icon_image && !icon_image->Empty() ? icon_image->Clone() : raster::Bitmap(1, 1);
    const IntRect form{window_rect.left, window_rect.top, window_rect.right, window_rect.bottom};
    const CloseAnimationLayout layout =
        LayOutCloseAnimation(form, icon_left, icon_top, icon_.Width(), icon_.Height());
    source_ = PrepareCloseSource(form_image, form, layout);
    RenderCloseStart(source_, icon_, layout, canvas_);
    const POINT at{layout.canvas.left, layout.canvas.top};
    MakeLayered(window);
    if (!PresentCanvas(100, &at)) return;
    if (stay_on_top) SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // The collapse draws frames back to back, the last one before the deadline.
    const double duration_ms = std::isfinite(duration_s) && duration_s > 0 ? duration_s * 1000.0 : 0.0;
    // A negative, infinite or NaN duration counts as zero: end is then already reached, the
    // collapse loop is skipped and only the final fade plays.
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(std::llround(duration_ms));
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
      // With 50 of 200 ms left t is 0.75, so a fading window stands at 55 per cent. Progress comes
      // from the clock, so slow drawing means fewer frames, not a longer collapse.
      const double t = CollapseProgress(static_cast<double>(end - now), duration_ms);
      RenderCloseFrame(source_, icon_, layout, CollapseRadius(layout.radius_limit, t), canvas_);
      if (!PresentCanvas(CollapseOpacityPercent(t, fade), &at)) return;
      if (!PumpAnimationMessages(alive)) return;
    }
    if (!PumpAnimationMessages(alive)) return;

    const ULONGLONG fade_end = GetTickCount64() + kCloseFadeDurationMs;
    for (;;) {
      const ULONGLONG now = GetTickCount64();
      if (now >= fade_end) {
        (void)PresentCanvas(0, nullptr);
        (void)PumpAnimationMessages(alive);
        return;
      }
      if (!PresentCanvas(FadeOpacityPercent(static_cast<double>(fade_end - now), fade), nullptr)) return;
      if (!PumpAnimationMessages(alive)) return;
    }
  });
  if (!*alive) return true;  // the form itself went meanwhile
  animating_ = false;
  if (!hwnd() || !IsWindow(window)) {
    // Destroyed meanwhile: the form is closed all the same (a freeing form goes).
    CloseNow();
    return true;
  }
  // Hidden before the style and place are put back, so that the restored window is not seen.
  ShowWindow(window, SW_HIDE);
  RestoreAfterAnimation(window_rect);
  CloseNow();
  return true;
}

void TfrmCloseAni::RestoreAfterAnimation(const RECT& window_rect) {
  // A form that is only hidden comes back as it was when it is shown again.
  const LONG_PTR ex = GetWindowLongPtrW(hwnd(), GWL_EXSTYLE);
  SetWindowLongPtrW(hwnd(), GWL_EXSTYLE, ex & ~WS_EX_LAYERED);
  SetWindowPos(hwnd(), nullptr, window_rect.left, window_rect.top, window_rect.right - window_rect.left,
               window_rect.bottom - window_rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
  // WindowFrame1CloseClick stopped the presenting; the whole scene is invalidated once it resumes,
  // since the window's last pixels were the animation's.
  KestrixMain1().SetPresentingSuspended(false);
  GetScene().InvalidateAll();
}

void TfrmCloseAni::WindowFrame1CloseClick(scene::Node& sender) {
  if (animating_ || !hwnd()) return;
  auto* frame = dynamic_cast<TkxHudFrame*>(&sender);
  if (!frame) frame = dynamic_cast<TkxHudFrame*>(sender.Parent());
  if (!frame) return;
  const std::shared_ptr<bool> alive = alive_;
  bool closed = false;
  GuardCallback([&] {
    if (RepaintBeforeClose(sender)) {
      frame->Repaint();
      KestrixMain1().RenderNow();  // the scene's pixels as the dialog looks now
    }
    const scene::Node* close_part = frame->StylePart(kHudClosePart);
    const raster::Bitmap icon = close_part ? SnapshotNode(*close_part) : raster::Bitmap(1, 1);
    const raster::Bitmap form_image = CloseFormImage();
    KestrixMain1().SetPresentingSuspended(true);
    closed = PlayCloseAnimation(form_image, &icon, kCloseIconLeft, kCloseIconTop, /*fade=*/true,
                                CloseStaysOnTop(), kCloseDurationS);
  });
  if (!*alive) return;
  if (!closed && hwnd()) {
    animating_ = false;
    CloseNow();
  }
  // The images went with the scope. Queued messages run when this click's handler
  // has returned: run here, they could free the form under its own click.
}

}  // namespace nimbril::dialogs
