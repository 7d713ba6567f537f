// Reads arbitrary bytes as an items file. Whatever reads must write out in a form
// that reads again and then writes itself unchanged. After the tree that was read
// has been edited, its form must read again and settle after one save: removing
// the element between two runs of text leaves mixed content, which settles so.
//
// The same bytes also describe items that the program writes through its attribute
// writers (texts of any UTF-16 code units, any integers): the items loaded from
// that document must be the items loaded after it was saved and read again.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/xml.h"
#include "items/item_loader.h"
#include "items/items_document.h"

namespace {

void ExpectStableWrite(const nimbril::XmlElement& root) {
  const std::string written = nimbril::WriteXml(root);
  const auto again = nimbril::ParseXml(written);
  if (!again) std::abort();
  if (nimbril::WriteXml(*again) != written) std::abort();
}

void ExpectSettledWrite(const nimbril::XmlElement& root) {
  const auto saved = nimbril::ParseXml(nimbril::WriteXml(root));
  if (!saved) std::abort();
  ExpectStableWrite(*saved);
}

// Rewrites, adds and removes attributes and elements all over the tree, reusing
// values that were read as the new ones.
void Edit(nimbril::XmlElement& e) {
  if (!e.attributes().empty()) {
    const std::string_view first = e.attributes()[0].name;
    const std::string_view value = e.attributes()[0].value;
    e.SetAttribute("copied", value);
    e.SetAttribute(first, std::string(value) + "&<\"\t");
    if (e.attributes().size() > 2) e.RemoveAttribute(e.attributes()[1].name);
  }
  const auto children = e.ChildElements();
  for (nimbril::XmlElement* child : children) Edit(*child);
  if (!children.empty()) e.RemoveChild(children.front());
  e.AppendElement("added")->SetAttribute("from", e.name());
}

// Takes what it needs from the front of the input; zeros once it runs out.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), left_(size) {}
  bool empty() const { return left_ == 0; }
  std::uint8_t Byte() {
    if (left_ == 0) return 0;
    --left_;
    return *data_++;
  }
  int Int() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
    // Mostly small numbers, sometimes anything.
    return (v & 0x80000000u) ? static_cast<int>(v) : static_cast<int>(v % 40) - 5;
  }
  // Up to 15 code units; wide text is UTF-16 units even where wchar_t is wider.
  std::wstring Text() {
    std::wstring out;
    for (int n = Byte() % 16; n > 0; --n) {
      const unsigned hi = Byte();
      const unsigned lo = Byte();
      out += static_cast<wchar_t>(hi << 8 | lo);
    }
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t left_;
};

void WriteItem(nimbril::ItemsDocument& doc, nimbril::XmlElement* e, Bytes& in, bool& folder) {
  const std::wstring path = in.Text();
  doc.WriteAttrString(e, "text", in.Text(), L"");
  doc.WriteAttrString(e, "path", path, L"");
  doc.WriteAttrString(e, "arguments", in.Text(), L"");
  doc.WriteAttrString(e, "description", in.Text(), L"");
  doc.WriteAttrString(e, "hotkey", in.Text(), L"");
  doc.WriteAttrString(e, "icon", in.Text(), nimbril::DefaultIconName(path));
  doc.WriteAttrString(e, "folderGUID", in.Text(), L"");
  doc.WriteAttrInt(e, "page", in.Int(), 0);
  doc.WriteAttrInt(e, "index", in.Int(), 0);
  doc.WriteAttrInt(e, "showCmd", in.Int(), 1);
  const std::uint8_t flags = in.Byte();
  folder = (flags & 1) != 0;
  doc.WriteAttrBool(e, "isFolder", folder, false);
  doc.WriteAttrBool(e, "customfolderIcon", (flags & 2) != 0, false);
}

std::vector<std::wstring> LoadModel(nimbril::ItemsDocument& doc) {
  nimbril::ItemList items;
  nimbril::ItemLoadContext context{doc, [] { return std::wstring(L"{00000000-0000-0000-0000-000000000000}"); },
                                   nullptr};
  nimbril::LoadRootItems(context, SIZE_MAX, items);
  std::vector<std::wstring> out;
  auto add = [&](const nimbril::TscItemData& it) {
    for (const std::wstring* s : {&it.text, &it.path, &it.arguments, &it.description, &it.hotkey, &it.icon,
                                  &it.folderGUID}) {
      out.push_back(*s);
    }
    for (const int n : {it.page, it.index, it.showCmd, int{it.isFolder}, int{it.customfolderIcon}}) {
      out.push_back(std::to_wstring(n));
    }
  };
  for (const auto& e : items) {
    add(*e.item);
    for (const auto& child : e.item->Children) add(*child.item);
  }
  return out;
}

void ExpectModelRoundTrip(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  nimbril::ItemsDocument doc;
  for (int items = 0; items < 8 && !in.empty(); ++items) {
    bool folder = false;
    nimbril::XmlElement* e = doc.AppendElement(doc.root(), "item");
    WriteItem(doc, e, in, folder);
    for (int children = folder ? in.Byte() % 3 : 0; children > 0; --children) {
      bool ignored = false;
      WriteItem(doc, doc.AppendElement(e, "item"), in, ignored);
    }
  }
  const std::vector<std::wstring> before = LoadModel(doc);
  const std::string saved = doc.Serialize();
  nimbril::ItemsDocument read;
  if (!read.Parse(saved)) std::abort();
  if (LoadModel(read) != before) std::abort();
  if (read.Serialize() != saved) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ExpectModelRoundTrip(data, size);
  const auto root = nimbril::ParseXml(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!root) return 0;
  ExpectStableWrite(*root);
  Edit(*root);
  ExpectSettledWrite(*root);
  return 0;
}
