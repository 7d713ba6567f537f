// The options dialog in this process, over a stand-in launcher that records what it
// is asked: filling the controls writes nothing, typed numbers count only whole and
// inside the slider's range, the arrows step the slider, a language switch
// retranslates the dialog at once, and the close picture shows the controls.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "app/language.h"
#include "app/settings.h"
#include "app/settings_values.h"
#include "base/text.h"
#include "dialogs/child_windows_picture_win.h"
#include "dialogs/options_form_win.h"
#include "support/test_support_win.h"
#include "test_dialog_win.h"

namespace nimbril::testing {
namespace {

using namespace dialogs;

// Notes each request in the order it arrives, so a test can compare the whole list and notice a
// missing, extra or repeated call. The setters that take a number add it to the entry, as in
// "SetPageMargin 300"; those that take a bool note just the name, so the list cannot tell on from
// off.
class RecordingLauncher final : public OptionsLauncher {
 public:
  bool LauncherShowing() const override { return true; }
  void ToggleLauncher() override { calls.push_back(L"ToggleLauncher"); }
  void SetDeskMode(bool) override { calls.push_back(L"SetDeskMode"); }
  void SetFullScreenMode(bool) override { calls.push_back(L"SetFullScreenMode"); }
  void SetAutoArrangeIcons(bool) override { calls.push_back(L"SetAutoArrangeIcons"); }
  void SetIconSize(int size) override { calls.push_back(L"SetIconSize " + std::to_wstring(size)); }
  void SetPageMargin(int margin) override { calls.push_back(L"SetPageMargin " + std::to_wstring(margin)); }
  void SetPageTopMargin(int margin) override { calls.push_back(L"SetPageTopMargin " + std::to_wstring(margin)); }
  void SetPageIndicatorOffset(int offset) override { calls.push_back(L"SetPageIndicatorOffset " + std::to_wstring(offset)); }
  void ApplyCaptionStyle() override { calls.push_back(L"ApplyCaptionStyle"); }
  void RefreshBackground() override { calls.push_back(L"RefreshBackground"); }
  void SetTrayIconHidden(bool) override { calls.push_back(L"SetTrayIconHidden"); }
  void FullRelayout() override { calls.push_back(L"FullRelayout"); }
  void ApplyActivationSettings() override { calls.push_back(L"ApplyActivationSettings"); }
  bool SaveItems() override { return false; }  // no items file here: no snapshot
  std::wstring ItemsFile() const override { return {}; }
  void ReloadItems() override { calls.push_back(L"ReloadItems"); }
  raster::SharedBitmap Background() const override { return {}; }

