/*
 * Owns the open dialogs in one static keeper and puts off their deletion. KeepDialog stores a
 * dialog in the open list; ReleaseDialog moves it to the released list and starts a 10 ms timer,
 * whose handler empties that list. Lookup and count read the open list alone, so a dialog stops
 * counting at its release, before it is destroyed.
 */
#include "dialogs/dialog_keeper_win.h"

#include <algorithm>
#include <vector>

#include "base/callback_guard.h"
#include "dialogs/close_ani_form_win.h"
#include "toolkit/timer.h"

namespace nimbril::dialogs {
namespace {

constexpr std::uint32_t kReleaseDelayMs = 10;

struct Keeper {
  std::vector<std::unique_ptr<TfrmCloseAni>> open;
  std::vector<std::unique_ptr<TfrmCloseAni>> released;
  TXTimer release_timer;

  Keeper() {
    release_timer.SetEnabled(false);
    release_timer.SetInterval(kReleaseDelayMs);
    release_timer.SetOnTimer([this](TXTimer& timer) {
      // Switched off before the deletions, so a release made by a destructor can arm the timer
      // again.
      timer.SetEnabled(false);
      // Moved out first: a destructor that opens or releases a dialog finds the lists whole.
      std::vector<std::unique_ptr<TfrmCloseAni>> doomed;
      doomed.swap(released);
      GuardCallback([&] { doomed.clear(); });
    });
  }
};

Keeper& TheKeeper() {
  static Keeper keeper;
  return keeper;
}

}  // namespace

TfrmCloseAni& KeepDialog(std::unique_ptr<TfrmCloseAni> dialog) {
  Keeper& keeper = TheKeeper();
  keeper.open.push_back(std::move(dialog));
  return *keeper.open.back();
}

void ReleaseDialog(TfrmCloseAni& dialog) noexcept {
  GuardCallback([&] {
    Keeper& keeper = TheKeeper();
    auto it = std::find_if(keeper.open.begin(), keeper.open.end(),
                           [&](const auto& kept) { return kept.get() == &dialog; });
    if (it == keeper.open.end()) return;
    // Ownership moves out before the erase, which would otherwise destroy the dialog while its own
    // handler may still be running.
    keeper.released.push_back(std::move(*it));
    keeper.open.erase(it);
    keeper.release_timer.SetEnabled(true);
  });
}

// Compares addresses and never reads through the pointer.
bool IsDialogKept(const TfrmCloseAni* dialog) noexcept {
  const Keeper& keeper = TheKeeper();
  return std::any_of(keeper.open.begin(), keeper.open.end(), [&](const auto& kept) { return kept.get() == dialog; });
}

std::size_t OpenDialogCount() noexcept { return TheKeeper().open.size(); }

}  // namespace nimbril::dialogs
