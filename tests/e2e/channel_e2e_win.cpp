// Orders from outside: second starts with paths, hand-over pictures, several starts
// at once and a flood of messages.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/command_text.h"
#include "base/text.h"
#include "base/xml.h"
#include "launcher_e2e_fixture_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

// One item element as read back from the file. An attribute that is absent leaves its default, so
// an item without page and index reads as page 0, index 0.
struct SavedItem {
  std::wstring path;
  int page = 0;
  int index = 0;
};

// The top-level items of items.xml; false when the file is not well formed.
bool ReadItems(const std::wstring& items_file, std::vector<SavedItem>* items) {
  const std::string bytes = ReadBytes(items_file);
  std::unique_ptr<XmlElement> root = ParseXml(bytes);
  // The caller's list is cleared only after a successful parse, so a failed read leaves it as it
  // was.
  if (!root) return false;
  items->clear();
  for (const XmlElement* e : root->ChildElements()) {
    SavedItem item;
    if (const std::string_view* path = e->FindAttribute("path")) item.path = Utf8ToWide(*path);
    if (const std::string_view* page = e->FindAttribute("page")) item.page = std::stoi(std::string(*page));
    if (const std::string_view* index = e->FindAttribute("index")) item.index = std::stoi(std::string(*index));
    items->push_back(item);
  }
  return true;
}

// Compares the whole path, case included, so a path damaged by XML escaping or by a code page does
// not count.
int CountPath(const std::vector<SavedItem>& items, const std::wstring& path) {
  int n = 0;
  for (const SavedItem& item : items) n += item.path == path ? 1 : 0;
  return n;
}

bool Touch(const std::wstring& file) { return WriteBytes(file, "x"); }

// Gives 0 when the process cannot be queried. The flood test only prints the figure, so such a
// failure does not fail it.
SIZE_T WorkingSet(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  return GetProcessMemoryInfo(process, &counters, sizeof(counters)) ? counters.WorkingSetSize : 0;
}

class ChannelEndToEnd : public LauncherEndToEnd {
 protected:
  // No separator is put before "t", so the install folder must end in a backslash. The result ends
  // in one too, and file names are appended directly.
  std::wstring Folder() const { return install_.folder() + L"t\\"; }
  void SetUp() override { CreateDirectoryW(Folder().c_str(), nullptr); }

  // A second start handing over the text, waited for until it has ended.
  void SecondStart(const std::wstring& argument) {
    LauncherProcess second;
    ASSERT_TRUE(second.Start(install_.exe(), L"\"" + argument + L"\""));
    EXPECT_TRUE(second.WaitForExit(20s)) << "the second start kept running";
  }
  // Polls the saved file, not the launcher, for up to 10 s. A file that does not parse yet counts
  // as "not there", and the count must match exactly, so a path stored twice fails a wait for one.
  bool ItemsHold(const std::wstring& path, int times = 1) {
    return PumpUntil([&] {
      std::vector<SavedItem> items;
      return ReadItems(install_.items_file(), &items) && CountPath(items, path) == times;
    }, 10s);
  }
  void Send(const std::wstring& text) { SendCopyData(window_, EncodeCommandText(text)); }
  void Restart() {
    SendCopyData(window_, "exit");
    // The old process must be gone before the next start: while it still runs, a new start would
    // hand over to it and end.
    ASSERT_TRUE(launcher_.WaitForExit(10s));
    window_ = nullptr;
    StartShown();
  }
};

TEST_F(ChannelEndToEnd, SecondStartsAddTheirPathsExactlyAndTheyOutlastARestart) {
  StartShown();
  // The ampersand and the apostrophes need care in XML, and the second name has letters from
  // outside any single Western code page. Both must come back unchanged.
  const std::wstring marks = Folder() + L"a&b 'c' [1].txt";
  const std::wstring unicode = Folder() + L"Zo\u00EB \u65E5\u672C.txt";
  ASSERT_TRUE(Touch(marks));
  ASSERT_TRUE(Touch(unicode));
  SecondStart(marks);
  SecondStart(unicode);
  EXPECT_TRUE(ItemsHold(marks)) << ReadBytes(install_.items_file());
  EXPECT_TRUE(ItemsHold(unicode)) << ReadBytes(install_.items_file());

  Restart();
  std::vector<SavedItem> items;
  ASSERT_TRUE(ReadItems(install_.items_file(), &items));
  EXPECT_EQ(CountPath(items, marks), 1);
  EXPECT_EQ(CountPath(items, unicode), 1);
}

