#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/file_io.h"
#include "base/text.h"
#include "launch/machine_facts_win.h"
#include "launch/start_plan.h"

namespace nimbril {
namespace {

// Wine's http command is "winebrowser.exe" followed by a switch, which as a file
// does not exist; the association names the program itself.
TEST(DefaultBrowser, TheAssociatedProgramIsTheBrowserItem) {
  const std::wstring browser = DefaultBrowser();
  ASSERT_FALSE(browser.empty());
  EXPECT_TRUE(FileExists(browser)) << WideToUtf8(browser);
  const StartPlan plan = PlanStart(StartFields{L" Browser ", L"", 1}, CurrentMachineFacts());
  ASSERT_EQ(plan.kind, StartKind::kShell);
  EXPECT_EQ(plan.shell.file, browser);
}

}  // namespace
}  // namespace nimbril
