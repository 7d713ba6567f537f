#include "toolkit/host/window_scene_host_win.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>

#include "base/callback_guard.h"
#include "toolkit/host/clipboard_win.h"
#include "toolkit/host/text_input_client.h"

namespace nimbril::host {

namespace {

// Registered, so that it never collides with the private messages of the window
// the host is bound to.
UINT FrameMessage() {
  // The system gives the same number for the same string, so asking once is enough. A failed
  // registration gives 0, which Dispatch excludes because WM_NULL is 0 too.
  static const UINT message = RegisterWindowMessageW(L"NimbrilSceneFrame");
  return message;
}

// The coordinates are signed: during capture the pointer may be left of or above the client area.
// A low word of 0xFFF6 gives -10 here, where LOWORD would give 65526.
scene::PointF ClientPoint(LPARAM lp) {
  return {static_cast<float>(GET_X_LPARAM(lp)), static_cast<float>(GET_Y_LPARAM(lp))};
}

// The high bit means pressed and the low bit toggled. GetKeyState answers for the moment of the
// message being handled, not for the keyboard right now.
bool KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

TextInputClient* TextClientOf(scene::Node* node) { return dynamic_cast<TextInputClient*>(node); }

}  // namespace

scene::KeyModifiers KeyboardModifiers() {
  scene::KeyModifiers mods;
  mods.shift = KeyDown(VK_SHIFT);
  mods.ctrl = KeyDown(VK_CONTROL);
  mods.alt = KeyDown(VK_MENU);
  mods.left_button = KeyDown(VK_LBUTTON);
  mods.right_button = KeyDown(VK_RBUTTON);
  mods.middle_button = KeyDown(VK_MBUTTON);
  return mods;
}

// Mouse messages carry Shift, Ctrl and the buttons in wp but have no flag for Alt, so that one is
// asked of the keyboard.
scene::KeyModifiers MouseModifiers(WPARAM wp) {
  scene::KeyModifiers mods;
  mods.shift = (wp & MK_SHIFT) != 0;
  mods.ctrl = (wp & MK_CONTROL) != 0;
  mods.alt = KeyDown(VK_MENU);
  mods.left_button = (wp & MK_LBUTTON) != 0;
  mods.right_button = (wp & MK_RBUTTON) != 0;
  mods.middle_button = (wp & MK_MBUTTON) != 0;
  return mods;
}

LPCWSTR SystemCursorFor(scene::Cursor cursor) {
  switch (cursor) {
    case scene::Cursor::Hand: return IDC_HAND;
    case scene::Cursor::IBeam: return IDC_IBEAM;
    case scene::Cursor::SizeAll: return IDC_SIZEALL;
    case scene::Cursor::No: return IDC_NO;
    case scene::Cursor::Wait: return IDC_WAIT;
    case scene::Cursor::Default:
    case scene::Cursor::Arrow: break;
  }
  return IDC_ARROW;
}

WindowSceneHost::WindowSceneHost() : scene_(clock_, this), compositor_(scene_) {
  scene_.SetGlyphSource(&glyphs_);
  scene_.SetPictureLoader(&pictures_);
}

WindowSceneHost::~WindowSceneHost() { Detach(); }

bool WindowSceneHost::Attach(HWND window, bool accept_drops) {
  Detach();
  if (!window || !IsWindow(window)) return false;
  window_ = window;
  frame_message_ = FrameMessage();
  frame_clock_ = std::make_unique<FrameClock>(window_, frame_message_);
  // The window may have had its WM_SIZE before it was bound, so the scene takes its first size
  // from here.
  OnSize();
  if (accept_drops) {
    // OLE drag and drop needs the OLE apartment on this thread.
    const HRESULT hr = OleInitialize(nullptr);
    // S_FALSE, for an apartment already initialised on this thread, counts as success and needs
    // its own OleUninitialize. On failure the window works without drops, and Attach still returns
    // true.
    ole_initialized_ = SUCCEEDED(hr);
    if (ole_initialized_) {
      drop_target_ = ComPtr<DropTarget>::Attach(new DropTarget(window_, this));
      if (FAILED(RegisterDragDrop(window_, drop_target_.get()))) {
        drop_target_->Disconnect();
        drop_target_.reset();
      }
    }
  }
  return true;
}

// The order matters: the drop target is revoked while window_ is still set and OLE still running,
// then OLE is closed, and the handle is forgotten last. The flag keeps OleInitialize and
// OleUninitialize paired when Detach is called again.
void WindowSceneHost::Detach() {
  if (drop_target_) {
    RevokeDragDrop(window_);
    drop_target_->Disconnect();
    drop_target_.reset();
  }
  if (ole_initialized_) {
    OleUninitialize();
    ole_initialized_ = false;
  }
  frame_clock_.reset();
  window_ = nullptr;
}

void WindowSceneHost::SetFillColor(raster::Argb color) {
  compositor_.Renderer().SetFillColor(color);
  scene_.InvalidateAll();
}

void WindowSceneHost::SetRealTime(bool on) {
  scene_.SetRealTime(on);
  // Only the first frame is requested here; OnFrame then asks for each following one until real
  // time is switched off.
  if (on) RequestFrame();
}

// Counts the intervals between presented frames, not the frames. Stamps 0.0, 0.5 and 1.0 are two
// intervals over 1.0 s, so the answer is 2. Fewer than two stamps, or no time between them, give
// 0.
double WindowSceneHost::FramesPerSecond() const {
  if (frame_times_.size() < 2) return 0;
  const double span = frame_times_.back() - frame_times_.front();
  return span > 0 ? (frame_times_.size() - 1) / span : 0;
}

// Keeps the stamps of the last second. After 0.0, 0.5 and 1.0, a frame at 1.25 drops 0.0 and
// leaves a span of 0.75 s. Old stamps go only when a new frame is presented, so an idle window
// keeps its last rate.
void WindowSceneHost::NoteFramePresented(double at) {
  frame_times_.push_back(at);
  while (!frame_times_.empty() && at - frame_times_.front() > 1.0) frame_times_.pop_front();
}

void WindowSceneHost::SetPerPixelAlpha(bool on) {
  if (per_pixel_alpha_ == on) return;
  per_pixel_alpha_ = on;
  ApplyLayeredStyle();
  scene_.InvalidateAll();
}

void WindowSceneHost::SetWindowOpacity(float opacity) {
  // NaN would pass through clamp and differ from every stored value, so anything not finite counts
  // as fully opaque.
  opacity = std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 1.0f;
  if (opacity == window_opacity_) return;
  window_opacity_ = opacity;
  ApplyLayeredStyle();
  // With per-pixel alpha the opacity is applied in Present, so it shows only once a new frame is
  // presented; otherwise ApplyLayeredStyle has already set it on the window.
  if (per_pixel_alpha_) scene_.InvalidateAll();
}

void WindowSceneHost::ApplyLayeredStyle() {
  if (!window_) return;
  const LONG_PTR ex = GetWindowLongPtrW(window_, GWL_EXSTYLE);
  const bool want_layered = per_pixel_alpha_ || window_opacity_ < 1.0f;
  // The style is written only when the layered bit has to change.
  if (want_layered != ((ex & WS_EX_LAYERED) != 0)) {
    SetWindowLongPtrW(window_, GWL_EXSTYLE, want_layered ? (ex | WS_EX_LAYERED) : (ex & ~WS_EX_LAYERED));
  }
  // A uniform opacity is left to the system, rounded to a byte: 0.5 gives 127.5 and so 128.
  // Per-pixel windows are left out here because Present hands their opacity to PresentLayered.
  if (want_layered && !per_pixel_alpha_) {
    SetLayeredWindowAttributes(window_, 0, static_cast<BYTE>(std::lround(window_opacity_ * 255)), LWA_ALPHA);
  }
  if (!want_layered) InvalidateRect(window_, nullptr, FALSE);
}

void WindowSceneHost::RequestFrame() {
  if (frame_clock_) frame_clock_->Request();
}

void WindowSceneHost::SetPointerCapture(bool captured) {
  if (!window_) return;
  if (captured) {
    SetCapture(window_);
  } else if (GetCapture() == window_) {
    // ReleaseCapture sends WM_CAPTURECHANGED before it returns. The flag lets Dispatch tell this
    // release from a capture taken away, which it reports to the scene as lost.
    releasing_capture_ = true;
    ReleaseCapture();
    releasing_capture_ = false;
  }
}

void WindowSceneHost::SetCursor(scene::Cursor cursor) {
  cursor_ = cursor;
  if (!window_) return;
  // Change the shape at once when the pointer is over the window; otherwise the
  // next WM_SETCURSOR picks it up.
  POINT p;
  if (GetCursorPos(&p) && (WindowFromPoint(p) == window_ || GetCapture() == window_)) {
    ::SetCursor(LoadCursorW(nullptr, SystemCursorFor(cursor_)));
  }
}

void WindowSceneHost::TakeKeyboardFocus() {
  if (window_ && GetFocus() != window_) SetFocus(window_);
}

void WindowSceneHost::RunMessagesUntil(const std::function<bool()>& done) {
  // Blocks on the queue between messages; frames arrive as posted messages, so
  // the condition changes only after one was handled.
  while (!done()) {
    if (!window_) {
      // Nothing will post frames any more: let the animations reach their end now.
      scene_.Advance(clock_.NowSeconds() + 3600);
      return;
    }
    // The 100 ms limit lets the loop look at the condition and the window again even when no
    // message comes. MWMO_INPUTAVAILABLE also wakes it for input that was already seen but not
    // removed from the queue.
    MsgWaitForMultipleObjectsEx(0, nullptr, 100, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));  // for the main loop
        return;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      if (done()) return;
    }
  }
}

