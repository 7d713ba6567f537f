/*
 * Tests the edit control inside a real scene: pointer, character and key events go in through the
 * scene, and the text, caret, change list or rendered pixels are checked afterwards. The fixture
 * places one 200 x 24 edit at (10, 10) and records the full text at every change callback. Tests
 * that type click the edit first, because characters and keys go to the focused node. Box glyphs
 * have one advance per font, so expected positions can be computed.
 */
#include "toolkit/host/edit_node.h"
#include "toolkit/host/edit_clear_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/raster/bitmap.h"
#include "toolkit/scene/glyph_source.h"
#include "toolkit/scene/scene.h"
#include "toolkit/scene/scene_renderer.h"

namespace nimbril::host {
namespace {

class EditNodeTest : public ::testing::Test {
 protected:
  EditNodeTest() : scene_(clock_, nullptr) {
    scene_.SetGlyphSource(&glyphs_);
    scene_.SetSize(300, 100);
    edit_ = &scene_.Root().Add<TkxEdit>();
    edit_->SetBounds(10, 10, 200, 24);
    edit_->on_change = [this](TkxEdit& e) { changes_.push_back(e.Text()); };
  }

  void Type(const std::wstring& text) {
    // One event per character means one edit and one recorded change for each.
    for (wchar_t c : text) scene_.Character(c, {});
  }
  void Key(int key, bool shift = false, bool ctrl = false) {
    scene::KeyModifiers mods;
    mods.shift = shift;
    mods.ctrl = ctrl;
    scene_.KeyDown(key, mods);
  }
  // Left press on the edit at x in its own pixels.
  void ClickAt(float local_x, bool shift = false) {
    scene::KeyModifiers mods;
    mods.shift = shift;
    // Adding the edit's origin turns its own pixels into scene pixels; 12 is half its height.
    const scene::PointF p{edit_->Left() + local_x, edit_->Top() + 12};
    scene_.PointerDown(p, scene::PointerButton::Left, mods);
    scene_.PointerUp(p, scene::PointerButton::Left, mods);
  }

