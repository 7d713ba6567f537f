// How fast the launcher answers a gesture: for F12, Ctrl twice, the middle button,
// the custom hotkey and the toggle message 41056, the time from the gesture's last
// event to the launcher window being visible and to the first changed pixel on the
// screen, over a number of rounds; and the delay a key takes to reach a window of
// another program with and without the launcher's input hooks, and the launcher's CPU
// time while hidden: idle (the poll alone) and under 1,000 mouse moves a second.
//   bench_activation [rounds] [fade style]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "support/launcher_process_win.h"
#include "support/test_support_win.h"
#include "view/launcher_commands.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

// Converts counter ticks to milliseconds: at 10,000,000 ticks a second, 25,000 ticks are 2.5 ms.
// The frequency is fixed while the system runs, so it is read once. Only differences between two
// results mean anything.
double NowMs() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / frequency;
}

// The key enters the system's input stream, so hooks see it and the foreground window receives it.
// A press without a matching release leaves the key held for the whole desktop.
void SendKey(WORD key, bool down) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = key;
  in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &in, sizeof(in));
}

// No movement flag is set, so the click lands wherever the pointer is.
void SendMiddle(bool down) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
  SendInput(1, &in, sizeof(in));
}

// A few blocks of the screen, read back fast enough to poll.
class ScreenProbe {
 public:
  static constexpr int kSize = 48;
  ScreenProbe() {
    screen_ = GetDC(nullptr);
    memory_ = CreateCompatibleDC(screen_);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = kSize * kSpots;
    // A negative height makes the rows run from top to bottom.
    bi.bmiHeader.biHeight = -kSize;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    // GDI owns the pixel memory behind bits_; it is valid only as long as bitmap_ exists.
    bitmap_ = CreateDIBSection(memory_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    SelectObject(memory_, bitmap_);
  }
  ~ScreenProbe() {
    // The DC goes first, because a bitmap can't be deleted while it is selected into one.
    DeleteDC(memory_);
    DeleteObject(bitmap_);
    ReleaseDC(nullptr, screen_);
  }
  std::vector<std::uint32_t> Read() {
    // The blocks reach x = 1848 and y = 998, so the primary screen must be at least that large for
    // all three to show real pixels. They are copied side by side into one strip of 144 by 48.
    static const POINT spots[kSpots] = {{100, 100}, {936, 516}, {1800, 950}};
    for (int i = 0; i < kSpots; ++i) {
      BitBlt(memory_, i * kSize, 0, kSize, kSize, screen_, spots[i].x, spots[i].y, SRCCOPY);
    }
    // GDI may batch the copies; they must be finished before the memory is read directly.
    GdiFlush();
    return std::vector<std::uint32_t>(bits_, bits_ + kSize * kSize * kSpots);
  }
  // Compares the three colour channels and ignores the top byte. A channel has to move by more
  // than 6: 0x20 against 0x26 is equal, against 0x27 it differs. Both vectors must have the same
  // length, as the index runs over the first.
  static bool Differs(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)) > 6) {
          return true;
        }
      }
    }
    return false;
  }

 private:
  static constexpr int kSpots = 3;
  HDC screen_ = nullptr;
  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};

// A round without a result adds nothing, so the two lists can differ in length and their entries
// don't pair up by index.
struct Figures {
  std::vector<double> visible;
  std::vector<double> pixel;
};

// Takes a copy, because sorting would reorder the caller's samples. With an even count the median
// is the upper of the two middle values: for 20 samples it is v[10], the eleventh smallest.
void Print(const char* name, std::vector<double> v) {
  if (v.empty()) {
    std::printf("  %-28s no sample\n", name);
    return;
  }
  std::sort(v.begin(), v.end());
  std::printf("  %-28s median %7.1f ms  min %7.1f  max %7.1f  (%zu)\n", name, v[v.size() / 2], v.front(), v.back(),
              v.size());
}

class Bench {
 public:
  // Both files have to be on disk before Start launches the program. The settings switch on the
  // gestures that Run measures, and 35 items give the launcher a page to draw.
  Bench(int rounds, int fade_style) : rounds_(rounds) {
    const std::string settings =
        "[Root]\r\nFullAppSilenceMode=0\r\nHotScreenCorner=0\r\nDblClickShowHideVTN=0\r\n"
        "EnableHotkey_DoubleClickCtrl=1\r\nEnableHotkey_MouseMiddleButton=1\r\n"
        "CustomHotkey=Ctrl+Alt+L\r\nEnableCustomHotkey=1\r\nFadeInAnimationStyle=" +
        std::to_string(fade_style) + "\r\n";
    WriteBytes(install_.settings_file(), settings);
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<shortcuts>";
    for (int i = 0; i < 35; ++i) {
      xml += "<item text=\"App " + std::to_string(i) + "\" path=\"C:\\windows\\notepad.exe\" page=\"0\" index=\"" +
             std::to_string(i) + "\"/>";
    }
    WriteBytes(install_.items_file(), xml + "</shortcuts>");
  }

