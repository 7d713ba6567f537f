#pragma once
// TfrmSetShortcut: the item settings dialog. For a shortcut it edits the target
// (typed, chosen, a system place or dropped from the shell), the name, the
// arguments and the icon (chosen, dropped as a PNG, or cleared); for a folder its
// name and picture. Modal: the opener reads the boxes and the icon state after
// ShowModal. The scene draws the frame, the labels and the icon area; the boxes,
// buttons and the "Select" menu are system controls.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "base/handles_win.h"
#include "dialogs/close_ani_form_win.h"
#include "dialogs/hud_frame.h"
#include "dialogs/shortcut_dialog_files_win.h"
#include "dialogs/shortcut_icon_area.h"
#include "menus/menu_model.h"
#include "toolkit/host/drop_target_win.h"
#include "toolkit/scene/text_node.h"

namespace nimbril::dialogs {

inline constexpr wchar_t kSetShortcutClass[] = L"TfrmSetShortcut";
inline constexpr int kSetShortcutWidth = 466;  // client area
inline constexpr int kSetShortcutHeight = 259;

// The system controls, by their identifiers.
enum SetShortcutControl : int {
  kIdEdtPath = 201,
  kIdBtSelect,
  kIdEdtName,
  kIdEdtParam,
  kIdBtOk,
};

class TfrmSetShortcut final : public TfrmCloseAni, private host::DropSink {
 public:
  explicit TfrmSetShortcut(ShortcutDialogFolders folders);
  ~TfrmSetShortcut() override;

  // Makes the hidden dialog with its controls (FormCreate).
  [[nodiscard]] bool Create();

  // The opener's set-up before ShowModal. Folder mode hides the target, "Select"
  // and the arguments and moves the name up; the folder's picture is then chosen
  // into a waiting file that only CommitFolderPicture puts in place.
  void SetFolderMode(bool folder_mode, const std::wstring& folder_guid);
  bool FolderMode() const { return folder_mode_; }
  const std::wstring& FolderGuid() const { return folder_guid_; }
  // Loads the file into the preview when it exists.
  void LoadPreview(const std::wstring& file);

  // The dialog state.
  std::wstring IconPath;
  bool IconChanged = false;
  bool StayOnTop = false;

  HWND edtPath() const { return edt_path_; }
  HWND edtName() const { return edt_name_; }
  HWND edtParam() const { return edt_param_; }
  HWND btSelect() const { return bt_select_; }
  HWND btOK() const { return bt_ok_; }
  std::wstring PathText() const;
  std::wstring NameText() const;
  std::wstring ParamText() const;
  void SetPathText(const std::wstring& text);
  void SetNameText(const std::wstring& text);
  void SetParamText(const std::wstring& text);

  TkxHudFrame& WindowFrame1() { return *frame_; }
  ShortcutIconArea& IconArea() { return *icon_area_; }
  const MenuModel& pm() const { return pm_; }

  void TranslateCaptions();

  // The handlers, also called by the tests with what a chooser would give.
  void btSelectClick();
  void SelectMenuClick(const MenuRow& row);
  void FileChosen(const std::wstring& file);
  void FolderChosen(const std::wstring& folder);
  void gbIconClick();
  void IconChosen(const std::wstring& file);
  void lbClearClick();
  void btOKClick() { EndModal(ModalResult::Ok); }
  // A drop on the icon area or the frame.
  void FileDropped(const std::wstring& file);

  // Folder mode, after OK: the chosen picture becomes the folder's picture. False
  // when there was none or it could not be moved.
  bool CommitFolderPicture();

 protected:
  const wchar_t* FormClassName() const override { return kSetShortcutClass; }
  host::SceneWindowOptions CreateParams(int client_width, int client_height,
                                        const std::wstring& caption) const override;
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  bool FormKeyDown(int key) override;
  bool FormMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
  bool DragsWindowAt(scene::PointF client_point) const override;
  bool CloseStaysOnTop() const override { return StayOnTop; }
  bool RepaintBeforeClose(const scene::Node& sender) const override { return &sender != frame_; }

 private:
  // DropSink.
  bool OnDragOver(POINT client, const scene::KeyModifiers& mods, const host::DraggedData& data) override;
  void OnDragLeave() override;
  bool OnDrop(POINT client, const scene::KeyModifiers& mods, const host::DraggedData& data) override;

  void CreateControls();
  void CreateTips();
  void PlaceControls();
  bool OverPathBox(POINT client) const;
  // Shows the picture of the file in the preview; false when it could not be read.
  bool ShowIconFile(const std::wstring& file);
  void FocusNameAfterChoice();
  std::wstring FolderPicture() const;
  std::wstring PendingPicture() const;
  void DiscardPendingPicture();

  ShortcutDialogFolders folders_;
  bool folder_mode_ = false;
  std::wstring folder_guid_;
  bool pending_written_ = false;
  scene::Node* root_ = nullptr;
  TkxHudFrame* frame_ = nullptr;
  std::unique_ptr<ShortcutIconArea> icon_area_;
  scene::TextNode* lb_path_ = nullptr;
  scene::TextNode* lb_name_ = nullptr;
  scene::TextNode* lb_param_ = nullptr;
  MenuModel pm_;
  // Child windows: the dialog's window destroys them with itself.
  HWND edt_path_ = nullptr;
  HWND bt_select_ = nullptr;
  HWND edt_name_ = nullptr;
  HWND edt_param_ = nullptr;
  HWND bt_ok_ = nullptr;
  UniqueWindow tips_;
  UniqueFont font_;
  bool ole_initialized_ = false;
  ComPtr<host::DropTarget> drop_target_;
};

}  // namespace nimbril::dialogs