void WindowSceneHost::RenderNow() {
  if (!window_) return;
  // The same time stamp drives the frame's animations and starts the measurement of the render
  // time passed to Present.
  const double now = clock_.NowSeconds();
  const scene::FrameDamage damage = compositor_.RenderFrame(now);
  Present(damage, clock_.NowSeconds() - now);
}

void WindowSceneHost::OnFrame() {
  // Free the clock first: a frame that fails must not stop the ones after it.
  if (frame_clock_) frame_clock_->FrameHandled();
  RenderNow();
  if (scene_.RealTime()) RequestFrame();
}

void WindowSceneHost::Present(const scene::FrameDamage& damage, double render_s) {
  // A frame without damage is neither copied nor counted, so FramesPerSecond tells the rate of
  // presented frames, not of rendered ones.
  if (damage.Empty() || suspended_ || !window_) return;
  const raster::Bitmap& back = compositor_.BackBuffer();
  if (back.Empty()) return;
  const double start = clock_.NowSeconds();
  // A layered window is replaced whole whatever the damage; an ordinary one gets one rectangle for
  // full damage or just the changed ones.
  if (per_pixel_alpha_) {
    presenter_.PresentLayered(window_, back, static_cast<BYTE>(std::lround(window_opacity_ * 255)));
  } else if (damage.full) {
    presenter_.PresentRects(window_, back, {IntRect{0, 0, back.Width(), back.Height()}});
  } else {
    presenter_.PresentRects(window_, back, damage.rects);
  }
  const double end = clock_.NowSeconds();
  NoteFramePresented(end);
  if (on_frame_timing) on_frame_timing(render_s, end - start);
}

