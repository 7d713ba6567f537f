/*
 * Runs the launcher's system actions for real and watches their effects from outside. A hidden
 * window records monitor-power requests, a small recorder program proves that a start happened,
 * and the recycle bin is checked through the files in its trash folder. Actions that ask a
 * question run on a second thread, because their dialog blocks the caller; the test thread
 * meanwhile looks for the dialog, checks its text and clicks a button. Such tasks open their own
 * COM apartment, since COM is set up per thread.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <future>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/handles_win.h"
#include "launch/execute_item_win.h"
#include "launch/machine_facts_win.h"
#include "support/start_recorder_win.h"
#include "launch/system_actions_win.h"
#include "support/test_support_win.h"

namespace nimbril {
namespace {

using namespace std::chrono_literals;

// A top-level window that writes down the monitor-power requests it gets.
class MonitorWatcher {
 public:
  MonitorWatcher() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &MonitorWatcher::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"NimbrilTestMonitorWatcher";
    // A second watcher in the same process finds the class already registered. That failure is
    // harmless, because the class still names the same window procedure.
    RegisterClassW(&wc);
    window_.reset(CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  wc.hInstance, nullptr));
    // The pointer can be stored only once the window exists, so messages sent during creation
    // reach Proc while the user data is still null.
    SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  HWND get() const { return window_.get(); }
  std::vector<LPARAM> requests;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The system uses the low four bits of this wParam itself, so they are masked off before the
    // comparison.
    if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_MONITORPOWER) {
      if (auto* self = reinterpret_cast<MonitorWatcher*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
        self->requests.push_back(lp);
      }
      // Returning here keeps the request from DefWindowProcW, which would act on it and switch the
      // display.
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  UniqueWindow window_;
};

TEST(SystemActions, MonitorOffAsksForLowPowerThenOff) {
  MonitorWatcher watcher;
  ASSERT_TRUE(watcher.get());
  ASSERT_TRUE(MonitorOff());
  EXPECT_TRUE(testing::PumpUntil([&] { return watcher.requests.size() >= 2; }));
  // The lParam of SC_MONITORPOWER is 1 for low power and 2 for off, so both the count and the
  // order of the requests are checked.
  EXPECT_EQ(watcher.requests, (std::vector<LPARAM>{1, 2}));
}

TEST(SystemActions, ClosingCutsTheMonitorDelayShort) {
  MonitorWatcher watcher;
  StartPlan plan = PlanStart(StartFields{L"CloseMonitor", L"60", 1}, CurrentMachineFacts());
  ASSERT_EQ(plan.monitor_delay_seconds, 60);
  // The callback reports from the start that the program is closing, so the 60 second wait must
  // end early and the plan must count as not carried out.
  EXPECT_FALSE(CarryOutPlan(plan, [] { return true; }));
  // Requests would arrive as messages, so the queue is pumped for a while before the list is
  // trusted to be empty.
  testing::PumpFor(300ms);
  EXPECT_TRUE(watcher.requests.empty());
}

TEST(SystemActions, ShellApplicationActionsNeverCrash) {
  ComApartment com;
  // Wine answers both with an exception from the automation object: only the
  // outcome "no crash, no hang" is checked.
  for (const wchar_t* name : {L"Shutdown Dialog", L"ShowDesktop"}) {
    const StartPlan plan = PlanStart(StartFields{name, L"", 1}, CurrentMachineFacts());
    (void)CarryOutPlan(plan, {});
  }
  SUCCEED();
}

// The top-level dialog box of this process with the title, or null.
HWND FindDialogOfThisProcess(const wchar_t* title) {
  // A lambda used as a Windows callback cannot capture, so the title and the result travel through
  // the LPARAM in this struct.
  struct Search {
    const wchar_t* title;
    HWND found = nullptr;
  } search{title};
  EnumWindows(
      [](HWND hwnd, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        wchar_t cls[16] = {};
        // A class name longer than 15 characters is cut to fit, which cannot turn it into a false
        // match for the six characters of "#32770", the system's dialog class.
        GetClassNameW(hwnd, cls, 16);
        wchar_t text[256] = {};
        GetWindowTextW(hwnd, text, 256);
        if (pid == GetCurrentProcessId() && IsWindowVisible(hwnd) && std::wstring(cls) == L"#32770" &&
            (!s->title || std::wstring(text) == s->title)) {
          s->found = hwnd;
          // FALSE ends the enumeration, so the first match in the enumeration order wins.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool DialogShowsText(HWND dialog, const std::wstring& wanted) {
  struct Search {
    std::wstring wanted;
    bool found = false;
  } search{wanted};
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        wchar_t text[256] = {};
        // At most 255 characters are read, so a longer wanted text would never match. The whole
        // text of one child must be equal; a part is not enough.
        GetWindowTextW(child, text, 256);
        if (s->wanted == text) s->found = true;
        return !s->found;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Clicks the first of the buttons the dialog has.
bool ClickButton(HWND dialog, std::initializer_list<int> ids) {
  for (int id : ids) {
    if (HWND button = GetDlgItem(dialog, id)) {
      // The message is sent, not posted, so the dialog's thread has handled the click by the time
      // this returns. Ids are tried in the order given and only the first button found is clicked.
      SendMessageW(button, BM_CLICK, 0, 0);
      return true;
    }
  }
  return false;
}

// Carries the plan out on a task thread, as the worker does, answers its question
// with the button and returns what the start reported.
bool AnswerQuestion(const StartPlan& plan, int button, const std::wstring& text) {
  // The plan is captured by value, so the task works on its own copy.
  auto result = std::async(std::launch::async, [plan] {
    ComApartment com;
    return CarryOutPlan(plan, {});
  });
  HWND box = nullptr;
  EXPECT_TRUE(testing::PumpUntil([&] { return (box = FindDialogOfThisProcess(L"Nimbril")) != nullptr; }));
  if (box) {
    EXPECT_TRUE(DialogShowsText(box, text));
    EXPECT_TRUE(ClickButton(box, {button}));
  }
  // Waits for the task to finish, so no dialog or start outlives the test that caused it.
  return result.get();
}

TEST(SystemActions, ShutdownAsksInABoxTitledNimbrilAndCancelDoesNothing) {
  const StartPlan plan = PlanStart(StartFields{L"Shutdown", L"", 1}, CurrentMachineFacts());
  EXPECT_FALSE(AnswerQuestion(plan, IDCANCEL, L"Confirm Shutdown?"));
}

TEST(SystemActions, OkCarriesTheConfirmedStartOut) {
  testing::TempDir dir;
  testing::Recorder recorder(dir / L"confirmed\\");
  ASSERT_TRUE(recorder.ok());
  StartPlan plan = PlanStart(StartFields{recorder.path(), L"--confirmed", 1}, CurrentMachineFacts());
  // Putting a question on a plan that merely starts the recorder lets the OK path run to its end
  // without restarting the machine.
  plan.question = L"Confirm Restart?";
  EXPECT_TRUE(AnswerQuestion(plan, IDOK, L"Confirm Restart?"));
  const auto record = recorder.WaitForRecord();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->args, std::vector<std::wstring>{L"--confirmed"});
}

// Wine's recycle bin is the trash of XDG_DATA_HOME, which the test set-up points at
// a folder of the build; without it the user's own trash would be emptied.
std::wstring TrashFilesFolder() {
  wchar_t unix_path[MAX_PATH] = {};
  if (!GetEnvironmentVariableW(L"XDG_DATA_HOME", unix_path, MAX_PATH) || unix_path[0] != L'/') return {};
  std::wstring folder = L"Z:" + std::wstring(unix_path) + L"/Trash/files/";
  for (wchar_t& c : folder) {
    if (c == L'/') c = L'\\';
  }
  return folder;
}

bool MoveToRecycleBin(const std::wstring& file) {
  // pFrom is a list of names that ends with an empty one, so it needs two nulls: the one added
  // here and the one c_str() supplies.
  std::wstring from = file + L'\0';
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  // FOF_ALLOWUNDO is what sends the file to the bin instead of deleting it; the other flags keep
  // the shell from showing any dialog in this step.
  op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  return SHFileOperationW(&op) == 0;
}

// Empties the bin on a task thread and answers the shell's own question.
void EmptyAndAnswer(std::initializer_list<int> buttons) {
  auto emptied = std::async(std::launch::async, [] {
    ComApartment com;
    return EmptyRecycleBin();
  });
  HWND box = nullptr;
  // A null title accepts any visible dialog of this process, so the test does not depend on how
  // the shell words its own.
  EXPECT_TRUE(testing::PumpUntil([&] { return (box = FindDialogOfThisProcess(nullptr)) != nullptr; }))
      << "the shell asked nothing";
  if (box) EXPECT_TRUE(ClickButton(box, buttons));
  (void)emptied.get();
}

TEST(SystemActions, EmptyingTheRecycleBinLetsTheShellAskFirst) {
  const std::wstring trash = TrashFilesFolder();
  if (trash.empty()) GTEST_SKIP() << "XDG_DATA_HOME does not point at a trash of the test's own";
  testing::TempDir dir;
  const std::wstring name = L"nimbril-bin-test.txt";
  ASSERT_TRUE(testing::WriteBytes(dir / name, "keep me"));
  ASSERT_TRUE(MoveToRecycleBin(dir / name));
  ASSERT_TRUE(FileExists(trash + name)) << "not in " << std::string(trash.begin(), trash.end());

  // The box may offer No or just Cancel, so both ids are given in order of preference. The refusal
  // comes first because the second half needs the file still in the bin.
  EmptyAndAnswer({IDNO, IDCANCEL});
  EXPECT_TRUE(FileExists(trash + name));

  EmptyAndAnswer({IDYES, IDOK});
  EXPECT_TRUE(testing::PumpUntil([&] { return !FileExists(trash + name); }));
}

}  // namespace
}  // namespace nimbril
