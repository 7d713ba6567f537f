/*
 * Shows the shell's own context menu for a path or special folder and carries out the chosen
 * command. The target is first turned into an IContextMenu, which fills a popup menu; the popup is
 * tracked while the owner window's menu messages are forwarded to the shell, and the choice is
 * then passed back to the same IContextMenu. Everything runs synchronously on the calling thread,
 * which must own the window and have COM ready.
 */
#include "launch/shell_menu_win.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <memory>

#include "base/callback_guard.h"
#include "base/handles_win.h"
#include "base/text.h"
#include "items/item_data.h"
#include "launch/item_commands_win.h"
#include "launch/item_location.h"
#include "launch/machine_facts_win.h"

namespace nimbril {
namespace {

// Ids start at 1 because TrackPopupMenuEx returns 0 when nothing was chosen; a first id of 0 could
// not be told from that.
constexpr UINT kFirstCommand = 1;
constexpr UINT kLastCommand = 0x7FFF;
// Windows identifies a subclass by procedure and id together, so installing and removing must use
// the same pair.
constexpr UINT_PTR kForwardSubclassId = 0x4E4D;

struct IdListFree {
  void operator()(ITEMIDLIST* list) const { CoTaskMemFree(list); }
};
using UniqueIdList = std::unique_ptr<ITEMIDLIST, IdListFree>;

struct MenuTraits {
  static HMENU Invalid() noexcept { return nullptr; }
  static bool IsValid(HMENU h) noexcept { return h != nullptr; }
  static void Close(HMENU h) noexcept { DestroyMenu(h); }
};
using UniqueMenu = UniqueResource<HMENU, MenuTraits>;

int CsidlOf(SpecialMenuFolder folder) {
  switch (folder) {
    case SpecialMenuFolder::kDrives: return CSIDL_DRIVES;
    case SpecialMenuFolder::kRecycleBin: return CSIDL_BITBUCKET;
    case SpecialMenuFolder::kPersonal: return CSIDL_PERSONAL;
    case SpecialMenuFolder::kControls: return CSIDL_CONTROLS;
    case SpecialMenuFolder::kNetwork: return CSIDL_NETWORK;
    // The desktop and kNone have no entry here: the desktop is handled before this function is
    // called, and kNone goes the way of an ordinary path.
    default: return -1;
  }
}

// The item's menu from the folder that holds it.
ComPtr<IContextMenu> MenuOfIdList(const ITEMIDLIST* list, HWND owner) {
  ComPtr<IShellFolder> parent;
  // child points into list rather than to a copy, so it must not be freed and the list has to
  // outlive its use here.
  PCUITEMID_CHILD child = nullptr;
  if (FAILED(SHBindToParent(list, IID_IShellFolder, parent.put_void(), &child)) || !parent) return {};
  ComPtr<IContextMenu> menu;
  if (FAILED(parent->GetUIObjectOf(owner, 1, &child, IID_IContextMenu, nullptr, menu.put_void()))) return {};
  return menu;
}

ComPtr<IContextMenu> MenuOfSpecialFolder(SpecialMenuFolder folder, HWND owner) {
  // The desktop is the root of the shell's namespace, with no parent to ask for its menu, so the
  // folder itself is asked for its background menu.
  if (folder == SpecialMenuFolder::kDesktop) {
    ComPtr<IShellFolder> desktop;
    ComPtr<IContextMenu> menu;
    if (FAILED(SHGetDesktopFolder(desktop.put())) ||
        FAILED(desktop->CreateViewObject(owner, IID_IContextMenu, menu.put_void()))) {
      return {};
    }
    return menu;
  }
  ITEMIDLIST* raw = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(owner, CsidlOf(folder), &raw))) return {};
  // The caller owns the returned id list; the wrapper frees it with CoTaskMemFree on every way
  // out.
  UniqueIdList list(raw);
  return MenuOfIdList(list.get(), owner);
}

// The desktop folder parses the whole path; its parent (a folder, or My Computer for
// a drive root) gives the menu.
ComPtr<IContextMenu> MenuOfPath(std::wstring path, HWND owner) {
  // "C:\Tools\" becomes "C:\Tools", while "C:\" with its 3 characters stays whole, since "C:"
  // alone would mean the drive's current folder.
  if (path.size() > 3 && path.back() == L'\\') path.pop_back();
  ComPtr<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(desktop.put()))) return {};
  ITEMIDLIST* raw = nullptr;
  if (FAILED(desktop->ParseDisplayName(owner, nullptr, path.data(), nullptr, &raw, nullptr))) return {};
  UniqueIdList list(raw);
  return MenuOfIdList(list.get(), owner);
}