void WindowSceneHost::OnPaint() {
  // EndPaint must run whatever happens, or the window asks to be painted forever.
  struct Paint {
    HWND window;
    // Members are initialised in the order they are declared, so ps has to stand before dc:
    // BeginPaint fills it, and clearing it afterwards would lose the paint rectangle.
    PAINTSTRUCT ps{};
    HDC dc;
    explicit Paint(HWND w) : window(w), dc(BeginPaint(w, &ps)) {}
    ~Paint() { EndPaint(window, &ps); }
    Paint(const Paint&) = delete;
    Paint& operator=(const Paint&) = delete;
  } paint(window_);
  // These early returns still run EndPaint through the destructor, so the region counts as
  // painted.
  if (!paint.dc || per_pixel_alpha_ || suspended_) return;
  const raster::Bitmap& back = compositor_.BackBuffer();
  // After a resize WM_PAINT can arrive before the next frame. The buffer is then rendered at the
  // new size first, so the copy does not come from one of the old size.
  if (back.Width() != scene_.Width() || back.Height() != scene_.Height()) {
    compositor_.RenderFrame(clock_.NowSeconds());
  }
  const RECT& r = paint.ps.rcPaint;
  presenter_.PresentToDc(paint.dc, compositor_.BackBuffer(), IntRect{r.left, r.top, r.right, r.bottom});
}

