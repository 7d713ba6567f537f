#include "dialogs/backup_restore_win.h"

#include <commctrl.h>

#include "app/language.h"
#include "app/message_box.h"
#include "backup/backup_choices.h"
#include "base/callback_guard.h"
#include "dialogs/dialog_font_win.h"

namespace nimbril::dialogs {
namespace {

// The frame's margins around the list: left, top, right, bottom.
constexpr int kMarginLeft = 25;
constexpr int kMarginTop = 45;
constexpr int kMarginRight = 25;
constexpr int kMarginBottom = 60;
constexpr int kItemHeight = 19;
constexpr int kButtonHeight = 22;
constexpr int kCreateButtonWidth = 130;
constexpr int kEntryButtonWidth = 80;
constexpr int kButtonGap = 8;
constexpr UINT_PTR kListKeysSubclass = 1;

constexpr wchar_t kCreateCaption[] = L"Create New Backup";
constexpr wchar_t kDeleteCaption[] = L"Delete";
constexpr wchar_t kRestoreCaption[] = L"Restore";
constexpr wchar_t kConfirmRestoreText[] = L"Restore the backup \"%s\"?";
constexpr wchar_t kConfirmRestoreDetail[] =
    L"The current arrangement is kept as a backup first, then Nimbril restarts with the restored one.";

HWND MakeControl(HWND parent, const wchar_t* window_class, DWORD style, int id) {
  return CreateWindowExW(0, window_class, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

bool TfrmKXBackupRestore::Create() {
  return TfrmCloseAni::Create(kBackupRestoreWidth, kBackupRestoreHeight, Translate(kBackupRestoreCaption));
}

void TfrmKXBackupRestore::FormCreate() {
  TfrmShowSettingBase::FormCreate();
  CreateControls();
  TranslateCaptions();
  RECT client{};
  GetClientRect(hwnd(), &client);
  PlaceControls(client.right, client.bottom);
  FillList();
}

void TfrmKXBackupRestore::CreateControls() {
  font_ = SystemDialogFont();
  lbox_ = MakeControl(hwnd(), L"LISTBOX",
                      WS_VSCROLL | WS_TABSTOP | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, kIdBackupList);
  create_button_ = MakeControl(hwnd(), L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, kIdCreateBackup);
  delete_button_ = MakeControl(hwnd(), L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON | WS_DISABLED, kIdDeleteBackup);
  restore_button_ = MakeControl(hwnd(), L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON | WS_DISABLED, kIdRestoreBackup);
  for (HWND control : {lbox_, create_button_, delete_button_, restore_button_}) {
    if (control && font_) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  }
  if (lbox_) {
    SendMessageW(lbox_, LB_SETITEMHEIGHT, 0, kItemHeight);
    SetWindowSubclass(lbox_, &ListKeysProc, kListKeysSubclass, reinterpret_cast<DWORD_PTR>(this));
  }
}

void TfrmKXBackupRestore::PlaceControls(int client_width, int client_height) {
  const int list_width = std::max(0, client_width - kMarginLeft - kMarginRight);
  const int list_height = std::max(0, client_height - kMarginTop - kMarginBottom);
  if (lbox_) MoveWindow(lbox_, kMarginLeft, kMarginTop, list_width, list_height, TRUE);
  const int button_top = client_height - kMarginBottom + (kMarginBottom - kButtonHeight) / 2;
  const int restore_left = client_width - kMarginRight - kEntryButtonWidth;
  if (create_button_) MoveWindow(create_button_, kMarginLeft, button_top, kCreateButtonWidth, kButtonHeight, TRUE);
  if (restore_button_) MoveWindow(restore_button_, restore_left, button_top, kEntryButtonWidth, kButtonHeight, TRUE);
  if (delete_button_) {
    MoveWindow(delete_button_, restore_left - kButtonGap - kEntryButtonWidth, button_top, kEntryButtonWidth,
               kButtonHeight, TRUE);
  }
}

void TfrmKXBackupRestore::TranslateCaptions() {
  const std::wstring caption = Translate(kBackupRestoreCaption);
  WindowFrame1().SetTitle(caption);
  if (hwnd()) SetWindowTextW(hwnd(), caption.c_str());
  if (create_button_) SetWindowTextW(create_button_, Translate(kCreateCaption).c_str());
  if (delete_button_) SetWindowTextW(delete_button_, Translate(kDeleteCaption).c_str());
  if (restore_button_) SetWindowTextW(restore_button_, Translate(kRestoreCaption).c_str());
}

void TfrmKXBackupRestore::FormShow() {
  TfrmShowSettingBase::FormShow();
  if (lbox_) SetFocus(lbox_);
}

bool TfrmKXBackupRestore::FormMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  switch (msg) {
    case WM_COMMAND:
      if (lp == 0) return false;
      OnCommand(LOWORD(wp), HIWORD(wp));
      *result = 0;
      return true;
    case WM_SIZE:
      PlaceControls(LOWORD(lp), HIWORD(lp));
      return false;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lp);
      info->ptMinTrackSize.x = kBackupRestoreMinWidth;
      info->ptMinTrackSize.y = kBackupRestoreMinHeight;
      *result = 0;
      return true;
    }
    default:
      return false;
  }
}

LRESULT CALLBACK TfrmKXBackupRestore::ListKeysProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                                   DWORD_PTR self) noexcept {
  if (msg == WM_GETDLGCODE) return DefSubclassProc(hwnd, msg, wp, lp) | DLGC_WANTALLKEYS;
  if (msg == WM_KEYDOWN && (wp == VK_ESCAPE || wp == VK_RETURN)) {
    auto* form = reinterpret_cast<TfrmKXBackupRestore*>(self);
    GuardCallback([&] {
      if (wp == VK_RETURN) {
        form->HudButton3Click();
      } else {
        form->WindowFrame1CloseClick(form->WindowFrame1());
      }
    });
    return 0;
  }
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, &ListKeysProc, kListKeysSubclass);
  return DefSubclassProc(hwnd, msg, wp, lp);
}

