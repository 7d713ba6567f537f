/*
 * Gives each item a unique number, keeps its title in step with its path and takes a folder's tree
 * apart on release. The path helpers build on one another: the file name yields both the title and
 * the default icon name.
 */
#include "items/item_data.h"

#include <atomic>

#include "base/text.h"

namespace nimbril {
namespace {

std::uint64_t NextItemId() {
  // Relaxed order is enough because only the uniqueness of the number matters; counting starts at
  // 1.
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

TscItemData::TscItemData() : id(NextItemId()) {}

void TscItemData::SetPath(std::wstring value) {
  path = std::move(value);
  FileTitle = ItemFileTitle(path);
}

void FreeItem(TscItemData& item) {
  if (item.isFolder) {
    for (const auto& child : item.Children) {
      child.item->Scene.reset();
      // A task may still hold the child, and this raw pointer would outlive its folder.
      child.item->ParentFolder = nullptr;
    }
    item.Children.Clear();
  }
  item.Scene.reset();
}

TscItemData* FindItemById(const ItemList& items, std::uint64_t id) {
  for (const auto& entry : items) {
    if (entry.item->id == id) return entry.item.get();
    for (const auto& child : entry.item->Children) {
      if (child.item->id == id) return child.item.get();
    }
  }
  return nullptr;
}

std::wstring_view ItemFileName(std::wstring_view path) {
  const std::size_t cut = path.find_last_of(L"\\:");
  return cut == std::wstring_view::npos ? path : path.substr(cut + 1);
}

std::wstring ItemFileTitle(std::wstring_view path) {
  const std::wstring_view name = ItemFileName(path);
  // Only the last dot cuts: "a.b.txt" gives "a.b", while ".lnk" gives an empty title.
  const std::size_t dot = name.find_last_of(L'.');
  return std::wstring(dot == std::wstring_view::npos ? name : name.substr(0, dot));
}

bool IsDriveRootPath(std::wstring_view path) {
  return path.size() >= 2 && path.size() <= 3 && path[1] == L':';
}

std::wstring DefaultIconBaseName(std::wstring_view path) {
  // "c:\" has no file name after its backslash, so the letter stands in and gives "C.png".
  if (IsDriveRootPath(path)) return std::wstring(1, UpperChar(path[0]));
  return std::wstring(ItemFileName(path));
}

std::wstring DefaultIconName(std::wstring_view path) { return DefaultIconBaseName(path) + L".png"; }

}  // namespace nimbril
