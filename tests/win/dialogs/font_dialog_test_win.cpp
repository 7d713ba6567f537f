// The caption font dialog opened from a window, driven while it runs modally:
// "Apply" reaches the opener at once, Cancel after "Apply" restores the look from
// before, Cancel alone changes nothing, and the example follows the shadow box.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/language.h"
#include "app/settings_values.h"
#include "dialogs/font_dialog_open_win.h"
#include "dialogs/font_dialog_win.h"
#include "support/test_support_win.h"
#include "toolkit/host/scene_window_win.h"

namespace nimbril::testing {
namespace {

using dialogs::CaptionFontChoice;
using dialogs::TfrmFontDlg;

// A timer procedure receives no pointer of the caller's, so the script reaches it through this
// global. It points at the holder passed to WhileModal and does not own it.
std::function<void()>* g_script = nullptr;
UINT_PTR g_script_timer = 0;

void CALLBACK RunScript(HWND, UINT, UINT_PTR, DWORD) {
  // A system timer repeats until it is killed; without this the procedure would be called again
  // every 50 ms.
  KillTimer(nullptr, g_script_timer);
  if (g_script && *g_script) {
    // Moved out before it runs, so the holder is already empty if the script pumps messages or a
    // new script is stored.
    auto script = std::move(*g_script);
    *g_script = nullptr;
    script();
  }
}

// Runs `script` from the message loop once the dialog is up.
void WhileModal(std::function<void()>& holder, std::function<void()> script) {
  // The holder must stay alive until the script has run, since only its address is kept. The tests
  // pass the fixture's `script_`, which outlives the modal call.
  holder = std::move(script);
  g_script = &holder;
  // Without a window SetTimer ignores the id passed in and returns a new one, which KillTimer
  // needs. This has to be called before the modal call, which blocks the test; the dialog's own
  // message loop then delivers the timer.
  g_script_timer = SetTimer(nullptr, 0, 50, &RunScript);
}

std::wstring TextOf(HWND window) {
  wchar_t text[128] = {};
  GetWindowTextW(window, text, 128);
  return text;
}

HWND FontDialogWindow() { return FindWindowW(dialogs::kFontDialogClass, nullptr); }

// Sends the notification a control would send its parent: id in the low word, code in the high
// word, control handle in the last parameter. As it is sent and not posted, the dialog has handled
// it on return.
void Command(HWND dialog, int id, int code) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}
void Press(HWND dialog, int id) { Command(dialog, id, BN_CLICKED); }
void Toggle(HWND dialog, int id) {
  HWND box = GetDlgItem(dialog, id);
  const bool on = SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
  // BM_SETCHECK changes the mark without notifying the parent, so the click notification is sent
  // separately for the dialog to take note.
  SendMessageW(box, BM_SETCHECK, on ? BST_UNCHECKED : BST_CHECKED, 0);
  Press(dialog, id);
}
void PickListEntry(HWND dialog, int id, int index) {
  // Selecting by message sends no LBN_SELCHANGE either, so it follows by hand.
  SendMessageW(GetDlgItem(dialog, id), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  Command(dialog, id, LBN_SELCHANGE);
}

// Plays the opener: each save becomes the current look and is also logged in order, so a test can
// tell how often and with what the dialog wrote.
class RecordingTarget final : public dialogs::CaptionFontTarget {
 public:
  CaptionFontChoice CurrentCaptionFont() const override { return current; }
  bool SaveCaptionFont(const CaptionFontChoice& choice) override {
    current = choice;
    saved.push_back(choice);
    return true;
  }
  CaptionFontChoice current;
  std::vector<CaptionFontChoice> saved;
};

class FontDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    host::SceneWindowOptions options;
    options.class_name = L"FontDialogOpener";
    options.style = WS_POPUP | WS_VISIBLE;
    options.left = 100;
    options.top = 100;
    options.width = 300;
    options.height = 200;
    ASSERT_TRUE(owner_.Create(options));
    // A known starting look, which the dialog is given through CurrentCaptionFont().
    target_.current.name = L"Tahoma";
    target_.current.size = 12;
  }
  host::SceneWindow owner_;
  RecordingTarget target_;
  std::function<void()> script_;
};

