/*
 * Carries out a click on a shortcut: the use is counted, the worker gets the item's id, the page
 * is arranged by usage and the launcher is hidden. StartItem and StartSearchResult share the first
 * and last steps and differ in how they arrange and in closing the folder panel. The hide runs
 * either at once or from the one-shot timer tm_hide_, which a new start sets afresh.
 */
#include "view/item_starter_win.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/launcher_settings.h"
#include "app/settings_values.h"
#include "base/callback_guard.h"
#include "items/item_data.h"
#include "items/items_store.h"
#include "usage/usage_files_win.h"
#include "usage/usage_log.h"
#include "worker/background_worker_win.h"
#include "worker/task_names.h"

namespace nimbril {
namespace {
constexpr std::uint32_t kHideAfterEffectMs = 100;
}  // namespace

bool LauncherArrangeHost::LauncherShowing() const { return IsWindowVisible(window_) != FALSE; }

void LauncherArrangeHost::SaveItemsIfModified() {
  (void)store_.SaveItemsIfModified();  // a failure keeps the mark: the next save retries
}

// Zero means hide at once and is returned only when the effect is off. A duration of 0.25 s gives
// 250 + 100 = 350 ms; a negative one counts as 0 and gives 100.
std::uint32_t HideDelayAfterStartMs(const LauncherSettings& settings) {
  if (!settings.EnabledClickScaleAni) return 0;
  const double effect_ms = std::round(static_cast<double>(settings.ClickScaleAniDur) * 1000.0);
  return static_cast<std::uint32_t>(std::max(0.0, effect_ms)) + kHideAfterEffectMs;
}

ItemStarter::ItemStarter(HWND window, UsageLog& usage, BackgroundWorker* worker, PageArranger& arranger,
                         const OverlayState& overlays, FolderClose& folders, LauncherControl& launcher,
                         TimerHost* timers)
    : window_(window),
      usage_(usage),
      worker_(worker),
      arranger_(arranger),
      overlays_(overlays),
      folders_(folders),
      launcher_(launcher),
      tm_hide_(timers) {
  tm_hide_.Name = L"tmHideAfterStart";
  tm_hide_.SetEnabled(false);
  tm_hide_.SetOnTimer([this](TXTimer& timer) {
    // Switched off first, which makes the timer fire once per start.
    timer.SetEnabled(false);
    if (IsWindowVisible(window_)) launcher_.HideLauncher();
  });
}

void ItemStarter::CountAndHandOver(const TscItemData& item) {
  GuardCallback([&] { (void)usage_.RecordUse(item.path, LocalDateSerialNow()); });
  // The task finds the item again by its id, so a deletion meanwhile leaves
  // nothing dangling; an unknown task name starts nothing.
  if (worker_) (void)worker_->StartBackgroundTask(kTaskOpenShortcut, std::to_wstring(item.id));
}

void ItemStarter::StartItem(TscItemData& item, bool ctrl) {
  if (item.isFolder) return;
  CountAndHandOver(item);
  // Tested before CloseFolderIfAsked, because closing the panel may change the answer: a start
  // from an open folder leaves the page order alone.
  if (!overlays_.FolderOpen()) GuardCallback([&] { arranger_.ArrangeAfterStart(item); });
  CloseFolderIfAsked();
  HideAfterStart(ctrl);
}

void ItemStarter::StartSearchResult(TscItemData& item, bool ctrl) {
  if (item.isFolder) return;
  CountAndHandOver(item);
  if (!overlays_.FolderOpen()) GuardCallback([&] { arranger_.ArrangeAfterSearchStart(item); });
  HideAfterStart(ctrl);
}

void ItemStarter::CloseFolderIfAsked() {
  if (overlays_.FolderOpen() && CurrentSettings().AutoCloseUpFolderAfterClick) folders_.CloseOpenFolder();
}

void ItemStarter::HideAfterStart(bool ctrl) {
  // Ctrl keeps the launcher open for starting several items; on the desktop it stays.
  if (ctrl || CurrentSettings().IsDeskMode) return;
  const std::uint32_t delay = HideDelayAfterStartMs(CurrentSettings());
  if (delay == 0) {
    // Drops a hide still waiting from an earlier start, made while the effect was on.
    tm_hide_.SetEnabled(false);
    launcher_.HideLauncher();
    return;
  }
  // Off and on again, so the wait is counted from the latest start.
  tm_hide_.SetEnabled(false);
  tm_hide_.SetInterval(delay);
  tm_hide_.SetEnabled(true);
}

void SetAutoArrangeIconsByUsage(bool value, PageArranger& arranger, int current_page) {
  // An unchanged value is neither saved nor followed by a new arrangement; switching off leaves
  // the icons where they are.
  if (CurrentSettings().AutoArrangeIconsByUsage == value) return;
  (void)SaveSetting(setting::AutoArrangeIconsByUsage, value);  // in force even if unsaved
  if (value) arranger.ArrangePage(current_page, true, true);
}

}  // namespace nimbril
