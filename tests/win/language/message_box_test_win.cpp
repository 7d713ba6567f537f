/*
 * Shows real message boxes and answers them from a helper thread, because the call that shows a
 * box blocks until the box closes. A BoxAnswerer gets the id of the thread that shows the box,
 * polls that thread for a visible dialog, fills a BoxSeen and then presses a button or Enter.
 * Finish joins the helper, so a test reads the record only once nothing writes to it any more. The
 * last two tests show the box on a background thread, while the window thread either runs its
 * messages or is blocked.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "app/language.h"
#include "app/message_box_win.h"
#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

// What a helper thread saw of a message box before it pressed a key on it.
struct BoxSeen {
  bool found = false;
  std::wstring caption;
  std::wstring text;
  std::set<int> buttons;
  int default_button = 0;
  HICON icon = nullptr;
  bool topmost = false;
  HWND owner = nullptr;
};

// Looks through the top-level windows of one thread for a visible one of class "#32770", the
// system's dialog class. Returns null when there is none yet, so callers poll.
HWND FindBoxOfThread(DWORD thread_id) {
  HWND found = nullptr;
  EnumThreadWindows(
      thread_id,
      [](HWND hwnd, LPARAM param) -> BOOL {
        wchar_t cls[64] = {};
        GetClassNameW(hwnd, cls, 64);
        if (std::wstring_view(cls) == L"#32770" && IsWindowVisible(hwnd)) {
          *reinterpret_cast<HWND*>(param) = hwnd;
          // FALSE ends the enumeration, so the first match is kept.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::wstring WindowText(HWND hwnd) {
  wchar_t buffer[512] = {};
  GetWindowTextW(hwnd, buffer, 512);
  return buffer;
}

// Waits for the box of the thread, records it and then answers it: with the given
// button, or with Enter when `button` is 0 (so the default button decides).
class BoxAnswerer {
 public:
  // Create it before calling ShowMessageBox on the same thread, since that call does not return
  // until somebody answers the box.
  BoxAnswerer(DWORD box_thread, int button) {
    worker_ = std::thread([this, box_thread, button] { Run(box_thread, button); });
  }
  // Covers a test that leaves before Finish: destroying a std::thread that is still joinable would
  // end the process.
  ~BoxAnswerer() {
    if (worker_.joinable()) worker_.join();
  }
  // Call it once only, because joining a second time throws. The reference is valid as long as
  // this object lives.
  const BoxSeen& Finish() {
    worker_.join();
    return seen_;
  }

 private:
  void Run(DWORD box_thread, int button) {
    HWND box = nullptr;
    // If no box shows up within ten seconds the helper gives up and `found` stays false, so the
    // test fails instead of polling forever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!box && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      box = FindBoxOfThread(box_thread);
    }
    if (!box) return;
    seen_.found = true;
    seen_.caption = WindowText(box);
    seen_.topmost = (GetWindowLongPtrW(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    seen_.owner = GetWindow(box, GW_OWNER);
    for (int id : {IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY, IDIGNORE}) {
      HWND b = GetDlgItem(box, id);
      if (b && IsWindowVisible(b)) seen_.buttons.insert(id);
    }
    // The default button is the one holding the focus, where Enter lands.
    GUITHREADINFO info{sizeof(info)};
    // The focus belongs to the box's thread; GetFocus would only report on the helper's own.
    if (GetGUIThreadInfo(box_thread, &info) && info.hwndFocus) seen_.default_button = GetDlgCtrlID(info.hwndFocus);
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      wchar_t cls[32] = {};
      GetClassNameW(child, cls, 32);
      if (_wcsicmp(cls, L"Static") != 0) continue;
      // The icon and the message are both Static controls, so the style tells them apart. The
      // first one with a text that is not an icon gives the message.
      if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        seen_.icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
      } else if (seen_.text.empty()) {
        seen_.text = WindowText(child);
      }
    }
    if (button != 0) {
      // Posted, not sent, so the helper does not wait while the box handles the click and closes.
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
      return;
    }
    // Enter goes to the focused control, or to the box itself if no focus was found. The box's own
    // message loop turns the key into a button press.
    HWND focus = info.hwndFocus ? info.hwndFocus : box;
    PostMessageW(focus, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(focus, WM_KEYUP, VK_RETURN, 0xC0000001);
  }

  // Started in the constructor's body, when seen_ is already constructed, so Run never writes to
  // an unbuilt record.
  std::thread worker_;
  BoxSeen seen_;
};

class MessageBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table gives "Nimbril" another text, so a caption of "Nimbril Test" shows that the
    // caption is translated.
    ASSERT_TRUE(WriteBytes(dir_ / L"Test.txt", "[Lang]\r\nNimbril=Nimbril Test\r\n"));
    InitLanguage(dir_.path(), L"Test");
  }
  void TearDown() override {
    // A test's window is destroyed when its body ends, so it must not stay the owner for the next
    // test.
    SetMessageBoxOwner(nullptr);
    InitLanguage(L"", L"Default");
  }
  TempDir dir_;
};

TEST_F(MessageBoxes, EachKindHasItsIconButtonsAndDefault) {
  struct Case {
    int kind;
    LPCWSTR icon;
    std::set<int> buttons;
    int default_button;
  };
  // Enter is pressed on each box, so the result is its default button. kMessageConfirm and
  // kMessageConfirmCaution show the same two buttons, yet Enter gives IDOK for the first and
  // IDCANCEL for the second.
  const Case cases[] = {
      {kMessageInfo, IDI_INFORMATION, {IDOK}, IDOK},
      {kMessageError, IDI_ERROR, {IDOK}, IDOK},
      {kMessageConfirm, IDI_QUESTION, {IDOK, IDCANCEL}, IDOK},
      {kMessageYesNoCancel, IDI_QUESTION, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
      {kMessageConfirmCaution, IDI_QUESTION, {IDOK, IDCANCEL}, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    BoxAnswerer answer(GetCurrentThreadId(), 0);  // Enter: the default button
    const int result = ShowMessageBox(L"Message text, unchanged", c.kind);
    const BoxSeen& seen = answer.Finish();
    // Without a box the other fields hold only their initial values, and comparing them would say
    // nothing.
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(result, c.default_button);
    EXPECT_EQ(seen.buttons, c.buttons);
    EXPECT_EQ(seen.default_button, c.default_button);
    // Handles can be compared because LoadIconW returns a shared handle for a system icon.
    EXPECT_EQ(seen.icon, LoadIconW(nullptr, c.icon));
    EXPECT_EQ(seen.caption, L"Nimbril Test");
    EXPECT_EQ(seen.text, L"Message text, unchanged");
    EXPECT_TRUE(seen.topmost);
  }
}

TEST_F(MessageBoxes, ReturnsTheButtonPressed) {
  struct Case {
    int kind;
    int press;
  };
  const Case cases[] = {
      {kMessageConfirm, IDCANCEL}, {kMessageConfirm, IDOK},     {kMessageYesNoCancel, IDYES},
      {kMessageYesNoCancel, IDNO}, {kMessageConfirmCaution, IDOK},
  };
  for (const Case& c : cases) {
    BoxAnswerer answer(GetCurrentThreadId(), c.press);
    EXPECT_EQ(ShowMessageBox(L"Confirm Shutdown?", c.kind), c.press) << c.kind;
    EXPECT_TRUE(answer.Finish().found);
  }
}

TEST_F(MessageBoxes, UnknownKindsShowNothing) {
  std::atomic<bool> done{false};
  std::atomic<bool> box_seen{false};
  const DWORD me = GetCurrentThreadId();
  // Closes a box that appears against expectation, so that the test fails instead of hanging in
  // ShowMessageBox.
  std::thread watch([&] {
    while (!done) {
      if (HWND box = FindBoxOfThread(me)) {
        box_seen = true;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  for (int kind : {-1, 5, 6, 100}) EXPECT_EQ(ShowMessageBox(L"never shown", kind), 0) << kind;
  done = true;
  watch.join();
  EXPECT_FALSE(box_seen);
}

TEST_F(MessageBoxes, OwnedByTheApplicationWindowOnItsThread) {
  // This window is visible and on the polled thread too, but its class is STATIC, so
  // FindBoxOfThread passes over it.
  UniqueWindow app(CreateWindowExW(0, L"STATIC", L"app", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr));
  ASSERT_TRUE(app);
  SetMessageBoxOwner(app.get());
  BoxAnswerer answer(GetCurrentThreadId(), IDOK);
  EXPECT_EQ(ShowMessageBox(L"Already the newest version.", kMessageInfo), IDOK);
  const BoxSeen& seen = answer.Finish();
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.owner, app.get());
  EXPECT_TRUE(IsWindowEnabled(app.get()));  // given back when the box closes
}

TEST_F(MessageBoxes, WorksFromABackgroundThreadWhileTheWindowThreadRuns) {
  UniqueWindow app(CreateWindowExW(0, L"STATIC", L"app", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr));
  ASSERT_TRUE(app);
  SetMessageBoxOwner(app.get());

  // -1 means no answer yet; neither a button id nor the 0 for an unknown kind can be mistaken for
  // it.
  std::atomic<int> result{-1};
  std::atomic<DWORD> worker_id{0};
  std::thread worker([&] {
    worker_id = GetCurrentThreadId();
    result = ShowMessageBox(L"Confirm Restart?", kMessageConfirm);
  });
  // The answerer needs the thread's id, which is known only once the thread runs.
  ASSERT_TRUE(PumpUntil([&] { return worker_id != 0; }));
  BoxAnswerer answer(worker_id, IDOK);
  // The window thread keeps running its messages meanwhile.
  const bool answered = PumpUntil([&] { return result != -1; }, std::chrono::seconds(20));
  // Joined before the checks below, because leaving the test with a joinable thread would end the
  // process.
  worker.join();
  const BoxSeen& seen = answer.Finish();
  ASSERT_TRUE(answered);
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(seen.topmost);
  EXPECT_EQ(seen.caption, L"Nimbril Test");
  EXPECT_EQ(seen.owner, nullptr);  // a window of another thread never owns it
  EXPECT_TRUE(IsWindowEnabled(app.get()));
}

TEST_F(MessageBoxes, ABackgroundBoxDoesNotWaitForABusyWindowThread) {
  UniqueWindow app(CreateWindowExW(0, L"STATIC", L"app", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr));
  ASSERT_TRUE(app);
  SetMessageBoxOwner(app.get());

  std::atomic<int> result{-1};
  std::atomic<DWORD> worker_id{0};
  std::thread worker([&] {
    worker_id = GetCurrentThreadId();
    result = ShowMessageBox(L"Confirm Sleep?", kMessageConfirm);
  });
  // The window thread waits for the task without running its messages.
  while (worker_id == 0) Sleep(5);
  // Presses Cancel, which is not the default of this kind, so the result can only come from this
  // click.
  BoxAnswerer answer(worker_id, IDCANCEL);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (result == -1 && std::chrono::steady_clock::now() < deadline) Sleep(10);
  // Taken before the pump below: running messages could release a box that was waiting for this
  // thread and hide the failure.
  const bool answered_while_busy = result != -1;
  PumpUntil([&] { return result != -1; });  // lets a stuck box finish either way
  worker.join();
  EXPECT_TRUE(answer.Finish().found);
  EXPECT_TRUE(answered_while_busy);
  EXPECT_EQ(result, IDCANCEL);
}

}  // namespace
}  // namespace nimbril::testing
