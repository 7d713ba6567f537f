/*
 * Checks the icon size presets of the view menu in both directions, from menu tag to size and from
 * size to checked tag, and the caption of the custom entry.
 */
#include <gtest/gtest.h>

#include <string>

#include "view/view_menu_presets.h"

namespace nimbril {
namespace {

TEST(ViewMenuPresets, TagsGiveTheirSizes) {
  struct Case {
    int tag;
    std::optional<int> size;
  };
  // Tag 3 hands back the custom size passed in, here 88; tags outside 0 to 3 give no size.
  const Case cases[] = {{0, 100}, {1, 60}, {2, 72}, {3, 88}, {4, std::nullopt}, {-1, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(IconSizeForTag(c.tag, 88), c.size) << c.tag;
}

TEST(ViewMenuPresets, TheCheckGoesToTheMatchingPresetElseToCustom) {
  struct Case {
    int size;
    IconSizeTag checked;
  };
  // Only an exact size checks a preset: 62 is not rounded to 60.
  const Case cases[] = {{100, IconSizeTag::Large}, {60, IconSizeTag::Small},
                        {72, IconSizeTag::Medium}, {62, IconSizeTag::Custom},
                        {256, IconSizeTag::Custom}};
  for (const Case& c : cases) EXPECT_EQ(CheckedIconSizeTag(c.size), c.checked) << c.size;
}

TEST(ViewMenuPresets, CustomCaptionTranslatesTheLabelOnly) {
  EXPECT_EQ(CustomSizeCaption(64, nullptr), L"&Custom Size(64)");
  // The translator sees the bare label. Had it been given the label with "(120)" attached, the
  // comparison would fail and the text would stay English.
  const auto to_german = [](std::wstring_view text) {
    return text == kCustomSizeText ? std::wstring(L"&Eigene Gr\u00f6\u00dfe") : std::wstring(text);
  };
  EXPECT_EQ(CustomSizeCaption(120, to_german), L"&Eigene Gr\u00f6\u00dfe(120)");
}

}  // namespace
}  // namespace nimbril
