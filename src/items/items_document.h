#pragma once
// The items file in memory. Every attribute read and write of the program goes
// through the accessors below, which keep the file free of default values: a read
// that finds the default removes the attribute without marking the document (the
// normalised form reaches the disk with the next real change); a write of the
// default removes it and marks the document.
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "base/xml.h"

namespace nimbril {

class ItemsDocument {
 public:
  // Passed as the default of WriteAttrInt to force the write.
  static constexpr int kAlwaysWrite = 1234568;

  ItemsDocument();  // empty, with the root "shortcuts"

  // The root element; null only after a failed Parse.
  XmlElement* root() const { return root_.get(); }

  // Replaces the content with the bytes of a file. False (and no root) when they are
  // not well-formed XML. The document is clean afterwards either way.
  bool Parse(std::string_view bytes);
  // Empty again with the root "shortcuts", clean.
  void Clear();
  std::string Serialize() const;

  bool modified() const { return modified_ > 0; }
  void MarkModified() { modified_ = 1; }
  void MarkSaved() { modified_ = 0; }

  std::wstring ReadAttrString(XmlElement* e, std::string_view name, std::wstring_view def);
  int ReadAttrInt(XmlElement* e, std::string_view name, int def);
  bool ReadAttrBool(XmlElement* e, std::string_view name, bool def, bool remove_if_default);
  void WriteAttrString(XmlElement* e, std::string_view name, std::wstring_view value,
                       std::wstring_view def);
  void WriteAttrInt(XmlElement* e, std::string_view name, int value, int def);
  void WriteAttrBool(XmlElement* e, std::string_view name, bool value, bool def);

  // Appends a new element to parent and marks the document.
  XmlElement* AppendElement(XmlElement* parent, std::string name);
  // Removes the element from its parent and marks the document; false when it has
  // no parent (the root, or already removed).
  bool RemoveElement(XmlElement* e);
  // Moves an element of this document to the end of new_parent (XmlElement::AdoptChild)
  // and marks the document; false, changing nothing, when it cannot move.
  bool MoveElement(XmlElement* e, XmlElement* new_parent);

  // Saves happen on the thread that created the document.
  bool OnOwnerThread() const { return std::this_thread::get_id() == owner_; }

 private:
  std::unique_ptr<XmlElement> root_;
  int modified_ = 0;
  std::thread::id owner_ = std::this_thread::get_id();
};

// Integer text as the items file stores it: optional sign and decimal digits only.
bool ParseItemInt(std::string_view text, int& out);

}  // namespace nimbril
