#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSEXW wc{sizeof(wc)};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_COPYDATA) { PostQuitMessage(0); return TRUE; }
    return DefWindowProcW(h, m, w, l);
  };
  wc.hInstance = instance;
  wc.lpszClassName = L"TfrmVeltrane";
  RegisterClassExW(&wc);
  CreateWindowExW(WS_EX_TOOLWINDOW, L"TfrmVeltrane", L"Nimbril", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, instance, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}