  // The scene uses the clock and glyph source, so both are declared before it and outlive it.
  scene::ManualClock clock_;
  scene::BoxGlyphSource glyphs_;
  scene::Scene scene_;
  TkxEdit* edit_;
  std::vector<std::wstring> changes_;
};

TEST_F(EditNodeTest, TypingEditingAndSelectingRaiseOneChangePerEdit) {
  ClickAt(5);
  ASSERT_EQ(scene_.Focused(), edit_);
  Type(L"hello");
  Key(keys::kBack);
  Key(keys::kHome);
  Key(keys::kRight, true);
  Key(keys::kRight, true);
  // Home and two Shift+Right select "he" of "hell". Typing over it is a single edit, so the list
  // gets "Jll" and no entry for the removal.
  Type(L"J");
  EXPECT_EQ(edit_->Text(), L"Jll");
  EXPECT_EQ(changes_, (std::vector<std::wstring>{L"h", L"he", L"hel", L"hell", L"hello", L"hell", L"Jll"}));
  // Moves and selections alone are no changes.
  Key(keys::kA, false, true);
  Key(keys::kEnd);
  Key(keys::kLeft, true, true);
  EXPECT_EQ(changes_.size(), 7u);
  // Backspace at the start and Delete at the end change nothing.
  Key(keys::kHome);
  Key(keys::kBack);
  Key(keys::kEnd);
  Key(keys::kDelete);
  EXPECT_EQ(changes_.size(), 7u);
}

TEST_F(EditNodeTest, OwnerSeesEnterAndCanTakeKeys) {
  std::vector<int> seen;
  // The callback sees keys, not characters: the typed "ab" is missing from the list below.
  edit_->on_key_down = [&](TkxEdit&, scene::KeyEvent& e) {
    seen.push_back(e.key);
    if (e.key == keys::kBack) e.handled = true;  // the owner takes Backspace
  };
  ClickAt(5);
  Type(L"ab");
  Key(keys::kReturn);
  Key(keys::kBack);
  EXPECT_EQ(seen, (std::vector<int>{keys::kReturn, keys::kBack}));
  EXPECT_EQ(edit_->Text(), L"ab");
}

TEST_F(EditNodeTest, ClickPlacesTheCaretAtTheNearestCharacterBoundary) {
  edit_->SetText(L"abcdef");
  const float left = edit_->ContentRect().left;
  const int advance = scene::BoxGlyphSource::Advance(edit_->Font());
  struct Case { float x; std::size_t caret; };
  // The caret goes to the closer side of the character: 0.4 of an advance rounds to 0, 0.6 to 1.
  // Clicks left of the text or far beyond it clamp to 0 and 6.
  const Case cases[] = {{left - 3, 0}, {left + 0.4f * advance, 0}, {left + 0.6f * advance, 1},
                        {left + 2.5f * advance + 1, 3}, {left + 10.0f * advance, 6}};
  for (const Case& c : cases) {
    ClickAt(c.x);
    EXPECT_EQ(edit_->Caret(), c.caret) << c.x;
  }
  // Shift+click extends from the anchor.
  ClickAt(left + 1.0f * advance);
  ClickAt(left + 4.0f * advance, true);
  EXPECT_EQ(edit_->SelectedText(), L"bcd");
}

TEST_F(EditNodeTest, LongTextScrollsSoTheCaretStaysInside) {
  ClickAt(5);
  Type(std::wstring(100, L'w'));
  // Both rectangles are in the edit's own pixels after scrolling, so they can be compared
  // directly.
  const scene::RectF caret = edit_->CaretRect();
  const scene::RectF content = edit_->ContentRect();
  EXPECT_LE(caret.right, content.right + 0.5f);
  EXPECT_GE(caret.left, content.left);
  Key(keys::kHome);
  EXPECT_FLOAT_EQ(edit_->CaretRect().left, content.left);
}

TEST_F(EditNodeTest, PasswordBoxNeverGivesItsTextAway) {
  edit_->SetPassword(true);
  edit_->SetText(L"secret");
  // With text selected, an empty selection cannot be the reason why copying is refused.
  edit_->SelectAll();
  EXPECT_FALSE(edit_->CanCopy());
  EXPECT_EQ(edit_->Text(), L"secret");
}

TEST_F(EditNodeTest, ReadOnlyBoxIgnoresEdits) {
  edit_->SetText(L"fixed");
  // Drops whatever SetText reported, so the final check covers only the edits tried while
  // read-only.
  changes_.clear();
  edit_->SetReadOnly(true);
  ClickAt(5);
  Type(L"x");
  Key(keys::kBack);
  // Insertion from code is refused like typing.
  edit_->InsertText(L"y");
  EXPECT_EQ(edit_->Text(), L"fixed");
  EXPECT_TRUE(changes_.empty());
}

TEST_F(EditNodeTest, DrawsBackgroundFrameTextAndCaret) {
  edit_->SetBackground(0xFF00FF00u);
  edit_->SetFrame({0xFFFF0000u, 1});
  ClickAt(5);
  Type(L"ab");
  scene::SceneRenderer renderer(false);
  raster::Bitmap target(300, 100);
  renderer.Render(scene_, target.View(), scene::FrameDamage{true, {}});
  // The edit covers x 10..209 and y 10..33, so column 10 and row 33 are its outermost pixels,
  // where a 1 px frame lies.
  EXPECT_EQ(target.At(10, 20), 0xFFFF0000u);   // frame on the left edge
  EXPECT_EQ(target.At(200, 33), 0xFFFF0000u);  // and on the bottom
  EXPECT_EQ(target.At(180, 20), 0xFF00FF00u);  // background inside
  // Glyph boxes of the two characters are black; the caret follows them.
  const int advance = scene::BoxGlyphSource::Advance(edit_->Font());
  const int text_left = static_cast<int>(edit_->Left() + edit_->ContentRect().left);
  const int mid_y = static_cast<int>(edit_->Top() + 12);
  EXPECT_EQ(target.At(text_left + advance / 2, mid_y), 0xFF000000u);
  EXPECT_EQ(target.At(text_left + 2 * advance, mid_y), 0xFF000000u);  // caret
  // Three pixels right of the caret's left edge the background is back, which bounds the caret's
  // width.
  EXPECT_EQ(target.At(text_left + 2 * advance + 3, mid_y), 0xFF00FF00u);
}

TEST_F(EditNodeTest, ClearButtonShowsWithTextAndEmptiesTheBoxKeepingTheFocus) {
  edit_->SetClearButtonEnabled(true);
  EditClearButton* button = edit_->ClearButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Name(), L"clearbutton");
  EXPECT_FALSE(button->Visible());
  ClickAt(5);
  Type(L"abc");
  EXPECT_TRUE(button->Visible());
  EXPECT_LE(button->Left() + button->Width(), edit_->Width());
  // The button's position is relative to the edit, so the edit's origin is added to reach scene
  // pixels.
  const scene::PointF centre{edit_->Left() + button->Left() + button->Width() / 2,
                             edit_->Top() + button->Top() + button->Height() / 2};
  scene_.PointerDown(centre, scene::PointerButton::Left, {});
  scene_.PointerUp(centre, scene::PointerButton::Left, {});
  EXPECT_EQ(edit_->Text(), L"");
  EXPECT_FALSE(button->Visible());
  // Pressing the button must not take the focus from the edit, so typing can go on at once.
  EXPECT_EQ(scene_.Focused(), edit_);
  EXPECT_EQ(changes_.back(), L"");
  // Text set from code shows the button too, not only typed text.
  edit_->SetText(L"x");
  EXPECT_TRUE(button->Visible());
}

}  // namespace
}  // namespace nimbril::host
