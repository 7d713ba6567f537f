#pragma once
// The View menu's icon sizes and its default-page item: which size a menu item
// stands for, which item carries the check mark and what "Custom Size" reads.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nimbril {

// Menu item tags of the icon sizes.
enum class IconSizeTag : int { Large = 0, Small = 1, Medium = 2, Custom = 3 };

inline constexpr wchar_t kCustomSizeText[] = L"&Custom Size";

// The size a menu item's tag stands for; nullopt for a tag that is none of them.
std::optional<int> IconSizeForTag(int tag, int custom_icon_size);
// The item that carries the check mark for the current size: the preset of that
// size, else "Custom Size".
IconSizeTag CheckedIconSizeTag(int icon_size);
// "&Custom Size(72)", with the label through the translation.
std::wstring CustomSizeCaption(int custom_icon_size,
                               const std::function<std::wstring(std::wstring_view)>& translate);
// "Set As Default Page" carries the check mark on the default page.
bool IsDefaultPageChecked(int current_page, int def_page_index);

}  // namespace nimbril
