#pragma once
// What a click on a shortcut does after the pointer part's share: the start is
// counted in au.ini, the worker starts the item by its id, the pages are arranged
// by usage, an open folder panel closes when the user asked for that, and the
// launcher hides once the click effect has played, unless Ctrl was held or the
// launcher is pinned to the desktop. The hide waits on a one-shot timer, so
// nothing else waits meanwhile.
#include <windows.h>

#include <cstdint>

#include "toolkit/timer.h"
#include "view/folder_close.h"
#include "view/item_start.h"
#include "view/launcher_control.h"
#include "view/overlay_state.h"
#include "view/page_arrange.h"

namespace nimbril {

class BackgroundWorker;
class ItemsStore;
class UsageLog;
struct LauncherSettings;

// The launcher window as arranging sees it: on screen or not, and its items file.
class LauncherArrangeHost final : public ArrangeHost {
 public:
  LauncherArrangeHost(HWND window, ItemsStore& store) : window_(window), store_(store) {}
  bool LauncherShowing() const override;
  void SaveItemsIfModified() override;

 private:
  HWND window_;
  ItemsStore& store_;
};

// How long the hide waits for the click effect: the effect's length and 100 ms,
// or nothing when the effect is off.
std::uint32_t HideDelayAfterStartMs(const LauncherSettings& settings);

class ItemStarter final : public ItemStart {
 public:
  // `worker` may be null (no worker could be made): then nothing is started.
  ItemStarter(HWND window, UsageLog& usage, BackgroundWorker* worker, PageArranger& arranger,
              const OverlayState& overlays, FolderClose& folders, LauncherControl& launcher,
              TimerHost* timers = DefaultTimerHost());
  ItemStarter(const ItemStarter&) = delete;
  ItemStarter& operator=(const ItemStarter&) = delete;

  void StartItem(TscItemData& item, bool ctrl) override;
  void StartSearchResult(TscItemData& item, bool ctrl) override;

  // A show drops a hide still waiting from an earlier start.
  void CancelPendingHide() { tm_hide_.SetEnabled(false); }
  TXTimer& HideTimer() { return tm_hide_; }

 private:
  // RecordUse, then the task "OpenShortcut" with the item's id.
  void CountAndHandOver(const TscItemData& item);
  void CloseFolderIfAsked();
  void HideAfterStart(bool ctrl);

  HWND window_;
  UsageLog& usage_;
  BackgroundWorker* worker_;
  PageArranger& arranger_;
  const OverlayState& overlays_;
  FolderClose& folders_;
  LauncherControl& launcher_;
  TXTimer tm_hide_;
};

// The menu command "Auto Arrange Icons By Usage": a changed value is saved, and
// switching it on arranges the current page by usage at once.
void SetAutoArrangeIconsByUsage(bool value, PageArranger& arranger, int current_page);

}  // namespace nimbril
