#pragma once
// A small, strict XML tree for the items file. Names and values are kept as UTF-8.
//
// Read: XML 1.0 in UTF-8 (with or without a byte-order mark), UTF-16 with a mark, or
// without a mark in the 8-bit code page its declaration names (Windows-1252,
// ISO-8859-1 or the system's); the declaration, elements, attributes in either
// quote style, the five predefined entities, numeric character references, CDATA
// sections. Characters XML cannot carry are dropped where earlier saves left them
// (as references to control characters, or U+FFFE and U+FFFF as they were).
// Comments are dropped and processing instructions ignored. A DOCTYPE is refused, so no entity is ever
// expanded and nothing outside the bytes is touched. Anything malformed, nested
// deeper than kXmlMaxDepth or larger than kXmlMaxBytes reads as "not well-formed".
//
// Written: declaration version 1.0 with encoding "utf-8", UTF-8 without a mark, one
// element per line, one tab per level, CR LF line ends, empty-element tags for
// childless elements, attributes in the order they were first set.
//
// Storage: the root element owns the storage of its whole tree. Elements, names and
// values live there until the root goes, so every pointer and view the tree hands
// out stays readable that long, even after the element was removed or the value
// replaced (it then shows the old state).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nimbril {

inline constexpr int kXmlMaxDepth = 256;
inline constexpr std::size_t kXmlMaxBytes = std::size_t{64} << 20;

class XmlArena;
class XmlElement;

struct XmlAttribute {
  std::string_view name;
  std::string_view value;
};

// One piece of an element's content: a child element or a run of text.
struct XmlContent {
  XmlElement* element = nullptr;  // null for text
  std::string_view text;
};

class XmlElement {
 public:
  // A new tree with this element as its root.
  explicit XmlElement(std::string_view name);
  ~XmlElement();
  XmlElement(const XmlElement&) = delete;
  XmlElement& operator=(const XmlElement&) = delete;

  std::string_view name() const { return name_; }
  XmlElement* parent() const { return parent_; }

  std::span<const XmlAttribute> attributes() const { return {attributes_.data, attributes_.size}; }
  // Null when the element has no attribute of that name.
  const std::string_view* FindAttribute(std::string_view name) const;
  // Replaces the value, or adds the attribute after the existing ones. Values and
  // texts are UTF-8: characters XML cannot carry are dropped and malformed bytes
  // become U+FFFD (ToXmlCarriable), so the tree always holds what a file can.
  void SetAttribute(std::string_view name, std::string_view value);
  // True when the attribute was there.
  bool RemoveAttribute(std::string_view name);

  std::span<const XmlContent> contents() const { return {contents_.data, contents_.size}; }
  // The child elements in document order.
  std::vector<XmlElement*> ChildElements() const;
  bool HasChildElements() const;
  XmlElement* AppendElement(std::string_view name);
  void AppendText(std::string_view text);
  // Detaches a direct child; false when it is not a child of this element.
  bool RemoveChild(const XmlElement* child);
  // Moves an element of the same tree from its parent to the end of this element's
  // content, keeping its identity, attributes and children, so that pointers to it
  // stay valid. False, changing nothing, for an element of another tree, one
  // without a parent (the root), this element or one of its ancestors.
  bool AdoptChild(XmlElement* child);
  void ClearContents() { contents_.size = 0; }

 private:
  friend class XmlReader;

  // A list in the tree's storage; growing it leaves the old copy behind there.
  template <typename T>
  struct List {
    T* data = nullptr;
    std::uint32_t size = 0;
    std::uint32_t capacity = 0;
  };

  // The root of a tree that stores itself in arena.
  explicit XmlElement(std::unique_ptr<XmlArena> arena);
  // An element placed in the storage of its parent's tree.
  XmlElement(XmlArena* arena, XmlElement* parent, std::string_view name);

  template <typename T>
  void Append(List<T>& list, const T& value);
  void AppendContent(const XmlContent& content) { Append(contents_, content); }

  std::string_view name_;
  XmlElement* parent_ = nullptr;
  XmlArena* arena_;
  std::unique_ptr<XmlArena> owned_arena_;  // set on the root only
  List<XmlAttribute> attributes_;
  List<XmlContent> contents_;
};

// The root element of a well-formed document, or null.
std::unique_ptr<XmlElement> ParseXml(std::string_view bytes);

// The whole document with the root element, in the readable form above.
std::string WriteXml(const XmlElement& root);

}  // namespace nimbril