void WindowSceneHost::OnSize() {
  RECT client{};
  GetClientRect(window_, &client);
  scene_.SetSize(client.right - client.left, client.bottom - client.top);
  scene_.InvalidateAll();
}

// Windows replaces the second press with a double-click message, so a double-click reaches the
// scene as down, up, down, double-click, up, and every release has its press. The result says
// whether the message is finished or goes on to the default handling.
bool WindowSceneHost::OnMouseButton(UINT msg, WPARAM wp, LPARAM lp) {
  const scene::PointF p = ClientPoint(lp);
  const scene::KeyModifiers mods = MouseModifiers(wp);
  switch (msg) {
    case WM_LBUTTONDOWN: scene_.PointerDown(p, scene::PointerButton::Left, mods); return true;
    case WM_RBUTTONDOWN: scene_.PointerDown(p, scene::PointerButton::Right, mods); return true;
    case WM_MBUTTONDOWN: scene_.PointerDown(p, scene::PointerButton::Middle, mods); return true;
    case WM_LBUTTONUP: scene_.PointerUp(p, scene::PointerButton::Left, mods); return true;
    case WM_RBUTTONUP: scene_.PointerUp(p, scene::PointerButton::Right, mods); break;  // WM_CONTEXTMENU follows
    case WM_MBUTTONUP: scene_.PointerUp(p, scene::PointerButton::Middle, mods); return true;
    // The second press of a double-click is a press too, then the double-click.
    case WM_LBUTTONDBLCLK:
      scene_.PointerDown(p, scene::PointerButton::Left, mods);
      scene_.DoubleClick(p, scene::PointerButton::Left, mods);
      return true;
    case WM_RBUTTONDBLCLK:
      scene_.PointerDown(p, scene::PointerButton::Right, mods);
      scene_.DoubleClick(p, scene::PointerButton::Right, mods);
      return true;
    case WM_MBUTTONDBLCLK:
      scene_.PointerDown(p, scene::PointerButton::Middle, mods);
      scene_.DoubleClick(p, scene::PointerButton::Middle, mods);
      return true;
    default: break;
  }
  return false;
}

void WindowSceneHost::OnMouseMove(WPARAM wp, LPARAM lp) {
  // A tracking request ends with the WM_MOUSELEAVE it produces, which clears the flag so that the
  // next move asks again. A failed request leaves the flag false and is retried on the next move.
  if (!tracking_leave_) {
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, window_, 0};
    tracking_leave_ = TrackMouseEvent(&tme) != FALSE;
  }
  scene_.PointerMove(ClientPoint(lp), MouseModifiers(wp));
}

