#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/command_text.h"
#include "base/handles_win.h"
#include "base/text.h"
#include "support/launcher_process_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

std::vector<std::wstring>& Received() {
  static std::vector<std::wstring> texts;
  return texts;
}

LRESULT CALLBACK RecordCopyData(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
    // The text is bounded by cbData, not by a terminator, and is valid only during this message,
    // so a decoded copy is kept.
    Received().push_back(DecodeCommandText(
        std::string_view(static_cast<const char*>(data->lpData), data->cbData)));
    return TRUE;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// Stands in for a running launcher: holds the instance mutex and owns a window of the
// launcher's class that records what further starts hand over.
class RunningLauncherStandIn {
 public:
  RunningLauncherStandIn() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &RecordCopyData;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TfrmVeltrane";
    RegisterClassW(&wc);
    mutex_.reset(CreateMutexW(nullptr, TRUE, L"Nimbril"));
    window_.reset(CreateWindowExW(0, L"TfrmVeltrane", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  wc.hInstance, nullptr));
  }
  bool ready() const { return mutex_ && window_; }

 private:
  UniqueHandle mutex_;
  UniqueWindow window_;
};

TEST(ForwardedArgument, PathsArriveAsExplorerHandsThemOver) {
  const PortableInstall install;
  const RunningLauncherStandIn running;
  ASSERT_TRUE(running.ready());
  struct Case {
    const wchar_t* arguments;
    const wchar_t* forwarded;
  };
  // The first line reads "D:\Games\" x. Common argument parsing would take \" as an escaped quote;
  // here the quote must end the path and the rest is dropped.
  const Case cases[] = {
      {L"\"D:\\Games\\\" x", L"D:\\Games\\"},
      {L"\"C:\\\"", L"C:\\"},
      {L"\"C:\\My Files\\a b.txt\" extra", L"C:\\My Files\\a b.txt"},
      {L"\"\"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.arguments));
    Received().clear();
    LauncherProcess second;
    ASSERT_TRUE(second.Start(install.exe(), c.arguments));
    // The stand-in answers the send while the second start waits for it.
    EXPECT_TRUE(PumpUntil([&] { return !second.running(); }, 20s)) << "the second start kept running";
    // Even the empty argument must arrive as one message. Stopping here also keeps front() off an
    // empty list.
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received().front(), c.forwarded);
  }
}

}  // namespace
}  // namespace nimbril::testing
