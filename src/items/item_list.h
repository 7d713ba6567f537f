#pragma once
// ItemList: items keyed by "page,index" (decimal, as in "2,14"), kept in order of
// page then index, both compared as integers; a part that does not parse counts as
// 0. Duplicates are allowed. A folder's Children use the same keys ("0,index") but
// stay in the folder's own order until SortByKey is called.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace nimbril {

class TscItemData;

std::wstring MakeItemKey(int page, int index);
// The page and index a key stands for, each 0 when it does not parse.
struct ItemKeyOrder {
  long long page = 0;
  long long index = 0;
};
ItemKeyOrder ParseItemKey(const std::wstring& key);

class ItemList {
 public:
  struct Entry {
    std::wstring key;
    std::shared_ptr<TscItemData> item;
  };

  // Inserted in key order, after the entries with an equal key.
  void Add(std::wstring key, std::shared_ptr<TscItemData> item);
  // Appended at the end, whatever its key (a folder's own order).
  void Append(std::wstring key, std::shared_ptr<TscItemData> item);
  // Rewrites the item's key from its page and index and puts it in order again.
  void Rekey(const TscItemData* item);
  // Stable: equal keys keep their relative order.
  void SortByKey();
  // The removed entry's item, or null when the item is not in the list.
  std::shared_ptr<TscItemData> Remove(const TscItemData* item);
  // Position of the item, or npos.
  std::size_t IndexOf(const TscItemData* item) const;
  void Clear() { entries_.clear(); }

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const Entry& operator[](std::size_t i) const { return entries_[i]; }
  TscItemData* item(std::size_t i) const { return entries_[i].item.get(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace nimbril
