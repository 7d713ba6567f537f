// Icon loading as the launcher does it after start: 315 items on nine pages whose
// icons are already cached, laid out by the launcher's own page grid in a
// full-screen window, the current page loaded at once and the others staggered.
// Reports the time from the items' load to the current page and to all pages having
// their pictures (in the scene, not just decoded), the longest time the main thread
// kept a message waiting meanwhile (measured by a second thread sending messages to a
// window of the main thread) and the slowest frame drawn and presented.
//   bench_icons [current page]
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/launcher_settings.h"
#include "base/handles_win.h"
#include "items/icon_compose.h"
#include "items/item_data.h"
#include "items/item_loader.h"
#include "items/items_document.h"
#include "toolkit/host/window_scene_host_win.h"
#include "toolkit/image_codec_win.h"
#include "toolkit/scene/image_node.h"
#include "view/item_scene.h"
#include "view/launcher_grid.h"
#include "view/launcher_icons_win.h"

namespace nimbril {
namespace {

using Clock = std::chrono::steady_clock;
// Nine pages of 35 make the 315 items; the files, the XML and the closing report are all derived
// from these two constants.
constexpr int kPages = 9;
constexpr int kPerPage = 35;
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The process id in the name keeps two runs at the same time apart. The result ends with a
// backslash, so callers append names directly. A subfolder added here also has to be added to the
// list in RemoveFolder.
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

// Deletes the PNG files in Icons and in the folder itself, then the directories.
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
  // The empty name stands for the folder itself and has to come last, because RemoveDirectoryW
  // removes only empty directories. If any other file remains in one, that directory and the
  // folder stay on disk.
  for (const wchar_t* sub : {L"Icons", L"Links", L"Res", L"Folders", L"Backup", L""}) {
    RemoveDirectoryW((folder + sub).c_str());
  }
}

// A 256 px icon with some detail, as extracted icons are.
raster::SharedBitmap MakeIcon(int seed) {
  raster::Bitmap icon(256, 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      // Red changes with x and green with y, and both are shifted by the seed, so neighbouring
      // items get different pictures. Seed 1 gives 0xFF080800 at (1, 1): red is 7 + 1, green 3 +
      // 5. Sums wrap at 256.
      icon.At(x, y) = raster::Premultiply(0xFF000000u | static_cast<std::uint32_t>((x * 7 + seed) & 0xFF) << 16 |
                                          static_cast<std::uint32_t>((y * 3 + seed * 5) & 0xFF) << 8);
    }
  }
  return raster::SharedBitmap::Publish(std::move(icon));
}

raster::SharedBitmap Solid(int size, raster::Pixel p) {
  raster::Bitmap b(size, size);
  b.Fill(p);
  return raster::SharedBitmap::Publish(std::move(b));
}

std::string ItemsXml() {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<shortcuts>";
  // Division gives the page and the remainder the slot: item 36 goes to page 1, index 1. The file
  // names in the paths must match those under which Run stores the icons, such as program36.exe.
  for (int i = 0; i < kPages * kPerPage; ++i) {
    xml += "<item text=\"Program " + std::to_string(i) + "\" path=\"C:\\Programs\\program" + std::to_string(i) +
           ".exe\" page=\"" + std::to_string(i / kPerPage) + "\" index=\"" + std::to_string(i % kPerPage) + "\"/>";
  }
  return xml + "</shortcuts>";
}

