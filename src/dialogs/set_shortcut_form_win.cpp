#include "dialogs/set_shortcut_form_win.h"

#include <commctrl.h>

#include "app/language.h"
#include "base/callback_guard.h"
#include "base/file_io.h"
#include "base/text.h"
#include "dialogs/dialog_font_win.h"
#include "dialogs/dialog_placement_win.h"
#include "dialogs/window_text_win.h"
#include "menus/add_item_dialogs_win.h"
#include "menus/popup_menu_win.h"
#include "toolkit/image_codec_win.h"

namespace nimbril::dialogs {
namespace {

// Where the controls sit, in client pixels: the boxes right of the icon area.
constexpr int kBoxLeft = 205;
constexpr int kBoxWidth = 245;
constexpr int kEditHeight = 23;
constexpr int kLabelHeight = 16;
constexpr int kPathLabelTop = 48;
constexpr int kNameLabelTop = 100;
constexpr int kParamLabelTop = 152;
constexpr int kLabelGap = 18;  // label top to box top
constexpr int kSelectWidth = 70;
constexpr int kSelectGap = 6;
constexpr int kOkWidth = 80;
constexpr int kOkHeight = 26;
constexpr int kOkTop = 215;

constexpr wchar_t kIconFilterAll[] = L"*.exe;*.dll;*.lnk;*.png;*.gif;*.jpg;*.jpeg;*.bmp;*.ico";

HWND MakeControl(HWND parent, const wchar_t* window_class, DWORD style, int id, DWORD ex_style = 0) {
  return CreateWindowExW(ex_style, window_class, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

scene::TextNode& AddLabel(scene::Node& parent, const wchar_t* name) {
  auto& label = parent.Add<scene::TextNode>();
  label.SetName(name);
  label.SetHitTest(false);
  scene::FontSpec font;
  font.family = L"Tahoma";
  font.size_px = 12;
  font.fill = 0xFFE6E8ECu;
  label.SetFont(font);
  return label;
}

}  // namespace

TfrmSetShortcut::TfrmSetShortcut(ShortcutDialogFolders folders)
    : folders_(std::move(folders)), pm_(MakeShortcutSelectMenu()) {}

TfrmSetShortcut::~TfrmSetShortcut() {
  // FormDestroy runs while the dialog is whole; a picture never confirmed goes.
  Destroy();
  DiscardPendingPicture();
}

host::SceneWindowOptions TfrmSetShortcut::CreateParams(int client_width, int client_height,
                                                       const std::wstring& caption) const {
  host::SceneWindowOptions options = TfrmCloseAni::CreateParams(client_width, client_height, caption);
  options.ex_style = 0;  // the normal form styles
  options.owner = nullptr;
  return options;
}

bool TfrmSetShortcut::Create() {
  return TfrmCloseAni::Create(kSetShortcutWidth, kSetShortcutHeight, Translate(ShortcutDialogTitle(false)));
}

void TfrmSetShortcut::FormCreate() {
  TfrmCloseAni::FormCreate();
  StayOnTop = false;
  IconChanged = false;
  scene::Node& root = GetScene().Root();
  root_ = &root.Add<scene::Node>();
  root_->SetName(L"Root1");
  root_->SetAlign(scene::Align::Client);
  frame_ = &root_->Add<TkxHudFrame>();
  frame_->SetName(L"WindowFrame1");
  frame_->SetAlign(scene::Align::Client);
  frame_->SetAllowDrag(true);
  frame_->on_close_click = [this](scene::Node& sender) { WindowFrame1CloseClick(sender); };
  icon_area_ = std::make_unique<ShortcutIconArea>(*frame_);
  icon_area_->on_icon_click = [this] { gbIconClick(); };
  icon_area_->on_clear_click = [this] { lbClearClick(); };
  lb_path_ = &AddLabel(*frame_, L"lbPath");
  lb_name_ = &AddLabel(*frame_, L"lbname");
  lb_param_ = &AddLabel(*frame_, L"lbParam");
  CreateControls();
  PlaceControls();
  CreateTips();
  // Files and text dragged from the shell: the dialog decides by where they are over it.
  ole_initialized_ = SUCCEEDED(OleInitialize(nullptr));
  if (ole_initialized_) {
    drop_target_ = ComPtr<host::DropTarget>::Attach(new host::DropTarget(hwnd(), this));
    if (FAILED(RegisterDragDrop(hwnd(), drop_target_.get()))) {
      drop_target_->Disconnect();
      drop_target_.reset();
    }
  }
  TranslateCaptions();
}

void TfrmSetShortcut::FormDestroy() {
  if (drop_target_) {
    RevokeDragDrop(hwnd());
    drop_target_->Disconnect();
    drop_target_.reset();
  }
  if (ole_initialized_) {
    OleUninitialize();
    ole_initialized_ = false;
  }
  tips_.reset();
  TfrmCloseAni::FormDestroy();
}

void TfrmSetShortcut::CreateControls() {
  font_ = SystemDialogFont();
  // Created in tab order.
  edt_path_ = MakeControl(hwnd(), L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, kIdEdtPath, WS_EX_CLIENTEDGE);
  bt_select_ = MakeControl(hwnd(), L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, kIdBtSelect);
  edt_name_ = MakeControl(hwnd(), L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, kIdEdtName, WS_EX_CLIENTEDGE);
  edt_param_ = MakeControl(hwnd(), L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, kIdEdtParam, WS_EX_CLIENTEDGE);
  bt_ok_ = MakeControl(hwnd(), L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, kIdBtOk);
  for (HWND control : {edt_path_, bt_select_, edt_name_, edt_param_, bt_ok_}) {
    if (control && font_) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  }
}

void TfrmSetShortcut::PlaceControls() {
  // Folder mode shows the name where the target was.
  const int name_label_top = folder_mode_ ? kPathLabelTop : kNameLabelTop;
  const int path_box_width = kBoxWidth - kSelectWidth - kSelectGap;
  if (edt_path_) MoveWindow(edt_path_, kBoxLeft, kPathLabelTop + kLabelGap, path_box_width, kEditHeight, TRUE);
  if (bt_select_) {
    MoveWindow(bt_select_, kBoxLeft + path_box_width + kSelectGap, kPathLabelTop + kLabelGap - 1, kSelectWidth,
               kEditHeight + 2, TRUE);
  }
  if (edt_name_) MoveWindow(edt_name_, kBoxLeft, name_label_top + kLabelGap, kBoxWidth, kEditHeight, TRUE);
  if (edt_param_) MoveWindow(edt_param_, kBoxLeft, kParamLabelTop + kLabelGap, kBoxWidth, kEditHeight, TRUE);
  if (bt_ok_) MoveWindow(bt_ok_, kBoxLeft + kBoxWidth - kOkWidth, kOkTop, kOkWidth, kOkHeight, TRUE);
  lb_path_->SetBounds(kBoxLeft, kPathLabelTop, kBoxWidth, kLabelHeight);
  lb_name_->SetBounds(kBoxLeft, static_cast<float>(name_label_top), kBoxWidth, kLabelHeight);
  lb_param_->SetBounds(kBoxLeft, kParamLabelTop, kBoxWidth, kLabelHeight);
  for (HWND control : {edt_path_, bt_select_, edt_param_}) {
    if (control) ShowWindow(control, folder_mode_ ? SW_HIDE : SW_SHOWNA);
  }
  lb_path_->SetVisible(!folder_mode_);
  lb_param_->SetVisible(!folder_mode_);
}

void TfrmSetShortcut::CreateTips() {
  tips_.reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd(), nullptr,
                              GetModuleHandleW(nullptr), nullptr));
  if (!tips_) return;
  const auto add = [&](UINT_PTR id, const scene::Node& node) {
    const scene::RectF box = node.ScreenBounds();
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = hwnd();
    tool.uId = id;
    tool.rect = {static_cast<LONG>(box.left), static_cast<LONG>(box.top), static_cast<LONG>(box.right),
                 static_cast<LONG>(box.bottom)};
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tips_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  };
  add(1, icon_area_->gbIcon());
  add(2, *icon_area_->lbClear().Parent());
}

void TfrmSetShortcut::TranslateCaptions() {
  const std::wstring title = Translate(ShortcutDialogTitle(folder_mode_));
  frame_->SetTitle(title);
  if (hwnd()) SetWindowTextW(hwnd(), title.c_str());
  lb_path_->SetText(Translate(ShortcutPathLabel(folder_mode_)) + L"/" + Translate(L"URL"));
  lb_name_->SetText(Translate(L"Display Name"));
  lb_param_->SetText(Translate(L"Arguments"));
  icon_area_->SetTexts(Translate(L"Icon"), Translate(L"Drop Here"), Translate(L"Clear"));
  if (bt_select_) SetWindowTextW(bt_select_, Translate(L"Select").c_str());
  if (bt_ok_) SetWindowTextW(bt_ok_, Translate(L"OK").c_str());
  TranslateShortcutSelectMenu(pm_, [](std::wstring_view text) { return Translate(text); });
  if (tips_) {
    const std::pair<UINT_PTR, std::wstring> hints[] = {{1, Translate(L"Change Icon...")},
                                                        {2, Translate(L"Clear Icon")}};
    for (const auto& [id, text] : hints) {
      TTTOOLINFOW tool{};
      tool.cbSize = sizeof(tool);
      tool.hwnd = hwnd();
      tool.uId = id;
      tool.lpszText = const_cast<wchar_t*>(text.c_str());
      SendMessageW(tips_.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
  }
}

void TfrmSetShortcut::SetFolderMode(bool folder_mode, const std::wstring& folder_guid) {
  folder_mode_ = folder_mode;
  folder_guid_ = folder_guid;
  if (folder_mode_) {
    SetPathText(L"");
    // A picture left waiting by an earlier run that never ended is not this one's.
    DeleteFileW(PendingPicture().c_str());
  }
  PlaceControls();
  TranslateCaptions();
}

void TfrmSetShortcut::FormShow() {
  TfrmCloseAni::FormShow();
  TranslateCaptions();
  ShowWindow(hwnd(), SW_SHOW);
  CentreOnLauncherMonitor(hwnd());
  if (StayOnTop) SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (!icon_area_->HasPicture()) icon_area_->ClearPicture();
  KestrixMain1().TakeKeyboardFocus();
  SetFocus(folder_mode_ ? edt_name_ : edt_path_);
}

bool TfrmSetShortcut::FormKeyDown(int key) {
  if (key == VK_ESCAPE) {
    WindowFrame1CloseClick(*frame_);
    return true;
  }
  if (key == VK_RETURN) {
    const HWND focus = GetFocus();
    if (focus && (focus == edt_path_ || focus == edt_name_ || focus == edt_param_)) {
      btOKClick();
      return true;
    }
  }
  return false;
}

bool TfrmSetShortcut::FormMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg != WM_COMMAND || lp == 0 || HIWORD(wp) != BN_CLICKED) return false;
  switch (LOWORD(wp)) {
    case kIdBtSelect:
      btSelectClick();
      break;
    case kIdBtOk:
      btOKClick();
      break;
    default:
      return false;
  }
  *result = 0;
  return true;
}

bool TfrmSetShortcut::DragsWindowAt(scene::PointF client_point) const {
  return frame_ && frame_->DragsWindowAt(client_point);
}

std::wstring TfrmSetShortcut::PathText() const { return edt_path_ ? WindowText(edt_path_) : std::wstring(); }
std::wstring TfrmSetShortcut::NameText() const { return edt_name_ ? WindowText(edt_name_) : std::wstring(); }
std::wstring TfrmSetShortcut::ParamText() const { return edt_param_ ? WindowText(edt_param_) : std::wstring(); }
void TfrmSetShortcut::SetPathText(const std::wstring& text) {
  if (edt_path_) SetWindowTextW(edt_path_, text.c_str());
}
void TfrmSetShortcut::SetNameText(const std::wstring& text) {
  if (edt_name_) SetWindowTextW(edt_name_, text.c_str());
}
void TfrmSetShortcut::SetParamText(const std::wstring& text) {
  if (edt_param_) SetWindowTextW(edt_param_, text.c_str());
}

bool TfrmSetShortcut::ShowIconFile(const std::wstring& file) {
  std::optional<raster::Bitmap> picture = DecodeImageFile(file);
  if (!picture) return false;
  icon_area_->ShowPicture(raster::SharedBitmap::Publish(std::move(*picture)));
  return true;
}

void TfrmSetShortcut::LoadPreview(const std::wstring& file) {
  if (!file.empty() && FileExists(file)) (void)ShowIconFile(file);
}

void TfrmSetShortcut::FocusNameAfterChoice() {
  if (edt_path_) SendMessageW(edt_path_, EM_SETSEL, 1, 1);
  if (edt_name_) SetFocus(edt_name_);
}

void TfrmSetShortcut::btSelectClick() {
  RECT button{};
  if (!bt_select_ || !GetWindowRect(bt_select_, &button)) return;
  const int chosen = TrackMenuModel(hwnd(), pm_, POINT{button.left, button.bottom}, MenuAlign::kTopLeft);
  if (chosen >= 0) SelectMenuClick(pm_.rows()[static_cast<std::size_t>(chosen)]);
}

void TfrmSetShortcut::SelectMenuClick(const MenuRow& row) {
  switch (static_cast<SelectTag>(row.tag)) {
    case SelectTag::kFile: {
      FileChoice choice;
      choice.title = Translate(L"Select File Path of ShortCut...");
      choice.filters = {{L"All File(*.*)", L"*.*"}};
      if (std::optional<std::wstring> file = ChooseOneFile(hwnd(), choice)) FileChosen(*file);
      break;
    }
    case SelectTag::kFolder:
      if (std::optional<std::wstring> folder = ChooseFolder(hwnd(), Translate(L"Select Folder..."), PathText())) {
        FolderChosen(*folder);
      }
      break;
    default:
      if (row.hint.empty()) break;
      SetPathText(row.hint);
      SetNameText(Translate(row.hint));
      FocusNameAfterChoice();
      break;
  }
}

void TfrmSetShortcut::FileChosen(const std::wstring& file) {
  const std::wstring path_text = PathTextFor(file, folders_.links);
  const TargetFill fill = PlanTargetFill(file, path_text, NameText(), TargetSource::kChosen, folders_.icons);
  SetPathText(fill.path);
  if (fill.name) SetNameText(*fill.name);
  (void)RunIconStep(fill.icon, folders_.backup_icons);  // a failed extraction leaves the preview as it was
  IconPath = fill.icon.target;
  (void)ShowIconFile(IconPath);
  FocusNameAfterChoice();
}

void TfrmSetShortcut::FolderChosen(const std::wstring& folder) {
  SetPathText(folder);
  IconPath = folders_.icons + L"Default\\Folder.png";
  (void)ShowIconFile(IconPath);
  if (IsBlank(NameText())) SetNameText(FolderOwnName(folder));
  FocusNameAfterChoice();
}

void TfrmSetShortcut::gbIconClick() {
  FileChoice choice;
  choice.title = Translate(L"Select PNG Icon...");
  choice.filters = {{std::wstring(L"All (") + kIconFilterAll + L")", kIconFilterAll},
                    {L"Portable Network Graphics (*.png)", L"*.png"},
                    {L"GIF Image (*.gif)", L"*.gif"},
                    {L"JPEG Image File (*.jpg)", L"*.jpg"},
                    {L"JPEG Image File (*.jpeg)", L"*.jpeg"},
                    {L"Bitmaps (*.bmp)", L"*.bmp"},
                    {L"Icons (*.ico)", L"*.ico"}};
  choice.start_folder = folders_.icons;
  if (std::optional<std::wstring> file = ChooseOneFile(hwnd(), choice)) IconChosen(*file);
}

void TfrmSetShortcut::IconChosen(const std::wstring& file) {
  const IconStep step = PlanChosenIcon(file, folder_mode_, folders_.icons, PendingPicture());
  const std::optional<std::wstring> result = RunIconStep(step, folders_.backup_icons);
  if (!result) return;  // nothing copied or converted: the icon stays as it was
  if (folder_mode_) {
    pending_written_ = true;
    IconPath = file;
  } else {
    IconPath = *result;
  }
  IconChanged = true;
  (void)ShowIconFile(*result);
}

void TfrmSetShortcut::lbClearClick() {
  IconChanged = true;
  IconPath.clear();
  DiscardPendingPicture();
  icon_area_->ClearPicture();
}

void TfrmSetShortcut::FileDropped(const std::wstring& file) {
  if (!AcceptsDroppedFile(file, folder_mode_)) return;
  if (folder_mode_) {
    IconChosen(file);  // a dropped PNG becomes the folder's picture like a chosen one
    return;
  }
  if (IsPngFile(file)) {
    const std::optional<std::wstring> result =
        RunIconStep(PlanDroppedPicture(file, folders_.icons), folders_.backup_icons);
    if (!result) return;
    IconPath = *result;
    IconChanged = true;
    (void)ShowIconFile(IconPath);
    return;
  }
  const std::wstring path_text = PathTextFor(file, folders_.links);
  const TargetFill fill = PlanTargetFill(file, path_text, NameText(), TargetSource::kDropped, folders_.icons);
  SetPathText(fill.path);
  if (fill.name) SetNameText(*fill.name);
  (void)RunIconStep(fill.icon, folders_.backup_icons);
  IconPath = fill.icon.target;
  (void)ShowIconFile(IconPath);
}

std::wstring TfrmSetShortcut::FolderPicture() const { return folders_.folder_icons + folder_guid_ + L".png"; }

std::wstring TfrmSetShortcut::PendingPicture() const { return PendingFolderPicture(FolderPicture()); }

void TfrmSetShortcut::DiscardPendingPicture() {
  if (!pending_written_) return;
  pending_written_ = false;
  DeleteFileW(PendingPicture().c_str());
}

bool TfrmSetShortcut::CommitFolderPicture() {
  if (!folder_mode_ || !pending_written_ || IconPath.empty()) return false;
  if (!dialogs::CommitFolderPicture(PendingPicture(), FolderPicture())) return false;
  pending_written_ = false;
  return true;
}

bool TfrmSetShortcut::OverPathBox(POINT client) const {
  if (!edt_path_ || !IsWindowVisible(edt_path_)) return false;
  RECT box{};
  GetWindowRect(edt_path_, &box);
  MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&box), 2);
  return PtInRect(&box, client) != FALSE;
}

bool TfrmSetShortcut::OnDragOver(POINT client, const scene::KeyModifiers&, const host::DraggedData& data) {
  if (Animating() || !IsWindowEnabled(hwnd())) return false;
  if (OverPathBox(client)) {
    icon_area_->EndDragOver();
    return true;
  }
  if (data.files.empty() || !AcceptsDroppedFile(data.files.front(), folder_mode_)) {
    icon_area_->EndDragOver();
    return false;
  }
  icon_area_->BeginDragOver();
  return true;
}

void TfrmSetShortcut::OnDragLeave() { icon_area_->EndDragOver(); }

bool TfrmSetShortcut::OnDrop(POINT client, const scene::KeyModifiers& mods, const host::DraggedData& data) {
  const bool accepted = OnDragOver(client, mods, data);
  icon_area_->EndDragOver();
  if (!accepted) return false;
  if (OverPathBox(client)) {
    SetPathText(data.files.empty() ? data.text : data.files.front());
    return true;
  }
  FileDropped(data.files.front());
  return true;
}

}  // namespace nimbril::dialogs
