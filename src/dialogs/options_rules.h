#pragma once
// What the options dialog's controls write, without the controls: which key a box,
// radio group, list or slider stands for and the value it stores; typed numbers
// committed whole and limited to their slider's range; and whether "Apply" of the
// grid numbers lays the items out from the snapshot taken when the dialog opened.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "activation/shortcut_text.h"
#include "app/setting_keys.h"
#include "app/settings_store.h"

namespace nimbril::dialogs {

using OptionValue = std::variant<bool, int, float, std::wstring>;

// One key and the value a control gives it.
struct OptionWrite {
  setting::AnySetting key;
  OptionValue value;
};

// Writes by the key's storage rule (booleans always stored, a default removes the rest).
// A value of the wrong kind for the key writes nothing and gives false.
[[nodiscard]] bool WriteOption(SettingsStore& store, const OptionWrite& write);

// A check box of the dialog and its key; an inverted box stores the opposite.
struct CheckBoxBinding {
  std::wstring_view control;
  const BoolSetting* key;
  bool inverted = false;
};
std::span<const CheckBoxBinding> CheckBoxBindings();
const CheckBoxBinding* FindCheckBox(std::wstring_view control);
OptionWrite CheckBoxWrite(const CheckBoxBinding& box, bool checked);
// The box's state for the current value.
bool CheckBoxState(const CheckBoxBinding& box, const LauncherSettings& settings);

// "FadeIn Animation Style": "Smooth" checked gives 2, else "None" gives 0, else 1.
int FadeInStyleOf(bool none_checked, bool smooth_checked);
// "Hot Mouse Button": entry 1 the middle button, entry 2 its double click, 0 neither.
std::vector<OptionWrite> HotMouseButtonWrites(int index);
int HotMouseButtonIndex(const LauncherSettings& settings);
// "Hot Screen Corner": entries 0 to 4; another index writes nothing.
std::optional<OptionWrite> HotCornerWrite(int index);

// A slider with its number box: the slider's range wins.
struct SliderBinding {
  std::wstring_view control;  // the slider
  const IntSetting* key;
  int min;
  int max;
};
std::span<const SliderBinding> SliderBindings();
const SliderBinding* FindSlider(std::wstring_view control);
inline constexpr int kBlurSliderMin = 2;
inline constexpr int kBlurSliderMax = 60;

// A number typed into a number box, committed on Enter, Tab or focus loss: rounded
// and limited to the slider's range. Empty text, a lone sign or no number gives
// nothing (the box shows the current value again).
std::optional<int> CommitTypedNumber(std::wstring_view text, int min, int max);
// The blur radius keeps one decimal ("25.5"), limited to 2..60.
std::optional<float> CommitTypedBlurRadius(std::wstring_view text);
// The blur number box's text, "#.#" ("30", "25.5").
std::wstring BlurRadiusText(float radius);

// "Icon Size": the radio buttons "Large Icon", "Medium Icon", "Small Icon" and
// "Custom Icon Size" in this order; the one checked for a size, and the size a
// button applies.
inline constexpr int kIconSizeRadioCount = 4;
int IconSizeRadioIndex(int icon_size);
int IconSizeOfRadio(int radio_index, int custom_icon_size);

// What a combination typed into the hotkey box does. `typed` is the box's value: no
// key while only modifiers are held, nothing at all when it was cleared; `current`
// is the stored text.
enum class HotkeyCaptureKind {
  Partial,    // modifiers only so far: nothing yet
  Unchanged,  // the combination in use: nothing to do
  Clear,      // the box was emptied: the hotkey goes
  Refuse,     // no Ctrl or Alt (a function key but F12 aside): it would take the key from every program
  Unnamed,    // a key the settings file cannot name
  Take,       // a new combination, stored as `text`
};
struct HotkeyCapture {
  HotkeyCaptureKind kind;
  std::wstring text;
};
HotkeyCapture JudgeHotkeyCapture(const Shortcut& typed, std::wstring_view current);

// The "About" tab's label: the version, the web site and the mail address, with the
// Chinese labels in Simplified Chinese.
std::wstring AboutLabelText(std::wstring_view version, std::wstring_view web_address, std::wstring_view mail_address,
                            bool simplified_chinese);

// "Apply" of the grid numbers: the snapshot taken at opening is used only when the
// items are still the same ones, whatever their pages and slots; items added,
// deleted or edited since then keep the current file.
enum class ApplyItemsSource { Snapshot, Current };
ApplyItemsSource ChooseApplyItemsSource(std::string_view snapshot_bytes, std::string_view current_bytes);
// True when the bytes are an items document (root "shortcuts").
bool IsItemsDocument(std::string_view bytes);
// The same items in the same order, "page" and "index" aside.
bool SameItemsApartFromPlaces(std::string_view a_bytes, std::string_view b_bytes);

}  // namespace nimbril::dialogs

namespace nimbril::dialogs {

// The snapshot the options dialog takes of the items file: the same path with its
// extension replaced by ".~" ("items.xml" gives "items.~").
std::wstring ItemsSnapshotPath(std::wstring_view items_file);

}  // namespace nimbril::dialogs
