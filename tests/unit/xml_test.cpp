/*
 * Pins down the XML reader and writer and the code page conversions beneath them. Bytes are
 * decoded to UTF-8 by mark or declaration, parsed into a tree of XmlElement, and written back in
 * one fixed layout; a refused input gives a null tree. Many cases go round this loop twice,
 * because a saved file has to read back as the same tree and save to the same bytes. The refusal
 * lists set the boundary between input that is repaired and input that is rejected.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/codepage.h"
#include "base/text.h"
#include "base/xml.h"

namespace nimbril {
namespace {

TEST(XmlWriter, WritesTheReadableFormByteForByte) {
  XmlElement root("shortcuts");
  XmlElement* a = root.AppendElement("item");
  a->SetAttribute("path", "C:\\Tools\\a.exe");
  a->SetAttribute("text", "A & <B> \"q\"");
  XmlElement* folder = root.AppendElement("item");
  folder->SetAttribute("isFolder", "true");
  folder->AppendElement("item")->SetAttribute("text", "child");
  root.AppendElement("note")->AppendText("x<y");

  // Each level is indented by one tab and lines end in CRLF. An element that holds only text stays
  // on one line, since added line breaks would become part of its text.
  EXPECT_EQ(WriteXml(root),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
            "<shortcuts>\r\n"
            "\t<item path=\"C:\\Tools\\a.exe\" text=\"A &amp; &lt;B&gt; &quot;q&quot;\"/>\r\n"
            "\t<item isFolder=\"true\">\r\n"
            "\t\t<item text=\"child\"/>\r\n"
            "\t</item>\r\n"
            "\t<note>x&lt;y</note>\r\n"
            "</shortcuts>\r\n");
}

TEST(XmlWriter, EmptyRootIsAnEmptyElementTag) {
  EXPECT_EQ(WriteXml(XmlElement("shortcuts")),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts/>\r\n");
}

TEST(XmlWriter, AttributesKeepTheOrderOfFirstWrite) {
  XmlElement e("item");
  e.SetAttribute("text", "a");
  e.SetAttribute("page", "1");
  e.SetAttribute("text", "b");  // rewrite keeps the place
  e.RemoveAttribute("page");
  e.SetAttribute("page", "2");  // a removed attribute comes back at the end
  e.SetAttribute("index", "3");
  EXPECT_EQ(WriteXml(e), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                         "<item text=\"b\" page=\"2\" index=\"3\"/>\r\n");
}

TEST(XmlRoundTrip, ValuesSurviveWriteAndRead) {
  // The reader turns a raw tab or line break in an attribute into a space, so the second value
  // survives only if the writer puts those characters out as references.
  const std::string values[] = {
      "plain",
      "tab\there, line\r\nbreak, lone\rcr and \nlf",
      "&<>\"' all five",
      "\xE7\xAE\x80\xF0\x9F\x98\x80 non-ASCII",
      "  padded  ",
      "",
  };
  for (const auto& v : values) {
    XmlElement root("r");
    root.AppendElement("item")->SetAttribute("v", v);
    const auto back = ParseXml(WriteXml(root));
    ASSERT_TRUE(back) << v;
    const auto* got = back->ChildElements().at(0)->FindAttribute("v");
    // The last value is empty, and an empty attribute must still be found: null means absent, a
    // pointer to "" means present.
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, v);
  }
}

TEST(XmlReader, ReadsTheConstructsOfTheFormat) {
  // The sample mixes both quote styles, a UTF-8 mark, a processing instruction and references in
  // hexadecimal and decimal: &#x41; is A and &#66; is B.
  const std::string doc =
      "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\n"
      "<!-- head -->\n"
      "<?app ignored?>\n"
      "<shortcuts>\n"
      "  <item text='it&apos;s' path=\"a&#x41;&#66;&lt;\"/>\n"
      "  <!-- dropped -->\n"
      "  <other kind=\"x\"><![CDATA[<raw & text>]]> tail</other>\n"
      "</shortcuts>\n"
      "<!-- trailer -->";
  const auto root = ParseXml(doc);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->name(), "shortcuts");
  const auto kids = root->ChildElements();
  ASSERT_EQ(kids.size(), 2u);
  EXPECT_EQ(*kids[0]->FindAttribute("text"), "it's");
  EXPECT_EQ(*kids[0]->FindAttribute("path"), "aAB<");
  EXPECT_EQ(kids[1]->name(), "other");
  // A CDATA section and the text after it join into a single content entry, so callers need not
  // put the pieces together.
  ASSERT_EQ(kids[1]->contents().size(), 1u);
  EXPECT_EQ(kids[1]->contents()[0].text, "<raw & text> tail");
  // Comments and the whitespace between elements are gone.
  EXPECT_EQ(root->contents().size(), 2u);
}

TEST(XmlReader, ReadsUtf16WithAMark) {
  // U+1F600 takes two UTF-16 units, which the reader must combine into one four-byte UTF-8
  // sequence. The declaration says only "utf-16", so the byte order has to come from the mark.
  const std::u16string text = u"<?xml version=\"1.0\" encoding=\"utf-16\"?><r a=\"\u00e9\U0001F600\"/>";
  std::string le = "\xFF\xFE";
  std::string be = "\xFE\xFF";
  for (char16_t c : text) {
    le += static_cast<char>(c & 0xFF);
    le += static_cast<char>(c >> 8);
    be += static_cast<char>(c >> 8);
    be += static_cast<char>(c & 0xFF);
  }
  for (const auto& bytes : {le, be}) {
    const auto root = ParseXml(bytes);
    ASSERT_TRUE(root);
    EXPECT_EQ(*root->FindAttribute("a"), "\xC3\xA9\xF0\x9F\x98\x80");
  }
}

TEST(XmlReader, OtherElementsSurviveAReadAndWrite) {
  const std::string doc =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
      "<shortcuts>\r\n"
      "\t<item text=\"a\"/>\r\n"
      "\t<group name=\"g\">\r\n"
      "\t\t<entry>value one</entry>\r\n"
      "\t\t<entry/>\r\n"
      "\t</group>\r\n"
      "</shortcuts>\r\n";
  const auto root = ParseXml(doc);
  ASSERT_TRUE(root);
  // The input is already in the writer's own layout, so equal bytes show that elements the program
  // gives no meaning to are kept, with their order, text and attributes.
  EXPECT_EQ(WriteXml(*root), doc);
}

TEST(XmlReader, MixedContentSettlesAfterOneSave) {
  const auto first = ParseXml("<r><a/> text <b/></r>");
  ASSERT_TRUE(first);
  // The first save may lay out text between elements differently from the source. It is therefore
  // compared with the second save and not with the input: the layout may change once, but must not
  // drift with each save.
  const std::string once = WriteXml(*first);
  const auto second = ParseXml(once);
  ASSERT_TRUE(second);
  EXPECT_EQ(WriteXml(*second), once);
}

TEST(XmlReader, RefusesMalformedInput) {
  // Each entry breaks one rule of the format. 1114112 is 0x110000, one past the last code point,
  // and the twenty-digit reference must not wrap round to a valid one. A declaration is accepted
  // only at the very start and needs its version. The entry with a NUL passes its length of 8,
  // because the string would otherwise end at that byte and test an unclosed element instead.
  const std::string cases[] = {
      "",
      "   ",
      "<r>",
      "<r></s>",
      "<r><a></r></a>",
      "<r a=\"1\" a=\"2\"/>",
      "<r a=\"1\"b=\"2\"/>",
      "<r a=1/>",
      "<r a=\"x<y\"/>",
      "<r>&unknown;</r>",
      "<r>&#xD800;</r>",
      "<r>&#1114112;</r>",
      "<r>&#99999999999999999999;</r>",
      "<r>&amp</r>",
      "<r>]]></r>",
      "<r><!-- a -- b --></r>",
      "<r/><s/>",
      "<r/>text",
      "text<r/>",
      "<r><![CDATA[open</r>",
      "<r><?xml version=\"1.0\"?></r>",
      "<!-- c --><?xml version=\"1.0\"?><r/>",
      "<?xml encoding=\"utf-8\"?><r/>",
      "<?xml version=\"2.0\"?><r/>",
      "<r>\x01</r>",
      "<r a=\"\x1B\"/>",
      "<1r/>",
      "<r><!ELEMENT x ANY></r>",
      std::string("<r>\0</r>", 8),
  };
  for (const auto& c : cases) EXPECT_FALSE(ParseXml(c)) << c;
}

TEST(XmlReader, RefusesInvalidEncodings) {
  // The UTF-16 entries contain zero bytes, so their lengths are given explicitly. Nine bytes are a
  // two-byte mark plus seven, which leaves half a unit at the end; the bytes 00 D8 form the unit
  // D800 with no low surrogate after it.
  const std::string cases[] = {
      "<r a=\"\xC3\"/>",              // truncated sequence
      "<r a=\"\xC0\xAF\"/>",          // overlong
      "<r a=\"\xED\xA0\x80\"/>",      // encoded surrogate
      "<r a=\"\xF4\x90\x80\x80\"/>",  // beyond U+10FFFF
      "<r a=\"\xFF\"/>",
      std::string("\xFF\xFE<\0r\0/\0>", 9),            // odd UTF-16 length
      std::string("\xFF\xFE<\0r\0\x00\xD8/\0>\0", 12),  // lone high surrogate
      std::string("<\0r\0/\0>\0", 8),                   // UTF-16 without a mark
  };
  for (const auto& c : cases) EXPECT_FALSE(ParseXml(c)) << c.size();
}

TEST(XmlReader, EveryTruncationOfAGoodFileIsRefusedWithoutReadingPastTheEnd) {
  // The text ends right at the closing > of the root. With a line break after it, a cut that
  // removed only the break would leave a complete document, and the loop below would fail for it.
  const std::string doc =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n"
      "\t<item text=\"a&amp;b\" path=\"&#xE9;\"/>\r\n"
      "\t<item isFolder=\"true\"><item text=\"c\"/><![CDATA[x]]><!--c--><?p q?></item>\r\n"
      "</shortcuts>";
  ASSERT_TRUE(ParseXml(doc));
  for (std::size_t n = 0; n < doc.size(); ++n) {
    // A heap copy of exactly n bytes lets the sanitizers see any overread.
    const std::string cut = doc.substr(0, n);
    EXPECT_FALSE(ParseXml(cut)) << n;
  }
}

// Long runs are scanned in blocks: each special character must be seen at every
// offset within a block, and at the ragged end of the input.
TEST(XmlReader, SpecialCharactersAreSeenAtEveryOffsetOfALongRun) {
  const std::string pad(40, 'p');
  // The last round has i equal to 40, so the tail is empty and the special character sits directly
  // before the closing quote or tag.
  for (std::size_t i = 0; i <= pad.size(); ++i) {
    const std::string head = pad.substr(0, i);
    const std::string tail = pad.substr(i);
    auto attr = [&](const std::string& middle) { return ParseXml("<r a=\"" + head + middle + tail + "\"/>"); };
    // The value is returned as a copy, because the tree passed in is a temporary that is gone
    // after the calling expression. A refused parse turns into a marker text, so it fails the
    // comparison instead of dereferencing null.
    auto value = [](const std::unique_ptr<XmlElement>& r) { return r ? *r->FindAttribute("a") : "<refused>"; };
    EXPECT_EQ(value(attr("&amp;")), head + "&" + tail) << i;
    EXPECT_EQ(value(attr("\t")), head + " " + tail) << i;
    // A raw CRLF counts as one line break and gives one space, not two. In element text, below, it
    // becomes a single \n instead.
    EXPECT_EQ(value(attr("\r\n")), head + " " + tail) << i;
    EXPECT_EQ(value(attr("'")), head + "'" + tail) << i;
    EXPECT_EQ(value(attr("\xC3\xA9")), head + "\xC3\xA9" + tail) << i;
    EXPECT_FALSE(attr("<")) << i;
    EXPECT_FALSE(attr("\x01")) << i;
    EXPECT_FALSE(attr("\xFF")) << i;
    // Here the input stops inside the value, so the scan meets the end of the data at each offset
    // and must refuse.
    EXPECT_FALSE(ParseXml("<r a=\"" + head)) << i;

    auto text = [&](const std::string& middle) { return ParseXml("<r>" + head + middle + tail + "</r>"); };
    auto content = [](const std::unique_ptr<XmlElement>& r) {
      // Exactly one entry is required, so a reader that split the text at the special character
      // would be caught too.
      return r && r->contents().size() == 1 ? r->contents()[0].text : "<refused>";
    };
    EXPECT_EQ(content(text("&lt;")), head + "<" + tail) << i;
    EXPECT_EQ(content(text("\r\n")), head + "\n" + tail) << i;
    EXPECT_EQ(content(text("]")), head + "]" + tail) << i;
    // One or two closing brackets are ordinary text; only the full ]]> is refused outside CDATA.
    EXPECT_EQ(content(text("]]")), head + "]]" + tail) << i;
    EXPECT_FALSE(text("]]>")) << i;
    EXPECT_FALSE(text("\x1F")) << i;
    EXPECT_FALSE(text("\xED\xA0\x80")) << i;

    // Line breaks are normalised inside CDATA as well: both CRLF and a lone CR become \n. The
    // single ] between them must not be taken for the start of the end mark.
    const auto cdata = ParseXml("<r><![CDATA[" + head + "\r\n]\r" + tail + "]]></r>");
    EXPECT_EQ(content(cdata), head + "\n]\n" + tail) << i;
  }
}

TEST(XmlReader, NestingLimitEndsTheReadCleanly) {
  auto nested = [](int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<a>";
    for (int i = 0; i < depth; ++i) s += "</a>";
    return s;
  };
  // The root counts as level one, and the limit itself is still allowed.
  EXPECT_TRUE(ParseXml(nested(kXmlMaxDepth)));
  EXPECT_FALSE(ParseXml(nested(kXmlMaxDepth + 1)));
  // Far beyond the limit the result must still be an ordinary refusal and not an exhausted call
  // stack.
  EXPECT_FALSE(ParseXml(nested(100000)));
}

TEST(XmlReader, RefusesADoctypeSoNoEntityIsExpanded) {
  // Expanded, lol2 would be ten times ten copies of "lol", 300 characters from one reference, and
  // each further level would multiply that by ten.
  const std::string laughs =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE lolz [\n"
      " <!ENTITY lol \"lol\">\n"
      " <!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
      " <!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n"
      "]>\n"
      "<lolz>&lol2;</lolz>";
  const std::string external =
      "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"file:///etc/passwd\"><r>&x;</r>";
  EXPECT_FALSE(ParseXml(laughs));
  EXPECT_FALSE(ParseXml(external));
  // No entity is declared or used here, so the refusal rests on the DOCTYPE alone.
  EXPECT_FALSE(ParseXml("<!DOCTYPE r><r/>"));
}

TEST(XmlReader, RefusesInputOverTheSizeLimit) {
  std::string big = "<r a=\"";
  // The value alone fills the limit and the markup adds nine bytes. The document is otherwise well
  // formed, so its size is the only reason to refuse it.
  big.append(kXmlMaxBytes, 'x');
  big += "\"/>";
  EXPECT_FALSE(ParseXml(big));
}

// What a value holds that XML cannot carry never reaches the file, and whatever the
// tree holds reads back from its file as it was.
TEST(XmlRoundTrip, CharactersXmlCannotCarryAreDroppedOnTheWayIn) {
  struct Case {
    std::string given;
    std::string held;
  };
  // Two treatments are kept apart: characters XML forbids vanish, while broken UTF-8 becomes
  // U+FFFD, one for the whole three-byte surrogate. The literal "a\x01" "b" is split because a hex
  // escape would otherwise take the b as another digit.
  const Case cases[] = {
      {"a\x01" "b\x1F" "c", "abc"},
      {std::string("nul\0here", 8), "nulhere"},
      {"\x0B\x0C\x1B", ""},
      {"keep\t\r\n", "keep\t\r\n"},
      {"x\xEF\xBF\xBEy\xEF\xBF\xBFz", "xyz"},               // U+FFFE, U+FFFF
      {"\xEF\xBF\xBD\xEF\xBF\xAF", "\xEF\xBF\xBD\xEF\xBF\xAF"},  // U+FFFD, U+FFEF stay
      {"lone \xED\xA0\x80 surrogate", "lone \xEF\xBF\xBD surrogate"},
      {"cut \xC3", "cut \xEF\xBF\xBD"},
      {"\xF0\x9F\x98\x80\xC2\x85", "\xF0\x9F\x98\x80\xC2\x85"},  // astral, NEL
  };
  for (const Case& c : cases) {
    XmlElement root("r");
    XmlElement* e = root.AppendElement("item");
    e->SetAttribute("v", c.given);
    // The brackets keep the text from ending up empty. The third case loses all its characters,
    // and text with nothing left makes no content entry, which would break the check for exactly
    // one entry.
    e->AppendElement("t")->AppendText("[" + c.given + "]");
    ASSERT_TRUE(e->FindAttribute("v"));
    // The value is already cleaned when it is set, before anything is written, so the tree in
    // memory and the file agree.
    EXPECT_EQ(*e->FindAttribute("v"), c.held);
    const std::string written = WriteXml(root);
    const auto back = ParseXml(written);
    ASSERT_TRUE(back) << written;
    const XmlElement* item = back->ChildElements().at(0);
    EXPECT_EQ(*item->FindAttribute("v"), c.held);
    const XmlElement* text = item->ChildElements().at(0);
    ASSERT_EQ(text->contents().size(), 1u);
    // The text case with CRLF also has to come back unchanged, although the reader turns a raw
    // CRLF into \n; the writer must therefore write the carriage return as a reference.
    EXPECT_EQ(text->contents()[0].text, "[" + c.held + "]");
    EXPECT_EQ(WriteXml(*back), written);
  }
}

// Earlier saves wrote control characters as references and U+FFFE, U+FFFF as they
// were; such a file reads with those characters dropped instead of being refused.
TEST(XmlReader, ReadsWhatEarlierSavesWroteWithoutTheUncarriableCharacters) {
  // Only the reference form of a control character is dropped: "-a&#1;&#31;-b&#0;" reads as
  // "-a-b". The same character as a raw byte is still refused, and so is a reference to a
  // surrogate such as &#xD800;.
  const std::string doc =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n"
      "\t<item arguments=\"-a&#1;&#31;-b&#0;\" text=\"App\xEF\xBF\xBF\" path=\"&#x1B;C:\\x.exe\"/>\r\n"
      "\t<note>&#2;</note>\r\n"
      "\t<note>a&#8;b\xEF\xBF\xBE</note>\r\n"
      "</shortcuts>\r\n";
  const auto root = ParseXml(doc);
  ASSERT_TRUE(root);
  const auto kids = root->ChildElements();
  ASSERT_EQ(kids.size(), 3u);
  EXPECT_EQ(*kids[0]->FindAttribute("arguments"), "-a-b");
  EXPECT_EQ(*kids[0]->FindAttribute("text"), "App");
  EXPECT_EQ(*kids[0]->FindAttribute("path"), "C:\\x.exe");
  EXPECT_TRUE(kids[1]->contents().empty());  // nothing left is no text
  ASSERT_EQ(kids[2]->contents().size(), 1u);
  EXPECT_EQ(kids[2]->contents()[0].text, "ab");
  const std::string saved = WriteXml(*root);
  EXPECT_EQ(saved,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n"
            "\t<item arguments=\"-a-b\" text=\"App\" path=\"C:\\x.exe\"/>\r\n"
            "\t<note/>\r\n"
            "\t<note>ab</note>\r\n"
            "</shortcuts>\r\n");
  const auto again = ParseXml(saved);
  ASSERT_TRUE(again);
  EXPECT_EQ(WriteXml(*again), saved);
}

TEST(XmlReader, ReadsTheEightBitCodePageTheDeclarationNames) {
  struct Case {
    std::string declaration;
    std::string value;     // bytes in the named code page
    std::string expected;  // UTF-8
  };
  // The byte 80 tells the two code pages apart: it is the euro sign in windows-1252 but the
  // control character U+0080 in ISO-8859-1. Bytes 81 and 8D have no character in windows-1252 and
  // pass through as U+0081 and U+008D. Encoding names match in either case, and spaces around the
  // equals sign are allowed.
  const Case cases[] = {
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "\x80 \xE9\x9F\x81\x8D",
       "\xE2\x82\xAC \xC3\xA9\xC5\xB8\xC2\x81\xC2\x8D"},
      {"<?xml version='1.0' encoding='WINDOWS-1252' standalone='yes'?>", "\x93q\x94", "\xE2\x80\x9Cq\xE2\x80\x9D"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "\x80\xE9\xFF", "\xC2\x80\xC3\xA9\xC3\xBF"},
      {"<?xml  version = \"1.0\"\tencoding = \"latin1\" ?>", "\xC4", "\xC3\x84"},
      {"<?xml version=\"1.0\" encoding=\"cp1252\"?>", "\x99", "\xE2\x84\xA2"},
  };
  for (const Case& c : cases) {
    const auto root = ParseXml(c.declaration + "\r\n<shortcuts><item text=\"" + c.value + "\"/></shortcuts>");
    ASSERT_TRUE(root) << c.declaration;
    EXPECT_EQ(*root->ChildElements().at(0)->FindAttribute("text"), c.expected) << c.declaration;
    // Saved back as UTF-8, as every save is.
    EXPECT_TRUE(WriteXml(*root).starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
  }
}

TEST(XmlReader, TheSystemCodePageIsReadThroughThePlatform) {
  const std::string name = "windows-" + std::to_string(SystemCodePage());
  // Without a recognised name the reader would fall back to UTF-8, and the test would no longer
  // reach the platform conversion.
  if (CodePageOfEncodingName(name) != SystemCodePage()) GTEST_SKIP() << "no windows- name for this code page";
  // These two bytes are not valid UTF-8, so a successful parse shows that the code page was used.
  // The expected text comes from AnsiToWide, since the characters differ between systems.
  const std::string bytes = "\xC0\xE4";
  const auto root = ParseXml("<?xml version=\"1.0\" encoding=\"" + name + "\"?><r a=\"" + bytes + "\"/>");
  ASSERT_TRUE(root);
  EXPECT_EQ(Utf8ToWide(*root->FindAttribute("a")), AnsiToWide(bytes));
}

TEST(XmlReader, EncodingDeclarationsThatDoNotApply) {
  // A mark wins over the declaration; UTF-8 and unknown names read as UTF-8.
  EXPECT_EQ(*ParseXml("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1252\"?><r a=\"\xC3\xA9\"/>")
                 ->FindAttribute("a"),
            "\xC3\xA9");
  EXPECT_EQ(*ParseXml("<?xml version=\"1.0\" encoding=\"x-unknown\"?><r a=\"\xC3\xA9\"/>")->FindAttribute("a"),
            "\xC3\xA9");
  // The byte E9 opens a three-byte UTF-8 sequence that the quote cuts short. The refusals show
  // that the reader does not guess a code page when UTF-8 fails.
  EXPECT_FALSE(ParseXml("<?xml version=\"1.0\" encoding=\"utf-8\"?><r a=\"\xE9\"/>"));
  EXPECT_FALSE(ParseXml("<?xml version=\"1.0\" encoding=\"x-unknown\"?><r a=\"\xE9\"/>"));
  EXPECT_FALSE(ParseXml("<?xml version=\"1.0\"?><r a=\"\xE9\"/>"));
  // The conversion does not make control characters acceptable.
  EXPECT_FALSE(ParseXml("<?xml version=\"1.0\" encoding=\"windows-1252\"?><r a=\"\x01\"/>"));
}

TEST(CodePages, EncodingNames) {
  struct Case {
    std::string name;
    int code_page;
  };
  // Zero stands for a name that is not recognised. After the prefix there must be digits and
  // nothing else, so "windows-" and "windows-12a" both give zero.
  const Case cases[] = {
      {"windows-1252", 1252}, {"Windows-1251", 1251}, {"CP1250", 1250}, {"x-cp1253", 1253},
      {"ISO-8859-1", 28591},  {"iso_8859-1", 28591},  {"Latin1", 28591}, {"UTF-8", 65001},
      {"utf8", 65001},        {"GBK", 936},           {"Shift_JIS", 932}, {"big5", 950},
      {"windows-", 0},        {"windows-12a", 0},     {"koi8-r", 0},      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CodePageOfEncodingName(c.name), c.code_page) << c.name;
}

TEST(CodePages, ExactPortableConversions) {
  // One string holds each byte value once, so an index into the converted text is also the byte it
  // came from.
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::wstring latin1 = *CodePageToWide(kCodePageLatin1, all);
  const std::wstring cp1252 = *CodePageToWide(kCodePageWindows1252, all);
  ASSERT_EQ(latin1.size(), 256u);
  ASSERT_EQ(cp1252.size(), 256u);
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(static_cast<int>(latin1[b]), b);
    // The two code pages differ only from 80 to 9F; that range is sampled separately below.
    if (b < 0x80 || b >= 0xA0) {
      EXPECT_EQ(static_cast<int>(cp1252[b]), b);
    }
  }
  EXPECT_EQ(cp1252[0x80], L'\u20AC');
  EXPECT_EQ(cp1252[0x8A], L'\u0160');
  EXPECT_EQ(cp1252[0x9F], L'\u0178');
  // The five bytes without a character keep their own number, so converting them neither fails nor
  // loses data.
  for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(static_cast<int>(cp1252[undefined]), undefined);
  // Zero is also what an unrecognised encoding name yields, and it gives no text instead of a
  // default conversion.
  EXPECT_FALSE(CodePageToWide(0, all));
  EXPECT_FALSE(CodePageToWide(SystemCodePage() + 1, all));
}

TEST(XmlElementTree, RemoveChildDetachesOnlyItsOwnChildren) {
  XmlElement root("r");
  XmlElement* a = root.AppendElement("a");
  XmlElement other("o");
  XmlElement* foreign = other.AppendElement("f");
  // A child of another tree is refused and stays where it was, as the last check confirms; null is
  // refused in the same way.
  EXPECT_FALSE(root.RemoveChild(foreign));
  EXPECT_FALSE(root.RemoveChild(nullptr));
  EXPECT_EQ(a->parent(), &root);
  EXPECT_TRUE(root.RemoveChild(a));
  // The element is still read after its removal, so RemoveChild must detach it and not destroy it.
  // With its parent cleared, a second removal finds nothing to do and returns false.
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_TRUE(root.ChildElements().empty());
  EXPECT_FALSE(root.RemoveChild(a));
  EXPECT_EQ(foreign->parent(), &other);
}

}  // namespace
}  // namespace nimbril
