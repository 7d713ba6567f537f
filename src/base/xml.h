#pragma once
// A small, strict XML tree for the items file. Names and values are kept as UTF-8.
//
// Read: XML 1.0 in UTF-8 (with or without a byte-order mark) or UTF-16 with a mark;
// the declaration, elements, attributes in either quote style, the five predefined
// entities, numeric character references, CDATA sections. Comments are dropped and
// processing instructions ignored. A DOCTYPE is refused, so no entity is ever
// expanded and nothing outside the bytes is touched. Anything malformed, nested
// deeper than kXmlMaxDepth or larger than kXmlMaxBytes reads as "not well-formed".
//
// Written: declaration version 1.0 with encoding "utf-8", UTF-8 without a mark, one
// element per line, one tab per level, CR LF line ends, empty-element tags for
// childless elements, attributes in the order they were first set.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nimbril {

inline constexpr int kXmlMaxDepth = 256;
inline constexpr std::size_t kXmlMaxBytes = std::size_t{64} << 20;

struct XmlAttribute {
  std::string name;
  std::string value;
};

class XmlElement;

// One piece of an element's content: a child element or a run of text.
struct XmlContent {
  std::unique_ptr<XmlElement> element;  // null for text
  std::string text;
};

class XmlElement {
 public:
  explicit XmlElement(std::string name) : name_(std::move(name)) {}
  XmlElement(const XmlElement&) = delete;
  XmlElement& operator=(const XmlElement&) = delete;

  const std::string& name() const { return name_; }
  XmlElement* parent() const { return parent_; }

  const std::vector<XmlAttribute>& attributes() const { return attributes_; }
  // Null when the element has no attribute of that name.
  const std::string* FindAttribute(std::string_view name) const;
  // Replaces the value, or adds the attribute after the existing ones.
  void SetAttribute(std::string_view name, std::string_view value);
  // True when the attribute was there.
  bool RemoveAttribute(std::string_view name);
  // Adds without looking for an existing one: for a reader that has checked.
  void ReserveAttributes(std::size_t n) { attributes_.reserve(n); }
  void AppendAttribute(std::string name, std::string value) {
    attributes_.push_back({std::move(name), std::move(value)});
  }
  // Takes a whole list at once: for a reader that has checked the names are distinct.
  void AdoptAttributes(std::vector<XmlAttribute>&& attributes) { attributes_ = std::move(attributes); }

  const std::vector<XmlContent>& contents() const { return contents_; }
  // The child elements in document order.
  std::vector<XmlElement*> ChildElements() const;
  bool HasChildElements() const;
  XmlElement* AppendElement(std::string name);
  XmlElement* AppendElement(std::unique_ptr<XmlElement> child);
  void AppendText(std::string text);
  // Detaches a direct child; null when it is not a child of this element.
  std::unique_ptr<XmlElement> RemoveChild(const XmlElement* child);
  void ClearContents() { contents_.clear(); }

 private:
  std::string name_;
  XmlElement* parent_ = nullptr;
  std::vector<XmlAttribute> attributes_;
  std::vector<XmlContent> contents_;
};

// The root element of a well-formed document, or null.
std::unique_ptr<XmlElement> ParseXml(std::string_view bytes);

// The whole document with the root element, in the readable form above.
std::string WriteXml(const XmlElement& root);

}  // namespace nimbril
