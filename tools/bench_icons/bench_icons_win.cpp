// Icon loading as the launcher does it after start: 315 items on nine pages whose
// icons are already cached, the current page at once and the others staggered.
// Reports the time until the current page and all pages have their pictures, and
// the longest time the main thread kept a message waiting meanwhile (measured by a
// second thread sending messages to a window of the main thread).
//   bench_icons [current page]
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "items/item_data.h"
#include "toolkit/image_codec_win.h"
#include "toolkit/timer.h"
#include "worker/background_worker_win.h"
#include "worker/icon_load_schedule.h"
#include "worker/icon_tasks_win.h"
#include "worker/task_names.h"

namespace nimbril {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPages = 9;
constexpr int kPerPage = 35;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class BenchHost final : public IconTaskHost {
 public:
  const ItemList& Items() const override { return items; }
  bool HasIconImage(const TscItemData&) const override { return true; }
  raster::SharedBitmap FolderBackground() const override { return {}; }
  void ItemPictureReady(std::uint64_t id, const raster::SharedBitmap&) override { iconed.insert(id); }
  void PageIconsLoaded(int page) override { pages_done.insert(page); }
  void ItemIconConverted(std::uint64_t) override {}
  void FolderIconRefreshed(std::uint64_t) override {}
  void SaveItemsIfModified() override {}

  bool PageIconed(int page) const {
    for (const auto& e : items) {
      if (e.item->page == page && !iconed.count(e.item->id)) return false;
    }
    return true;
  }

  ItemList items;
  std::set<std::uint64_t> iconed;
  std::set<int> pages_done;
};

std::wstring TempFolder() {
  wchar_t base[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, base);
  std::wstring folder = std::wstring(base) + L"nimbril-bench-icons-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  for (const wchar_t* sub : {L"Icons", L"Links", L"Res", L"Folders", L"Backup"}) {
    CreateDirectoryW((folder + sub).c_str(), nullptr);
  }
  return folder;
}

void RemoveFolder(const std::wstring& folder) {
  for (const wchar_t* sub : {L"Icons\\", L""}) {
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW((folder + sub + L"*.png").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
      do DeleteFileW((folder + sub + fd.cFileName).c_str());
      while (FindNextFileW(find, &fd));
      FindClose(find);
    }
  }
  for (const wchar_t* sub : {L"Icons", L"Links", L"Res", L"Folders", L"Backup", L""}) {
    RemoveDirectoryW((folder + sub).c_str());
  }
}

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcW(hwnd, msg, wp, lp);
}

int Run(int current_page) {
  ComApartment com;
  const std::wstring folder = TempFolder();
  BenchHost host;
  for (int i = 0; i < kPages * kPerPage; ++i) {
    // A 256 px icon with some detail, as extracted icons are.
    raster::Bitmap icon(256, 256);
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        icon.At(x, y) = raster::Premultiply(0xFF000000u | static_cast<std::uint32_t>((x * 7 + i) & 0xFF) << 16 |
                                            static_cast<std::uint32_t>((y * 3 + i * 5) & 0xFF) << 8);
      }
    }
    const std::wstring name = L"program" + std::to_wstring(i) + L".exe";
    if (!SavePng(icon.View(), folder + L"Icons\\" + name + L".png")) return 1;
    auto item = std::make_shared<TscItemData>();
    item->page = i / kPerPage;
    item->index = i % kPerPage;
    item->SetPath(L"C:\\Programs\\" + name);
    host.items.Add(MakeItemKey(item->page, item->index), item);
  }

  WNDCLASSW wc{};
  wc.lpfnWndProc = ProbeProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"NimbrilBenchProbe";
  RegisterClassW(&wc);
  HWND probe = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);

  BackgroundWorker worker;
  if (!worker.Create()) return 1;
  RegisterIconTasks(worker, host, {{folder + L"Icons\\", folder + L"Links\\", folder + L"Res\\"},
                                   folder + L"Folders\\", folder + L"Backup\\"});
  StaggeredIconLoader loader(DefaultTimerHost(), [&](int page) {
    worker.StartBackgroundTask(kTaskLoadAllIconFile, std::to_wstring(page));
  });

  std::atomic<bool> stop{false};
  std::atomic<double> worst_ms{0};
  std::atomic<int> over_frame{0};
  std::thread prober([&] {
    while (!stop) {
      const auto sent = Clock::now();
      DWORD_PTR result = 0;
      SendMessageTimeoutW(probe, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
      const double latency = MsSince(sent);
      if (latency > 16.0) ++over_frame;
      if (latency > worst_ms.load()) worst_ms = latency;
      Sleep(2);
    }
  });

  // Idle first, so the figures show what loading adds to the system's own latency.
  MSG msg;
  const auto pump_for = [&](double ms) {
    const auto from = Clock::now();
    while (MsSince(from) < ms) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
  };
  pump_for(1000);
  const double idle_worst = worst_ms.exchange(0);
  const int idle_over = over_frame.exchange(0);
  const auto load_start = Clock::now();
  loader.Begin(current_page, kPages);
  double current_ms = -1;
  double all_ms = -1;
  while (all_ms < 0 && MsSince(load_start) < 60000) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (current_ms < 0 && host.PageIconed(current_page)) current_ms = MsSince(load_start);
    if (host.iconed.size() == host.items.size() && host.pages_done.size() == kPages &&
        !loader.Pending() && worker.PendingTasks() == 0) {
      all_ms = MsSince(load_start);
    }
  }
  stop = true;
  prober.join();
  DestroyWindow(probe);

  std::printf("items: %d on %d pages, current page %d\n", kPages * kPerPage, kPages, current_page);
  std::printf("current page iconed: %.1f ms\n", current_ms);
  std::printf("all pages iconed: %.1f ms (the schedule itself waits 3000 ms + 500 ms per page)\n", all_ms);
  std::printf("longest main-thread stall while loading: %.1f ms; replies over 16 ms: %d\n",
              worst_ms.load(), over_frame.load());
  std::printf("the same over one idle second before: %.1f ms; over 16 ms: %d\n", idle_worst, idle_over);
  RemoveFolder(folder);
  return all_ms < 0 ? 1 : 0;
}

}  // namespace
}  // namespace nimbril

int wmain(int argc, wchar_t** argv) {
  const int page = argc > 1 ? std::clamp(_wtoi(argv[1]), 0, 8) : 0;
  return nimbril::Run(page);
}
