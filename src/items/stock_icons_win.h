#pragma once
// The stock icons of the cache's Default\ folder. They ship with the program under
// Res\Images\Default\; at start every one that is missing from the cache is put
// there, taken from the system where it has its own picture of the same thing (so
// the launcher matches the user's Windows) and copied from the shipped file
// otherwise. Files already in the cache are never replaced.
#include <string>
#include <vector>

namespace nimbril {

// Every stock name (file name without ".png").
const std::vector<std::wstring>& StockIconNames();

// Returns how many icons were added. Folders end in a backslash; the cache's
// folder is created when missing.
int InstallStockIcons(const std::wstring& shipped_folder, const std::wstring& cache_default_folder,
                      bool prefer_system);

// The same for the process's paths; called once at start after the data folders exist.
int InstallStockIcons();

}  // namespace nimbril