  std::vector<std::wstring> calls;
};

// Cuts each character to one byte, which is right for ASCII alone. It serves failure messages and
// traces, not comparisons.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Reads at most 255 characters; a longer text comes back cut off.
std::wstring TextOf(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

// The caption as shown, without its access key mark.
std::wstring Shown(const std::wstring& caption) {
  std::wstring shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // Skips the mark and takes the character behind it as it is, so "&File" gives "File" and
    // "Drag&&Drop" gives "Drag&Drop". A single & at the very end has nothing to mark and stays.
    if (caption[i] == L'&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

// Prepares a language folder and known settings, then lets each test open the dialog on the tab it
// needs. Settings and language are shared by the whole process, so SetUp puts both into a known
// state before a dialog exists. form_ is declared after launcher_ because the dialog works on that
// launcher and must be gone before it.
class OptionsForm : public ::testing::Test {
 protected:
  void SetUp() override {
    lang_folder_ = dir_ / L"Lang\\";
    ASSERT_TRUE(CreateDirectoryW(lang_folder_.c_str(), nullptr));
    // The file is a byte order mark followed by little-endian UTF-16. The keys are the English
    // captions and the values what the dialog shows instead, which the language test looks for.
    ASSERT_TRUE(WriteBytes(lang_folder_ + L"Deutsch.txt",
                           "\xFF\xFE" + WideToUtf16LeBytes(L"[Lang]\r\nLangName=Deutsch\r\nGeneral=Allgemein\r\n"
                                                           L"Auto run when Windows starts=Mit Windows starten\r\n")));
    ResetSettingsForFile(dir_ / L"Settings.ini");
    InitLanguage(lang_folder_, L"Default");
    LauncherSettings& s = MutableSettings();
    // Back to the defaults first, so that values changed by an earlier test do not carry over. The
    // four set below are what the first test expects to find in the controls.
    s = LauncherSettings{};
    s.pageMarginsLeft = 140;
    s.DisableIconDragMove = true;
    s.HotScreenCorner = 1;
    s.CustomHotkey = L"Ctrl+Alt+L";
  }
  void TearDown() override {
    // The dialog goes first, while the language it was shown in is still loaded. Then the language
    // is set back for the tests that follow.
    form_.reset();
    InitLanguage(L"", L"Default");
  }

  // Creates the dialog without showing it. Tests call Show themselves, because changes reported
  // before that point are treated differently from the user's.
  TfrmOptions& Open(int tab) {
    form_ = std::make_unique<TfrmOptions>(launcher_);
    EXPECT_TRUE(form_->Create(tab));
    return *form_;
  }
  // Sends the notification a control would send to its parent: id in the low word, code in the
  // high word, the control's handle in lParam. It is needed because changing a control through
  // messages such as BM_SETCHECK or CB_SETCURSEL does not notify the parent.
  void Command(int id, int code) {
    SendMessageW(form_->hwnd(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(form_->Control(id)));
  }
  // Text typed into a number box, then the focus leaves it.
  void Commit(int box, const std::wstring& text) {
    SetWindowTextW(form_->Control(box), text.c_str());
    Command(box, EN_KILLFOCUS);
  }
  int SliderOf(int slider) { return static_cast<int>(SendMessageW(form_->Control(slider), TBM_GETPOS, 0, 0)); }

  TempDir dir_;
  std::wstring lang_folder_;
  SettingsScope settings_scope_;
  RecordingLauncher launcher_;
  std::unique_ptr<TfrmOptions> form_;
};

TEST_F(OptionsForm, FillingTheControlsWritesNothingAndShowsTheCurrentValues) {
  TfrmOptions& form = Open(2);
  // Before it shows, a change reported by a control is the dialog's own.
  SendMessageW(form.Control(kHudCheckBox19), BM_SETCHECK, BST_CHECKED, 0);
  Command(kHudCheckBox19, BN_CLICKED);
  form.Show();
  // The message after << is evaluated only when the check fails, so front() is not reached while
  // the list is empty.
  EXPECT_TRUE(launcher_.calls.empty()) << Narrow(launcher_.calls.front());
  EXPECT_FALSE(CurrentSettings().HideTrayIcon);
  EXPECT_EQ(GetFileAttributesW((dir_ / L"Settings.ini").c_str()), INVALID_FILE_ATTRIBUTES) << "something was written";

  EXPECT_EQ(form.SelectedTab(), 2);
  EXPECT_TRUE(IsWindowVisible(form.Control(kHotKey1)));
  EXPECT_FALSE(IsWindowVisible(form.Control(kHudTrackBar4))) << "another tab's control shows";
  // The setting says "disable" and the box says "allow", so DisableIconDragMove = true must appear
  // as an unchecked box.
  EXPECT_EQ(SendMessageW(form.Control(kHudCheckBox5), BM_GETCHECK, 0, 0), BST_UNCHECKED) << "the inverted box";
  EXPECT_EQ(SliderOf(kHudTrackBar4), 140);
  EXPECT_EQ(TextOf(form.Control(kHudNumberBox3)), L"140");
  EXPECT_EQ(SendMessageW(form.Control(kCombMouseOnCorner), CB_GETCURSEL, 0, 0), 1);
  // The control returns the key in the low byte and the modifiers in the high byte, which is how
  // "Ctrl+Alt+L" is expected here.
  EXPECT_EQ(SendMessageW(form.Control(kHotKey1), HKM_GETHOTKEY, 0, 0), MAKEWORD('L', HOTKEYF_CONTROL | HOTKEYF_ALT));
  EXPECT_EQ(Shown(TextOf(form.Control(kHudCheckBox5))), L"Allow mouse to Drag&Drop to move the icon");
}

TEST_F(OptionsForm, TypedNumbersCountOnlyWholeAndInsideTheSlidersRange) {
  TfrmOptions& form = Open(1);
  form.Show();
  struct Case {
    const wchar_t* typed;
    const wchar_t* shown;
    std::vector<std::wstring> calls;
  };
  // The rows build on one another. The first four are not whole numbers, so the box goes back to
  // 140 and nobody is told; "12abc" is not read as 12. Then 999 is limited to 300, and " 120 " is
  // accepted with its spaces removed. The last row makes no call just because the row before it
  // already set 120.
  const Case cases[] = {
      {L"abc", L"140", {}},
      {L"", L"140", {}},
      {L"-", L"140", {}},
      {L"12abc", L"140", {}},
      {L"999", L"300", {L"SetPageMargin 300"}},
      {L" 120 ", L"120", {L"SetPageMargin 120"}},
      {L"120", L"120", {}},  // the value in use: nothing to do
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.typed));
    launcher_.calls.clear();
    Commit(kHudNumberBox3, c.typed);
    EXPECT_EQ(TextOf(form.Control(kHudNumberBox3)), c.shown);
    EXPECT_EQ(launcher_.calls, c.calls);
  }

  EXPECT_FALSE(IsWindowEnabled(form.Control(kBtApplyAlign)));
  Commit(kHudNumberBox1, L"2");
  // The typed 2 lies below the slider's lowest position, so both slider and box end at 4. The
  // change enables the Apply button, but the setting itself keeps its 7.
  EXPECT_EQ(SliderOf(kHudTrackBar2), 4) << "the slider's range wins";
  EXPECT_EQ(TextOf(form.Control(kHudNumberBox1)), L"4");
  EXPECT_TRUE(IsWindowEnabled(form.Control(kBtApplyAlign)));
  EXPECT_EQ(CurrentSettings().itemCountEveryRow, 7) << "grid numbers wait for Apply";

  // The arrows step the slider by one, never past its end.
  HWND arrows = GetWindow(form.Control(kHudNumberBox7), GW_HWNDNEXT);
  // The arrows were found as the window that follows the number box in Z order, so this step
  // depends on the two staying neighbours.
  NMUPDOWN step{};
  step.hdr.hwndFrom = arrows;
  step.hdr.code = UDN_DELTAPOS;
  step.iDelta = 1;
  launcher_.calls.clear();
  // TRUE in answer to UDN_DELTAPOS tells the arrows control not to change its own position; the
  // dialog has already moved the slider. The step of 1 leads to 31 in both the call and the box.
  EXPECT_EQ(SendMessageW(form.hwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&step)), TRUE);
  EXPECT_EQ(launcher_.calls, std::vector<std::wstring>{L"SetPageIndicatorOffset 31"});
  EXPECT_EQ(TextOf(form.Control(kHudNumberBox7)), L"31");
}

TEST_F(OptionsForm, TheBlurRadiusKeepsOneDecimalAndTheSliderItsWholeNumber) {
  TfrmOptions& form = Open(3);
  form.Show();
  Commit(kHudNumberBox6, L"25.5");
  EXPECT_FLOAT_EQ(CurrentSettings().BackgroundBlurRadius, 25.5f);
  // The slider has whole positions only, so 25.5 is shown there as 26. The setting and the box
  // must keep the decimal and not take the rounded value back from the slider.
  EXPECT_EQ(SliderOf(kHudTrackBar7), 26);
  EXPECT_EQ(TextOf(form.Control(kHudNumberBox6)), L"25.5");
  Commit(kHudNumberBox6, L"x");
  // Text that is not a number brings back the last accepted value with its decimal.
  EXPECT_EQ(TextOf(form.Control(kHudNumberBox6)), L"25.5");
  // The background is rebuilt a second later, once.
  EXPECT_TRUE(launcher_.calls.empty());
  // The wait ends as soon as a call arrives; three seconds is the limit for a refresh that comes
  // after about one.
  ASSERT_TRUE(PumpUntil([&] { return !launcher_.calls.empty(); }, std::chrono::seconds(3)));
  EXPECT_EQ(launcher_.calls, std::vector<std::wstring>{L"RefreshBackground"});
}

TEST_F(OptionsForm, ChoosingAnotherLanguageRetranslatesTheDialogAndTheSameOneDoesNothing) {
  TfrmOptions& form = Open(0);
  form.Show();
  HWND list = form.Control(kCombLang);
  // A start index of -1 searches the list from the top. A missing entry gives CB_ERR, which is
  // negative, so the next check stops the test before that value is used as a selection.
  const LRESULT deutsch = SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(L"Deutsch"));
  ASSERT_GE(deutsch, 0);
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(deutsch), 0);
  Command(kCombLang, CBN_SELCHANGE);
  EXPECT_EQ(CurrentLangName(), L"Deutsch");
  EXPECT_EQ(Shown(TextOf(form.Control(kChbAutorun))), L"Mit Windows starten");
  // The tab control copies its caption into this buffer, so pszText and cchTextMax have to be set
  // before the message is sent.
  wchar_t tab_text[64] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = tab_text;
  item.cchTextMax = 64;
  SendMessageW(form.TabControl(), TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(tab_text, L"Allgemein");
  EXPECT_TRUE(launcher_.calls.empty());
}

TEST_F(OptionsForm, TheClosePictureShowsTheSystemControls) {
  TfrmOptions& form = Open(0);
  form.Show();
  // Gives the dialog and its controls time to paint before they are pictured.
  PumpFor(std::chrono::milliseconds(300));
  // Brings the back buffer up to date first. BackBuffer hands out a bitmap that is used by
  // reference, both for the picture and for the comparison below.
  form.KestrixMain1().RenderNow();
  const raster::Bitmap& scene = form.KestrixMain1().BackBuffer();
  const raster::Bitmap picture = PictureWithChildWindows(form.hwnd(), scene);
  ASSERT_EQ(picture.Width(), scene.Width());
  // Inside the page, below its last control: the page's light face, opaque, where
  // the scene alone has its dark frame.
  const int x = kOptionsWidth / 2, y = kOptionsHeight - 60;
  const raster::Pixel in_scene = scene.At(x, y);
  const raster::Pixel printed = picture.At(x, y);
  // The top byte of a pixel is its opacity, and the picture has to be fully opaque where a control
  // covers the scene.
  EXPECT_EQ(printed >> 24, 0xFFu);
  // Adds the three colour bytes, giving 0 for black and 765 for white. The margin of 200 is wide
  // enough that a small difference in shade cannot pass for the page's light face.
  const auto brightness = [](raster::Pixel p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF); };
  EXPECT_GT(brightness(printed), brightness(in_scene) + 200) << std::hex << printed << " over " << in_scene;
}

}  // namespace
}  // namespace nimbril::testing