TEST_F(FontDialog, ApplyIsLiveAndCancelAfterApplyRestores) {
  // A copy, since every save overwrites `target_.current`.
  const CaptionFontChoice before = target_.current;
  std::vector<std::size_t> saves_seen;
  bool owner_disabled = false;
  // Runs inside SelectCaptionFont below. Results are kept in locals and compared after the dialog
  // has closed.
  WhileModal(script_, [&] {
    HWND dialog = FontDialogWindow();
    ASSERT_NE(dialog, nullptr);
    owner_disabled = !IsWindowEnabled(owner_.hwnd());
    PickListEntry(dialog, dialogs::kLboxSize, 19);  // "72"
    Press(dialog, dialogs::kFontApply);
    saves_seen.push_back(target_.saved.size());
    Toggle(dialog, dialogs::kChbShadow);
    Press(dialog, dialogs::kFontApply);
    saves_seen.push_back(target_.saved.size());
    // Each script has to end by closing the dialog, as the modal call returns only then.
    Press(dialog, dialogs::kFontCancel);
  });
  ASSERT_TRUE(dialogs::SelectCaptionFont(owner_.hwnd(), target_));
  EXPECT_TRUE(owner_disabled) << "the opener waits while the dialog runs";
  EXPECT_TRUE(IsWindowEnabled(owner_.hwnd()));
  EXPECT_EQ(saves_seen, (std::vector<std::size_t>{1, 2})) << "each Apply reaches the opener at once";
  // The third save is Cancel's: first size 72 without shadow, then 72 with shadow, then the look
  // from before.
  ASSERT_EQ(target_.saved.size(), 3u);
  EXPECT_EQ(target_.saved[0].size, 72);
  EXPECT_FALSE(target_.saved[0].shadow);
  EXPECT_TRUE(target_.saved[1].shadow);
  EXPECT_EQ(target_.current, before) << "Cancel after Apply puts the look from before back";
  EXPECT_EQ(FontDialogWindow(), nullptr) << "the dialog is gone";
}

TEST_F(FontDialog, CancelAloneChangesNothingAndOkWrites) {
  WhileModal(script_, [&] {
    HWND dialog = FontDialogWindow();
    ASSERT_NE(dialog, nullptr);
    Toggle(dialog, dialogs::kChbItalic);
    // Posted, so the script has returned before the dialog handles the close. The italic box was
    // changed but never applied, so nothing is saved.
    PostMessageW(dialog, WM_CLOSE, 0, 0);  // the system close button
  });
  ASSERT_TRUE(dialogs::SelectCaptionFont(owner_.hwnd(), target_));
  EXPECT_TRUE(target_.saved.empty());

  WhileModal(script_, [&] {
    HWND dialog = FontDialogWindow();
    ASSERT_NE(dialog, nullptr);
    Toggle(dialog, dialogs::kChbItalic);
    Press(dialog, dialogs::kFontOk);
  });
  ASSERT_TRUE(dialogs::SelectCaptionFont(owner_.hwnd(), target_));
  // OK writes once, and the name the script did not touch comes through unchanged.
  ASSERT_EQ(target_.saved.size(), 1u);
  EXPECT_TRUE(target_.current.style.italic);
  EXPECT_EQ(target_.current.name, L"Tahoma");
}

TEST_F(FontDialog, ShowsTheOpenersValuesInEnglishByDefault) {
  target_.current.size = 18;
  target_.current.border_opacity = 0.5f;
  std::wstring title, bold, size_text, opacity_text, font_text;
  // -1 is also what a list box returns for no selection, so the check fails if the script never
  // ran.
  LRESULT size_selection = -1;
  WhileModal(script_, [&] {
    HWND dialog = FontDialogWindow();
    ASSERT_NE(dialog, nullptr);
    title = TextOf(dialog);
    bold = TextOf(GetDlgItem(dialog, dialogs::kChbBold));
    font_text = TextOf(GetDlgItem(dialog, dialogs::kEdtFont));
    size_text = TextOf(GetDlgItem(dialog, dialogs::kEdtSize));
    opacity_text = TextOf(GetDlgItem(dialog, dialogs::kOpacityBorder));
    size_selection = SendMessageW(GetDlgItem(dialog, dialogs::kLboxSize), LB_GETCURSEL, 0, 0);
    Press(dialog, dialogs::kFontCancel);
  });
  ASSERT_TRUE(dialogs::SelectCaptionFont(owner_.hwnd(), target_));
  EXPECT_EQ(title, L"Font Setting");
  EXPECT_EQ(bold, L"Bold(&B)");
  EXPECT_EQ(font_text, L"Tahoma");
  EXPECT_EQ(size_text, L"18");
  EXPECT_EQ(size_selection, 11) << "\"18\" is the twelfth size";
  EXPECT_EQ(opacity_text, L"0.5");
}

TEST_F(FontDialog, TypedSizeIsCommittedOnEnterAndAppended) {
  // Built directly and not through SelectCaptionFont, so that the test can ask the object for its
  // controls and its choice.
  TfrmFontDlg dialog(owner_.hwnd(), nullptr);
  ASSERT_TRUE(dialog.Create());
  dialog.Load(target_.current);
  std::wstring selected_text;
  int size = 0;
  WhileModal(script_, [&] {
    HWND edit = dialog.Control(dialogs::kEdtSize);
    SetWindowTextW(edit, L"17");
    // Setting the text alone does not commit it; the Enter key does.
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    HWND list = dialog.Control(dialogs::kLboxSize);
    const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    wchar_t text[16] = {};
    // Without a selection the index is negative and the text stays empty, which fails the
    // comparison with "17".
    if (selected >= 0) SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text));
    selected_text = text;
    size = dialog.Choice().size;
    Press(dialog.hwnd(), dialogs::kFontCancel);
  });
  EXPECT_EQ(dialog.ShowModal(), dialogs::FontDialogResult::Cancel);
  EXPECT_EQ(selected_text, L"17");
  EXPECT_EQ(size, 17);
  // Nothing was applied, so the tag that goes with Apply is still 0.
  EXPECT_EQ(dialog.ApplyTag(), 0);
}

