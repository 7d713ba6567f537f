/*
 * Applies the caption settings through three overloads: the list form visits each entry that has a
 * scene, the scene form sets the icon's cursor, and the text form does the styling. The text form
 * needs no item, so it also works on a caption standing alone.
 */
#include "view/caption_style.h"

#include "app/launcher_settings.h"
#include "items/item_list.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/text_node.h"
#include "view/item_scene.h"
#include "view/launcher_grid.h"

namespace nimbril {

void ApplyCaptionStyle(ItemScene& o, const LauncherSettings& s) {
  // Icon and caption are tested separately, so a scene with only one of them still gets its part.
  if (o.IconImage) {
    o.IconImage->SetCursor(s.IconCursorHandPoint ? scene::Cursor::Hand : scene::Cursor::Default);
  }
  if (o.CaptionText) ApplyCaptionStyle(*o.CaptionText, s);
}

void ApplyCaptionStyle(scene::TextNode& caption, const LauncherSettings& s) {
  scene::FontSpec font = CaptionFont(s);
  // Set before SetFont, replacing any fill from CaptionFont; 255 makes the text fully opaque,
  // while halo and shadow take their alpha from opacity settings.
  font.fill = ColorToArgb(s.ShortcutCaptionFontColor, 255);
  caption.SetFont(font);
  caption.SetVisible(s.ShowShortcutCaption);
  caption.SetWordWrap(s.EnabledShortcutCaptionTwoLines);
  caption.SetTrimming(scene::Trimming::EllipsisPath);
  scene::TextFrameStyle frame;
  frame.enabled = s.ShortcutCaptionFontBorder;
  frame.color = ColorToArgb(s.ShortcutCaptionFontBorderColor,
                            OpacityToAlpha(s.ShortcutCaptionFontBorderOpacity));
  caption.SetTextFrame(frame);
  scene::FlatShadowStyle shadow;
  shadow.enabled = s.ShortcutCaptionFontShadow;
  shadow.offset_x = 0;
  shadow.offset_y = 1;
  shadow.color = ColorToArgb(s.ShortcutCaptionFontShadowColor,
                             OpacityToAlpha(s.ShortcutCaptionFontShadowOpacity));
  caption.SetFlatStyle(shadow);
}

void ApplyCaptionStyle(const ItemList& items, const LauncherSettings& settings) {
  for (const auto& entry : items) {
    if (ItemScene* objects = entry.item ? SceneOf(*entry.item) : nullptr) {
      ApplyCaptionStyle(*objects, settings);
    }
  }
}

}  // namespace nimbril
