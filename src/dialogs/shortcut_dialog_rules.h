#pragma once
// What the item settings dialog does with a file the user chose or dropped: which
// path, name and icon it fills in, and how an icon file gets into the cache. Pure
// rules; the dialog does the copying and extracting they ask for.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "menus/menu_model.h"

namespace nimbril {

// The "Select" menu pm, by Tag.
enum class SelectTag : int {
  kFile = 1,
  kFolder = 2,
  kComputer = 3,
  kDocument = 4,
  kRecycleBin = 5,
  kControlPanel = 6,
  kDesktop = 7,
  kShutdownDialog = 8,
  kRun = 9,
  kShowDesktop = 10,
  kMusic = 11,
  kPictures = 12,
  kRasLink = 13,
};

// pm's rows in order: the two choosers, a separator and the system places, whose
// hints are the system item names; Desktop, Shutdown Dialog, Run and ShowDesktop
// are present but hidden.
MenuModel MakeShortcutSelectMenu();
// Sets every caption of pm from the language table.
void TranslateShortcutSelectMenu(MenuModel& pm, const std::function<std::wstring(std::wstring_view)>& translate);

// The dialog's title and the path label, per mode (untranslated keys).
std::wstring_view ShortcutDialogTitle(bool folder_mode);
std::wstring_view ShortcutPathLabel(bool folder_mode);

bool IsPngFile(std::wstring_view path);
bool IsLinkFile(std::wstring_view path);

// The last element of a folder's path, a trailing backslash ignored.
std::wstring FolderOwnName(std::wstring_view folder);

// How a target came in: chosen from the file chooser keeps a name the user typed,
// dropped from the shell replaces it.
enum class TargetSource { kChosen, kDropped };

// Writing an icon file for the dialog.
struct IconStep {
  enum class Kind {
    kUse,      // the source is the icon as it is
    kCopy,     // copy the source into target's folder, under target's name
    kExtract,  // write target from the source with the icon extraction
  };
  Kind kind = Kind::kUse;
  std::wstring source;
  std::wstring target;  // the file the icon ends up in (kUse: the source)
  // kCopy: never over a different file of that name; an identical one is reused
  // and any other gets the first free "Name (2).png".
  bool free_name = false;
  bool mirror = false;  // copy the result into the backup's icon folder too
};

// A target file filled into the dialog.
struct TargetFill {
  std::wstring path;                 // the path box
  std::optional<std::wstring> name;  // the name box, when it changes
  IconStep icon;
};

// `file` as chosen or dropped; `path_text` the path after a shortcut file was
// copied into the links folder (its bare name then; else `file`); `name_box` what
// the name box holds now. The icon is named after the path text, so two shortcut
// files of one name never share an icon: a chosen file gives its title + ".png",
// a dropped one its file name + ".png" (a drive root its letter, "C.png"); web
// addresses take the stock icons.
TargetFill PlanTargetFill(std::wstring_view file, std::wstring_view path_text, std::wstring_view name_box,
                          TargetSource source, std::wstring_view icons_folder);

// A PNG dropped in shortcut mode: used where it is inside the icon cache, else
// copied into it under a free name.
IconStep PlanDroppedPicture(std::wstring_view file, std::wstring_view icons_folder);

// An icon chosen with the icon chooser. Folder mode: the picture goes into
// `folder_picture` (a PNG copied, anything else extracted). Shortcut mode: a file
// inside the cache is used as it is; a PNG is copied into the cache under a free
// name, anything else extracted into the cache as its file name + ".png"; either
// result is mirrored into the backup's icon folder.
IconStep PlanChosenIcon(std::wstring_view file, bool folder_mode, std::wstring_view icons_folder,
                        std::wstring_view folder_picture);

// Whether a drag of these files is taken in this mode: folder mode takes only a PNG.
bool AcceptsDroppedFile(std::wstring_view file, bool folder_mode);

}  // namespace nimbril