// While the menu is tracked, the owner's menu messages go to the shell's menu so
// that its submenus ("Send to", "Open with") fill and draw.
class MenuMessageForwarding {
 public:
  MenuMessageForwarding(HWND owner, const ComPtr<IContextMenu>& menu)
      : owner_(owner), menu2_(menu.As<IContextMenu2>()), menu3_(menu.As<IContextMenu3>()) {
    // The subclass keeps a raw pointer to this object, which is why copying is deleted. A menu
    // with neither newer interface needs no forwarding, and installed_ then stays false so that
    // the destructor removes nothing.
    installed_ = (menu2_ || menu3_) &&
                 SetWindowSubclass(owner_, &MenuMessageForwarding::Forward, kForwardSubclassId,
                                   reinterpret_cast<DWORD_PTR>(this));
  }
  ~MenuMessageForwarding() {
    if (installed_) RemoveWindowSubclass(owner_, &MenuMessageForwarding::Forward, kForwardSubclassId);
  }
  MenuMessageForwarding(const MenuMessageForwarding&) = delete;
  MenuMessageForwarding& operator=(const MenuMessageForwarding&) = delete;

 private:
  static LRESULT CALLBACK Forward(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) noexcept {
    auto* self = reinterpret_cast<MenuMessageForwarding*>(data);
    switch (msg) {
      case WM_INITMENUPOPUP:
      case WM_DRAWITEM:
      case WM_MEASUREITEM:
      case WM_MENUCHAR: {
        LRESULT result = 0;
        // The newest interface is tried first, as it also handles WM_MENUCHAR and supplies its own
        // message result. If it is absent or fails, the older one gets the message, and after that
        // the window's normal handling.
        if (self->menu3_ && SUCCEEDED(self->menu3_->HandleMenuMsg2(msg, wp, lp, &result))) return result;
        // The older interface knows no menu characters.
        if (msg != WM_MENUCHAR && self->menu2_ && SUCCEEDED(self->menu2_->HandleMenuMsg(msg, wp, lp))) {
          // A handled WM_INITMENUPOPUP is answered with 0, the draw and measure messages with
          // TRUE.
          return msg == WM_INITMENUPOPUP ? 0 : TRUE;
        }
        break;
      }
      default: break;
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
  }

  HWND owner_;
  ComPtr<IContextMenu2> menu2_;
  ComPtr<IContextMenu3> menu3_;
  bool installed_ = false;
};

}  // namespace

ShellMenuResult ShowShellContextMenu(const std::wstring& target, POINT screen_point, HWND owner) {
  if (!owner || IsBlank(target)) return ShellMenuResult::kNoMenu;
  const SpecialMenuFolder special = SpecialMenuFolderOf(target);
  const ComPtr<IContextMenu> menu =
      special != SpecialMenuFolder::kNone ? MenuOfSpecialFolder(special, owner) : MenuOfPath(Trim(target), owner);
  if (!menu) return ShellMenuResult::kNoMenu;

  UniqueMenu popup(CreatePopupMenu());
  // The shell may only assign ids from 1 to 0x7FFF, inserted from position 0 of the empty popup.
  if (!popup || FAILED(menu->QueryContextMenu(popup.get(), 0, kFirstCommand, kLastCommand, CMF_NORMAL))) {
    return ShellMenuResult::kNoMenu;
  }
  UINT command = 0;
  {
    // Lives only as long as the tracking: the block's end takes the subclass off before the
    // command is invoked, so no message reaches the forwarder during the command or after it is
    // destroyed.
    MenuMessageForwarding forwarding(owner, menu);
    // TPM_RETURNCMD makes the call return the chosen id instead of sending WM_COMMAND to the
    // owner. A failure to show the menu also returns 0 and is reported as dismissed.
    command = static_cast<UINT>(TrackPopupMenuEx(popup.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screen_point.x,
                                                 screen_point.y, owner, nullptr));
  }
  if (command < kFirstCommand) return ShellMenuResult::kDismissed;

  CMINVOKECOMMANDINFOEX info{};
  info.cbSize = sizeof(info);
  // The flags tell the shell that the wide verb and the invocation point are filled in; without
  // them those fields are ignored.
  info.fMask = CMIC_MASK_UNICODE | CMIC_MASK_PTINVOKE;
  info.hwnd = owner;
  // The shell expects the offset from the first id, not the id itself: command 5 is passed as 4.
  // The number travels in the verb's pointer field, in both the narrow and the wide form.
  info.lpVerb = MAKEINTRESOURCEA(command - kFirstCommand);
  info.lpVerbW = MAKEINTRESOURCEW(command - kFirstCommand);
  info.nShow = SW_SHOWNORMAL;
  info.ptInvoke = screen_point;
  const HRESULT invoked = menu->InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO*>(&info));
  return SUCCEEDED(invoked) ? ShellMenuResult::kInvoked : ShellMenuResult::kFailed;
}

ShellMenuResult ShowItemShellMenu(const TscItemData& item, POINT screen_point, HWND owner) {
  // Folders and the browser and monitor items are turned away here, before the machine facts are
  // gathered and a shortcut is resolved to its target.
  if (!ItemHasShellMenu(item)) return ShellMenuResult::kNoMenu;
  return ShowShellContextMenu(ItemCommandTarget(item.path, CurrentMachineFacts()), screen_point, owner);
}

}  // namespace nimbril
