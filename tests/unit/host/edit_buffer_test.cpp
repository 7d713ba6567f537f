/*
 * Drives EditBuffer directly, without a window or scene, and compares its text, caret and
 * selection with what each call should leave. Make prepares text with a chosen anchor and caret
 * for the table of edits; the other tests run several calls on one buffer, so later expectations
 * rest on the state left by earlier ones. Positions count wchar_t units, which makes a surrogate
 * pair two positions wide.
 */
#include "toolkit/host/edit_buffer.h"

#include <gtest/gtest.h>

namespace nimbril::host {
namespace {

// Builds a buffer holding `text` with the selection anchor..caret.
EditBuffer Make(const std::wstring& text, std::size_t anchor, std::size_t caret) {
  EditBuffer b;
  b.SetText(text);
  // Without extending, this sets anchor and caret together; the extending call after it moves the
  // caret alone. An anchor above the caret gives a backward selection.
  b.SetCaret(anchor, false);
  b.SetCaret(caret, true);
  return b;
}

TEST(EditBuffer, EditsReplaceTheSelectionAndPlaceTheCaret) {
  struct Case {
    const wchar_t* name;
    std::wstring text;
    std::size_t anchor, caret;
    int op;  // 0 insert "XY", 1 backspace, 2 delete, 3 ctrl+backspace, 4 ctrl+delete
    std::wstring want_text;
    std::size_t want_caret;
    bool want_changed;
  };
  // "insert over selection" has anchor 4 and caret 1, so "bcd" is replaced and the caret ends at 1
  // + 2 = 3. With Ctrl, Backspace at 9 in "one two  " first passes the two spaces, then "two", and
  // stops at 4.
  const Case cases[] = {
      {L"insert at caret", L"abc", 1, 1, 0, L"aXYbc", 3, true},
      {L"insert over selection", L"abcdef", 4, 1, 0, L"aXYef", 3, true},
      {L"backspace one", L"abc", 2, 2, 1, L"ac", 1, true},
      {L"backspace at start", L"abc", 0, 0, 1, L"abc", 0, false},
      {L"backspace selection", L"abcdef", 1, 4, 1, L"aef", 1, true},
      {L"delete one", L"abc", 1, 1, 2, L"ac", 1, true},
      {L"delete at end", L"abc", 3, 3, 2, L"abc", 3, false},
      {L"delete selection", L"abcdef", 5, 2, 2, L"abf", 2, true},
      {L"ctrl backspace word", L"one two", 7, 7, 3, L"one ", 4, true},
      {L"ctrl backspace over spaces", L"one two  ", 9, 9, 3, L"one ", 4, true},
      {L"ctrl delete word and spaces", L"one two", 0, 0, 4, L"two", 0, true},
      {L"backspace surrogate pair", std::wstring(L"a\xD83D\xDE00"), 3, 3, 1, L"a", 1, true},
      {L"delete surrogate pair", std::wstring(L"\xD83D\xDE00z"), 0, 0, 2, L"z", 0, true},
  };
  for (const Case& c : cases) {
    EditBuffer b = Make(c.text, c.anchor, c.caret);
    bool changed = false;
    switch (c.op) {
      case 0: changed = b.Insert(L"XY"); break;
      case 1: changed = b.Backspace(); break;
      case 2: changed = b.Delete(); break;
      case 3: changed = b.Backspace(true); break;
      case 4: changed = b.Delete(true); break;
    }
    EXPECT_EQ(b.Text(), c.want_text) << c.name;
    EXPECT_EQ(b.Caret(), c.want_caret) << c.name;
    EXPECT_FALSE(b.HasSelection()) << c.name;
    EXPECT_EQ(changed, c.want_changed) << c.name;
  }
}

TEST(EditBuffer, CaretMovesAndSelectionsByKeys) {
  EditBuffer b;
  b.SetText(L"hello world");
  // SetText leaves the caret behind the last character.
  EXPECT_EQ(b.Caret(), 11u);
  b.Home(false);
  b.MoveRight(true);
  b.MoveRight(true);
  EXPECT_EQ(b.SelectedText(), L"he");
  b.End(true);
  EXPECT_EQ(b.SelectedText(), L"hello world");
  // An arrow without Shift collapses the selection to its side.
  b.MoveLeft(false);
  EXPECT_EQ(b.Caret(), 0u);
  EXPECT_FALSE(b.HasSelection());
  // A word step from 0 passes "hello" and the space after it, landing on 6, the start of "world".
  b.MoveRight(false, true);
  EXPECT_EQ(b.Caret(), 6u);
  b.MoveRight(true, true);
  EXPECT_EQ(b.SelectedText(), L"world");
  b.SelectAll();
  EXPECT_EQ(b.SelectedText(), L"hello world");
}

TEST(EditBuffer, CaretNeverSplitsASurrogatePair) {
  EditBuffer b;
  b.SetText(std::wstring(L"x\xD83D\xDE00y"));
  b.SetCaret(2, false);  // between the halves
  EXPECT_EQ(b.Caret(), 1u);
  b.MoveRight(false);
  EXPECT_EQ(b.Caret(), 3u);
  b.MoveLeft(false);
  EXPECT_EQ(b.Caret(), 1u);
}

TEST(EditBuffer, PastedLinesBecomeOneLineWithoutControlCharacters) {
  EditBuffer b;
  // The line break pair gives one space, not two, and \x01 vanishes. The literal is split because
  // "\x01d" would be read as one longer hex escape.
  EXPECT_TRUE(b.Insert(L"a\r\nb\tc\x01" L"d\n"));
  EXPECT_EQ(b.Text(), L"a b cd ");
  EXPECT_FALSE(b.Insert(L"\x02\x03"));
  EXPECT_EQ(b.Text(), L"a b cd ");
}

TEST(EditBuffer, MaxLengthCutsTypedAndPastedText) {
  EditBuffer b;
  b.SetMaxLength(5);
  b.Insert(L"abc");
  // Only 5 - 3 = 2 characters still fit, so "de" is kept.
  b.Insert(L"defgh");
  EXPECT_EQ(b.Text(), L"abcde");
  EXPECT_FALSE(b.Insert(L"z"));
  // Replacing a selection frees its room first.
  b.SetCaret(1, false);
  b.SetCaret(3, true);
  // Removing "bc" leaves three characters and room for two, so Z is cut.
  EXPECT_TRUE(b.Insert(L"XYZ"));
  EXPECT_EQ(b.Text(), L"aXYde");
  // A cut never leaves half a surrogate pair.
  EditBuffer p;
  p.SetMaxLength(2);
  p.Insert(std::wstring(L"a\xD83D\xDE00"));
  EXPECT_EQ(p.Text(), L"a");
}

TEST(EditBuffer, DoubleClickSelectsTheWordUnderThePointer) {
  EditBuffer b;
  b.SetText(L"open my_file.txt now");
  // Index 7 is inside "my_file": the underscore belongs to the word, the dot ends it.
  b.SelectWordAt(7);
  EXPECT_EQ(b.SelectedText(), L"my_file");
  b.SelectWordAt(0);
  EXPECT_EQ(b.SelectedText(), L"open");
  // 20 is the text's length, one past the last character, and still finds the word before it.
  b.SelectWordAt(20);
  EXPECT_EQ(b.SelectedText(), L"now");
}

}  // namespace
}  // namespace nimbril::host
