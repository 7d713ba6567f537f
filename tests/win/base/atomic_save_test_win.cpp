/*
 * Checks that saving a file leaves either the old content or the new bytes on disk, whichever step
 * fails. FailingCalls is handed to WriteFileAtomic in place of the system calls: it refuses chosen
 * steps, passes the others on to the real file system and notes the order of attempts. The tests
 * then look at the target file and at any *.tmp files beside it. The last tests use the real calls
 * alone, for creating without replacing and for telling a missing file from one that cannot be
 * judged.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/save_file_calls_win.h"
#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

// Renames are split by their flag because they play two parts: the replacing one is the normal
// swap, the plain one puts the new file in place after the target was lost.
enum class Call { kCreate, kWrite, kFlush, kReplacingRename, kPlainRename, kReplace };

// The real calls, with chosen ones failing. A failing ReplaceFile can also lose the
// target on its way, as ReplaceFileW without a backup name does when it moved the
// target away but could not move the replacement in.
class FailingCalls final : public SaveFileCalls {
 public:
  // The first two are set before the save. The list of calls made includes refused attempts but
  // not Delete or Probe, which always go to the real system.
  std::set<Call> failing;
  bool replace_loses_target = false;
  std::vector<Call> made;

  UniqueFile CreateNew(const std::wstring& path) override {
    if (Fails(Call::kCreate)) return UniqueFile();
    return real().CreateNew(path);
  }
  bool Write(HANDLE file, const char* data, DWORD size, DWORD* written) override {
    // A refused write does not reach the file at all, and the count of written bytes is left as it
    // was.
    return !Fails(Call::kWrite) && real().Write(file, data, size, written);
  }
  bool Flush(HANDLE file) override { return !Fails(Call::kFlush) && real().Flush(file); }
  bool Rename(const std::wstring& from, const std::wstring& to, DWORD flags) override {
    const Call call = (flags & MOVEFILE_REPLACE_EXISTING) ? Call::kReplacingRename : Call::kPlainRename;
    return !Fails(call) && real().Rename(from, to, flags);
  }
  bool Replace(const std::wstring& target, const std::wstring& replacement) override {
    if (Fails(Call::kReplace)) {
      if (replace_loses_target) DeleteFileW(target.c_str());
      return false;
    }
    return real().Replace(target, replacement);
  }
  bool Delete(const std::wstring& path) override { return real().Delete(path); }
  FileState Probe(const std::wstring& path) override { return real().Probe(path); }

 private:
  static SaveFileCalls& real() { return SystemSaveFileCalls(); }
  // Notes the attempt before deciding, and sets an error code so that a caller asking for the last
  // error finds one, as after a real refusal.
  bool Fails(Call call) {
    made.push_back(call);
    if (!failing.count(call)) return false;
    SetLastError(ERROR_ACCESS_DENIED);
    return true;
  }
};

// The folder must end in a backslash, since the pattern is simply joined to it. If nothing
// matches, the search handle is invalid and the list stays empty.
std::vector<std::wstring> TemporaryFilesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW fd;
  UniqueFind find(FindFirstFileW((folder + L"*.tmp").c_str(), &fd));
  if (!find) return names;
  do names.push_back(folder + fd.cFileName);
  while (FindNextFileW(find.get(), &fd));
  return names;
}

TEST(AtomicSave, SwapsWithOneReplacingRenameAfterTheFlush) {
  TempDir dir;
  const std::wstring file = dir / L"items.xml";
  ASSERT_TRUE(WriteBytes(file, "old"));
  FailingCalls calls;
  ASSERT_TRUE(WriteFileAtomic(calls, file, "new", WriteMode::kReplace));
  EXPECT_EQ(ReadBytes(file), "new");
  // The flush has to come before the rename; otherwise the target's name could point to data that
  // has not reached the disk when the power fails. Neither ReplaceFile nor a plain rename is tried
  // when the first rename works.
  EXPECT_EQ(calls.made, (std::vector<Call>{Call::kCreate, Call::kWrite, Call::kFlush, Call::kReplacingRename}));
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}

TEST(AtomicSave, EveryFailureKeepsTheOldFileOrTheNewBytes) {
  struct Case {
    const char* name;
    std::set<Call> failing;
    bool replace_loses_target;
    bool saved;
    const char* file_after;  // nullptr: no file
    bool temporary_copy_kept;
  };
  // The rows follow the save step by step. Up to the flush, a failure leaves "old" untouched.
  // After a refused rename ReplaceFile is tried, and if that loses the target a plain rename is
  // the last resort. Only when this fails too is there no file under the name, and the new bytes
  // remain in the temporary copy.
  const Case cases[] = {
      {"no temporary file", {Call::kCreate}, false, false, "old", false},
      {"write fails", {Call::kWrite}, false, false, "old", false},
      {"flush fails", {Call::kFlush}, false, false, "old", false},
      {"rename refused, ReplaceFile does it", {Call::kReplacingRename}, false, true, "new", false},
      {"rename refused, ReplaceFile fails whole", {Call::kReplacingRename, Call::kReplace}, false, false, "old", false},
      {"ReplaceFile loses the target, a rename puts the new file in",
       {Call::kReplacingRename, Call::kReplace}, true, true, "new", false},
      {"ReplaceFile loses the target and nothing more works",
       {Call::kReplacingRename, Call::kReplace, Call::kPlainRename}, true, false, nullptr, true},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::wstring file = dir / L"items.xml";
    ASSERT_TRUE(WriteBytes(file, "old"));
    FailingCalls calls;
    calls.failing = c.failing;
    calls.replace_loses_target = c.replace_loses_target;
    EXPECT_EQ(WriteFileAtomic(calls, file, "new", WriteMode::kReplace), c.saved) << c.name;
    if (c.file_after) {
      EXPECT_EQ(ReadBytes(file), c.file_after) << c.name;
    } else {
      // Missing, not merely unreadable: the target really is gone in this case.
      EXPECT_EQ(ProbeFile(file), FileState::kMissing) << c.name;
    }
    const std::vector<std::wstring> temporary = TemporaryFilesIn(dir.path());
    if (c.temporary_copy_kept) {
      // The only copy of the data: it must stay, whole, for the next start.
      ASSERT_EQ(temporary.size(), 1u) << c.name;
      EXPECT_EQ(ReadBytes(temporary[0]), "new") << c.name;
    } else {
      EXPECT_TRUE(temporary.empty()) << c.name;
    }
  }
}

TEST(AtomicSave, ACopyLeftByALostTargetIsTakenAtTheNextStart) {
  TempDir dir;
  const std::wstring file = dir / L"items.xml";
  ASSERT_TRUE(WriteBytes(file, "old"));
  FailingCalls calls;
  calls.failing = {Call::kReplacingRename, Call::kReplace, Call::kPlainRename};
  calls.replace_loses_target = true;
  ASSERT_FALSE(WriteFileAtomic(calls, file, "new", WriteMode::kReplace));

  // The recovery uses the real calls, so the renames refused above now work. The function passed
  // in judges the leftover copy's bytes before it is taken over, which here means the complete
  // "new".
  RecoverInterruptedSave(file, [](std::string_view bytes) { return bytes == "new"; });
  EXPECT_EQ(ReadBytes(file), "new");
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}

TEST(AtomicSave, CreatingNeverReplacesAFileThatIsThere) {
  TempDir dir;
  const std::wstring file = dir / L"items.xml";
  ASSERT_TRUE(WriteFileAtomic(file, "first run", WriteMode::kCreateNew));
  EXPECT_EQ(ReadBytes(file), "first run");
  // The second attempt has to fail without touching the file and must also clear away its own
  // temporary file.
  EXPECT_FALSE(WriteFileAtomic(file, "again", WriteMode::kCreateNew));
  EXPECT_EQ(ReadBytes(file), "first run");
  EXPECT_TRUE(TemporaryFilesIn(dir.path()).empty());
}

// A missing folder counts as a missing file, but a folder under that name, an unreachable host and
// a name with the forbidden '|' are all kUnknown. Taking those as missing could lead to writing
// over a file that merely could not be looked at.
TEST(ProbeFile, OnlyNotFoundIsMissing) {
  TempDir dir;
  ASSERT_TRUE(WriteBytes(dir / L"items.xml", "x"));
  EXPECT_EQ(ProbeFile(dir / L"items.xml"), FileState::kPresent);
  EXPECT_EQ(ProbeFile(dir / L"none.xml"), FileState::kMissing);
  EXPECT_EQ(ProbeFile(dir / L"no folder\\items.xml"), FileState::kMissing);
  EXPECT_EQ(ProbeFile(dir.path()), FileState::kUnknown);  // a folder is not the file
  EXPECT_EQ(ProbeFile(L"\\\\nimbril-unreachable-host\\share\\items.xml"), FileState::kUnknown);
  EXPECT_EQ(ProbeFile(dir / L"bad|name\\items.xml"), FileState::kUnknown);
}

}  // namespace
}  // namespace nimbril::testing