  // False means that the process didn't start or that no window was found; the handle kept here is
  // what the timing and Stop work with.
  bool Start() {
    if (!launcher_.Start(install_.exe(), L"start")) return false;
    window_ = launcher_.WaitForWindow();
    PumpFor(3s);  // icons loaded, warm
    return window_ != nullptr;
  }
  // Asks the launcher to exit through a copy-data message and gives it ten seconds to do so.
  void Stop() {
    if (window_) SendCopyData(window_, "exit");
    launcher_.WaitForExit(10s);
  }

  double CpuMs() const {
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(launcher_.handle(), &created, &ended, &kernel, &user)) return 0;
    // A FILETIME counts units of 100 ns in two 32-bit halves, so 250,000 units make 25 ms.
    const auto ms = [](const FILETIME& t) {
      return ((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
    };
    return ms(kernel) + ms(user);
  }

  // The launcher's CPU time over `seconds`, with `work` run every 10 ms meanwhile.
  double CpuOver(int seconds, const std::function<void(int)>& work) {
    const double cpu0 = CpuMs();
    const double t0 = NowMs();
    for (int step = 0; NowMs() - t0 < seconds * 1000.0; ++step) {
      work(step);
      PumpFor(10ms);
    }
    // Divides by the time that really passed, since the last step can overrun the limit. The
    // result is a share of one core: 20 ms of CPU in 10,000 ms is 0.002. Several busy threads can
    // push it above 1.
    return (CpuMs() - cpu0) / (NowMs() - t0);
  }

  // `fire` sends the gesture and returns the time of its last event.
  Figures Time(const std::function<double()>& fire, const std::function<void()>& after) {
    Figures f;
    for (int round = 0; round < rounds_; ++round) {
      // Lets the screen settle, so that the picture taken next is a steady base for the
      // comparison.
      PumpFor(300ms);
      const std::vector<std::uint32_t> before = probe_.Read();
      const double t0 = fire();
      double visible = -1;
      double changed = -1;
      // Polls without pumping or sleeping to keep the resolution fine, and gives up after 3
      // seconds. Visibility is tested before the pixels in each pass. The loop ends at the first
      // changed pixel, so a round in which visibility wasn't seen by then adds no sample for it.
      while (NowMs() - t0 < 3000 && changed < 0) {
        if (visible < 0 && IsWindowVisible(window_)) visible = NowMs() - t0;
        if (ScreenProbe::Differs(before, probe_.Read())) changed = NowMs() - t0;
      }
      // Releases whatever the gesture still holds down, only now so that the release can't
      // influence the timing.
      after();
      if (visible >= 0) f.visible.push_back(visible);
      if (changed >= 0) f.pixel.push_back(changed);
      PumpFor(500ms);
      // Hides the launcher again through the toggle message, so the next round starts from a
      // hidden window; the pause after it lets the screen come to rest.
      PostMessageW(window_, kMsgToggleLauncher, 0, 0);
      PumpUntil([&] { return !IsWindowVisible(window_); }, 3s);
      PumpFor(400ms);
    }
    return f;
  }

  // Key delay to a window of this program: from SendInput to its WM_KEYDOWN.
  static std::vector<double> KeyDelays(int samples) {
    // Static, because a window procedure has to be a lambda without captures and can reach only
    // such variables.
    static double sent = 0;
    static std::vector<double>* out = nullptr;
    std::vector<double> delays;
    out = &delays;
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) noexcept -> LRESULT {
      if (m == WM_KEYDOWN && w == 'Q' && out) out->push_back(NowMs() - sent);
      return DefWindowProcW(h, m, w, l);
    };
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"BenchKeyTarget";
    // From the second call on the class already exists and this registration fails; the window is
    // then created from the first one, whose procedure is the same function.
    RegisterClassW(&wc);
    HWND target = CreateWindowExW(0, L"BenchKeyTarget", L"", WS_POPUP | WS_VISIBLE, 200, 200, 300, 200, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    // Injected keys go to the foreground window, so the target has to be there and hold the focus
    // before the first sample.
    SetForegroundWindow(target);
    SetFocus(target);
    PumpFor(300ms);
    for (int i = 0; i < samples; ++i) {
      sent = NowMs();
      SendKey('Q', true);
      // Waits for the sample before going on, because the next round overwrites `sent`. A key that
      // doesn't arrive costs one second.
      PumpUntil([&] { return delays.size() > static_cast<std::size_t>(i); }, 1s);
      SendKey('Q', false);
      PumpFor(20ms);
    }
    DestroyWindow(target);
    // The vector is about to leave this function, so the procedure must not keep a pointer to it.
    out = nullptr;
    return delays;
  }

 private:
  int rounds_;
  // Declared before launcher_ and so destroyed after it: the installed files outlast the process
  // object.
  PortableInstall install_;
  LauncherProcess launcher_;
  HWND window_ = nullptr;
  ScreenProbe probe_;
};

int Run(int rounds, int fade_style) {
  std::printf("key delay to a window of another program, %d samples\n", 200);
  // Has to run before the launcher is started, since its hooks would otherwise be part of the base
  // figure.
  Print("without the launcher", Bench::KeyDelays(200));
  Bench bench(rounds, fade_style);
  if (!bench.Start()) {
    std::printf("the launcher did not start\n");
    return 1;
  }
  Print("with the launcher's hooks", Bench::KeyDelays(200));
  const double idle = bench.CpuOver(10, [](int) {});
  std::printf("launcher CPU while hidden and idle: %.2f %% of a core (%.1f us per 50 ms tick at most)\n",
              idle * 100, idle * 50 * 1000);
  // Ten moves go out per step, and CpuOver runs a step about every 10 ms, which gives the 1,000 a
  // second.
  const double moving = bench.CpuOver(10, [](int step) {
    INPUT moves[10]{};
    for (int i = 0; i < 10; ++i) {
      moves[i].type = INPUT_MOUSE;
      moves[i].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
      // Absolute coordinates span 0 to 65535 over the primary screen. The pointer sweeps from
      // 20000 to 39900 in steps of 100 and starts over after 200 moves, that is every 20 steps.
      moves[i].mi.dx = 20000 + ((step * 10 + i) % 200) * 100;
      moves[i].mi.dy = 30000;
    }
    SendInput(10, moves, sizeof(INPUT));
  });
  std::printf("launcher CPU while hidden, 1,000 mouse moves a second: %.2f %% of a core\n", moving * 100);

  std::printf("gesture to launcher, %d rounds, FadeInAnimationStyle=%d (window visible / first changed pixel)\n",
              rounds, fade_style);
  const auto nothing = [] {};
  Figures f = bench.Time(
      [] {
        const double t = NowMs();
        SendKey(VK_F12, true);
        return t;
      },
      [] { SendKey(VK_F12, false); });
  Print("F12 visible", f.visible);
  Print("F12 first pixel", f.pixel);
  // The first press and release, the 60 ms gap and the 30 ms hold are all outside the measurement,
  // which begins just before the second release.
  f = bench.Time(
      [] {
        SendKey(VK_CONTROL, true);
        SendKey(VK_CONTROL, false);
        PumpFor(60ms);
        SendKey(VK_CONTROL, true);
        PumpFor(30ms);
        const double t = NowMs();
        SendKey(VK_CONTROL, false);
        return t;
      },
      nothing);
  Print("Ctrl twice visible", f.visible);
  Print("Ctrl twice first pixel", f.pixel);
  f = bench.Time(
      [] {
        const double t = NowMs();
        SendMiddle(true);
        return t;
      },
      [] { SendMiddle(false); });
  Print("middle button visible", f.visible);
  Print("middle button first pixel", f.pixel);
  // The modifiers go down before the clock starts, so only the press of L is timed. They stay held
  // until the measurement is over and are released in reverse order.
  f = bench.Time(
      [] {
        SendKey(VK_CONTROL, true);
        SendKey(VK_MENU, true);
        const double t = NowMs();
        SendKey('L', true);
        return t;
      },
      [] {
        SendKey('L', false);
        SendKey(VK_MENU, false);
        SendKey(VK_CONTROL, false);
      });
  Print("hotkey visible", f.visible);
  Print("hotkey first pixel", f.pixel);
  HWND launcher = FindWindowW(L"TfrmVeltrane", nullptr);
  f = bench.Time(
      [launcher] {
        const double t = NowMs();
        PostMessageW(launcher, kMsgToggleLauncher, 0, 0);
        return t;
      },
      nothing);
  Print("message 41056 visible", f.visible);
  Print("message 41056 first pixel", f.pixel);
  bench.Stop();
  return 0;
}

}  // namespace
}  // namespace nimbril::testing

int main(int argc, char** argv) {
  // Text that isn't a number becomes 0 and is raised to one round, so each measurement runs at
  // least once.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const int fade = argc > 2 ? std::atoi(argv[2]) : 1;
  return nimbril::testing::Run(rounds, fade);
}
