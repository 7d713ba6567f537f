/*
 * Puts the XML tree through reading, editing and writing: ParseXml turns a string into a tree, the
 * tests work on it through XmlElement pointers, and the edit tests compare the text from WriteXml
 * with an exact expected string. The unique_ptr that ParseXml returns owns the tree, while the raw
 * element pointers are borrowed from it and must not outlive it. The reading tests look at decoded
 * attribute values and at contents(), whose entries hold either an element or a run of text.
 */
#include <gtest/gtest.h>

#include <string>
#include <memory>
#include <string_view>
#include <vector>

#include "base/xml.h"

namespace nimbril {
namespace {

// WriteXml starts its output with this declaration even when the input had none, as with
// "<r><keep/></r>" below, so the expected strings that use it hold for both sorts of input.
constexpr char kHead[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

std::string Value(const XmlElement* e, std::string_view name) {
  const std::string_view* v = e ? e->FindAttribute(name) : nullptr;
  return v ? std::string(*v) : "<none>";
}

TEST(XmlTreeEdit, ATreeThatWasReadTakesEveryKindOfEdit) {
  auto root = ParseXml(std::string(kHead) +
                       "<shortcuts>\r\n"
                       "\t<item text=\"a\" page=\"1\" index=\"2\"/>\r\n"
                       "\t<item text=\"b&amp;c\" isFolder=\"true\">\r\n"
                       "\t\t<item text=\"child\"/>\r\n"
                       "\t</item>\r\n"
                       "\t<item text=\"gone\"/>\r\n"
                       "</shortcuts>\r\n");
  ASSERT_TRUE(root);
  // Three children, although line breaks and tabs stand between them in the input: whitespace that
  // is only layout does not count as content.
  const auto kids = root->ChildElements();
  ASSERT_EQ(kids.size(), 3u);

  // The view is taken before the edit on purpose. The new caption is longer than the one byte read
  // for "a", and setting it must not disturb the characters this view points to.
  const std::string_view before = *kids[0]->FindAttribute("text");
  kids[0]->SetAttribute("text", "a longer caption than the one read");
  kids[0]->SetAttribute("showCmd", "3");  // past the list's size as read
  // Removal closes the gap and keeps the order: text, page, index, showCmd becomes text, index,
  // showCmd in the written line.
  kids[0]->RemoveAttribute("page");
  EXPECT_EQ(before, "a");  // a view taken earlier still reads what it read

  kids[1]->SetAttribute("text", "b");
  // The child was read as an empty element. Once it has content it must be written with an opening
  // and a closing tag instead of "/>".
  kids[1]->ChildElements()[0]->AppendElement("item")->SetAttribute("text", "grandchild");
  kids[1]->AppendElement("item")->SetAttribute("index", "1");
  EXPECT_TRUE(root->RemoveChild(kids[2]));
  XmlElement* added = root->AppendElement("item");
  // Values are handed over unescaped. Escaping belongs to the writer, which turns & into &amp;, <
  // into &lt; and > into &gt; and leaves the backslash alone.
  added->SetAttribute("path", "C:\\New & <odd>.exe");
  root->AppendElement("note")->AppendText("x");
  // The second piece joins the first, giving "xy". An element that holds text is written on one
  // line, because added layout would become part of that text.
  root->ChildElements().back()->AppendText("y");

  EXPECT_EQ(WriteXml(*root), std::string(kHead) +
                                 "<shortcuts>\r\n"
                                 "\t<item text=\"a longer caption than the one read\" index=\"2\" showCmd=\"3\"/>\r\n"
                                 "\t<item text=\"b\" isFolder=\"true\">\r\n"
                                 "\t\t<item text=\"child\">\r\n"
                                 "\t\t\t<item text=\"grandchild\"/>\r\n"
                                 "\t\t</item>\r\n"
                                 "\t\t<item index=\"1\"/>\r\n"
                                 "\t</item>\r\n"
                                 "\t<item path=\"C:\\New &amp; &lt;odd&gt;.exe\"/>\r\n"
                                 "\t<note>xy</note>\r\n"
                                 "</shortcuts>\r\n");
}

// Mixes growth and removal in one long run: 3000 elements are appended, the 1500 with an odd index
// are removed again at once, and the 1500 with an even index must come out in order behind
// <keep/>.
TEST(XmlTreeEdit, ManyAppendsAndRemovalsAfterARead) {
  auto root = ParseXml("<r><keep/></r>");
  ASSERT_TRUE(root);
  std::string expected = std::string(kHead) + "<r>\r\n\t<keep/>\r\n";
  for (int i = 0; i < 3000; ++i) {
    XmlElement* e = root->AppendElement("item");
    e->SetAttribute("index", std::to_string(i));
    // The length cycles from 0 to 96, so values of many sizes are stored, among them the empty one
    // at i = 0, which must still be written as text="".
    e->SetAttribute("text", std::string(static_cast<std::size_t>(i % 97), 'x'));
    if (i % 2 == 1) {
      ASSERT_TRUE(root->RemoveChild(e));
    } else {
      expected += "\t<item index=\"" + std::to_string(i) + "\" text=\"" +
                  std::string(static_cast<std::size_t>(i % 97), 'x') + "\"/>\r\n";
    }
  }
  expected += "</r>\r\n";
  EXPECT_EQ(WriteXml(*root), expected);
}

TEST(XmlTreeRead, TheTreeNeedsNothingOfTheBytesItWasReadFrom) {
  std::string bytes = "<r plain=\"value\" coded=\"a&amp;b\"><c>t&lt;u</c></r>";
  auto root = ParseXml(bytes);
  ASSERT_TRUE(root);
  // Assigning the same length needs no larger buffer, so the old bytes are overwritten in place. A
  // name or value still pointing into them would now read as '#'.
  bytes.assign(bytes.size(), '#');
  bytes = std::string();
  EXPECT_EQ(root->name(), "r");
  EXPECT_EQ(Value(root.get(), "plain"), "value");
  EXPECT_EQ(Value(root.get(), "coded"), "a&b");
  const XmlElement* c = root->ChildElements().at(0);
  EXPECT_EQ(c->name(), "c");
  ASSERT_EQ(c->contents().size(), 1u);
  EXPECT_EQ(c->contents()[0].text, "t<u");
}

// Values and text are decoded where they stand: each result must be whole and must
// leave the names and values around it as they were.
TEST(XmlTreeRead, DecodedValuesLeaveTheirNeighboursAlone) {
  struct Case {
    std::string value;  // as written in the attribute "a" and as text
    std::string attribute;
    std::string text;
  };
  // In the third row the same input gives two results. In an attribute, a literal line break or
  // tab becomes a space, with \r\n counting as one, while the reference &#10; stays a newline; in
  // text, \r\n and a lone \r become \n and the tab stays. The last row shows that decoding happens
  // once: &amp;amp; ends as &amp;, not as &. The literals are split before "A" because it would
  // otherwise be taken as one more hex digit.
  const Case cases[] = {
      {"&lt;&lt;x&gt;&gt;", "<<x>>", "<<x>>"},
      {"&#x1F600;&#233;&#65;", "\xF0\x9F\x98\x80\xC3\xA9" "A", "\xF0\x9F\x98\x80\xC3\xA9" "A"},
      {"x&#10;y\r\nz\tw\r", "x\ny z w ", "x\ny\nz\tw\n"},
      {"'&quot;&apos;", "'\"'", "'\"'"},
      {"&amp;amp;", "&amp;", "&amp;"},
  };
  for (const auto& c : cases) {
    // The value stands between attributes n and b, and again between elements e and f, so a
    // decoder that writes or reads too far damages something checked below.
    const auto root = ParseXml("<r n=\"1\" a=\"" + c.value + "\" b=\"z\"><e x=\"y\"/>" + c.value + "<f g=\"h\"/></r>");
    ASSERT_TRUE(root) << c.value;
    EXPECT_EQ(Value(root.get(), "n"), "1") << c.value;
    EXPECT_EQ(Value(root.get(), "a"), c.attribute) << c.value;
    EXPECT_EQ(Value(root.get(), "b"), "z") << c.value;
    const auto contents = root->contents();
    ASSERT_EQ(contents.size(), 3u) << c.value;
    EXPECT_EQ(contents[0].element->name(), "e");
    EXPECT_EQ(Value(contents[0].element, "x"), "y") << c.value;
    EXPECT_EQ(contents[1].text, c.text) << c.value;
    EXPECT_EQ(contents[2].element->name(), "f");
    EXPECT_EQ(Value(contents[2].element, "g"), "h") << c.value;
  }
}

// A run of text gathers across comments, processing instructions and CDATA
// sections, each piece moving down over the markup that was dropped before it.
TEST(XmlTreeRead, TextJoinsAcrossDroppedMarkup) {
  struct Case {
    std::string inner;
    std::string text;
  };
  // Whitespace alone is dropped as long as the run has not begun, and kept afterwards. In the
  // fifth row the two leading spaces vanish, while " x " from the CDATA section and the two spaces
  // after it give " x   ". In the fourth row each \r\n becomes one \n, the one inside CDATA
  // included.
  const Case cases[] = {
      {"a<!--comment-->b", "ab"},
      {"a<?pi data?>b&amp;c", "ab&c"},
      {"<![CDATA[x]]>&amp;<![CDATA[<y>]]>", "x&<y>"},
      {"a\r\n<!---->\r\nb<![CDATA[\r\n]]>c", "a\n\nb\nc"},
      {"  <![CDATA[ x ]]>  ", " x   "},
      {"<!-- only layout -->  \r\n  <!-- around -->", ""},
  };
  for (const auto& c : cases) {
    const auto root = ParseXml("<r k=\"v\">" + c.inner + "</r>");
    ASSERT_TRUE(root) << c.inner;
    EXPECT_EQ(Value(root.get(), "k"), "v") << c.inner;
    const auto contents = root->contents();
    // Pure layout must leave no entry at all, not an entry with empty text. The continue also
    // keeps contents[0] from being read when there is none.
    if (c.text.empty()) {
      EXPECT_TRUE(contents.empty()) << c.inner;
      continue;
    }
    ASSERT_EQ(contents.size(), 1u) << c.inner;
    EXPECT_EQ(contents[0].text, c.text) << c.inner;
  }
}

}  // namespace
}  // namespace nimbril

namespace nimbril {
namespace {

// Moving an element keeps the very object: a pointer held to it (an item's
// element) stays the element that is written.
TEST(XmlTreeEdit, AdoptChildMovesTheElementItself) {
  std::unique_ptr<XmlElement> root = ParseXml(
      "<shortcuts><item text=\"a\"/><item text=\"folder\" isFolder=\"true\"><item text=\"c\"/></item></shortcuts>");
  ASSERT_TRUE(root);
  std::vector<XmlElement*> kids = root->ChildElements();
  XmlElement* a = kids[0];
  XmlElement* folder = kids[1];
  // The moved element goes behind the children already there, so the output lists "c" before "a".
  // The attribute set afterwards through the old pointer must appear in it too.
  ASSERT_TRUE(folder->AdoptChild(a));
  EXPECT_EQ(a->parent(), folder);
  a->SetAttribute("index", "1");
  EXPECT_EQ(WriteXml(*root),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n\t<item text=\"folder\" isFolder=\"true\">\r\n"
            "\t\t<item text=\"c\"/>\r\n\t\t<item text=\"a\" index=\"1\"/>\r\n\t</item>\r\n</shortcuts>\r\n");
  // And back out to the end of the root.
  XmlElement* c = folder->ChildElements()[0];
  ASSERT_TRUE(root->AdoptChild(c));
  EXPECT_EQ(root->ChildElements().back(), c);
  EXPECT_EQ(folder->ChildElements().size(), 1u);
}

TEST(XmlTreeEdit, AdoptChildRefusesWhatWouldBreakTheTree) {
  std::unique_ptr<XmlElement> root = ParseXml("<shortcuts><item><item/></item></shortcuts>");
  std::unique_ptr<XmlElement> other = ParseXml("<shortcuts><item/></shortcuts>");
  ASSERT_TRUE(root && other);
  XmlElement* outer = root->ChildElements()[0];
  XmlElement* inner = outer->ChildElements()[0];
  // The whole tree as text. A refused call that had already detached something would show as a
  // difference from this string.
  const std::string before = WriteXml(*root);
  EXPECT_FALSE(inner->AdoptChild(outer));                       // its own ancestor
  EXPECT_FALSE(outer->AdoptChild(outer));                       // itself
  EXPECT_FALSE(outer->AdoptChild(root.get()));                  // the root has no parent
  EXPECT_FALSE(outer->AdoptChild(other->ChildElements()[0]));   // another tree's storage
  EXPECT_FALSE(outer->AdoptChild(nullptr));
  EXPECT_EQ(WriteXml(*root), before);
  EXPECT_EQ(other->ChildElements().size(), 1u);
}

}  // namespace
}  // namespace nimbril
