#pragma once
// How every item caption looks, from the caption settings.
namespace nimbril {

struct LauncherSettings;
class ItemList;
class ItemScene;
namespace scene {
class TextNode;
}

// Font, colour, halo, shadow, wrapping, visibility and trimming of one caption,
// and the icon's cursor.
void ApplyCaptionStyle(ItemScene& objects, const LauncherSettings& settings);
// Font, colour, halo, shadow, wrapping, visibility and trimming of a caption text
// alone (a preview of the look).
void ApplyCaptionStyle(scene::TextNode& caption, const LauncherSettings& settings);
// The same for every top-level item.
void ApplyCaptionStyle(const ItemList& items, const LauncherSettings& settings);

}  // namespace nimbril
