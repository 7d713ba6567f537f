#pragma once
// The row (or column) of dots under the pages: one TkxCheckButton per page,
// the current page's dot checked, a press on a dot selecting its page.
#include <functional>
#include <string>
#include <vector>

#include "toolkit/scene/check_button.h"
#include "toolkit/scene/node.h"

namespace nimbril::scene {

inline constexpr int kMaxPageIndicatorDots = 100;

class TkxPageIndicator : public Node {
 public:
  TkxPageIndicator();

  int PageIndex() const { return page_index_; }  // 1-based; 0 checks none
  void SetPageIndex(int index);
  int PageCount() const { return page_count_; }
  void SetPageCount(int count);
  bool IsHorz() const { return is_horz_; }
  void SetIsHorz(bool horz);
  bool Center() const { return center_; }
  void SetCenter(bool center);
  int Separation() const { return separation_; }
  void SetSeparation(int separation);
  int MaxDisplayPageCount() const { return max_display_; }
  void SetMaxDisplayPageCount(int max);
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool on);

  // Relative picture paths are resolved against this folder.
  const std::wstring& RootFolder() const { return root_folder_; }
  void SetRootFolder(std::wstring folder) { root_folder_ = std::move(folder); }
  const std::wstring& SrcChecked() const { return src_checked_; }
  const std::wstring& SrcUnChecked() const { return src_unchecked_; }
  const std::wstring& SrcComb() const { return src_comb_; }
  void SetSrcChecked(const std::wstring& path);
  void SetSrcUnChecked(const std::wstring& path);
  void SetSrcComb(const std::wstring& path);

  // Given to dots when they are created; existing dots keep theirs.
  int MouseHotBrightness() const { return hot_brightness_; }
  int MouseDownBrightness() const { return down_brightness_; }
  void SetMouseHotBrightness(int v);
  void SetMouseDownBrightness(int v);

  const std::vector<TkxCheckButton*>& Dots() const { return dots_; }

  // Raised after PageIndex changes.
  std::function<void(TkxPageIndicator&)> on_change;

 protected:
  void DoRealign() override;

 private:
  void CreateDot(int i);
  void BindDot(TkxCheckButton& dot);
  void OnDotChange(TkxCheckButton& dot);
  void PlaceDots();
  std::wstring ResolveSource(const std::wstring& path) const;

  std::vector<TkxCheckButton*> dots_;  // owned as children, in page order
  int page_index_ = 0;
  int page_count_ = 0;
  bool is_horz_ = true;
  bool center_ = true;
  int separation_ = 5;
  int max_display_ = 20;
  bool auto_size_ = true;
  std::wstring root_folder_;
  std::wstring src_checked_, src_unchecked_, src_comb_;
  int hot_brightness_ = 10;
  int down_brightness_ = -10;
};

}  // namespace nimbril::scene
