#include <gtest/gtest.h>

#include "app/version_win.h"
#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

TEST(FileVersionText, ReadsTheVersionResourceOrFallsBack) {
  // nimbril.exe is built beside the tests and carries its four-number version.
  const std::wstring version = FileVersionText(ThisProgramFolder() + L"nimbril.exe");
  EXPECT_EQ(version, std::wstring(NIMBRIL_VERSION_WIDE));
  // This test program has no version resource; a missing file has none either.
  EXPECT_EQ(ProgramVersionText(), L"1.0.0.0");
  EXPECT_EQ(FileVersionText(ThisProgramFolder() + L"no such file.exe"), L"1.0.0.0");
}

}  // namespace
}  // namespace nimbril::testing
