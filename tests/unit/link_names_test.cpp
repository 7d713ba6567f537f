/*
 * Exercises ChooseLinkName without a disk. ProbeOf turns a map of names and states into the
 * callback that the function asks about each candidate. A different file under a name moves the
 * search on to the next number, while an identical one is reused with no copy.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "items/link_names.h"

namespace nimbril {
namespace {

// The lambda keeps its own copy of the map, so it stays valid after this function returns; a name
// the map lacks counts as free.
LinkNameProbe ProbeOf(std::map<std::wstring, LinkNameState> present) {
  return [present](const std::wstring& name) {
    const auto it = present.find(name);
    return it == present.end() ? LinkNameState::kFree : it->second;
  };
}

TEST(LinkNames, PicksTheNameOrReusesAnIdenticalFileOrNumbers) {
  struct Case {
    std::map<std::wstring, LinkNameState> present;
    std::wstring name;
    bool copy_needed;
  };
  const Case cases[] = {
      {{}, L"Word.lnk", true},
      {{{L"Word.lnk", LinkNameState::kIdentical}}, L"Word.lnk", false},
      {{{L"Word.lnk", LinkNameState::kDifferent}}, L"Word (2).lnk", true},
      {{{L"Word.lnk", LinkNameState::kDifferent}, {L"Word (2).lnk", LinkNameState::kIdentical}},
       L"Word (2).lnk", false},
      {{{L"Word.lnk", LinkNameState::kDifferent}, {L"Word (2).lnk", LinkNameState::kDifferent}},
       L"Word (3).lnk", true},
  };
  for (const Case& c : cases) {
    const auto choice = ChooseLinkName(L"Word.lnk", ProbeOf(c.present));
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->name, c.name);
    EXPECT_EQ(choice->copy_needed, c.copy_needed);
  }
}

TEST(LinkNames, KeepsDotsInTheNameAndGivesUpWhenEveryNameIsTaken) {
  const auto dotted = ChooseLinkName(L"App 1.2.lnk", ProbeOf({{L"App 1.2.lnk", LinkNameState::kDifferent}}));
  ASSERT_TRUE(dotted);
  // The number goes before the last dot; splitting at the first one would give "App 1 (2).2.lnk".
  EXPECT_EQ(dotted->name, L"App 1.2 (2).lnk");
  // With every candidate taken the result is empty, so the numbering has to stop somewhere.
  EXPECT_FALSE(ChooseLinkName(L"Word.lnk", [](const std::wstring&) { return LinkNameState::kDifferent; }));
}

}  // namespace
}  // namespace nimbril
