/*
 * Holds the items file as an XML tree and turns attribute text into typed values and back. Parse
 * and Clear swap in a new tree, so an element pointer taken from root() before them must not be
 * used afterwards; Serialize writes the current tree out. The readers and writers work on an
 * element the caller passes in and do nothing for a null element or empty name. Successful writes
 * and structural changes set the shared modified_ flag, which Parse and Clear reset.
 */
#include "items/items_document.h"

#include <climits>

#include "base/text.h"

namespace nimbril {
namespace {

constexpr char kRootName[] = "shortcuts";

// Folds only A to Z, so the result does not depend on the locale and other bytes must match
// exactly.
bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// On failure out keeps its old value. Only spaces are trimmed, and one sign is taken: " -12 "
// gives -12, while "", "-" and "1.5" fail.
bool ParseItemInt(std::string_view text, int& out) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  long long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    // Stops long digit strings before value can overflow. The extra 1 lets 2147483648 through for
    // the negative case; the range check after the loop refuses it without a minus sign.
    if (value > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (negative) value = -value;
  if (value > INT_MAX || value < INT_MIN) return false;
  out = static_cast<int>(value);
  return true;
}

ItemsDocument::ItemsDocument() : root_(std::make_unique<XmlElement>(kRootName)) {}

bool ItemsDocument::Parse(std::string_view bytes) {
  root_ = ParseXml(bytes);
  modified_ = 0;
  return root_ != nullptr;
}

void ItemsDocument::Clear() {
  root_ = std::make_unique<XmlElement>(kRootName);
  modified_ = 0;
}

// After a failed Parse there is no root, so the text is that of an empty document.
std::string ItemsDocument::Serialize() const {
  return root_ ? WriteXml(*root_) : WriteXml(XmlElement(kRootName));
}

std::wstring ItemsDocument::ReadAttrString(XmlElement* e, std::string_view name,
                                           std::wstring_view def) {
  if (!e || name.empty()) return std::wstring(def);
  const std::string_view* raw = e->FindAttribute(name);
  // An attribute that is present but empty reads as the default. The text is converted into its
  // own string before the attribute may be removed below.
  std::wstring result = (raw && !raw->empty()) ? Utf8ToWide(*raw) : std::wstring(def);
  if (result == def) e->RemoveAttribute(name);
  return result;
}

int ItemsDocument::ReadAttrInt(XmlElement* e, std::string_view name, int def) {
  if (!e || name.empty()) return def;
  const std::string_view* raw = e->FindAttribute(name);
  int result = def;
  // Unreadable text counts as the default, so the attribute is then removed too: "abc" with
  // default 1 returns 1.
  if (raw && !ParseItemInt(*raw, result)) result = def;
  if (result == def) e->RemoveAttribute(name);
  return result;
}

bool ItemsDocument::ReadAttrBool(XmlElement* e, std::string_view name, bool def,
                                 bool remove_if_default) {
  if (!e || name.empty()) return def;
  const std::string_view* raw = e->FindAttribute(name);
  bool result = def;
  // Words are tried before numbers: "TRUE" and "-3" give true, "0" gives false, and other text
  // leaves the default.
  if (raw) {
    int number = 0;
    if (EqualsAsciiNoCase(*raw, "true")) result = true;
    else if (EqualsAsciiNoCase(*raw, "false")) result = false;
    else if (ParseItemInt(*raw, number)) result = number != 0;
  }
  if (result == def && remove_if_default) e->RemoveAttribute(name);
  return result;
}

void ItemsDocument::WriteAttrString(XmlElement* e, std::string_view name, std::wstring_view value,
                                    std::wstring_view def) {
  if (!e || name.empty()) return;
  if (value == def) e->RemoveAttribute(name);
  else e->SetAttribute(name, WideToUtf8(value));
  // Marks the document even when the stored value was already the same.
  MarkModified();
}

void ItemsDocument::WriteAttrInt(XmlElement* e, std::string_view name, int value, int def) {
  if (!e || name.empty()) return;
  // The second test matters when value itself equals kAlwaysWrite, which would otherwise be
  // removed as a default.
  if (value == def && def != kAlwaysWrite) e->RemoveAttribute(name);
  else e->SetAttribute(name, std::to_string(value));
  MarkModified();
}

void ItemsDocument::WriteAttrBool(XmlElement* e, std::string_view name, bool value, bool def) {
  if (!e || name.empty()) return;
  if (value == def) e->RemoveAttribute(name);
  else e->SetAttribute(name, value ? "true" : "false");
  MarkModified();
}

XmlElement* ItemsDocument::AppendElement(XmlElement* parent, std::string name) {
  if (!parent) return nullptr;
  MarkModified();
  return parent->AppendElement(std::move(name));
}

bool ItemsDocument::RemoveElement(XmlElement* e) {
  if (!e || !e->parent()) return false;
  // The document is marked only once the child is really gone.
  if (!e->parent()->RemoveChild(e)) return false;
  MarkModified();
  return true;
}

bool ItemsDocument::MoveElement(XmlElement* e, XmlElement* new_parent) {
  if (!e || !new_parent || !new_parent->AdoptChild(e)) return false;
  MarkModified();
  return true;
}

}  // namespace nimbril
