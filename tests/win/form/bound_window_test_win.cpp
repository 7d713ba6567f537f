// The launcher form's window binding: every message from WM_NCCREATE on reaches
// its object, a handler that throws gets the default answer, and destroying the
// window lets the object handle WM_DESTROY while the handle is still valid.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "toolkit/host/bound_window_win.h"

namespace nimbril::testing {
namespace {

constexpr wchar_t kClassName[] = L"NimbrilBoundWindowTest";
constexpr wchar_t kTitle[] = L"Seven77";  // DefWindowProc answers WM_GETTEXTLENGTH with 7

// Acts as the window's owner and notes what it sees. The handle is read from the binding for each
// message, which shows whether the two were already tied together at that moment.
class Recorder {
 public:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    const HWND hwnd = window.get();
    if (msg == WM_NCCREATE) bound_at_nccreate = hwnd != nullptr;
    if (msg == WM_CREATE) bound_at_create = hwnd != nullptr;
    if (msg == WM_DESTROY) {
      ++destroys;
      // Both conditions count: the binding must still hold the handle, and the system must still
      // know it.
      valid_at_destroy = hwnd != nullptr && IsWindow(hwnd) != FALSE;
    }
    // Two messages whose default answers differ, 7 for the title's length and 0 for WM_APP, so a
    // fixed fallback value would not pass for the default one.
    if (msg == WM_GETTEXTLENGTH || msg == WM_APP) throw std::runtime_error("handler failed");
    return DefWindowProcW(hwnd, msg, wp, lp);
  }

  host::BoundWindow<Recorder> window{*this};
  bool bound_at_nccreate = false;
  bool bound_at_create = false;
  int destroys = 0;
  bool valid_at_destroy = false;
};

// Registering the class again fails because it exists already. The result is ignored, so each test
// can call this without caring about order.
void RegisterTestClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &host::BoundWindow<Recorder>::WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kClassName;
  RegisterClassExW(&wc);
}

bool CreateTestWindow(Recorder& recorder) {
  RegisterTestClass();
  return recorder.window.Create(0, kClassName, kTitle, WS_POPUP, 0, 0, 100, 100, nullptr, GetModuleHandleW(nullptr));
}

TEST(BoundWindow, TheObjectSeesTheCreationMessages) {
  Recorder recorder;
  ASSERT_TRUE(CreateTestWindow(recorder));
  EXPECT_TRUE(recorder.bound_at_nccreate);
  EXPECT_TRUE(recorder.bound_at_create);
  // The first window is still alive, so the binding has to refuse rather than replace its handle.
  EXPECT_FALSE(CreateTestWindow(recorder)) << "a second window on the same binding";
}

TEST(BoundWindow, AThrowingHandlerGetsTheDefaultAnswer) {
  Recorder recorder;
  ASSERT_TRUE(CreateTestWindow(recorder));
  EXPECT_EQ(SendMessageW(recorder.window.get(), WM_GETTEXTLENGTH, 0, 0), 7);
  EXPECT_EQ(SendMessageW(recorder.window.get(), WM_APP, 0, 0), 0);
  // The window goes on working after the failures.
  wchar_t text[16] = {};
  // Reads the text through WM_GETTEXT, which the recorder passes on without throwing.
  EXPECT_EQ(GetWindowTextW(recorder.window.get(), text, 16), 7);
}

TEST(BoundWindow, DestroyingHandlesWmDestroyWhileTheHandleIsValid) {
  Recorder recorder;
  ASSERT_TRUE(CreateTestWindow(recorder));
  // Kept aside because the binding's own handle is null after Destroy.
  const HWND hwnd = recorder.window.get();
  recorder.window.Destroy();
  EXPECT_EQ(recorder.destroys, 1);
  EXPECT_TRUE(recorder.valid_at_destroy);
  EXPECT_EQ(recorder.window.get(), nullptr);
  EXPECT_FALSE(IsWindow(hwnd));
  recorder.window.Destroy();  // nothing left to destroy
  EXPECT_EQ(recorder.destroys, 1);
}

TEST(BoundWindow, ADestroyedBindingTakesItsWindowAlong) {
  // Declared outside the block so that the handle can be checked after the recorder is gone.
  HWND hwnd = nullptr;
  {
    Recorder recorder;
    ASSERT_TRUE(CreateTestWindow(recorder));
    hwnd = recorder.window.get();
  }
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(BoundWindow, AWindowDestroyedFromOutsideIsForgotten) {
  Recorder recorder;
  ASSERT_TRUE(CreateTestWindow(recorder));
  // Goes straight to the system and not through the binding, which can learn of it only from the
  // window's messages.
  ASSERT_TRUE(DestroyWindow(recorder.window.get()));
  EXPECT_EQ(recorder.destroys, 1);
  EXPECT_TRUE(recorder.valid_at_destroy);
  EXPECT_EQ(recorder.window.get(), nullptr);
}

}  // namespace
}  // namespace nimbril::testing