TEST_F(FontDialog, OwnedByItsOpenerAndTopmostUnlessDeskMode) {
  // This fixture has no SettingsScope, so the test copies the settings itself and puts them back
  // after the loop.
  const LauncherSettings saved = MutableSettings();
  for (const bool desk_mode : {false, true}) {
    SCOPED_TRACE(desk_mode);
    MutableSettings().IsDeskMode = desk_mode;
    HWND owner = nullptr;
    bool topmost = false;
    WhileModal(script_, [&] {
      HWND dialog = FontDialogWindow();
      ASSERT_NE(dialog, nullptr);
      owner = GetWindow(dialog, GW_OWNER);
      topmost = (GetWindowLongPtrW(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
      Press(dialog, dialogs::kFontCancel);
    });
    ASSERT_TRUE(dialogs::SelectCaptionFont(owner_.hwnd(), target_));
    EXPECT_EQ(owner, owner_.hwnd());
    EXPECT_EQ(topmost, !desk_mode);
  }
  MutableSettings() = saved;
}

// A control that was never given a font answers WM_GETFONT with null, and the result is then an
// empty string.
std::wstring FaceOf(HWND control) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  LOGFONTW face{};
  if (!font || !GetObjectW(font, sizeof face, &face)) return {};
  return face.lfFaceName;
}

// The style boxes speak the user's language like every other caption, and the
// controls use the system's dialog font.
TEST_F(FontDialog, CaptionsComeFromTheLanguageTableInTheSystemsDialogFont) {
  InitLanguage(ThisProgramFolder() + L"Lang\\", L"\u7b80\u4f53\u4e2d\u6587");
  TfrmFontDlg dialog(owner_.hwnd(), nullptr);
  const bool created = dialog.Create();
  const std::wstring title = TextOf(dialog.hwnd());
  const std::wstring bold = TextOf(dialog.Control(dialogs::kChbBold));
  const std::wstring underline = TextOf(dialog.Control(dialogs::kChbUnderline));
  // The default language returns before the first assertion, so that a failure here cannot leave
  // later tests with Chinese captions. The captions were copied beforehand.
  InitLanguage(L"", L"Default");
  ASSERT_TRUE(created);
  EXPECT_EQ(title, L"\u5b57\u4f53\u8bbe\u7f6e");
  EXPECT_EQ(bold, L"\u7c97\u4f53(&B)");
  EXPECT_EQ(underline, L"\u4e0b\u5212\u7ebf(&U)");

  NONCLIENTMETRICSW metrics{};
  // The system call checks this size, so it has to be set first.
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  EXPECT_EQ(FaceOf(dialog.Control(dialogs::kChbBold)), metrics.lfMessageFont.lfFaceName);
  EXPECT_EQ(FaceOf(dialog.Control(dialogs::kEdtFont)), metrics.lfMessageFont.lfFaceName);
}

// The example is the launcher's caption drawing: switching the shadow on changes
// its picture, switching it off again gives the first picture back.
TEST_F(FontDialog, ExampleFollowsTheShadowBox) {
  target_.current.shadow_color = 0x0000FF;  // red, to be seen on any backdrop
  target_.current.shadow_opacity = 1.0f;
  // With the border off, the shadow is the only effect being switched.
  target_.current.border = false;
  TfrmFontDlg dialog(owner_.hwnd(), nullptr);
  ASSERT_TRUE(dialog.Create());
  dialog.Load(target_.current);
  std::vector<raster::Pixel> plain, shadowed, plain_again;
  // Takes a copy because ExampleFrame() returns a reference to the dialog's own picture, which
  // changes with the next toggle. Going row by row takes just Width() pixels of each.
  auto copy = [&](std::vector<raster::Pixel>& into) {
    const raster::Bitmap& frame = dialog.ExampleFrame();
    into.clear();
    for (int y = 0; y < frame.Height(); ++y) into.insert(into.end(), frame.Row(y), frame.Row(y) + frame.Width());
  };
  WhileModal(script_, [&] {
    copy(plain);
    Toggle(dialog.hwnd(), dialogs::kChbShadow);
    copy(shadowed);
    Toggle(dialog.hwnd(), dialogs::kChbShadow);
    copy(plain_again);
    Press(dialog.hwnd(), dialogs::kFontCancel);
  });
  dialog.ShowModal();
  // Also shows that the script ran: otherwise all three pictures would be empty and equal.
  ASSERT_FALSE(plain.empty());
  EXPECT_NE(plain, shadowed);
  EXPECT_EQ(plain, plain_again);
}

}  // namespace
}  // namespace nimbril::testing