// The launcher's scene in a window of its own.
class BenchWindow {
 public:
  bool Create() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &BenchWindow::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"NimbrilBenchIcons";
    RegisterClassW(&wc);
    // Passes `this` along, so that Proc can find its object from WM_NCCREATE on.
    window_.reset(CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"bench_icons", WS_POPUP, 0, 0,
                                  kScreenWidth, kScreenHeight, nullptr, nullptr, wc.hInstance, this));
    // The host is attached only once the window exists; messages sent during creation are handled
    // by the default procedure.
    return window_ && host_.Attach(window_.get());
  }
  host::WindowSceneHost& Host() { return host_; }
  HWND hwnd() const { return window_.get(); }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    // Stores the object's address with the window. A message that comes before this one finds a
    // null pointer and falls through to DefWindowProcW.
    if (msg == WM_NCCREATE) {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    }
    auto* self = reinterpret_cast<BenchWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    LRESULT result = 0;
    // The host decides first; only what it doesn't handle goes on to the default procedure.
    if (self && self->host_.Window() && self->host_.HandleMessage(msg, wp, lp, &result)) return result;
    return DefWindowProcW(hwnd, msg, wp, lp);
  }

  // Declared before window_ and so destroyed after it, because messages sent while the window is
  // being destroyed still reach this host through Proc.
  host::WindowSceneHost host_;
  UniqueWindow window_;
};

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcW(hwnd, msg, wp, lp);
}

