/*
 * Drives a window with real mouse and keyboard input and reads its pixels back from the screen.
 * Client points become absolute SendInput moves; a click builds on the move, and ClickUntil and
 * MakeForeground build on the click. The steps pump messages in between, so a window of the
 * calling thread can handle one input before the next. The capture copies the screen, so anything
 * covering the window is in the picture too.
 */
#include "input_driver_win.h"

#include <chrono>

#include "base/handles_win.h"
#include "support/test_support_win.h"

namespace nimbril::testing {

namespace {

void Send(INPUT input) { SendInput(1, &input, sizeof input); }

void SendMouse(DWORD flags, LONG dx = 0, LONG dy = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = dx;
  input.mi.dy = dy;
  input.mi.dwFlags = flags;
  Send(input);
}

}  // namespace

void MoveTo(HWND window, int x, int y) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  // Absolute coordinates run 0..65535 over the primary screen.
  const LONG ax = static_cast<LONG>((p.x * 65535LL + w / 2) / (w - 1));
  // Half the height is added to round. With h = 768, row 100 gives (6553500 + 384) / 767 = 8544,
  // and the last row, 767, gives exactly 65535.
  const LONG ay = static_cast<LONG>((p.y * 65535LL + h / 2) / (h - 1));
  SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, ax, ay);
  PumpUntil([&] {
    POINT now;
    return GetCursorPos(&now) && now.x == p.x && now.y == p.y;
  }, std::chrono::seconds(2));
  PumpFor(std::chrono::milliseconds(20));
}

void ClickAt(HWND window, int x, int y) {
  MoveTo(window, x, y);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  PumpFor(std::chrono::milliseconds(20));
  SendMouse(MOUSEEVENTF_LEFTUP);
  PumpFor(std::chrono::milliseconds(40));
}

// Clicks at least once, even if the condition already holds, and gives each try two seconds.
bool ClickUntil(HWND window, int x, int y, const std::function<bool()>& condition) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    ClickAt(window, x, y);
    if (PumpUntil(condition, std::chrono::seconds(2))) return true;
    MoveTo(window, x + 40, y + 40);  // no double-click with the next try
    PumpFor(std::chrono::milliseconds(600));
  }
  return false;
}

void PressKey(WORD vk, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  // These keys share scan codes with the numeric pad; the extended flag marks them as the separate
  // ones.
  if (vk == VK_HOME || vk == VK_END || vk == VK_LEFT || vk == VK_RIGHT || vk == VK_DELETE) {
    input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
  }
  Send(input);
}

void TapKey(WORD vk) {
  PressKey(vk, true);
  PressKey(vk, false);
  PumpFor(std::chrono::milliseconds(20));
}

void TapWith(WORD modifier, WORD vk) {
  PressKey(modifier, true);
  PumpFor(std::chrono::milliseconds(10));
  PressKey(vk, true);
  PressKey(vk, false);
  PumpFor(std::chrono::milliseconds(10));
  PressKey(modifier, false);
  PumpFor(std::chrono::milliseconds(20));
}

bool MakeForeground(HWND window, int x, int y) {
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  PumpFor(std::chrono::milliseconds(50));
  ClickAt(window, x, y);
  // The window itself must have the focus; a child control holding it does not count.
  return PumpUntil([&] { return GetForegroundWindow() == window && GetFocus() == window; },
                   std::chrono::seconds(5));
}

raster::Bitmap CaptureClient(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const int w = client.right, h = client.bottom;
  raster::Bitmap result(w, h);
  if (result.Empty()) return result;
  WindowDc screen(nullptr);
  UniqueMemoryDc memory(CreateCompatibleDC(screen.get()));
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
  bmi.bmiHeader.biWidth = w;
  // A negative height makes the rows run from the top down, matching the index y * w + x below.
  bmi.bmiHeader.biHeight = -h;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  UniqueBitmap dib(CreateDIBSection(memory.get(), &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dib || !bits) return raster::Bitmap();
  {
    SelectObjectGuard select(memory.get(), dib.get());
    BitBlt(memory.get(), 0, 0, w, h, screen.get(), origin.x, origin.y, SRCCOPY);
    // GDI may batch its drawing, so it is flushed before the bits are read directly.
    GdiFlush();
  }
  const auto* src = static_cast<const raster::Pixel*>(bits);
  for (int y = 0; y < h; ++y) {
    // BitBlt gives no usable alpha, so each pixel is made opaque.
    for (int x = 0; x < w; ++x) result.At(x, y) = src[static_cast<std::ptrdiff_t>(y) * w + x] | 0xFF000000u;
  }
  return result;
}

}  // namespace nimbril::testing
