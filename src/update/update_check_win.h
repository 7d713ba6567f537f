#pragma once
// The launcher's update check: once, a second after start (`tmu`), and whenever the
// user asks ("Online Update"). Each check downloads the update text on its own
// thread; the answer comes back to the user-interface thread through a
// message-only window, so the launcher never waits for the network.
#include <windows.h>

#include <map>
#include <memory>

#include "menus/update_check_entry.h"
#include "toolkit/host/bound_window_win.h"
#include "toolkit/timer.h"
#include "update/http_get_win.h"
#include "view/launcher_state.h"

namespace nimbril {

enum class UpdateCheckKind : int { kAutomatic = 1, kRequestedByUser = 2 };

class UpdateCheck final : public UpdateCheckEntry {
 public:
  static constexpr std::uint32_t kFirstCheckDelayMs = 1000;

  // `owner` owns the boxes and the pages opened; `state` tells when closing began.
  UpdateCheck(HWND owner, const LauncherState& state);
  // Abandons every check still running.
  ~UpdateCheck() override;
  UpdateCheck(const UpdateCheck&) = delete;
  UpdateCheck& operator=(const UpdateCheck&) = delete;

  // Arms `tmu` when `AutoCheckNewVersion` is on.
  void StartTimer();
  // Starts one check; nothing when the update server is no https address.
  void StartUpdateCheck(UpdateCheckKind kind);
  // "Online Update".
  bool Available() const override { return true; }
  void Update1Click() override { StartUpdateCheck(UpdateCheckKind::kRequestedByUser); }

  // Checks started and not answered yet.
  std::size_t RunningChecks() const { return checks_.size(); }

 private:
  friend class host::BoundWindow<UpdateCheck>;
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

  void tmuTimer();
  void UpdateTextReceived(WPARAM check_id);

  HWND owner_;
  const LauncherState& state_;
  TXTimer tmu_;
  WPARAM next_check_id_ = 1;
  std::map<WPARAM, std::unique_ptr<TXHTTPGet>> checks_;
  host::BoundWindow<UpdateCheck> answers_{*this};
};

}  // namespace nimbril
