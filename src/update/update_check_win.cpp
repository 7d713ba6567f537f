/*
 * Runs update checks from start to answer. A check gets a number, its download posts that number
 * back to a hidden window, and the number finds the download again in `checks_`. DecideUpdate then
 * judges the text, and a message box or OpenUpdate may follow. Closing is tested before a check
 * starts, when its answer arrives and after the offer's box, since it may begin in between.
 */
#include "update/update_check_win.h"

#include <optional>
#include <string>

#include "app/language.h"
#include "app/message_box.h"
#include "app/paths.h"
#include "app/settings_values.h"
#include "app/version_win.h"
#include "base/callback_guard.h"
#include "base/window_class_win.h"
#include "update/update_address.h"
#include "update/update_offer_win.h"
#include "update/update_text.h"

namespace nimbril {
namespace {

constexpr wchar_t kAnswersClassName[] = L"NimbrilUpdateAnswers";
constexpr UINT kMsgUpdateTextReceived = WM_APP + 1;

HttpGetOptions DownloadOptions() {
  HttpGetOptions options;
  options.agent = L"Nimbril/" + ProgramVersionText();
  options.max_body_bytes = kMaxUpdateTextBytes;
  return options;
}

}  // namespace

UpdateCheck::UpdateCheck(HWND owner, const LauncherState& state) : owner_(owner), state_(state) {
  // Stays disarmed while the interval and handler are set; StartTimer is what arms it.
  tmu_.SetEnabled(false);
  tmu_.Name = L"tmu";
  tmu_.SetInterval(kFirstCheckDelayMs);
  tmu_.SetOnTimer([this](TXTimer&) { GuardCallback([this] { tmuTimer(); }); });

  const HINSTANCE instance = GetModuleHandleW(nullptr);
  if (RegisterWindowClass({kAnswersClassName, &UpdateCheck::WindowProc, 0, /*arrow_cursor=*/false, instance})) {
    (void)answers_.Create(0, kAnswersClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, instance);
  }
}

UpdateCheck::~UpdateCheck() {
  // The window goes before the downloads, so no answer can come in while the map is being cleared.
  answers_.Destroy();
  checks_.clear();  // each abandons its download
}

void UpdateCheck::StartTimer() {
  if (CurrentSettings().AutoCheckNewVersion) tmu_.SetEnabled(true);
}

void UpdateCheck::tmuTimer() {
  // Once per run: the timer never comes back.
  tmu_.SetEnabled(false);
  // TimerRegistry::Dispatch runs a copy of the handler, so the call in progress survives clearing
  // it here.
  tmu_.SetOnTimer(nullptr);
  tmu_.SetInterval(0);
  if (CurrentSettings().AutoCheckNewVersion) StartUpdateCheck(UpdateCheckKind::kAutomatic);
}

void UpdateCheck::StartUpdateCheck(UpdateCheckKind kind) {
  // Without the window no answer could be received, so no check starts.
  if (state_.closing || !answers_.get()) return;
  const std::optional<std::wstring> url = UpdateTextUrl(CurrentSettings().UpdateServer);
  if (!url) return;
  const WPARAM id = next_check_id_++;
  auto check = std::make_unique<TXHTTPGet>(answers_.get(), kMsgUpdateTextReceived, id);
  check->Tag = static_cast<int>(kind);
  if (!check->Start(*url, DownloadOptions())) return;
  // The download may already have posted its answer, but this thread handles that message only
  // when it next runs its message loop, so the entry is in the map by then.
  checks_.emplace(id, std::move(check));
}

LRESULT CALLBACK UpdateCheck::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  return host::BoundWindow<UpdateCheck>::WindowProc(hwnd, msg, wp, lp);
}

LRESULT UpdateCheck::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kMsgUpdateTextReceived) {
    UpdateTextReceived(wp);
    return 0;
  }
  return DefWindowProcW(answers_.get(), msg, wp, lp);
}

void UpdateCheck::UpdateTextReceived(WPARAM check_id) {
  const auto found = checks_.find(check_id);
  if (found == checks_.end()) return;
  // Taken out of the map before any box is shown: further answers may arrive meanwhile and change
  // `checks_`.
  const std::unique_ptr<TXHTTPGet> check = std::move(found->second);
  checks_.erase(found);
  if (state_.closing) return;

  const HttpGetResult download = check->TakeResult();
  // Only a whole answer of 200 counts: an error page is no update text.
  if (!download.completed || download.status != 200) return;
  const UpdateDecision decision = DecideUpdate(download.body, ProgramVersionText());
  switch (decision.verdict) {
    case UpdateVerdict::kFailed:
      return;
    case UpdateVerdict::kNoUpdate:
      // Only a check the user asked for reports that there is nothing new; an automatic one ends
      // silently.
      if (check->Tag == static_cast<int>(UpdateCheckKind::kRequestedByUser)) {
        ShowMessageBox(Translate(L"Already the newest version."), kMessageInfo);
      }
      return;
    case UpdateVerdict::kOffer:
      if (ShowMessageBox(Translate(L"New version was released,update online now?"), kMessageConfirm) ==
              kMessageBoxOk &&
          !state_.closing) {
        (void)OpenUpdate(owner_, decision.address, Paths().ProgramFolder);
      }
      return;
  }
}

}  // namespace nimbril
