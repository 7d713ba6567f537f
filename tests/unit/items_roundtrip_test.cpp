/*
 * Checks that a load, a save and a second load give the same items, and that saving again writes
 * the same bytes. StoredFields is a plain copy of what an item keeps on disk; WriteFields puts it
 * on an element and FieldsOf takes it back from a loaded record. One test uses texts picked for
 * characters XML cannot carry, the other builds documents from seeded random values. Both end in
 * ExpectSameModelAfterSaveAndRead, which compares the model after loading and not the raw values
 * given.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "items/item_loader.h"
#include "items/items_document.h"

namespace nimbril {
namespace {

// What an item keeps in the items file.
struct StoredFields {
  std::wstring text, path, arguments, description, hotkey, icon, folderGUID;
  int page = 0, index = 0, showCmd = 1;
  bool isFolder = false, customfolderIcon = false;
  // Compares all the fields, so a field added to the struct joins the round trip check without
  // further code.
  bool operator==(const StoredFields&) const = default;
};

void WriteFields(ItemsDocument& doc, XmlElement* e, const StoredFields& f) {
  doc.WriteAttrString(e, "text", f.text, L"");
  doc.WriteAttrString(e, "path", f.path, L"");
  doc.WriteAttrString(e, "arguments", f.arguments, L"");
  doc.WriteAttrString(e, "description", f.description, L"");
  doc.WriteAttrString(e, "hotkey", f.hotkey, L"");
  // The default icon name depends on the path, so the same name has to be derived here for the
  // write to leave out an icon that the loader would supply itself.
  doc.WriteAttrString(e, "icon", f.icon, DefaultIconName(f.path));
  doc.WriteAttrString(e, "folderGUID", f.folderGUID, L"");
  doc.WriteAttrInt(e, "page", f.page, 0);
  doc.WriteAttrInt(e, "index", f.index, 0);
  doc.WriteAttrInt(e, "showCmd", f.showCmd, 1);
  doc.WriteAttrBool(e, "isFolder", f.isFolder, false);
  doc.WriteAttrBool(e, "customfolderIcon", f.customfolderIcon, false);
}

StoredFields FieldsOf(const TscItemData& item) {
  // The values fill StoredFields by position, so this order must follow its declaration; two
  // swapped texts would still compile.
  return {item.text,  item.path,  item.arguments, item.description, item.hotkey,   item.icon,
          item.folderGUID, item.page, item.index, item.showCmd, item.isFolder, item.customfolderIcon};
}

// Loads the items of a document the way the launcher does, folders followed by
// their children, in list order. Loading normalises the elements in memory.
std::vector<StoredFields> LoadModel(ItemsDocument& doc) {
  ItemList items;
  // A fixed GUID keeps two loads comparable: a folder without one gets the same value each time.
  ItemLoadContext context{doc, [] { return std::wstring(L"{00000000-0000-0000-0000-000000000000}"); }, nullptr};
  // The largest possible capacity keeps items from being left out for lack of room.
  LoadRootItems(context, SIZE_MAX, items);
  std::vector<StoredFields> out;
  for (const auto& e : items) {
    out.push_back(FieldsOf(*e.item));
    for (const auto& child : e.item->Children) out.push_back(FieldsOf(*child.item));
  }
  return out;
}

// The property: what the model holds after a load is what it holds after that
// document was saved and read again, and the file settles (saving what was read
// writes the same bytes).
void ExpectSameModelAfterSaveAndRead(ItemsDocument& doc) {
  // Loading comes before Serialize because it normalises the tree; saved the other way round, the
  // text would still hold raw values such as page 35.
  const std::vector<StoredFields> before = LoadModel(doc);
  const std::string saved = doc.Serialize();
  ItemsDocument read;
  ASSERT_TRUE(read.Parse(saved)) << saved;
  EXPECT_EQ(LoadModel(read), before) << saved;
  EXPECT_EQ(read.Serialize(), saved);
}

TEST(ItemsRoundTrip, TextsTheFileCannotCarryReadBackAsTheModelHoldsThem) {
  struct Case {
    std::wstring given;
    std::wstring held;  // what the model holds after the load (arguments are trimmed)
  };
  // Control characters and the code points FFFE and FFFF vanish, and half of a surrogate pair on
  // its own turns into FFFD. Tabs and line breaks survive inside a text. The second case passes a
  // length because the constructor would otherwise stop at the zero character.
  const Case cases[] = {
      {L"-a\x01-b\x1f", L"-a-b"},
      {std::wstring(L"x\0y", 3), L"xy"},
      {L"\xfffe\xffff\x0b\x0c", L""},
      {L" tab\there\r\nline ", L"tab\there\r\nline"},
      {L"&<>\"' \u00e9\u4e2d\U0001F600", L"&<>\"' \u00e9\u4e2d\U0001F600"},
      {std::wstring(1, static_cast<wchar_t>(0xD800)) + L"lone", L"\ufffdlone"},
      {L"end" + std::wstring(1, static_cast<wchar_t>(0xDC00)), L"end\ufffd"},
      {L"\u0085\u00a0\ufffd\ufeff", L"\u0085\u00a0\ufffd\ufeff"},
  };
  for (const Case& c : cases) {
    ItemsDocument doc;
    StoredFields f;
    f.text = L"t";
    f.arguments = c.given;
    f.hotkey = c.given;
    f.description = c.given;
    WriteFields(doc, doc.AppendElement(doc.root(), "item"), f);
    ItemsDocument read;
    ASSERT_TRUE(read.Parse(doc.Serialize())) << doc.Serialize();
    const std::vector<StoredFields> model = LoadModel(read);
    ASSERT_EQ(model.size(), 1u);
    EXPECT_EQ(model[0].arguments, c.held);
    // Starts over from the given text, since read has already been normalised by its load.
    ItemsDocument again;
    f.arguments = f.hotkey = f.description = c.given;
    WriteFields(again, again.AppendElement(again.root(), "item"), f);
    ExpectSameModelAfterSaveAndRead(again);
  }
}

// Random items from a pool of the characters and numbers that matter.
class RandomItems {
 public:
  explicit RandomItems(unsigned seed) : rng_(seed) {}

  std::wstring Text() {
    static const char32_t kPool[] = {
        0x0,    0x1,    0x8,    0x9,    0xA,    0xB,    0xD,    0x1F,     0x20,     '&',
        '<',    '>',    '"',    '\'',   'a',    'Z',    '\\',   0x7F,     0x85,     0xA0,
        0xE9,   0x4E2D, 0xD7FF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000,   0xFEFF,   0xFFFD,
        0xFFFE, 0xFFFF, 0x1F600, 0x10FFFF,
    };
    std::wstring out;
    const int length = Pick(8);
    for (int i = 0; i < length; ++i) {
      const char32_t c = kPool[Pick(sizeof(kPool) / sizeof(kPool[0]))];
      // Where wchar_t has 16 bits, a character above FFFF needs two units. For 1F600, subtracting
      // 10000 leaves F600; the upper bits give D83D and the lower ten give DE00.
      if (c >= 0x10000 && sizeof(wchar_t) == 2) {
        out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        out += static_cast<wchar_t>(c);
      }
    }
    return out;
  }

  int Number() {
    // Includes values on both sides of the page limit (8 and 9), the ends of the int range, and
    // 1234568, the number that kAlwaysWrite stands for.
    static const int kPool[] = {0, 1, -1, 2, 8, 9, 34, 35, 1 << 20, INT_MAX, INT_MIN, 1234568};
    return kPool[Pick(sizeof(kPool) / sizeof(kPool[0]))];
  }

  StoredFields Fields() {
    StoredFields f;
    f.text = Text();
    f.path = Text();
    f.arguments = Text();
    f.description = Text();
    f.hotkey = Text();
    f.icon = Text();
    f.folderGUID = Text();
    f.page = Number();
    f.index = Number();
    f.showCmd = Number();
    f.isFolder = Pick(3) == 0;
    f.customfolderIcon = Pick(2) == 0;
    return f;
  }

  // Yields 0 through n - 1. n must be at least 1, because 0 - 1 wraps round to the largest size_t.
  int Pick(std::size_t n) { return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_)); }

 private:
  std::mt19937 rng_;
};

TEST(ItemsRoundTrip, AnythingTheModelHoldsReadsBackTheSame) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    // Adds the seed to any failure message, so that a failing document can be built again by
    // itself.
    SCOPED_TRACE(seed);
    RandomItems random(seed);
    ItemsDocument doc;
    const int count = 1 + random.Pick(4);
    for (int i = 0; i < count; ++i) {
      const StoredFields f = random.Fields();
      XmlElement* e = doc.AppendElement(doc.root(), "item");
      WriteFields(doc, e, f);
      if (f.isFolder) {
        // A folder gets 0 to 2 children. Their random fields may claim to be folders too, but no
        // third level is built.
        for (int k = random.Pick(3); k > 0; --k) WriteFields(doc, doc.AppendElement(e, "item"), random.Fields());
      }
    }
    ExpectSameModelAfterSaveAndRead(doc);
    // A fatal assertion in the helper leaves just the helper, so the loop has to look for failures
    // itself; it stops at the first bad seed to keep the output short.
    if (HasFatalFailure() || HasNonfatalFailure()) break;
  }
}

}  // namespace
}  // namespace nimbril
