#pragma once
// The scene objects that draw one item: its cell layer with shadow, icon,
// caption and close box, and the jiggle of edit mode. The layer belongs to the
// scene tree; this record only points into it and takes the layer out of the
// tree when the item is freed.
#include "items/item_data.h"
#include "toolkit/raster/bitmap.h"
#include "toolkit/scene/easing.h"

namespace nimbril {

namespace scene {
class Node;
class ImageNode;
class TextNode;
class FloatAnimation;
}  // namespace scene

struct GridMetrics;

// The shared pictures every item starts with.
struct ItemPictures {
  raster::SharedBitmap loading;
  raster::SharedBitmap shadow;
  raster::SharedBitmap folder;
};

class ItemScene final : public ItemSceneObjects {
 public:
  ~ItemScene() override;

  scene::Node* ItemLayer = nullptr;
  scene::ImageNode* ShadowImage = nullptr;
  scene::ImageNode* IconImage = nullptr;
  scene::TextNode* CaptionText = nullptr;
  scene::ImageNode* CloseBox = nullptr;
  scene::FloatAnimation* JiggleAnimation = nullptr;
  scene::Node* HostLayout = nullptr;
  scene::Node* FolderLayout = nullptr;
};

// Creates the item's layer under host with its children in drawing order.
ItemScene& BuildItemScene(scene::Node& host, TscItemData& item, const GridMetrics& metrics,
                          const ItemPictures& pictures);
ItemScene* SceneOf(const TscItemData& item);

// Sizes the layer and places the children for the metrics' icon size.
void SizeItemScene(ItemScene& objects, const GridMetrics& metrics);

// Moves the layer under parent (no-op when it is there already).
void MoveItemLayer(ItemScene& objects, scene::Node& parent);

// Whether one of the layer's "Position.*" animations is running (a slide under way).
bool PositionAnimating(const scene::Node& layer);
// Halts the layer's running "Position.*" animations where they are.
void StopPositionAnimations(scene::Node& layer);
// Puts the layer's top-left corner at (left, top): sliding there in `seconds` (type
// out) when slide, else at once, stopping a slide under way.
void PlaceLayerAt(scene::Node& layer, float left, float top, bool slide, double seconds,
                  scene::Interpolation interpolation);

}  // namespace nimbril
