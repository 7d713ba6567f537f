/*
 * Builds the scene nodes that show one launcher item and keeps their sizes and place up to date.
 * BuildItemScene hangs a layer with shadow, icon, caption and close box on a host node, sizes it
 * through SizeItemScene and stores the result in the item, where SceneOf finds it again. The nodes
 * belong to their parent in the scene tree, while ItemScene points at them and takes its layers
 * out when it is destroyed. The remaining functions move a layer to another parent or to another
 * position, at once or as a slide.
 */
#include "view/item_scene.h"

#include <memory>

#include "base/text.h"
#include "toolkit/scene/animation.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/node.h"
#include "toolkit/scene/text_node.h"
#include "view/grid_metrics.h"
#include "view/grid_rounding.h"

namespace nimbril {

ItemScene::~ItemScene() {
  if (ItemLayer && ItemLayer->Parent()) ItemLayer->Parent()->RemoveChild(*ItemLayer);
  if (FolderLayout && FolderLayout->Parent()) FolderLayout->Parent()->RemoveChild(*FolderLayout);
}

// Null when the item has no scene yet or its scene is of another type, so callers must check.
ItemScene* SceneOf(const TscItemData& item) { return dynamic_cast<ItemScene*>(item.Scene.get()); }

ItemScene& BuildItemScene(scene::Node& host, TscItemData& item, const GridMetrics& metrics,
                          const ItemPictures& pictures) {
  auto objects = std::make_unique<ItemScene>();
  ItemScene& o = *objects;
  o.HostLayout = &host;
  auto& layer = host.Add<scene::Node>(scene::PositionMode::Centre);
  layer.SetDepth(1);
  // The layer is twice as wide as the icon; with hit testing off here and on the shadow and
  // caption, the space around the icon does not catch the pointer.
  layer.SetHitTest(false);
  o.ItemLayer = &layer;

  o.ShadowImage = &layer.Add<scene::ImageNode>();
  o.ShadowImage->SetMode(scene::ImageMode::Fit);
  o.ShadowImage->SetHitTest(false);
  o.ShadowImage->SetVisible(false);
  o.ShadowImage->SetBitmap(pictures.shadow);

  o.IconImage = &layer.Add<scene::ImageNode>();
  o.IconImage->SetMode(scene::ImageMode::Stretch);
  // A folder with its own icon starts with the loading picture, as a plain item does.
  const bool folder_picture = item.isFolder && !item.customfolderIcon;
  o.IconImage->SetBitmap(folder_picture ? pictures.folder : pictures.loading);

  o.CaptionText = &layer.Add<scene::TextNode>();
  o.CaptionText->SetHitTest(false);
  o.CaptionText->SetHAlign(scene::TextAlign::Center);
  o.CaptionText->SetText(item.text);

  o.CloseBox = &layer.Add<scene::ImageNode>();
  o.CloseBox->SetMode(scene::ImageMode::Fit);
  o.CloseBox->SetVisible(false);
  o.CloseBox->SetCursor(scene::Cursor::Hand);

  // Only set up here; building an item does not start the jiggle.
  o.JiggleAnimation = &layer.AddFloatAnimation(L"RotateAngle.z");
  o.JiggleAnimation->start_value = 3;
  o.JiggleAnimation->stop_value = -3;
  o.JiggleAnimation->loop = true;
  o.JiggleAnimation->auto_reverse = true;
  o.JiggleAnimation->duration = 0.2;

  SizeItemScene(o, metrics);
  item.Scene = std::move(objects);
  return o;
}

void SizeItemScene(ItemScene& o, const GridMetrics& m) {
  const float s = static_cast<float>(m.icon_size);
  const float h = static_cast<float>(m.item_layer_height);
  // Offsets on whole pixels (an odd icon size would put them on halves), so the
  // icon and its caption are drawn sharp.
  const float half = static_cast<float>(RoundHalfEven(m.icon_size / 2.0));
  // For icon size 48 the layer is 96 wide, the icon spans 24 to 72, and the caption starts at 12
  // and is 72 wide, so both are centred on 48.
  const float quarter = static_cast<float>(RoundHalfEven(m.icon_size / 4.0));
  const float caption_top = static_cast<float>(RoundHalfEven(1.5 * m.icon_size)) + 3;
  if (o.ItemLayer) o.ItemLayer->SetSize(2 * s, h);
  if (o.ShadowImage) o.ShadowImage->SetBounds(0, 0, 2 * s, h);
  if (o.IconImage) o.IconImage->SetBounds(half, half, s, s);
  if (o.CaptionText) {
    o.CaptionText->SetBounds(quarter, caption_top, 1.5f * s, static_cast<float>(m.caption_height));
  }
  // Centres the 22 pixel box on the icon's top left corner: with half at 24 it spans 13 to 35.
  if (o.CloseBox) o.CloseBox->SetBounds(half - 11, half - 11, 22, 22);
}

void MoveItemLayer(ItemScene& o, scene::Node& parent) {
  if (!o.ItemLayer || o.ItemLayer->Parent() == &parent) return;
  scene::Node* old_parent = o.ItemLayer->Parent();
  if (!old_parent) return;
  // RemoveChild hands over the node itself, so the pointers in ItemScene stay valid after the
  // move.
  parent.AddChild(old_parent->RemoveChild(*o.ItemLayer));
}

bool PositionAnimating(const scene::Node& layer) {
  for (const auto& animation : layer.Animations()) {
    // The prefix covers both axes and leaves out the jiggle, which turns RotateAngle.z.
    if (animation->IsRunning() && StartsWithNoCase(animation->PropertyName(), L"Position.")) return true;
  }
  return false;
}

void StopPositionAnimations(scene::Node& layer) {
  for (const auto& animation : layer.Animations()) {
    if (animation->IsRunning() && StartsWithNoCase(animation->PropertyName(), L"Position.")) {
      animation->Stop();
    }
  }
}

void PlaceLayerAt(scene::Node& layer, float left, float top, bool slide, double seconds,
                  scene::Interpolation interpolation) {
  if (slide) {
    // Position.X and .Y are the centre: slide them by the distance the corner goes.
    layer.AnimateFloat(L"Position.X", layer.X() + (left - layer.Left()), seconds, scene::AnimationType::Out,
                       interpolation);
    layer.AnimateFloat(L"Position.Y", layer.Y() + (top - layer.Top()), seconds, scene::AnimationType::Out,
                       interpolation);
  } else {
    // Stop first, or a slide still running would overwrite the new position.
    StopPositionAnimations(layer);
    layer.SetLeftTop(left, top);
  }
}

}  // namespace nimbril
