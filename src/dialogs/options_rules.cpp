#include "dialogs/options_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cwchar>
#include <memory>

#include "base/text.h"
#include "base/xml.h"
#include "view/view_menu_presets.h"

namespace nimbril::dialogs {
namespace {

namespace s = setting;

// FindCheckBox takes the first entry with the name, so a name must appear once. The array size has
// to match the list: a smaller list would leave entries with a null key at the end.
constexpr std::array<CheckBoxBinding, 24> kCheckBoxes = {{
    {L"chbAutorun", &s::AutoStart},
    {L"HudCheckBox2", &s::IsDeskMode},
    {L"HudCheckBox1", &s::FullScreenMode},
    {L"HudCheckBox3", &s::MaxMemoryMode},
    {L"HudCheckBox17", &s::DblClickShowHideVTN},
    {L"HudCheckBox5", &s::DisableIconDragMove, /*inverted=*/true},
    {L"HudCheckBox13", &s::AutoCheckNewVersion},
    {L"HudCheckBox23", &s::AutoArrangeIconsByUsage},
    {L"HudCheckBox6", &s::AutoArrangeIcons},
    {L"HudCheckBox8", &s::EnableHotkey_F12},
    {L"HudCheckBox9", &s::EnableHotkey_DoubleClickCtrl},
    {L"HudCheckBox10", &s::EnableHotkey_DoubleClickAlt},
    {L"HudCheckBox14", &s::EnableCustomHotkey},
    {L"HudCheckBox7", &s::FullAppSilenceMode},
    {L"HudCheckBox11", &s::ShowShortcutCaption},
    {L"HudCheckBox20", &s::EnabledShortcutCaptionTwoLines},
    {L"HudCheckBox21", &s::ShowShortcutCaptionWhenMouseEnter},
    {L"HudCheckBox4", &s::BackgroundBlur},
    {L"HudCheckBox12", &s::CustomBackgroundPicture},
    {L"HudCheckBox16", &s::IconCursorHandPoint},
    {L"HudCheckBox22", &s::EnabledClickScaleAni},
    {L"HudCheckBox15", &s::AutoCloseUpFolderAfterClick},
    {L"HudCheckBox18", &s::ShowConfirmWhenDeleteShortcut},
    {L"HudCheckBox19", &s::HideTrayIcon},
}};

// Both ends of a range belong to it, and min must not exceed max, since the typed number is
// clamped between them.
constexpr std::array<SliderBinding, 7> kSliders = {{
    {L"HudTrackBar1", &s::CustomIconSize, 32, 256},
    {L"HudTrackBar2", &s::itemCountEveryRow, 4, 20},
    {L"HudTrackBar3", &s::rowCountEveryPage, 1, 16},
    {L"HudTrackBar6", &s::IconVertSpace, -100, 200},
    {L"HudTrackBar4", &s::pageMarginsLeft, -100, 300},
    {L"HudTrackBar5", &s::pageMarginsTop, -100, 300},
    {L"HudTrackBar8", &s::PageIndicatorBottomOffset, 1, 300},
}};

// A whole decimal text: optional sign, digits, optionally a point and more digits,
// spaces around allowed. Nothing else.
std::optional<double> ParseTypedNumber(std::wstring_view text) {
  const std::wstring trimmed = Trim(text);
  if (trimmed.empty()) return std::nullopt;
  std::size_t i = 0;
  // One sign at most: a second one reaches the loop below and is refused there.
  if (trimmed[i] == L'-' || trimmed[i] == L'+') ++i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < trimmed.size(); ++i) {
    const wchar_t c = trimmed[i];
    if (c >= L'0' && c <= L'9') {
      ++digits;
    } else if (c == L'.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // Digits on both sides of the point count together. "." and "-" have none and are refused, while
  // "12." and ".5" pass. Thirteen digits are refused outright rather than limited to the range.
  if (digits == 0 || digits > 12) return std::nullopt;
  return std::wcstod(trimmed.c_str(), nullptr);
}

// Holds views into an XmlElement, which must outlive it. The default comparison orders by name and
// then by value, which is what the sort and the equality test in SameElements use.
struct Attribute {
  std::string_view name;
  std::string_view value;
  auto operator<=>(const Attribute&) const = default;
};

bool IsPlaceAttribute(std::string_view name) { return name == "page" || name == "index"; }

// Returns a view into the given text, so it copies nothing and lives no longer than that text.
// Blank text gives an empty view.
std::string_view TrimmedText(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Compares two trees recursively. Attributes are sorted first, so their order in the file does not
// matter, but child elements must come in the same order. The place attributes are left out at
// each level, not just on the items themselves.
bool SameElements(const XmlElement& a, const XmlElement& b) {
  if (a.name() != b.name()) return false;
  auto attributes = [](const XmlElement& e) {
    std::vector<Attribute> list;
    for (const XmlAttribute& at : e.attributes()) {
      if (!IsPlaceAttribute(at.name)) list.push_back({at.name, at.value});
    }
    std::sort(list.begin(), list.end());
    return list;
  };
  if (attributes(a) != attributes(b)) return false;
  auto contents = [](const XmlElement& e) {
    std::vector<XmlContent> list;
    for (const XmlContent& c : e.contents()) {
      // Blank text between elements is dropped, so a file that was merely indented differently
      // still matches.
      if (c.element || !TrimmedText(c.text).empty()) list.push_back(c);
    }
    return list;
  };
  const std::vector<XmlContent> ca = contents(a);
  const std::vector<XmlContent> cb = contents(b);
  if (ca.size() != cb.size()) return false;
  for (std::size_t i = 0; i < ca.size(); ++i) {
    // An element against a text is a difference, and ruling it out here means the next steps
    // compare two of a kind.
    if ((ca[i].element == nullptr) != (cb[i].element == nullptr)) return false;
    if (ca[i].element) {
      if (!SameElements(*ca[i].element, *cb[i].element)) return false;
    } else if (TrimmedText(ca[i].text) != TrimmedText(cb[i].text)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool WriteOption(SettingsStore& store, const OptionWrite& write) {
  // The visit picks the key's own value type at compile time, and the variant is then asked for
  // exactly that type. A mismatch returns before the store is touched.
  return std::visit(
      [&](const auto* key) -> bool {
        using Value = typename std::remove_pointer_t<decltype(key)>::Value;
        if constexpr (std::is_same_v<Value, std::wstring>) {
          const auto* text = std::get_if<std::wstring>(&write.value);
          if (!text) return false;
          WriteSetting(store, *key, *text);
        } else {
          // get_if converts nothing: an int held for a float key gives null, so callers must build
          // the value in the key's type.
          const auto* value = std::get_if<Value>(&write.value);
          if (!value) return false;
          WriteSetting(store, *key, *value);
        }
        return true;
      },
      write.key);
}

std::span<const CheckBoxBinding> CheckBoxBindings() { return kCheckBoxes; }

const CheckBoxBinding* FindCheckBox(std::wstring_view control) {
  // The pointer goes into the constant table, so it stays valid for the whole run.
  for (const CheckBoxBinding& box : kCheckBoxes) {
    if (box.control == control) return &box;
  }
  return nullptr;
}

OptionWrite CheckBoxWrite(const CheckBoxBinding& box, bool checked) {
  // For an inverted box, ticked gives true != true, so false is stored. For a plain box the state
  // goes through unchanged.
  return {box.key, checked != box.inverted};
}

bool CheckBoxState(const CheckBoxBinding& box, const LauncherSettings& settings) {
  // The same test undoes CheckBoxWrite: a stored false on an inverted box gives false != true, so
  // the box is ticked.
  return (settings.*(box.key->field)) != box.inverted;
}

int FadeInStyleOf(bool none_checked, bool smooth_checked) {
  if (smooth_checked) return 2;
  return none_checked ? 0 : 1;
}

std::vector<OptionWrite> HotMouseButtonWrites(int index) {
  if (index < 0 || index > 2) return {};
  // Both keys are written together, so choosing one entry switches the other off, and entry 0
  // switches off both. An index outside the list gives no writes and leaves the settings alone.
  return {{&s::EnableHotkey_MouseMiddleButton, index == 1}, {&s::EnableHotkey_DoubleMouseMidBtn, index == 2}};
}

int HotMouseButtonIndex(const LauncherSettings& settings) {
  // Should both settings be on, the double click wins, so the list still has one entry to show.
  if (settings.EnableHotkey_DoubleMouseMidBtn) return 2;
  return settings.EnableHotkey_MouseMiddleButton ? 1 : 0;
}

std::optional<OptionWrite> HotCornerWrite(int index) {
  if (index < 0 || index > 4) return std::nullopt;
  return OptionWrite{&s::HotScreenCorner, index};
}

std::span<const SliderBinding> SliderBindings() { return kSliders; }

const SliderBinding* FindSlider(std::wstring_view control) {
  for (const SliderBinding& slider : kSliders) {
    if (slider.control == control) return &slider;
  }
  return nullptr;
}

std::optional<int> CommitTypedNumber(std::wstring_view text, int min, int max) {
  const std::optional<double> typed = ParseTypedNumber(text);
  if (!typed) return std::nullopt;
  // Limited while still a double, because twelve digits do not fit an int: "999999999999" with a
  // maximum of 256 gives 256. Halves round away from zero, so "4.5" becomes 5.
  const double limited = std::clamp(std::round(*typed), static_cast<double>(min), static_cast<double>(max));
  return static_cast<int>(limited);
}

std::optional<float> CommitTypedBlurRadius(std::wstring_view text) {
  const std::optional<double> typed = ParseTypedNumber(text);
  if (!typed) return std::nullopt;
  // Limited first, then rounded to whole tenths: "25.46" becomes 255 tenths and so 25.5, and "1"
  // is raised to 2.
  const double tenths = std::round(std::clamp(*typed, double{kBlurSliderMin}, double{kBlurSliderMax}) * 10.0);
  return static_cast<float>(tenths / 10.0);
}

std::wstring BlurRadiusText(float radius) {
  // Working in whole tenths keeps float noise out of the text: 25.5 gives 255, split into 25 and
  // 5, and 30 gives 300, where the zero tenth is left off.
  const long tenths = std::lround(static_cast<double>(radius) * 10.0);
  std::wstring text = std::to_wstring(tenths / 10);
  if (tenths % 10 != 0) text += L"." + std::to_wstring(std::labs(tenths % 10));
  return text;
}

int IconSizeRadioIndex(int icon_size) {
  switch (CheckedIconSizeTag(icon_size)) {
    case IconSizeTag::Large: return 0;
    case IconSizeTag::Medium: return 1;
    case IconSizeTag::Small: return 2;
    default: return 3;
  }
}

int IconSizeOfRadio(int radio_index, int custom_icon_size) {
  static constexpr IconSizeTag kTags[kIconSizeRadioCount] = {IconSizeTag::Large, IconSizeTag::Medium,
                                                             IconSizeTag::Small, IconSizeTag::Custom};
  const int index = std::clamp(radio_index, 0, kIconSizeRadioCount - 1);
  return IconSizeForTag(static_cast<int>(kTags[index]), custom_icon_size).value_or(custom_icon_size);
}

HotkeyCapture JudgeHotkeyCapture(const Shortcut& typed, std::wstring_view current) {
  const std::optional<Shortcut> in_use = ParseShortcutText(current);
  if (typed.virtual_key == 0) {
    if (typed.ctrl || typed.shift || typed.alt) return {HotkeyCaptureKind::Partial, {}};
    return {current.empty() ? HotkeyCaptureKind::Unchanged : HotkeyCaptureKind::Clear, {}};
  }
  if (!MayRegisterSystemWide(typed)) return {HotkeyCaptureKind::Refuse, {}};
  std::wstring text = ShortcutText(typed);
  if (text.empty()) return {HotkeyCaptureKind::Unnamed, {}};
  if (in_use && *in_use == typed) return {HotkeyCaptureKind::Unchanged, {}};
  return {HotkeyCaptureKind::Take, std::move(text)};
}

std::wstring AboutLabelText(std::wstring_view version, std::wstring_view web_address, std::wstring_view mail_address,
                            bool simplified_chinese) {
  const std::wstring_view web_label = simplified_chinese ? L"\u4E3B\u9875\uFF1A" : L"Website: ";
  const std::wstring_view mail_label = simplified_chinese ? L"\u90AE\u7BB1\uFF1A" : L"Email: ";
  std::wstring text = L"ver ";
  text.append(version).append(L"\r\n\r\n").append(web_label).append(web_address);
  text.append(L"\r\n\r\n").append(mail_label).append(mail_address);
  return text;
}

bool IsItemsDocument(std::string_view bytes) {
  const std::unique_ptr<XmlElement> root = ParseXml(bytes);
  return root && root->name() == "shortcuts";
}

bool SameItemsApartFromPlaces(std::string_view a_bytes, std::string_view b_bytes) {
  const std::unique_ptr<XmlElement> a = ParseXml(a_bytes);
  const std::unique_ptr<XmlElement> b = ParseXml(b_bytes);
  return a && b && SameElements(*a, *b);
}

ApplyItemsSource ChooseApplyItemsSource(std::string_view snapshot_bytes, std::string_view current_bytes) {
  // The roots are checked first because SameItemsApartFromPlaces would also accept two equal
  // documents of another kind. Doubt on either side keeps the current file.
  if (!IsItemsDocument(snapshot_bytes) || !IsItemsDocument(current_bytes)) return ApplyItemsSource::Current;
  return SameItemsApartFromPlaces(snapshot_bytes, current_bytes) ? ApplyItemsSource::Snapshot
                                                                  : ApplyItemsSource::Current;
}

}  // namespace nimbril::dialogs

namespace nimbril::dialogs {

std::wstring ItemsSnapshotPath(std::wstring_view items_file) {
  const std::size_t name_start = items_file.find_last_of(L"\\/");
  const std::size_t dot = items_file.rfind(L'.');
  // A dot counts as the start of an extension when it comes after the last separator.
  // "data.d/items" therefore becomes "data.d/items.~" and not "data.~".
  const bool has_extension = dot != std::wstring_view::npos && (name_start == std::wstring_view::npos || dot > name_start);
  return std::wstring(has_extension ? items_file.substr(0, dot) : items_file) + L".~";
}

}  // namespace nimbril::dialogs
