#include "activation/command_channel_win.h"

#include "activation/channel_rules.h"
#include "app/command_text.h"
#include "base/callback_guard.h"

namespace nimbril {
namespace {

bool PathExistsOnDisk(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A regular file, not a link or junction, of a size a picture may have.
bool IsPlainFileOfPictureSize(const std::wstring& file) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) return false;
  if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) {
    return false;
  }
  const unsigned long long size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return size > 0 && size <= kMaxBlurOverBytes;
}

// The hand-over folder itself must be a real folder, not a link somewhere else.
bool IsPlainFolder(const std::wstring& folder) {
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

std::wstring HandOverFolder() {
  wchar_t buffer[MAX_PATH + 2] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
  if (length == 0 || length > MAX_PATH + 1) return L"";
  std::wstring folder(buffer, length);
  if (folder.back() != L'\\') folder += L'\\';
  return folder + L"Nimbril\\";
}

void CommandChannel::Receive(std::string_view bytes) {
  Command command = ClassifyCommand(DecodeCommandText(bytes));
  if (!queue_.Push(std::move(command))) return;  // a flood loses what does not fit
  PostRun();
}

void CommandChannel::Resume() {
  if (!queue_.empty()) PostRun();
}

void CommandChannel::PostRun() {
  if (!run_posted_ && PostMessageW(window_, kMsgRunChannelCommands, 0, 0)) run_posted_ = true;
}

bool CommandChannel::HandleMessage(UINT msg, WPARAM wp, LPARAM, LRESULT* result) {
  if (msg == kMsgRunChannelCommands) {
    run_posted_ = false;
    if (actions_.ReadyForCommands()) GuardCallback([this] { RunBatch(); });
    *result = 0;
    return true;
  }
  if (msg == WM_TIMER && wp == kChannelIconTimerId) {
    const bool more = GuardCallback([this] { return actions_.ContinueNewItemIcons(); }, false);
    if (!more) KillTimer(window_, kChannelIconTimerId);
    *result = 0;
    return true;
  }
  return false;
}

void CommandChannel::RunBatch() {
  const std::vector<Command> batch = queue_.TakeBatch(kCommandBatchSize);
  // Later batches come after whatever was posted meanwhile (a toggle, a paint).
  if (!queue_.empty()) PostRun();
  std::vector<std::wstring> paths;
  for (const Command& command : batch) {
    if (command.kind == CommandKind::kExit) {
      // Everything before it is in first.
      if (!paths.empty()) actions_.AddPathsFromChannel(paths);
      actions_.ExitFromChannel();
      return;
    }
    GuardCallback([&] { CarryOut(command, paths); });
  }
  if (!paths.empty()) {
    GuardCallback([&] { actions_.AddPathsFromChannel(paths); });
    if (GuardCallback([this] { return actions_.ContinueNewItemIcons(); }, false)) {
      SetTimer(window_, kChannelIconTimerId, kNewItemIconTurnMs, nullptr);
    }
  }
}

void CommandChannel::CarryOut(const Command& command, std::vector<std::wstring>& paths) {
  switch (command.kind) {
    case CommandKind::kShow:
      actions_.ShowFromChannel(false);
      break;
    case CommandKind::kShowWithTray:
      actions_.ShowFromChannel(true);
      break;
    case CommandKind::kOptions:
      actions_.OpenOptionsFromChannel();
      break;
    case CommandKind::kBlurOver:
      BlurOver(command.argument);
      break;
    case CommandKind::kAddPath:
      if (IsAcceptablePathToAdd(command.argument, PathExistsOnDisk)) paths.push_back(command.argument);
      break;
    case CommandKind::kExit:
      break;
  }
}

void CommandChannel::BlurOver(const std::wstring& file) {
  if (!IsPlainQualifiedPath(file) || !IsPlainFileOfPictureSize(file)) return;
  actions_.UseBlurredBackground(file);
  // Only the launcher's own hand-over folder is cleaned up: any other file is the
  // sender's, and the launcher never deletes a user's files on request.
  const std::wstring folder = HandOverFolder();
  if (IsDeletableHandOverFile(file, folder) && IsPlainFolder(folder)) DeleteFileW(file.c_str());
}

}  // namespace nimbril
