/*
 * Builds and edits an XML tree whose nodes, lists and strings sit in one arena. The root owns that
 * arena, and its descendants hold a plain pointer to it. An edit that needs room takes fresh arena
 * space, and whatever it replaces or removes stays there until the root is destroyed. Text and
 * attribute values are made carriable before they are copied in.
 */
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "base/xml.h"
#include "base/xml_arena.h"
#include "base/xml_encoding.h"

namespace nimbril {

XmlElement::XmlElement(std::string_view name) : XmlElement(std::make_unique<XmlArena>()) {
  name_ = arena_->CopyString(name);
}

// Members initialise in declaration order, so arena_ must be declared ahead of owned_arena_: after
// the move, arena.get() would give null.
XmlElement::XmlElement(std::unique_ptr<XmlArena> arena)
    : arena_(arena.get()), owned_arena_(std::move(arena)) {}

// Keeps the view as given, so name must already live in the arena.
XmlElement::XmlElement(XmlArena* arena, XmlElement* parent, std::string_view name)
    : name_(name), parent_(parent), arena_(arena) {}

XmlElement::~XmlElement() = default;

template <typename T>
void XmlElement::Append(List<T>& list, const T& value) {
  if (list.size == list.capacity) {
    // Past this size the doubled capacity would overflow 32 bits. Otherwise a full list of 3 grows
    // to 6.
    if (list.capacity > UINT32_MAX / 2) throw std::bad_alloc();
    const std::uint32_t capacity = list.capacity == 0 ? 4 : list.capacity * 2;
    T* data = arena_->AllocateArray<T>(capacity);
    std::uninitialized_copy_n(list.data, list.size, data);
    list.data = data;
    list.capacity = capacity;
  }
  std::construct_at(list.data + list.size, value);
  ++list.size;
}

// Null means absent; an empty value still gives a pointer. It points into the list, so adding or
// removing attributes can leave it on a stale copy or another attribute.
const std::string_view* XmlElement::FindAttribute(std::string_view name) const {
  for (const XmlAttribute& a : attributes()) {
    if (a.name == name) return &a.value;
  }
  return nullptr;
}

void XmlElement::SetAttribute(std::string_view name, std::string_view given) {
  // What XML cannot carry never enters the tree, so what is saved reads back the same.
  std::string carriable;
  std::string_view value = given;
  // carriable outlives this block because value views it until the copy.
  if (!IsValidXmlUtf8(given)) {
    carriable = ToXmlCarriable(given);
    value = carriable;
  }
  for (std::uint32_t i = 0; i < attributes_.size; ++i) {
    XmlAttribute& a = attributes_.data[i];
    if (a.name == name) {
      // An unchanged value costs no storage: layout passes rewrite most values as they were.
      if (a.value != value) a.value = arena_->CopyString(value);
      return;
    }
  }
  const XmlAttribute added{arena_->CopyString(name), arena_->CopyString(value)};
  Append(attributes_, added);
}

bool XmlElement::RemoveAttribute(std::string_view name) {
  XmlAttribute* begin = attributes_.data;
  XmlAttribute* end = begin + attributes_.size;
  XmlAttribute* it = std::find_if(begin, end, [&](const XmlAttribute& a) { return a.name == name; });
  if (it == end) return false;
  std::copy(it + 1, end, it);
  --attributes_.size;
  return true;
}

std::vector<XmlElement*> XmlElement::ChildElements() const {
  std::vector<XmlElement*> out;
  for (const XmlContent& c : contents()) {
    if (c.element) out.push_back(c.element);
  }
  return out;
}

bool XmlElement::HasChildElements() const {
  const auto all = contents();
  return std::any_of(all.begin(), all.end(), [](const XmlContent& c) { return c.element != nullptr; });
}

XmlElement* XmlElement::AppendElement(std::string_view name) {
  const std::string_view stored = arena_->CopyString(name);
  void* place = arena_->Allocate(sizeof(XmlElement), alignof(XmlElement));
  XmlElement* child = ::new (place) XmlElement(arena_, this, stored);
  AppendContent({child, {}});
  return child;
}

void XmlElement::AppendText(std::string_view given) {
  std::string carriable;
  std::string_view text = given;
  if (!IsValidXmlUtf8(given)) {
    carriable = ToXmlCarriable(given);
    text = carriable;
  }
  // Text joins a preceding text item instead of adding another. On an element without contents,
  // even empty text adds an item, which the writer shows as a start and end tag instead of "/>".
  if (contents_.size > 0 && !contents_.data[contents_.size - 1].element) {
    std::string_view& last = contents_.data[contents_.size - 1].text;
    if (text.empty()) return;
    if (last.empty()) {
      last = arena_->CopyString(text);
      return;
    }
    char* joined = arena_->AllocateArray<char>(last.size() + text.size());
    std::memcpy(joined, last.data(), last.size());
    std::memcpy(joined + last.size(), text.data(), text.size());
    last = {joined, last.size() + text.size()};
    return;
  }
  AppendContent({nullptr, arena_->CopyString(text)});
}

bool XmlElement::RemoveChild(const XmlElement* child) {
  // Text items have a null element, so a null child would match the first of them.
  if (child == nullptr) return false;
  XmlContent* begin = contents_.data;
  XmlContent* end = begin + contents_.size;
  XmlContent* it = std::find_if(begin, end, [&](const XmlContent& c) { return c.element == child; });
  if (it == end) return false;
  // The removed node stays readable in the arena, but without a parent AdoptChild refuses it; to
  // move a node, call AdoptChild directly.
  it->element->parent_ = nullptr;
  std::copy(it + 1, end, it);
  --contents_.size;
  return true;
}

// Only the pointer moves, so both elements must share an arena. Adopting a present child moves it
// to the end.
bool XmlElement::AdoptChild(XmlElement* child) {
  if (!child || child->arena_ != arena_ || !child->parent_) return false;
  for (const XmlElement* e = this; e; e = e->parent_) {
    if (e == child) return false;  // a loop would cut the subtree off the tree
  }
  if (!child->parent_->RemoveChild(child)) return false;
  child->parent_ = this;
  AppendContent({child, {}});
  return true;
}

}  // namespace nimbril
