// The options dialog's items snapshot on disk: "Apply" puts moved items back where
// they were at opening, keeps an item added meanwhile, and never touches the items
// file without a readable snapshot.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/file_io.h"
#include "dialogs/options_snapshot_win.h"
#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

using dialogs::ApplyItemsSource;

// A has no index and stands first, while B carries index 1. The tests compare whole files byte for
// byte, so the texts must stay exactly as written here.
const std::string kOpened =
    R"(<?xml version="1.0" encoding="UTF-8"?><shortcuts><item text="A" path="a.exe"/><item text="B" path="b.exe" index="1"/></shortcuts>)";
// The same two items with their places swapped: now A carries index 1 and B has none.
const std::string kMoved =
    R"(<?xml version="1.0" encoding="UTF-8"?><shortcuts><item text="A" path="a.exe" index="1"/><item text="B" path="b.exe"/></shortcuts>)";
const std::string kAdded =
    R"(<?xml version="1.0" encoding="UTF-8"?><shortcuts><item text="A" path="a.exe"/><item text="B" path="b.exe" index="1"/><item text="C" path="c.exe" index="2"/></shortcuts>)";

class OptionsSnapshot : public ::testing::Test {
 protected:
  // A failed write here ends the test before its body runs, so each body can count on the opening
  // state being on disk.
  void SetUp() override { ASSERT_TRUE(WriteBytes(items_, kOpened)); }
  TempDir dir_;
  // Both paths are built from dir_, so they must be declared after it.
  std::wstring items_ = dir_ / L"items.xml";
  std::wstring snapshot_ = dir_ / L"items.~";
};

TEST_F(OptionsSnapshot, ApplyPutsMovedItemsBackAndKeepsAddedOnes) {
  ASSERT_TRUE(dialogs::TakeItemsSnapshot(items_));
  EXPECT_EQ(ReadBytes(snapshot_), kOpened);

  ASSERT_TRUE(WriteBytes(items_, kMoved));
  EXPECT_EQ(dialogs::RestoreItemsSnapshot(items_), ApplyItemsSource::Snapshot);
  EXPECT_EQ(ReadBytes(items_), kOpened) << "moved items go back to their places at opening";

  ASSERT_TRUE(WriteBytes(items_, kAdded));
  // The snapshot taken at the start is still on disk. It knows nothing of C, so restoring it would
  // lose that item; the current file is kept instead.
  EXPECT_EQ(dialogs::RestoreItemsSnapshot(items_), ApplyItemsSource::Current);
  EXPECT_EQ(ReadBytes(items_), kAdded) << "an item added while the dialog was open survives";

  dialogs::DeleteItemsSnapshot(items_);
  EXPECT_FALSE(FileExists(snapshot_));
}

TEST_F(OptionsSnapshot, WithoutAUsableSnapshotTheItemsFileStaysUntouched) {
  ASSERT_TRUE(WriteBytes(items_, kMoved));
  EXPECT_EQ(dialogs::RestoreItemsSnapshot(items_), ApplyItemsSource::Current) << "no snapshot";
  // The text breaks off inside a tag, so it can't be parsed.
  ASSERT_TRUE(WriteBytes(snapshot_, "<shortcuts><item text="));
  EXPECT_EQ(dialogs::RestoreItemsSnapshot(items_), ApplyItemsSource::Current) << "a damaged snapshot";
  // This one is well-formed XML, but its root isn't the shortcuts element.
  ASSERT_TRUE(WriteBytes(snapshot_, "<other/>"));
  EXPECT_EQ(dialogs::RestoreItemsSnapshot(items_), ApplyItemsSource::Current) << "no items document";
  // The items file was written once, before the three attempts, so this single check covers them
  // all.
  EXPECT_EQ(ReadBytes(items_), kMoved);
  ASSERT_TRUE(WriteBytes(items_, "not xml"));
  EXPECT_FALSE(dialogs::TakeItemsSnapshot(items_)) << "an unreadable items file gives no snapshot";
}

}  // namespace
}  // namespace nimbril::testing
