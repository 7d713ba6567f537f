#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/autostart_win.h"
#include "shell/context_menu_win.h"
#include "shell/registry_win.h"
#include "shell/shell_entries.h"

namespace nimbril::testing {
namespace {

// The spaces in this path make the quotes matter: the tests expect the quoted form in the
// registry.
const wchar_t kProgram[] = L"C:\\Program Files\\Nimbril Test\\nimbril.exe";

// A key that cannot be opened gives nullopt, which differs from a value that exists but is empty.
// An empty name stands for the key's default value, where a verb keeps its caption and its command
// line.
std::optional<std::wstring> UserValue(const std::wstring& key, const std::wstring& name) {
  const UniqueRegKey k = OpenUserKey(key);
  if (!k) return std::nullopt;
  return ReadStringValue(k.get(), name);
}

bool UserKeyExists(const std::wstring& key) { return static_cast<bool>(OpenUserKey(key)); }

// The ASSERTs end just this helper, not the test that called it; the test runs on with a recorded
// failure.
void SetUserValue(const std::wstring& key, const std::wstring& name, const std::wstring& value) {
  const UniqueRegKey k = CreateUserKey(key);
  ASSERT_TRUE(k);
  ASSERT_TRUE(WriteStringValue(k.get(), name, value));
}

// Every test starts and ends without the launcher's entries.
class ShellRegistry : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  // Covers just the launcher's own entries. The results are ignored because there is often nothing
  // to remove. Switching off needs no files or captions, so empty ones are passed.
  static void Clean() {
    SetAutostartFor(false, kShellEntryName, L"", kProgram);
    (void)ApplyDesktopMenuEntry(false, {}, {});
    (void)ApplySendToEntries(false, {}, {});
  }
};

TEST_F(ShellRegistry, AutostartCarriesStartOutsideDeskModeOnly) {
  ASSERT_TRUE(SetAutostartFor(true, kShellEntryName, AutostartArgument(false), kProgram));
  EXPECT_EQ(UserValue(kRunKey, L"Nimbril"),
            L"\"C:\\Program Files\\Nimbril Test\\nimbril.exe\" start");

  // Set on top of the value from the step above, so this also shows that an existing "start" is
  // dropped again.
  ASSERT_TRUE(SetAutostartFor(true, kShellEntryName, AutostartArgument(true), kProgram));
  EXPECT_EQ(UserValue(kRunKey, L"Nimbril"), L"\"C:\\Program Files\\Nimbril Test\\nimbril.exe\"");

  ASSERT_TRUE(SetAutostartFor(false, kShellEntryName, L"", kProgram));
  EXPECT_FALSE(UserValue(kRunKey, L"Nimbril"));
  // Switching off what is already off is not a failure.
  EXPECT_TRUE(SetAutostartFor(false, kShellEntryName, L"", kProgram));
}

// The stored text may differ in letter case and in blanks around it and still count as the same
// command.
TEST_F(ShellRegistry, AnEquivalentRunValueIsNotRewritten) {
  const wchar_t* const equivalent[] = {
      L"\"c:\\program files\\NIMBRIL TEST\\Nimbril.EXE\" START",
      L"   \"C:\\Program Files\\Nimbril Test\\nimbril.exe\" start  ",
  };
  for (const wchar_t* stored : equivalent) {
    SetUserValue(kRunKey, L"Nimbril", stored);
    ASSERT_TRUE(SetAutostartFor(true, kShellEntryName, L"start", kProgram));
    // Compares with the stored text itself, so a rewrite to the normal spelling would show up here
    // even though it means the same.
    EXPECT_EQ(UserValue(kRunKey, L"Nimbril"), stored);
  }
  // An unquoted value from an older version is replaced by the quoted form.
  SetUserValue(kRunKey, L"Nimbril", L"C:\\Program Files\\Nimbril Test\\nimbril.exe start");
  ASSERT_TRUE(SetAutostartFor(true, kShellEntryName, L"start", kProgram));
  EXPECT_EQ(UserValue(kRunKey, L"Nimbril"),
            L"\"C:\\Program Files\\Nimbril Test\\nimbril.exe\" start");
}

TEST_F(ShellRegistry, AutostartLeavesOtherRunValuesAlone) {
  SetUserValue(kRunKey, L"OtherProgram", L"C:\\other.exe");
  ASSERT_TRUE(SetAutostartFor(true, kShellEntryName, L"start", kProgram));
  ASSERT_TRUE(SetAutostartFor(false, kShellEntryName, L"", kProgram));
  EXPECT_EQ(UserValue(kRunKey, L"OtherProgram"), L"C:\\other.exe");
  // The fixture's cleanup does not cover this value, so the test removes it.
  const UniqueRegKey run = CreateUserKey(kRunKey);
  EXPECT_TRUE(DeleteValue(run.get(), L"OtherProgram"));
}

TEST_F(ShellRegistry, TheAutoStartSettingRegistersThisProgramForTheMode) {
  wchar_t module[MAX_PATH] = {};
  // A null module means the running executable, here the test program, so the expected path is
  // worked out at run time instead of using kProgram.
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  const std::wstring quoted = L"\"" + std::wstring(module) + L"\"";
  ASSERT_TRUE(ApplyAutostartSetting(true, false));
  EXPECT_EQ(UserValue(kRunKey, L"Nimbril"), quoted + L" start");
  // The second argument is the desk mode: with it on, the value is the quoted path alone, as with
  // AutostartArgument(true).
  ASSERT_TRUE(ApplyAutostartSetting(true, true));
  EXPECT_EQ(UserValue(kRunKey, L"Nimbril"), quoted);
  ASSERT_TRUE(ApplyAutostartSetting(false, true));
  EXPECT_FALSE(UserValue(kRunKey, L"Nimbril"));
}

const ShellEntryFiles kFiles{kProgram, L"C:\\Program Files\\Nimbril Test\\Res\\Images\\tray.ico"};

// Checks a verb key completely: the caption in its default value, the named values beside it, and
// the command line in the default value of its "command" subkey.
void ExpectVerb(const std::wstring& key, const wchar_t* caption, const wchar_t* position,
                const wchar_t* command) {
  // Several tests and a loop share this helper, so the trace names the key that a failure belongs
  // to.
  SCOPED_TRACE(std::string(key.begin(), key.end()));
  EXPECT_EQ(UserValue(key, L""), caption);
  // An expected L"" still requires the value to exist, since nullopt does not equal an empty
  // string.
  EXPECT_EQ(UserValue(key, L"Position"), position);
  EXPECT_EQ(UserValue(key, L"icon"), kFiles.icon_file);
  EXPECT_EQ(UserValue(key, L"HasLUAShield"), L"0");
  EXPECT_EQ(UserValue(key + L"\\command", L""), command);
}

TEST_F(ShellRegistry, SendToEntriesAreAddedAndRemovedWithoutTouchingOtherVerbs) {
  const std::wstring other_verb = L"Software\\Classes\\lnkfile\\shell\\openTestVerb";
  // A verb of another program, which has to come through both the adding and the removing
  // unchanged.
  SetUserValue(other_verb + L"\\command", L"", L"other.exe \"%1\"");

  ASSERT_TRUE(ApplySendToEntries(true, kFiles, L"SendTo Nimbril"));
  for (const wchar_t* cls : kSendToClasses) {
    ExpectVerb(L"Software\\Classes\\" + std::wstring(cls) + L"\\shell\\Nimbril",
               L"SendTo Nimbril", L"",
               L"\"C:\\Program Files\\Nimbril Test\\nimbril.exe\" \"%1\"");
  }

  ASSERT_TRUE(ApplySendToEntries(false, {}, {}));
  for (const wchar_t* cls : kSendToClasses) {
    // Removal must stop at the launcher's own subkey: the parent can hold verbs of other programs.
    const std::wstring shell = L"Software\\Classes\\" + std::wstring(cls) + L"\\shell";
    EXPECT_FALSE(UserKeyExists(shell + L"\\Nimbril"));
    EXPECT_TRUE(UserKeyExists(shell)) << "the class's shell key itself stays";
  }
  EXPECT_EQ(UserValue(other_verb + L"\\command", L""), L"other.exe \"%1\"");
  EXPECT_TRUE(DeleteUserKeyTree(other_verb));
}

TEST_F(ShellRegistry, DesktopMenuEntryIsAddedAndRemovedWithoutTouchingOtherVerbs) {
  const std::wstring other_verb = L"Software\\Classes\\Directory\\background\\shell\\cmdTestVerb";
  SetUserValue(other_verb, L"", L"Open a console here");

  ASSERT_TRUE(ApplyDesktopMenuEntry(true, kFiles, L"Veltrane"));
  ExpectVerb(DesktopMenuKey(), L"Veltrane", L"Bottom",
             L"\"C:\\Program Files\\Nimbril Test\\nimbril.exe\"");

  // Adding again rewrites the same values.
  ASSERT_TRUE(ApplyDesktopMenuEntry(true, kFiles, L"Veltrane"));
  ExpectVerb(DesktopMenuKey(), L"Veltrane", L"Bottom",
             L"\"C:\\Program Files\\Nimbril Test\\nimbril.exe\"");

  ASSERT_TRUE(ApplyDesktopMenuEntry(false, {}, {}));
  EXPECT_FALSE(UserKeyExists(DesktopMenuKey()));
  EXPECT_EQ(UserValue(other_verb, L""), L"Open a console here");
  EXPECT_TRUE(DeleteUserKeyTree(other_verb));
}

// Passes writes on to the registry, failing the one with the given number (from 1).
RegistryValueWriter FailingWrite(int failing_call, int& calls) {
  // The counter is held by reference, so it must outlive the writer and start at 0 for each run.
  // With failing_call 2, call 1 writes, call 2 returns false without touching the registry, and
  // call 3 would write again. A failing_call of 0 never matches, since the count is raised before
  // it is compared.
  return [failing_call, &calls](HKEY key, const std::wstring& name, const std::wstring& value) {
    return ++calls != failing_call && WriteStringValue(key, name, value);
  };
}

TEST_F(ShellRegistry, AnAddThatFailsHalfWayLeavesNoEntryBehind) {
  const ShellVerbEntry entry = DesktopMenuEntry(kFiles, L"Veltrane");
  int total = 0;
  // A run without failures counts the writes, so the loop below still covers each of them when a
  // verb gains a value.
  ASSERT_TRUE(WriteVerbEntry(entry, FailingWrite(0, total)));
  // The loop has to start without the entry: a failed write over an existing entry keeps the old
  // one, as the next test shows.
  ASSERT_TRUE(DeleteUserKeyTree(entry.key));
  // Whichever write fails (the command or any of the verb's values), the menu does
  // not gain an entry that does nothing.
  for (int failing = 1; failing <= total; ++failing) {
    int calls = 0;
    EXPECT_FALSE(WriteVerbEntry(entry, FailingWrite(failing, calls))) << failing;
    EXPECT_FALSE(UserKeyExists(entry.key)) << "failing write " << failing;
  }
}

TEST_F(ShellRegistry, AFailedRewriteKeepsTheEntryThatWasThere) {
  ASSERT_TRUE(ApplyDesktopMenuEntry(true, kFiles, L"Veltrane"));
  ShellVerbEntry changed = DesktopMenuEntry(kFiles, L"Other caption");
  changed.command = L"\"C:\\elsewhere.exe\"";
  int calls = 0;
  EXPECT_FALSE(WriteVerbEntry(changed, FailingWrite(1, calls)));
  ExpectVerb(DesktopMenuKey(), L"Veltrane", L"Bottom",
             L"\"C:\\Program Files\\Nimbril Test\\nimbril.exe\"");
}

TEST_F(ShellRegistry, TheProgramsOwnEntriesUseTheTranslatedCaptions) {
  ASSERT_TRUE(SetSendToEntries(true));
  ASSERT_TRUE(SetDesktopMenuEntry(true));
  EXPECT_EQ(UserValue(SendToKey(L"*"), L""), L"SendTo Nimbril");
  EXPECT_EQ(UserValue(DesktopMenuKey(), L""), L"Veltrane");
  const std::optional<std::wstring> command = UserValue(SendToKey(L"*") + L"\\command", L"");
  // Stops the test before the dereferences below if the command is missing.
  ASSERT_TRUE(command);
  EXPECT_EQ(command->front(), L'"');
  // The folder depends on where the program runs, so just the end of the command is compared: the
  // closing quote of the path and the quoted file argument.
  EXPECT_NE(command->find(L".exe\" \"%1\""), std::wstring::npos) << *command;
  ASSERT_TRUE(SetSendToEntries(false));
  ASSERT_TRUE(SetDesktopMenuEntry(false));
  EXPECT_FALSE(UserKeyExists(SendToKey(L"*")));
  EXPECT_FALSE(UserKeyExists(DesktopMenuKey()));
}

}  // namespace
}  // namespace nimbril::testing
