#pragma once
// Real input and screen capture for the host's tests: SendInput into the Wine
// virtual desktop, BitBlt from the screen.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "support/send_input_win.h"  // TypeText
#include "toolkit/raster/bitmap.h"

namespace nimbril::testing {

// Moves the pointer to the client point of the window.
void MoveTo(HWND window, int x, int y);
// A left click (press and release) at the client point.
void ClickAt(HWND window, int x, int y);
// Clicks until the condition holds (a click can be lost while the desktop is still
// activating the window); false after a few tries.
bool ClickUntil(HWND window, int x, int y, const std::function<bool()>& condition);
void PressKey(WORD vk, bool down);
void TapKey(WORD vk);
// Ctrl (or Shift) held around a key.
void TapWith(WORD modifier, WORD vk);

// Brings the window up and to the front, clicking its client area at (x, y) to
// give it the keyboard, and waits until it has the focus.
bool MakeForeground(HWND window, int x, int y);

// The window's client area as it is on the screen (opaque pixels).
raster::Bitmap CaptureClient(HWND window);

}  // namespace nimbril::testing
