/*
 * Keeps items in a vector sorted by the numbers in their text keys. Keys are parsed anew for each
 * comparison, so the text is the one source of the order. Adding relies on the list being sorted
 * already, while appending may break that order until a sort restores it. Lookup and removal go by
 * the item's address, not its key.
 */
#include "items/item_list.h"

#include <algorithm>

#include "items/item_data.h"

namespace nimbril {
namespace {

// Decimal with an optional sign; anything else (or an absurd length) is 0.
long long ParseKeyPart(std::wstring_view s) {
  bool negative = false;
  if (!s.empty() && (s.front() == L'-' || s.front() == L'+')) {
    negative = s.front() == L'-';
    s.remove_prefix(1);
  }
  // Eighteen digits stay below the long long maximum of about 9.2e18, so the loop needs no
  // overflow check.
  if (s.empty() || s.size() > 18) return 0;
  long long v = 0;
  for (const wchar_t c : s) {
    if (c < L'0' || c > L'9') return 0;
    v = v * 10 + (c - L'0');
  }
  return negative ? -v : v;
}

bool KeyLess(const ItemKeyOrder& a, const ItemKeyOrder& b) {
  return a.page != b.page ? a.page < b.page : a.index < b.index;
}

}  // namespace

std::wstring MakeItemKey(int page, int index) {
  return std::to_wstring(page) + L"," + std::to_wstring(index);
}

ItemKeyOrder ParseItemKey(const std::wstring& key) {
  const std::size_t comma = key.find(L',');
  // "7" gives page 7, index 0. With "1,2,3" the index part is "2,3", which does not parse, so the
  // result is page 1, index 0.
  if (comma == std::wstring::npos) return {ParseKeyPart(key), 0};
  const std::wstring_view view(key);
  return {ParseKeyPart(view.substr(0, comma)), ParseKeyPart(view.substr(comma + 1))};
}

void ItemList::Add(std::wstring key, std::shared_ptr<TscItemData> item) {
  const ItemKeyOrder order = ParseItemKey(key);
  // The upper bound lands behind equal keys. With "0,2" and "0,10" present, another "0,2" goes
  // between them, since 2 and 10 compare as numbers.
  const auto at = std::upper_bound(entries_.begin(), entries_.end(), order,
                                   [](const ItemKeyOrder& o, const Entry& e) {
                                     return KeyLess(o, ParseItemKey(e.key));
                                   });
  entries_.insert(at, Entry{std::move(key), std::move(item)});
}

void ItemList::Append(std::wstring key, std::shared_ptr<TscItemData> item) {
  entries_.push_back(Entry{std::move(key), std::move(item)});
}

void ItemList::Rekey(const TscItemData* item) {
  // Holding the pointer keeps the item alive between leaving its old place and entering the new
  // one.
  std::shared_ptr<TscItemData> held = Remove(item);
  if (!held) return;
  // Built in its own statement because the next call moves held away.
  std::wstring key = MakeItemKey(held->page, held->index);
  Add(std::move(key), std::move(held));
}

void ItemList::SortByKey() {
  std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return KeyLess(ParseItemKey(a.key), ParseItemKey(b.key));
  });
}

std::shared_ptr<TscItemData> ItemList::Remove(const TscItemData* item) {
  const std::size_t i = IndexOf(item);
  if (i == npos) return nullptr;
  // Moved out before the erase, which would otherwise drop this reference to the item.
  std::shared_ptr<TscItemData> out = std::move(entries_[i].item);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
  return out;
}

std::size_t ItemList::IndexOf(const TscItemData* item) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].item.get() == item) return i;
  }
  return npos;
}

}  // namespace nimbril