int Run(int current_page) {
  // Declared first, so the apartment outlives the window, the grid and the icon loader below.
  ComApartment com;
  const std::wstring folder = TempFolder();
  for (int i = 0; i < kPages * kPerPage; ++i) {
    const std::wstring name = L"program" + std::to_wstring(i) + L".exe";
    // The file name is the program's name plus .png, program0.exe.png for instance, which is how
    // the cached icon is found for an item with that path.
    if (!SavePng(MakeIcon(i).View(), folder + L"Icons\\" + name + L".png")) return 1;
  }

  // What one picture costs a worker: decoding the cached PNG and fitting it.
  const auto decode_start = Clock::now();
  // Averages over the 35 icons of page 0, so that a single slow read carries little weight.
  for (int i = 0; i < kPerPage; ++i) {
    const raster::Bitmap icon = LoadPicture(folder + L"Icons\\program" + std::to_wstring(i) + L".exe.png");
    (void)Resample(icon.View(), 60, 60);
  }
  const double decode_ms = MsSince(decode_start) / kPerPage;
  // The page task's body alone, as a worker runs it, without the hand-over.
  std::vector<PageEntryFacts> page_facts(kPerPage);
  for (int i = 0; i < kPerPage; ++i) {
    page_facts[static_cast<std::size_t>(i)].shortcut = {static_cast<std::uint64_t>(i + 1), L"",
                                                        L"C:\\Programs\\program" + std::to_wstring(i) + L".exe"};
  }
  const IconFolders bench_folders{folder + L"Icons\\", folder + L"Links\\", folder + L"Res\\"};
  const auto body_start = Clock::now();
  // The callback drops each picture at once, so this measures finding and decoding alone. The stop
  // function is left empty, so the loop runs through the whole page.
  LoadPageIcons(page_facts, {bench_folders, folder + L"Folders\\", {}}, [](ItemPicture) {}, {});
  const double body_ms = MsSince(body_start);

  BenchWindow window;
  if (!window.Create()) return 1;
  scene::Scene& scene = window.Host().GetScene();
  LauncherSettings settings;
  settings.DefPageIndex = current_page;
  const NoOverlays overlays;
  LauncherGrid grid(scene, settings, overlays);
  // The `loading` picture doubles as a marker: further down, an item that still shows it counts as
  // not having its icon.
  const ItemPictures pictures{Solid(64, 0xFF505050u), Solid(120, 0x60000000u), Solid(128, 0xFF303030u)};
  grid.SetItemPictures(pictures);
  grid.SetClientSize(kScreenWidth, kScreenHeight);
  ItemsDocument document;
  if (!document.Parse(ItemsXml())) return 1;
  ItemList items;
  LauncherIcons icons(items, scene, pictures, [] {},
                      {{folder + L"Icons\\", folder + L"Links\\", folder + L"Res\\"}, folder + L"Folders\\",
                       folder + L"Backup\\"});
  if (!icons.Create()) return 1;
  // The first frame after the load draws the whole new grid; the others draw icons.
  double first_frame_ms = -1;
  double slowest_frame_ms = 0;
  bool loading = false;
  // Render and present times arrive in seconds: 0.004 and 0.002 make a frame of 6 ms. Frames drawn
  // before `loading` is set also go into slowest_frame_ms, which is why that is zeroed when the
  // load begins.
  window.Host().on_frame_timing = [&](double render_s, double present_s) {
    const double ms = (render_s + present_s) * 1000.0;
    if (loading && first_frame_ms < 0) {
      first_frame_ms = ms;
    } else {
      slowest_frame_ms = std::max(slowest_frame_ms, ms);
    }
  };
  ShowWindow(window.hwnd(), SW_SHOW);

  WNDCLASSW wc{};
  wc.lpfnWndProc = ProbeProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"NimbrilBenchProbe";
  RegisterClassW(&wc);
  // A message-only window is never shown. It belongs to this thread, so a message sent from
  // another thread is answered only when this thread next fetches messages.
  HWND probe = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);

  std::atomic<bool> stop{false};
  std::atomic<double> worst_ms{0};
  std::atomic<int> over_frame{0};
  std::thread prober([&] {
    while (!stop) {
      const auto sent = Clock::now();
      DWORD_PTR result = 0;
      // WM_NULL does nothing at the receiver, so the time until the reply is the time the main
      // thread took to get to it. The limit of 5000 ms also caps what a single sample can show.
      SendMessageTimeoutW(probe, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
      const double latency = MsSince(sent);
      // 16 ms is about one frame at 60 Hz; slower replies are counted in addition to the worst one
      // being kept.
      if (latency > 16.0) ++over_frame;
      if (latency > worst_ms.load()) worst_ms = latency;
      Sleep(2);
    }
  });

  MSG msg;
  // Pumps for at least the given time. Each wait ends after 5 ms even without input, so the clock
  // is checked regularly, and the inner loop empties the queue before the next wait.
  const auto pump_for = [&](double ms) {
    const auto from = Clock::now();
    while (MsSince(from) < ms) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
  };
  // Idle first, so the figures show what loading adds to the system's own latency.
  pump_for(1000);
  // exchange reads the figure and resets it in one step, so the idle phase doesn't leak into the
  // figures for loading.
  const double idle_worst = worst_ms.exchange(0);
  const int idle_over = over_frame.exchange(0);
  slowest_frame_ms = 0;
  loading = true;

  // LoadItems as the launcher runs it, then the icons.
  const auto load_start = Clock::now();
  // The scene changes up to EndUpdate form one batch. Inside it the order matters: the metrics are
  // computed from the document before the capacity and the page count are asked for, and each page
  // has its layer before the items are laid out.
  scene.BeginUpdate();
  grid.ComputeGridMetrics(document);
  grid.SetCurrentPage(current_page);
  // The items in this XML contain no folders, so one fixed GUID is enough for the supplier.
  ItemLoadContext context{document, [] { return std::wstring(L"{00000000-0000-0000-0000-000000000000}"); }, &grid};
  LoadRootItems(context, static_cast<std::size_t>(grid.ItemCapacity()), items);
  for (int i = 0; i < grid.PageCount(); ++i) grid.CreatePageLayer(i);
  grid.LayoutItems(items, document);
  grid.GoToPage(current_page, false);
  scene.EndUpdate();
  const double layout_ms = MsSince(load_start);
  const double layout_stall = worst_ms.exchange(0);
  // Starts the icon loading only when the items have their places, and names the page that is to
  // come first.
  icons.BeginLoading(grid.CurrentPage(), grid.PageCount());

  // True only if each item of the page has its scene objects and no longer shows the `loading`
  // picture. One item still waiting is enough for false; a page without items counts as done.
  const auto page_iconed = [&](int page) {
    for (const auto& e : items) {
      if (e.item->page != page) continue;
      const ItemScene* objects = SceneOf(*e.item);
      if (!objects || objects->IconImage->Bitmap() == pictures.loading) return false;
    }
    return true;
  };
  const auto all_iconed = [&] {
    for (int p = 0; p < grid.PageCount(); ++p) {
      if (!page_iconed(p)) return false;
    }
    return true;
  };
  // Asks the opposite question for the first-icon time: one item of the page with its picture is
  // enough.
  const auto any_iconed = [&](int page) {
    for (const auto& e : items) {
      const ItemScene* objects = SceneOf(*e.item);
      if (e.item->page == page && objects && objects->IconImage->Bitmap() != pictures.loading) return true;
    }
    return false;
  };
  double first_ms = -1;
  double current_ms = -1;
  double all_ms = -1;
  // The main thread's own share: the longest single message it handled.
  double longest_dispatch_ms = 0;
  // Ends when all pages are done or after 60 seconds. In the latter case all_ms stays at -1, which
  // is printed as such and makes Run return 1.
  while (all_ms < 0 && MsSince(load_start) < 60000) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      const auto dispatch_start = Clock::now();
      DispatchMessageW(&msg);
      // Covers posted messages only: those sent by the probing thread are answered inside
      // PeekMessageW and don't enter this figure.
      longest_dispatch_ms = std::max(longest_dispatch_ms, MsSince(dispatch_start));
    }
    // The conditions are checked once per pass, after the queue is empty, so each time includes
    // the rest of the pass in which the icon appeared.
    if (first_ms < 0 && any_iconed(current_page)) first_ms = MsSince(load_start);
    if (current_ms < 0 && page_iconed(current_page)) current_ms = MsSince(load_start);
    // The pictures alone aren't enough: the loader must have nothing scheduled and the worker
    // nothing pending, so that the time covers the completions as well.
    if (all_iconed() && !icons.Loader().Pending() && icons.Worker().PendingTasks() == 0) {
      all_ms = MsSince(load_start);
    }
  }
  pump_for(200);  // the last frame drawn
  // The thread has to be stopped and joined before the window goes, as it sends to that window and
  // uses local variables of this function.
  stop = true;
  prober.join();
  DestroyWindow(probe);

  std::printf("items: %d on %d pages, current page %d, window %dx%d\n", kPages * kPerPage, kPages, current_page,
              kScreenWidth, kScreenHeight);
  std::printf("items loaded and laid out: %.1f ms (main thread held %.1f ms)\n", layout_ms, layout_stall);
  std::printf("one cached icon decoded and fitted: %.2f ms (one thread)\n", decode_ms);
  std::printf("a page's task body (resolve, decode, no fitting, no hand-over): %.1f ms\n", body_ms);
  std::printf("current page iconed: %.1f ms after the load began (its first icon after %.1f ms)\n", current_ms,
              first_ms);
  std::printf("all pages iconed: %.1f ms (the schedule itself waits 3000 ms + 500 ms per page)\n", all_ms);
  std::printf("longest main-thread stall while icons loaded: %.1f ms; replies over 16 ms: %d\n", worst_ms.load(),
              over_frame.load());
  std::printf("first frame of the new grid: %.1f ms; slowest frame after it while icons loaded: %.1f ms\n",
              first_frame_ms, slowest_frame_ms);
  std::printf("longest single message handled on the main thread meanwhile: %.1f ms\n", longest_dispatch_ms);
  std::printf("the same stall over one idle second before: %.1f ms; over 16 ms: %d\n", idle_worst, idle_over);
  // The loader is told to close before the items it works on are cleared, and the files are
  // removed last.
  icons.SetClosing();
  ClearItems(items, document);
  RemoveFolder(folder);
  return all_ms < 0 ? 1 : 0;
}

}  // namespace
}  // namespace nimbril

int wmain(int argc, wchar_t** argv) {
  // Page numbers are limited to 0 to 8, matching kPages: 12 becomes 8, and text that isn't a
  // number becomes 0.
  const int page = argc > 1 ? std::clamp(_wtoi(argv[1]), 0, 8) : 0;
  return nimbril::Run(page);
}
