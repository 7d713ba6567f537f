// The caption font dialog's rules: the size list grows by a typed size, the arrows
// in the name box walk the font list, the border colour stays apart from the font
// colour, and the opener restores its values after "Apply" and "Cancel".
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "dialogs/font_dialog_rules.h"

namespace nimbril::dialogs {
namespace {

const std::vector<std::wstring> kFonts = {L"Arial", L"Courier New", L"Tahoma"};

// Brings a model to the state of a dialog just opened. Show fills the boxes and selects the
// entries from the loaded choice, so Load has to come first.
FontDialogModel ShownModel(const CaptionFontChoice& choice = {}) {
  FontDialogModel model(kFonts);
  model.Load(choice);
  model.Show();
  return model;
}

TEST(FontDialogRules, TypedSizeIsAppendedOnceOrFound) {
  struct Case {
    int typed;
    int size;
    std::size_t list_count;
    std::wstring selected;
  };
  // The list starts with 20 sizes. A typed 250 is first clamped to 100, and as 100 is not among
  // them it becomes the 21st entry; 18 and 72 are there already and are only selected.
  const Case cases[] = {
      {17, 17, 21, L"17"}, {18, 18, 20, L"18"}, {0, 1, 21, L"1"}, {250, 100, 21, L"100"}, {72, 72, 20, L"72"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    FontDialogModel model = ShownModel();
    model.SizeCommitted(c.typed);
    EXPECT_EQ(model.Choice().size, c.size);
    EXPECT_EQ(model.SizeEditValue(), c.size);
    ASSERT_EQ(model.SizeItems().size(), c.list_count);
    // Fatal, because the next line dereferences the selection, which may be empty.
    ASSERT_TRUE(model.SizeSelection());
    EXPECT_EQ(model.SizeItems()[*model.SizeSelection()], c.selected);
  }
  FontDialogModel model = ShownModel();
  model.SizeCommitted(17);
  model.SizeCommitted(17);
  EXPECT_EQ(model.SizeItems().size(), 21u) << "a size already appended is found, not added again";
}

TEST(FontDialogRules, SizeListClickSetsEditAndFont) {
  FontDialogModel model = ShownModel();
  // With 20 sizes in a fresh list, 19 is the last valid index.
  model.SizeListSelected(19);  // "72"
  EXPECT_EQ(model.SizeEditValue(), 72);
  EXPECT_EQ(model.Choice().size, 72);
  model.SizeListSelected(99);  // past the end: nothing
  EXPECT_EQ(model.Choice().size, 72);
}

TEST(FontDialogRules, ShowSelectsTheLoadedNameAndSize) {
  CaptionFontChoice choice;
  choice.name = L"tahoma";
  choice.size = 17;
  FontDialogModel model = ShownModel(choice);
  EXPECT_EQ(model.FontEditText(), L"tahoma");
  // The name is matched without regard to case, while the edit box keeps the spelling that was
  // loaded.
  EXPECT_EQ(model.FontSelection(), 2u);
  EXPECT_EQ(model.SizeEditValue(), 17);
  EXPECT_FALSE(model.SizeSelection()) << "a size not in the list selects nothing when shown";
  choice.name = L"No Such Font";
  EXPECT_FALSE(ShownModel(choice).FontSelection());
}

TEST(FontDialogRules, ArrowsInTheNameBoxWalkTheList) {
  CaptionFontChoice unknown;
  unknown.name = L"Unknown";
  FontDialogModel model = ShownModel(unknown);
  ASSERT_FALSE(model.FontSelection());
  // The result tells whether the selection moved, so it is false here and again for Down on the
  // last font.
  EXPECT_FALSE(model.FontEditArrow(ArrowKey::Up)) << "Up without a selection does nothing";
  EXPECT_TRUE(model.FontEditArrow(ArrowKey::Down)) << "Down without a selection takes the first font";
  // One arrow press changes three things together: the selected entry, the text in the box and the
  // name in the choice.
  EXPECT_EQ(model.FontSelection(), 0u);
  EXPECT_EQ(model.FontEditText(), L"Arial");
  EXPECT_EQ(model.Choice().name, L"Arial");
  EXPECT_TRUE(model.FontEditArrow(ArrowKey::Down));
  EXPECT_TRUE(model.FontEditArrow(ArrowKey::Down));
  EXPECT_EQ(model.Choice().name, L"Tahoma");
  EXPECT_FALSE(model.FontEditArrow(ArrowKey::Down)) << "the last entry stays";
  EXPECT_TRUE(model.FontEditArrow(ArrowKey::Up));
  EXPECT_EQ(model.Choice().name, L"Courier New");
}

TEST(FontDialogRules, TypedNameSelectsItsEntryOrNothing) {
  FontDialogModel model = ShownModel();
  model.FontNameTyped(L"courier new");
  EXPECT_EQ(model.FontSelection(), 1u);
  // Typing keeps the user's own spelling in the choice, whereas a click in the list, as below,
  // takes the spelling of the entry.
  EXPECT_EQ(model.Choice().name, L"courier new");
  // The start of an entry is no match: "Courier" does not select "Courier New", and the earlier
  // selection is cleared.
  model.FontNameTyped(L"Courier");
  EXPECT_FALSE(model.FontSelection());
  EXPECT_EQ(model.Choice().name, L"Courier") << "a name that is no installed font is still taken";
  model.FontListSelected(0);
  EXPECT_EQ(model.FontEditText(), L"Arial");
  EXPECT_EQ(model.Choice().name, L"Arial");
}

TEST(FontDialogRules, StyleBoxesAndColours) {
  FontDialogModel model = ShownModel();
  model.StyleBoxChanged(StyleBox::Bold, false);
  model.StyleBoxChanged(StyleBox::Strikeout, true);
  model.StyleBoxChanged(StyleBox::Underline, true);
  // The text has a fixed order, not that of the clicks: Strikeout was ticked before Underline but
  // comes after it.
  EXPECT_EQ(FontStyleToText(model.Choice().style), L"Underline|Strikeout");
  model.FontColorChanged(0x0000FF);
  model.SetBorder(true, 0x00FF00, 0.5f);
  EXPECT_EQ(model.Choice().color, 0x0000FF) << "the border colour is not the font colour";
  EXPECT_EQ(model.Choice().border_color, 0x00FF00);
  // The top bit is set, which makes the number negative. Cut to 24 bits it would become 5, an
  // ordinary colour, so it has to pass through whole.
  model.SetShadow(true, -2147483643, 0.3f);  // a system colour is kept as it is
  EXPECT_EQ(model.Choice().shadow_color, -2147483643);
  EXPECT_EQ(model.Choice().color, 0x0000FF);
}

TEST(FontDialogRules, OpacitiesAndSizesAreClamped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float in;
    float out;
  };
  // Opacities are rounded to tenths and held between 0.1 and 1.0, so 0.44 gives 0.4 and 0.46 gives
  // 0.5. NaN fails any comparison with the limits, so clamping alone cannot catch it; the second
  // argument is returned instead.
  const Case cases[] = {{0.0f, 0.1f}, {-3.0f, 0.1f}, {0.44f, 0.4f}, {0.46f, 0.5f}, {1.0f, 1.0f}, {7.0f, 1.0f},
                        {nan, 0.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_FLOAT_EQ(ClampOpacity(c.in, 0.8f), c.out);
  }
  CaptionFontChoice wild;
  wild.size = 5000;
  wild.border_opacity = 9;
  wild.shadow_opacity = -1;
  // Once the dialog is shown the values are already limited, so the choice and the size box agree
  // on 100 instead of one of them still holding 5000.
  FontDialogModel model = ShownModel(wild);
  EXPECT_EQ(model.Choice().size, 100);
  EXPECT_EQ(model.SizeEditValue(), 100);
  EXPECT_FLOAT_EQ(model.Choice().border_opacity, 1.0f);
  EXPECT_FLOAT_EQ(model.Choice().shadow_opacity, 0.1f);
  EXPECT_EQ(ClampFontSize(0), 1);
  EXPECT_FALSE(IsUsableFontName(L"   "));
  EXPECT_FALSE(IsUsableFontName(L""));
  EXPECT_TRUE(IsUsableFontName(L"Arial"));
}

TEST(FontDialogRules, ScreenFontListIsUniqueSortedWithoutVerticalNames) {
  // "arial" and "Arial" count as one name, "@SimSun" is dropped as a vertical variant while
  // "SimSun" stays, and the empty name goes too.
  EXPECT_EQ(ScreenFontList({L"Tahoma", L"@SimSun", L"arial", L"Arial", L"", L"SimSun", L"Tahoma"}),
            (std::vector<std::wstring>{L"Arial", L"SimSun", L"Tahoma"}));
}

TEST(FontDialogRules, ChoiceRoundTripsThroughTheSettings) {
  CaptionFontChoice choice;
  choice.name = L"Tahoma";
  choice.size = 20;
  // The three colours differ from each other, as do the two opacities, so a value stored in the
  // wrong setting breaks the comparison at the end.
  choice.color = 0x123456;
  choice.style = FontStyle{.italic = true, .underline = true};
  choice.border = false;
  choice.border_color = 0x00FF00;
  choice.border_opacity = 0.5f;
  choice.shadow = true;
  choice.shadow_color = 0x0000FF;
  choice.shadow_opacity = 0.3f;
  LauncherSettings settings;
  PutCaptionFont(choice, settings);
  EXPECT_EQ(settings.ShortcutCaptionFontStyle, L"Italic|Underline");
  EXPECT_EQ(CaptionFontOf(settings), choice);
}

// Plays the opener of the dialog: a save changes the current font at once, as a live change does,
// and is logged so that the test can count the writes.
class RecordingTarget final : public CaptionFontTarget {
 public:
  CaptionFontChoice CurrentCaptionFont() const override { return current; }
  bool SaveCaptionFont(const CaptionFontChoice& choice) override {
    current = choice;
    saved.push_back(choice);
    return true;
  }
  // The test also sets this directly, which does not count as a write.
  CaptionFontChoice current;
  std::vector<CaptionFontChoice> saved;
};

TEST(FontDialogRules, SessionAppliesLiveAndRestoresOnCancel) {
  RecordingTarget target;
  target.current.name = L"Arial";
  target.current.size = 150;             // a hand-edited size the dialog cannot show
  target.current.border_opacity = 0.25f;  // between the dialog's steps
  // Cancel has to bring back exactly these values, including the 150 and 0.25 that the dialog
  // would have changed to 100 and a full tenth.
  const CaptionFontChoice before = target.current;
  CaptionFontChoice first = before;
  first.size = 30;
  CaptionFontChoice second = first;
  second.shadow = true;

  struct Case {
    const char* name;
    int applies;
    FontDialogResult result;
    CaptionFontChoice ends_with;
    std::size_t writes;
  };
  // The writes are the Apply calls plus the one made by Finish: two calls and the restoring write
  // make 3. Cancel with nothing applied has nothing to undo and writes nothing.
  const Case cases[] = {
      {"Apply twice, then Cancel restores", 2, FontDialogResult::Cancel, before, 3},
      {"Cancel alone changes nothing", 0, FontDialogResult::Cancel, before, 0},
      {"OK writes the final values", 0, FontDialogResult::Ok, second, 1},
      {"Apply, then OK keeps the final values", 1, FontDialogResult::Ok, second, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The session gets the font to restore from the target, so the target is reset before the
    // session is made.
    target.current = before;
    target.saved.clear();
    CaptionFontSession session(target);
    if (c.applies >= 1) {
      EXPECT_TRUE(session.Apply(first));
      EXPECT_EQ(target.current, first) << "Apply is live";
    }
    if (c.applies >= 2) {
      EXPECT_TRUE(session.Apply(second));
    }
    // Finish is told whether Apply has run, which is what sets the two Cancel rows apart: one
    // restores, the other leaves the target alone.
    EXPECT_TRUE(session.Finish(c.result, c.applies > 0, second));
    EXPECT_EQ(target.current, c.ends_with);
    EXPECT_EQ(target.saved.size(), c.writes);
  }
}

}  // namespace
}  // namespace nimbril::dialogs
