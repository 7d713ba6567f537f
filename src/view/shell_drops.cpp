/*
 * Turns files or text dropped on the pages into new items at planned slots. Drag-over and drop
 * share DroppedNames and HasRoom, so both judge a drop by the same rules. The drop then finds the
 * slot under the pointer, lets PlanShellDrop assign a page and index to each name without changing
 * any item, and hands the plan to the placer.
 */
#include "view/shell_drops.h"

#include <algorithm>
#include <optional>

#include "base/callback_guard.h"
#include "items/item_data.h"
#include "items/item_list.h"
#include "toolkit/scene/node.h"
#include "view/drop_hit_test.h"
#include "view/launcher_grid.h"
#include "view/page_queries.h"

namespace nimbril {
namespace {

bool Blank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\0'; }

// The slots of one page: the items' and those planned in this drop.
class PageSlots {
 public:
  PageSlots(const ItemList& items, int page) {
    for (const TscItemData* item : ItemsOnPage(items, page)) Take(item->index);
  }
  void Take(int index) {
    // An item with a negative index occupies no slot.
    if (index >= 0) used_.push_back(index);
  }
  bool Taken(int index) const { return std::find(used_.begin(), used_.end(), index) != used_.end(); }
  // With 0, 1 and 3 used this gives 2. The result can lie past the page's last slot, so has_room
  // compares it with the page size.
  int FirstFree() const {
    int index = 0;
    while (Taken(index)) ++index;
    return index;
  }

 private:
  std::vector<int> used_;
};

}  // namespace

// Files win over text. Text counts as one name, trimmed only at its ends, and blank text gives no
// names.
std::vector<std::wstring> DroppedNames(const scene::DragEvent& e) {
  if (!e.files.empty()) return e.files;
  std::size_t begin = 0;
  std::size_t end = e.text.size();
  while (begin < end && Blank(e.text[begin])) ++begin;
  while (end > begin && Blank(e.text[end - 1])) --end;
  if (begin == end) return {};
  return {e.text.substr(begin, end - begin)};
}

// With 4 slots a page, slot 0 used on the current page and hit slot 2, three names get 2, 1 and 3.
// A fourth moves to another page with room, where slot 2 is tried first again. Names that no
// longer fit are left out of the plan.
ShellDropPlan PlanShellDrop(const ItemList& items, const std::vector<std::wstring>& names, int current_page,
                            int page_count, int items_per_page, int hit_slot) {
  ShellDropPlan plan;
  page_count = std::max(1, page_count);
  current_page = std::clamp(current_page, 0, page_count - 1);
  plan.page = current_page;
  if (items_per_page <= 0) return plan;
  // Widened before multiplying, so the product is not computed in int.
  const std::size_t capacity = static_cast<std::size_t>(items_per_page) * static_cast<std::size_t>(page_count);
  std::vector<PageSlots> pages;
  pages.reserve(static_cast<std::size_t>(page_count));
  for (int page = 0; page < page_count; ++page) pages.emplace_back(items, page);
  auto has_room = [&](int page) { return pages[static_cast<std::size_t>(page)].FirstFree() < items_per_page; };
  int page = current_page;
  for (const std::wstring& name : names) {
    if (items.size() + plan.items.size() >= capacity) break;
    // From the page the last one went to, on to the last page, then from the first.
    int found = -1;
    for (int k = 0; k < page_count && found < 0; ++k) {
      const int candidate = page + k < page_count ? page + k : page + k - page_count;
      if (has_room(candidate)) found = candidate;
    }
    if (found < 0) break;
    page = found;
    PageSlots& slots = pages[static_cast<std::size_t>(page)];
    const bool hit_free = hit_slot >= 0 && hit_slot < items_per_page && !slots.Taken(hit_slot);
    const int index = hit_free ? hit_slot : slots.FirstFree();
    // Marked at once, so the next name does not get the same slot.
    slots.Take(index);
    plan.items.push_back(PlacedPath{name, page, index});
  }
  plan.page = page;
  return plan;
}

void ShellDrops::Bind() {
  scene::Node& container = grid_.PagesContainer();
  container.on.drag_over = [this](scene::Node&, scene::DragEvent& e) {
    // Refused up front, so the drag stays refused if the handler ends early.
    e.accept = false;
    GuardCallback([&] { bgDragOver(e); });
  };
  container.on.drop = [this](scene::Node&, scene::DragEvent& e) {
    e.accept = false;
    GuardCallback([&] { bgDragDrop(e); });
  };
}

// A negative capacity would become a huge unsigned number and make the launcher look roomy.
bool ShellDrops::HasRoom() const { return items_.size() < static_cast<std::size_t>(std::max(0, grid_.ItemCapacity())); }

void ShellDrops::bgDragOver(scene::DragEvent& e) { e.accept = HasRoom() && !DroppedNames(e).empty(); }

void ShellDrops::bgDragDrop(scene::DragEvent& e) {
  const std::vector<std::wstring> names = DroppedNames(e);
  if (names.empty() || !HasRoom()) return;
  const std::optional<scene::PointF> point = grid_.RootMain().ScreenToLocal(e.scene);
  // Without a local point the slot is -1, which the planner takes as no hit.
  const int hit_slot = point ? HitTestExactSlot(grid_.Metrics(), *point) : -1;
  const ShellDropPlan plan = PlanShellDrop(items_, names, grid_.CurrentPage(), grid_.PageCount(),
                                           grid_.Metrics().items_per_page, hit_slot);
  if (plan.items.empty()) return;
  // One item added is enough to accept the drop.
  e.accept = placer_.AddItemsAt(plan.items) > 0;
  // Once, to where the last of them went.
  if (plan.page != grid_.CurrentPage()) grid_.GoToPage(plan.page, true);
}

}  // namespace nimbril
