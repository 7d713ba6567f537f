#pragma once
// Stand-ins for the launcher's windows side in the benchmarks that build the real
// grid and its parts: items kept in memory, no questions asked, no saves made.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "items/items_store.h"
#include "toolkit/raster/bitmap.h"
#include "view/interaction_services.h"
#include "view/page_arrange.h"

namespace nimbril::bench {

// The items file as a string in memory.
class MemoryItemsFiles final : public ItemsFileAccess {
 public:
  explicit MemoryItemsFiles(std::string xml) { files_[L"items.xml"] = std::move(xml); }
  bool FileExists(const std::wstring& p) override { return files_.count(p) > 0; }
  ReadResult ReadFile(const std::wstring& p) override { return {files_.at(p), false}; }
  bool WriteFileAtomic(const std::wstring& p, std::string_view b) override {
    files_[p] = std::string(b);
    return true;
  }
  std::wstring MoveAside(const std::wstring&) override { return L""; }

 private:
  std::map<std::wstring, std::string> files_;
};

// A shown launcher that answers every question with no and draws a round close box.
class QuietInteractionServices final : public InteractionServices {
 public:
  bool LauncherShowing() const override { return true; }
  bool EffectRunning() const override { return false; }
  bool DeskMode() const override { return false; }
  void HideLauncher() override {}
  bool Confirm(const std::wstring&) override { return false; }
  std::wstring Translate(std::wstring_view text) override { return std::wstring(text); }
  void Wait(std::uint32_t) override {}
  raster::SharedBitmap LoadCloseBoxPicture() override {
    raster::Bitmap box(22, 22);
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < 22; ++x) box.At(x, y) = (x - 11) * (x - 11) + (y - 11) * (y - 11) < 110 ? 0xFF202020u : 0u;
    return raster::SharedBitmap::Publish(std::move(box));
  }
  void RetireItemIcon(const TscItemData&) override {}
  void SaveDisableIconDragMove(bool) override {}
};

// Arranging on a shown launcher without saving.
class NoSavesArrangeHost final : public ArrangeHost {
 public:
  bool LauncherShowing() const override { return true; }
  void SaveItemsIfModified() override {}
};

}  // namespace nimbril::bench
