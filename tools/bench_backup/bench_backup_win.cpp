// The backup the launcher makes when it ends: a 1 MiB items file copied to a stamped
// name among 200 backups, in two layouts: the usual one (20 automatic backups and
// 180 manual ones, so one automatic backup goes) and the worst (200 automatic
// backups, 181 of which go). Each round lays the folder out again (not timed), then
// times the backup; the plain atomic write of the same bytes is timed beside it as
// the baseline.
//   bench_backup [rounds]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "backup/backup_files_win.h"
#include "base/file_io.h"

namespace nimbril {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kOldBackups = 200;
constexpr int kKeep = 20;
constexpr std::size_t kItemsBytes = 1u << 20;

std::string ItemsFileOfSize(std::size_t size) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n";
  const std::string tail = "</shortcuts>\r\n";
  for (int i = 0; xml.size() + tail.size() < size; ++i) {
    xml += "\t<item text=\"Program " + std::to_string(i) + "\" path=\"C:\\Program Files\\Tool" + std::to_string(i) +
           "\\tool.exe\" pageIndex=\"" + std::to_string(i % 9) + "\" itemIndex=\"" + std::to_string(i) + "\"/>\r\n";
  }
  return xml + tail;
}

void RemoveFolderFiles(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  HANDLE find = FindFirstFileW((folder + L"*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW((folder + found.cFileName).c_str());
  } while (FindNextFileW(find, &found));
  FindClose(find);
}

struct Figures {
  double median, min, max;
};

Figures Summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.front(), ms.back()};
}

int Run(int rounds) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring root = std::wstring(temp) + L"nimbril_bench_backup_" + std::to_wstring(GetCurrentProcessId()) + L"\\";
  BackupPlaces places{root + L"items.xml", root + L"Backup\\", root + L"Backup\\Icons\\", root + L"Icons\\"};
  CreateDirectoryW(root.c_str(), nullptr);
  CreateDirectoryW(places.backup_folder.c_str(), nullptr);
  const std::string items = ItemsFileOfSize(kItemsBytes);
  if (!WriteFileAtomic(places.items_file, items)) return 1;

  std::vector<double> usual_ms, worst_ms, write_ms;
  for (int round = 0; round < rounds; ++round) {
    for (const int automatic : {kKeep, kOldBackups}) {
      RemoveFolderFiles(places.backup_folder);
      for (int i = 0; i < kOldBackups; ++i) {
        wchar_t name[64];
        std::swprintf(name, 64, i < automatic ? L"2020-%02d-%02d_08-00-00.auto.vtb" : L"2020-%02d-%02d_08-00-00.vtb",
                      1 + i / 28, 1 + i % 28);
        if (!WriteFileAtomic(places.backup_folder + name, items.substr(0, 4096))) return 1;
      }
      BackupRequest request{BackupKind::kAutomatic, LocalTimeNow(), kKeep, true};
      request.time.year = 2030;  // newer than every laid-out name
      const Clock::time_point start = Clock::now();
      if (MakeBackupFiles(places, request).empty()) return 1;
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      (automatic == kKeep ? usual_ms : worst_ms).push_back(ms);
    }
    const Clock::time_point start = Clock::now();
    if (!WriteFileAtomic(places.backup_folder + L"baseline.bin", items)) return 1;
    write_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  RemoveFolderFiles(places.backup_folder);
  RemoveFolderFiles(root);
  RemoveDirectoryW(places.backup_folder.c_str());
  RemoveDirectoryW(root.c_str());

  const Figures usual = Summarise(usual_ms);
  const Figures worst = Summarise(worst_ms);
  const Figures write = Summarise(write_ms);
  std::printf("exit backup of a 1 MiB items file among %d backups, keeping %d automatic ones (%d rounds)\n",
              kOldBackups, kKeep, rounds);
  std::printf("  1 automatic backup pruned     median %.1f ms (min %.1f, max %.1f), %.1fx the write\n", usual.median,
              usual.min, usual.max, usual.median / write.median);
  std::printf("  %d automatic backups pruned  median %.1f ms (min %.1f, max %.1f), %.1fx the write\n",
              kOldBackups - kKeep + 1, worst.median, worst.min, worst.max, worst.median / write.median);
  std::printf("  atomic write of 1 MiB alone   median %.1f ms (min %.1f, max %.1f)\n", write.median, write.min,
              write.max);
  return 0;
}

}  // namespace
}  // namespace nimbril

int wmain(int argc, wchar_t** argv) {
  const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 9;
  return nimbril::Run(rounds);
}
