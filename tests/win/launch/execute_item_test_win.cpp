/*
 * Starts real programs from item fields and checks what reached them: arguments, command line and
 * working folder. Start plans from the fields and the fixture's machine facts and carries the plan
 * out; a Recorder is a program put into a chosen folder that reports how it was started, and
 * WaitForRecord gives that report or nothing. The facts are the running machine's, with the
 * program and links folders moved into a temporary folder. The last test takes the longer way,
 * where a background task finds the item by its id.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

#include "base/handles_win.h"
#include "items/item_data.h"
#include "items/item_list.h"
#include "launch/execute_item_win.h"
#include "launch/item_location.h"
#include "launch/launch_tasks_win.h"
#include "launch/machine_facts_win.h"
#include "support/start_recorder_win.h"
#include "support/test_support_win.h"
#include "worker/background_worker_win.h"
#include "worker/task_names.h"

namespace nimbril {
namespace {

using testing::Recorder;
using testing::StartRecord;

// A program folder, a links folder and a recorder in a folder whose name has
// blanks and letters outside ASCII.
class ExecuteItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    facts_ = CurrentMachineFacts();
    facts_.ProgramFolder = dir_.path();
    // Ends in a backslash because the tests append link names directly to it.
    facts_.LinksFolder = dir_ / L"Links\\";
    CreateDirectoryW(facts_.LinksFolder.c_str(), nullptr);
  }

  // The returned value tells only whether the plan was carried out. What the program received has
  // to come from a Recorder.
  bool Start(const std::wstring& path, const std::wstring& arguments) {
    return CarryOutPlan(PlanStart(StartFields{path, arguments, SW_SHOWNORMAL}, facts_), {});
  }

  // The shell link objects need COM on this thread. As the first member it is destroyed last.
  ComApartment com_{COINIT_APARTMENTTHREADED};
  testing::TempDir dir_;
  MachineFacts facts_;
  // Built from dir_, so it has to be declared after it.
  const std::wstring odd_folder_ = dir_ / L"Start Ünïcødé 日本 folder\\";
};

// Recorder folders end in a backslash while the reported working folder does not. A drive root
// keeps its own: "C:\" has three characters and stays, "C:\a\" becomes "C:\a".
std::wstring WithoutTrailingBackslash(std::wstring folder) {
  if (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
  return folder;
}

TEST_F(ExecuteItemTest, FileItemGetsItsArgumentsExactlyAndStartsInItsFolder) {
  Recorder recorder(odd_folder_);
  ASSERT_TRUE(recorder.ok());
  const std::wstring arguments = L"-x \"two words\" C:\\dir\\ \"q\\\"uote\" 日本";
  ASSERT_TRUE(Start(recorder.path(), arguments));
  const std::optional<StartRecord> record = recorder.WaitForRecord();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->args, (std::vector<std::wstring>{L"-x", L"two words", L"C:\\dir\\", L"q\"uote", L"日本"}));
  // The command line carries the stored text unchanged after the program.
  ASSERT_GE(record->cmdline.size(), arguments.size());
  // Only the tail is compared, since the program's own part comes first. The size check above
  // keeps the subtraction from wrapping below zero.
  EXPECT_EQ(record->cmdline.substr(record->cmdline.size() - arguments.size()), arguments) << record->cmdline;
  EXPECT_EQ(record->cwd, WithoutTrailingBackslash(odd_folder_));
}

TEST_F(ExecuteItemTest, RelativePathStartsFromTheProgramFolderInTheTargetsFolder) {
  Recorder recorder(dir_ / L"Tools dir\\");
  ASSERT_TRUE(recorder.ok());
  // The path is relative to ProgramFolder, here dir_, yet the program must start in "Tools dir",
  // the folder of the file itself.
  ASSERT_TRUE(Start(L"Tools dir\\record_start.exe", L""));
  const std::optional<StartRecord> record = recorder.WaitForRecord();
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->args.empty());
  EXPECT_EQ(record->cwd, WithoutTrailingBackslash(dir_ / L"Tools dir\\"));
}

TEST_F(ExecuteItemTest, VariableInThePathIsExpandedForTheFileAndItsFolder) {
  Recorder recorder(odd_folder_);
  ASSERT_TRUE(recorder.ok());
  ASSERT_TRUE(SetEnvironmentVariableW(L"NIMBRIL_TEST_APPS", WithoutTrailingBackslash(odd_folder_).c_str()));
  ASSERT_TRUE(Start(L"%NIMBRIL_TEST_APPS%\\record_start.exe", L"one"));
  const std::optional<StartRecord> record = recorder.WaitForRecord();
  // Cleared before the record is checked, so a failed check does not leave the variable set for
  // later tests.
  SetEnvironmentVariableW(L"NIMBRIL_TEST_APPS", nullptr);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->args, std::vector<std::wstring>{L"one"});
  EXPECT_EQ(record->cwd, WithoutTrailingBackslash(odd_folder_));
}

TEST_F(ExecuteItemTest, ShortcutInTheLinksFolderStartsItsTargetWithOneQuotedArgument) {
  // Wine's shell links keep their target in the 8-bit code page: letters outside
  // it come back as "?", so this target stays within ASCII.
  const std::wstring folder = dir_ / L"Linked program\\";
  Recorder recorder(folder);
  ASSERT_TRUE(recorder.ok());
  ComPtr<IShellLinkW> link;
  ASSERT_TRUE(SUCCEEDED(
      CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void())));
  ASSERT_TRUE(SUCCEEDED(link->SetPath(recorder.path().c_str())));
  ASSERT_TRUE(SUCCEEDED(link->SetWorkingDirectory(WithoutTrailingBackslash(folder).c_str())));
  const std::wstring link_file = facts_.LinksFolder + L"Recorder.lnk";
  ASSERT_TRUE(SUCCEEDED(link.As<IPersistFile>()->Save(link_file.c_str(), TRUE)));
  // Makes sure the link was saved with the right target, so that a failure further down is not the
  // link's.
  EXPECT_EQ(ReadShortcutTarget(link_file), recorder.path());

  // The blanks around the name must be trimmed before the link is looked up in the links folder.
  ASSERT_TRUE(Start(L" Recorder.lnk ", L"a \"b\" c"));
  const std::optional<StartRecord> record = recorder.WaitForRecord();
  ASSERT_TRUE(record);
  // The whole text arrives as one argument with its quotes kept. Split by the usual rules it would
  // have become a, b and c.
  EXPECT_EQ(record->args, std::vector<std::wstring>{L"a \"b\" c"});
}

TEST_F(ExecuteItemTest, RunHandsItsCommandLineToTheScriptingShell) {
  Recorder recorder(odd_folder_);
  ASSERT_TRUE(recorder.ok());
  // The program comes first in the arguments and is quoted, because its folder's name has blanks.
  ASSERT_TRUE(Start(L"Run", L"\"" + recorder.path() + L"\" --from-run \"x y\""));
  const std::optional<StartRecord> record = recorder.WaitForRecord();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->args, (std::vector<std::wstring>{L"--from-run", L"x y"}));
}

TEST_F(ExecuteItemTest, PathHoldingAQuoteStartsNothing) {
  Recorder recorder(odd_folder_);
  ASSERT_TRUE(recorder.ok());
  // Placed inside a quoted program name, this quote would end the name early and turn the rest
  // into an argument. The next case has the quotes around the whole path; both are refused.
  EXPECT_FALSE(Start(recorder.path() + L"\" --injected", L""));
  EXPECT_FALSE(Start(L"\"" + recorder.path() + L"\"", L""));
  // Checks the effect as well, since a result of false alone does not prove that nothing ran.
  EXPECT_TRUE(recorder.StaysSilent());
}

TEST_F(ExecuteItemTest, FindLocationSelectsAShortcutsTargetInExplorer) {
  // A recorder in the place of the Windows folder's explorer.exe.
  const std::wstring windows = dir_ / L"Windows dir\\";
  Recorder explorer(windows, L"explorer.exe");
  ASSERT_TRUE(explorer.ok());
  facts_.WindowsFolder = windows;
  Recorder target(odd_folder_);
  ASSERT_TRUE(target.ok());
  // Replaces the reading of the link, so the file written next need not be a real shortcut. The
  // function refers to the local `target` and must not be called after this test's body.
  facts_.shortcut_target = [&](const std::wstring&) { return target.path(); };
  ASSERT_TRUE(testing::WriteBytes(facts_.LinksFolder + L"Target.lnk", "stands in for a shortcut"));

  const StartPlan plan = PlanFindLocation(StartFields{L"Target.lnk", L"", 1}, facts_);
  ASSERT_TRUE(CarryOutPlan(plan, {}));
  const std::optional<StartRecord> record = explorer.WaitForRecord();
  ASSERT_TRUE(record);
  // The switch and the path form a single argument, although the path has blanks.
  EXPECT_EQ(record->args, std::vector<std::wstring>{L"/select," + target.path()});
}

TEST_F(ExecuteItemTest, OpenShortcutTaskStartsTheItemItsIdNames) {
  Recorder recorder(odd_folder_);
  ASSERT_TRUE(recorder.ok());
  ItemList items;
  auto program = std::make_shared<TscItemData>();
  program->SetPath(recorder.path());
  program->arguments = L"--task";
  auto folder = std::make_shared<TscItemData>();
  folder->isFolder = true;
  // The folder gets a path that could be started, so its refusal below can only come from
  // isFolder.
  folder->SetPath(recorder.path());
  items.Add(MakeItemKey(0, 0), program);
  items.Add(MakeItemKey(0, 1), folder);

  // Declared after the items, so it is destroyed before the list that its tasks were registered
  // with.
  BackgroundWorker worker;
  ASSERT_TRUE(worker.Create());
  RegisterLaunchTasks(worker, items);
  // Names that start nothing: a folder, a missing item, a text that is no id.
  EXPECT_FALSE(worker.StartBackgroundTask(kTaskOpenShortcut, std::to_wstring(folder->id)));
  EXPECT_FALSE(worker.StartBackgroundTask(kTaskOpenShortcut, std::to_wstring(program->id + 1000)));
  EXPECT_FALSE(worker.StartBackgroundTask(kTaskOpenShortcut, L"0x12"));
  EXPECT_FALSE(worker.StartBackgroundTask(kTaskOpenShortcut, L""));

  ASSERT_TRUE(worker.StartBackgroundTask(kTaskOpenShortcut, std::to_wstring(program->id)));
  // The fields were copied when the task started: a later change does not reach it.
  program->arguments = L"--changed";
  const std::optional<StartRecord> record = recorder.WaitForRecord();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->args, std::vector<std::wstring>{L"--task"});
  // The record can arrive before the worker counts the task as finished, so the count is waited
  // for while messages run.
  EXPECT_TRUE(testing::PumpUntil([&] { return worker.PendingTasks() == 0; }));
}

}  // namespace
}  // namespace nimbril
