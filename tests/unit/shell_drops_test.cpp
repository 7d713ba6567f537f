#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "items/item_data.h"
#include "view/page_queries.h"
#include "view/shell_drops.h"

namespace nimbril {
namespace {

class RecordingPlacer final : public NewItemPlacer {
 public:
  int AddItemsAt(const std::vector<PlacedPath>& placed) override {
    batches.push_back(placed);
    return static_cast<int>(placed.size());
  }
  std::vector<std::vector<PlacedPath>> batches;
};

class ShellDropsTest : public GridFixture {
 protected:
  void Load(const std::string& body) {
    ClearItems(items_, document_);
    ASSERT_NO_FATAL_FAILURE(LoadRootItemsOf("<shortcuts>" + body + "</shortcuts>", &timers_));
    grid_->SetItemList(&items_);
    for (int i = 0; i < grid_->PageCount(); ++i) grid_->CreatePageLayer(i);
    grid_->LayoutItems(items_, document_);
    drops_ = std::make_unique<ShellDrops>(*grid_, items_, placer_);
    drops_->Bind();
  }
  static std::string Page(int page, int n, int first_index = 0) {
    std::string body;
    for (int i = 0; i < n; ++i) body += Item(page, first_index + i, "p" + std::to_string(page) + "_" + std::to_string(i));
    return body;
  }
  static std::string Slots(const std::vector<PlacedPath>& placed) {
    std::string out;
    for (const PlacedPath& p : placed) {
      if (!out.empty()) out += " ";
      out += std::to_string(p.page) + "/" + std::to_string(p.index);
    }
    return out;
  }
  scene::DragEvent Offer(std::vector<std::wstring> files, std::wstring text = {}, scene::PointF at = {960, 1000}) {
    scene::DragEvent e;
    e.scene = at;
    e.files = std::move(files);
    e.text = std::move(text);
    return e;
  }

  RecordingPlacer placer_;
  std::unique_ptr<ShellDrops> drops_;
};

TEST_F(ShellDropsTest, PlansFillTheFreeSlotsFromTheCurrentPageOn) {
  struct Case {
    const char* what;
    std::string body;
    int current;
    int hit;
    int names;
    const char* slots;
    int page;
  };
  const std::vector<Case> cases = {
      {"three files, one free slot", Page(0, 34) + Page(1, 2) + Page(2, 0), 0, -1, 3, "0/34 1/2 1/3", 1},
      {"under the pointer when free", Page(0, 3), 0, 20, 2, "0/20 0/3", 0},
      {"taken under the pointer", Page(0, 3), 0, 1, 1, "0/3", 0},
      {"full pages after the current one", Page(0, 30) + Page(1, 35) + Page(2, 35), 1, -1, 2, "0/30 0/31", 0},
      {"stops at capacity", Page(0, 34) + Page(1, 35), 1, -1, 3, "0/34", 0},
      {"nothing fits", Page(0, 35), 0, 5, 2, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(c.body);
    const std::vector<std::wstring> names(static_cast<std::size_t>(c.names), L"C:\\f.txt");
    const ShellDropPlan plan = PlanShellDrop(items_, names, c.current, grid_->PageCount(), 35, c.hit);
    EXPECT_EQ(Slots(plan.items), c.slots);
    EXPECT_EQ(plan.page, c.page);
  }
}

TEST_F(ShellDropsTest, DropsAreRefusedOnceEveryPageIsFull) {
  Load(Page(0, 35) + Page(1, 34));
  scene::DragEvent e = Offer({L"C:\\a.txt"});
  EXPECT_TRUE(scene_.DragOver(e.scene, {}, e.files));
  Load(Page(0, 35) + Page(1, 35));
  EXPECT_FALSE(scene_.DragOver(e.scene, {}, e.files));
  EXPECT_FALSE(scene_.Drop(e.scene, {}, e.files));
  EXPECT_TRUE(placer_.batches.empty());
}

TEST_F(ShellDropsTest, ThreeFilesDroppedAsOneBatchAndThePageFollows) {
  Load(Page(0, 34) + Page(1, 1));
  const std::vector<std::wstring> files{L"C:\\a.txt", L"C:\\b.txt", L"C:\\c.txt"};
  EXPECT_TRUE(scene_.Drop({960, 1000}, {}, files));
  ASSERT_EQ(placer_.batches.size(), 1u);
  EXPECT_EQ(Slots(placer_.batches[0]), "0/34 1/1 1/2");
  EXPECT_EQ(placer_.batches[0][2].path, L"C:\\c.txt");
  EXPECT_EQ(grid_->CurrentPage(), 1);
}

TEST_F(ShellDropsTest, ASingleTextBecomesOneItemAndEmptyTextNone) {
  Load(Page(0, 2));
  // The text arrives over the first slot's cell, which is free here.
  EXPECT_TRUE(scene_.DragOver({960, 1000}, {}, {}, L"  https://example.org/\r\n"));
  EXPECT_TRUE(scene_.Drop({960, 1000}, {}, {}, L"  https://example.org/\r\n"));
  ASSERT_EQ(placer_.batches.size(), 1u);
  ASSERT_EQ(placer_.batches[0].size(), 1u);
  EXPECT_EQ(placer_.batches[0][0].path, L"https://example.org/");
  EXPECT_EQ(placer_.batches[0][0].index, 2);
  EXPECT_FALSE(scene_.DragOver({960, 1000}, {}, {}, L" \r\n"));
  EXPECT_FALSE(scene_.Drop({960, 1000}, {}, {}, L""));
  EXPECT_EQ(placer_.batches.size(), 1u);
}

}  // namespace
}  // namespace nimbril
