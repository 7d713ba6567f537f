// A snapshot of one node: drawn alone, in its own coordinates, on transparency.
#include <gtest/gtest.h>

#include "scene_test_support.h"
#include "toolkit/scene/scene_renderer.h"
#include "toolkit/scene/shape_nodes.h"

namespace nimbril::scene {
namespace {

TEST(RenderNode, DrawsTheNodeAndItsChildrenAloneAtItsOwnOrigin) {
  testing::SceneFixture f(200, 150);
  auto& backdrop = f.scene.Root().Add<RectangleNode>();
  backdrop.SetBounds(0, 0, 200, 150);
  ShapeStyle blue;
  blue.fill = 0xFF0000FFu;
  blue.stroke_enabled = false;
  backdrop.SetStyle(blue);
  auto& button = f.scene.Root().Add<Node>();
  button.SetBounds(60, 40, 20, 10);
  button.SetZ(50);  // depth does not shrink a snapshot
  auto& face = button.Add<RectangleNode>();
  face.SetBounds(0, 0, 10, 10);
  ShapeStyle red = blue;
  red.fill = 0xFFFF0000u;
  face.SetStyle(red);

  raster::Bitmap picture(20, 10);
  picture.Fill(0xFF00FF00u);  // whatever was there goes
  SceneRenderer renderer(/*parallel=*/false);
  renderer.RenderNode(button, picture.View());
  EXPECT_EQ(picture.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(picture.At(9, 9), 0xFFFF0000u);
  EXPECT_EQ(picture.At(15, 5), 0u);  // the backdrop is not part of it
}

}  // namespace
}  // namespace nimbril::scene
