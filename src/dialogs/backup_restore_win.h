#pragma once
// TfrmKXBackupRestore: the backup dialog. A list of the backups (oldest first, each
// name without ".vtb") and three buttons: "Create New Backup", "Delete" (at once)
// and "Restore" (after asking; the launcher restarts with the restored items). The
// list and buttons are system controls inside the HUD frame.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "backup/backups_win.h"
#include "base/handles_win.h"
#include "dialogs/show_setting_base_win.h"

namespace nimbril::dialogs {

inline constexpr wchar_t kBackupRestoreClass[] = L"TfrmKXBackupRestore";
inline constexpr wchar_t kBackupRestoreCaption[] = L"Nimbril Backup and Restore";
inline constexpr int kBackupRestoreWidth = 380;
inline constexpr int kBackupRestoreHeight = 450;
inline constexpr int kBackupRestoreMinWidth = 345;
inline constexpr int kBackupRestoreMinHeight = 170;

// Control identifiers, for the notifications and for tests that drive the dialog.
inline constexpr int kIdBackupList = 101;
inline constexpr int kIdCreateBackup = 102;
inline constexpr int kIdDeleteBackup = 103;
inline constexpr int kIdRestoreBackup = 104;

class TfrmKXBackupRestore final : public TfrmShowSettingBase {
 public:
  explicit TfrmKXBackupRestore(Backups& backups) : backups_(backups) {}

  // Makes the hidden dialog at its design size.
  [[nodiscard]] bool Create();

  HWND lbox() const { return lbox_; }
  HWND HudButton1() const { return create_button_; }
  HWND HudButton2() const { return delete_button_; }
  HWND HudButton3() const { return restore_button_; }
  // Expires when the dialog object is gone.
  std::weak_ptr<const int> Lifetime() const { return lifetime_; }
  // The entries as listed.
  const std::vector<std::wstring>& Entries() const { return entries_; }

  void TranslateCaptions() override;
  // Fills the list from the backup folder, keeping the selected index within it.
  void FillList();
  void lboxChange();
  void HudButton1Click();
  void HudButton2Click();
  void HudButton3Click();

 protected:
  const wchar_t* FormClassName() const override { return kBackupRestoreClass; }
  void FormCreate() override;
  void FormShow() override;
  bool FormMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

 private:
  static LRESULT CALLBACK ListKeysProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                       DWORD_PTR self) noexcept;
  void CreateControls();
  void PlaceControls(int client_width, int client_height);
  void OnCommand(int id, int code);
  int SelectedIndex() const;
  std::wstring SelectedFile() const;
  void EnableEntryButtons();

  Backups& backups_;
  // Child windows: the dialog's window destroys them with itself.
  HWND lbox_ = nullptr;
  HWND create_button_ = nullptr;
  HWND delete_button_ = nullptr;
  HWND restore_button_ = nullptr;
  UniqueFont font_;
  std::vector<std::wstring> entries_;
  std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
};

}  // namespace nimbril::dialogs