void WindowSceneHost::OnWheel(WPARAM wp, LPARAM lp) {
  POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};  // screen coordinates for the wheel
  ScreenToClient(window_, &p);
  // The high word of wp is the signed turn and the low word the key flags: 0xFF880008 is -120, one
  // notch towards the user, with Ctrl held.
  scene_.Wheel({static_cast<float>(p.x), static_cast<float>(p.y)}, GET_WHEEL_DELTA_WPARAM(wp),
               MouseModifiers(GET_KEYSTATE_WPARAM(wp)));
}

// True means the key was consumed, even when nothing was copied or pasted, so it does not reach
// the node as an ordinary key. Ctrl with Alt is left alone because AltGr arrives as that pair and
// may be typing a character.
bool WindowSceneHost::OnClipboardKey(int key, const scene::KeyModifiers& mods) {
  TextInputClient* client = TextClientOf(scene_.Focused());
  if (!client || !mods.ctrl || mods.alt) return false;
  const bool shift_insert = key == VK_INSERT && mods.shift;
  if (key == 'C' || (key == VK_INSERT && !mods.shift)) {
    if (client->CanCopy()) (void)WriteClipboardText(window_, client->SelectedText());
    return true;
  }
  if (key == 'X') {
    // The selection is deleted only after the clipboard took the text, so a failed write loses
    // nothing.
    if (client->CanCopy() && !client->ReadOnly() && WriteClipboardText(window_, client->SelectedText())) {
      client->DeleteSelection();
    }
    return true;
  }
  if (key == 'V' || shift_insert) {
    if (client->ReadOnly()) return true;
    if (auto text = ReadClipboardText(window_)) client->InsertText(*text);
    return true;
  }
  return false;
}

bool WindowSceneHost::OnKeyDown(WPARAM wp) {
  const int key = static_cast<int>(wp);
  const scene::KeyModifiers mods = KeyboardModifiers();
  // Clipboard keys come before the node's own handling. Without a focused node the root gets the
  // key, and one that is not handled goes back to the window's other handlers.
  if (OnClipboardKey(key, mods)) return true;
  // Delivered as the scene would, but the answer says whether the node took the key.
  scene::Node* target = scene_.Focused() ? scene_.Focused() : &scene_.Root();
  scene::KeyEvent e;
  e.key = key;
  e.modifiers = mods;
  target->OnKeyDown(e);
  return e.handled;
}

void WindowSceneHost::PlaceComposition() {
  scene::Node* focused = scene_.Focused();
  TextInputClient* client = TextClientOf(focused);
  if (!client) return;
  const scene::RectF caret = client->CaretRect();
  // The caret is in the node's coordinates; the transform takes it through its ancestors to the
  // window's client area, which CFS_POINT expects.
  const scene::Affine to_screen = focused->ScreenTransform();
  const scene::PointF top_left = to_screen.Apply({caret.left, caret.top});
  HIMC context = ImmGetContext(window_);
  if (!context) return;
  COMPOSITIONFORM form{};
  form.dwStyle = CFS_POINT;
  form.ptCurrentPos = {static_cast<LONG>(std::lround(top_left.x)), static_cast<LONG>(std::lround(top_left.y))};
  ImmSetCompositionWindow(context, &form);
  LOGFONTW lf{};
  // GetObjectW copies the font's description, so the composition text is drawn in the font of the
  // text box.
  if (GetObjectW(glyphs_.FontFor(client->InputFont()), sizeof lf, &lf)) ImmSetCompositionFontW(context, &lf);
  ImmReleaseContext(window_, context);
}

