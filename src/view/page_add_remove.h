#pragma once
// When the launcher may gain or lose a page.
namespace nimbril {

class ItemList;

// Whether one more page fits (never beyond kMaxPages).
bool CanAddPage(int page_count);
// Whether the last page may go: there is more than one page and no item is drawn
// on it. Items whose page lies past the end are drawn on the last page, so they
// keep it too.
bool CanRemoveLastPage(const ItemList& items, int page_count);

}  // namespace nimbril