TEST_F(ChannelEndToEnd, RefusedTextsAddNothing) {
  StartShown();
  // With w1.txt present the pattern w*.txt below has a match, so it is refused for being a pattern
  // and not for finding nothing.
  ASSERT_TRUE(Touch(Folder() + L"w1.txt"));
  const std::string before = ReadBytes(install_.items_file());
  for (const std::wstring& text : {Folder() + L"missing.txt", std::wstring(L"ms-msdt:/id PCWDiagnostic"),
                                   Folder() + L"w*.txt", std::wstring(L"http://a b")}) {
    Send(text);
  }
  // An accepted path behind them shows that they were all carried out.
  const std::wstring marker = Folder() + L"w1.txt";
  Send(marker);
  ASSERT_TRUE(ItemsHold(marker));
  std::vector<SavedItem> items;
  ASSERT_TRUE(ReadItems(install_.items_file(), &items));
  std::unique_ptr<XmlElement> old_root = ParseXml(before);
  ASSERT_TRUE(old_root);
  // The marker accounts for the one extra item; a larger count means that a refused text was added
  // after all.
  EXPECT_EQ(items.size(), old_root->ChildElements().size() + 1);
}

TEST_F(ChannelEndToEnd, BlurOverDeletesOnlyInsideTheHandOverFolder) {
  StartShown();
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  const std::wstring hand_over = std::wstring(temp) + L"Nimbril\\";
  CreateDirectoryW(hand_over.c_str(), nullptr);
  const std::wstring outside = Folder() + L"bg.bmp";
  const std::wstring inside = hand_over + L"bg_e2e.bmp";
  ASSERT_TRUE(Touch(outside));
  ASSERT_TRUE(Touch(inside));
  Send(L"blurover:" + outside);
  // This path resolves to the very file inside the folder, so the file would vanish if the ".."
  // were accepted.
  Send(L"blurover:" + hand_over + L"..\\Nimbril\\bg_e2e.bmp");
  // A refusal leaves no sign to wait for, so the launcher gets a fixed time in which a wrong
  // deletion would show.
  PumpFor(500ms);
  EXPECT_NE(GetFileAttributesW(outside.c_str()), INVALID_FILE_ATTRIBUTES) << "a file outside was deleted";
  EXPECT_NE(GetFileAttributesW(inside.c_str()), INVALID_FILE_ATTRIBUTES) << "a \"..\" path was followed";
  // The plain path must work; otherwise the two files surviving above could just mean that the
  // order does nothing at all.
  Send(L"blurover:" + inside);
  EXPECT_TRUE(PumpUntil([&] { return GetFileAttributesW(inside.c_str()) == INVALID_FILE_ATTRIBUTES; }, 5s));
  // Cleans up when the launcher did not delete the file. RemoveDirectoryW removes only an empty
  // folder, so other content there keeps it in place.
  DeleteFileW(inside.c_str());
  RemoveDirectoryW(hand_over.c_str());
}

TEST_F(ChannelEndToEnd, FiveStartsAtOnceMakeOneLauncherWithFiveItems) {
  std::vector<std::wstring> files;
  std::vector<std::unique_ptr<LauncherProcess>> starts;
  for (int i = 0; i < 5; ++i) {
    files.push_back(Folder() + L"five" + std::to_wstring(i) + L".txt");
    ASSERT_TRUE(Touch(files.back()));
  }
  // The files all exist by now, so the starts follow each other without pause and compete to be
  // the first instance.
  for (const std::wstring& file : files) {
    starts.push_back(std::make_unique<LauncherProcess>());
    ASSERT_TRUE(starts.back()->Start(install_.exe(), L"\"" + file + L"\""));
  }
  auto running = [&] {
    int n = 0;
    for (auto& start : starts) n += start->running() ? 1 : 0;
    return n;
  };
  // Four hand over and end; the one that took the instance stays.
  PumpUntil([&] { return running() <= 1; }, 30s);
  const int still_running = running();
  for (auto& start : starts) {
    if (start->running()) window_ = start->WaitForWindow(5s);
  }
  EXPECT_EQ(still_running, 1) << "one launcher, the others handed over";
  // This includes the file given to the surviving start itself, which nobody handed over to it.
  for (const std::wstring& file : files) EXPECT_TRUE(ItemsHold(file)) << WideToUtf8(file);
  // The launcher is one of the five; the fixture's tear-down tells it to exit.
  for (auto& start : starts) {
    if (start->running()) {
      SendCopyData(window_, "exit");
      start->WaitForExit(10s);
    }
  }
  window_ = nullptr;
}

