#pragma once
// TscItemData: one item of the launcher, a shortcut or a folder.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/xml.h"
#include "items/item_list.h"

namespace nimbril {

// What the view builds to draw one item (its cell layer with the icon, shadow,
// caption, close box and jiggle animation, the layout hosting it and, for a folder,
// the layout of its children). The view derives from this; the record only owns it.
class ItemSceneObjects {
 public:
  virtual ~ItemSceneObjects() = default;
};

class TscItemData {
 public:
  TscItemData();
  TscItemData(const TscItemData&) = delete;
  TscItemData& operator=(const TscItemData&) = delete;

  // Sets path and recomputes FileTitle.
  void SetPath(std::wstring value);

  // Unique for the life of the process, so a background task can name an item
  // without holding a pointer that a deletion would leave dangling.
  const std::uint64_t id;

  XmlElement* ItemNode = nullptr;
  std::wstring text;
  std::wstring path;
  std::wstring arguments;
  std::wstring description;
  std::wstring hotkey;
  std::wstring icon;
  std::wstring FileTitle;
  int page = 0;
  int index = 0;
  int showCmd = 1;
  bool isFolder = false;
  // ItemLayer, IconImage, ShadowImage, CaptionText, CloseBox, JiggleAnimation,
  // HostLayout and FolderLayout: null until the view creates them.
  std::unique_ptr<ItemSceneObjects> Scene;
  ItemList Children;
  std::wstring folderGUID;
  TscItemData* ParentFolder = nullptr;
  bool customfolderIcon = false;
  float SlotX = 0;
  float SlotY = 0;
};

// Frees what the item owns: for a folder first every child's scene objects and the
// children themselves, then the item's own scene objects. The XML element is left
// alone, and the caller takes the item out of its list first. A record still held
// by a background task stays valid memory but owns nothing afterwards.
void FreeItem(TscItemData& item);

// The top-level item or folder child with the id, or null.
TscItemData* FindItemById(const ItemList& items, std::uint64_t id);

// The text after the last backslash or colon.
std::wstring_view ItemFileName(std::wstring_view path);
// The file name without its extension.
std::wstring ItemFileTitle(std::wstring_view path);
// A path of at most 3 characters whose second character is ":" (as C:\ or D:).
bool IsDriveRootPath(std::wstring_view path);
// Name of the cached icon of a path: its file name, or for a drive root its drive
// letter in upper case.
std::wstring DefaultIconBaseName(std::wstring_view path);
// The default of the "icon" attribute: the base name followed by ".png".
std::wstring DefaultIconName(std::wstring_view path);

}  // namespace nimbril
