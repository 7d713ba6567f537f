#pragma once
// How every item caption looks, from the caption settings.
namespace nimbril {

struct LauncherSettings;
class ItemList;
class ItemScene;

// Font, colour, halo, shadow, wrapping, visibility and trimming of one caption,
// and the icon's cursor.
void ApplyCaptionStyle(ItemScene& objects, const LauncherSettings& settings);
// The same for every top-level item.
void ApplyCaptionStyle(const ItemList& items, const LauncherSettings& settings);

}  // namespace nimbril
