// Reads arbitrary bytes as an items file. Whatever reads must write out in a form
// that reads again and then writes itself unchanged. After the tree that was read
// has been edited, its form must read again and settle after one save: removing
// the element between two runs of text leaves mixed content, which settles so.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/xml.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto root = nimbril::ParseXml(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!root) return 0;
  ExpectStableWrite(*root);
  Edit(*root);
  ExpectSettledWrite(*root);
  return 0;
}
