/*
 * Writes the discovered programs as item elements under the document's root. Top-level programs
 * come first, spread over pages, then one folder element holding the accessories as its children.
 * Both kinds go through AppendShortcut, which leaves page and index to its caller. A document
 * without a root is left untouched.
 */
#include "items/default_items.h"

#include <string>

namespace nimbril {
namespace {

XmlElement* AppendShortcut(ItemsDocument& doc, XmlElement* parent, const TXShortcut& s) {
  XmlElement* e = doc.AppendElement(parent, "item");
  doc.WriteAttrString(e, "path", s.path, L"");
  doc.WriteAttrString(e, "text", s.caption, L"");
  doc.WriteAttrString(e, "arguments", s.arguments, L"");
  return e;
}

}  // namespace

void FillDefaultItems(ItemsDocument& doc, int items_per_page,
                      const std::vector<TXShortcut>& top_level,
                      const std::vector<TXShortcut>& accessories,
                      std::wstring_view accessories_caption) {
  XmlElement* root = doc.root();
  if (!root) return;
  // A page size of zero or less counts as one, so the page arithmetic below keeps moving forward.
  const long long per_page = items_per_page > 0 ? items_per_page : 1;

  // Indices run on across pages; the grid renumbers them into slots afterwards.
  long long page = 0;
  for (std::size_t i = 0; i < top_level.size(); ++i) {
    XmlElement* e = AppendShortcut(doc, root, top_level[i]);
    // With three to a page, i = 3 reaches (0 + 1) * 3 and opens page 1, where that item gets index
    // 4. One step per item is enough because per_page is at least 1.
    if (static_cast<long long>(i) >= (page + 1) * per_page) ++page;
    doc.WriteAttrInt(e, "page", static_cast<int>(page), ItemsDocument::kAlwaysWrite);
    doc.WriteAttrInt(e, "index", static_cast<int>(i + 1), ItemsDocument::kAlwaysWrite);
  }

  if (accessories.empty()) return;
  const long long d = static_cast<long long>(top_level.size()) - per_page * page;
  if (d >= per_page * (page + 1)) ++page;
  XmlElement* folder = doc.AppendElement(root, "item");
  doc.WriteAttrString(folder, "folderGUID", kAccessoriesFolderGuid, L"");
  doc.WriteAttrString(folder, "text", accessories_caption, L"");
  doc.WriteAttrInt(folder, "page", static_cast<int>(page), ItemsDocument::kAlwaysWrite);
  doc.WriteAttrInt(folder, "index", static_cast<int>(d + 1), ItemsDocument::kAlwaysWrite);
  doc.WriteAttrBool(folder, "isFolder", true, false);
  for (std::size_t i = 0; i < accessories.size(); ++i) {
    XmlElement* e = AppendShortcut(doc, folder, accessories[i]);
    doc.WriteAttrInt(e, "index", static_cast<int>(i + 1), ItemsDocument::kAlwaysWrite);
  }
}

}  // namespace nimbril
