#pragma once
// The receiving end of WM_COPYDATA: texts from further starts of the program and
// from the Explorer context-menu entries. A sender is answered at once; its order
// waits in a bounded queue and is carried out a batch at a time from a posted
// message, so that toggles and other messages get their turn between batches.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "activation/channel_rules.h"
#include "activation/command_queue.h"

namespace nimbril {

// What the orders do to the launcher.
class ChannelActions {
 public:
  virtual ~ChannelActions() = default;
  // False while the launcher is still being made: orders wait in the queue.
  virtual bool ReadyForCommands() const = 0;
  virtual void ShowFromChannel(bool with_tray_icon) = 0;
  virtual void ExitFromChannel() = 0;
  virtual void OpenOptionsFromChannel() = 0;
  // A picture already checked to be a regular file of bounded size.
  virtual void UseBlurredBackground(const std::wstring& picture) = 0;
  // Paths already checked; one layout and one save for all of them.
  virtual void AddPathsFromChannel(const std::vector<std::wstring>& paths) = 0;
  // New items' icons that wait for room; true while some still wait.
  virtual bool ContinueNewItemIcons() = 0;
};

inline constexpr UINT kMsgRunChannelCommands = WM_APP + 21;
inline constexpr UINT_PTR kChannelIconTimerId = 0x7A12;
inline constexpr UINT kNewItemIconTurnMs = 50;

class CommandChannel {
 public:
  CommandChannel(HWND window, ChannelActions& actions) : window_(window), actions_(actions) {}

  // WM_COPYDATA: copies and classifies the bytes (only those given), queues the order.
  void Receive(std::string_view bytes);
  // The launcher became ready: carries out what waited.
  void Resume();
  // The posted message and the icon timer; true when handled.
  [[nodiscard]] bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

 private:
  void PostRun();
  void RunBatch();
  void CarryOut(const Command& command, std::vector<std::wstring>& paths);
  void BlurOver(const std::wstring& file);

  HWND window_;
  ChannelActions& actions_;
  CommandQueue queue_{kMaxQueuedCommands};
  bool run_posted_ = false;
};

// The folder a sender leaves hand-over pictures in: the temporary folder's
// "Nimbril\" (ends with a backslash; empty when there is no temporary folder).
std::wstring HandOverFolder();

}  // namespace nimbril
