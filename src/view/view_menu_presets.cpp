#include "view/view_menu_presets.h"

namespace nimbril {

namespace {

struct Preset {
  IconSizeTag tag;
  int size;
};

constexpr Preset kPresets[] = {
    {IconSizeTag::Large, 100},
    {IconSizeTag::Small, 60},
    {IconSizeTag::Medium, 72},
};

}  // namespace

std::optional<int> IconSizeForTag(int tag, int custom_icon_size) {
  for (const Preset& p : kPresets) {
    if (static_cast<int>(p.tag) == tag) return p.size;
  }
  if (tag == static_cast<int>(IconSizeTag::Custom)) return custom_icon_size;
  return std::nullopt;
}

IconSizeTag CheckedIconSizeTag(int icon_size) {
  for (const Preset& p : kPresets) {
    if (p.size == icon_size) return p.tag;
  }
  return IconSizeTag::Custom;
}

std::wstring CustomSizeCaption(int custom_icon_size,
                               const std::function<std::wstring(std::wstring_view)>& translate) {
  std::wstring label = translate ? translate(kCustomSizeText) : std::wstring(kCustomSizeText);
  return label + L"(" + std::to_wstring(custom_icon_size) + L")";
}

bool IsDefaultPageChecked(int current_page, int def_page_index) {
  return current_page == def_page_index;
}

}  // namespace nimbril
