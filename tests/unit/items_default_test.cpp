/*
 * Pins down how FillDefaultItems lays out a first set of items in an ItemsDocument: programs
 * first, then one folder holding the accessories. Programs builds numbered input and Attr reads
 * the resulting attributes back as text. Two tests check paging and the folder's position, the
 * last the serialized bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/default_items.h"

namespace nimbril {
namespace {

std::vector<TXShortcut> Programs(int n, const std::wstring& prefix) {
  std::vector<TXShortcut> out;
  for (int i = 0; i < n; ++i) {
    TXShortcut s;
    s.caption = prefix + std::to_wstring(i);
    s.path = L"C:\\P\\" + prefix + std::to_wstring(i) + L".exe";
    out.push_back(s);
  }
  return out;
}

std::string Attr(const XmlElement* e, const char* name) {
  const std::string_view* v = e->FindAttribute(name);
  return std::string(v ? *v : "<none>");
}

// Program indexes run on across pages, 1 to 40, while the folder's index counts within its page:
// 40 programs leave 5 on page 1, so it gets 6. Its children are numbered from 1 and carry no page.
TEST(FillDefaultItems, FortyProgramsAtSevenByFive) {
  ItemsDocument doc;
  FillDefaultItems(doc, 7 * 5, Programs(40, L"p"), Programs(3, L"acc"), L"Accessories");
  const auto kids = doc.root()->ChildElements();
  ASSERT_EQ(kids.size(), 41u);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(Attr(kids[i], "page"), i < 35 ? "0" : "1") << i;
    EXPECT_EQ(Attr(kids[i], "index"), std::to_string(i + 1)) << i;
  }
  const XmlElement* folder = kids[40];
  EXPECT_EQ(Attr(folder, "text"), "Accessories");
  EXPECT_EQ(Attr(folder, "page"), "1");
  EXPECT_EQ(Attr(folder, "index"), "6");
  EXPECT_EQ(Attr(folder, "isFolder"), "true");
  EXPECT_EQ(Attr(folder, "folderGUID"), "{9DCD9A26-6890-4009-B368-B7047E35856D}");
  const auto children = folder->ChildElements();
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(Attr(children[2], "index"), "3");
  EXPECT_EQ(Attr(children[2], "page"), "<none>");
}

TEST(FillDefaultItems, FolderPlacement) {
  struct Case {
    int top;
    std::string page;
    std::string index;
  };
  // With 34 programs the folder takes the last slot, 35, of page 0; 71 fill two pages and one
  // slot, so it is second on page 2.
  const Case cases[] = {{0, "0", "1"}, {34, "0", "35"}, {35, "1", "36"}, {70, "1", "36"}, {71, "2", "2"}};
  for (const auto& c : cases) {
    ItemsDocument doc;
    FillDefaultItems(doc, 35, Programs(c.top, L"p"), Programs(1, L"a"), L"Accessories");
    const XmlElement* folder = doc.root()->ChildElements().back();
    EXPECT_EQ(Attr(folder, "page"), c.page) << c.top;
    EXPECT_EQ(Attr(folder, "index"), c.index) << c.top;
  }
}

// An empty accessories list writes no folder element. Attribute order, tabs and CRLF line ends are
// all part of the comparison.
TEST(FillDefaultItems, WritesTheExactFirstRunFile) {
  ItemsDocument doc;
  std::vector<TXShortcut> top = Programs(1, L"p");
  top[0].arguments = L"-q";
  FillDefaultItems(doc, 35, top, {}, L"Accessories");
  EXPECT_EQ(doc.Serialize(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
            "<shortcuts>\r\n"
            "\t<item path=\"C:\\P\\p0.exe\" text=\"p0\" arguments=\"-q\" page=\"0\" index=\"1\"/>\r\n"
            "</shortcuts>\r\n");
}

}  // namespace
}  // namespace nimbril