// True ends the message with *result as its answer; false lets the window's later handlers and the
// default procedure have it, even where the scene has already acted on it, as for WM_SIZE.
bool WindowSceneHost::Dispatch(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  *result = 0;
  if (msg == frame_message_ && frame_message_ != 0) {
    OnFrame();
    return true;
  }
  switch (msg) {
    // Claiming the background as erased keeps Windows from filling it before the paint, which
    // would flicker.
    case WM_ERASEBKGND: *result = 1; return true;
    case WM_PAINT: OnPaint(); return true;
    case WM_SIZE: OnSize(); return false;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
      return OnMouseButton(msg, wp, lp);
    case WM_MOUSEMOVE: OnMouseMove(wp, lp); return true;
    case WM_MOUSELEAVE:
      tracking_leave_ = false;
      scene_.PointerLeftWindow();
      return true;
    case WM_MOUSEWHEEL: OnWheel(wp, lp); return true;
    case WM_CAPTURECHANGED:
      // lp names the window that gains the capture. The scene is told of a loss only when another
      // window takes it or it ends without our asking, not when this window captures again.
      if (!releasing_capture_ && reinterpret_cast<HWND>(lp) != window_) scene_.CaptureLost();
      return true;
    case WM_SETCURSOR:
      // Outside the client area the default procedure chooses the shape, such as the sizing arrows
      // on a border.
      if (LOWORD(lp) != HTCLIENT) return false;
      ::SetCursor(LoadCursorW(nullptr, SystemCursorFor(cursor_)));
      *result = TRUE;
      return true;
    case WM_KEYDOWN: return OnKeyDown(wp);
    case WM_SYSKEYDOWN:
      scene_.KeyDown(static_cast<int>(wp), KeyboardModifiers());
      return false;  // Alt+F4 and the system menu keep working
    // Enter comes here as 0x0D and Ctrl+Backspace as 0x7F, and both are dropped.
    case WM_CHAR:
      // Control characters come as key presses already.
      if (wp >= 0x20 && wp != 0x7F) scene_.Character(static_cast<wchar_t>(wp), KeyboardModifiers());
      return true;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
      PlaceComposition();
      return false;  // the system composes and sends the result as characters
    // In a dialog's message loop this keeps Tab, Enter and the arrows coming to the scene instead
    // of moving the focus between controls.
    case WM_GETDLGCODE: *result = DLGC_WANTALLKEYS | DLGC_WANTCHARS; return true;
    default: return false;
  }
}

bool WindowSceneHost::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) noexcept {
  if (!window_) return false;
  LRESULT answer = 0;
  // The fallback is true, so a message whose handling fails counts as handled and is not passed
  // on. The answer is collected in a local, and the caller's result stays untouched when the
  // message is not handled.
  const bool handled = GuardCallback([&] { return Dispatch(msg, wp, lp, &answer); }, true);
  if (handled && result) *result = answer;
  return handled;
}

bool WindowSceneHost::OnDragOver(POINT client, const scene::KeyModifiers& mods, const DraggedData& data) {
  const scene::PointF p{static_cast<float>(client.x), static_cast<float>(client.y)};
  if (!data.files.empty()) return scene_.DragOver(p, mods, data.files);
  // Plain text goes into a text box under the pointer, elsewhere to the nodes.
  for (scene::Node* n = scene_.HitTest(p); n; n = n->Parent()) {
    if (TextInputClient* edit = TextClientOf(n)) return !edit->ReadOnly();
  }
  return scene_.DragOver(p, mods, {}, data.text);
}

void WindowSceneHost::OnDragLeave() {}

bool WindowSceneHost::OnDrop(POINT client, const scene::KeyModifiers& mods, const DraggedData& data) {
  const scene::PointF p{static_cast<float>(client.x), static_cast<float>(client.y)};
  if (!data.files.empty()) return scene_.Drop(p, mods, data.files);
  for (scene::Node* n = scene_.HitTest(p); n; n = n->Parent()) {
    TextInputClient* edit = TextClientOf(n);
    if (!edit) continue;
    if (edit->ReadOnly()) return false;
    scene_.SetFocus(n);
    edit->InsertText(data.text);
    return true;
  }
  return scene_.Drop(p, mods, {}, data.text);
}

}  // namespace nimbril::host