TEST_F(ChannelEndToEnd, AFloodLeavesTheLauncherAnsweringAndItsFileSound) {
  StartShown();
  constexpr int kThreads = 4;
  constexpr int kPerThread = 250;
  // The 1000 messages share 40 files, so each path is sent 25 times and most sends repeat a path
  // already sent.
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(Touch(Folder() + L"f" + std::to_wstring(i) + L".txt"));
  // Local copies let the lambda capture plain values, so the sender threads do not touch the
  // fixture's members.
  const HWND target = window_;
  const std::wstring folder = Folder();
  const SIZE_T working_set_before = WorkingSet(launcher_.handle());
  // Answer times are printed as an indication, never asserted: the machine is shared.
  std::atomic<long long> slowest_answer_us{0};
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([=, &slowest_answer_us] {
      for (int i = 0; i < kPerThread; ++i) {
        // The threads begin at different files: t * 250 % 40 gives 0, 10, 20 and 30 for the four
        // of them.
        const std::wstring path = folder + L"f" + std::to_wstring((t * kPerThread + i) % 40) + L".txt";
        const auto start = std::chrono::steady_clock::now();
        SendCopyData(target, EncodeCommandText(path));
        const long long us =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        long long seen = slowest_answer_us.load();
        // Keeps the maximum without a lock. A failed exchange reloads seen, so with us = 900 and
        // another thread storing 950 meanwhile, the loop ends and 950 stays.
        while (us > seen && !slowest_answer_us.compare_exchange_weak(seen, us)) {
        }
      }
    });
  }
  // A toggle while the flood runs is answered.
  PumpFor(50ms);
  DWORD_PTR answer = 0;
  const auto toggle_start = std::chrono::steady_clock::now();
  // A return of 0 means that the call failed or timed out, so a launcher stuck in the flood fails
  // here within about 5 s and does not block the test.
  EXPECT_NE(SendMessageTimeoutW(window_, 41056, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer), 0);
  const auto toggle_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - toggle_start).count();
  for (std::thread& sender : senders) sender.join();
  PumpFor(2s);  // the queue drains
  const SIZE_T working_set_after = WorkingSet(launcher_.handle());
  std::printf("flood: slowest answer %.1f ms, toggle answered in %lld ms, working set %+.1f MB\n",
              slowest_answer_us.load() / 1000.0, static_cast<long long>(toggle_ms),
              (static_cast<double>(working_set_after) - static_cast<double>(working_set_before)) / (1024.0 * 1024.0));
  SendCopyData(window_, "exit");
  ASSERT_TRUE(launcher_.WaitForExit(60s)) << "the launcher did not end on exit";
  window_ = nullptr;

  std::vector<SavedItem> items;
  // Read only after the launcher has ended, so it can no longer be rewriting the file.
  ASSERT_TRUE(ReadItems(install_.items_file(), &items)) << "items.xml is not well formed";
  std::set<std::pair<int, int>> slots;
  for (const SavedItem& item : items) {
    EXPECT_LE(item.page, 8);
    // insert reports false in second when the pair is already in the set, which means two items
    // share one page and index.
    EXPECT_TRUE(slots.insert({item.page, item.index}).second) << "slot taken twice: " << item.page << "," << item.index;
  }
  EXPECT_GT(items.size(), 40u);
}

}  // namespace
}  // namespace nimbril::testing