void TfrmKXBackupRestore::OnCommand(int id, int code) {
  switch (id) {
    case kIdBackupList:
      if (code == LBN_SELCHANGE) lboxChange();
      if (code == LBN_DBLCLK) HudButton3Click();
      break;
    case kIdCreateBackup:
      if (code == BN_CLICKED) HudButton1Click();
      break;
    case kIdDeleteBackup:
      if (code == BN_CLICKED) HudButton2Click();
      break;
    case kIdRestoreBackup:
      if (code == BN_CLICKED) HudButton3Click();
      break;
    default:
      break;
  }
}

void TfrmKXBackupRestore::FillList() {
  if (!lbox_) return;
  const int remembered = SelectedIndex();
  entries_ = BackupListEntries(ListBackupFolder(backups_.Places().backup_folder));
  SendMessageW(lbox_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(lbox_, LB_RESETCONTENT, 0, 0);
  for (const std::wstring& entry : entries_) {
    SendMessageW(lbox_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
  }
  SendMessageW(lbox_, LB_SETCURSEL, static_cast<WPARAM>(ClampBackupSelection(remembered, entries_.size())), 0);
  SendMessageW(lbox_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(lbox_, nullptr, TRUE);
  lboxChange();
}

void TfrmKXBackupRestore::lboxChange() { EnableEntryButtons(); }

void TfrmKXBackupRestore::EnableEntryButtons() {
  const bool selected = SelectedIndex() >= 0;
  if (delete_button_) EnableWindow(delete_button_, selected);
  if (restore_button_) EnableWindow(restore_button_, selected);
}

int TfrmKXBackupRestore::SelectedIndex() const {
  if (!lbox_) return -1;
  const LRESULT index = SendMessageW(lbox_, LB_GETCURSEL, 0, 0);
  return index == LB_ERR || index >= static_cast<LRESULT>(entries_.size()) ? -1 : static_cast<int>(index);
}

std::wstring TfrmKXBackupRestore::SelectedFile() const {
  const int index = SelectedIndex();
  if (index < 0) return {};
  return backups_.Places().backup_folder + entries_[static_cast<std::size_t>(index)] + std::wstring(kBackupExtension);
}

void TfrmKXBackupRestore::HudButton1Click() {
  (void)backups_.MakeBackup(/*automatic=*/false);  // a failed copy shows as no new entry
  FillList();
  if (lbox_) SetFocus(lbox_);
}

void TfrmKXBackupRestore::HudButton2Click() {
  const std::wstring file = SelectedFile();
  if (file.empty()) return;
  (void)DeleteFileW(file.c_str());  // the list shows what is on disk
  FillList();
  if (lbox_) SetFocus(lbox_);
}

void TfrmKXBackupRestore::HudButton3Click() {
  const int index = SelectedIndex();
  if (index < 0) return;
  const std::wstring name = entries_[static_cast<std::size_t>(index)];
  const std::wstring file = SelectedFile();
  const std::wstring question =
      WithBackupName(Translate(kConfirmRestoreText), name) + L"\r\n\r\n" + Translate(kConfirmRestoreDetail);
  if (ShowMessageBox(question, kMessageConfirm) != kMessageBoxOk) return;
  // A restore that restarts does not come back; one that was refused leaves the
  // dialog open on what is on disk now (the kept copy included).
  (void)backups_.RestoreBackup(file, /*restart=*/true);
  if (hwnd()) {
    FillList();
    if (lbox_) SetFocus(lbox_);
  }
}

}  // namespace nimbril::dialogs
