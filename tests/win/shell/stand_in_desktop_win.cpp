/*
 * Builds windows that look like the desktop's own to code that searches by class name, title and
 * parent. Each plain window carries its colour as a window property, and the shared window
 * procedure reads it whenever it has to erase, paint or print. Classes are registered before the
 * first window is made, and a desktop is built from the outside in: host, view, then list.
 */
#include "stand_in_desktop_win.h"

#include <commctrl.h>

namespace nimbril::testing {
namespace {

constexpr wchar_t kColorProp[] = L"NimbrilTestColor";

// The colour is stored in the handle value itself, not behind a pointer. Before MakeColorWindow
// has set the property, GetPropW gives null, which paints black.
void FillWithColor(HWND hwnd, HDC dc) {
  RECT client;
  GetClientRect(hwnd, &client);
  const auto color = static_cast<COLORREF>(reinterpret_cast<UINT_PTR>(GetPropW(hwnd, kColorProp)));
  const UniqueBrush brush(CreateSolidBrush(color));
  FillRect(dc, &client, brush.get());
}

LRESULT CALLBACK ColorWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  switch (msg) {
    // Both messages bring their device context in wParam, so one fill serves them; returning 1
    // reports the background as erased.
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT:
      FillWithColor(hwnd, reinterpret_cast<HDC>(wp));
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint also marks the window as up to date; without it Windows would keep sending
      // WM_PAINT.
      HDC dc = BeginPaint(hwnd, &ps);
      FillWithColor(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_NCDESTROY:
      // Window properties have to be removed before the window is gone, and this is the last
      // message it gets.
      RemovePropW(hwnd, kColorProp);
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void RegisterOne(const wchar_t* name) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = ColorWindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

HWND MakeColorWindow(const wchar_t* class_name, DWORD style, DWORD ex_style, const RECT& rect,
                     HWND parent, COLORREF color) {
  HWND hwnd = CreateWindowExW(ex_style, class_name, L"", style, rect.left, rect.top,
                              rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (hwnd) {
    SetPropW(hwnd, kColorProp, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(color)));
  }
  return hwnd;
}

}  // namespace

void RegisterStandInClasses() {
  // A static initialiser runs once however often this is called; registering a class name a second
  // time would fail.
  static const bool registered = [] {
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof(icc);
    icc.dwICC = ICC_LISTVIEW_CLASSES;
    InitCommonControlsEx(&icc);
    for (const wchar_t* name : {L"Progman", L"WorkerW", L"SHELLDLL_DefView", L"NimbrilTestWindow"}) {
      RegisterOne(name);
    }
    return true;
  }();
  (void)registered;
}

RECT PrimaryMonitorRect() {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  // The origin of the virtual screen lies on the primary monitor.
  GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
  return info.rcMonitor;
}

UniqueWindow MakeTopWindow(const wchar_t* class_name, const RECT& rect, COLORREF color,
                           bool visible) {
  RegisterStandInClasses();
  // A popup has no frame, so the colour covers the whole rectangle.
  const DWORD style = WS_POPUP | (visible ? WS_VISIBLE : 0);
  return UniqueWindow(MakeColorWindow(class_name, style, 0, rect, nullptr, color));
}

StandInDesktop MakeStandInDesktop(const wchar_t* host_class, COLORREF wallpaper_color,
                                  const wchar_t* list_title, bool with_list) {
  RegisterStandInClasses();
  const RECT screen = PrimaryMonitorRect();
  StandInDesktop desktop;
  desktop.host = MakeTopWindow(host_class, screen, wallpaper_color, true);
  // Child windows are placed relative to the host's client area, so this keeps the monitor's size
  // but starts at 0, 0.
  const RECT client{0, 0, screen.right - screen.left, screen.bottom - screen.top};
  desktop.view = MakeColorWindow(L"SHELLDLL_DefView", WS_CHILD | WS_VISIBLE, 0, client,
                                 desktop.host.get(), wallpaper_color);
  if (with_list) {
    // This is the system's list view with its own window procedure, so it gets no colour property.
    desktop.icon_list = CreateWindowExW(0, WC_LISTVIEWW, list_title,
                                        WS_CHILD | WS_VISIBLE | LVS_ICON, 0, 0, client.right,
                                        client.bottom, desktop.view, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
  }
  return desktop;
}

}  // namespace nimbril::testing
