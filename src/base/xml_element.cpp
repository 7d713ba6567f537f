#include "base/xml.h"

#include <algorithm>

namespace nimbril {

const std::string* XmlElement::FindAttribute(std::string_view name) const {
  for (const auto& a : attributes_) {
    if (a.name == name) return &a.value;
  }
  return nullptr;
}

void XmlElement::SetAttribute(std::string_view name, std::string_view value) {
  for (auto& a : attributes_) {
    if (a.name == name) {
      a.value.assign(value);
      return;
    }
  }
  attributes_.push_back({std::string(name), std::string(value)});
}

bool XmlElement::RemoveAttribute(std::string_view name) {
  const auto it = std::find_if(attributes_.begin(), attributes_.end(),
                               [&](const XmlAttribute& a) { return a.name == name; });
  if (it == attributes_.end()) return false;
  attributes_.erase(it);
  return true;
}

std::vector<XmlElement*> XmlElement::ChildElements() const {
  std::vector<XmlElement*> out;
  for (const auto& c : contents_) {
    if (c.element) out.push_back(c.element.get());
  }
  return out;
}

bool XmlElement::HasChildElements() const {
  return std::any_of(contents_.begin(), contents_.end(),
                     [](const XmlContent& c) { return c.element != nullptr; });
}

XmlElement* XmlElement::AppendElement(std::string name) {
  return AppendElement(std::make_unique<XmlElement>(std::move(name)));
}

XmlElement* XmlElement::AppendElement(std::unique_ptr<XmlElement> child) {
  child->parent_ = this;
  contents_.push_back({std::move(child), {}});
  return contents_.back().element.get();
}

void XmlElement::AppendText(std::string text) {
  if (!contents_.empty() && !contents_.back().element) {
    contents_.back().text += text;
    return;
  }
  contents_.push_back({nullptr, std::move(text)});
}

std::unique_ptr<XmlElement> XmlElement::RemoveChild(const XmlElement* child) {
  const auto it = std::find_if(contents_.begin(), contents_.end(),
                               [&](const XmlContent& c) { return c.element.get() == child; });
  if (child == nullptr || it == contents_.end()) return nullptr;
  std::unique_ptr<XmlElement> out = std::move(it->element);
  contents_.erase(it);
  out->parent_ = nullptr;
  return out;
}

}  // namespace nimbril
