/*
 * Pins the rules by which item attributes are read from and written to the XML tree of an
 * ItemsDocument. Reads and writes both take a default, and an attribute equal to it is taken off
 * the element unless the call asks for it to stay. A write sets the modified flag, while a read
 * that removes an attribute does not. The table tests build a new Fixture for each case, so no
 * attribute or flag carries over. The last tests cover null arguments, removal of elements and the
 * state after a failed parse.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "items/items_document.h"

namespace nimbril {
namespace {

// An element with at most one attribute "a".
struct Fixture {
  ItemsDocument doc;
  // Points into the tree of doc, which must stay alive and keep the element for as long as this is
  // used.
  XmlElement* e;
  explicit Fixture(std::optional<std::string> value) {
    e = doc.root()->AppendElement("item");
    if (value) e->SetAttribute("a", *value);
  }
  // Null means that the attribute is absent, which differs from an attribute holding an empty
  // text; the tests use this to see whether a read or write removed it.
  const std::string_view* attr() const { return e->FindAttribute("a"); }
};

TEST(ItemsDocumentRead, StringRule) {
  struct Case {
    std::optional<std::string> stored;
    std::wstring def;
    std::wstring result;
    bool kept;
  };
  const Case cases[] = {
      {"x", L"", L"x", true},
      {"x", L"x", L"x", false},         // equal to the default: removed
      {"", L"d", L"d", false},          // empty counts as missing
      {std::nullopt, L"d", L"d", false},
      {"X", L"x", L"X", true},          // the comparison is exact
      {"\xC3\xA9", L"", L"\u00e9", true},
  };
  for (const auto& c : cases) {
    Fixture f(c.stored);
    EXPECT_EQ(f.doc.ReadAttrString(f.e, "a", c.def), c.result);
    EXPECT_EQ(f.attr() != nullptr, c.kept) << c.stored.value_or("<none>");
    // A read may drop a redundant attribute from the tree, but that alone must not cause a save,
    // so the flag stays clear even in the cases where kept is false.
    EXPECT_FALSE(f.doc.modified());
  }
}

TEST(ItemsDocumentRead, IntRule) {
  struct Case {
    std::optional<std::string> stored;
    int def;
    int result;
    bool kept;
  };
  // The whole text has to be a number: "3x" gives the default 0 rather than 3. Text that cannot be
  // read is removed just like a value equal to the default, and both ends of the int range still
  // read as numbers.
  const Case cases[] = {
      {"3", 0, 3, true},       {"0", 0, 0, false},     {"-2", 0, -2, true},
      {"1", 1, 1, false},      {"abc", 5, 5, false},   {"3x", 0, 0, false},
      {"", 7, 7, false},       {std::nullopt, 1, 1, false},
      {"99999999999", 0, 0, false},  // out of range reads as the default
      {"2147483647", 0, 2147483647, true},
      {"-2147483648", 0, -2147483647 - 1, true},
  };
  for (const auto& c : cases) {
    Fixture f(c.stored);
    EXPECT_EQ(f.doc.ReadAttrInt(f.e, "a", c.def), c.result) << c.stored.value_or("<none>");
    EXPECT_EQ(f.attr() != nullptr, c.kept) << c.stored.value_or("<none>");
    EXPECT_FALSE(f.doc.modified());
  }
}

TEST(ItemsDocumentRead, BoolRule) {
  struct Case {
    std::optional<std::string> stored;
    bool def;
    bool remove;
    bool result;
    bool kept;
  };
  // Words match in any case, and numbers count as true when they are not zero, so "-5" is true.
  // With a default of true, "0" reads as false and stays, since it differs from the default.
  const Case cases[] = {
      {"true", false, true, true, true},
      {"TRUE", false, true, true, true},
      {"False", true, true, false, true},
      {"false", false, true, false, false},
      {"false", false, false, false, true},  // remove-if-default not set
      {"0", true, true, false, true},
      {"-5", false, true, true, true},
      {"yes", false, true, false, false},    // anything else is the default
      {"", true, true, true, false},
      {std::nullopt, false, true, false, false},
  };
  for (const auto& c : cases) {
    Fixture f(c.stored);
    EXPECT_EQ(f.doc.ReadAttrBool(f.e, "a", c.def, c.remove), c.result) << c.stored.value_or("<none>");
    EXPECT_EQ(f.attr() != nullptr, c.kept) << c.stored.value_or("<none>");
    EXPECT_FALSE(f.doc.modified());
  }
}

TEST(ItemsDocumentWrite, DefaultsAreRemovedAndEveryWriteMarks) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; document and element
    // come in as arguments.
    void (*write)(ItemsDocument&, XmlElement*);
    std::optional<std::string> after;
  };
  // kAlwaysWrite in place of a default switches removal off, so 0 is written as "0". This holds
  // even when the value equals the marker itself, which a simple comparison with the default would
  // have removed.
  const Case cases[] = {
      {"string", [](ItemsDocument& d, XmlElement* e) { d.WriteAttrString(e, "a", L"v\u00e9", L""); }, "v\xC3\xA9"},
      {"string default", [](ItemsDocument& d, XmlElement* e) { d.WriteAttrString(e, "a", L"d", L"d"); }, std::nullopt},
      {"int", [](ItemsDocument& d, XmlElement* e) { d.WriteAttrInt(e, "a", 4, 0); }, "4"},
      {"int default", [](ItemsDocument& d, XmlElement* e) { d.WriteAttrInt(e, "a", 1, 1); }, std::nullopt},
      {"int forced", [](ItemsDocument& d, XmlElement* e) { d.WriteAttrInt(e, "a", 0, ItemsDocument::kAlwaysWrite); }, "0"},
      {"int forced magic", [](ItemsDocument& d, XmlElement* e) { d.WriteAttrInt(e, "a", ItemsDocument::kAlwaysWrite, ItemsDocument::kAlwaysWrite); }, "1234568"},
      {"bool", [](ItemsDocument& d, XmlElement* e) { d.WriteAttrBool(e, "a", true, false); }, "true"},
      {"bool false", [](ItemsDocument& d, XmlElement* e) { d.WriteAttrBool(e, "a", false, true); }, "false"},
      {"bool default", [](ItemsDocument& d, XmlElement* e) { d.WriteAttrBool(e, "a", false, false); }, std::nullopt},
  };
  for (const auto& c : cases) {
    // Starting from "old" makes a removal visible: without an attribute there at first, a default
    // write that did nothing would look the same as one that removed it.
    Fixture f(std::string("old"));
    c.write(f.doc, f.e);
    EXPECT_TRUE(f.doc.modified()) << c.name;
    if (c.after) {
      ASSERT_TRUE(f.attr()) << c.name;
      EXPECT_EQ(*f.attr(), *c.after) << c.name;
    } else {
      EXPECT_FALSE(f.attr()) << c.name;
    }
  }
}

TEST(ItemsDocumentWrite, NewAttributesGoAtTheEndAndRewritesKeepTheirPlace) {
  Fixture f(std::string("1"));
  f.doc.WriteAttrString(f.e, "b", L"2", L"");
  // Rewriting "a" after "b" was added must change its value in place; removing and appending it
  // again would put it behind "b" and reorder the saved file.
  f.doc.WriteAttrString(f.e, "a", L"3", L"");
  ASSERT_EQ(f.e->attributes().size(), 2u);
  EXPECT_EQ(f.e->attributes()[0].name, "a");
  EXPECT_EQ(f.e->attributes()[0].value, "3");
  EXPECT_EQ(f.e->attributes()[1].name, "b");
}

TEST(ItemsDocumentAccessors, MissingElementOrNameDoesNothing) {
  ItemsDocument doc;
  XmlElement* e = doc.root()->AppendElement("item");
  // With no element or no name a read hands back the default, and a write changes nothing and
  // leaves the flag clear.
  EXPECT_EQ(doc.ReadAttrString(nullptr, "a", L"d"), L"d");
  EXPECT_EQ(doc.ReadAttrInt(e, "", 5), 5);
  EXPECT_TRUE(doc.ReadAttrBool(nullptr, "a", true, true));
  doc.WriteAttrString(nullptr, "a", L"x", L"");
  doc.WriteAttrInt(e, "", 3, 0);
  doc.WriteAttrBool(nullptr, "a", true, false);
  EXPECT_FALSE(doc.modified());
  EXPECT_TRUE(e->attributes().empty());
}

TEST(ItemsDocumentElements, RemovalMarksAndTheRootCannotBeRemoved) {
  ItemsDocument doc;
  XmlElement* e = doc.root()->AppendElement("item");
  EXPECT_FALSE(doc.RemoveElement(doc.root()));
  EXPECT_FALSE(doc.modified());
  EXPECT_TRUE(doc.RemoveElement(e));
  EXPECT_TRUE(doc.modified());
  EXPECT_TRUE(doc.root()->ChildElements().empty());
}

TEST(ItemsDocumentParse, NotWellFormedLeavesNoRootAndClearRestoresOne) {
  ItemsDocument doc;
  // The flag is set first so that the check after the failed parse shows Parse clearing it, not
  // just leaving it untouched.
  doc.MarkModified();
  EXPECT_FALSE(doc.Parse("<shortcuts><item></shortcuts>"));
  EXPECT_EQ(doc.root(), nullptr);
  EXPECT_FALSE(doc.modified());
  // After a failed parse root() is null, so code that goes on with the document has to call Clear
  // before it touches the root.
  doc.Clear();
  ASSERT_NE(doc.root(), nullptr);
  EXPECT_EQ(doc.root()->name(), "shortcuts");
}

}  // namespace
}  // namespace nimbril
