/*
 * Keeps a strip of check buttons in step with a page count and a current page. SetPageCount adds
 * or removes buttons at the end, SetPageIndex moves the check, and a button's own change comes
 * back through OnDotChange to SetPageIndex. dots_ holds plain pointers to children that the node
 * tree owns, so the two must change together. DoRealign hands over to PlaceDots, which works from
 * the first button's size, the separation, the direction and the auto-size and centring flags.
 */
#include "toolkit/scene/page_indicator.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "toolkit/scene/picture_loader.h"

namespace nimbril::scene {
namespace {

constexpr float kEmptyIndicatorPx = 15;
// Floor for the auto size: dots of zero size with separation 0 would otherwise shrink the
// indicator to nothing.
constexpr float kMinIndicatorPx = 5;

// Sizes are rounded half to even, like every size of the controls.
float Round(float v) { return std::nearbyint(v); }

}  // namespace

TkxPageIndicator::TkxPageIndicator() {
  SetClipChildren(true);
  SetSize(kEmptyIndicatorPx, kEmptyIndicatorPx);
}

std::wstring TkxPageIndicator::ResolveSource(const std::wstring& path) const {
  // Trimmed before joining as well, or a leading space would end up inside the path.
  return Trim(ResolveAgainstFolder(root_folder_, Trim(path)));
}

void TkxPageIndicator::BindDot(TkxCheckButton& dot) {
  dot.on_change = [this](TkxCheckButton& d) { OnDotChange(d); };
}

void TkxPageIndicator::OnDotChange(TkxCheckButton& dot) { SetPageIndex(dot.Tag()); }

void TkxPageIndicator::CreateDot(int i) {
  auto owned = std::make_unique<TkxCheckButton>();
  TkxCheckButton& dot = *owned;
  dot.SetName(L"bt" + std::to_wstring(i));
  dot.SetTag(i + 1);
  AddChild(std::move(owned));
  // The page index may have been set before this dot existed: with index 5 and no dots, a later
  // count of 8 checks the fifth. BindDot comes last, so this first check does not reach
  // OnDotChange.
  dot.SetChecked(i + 1 == page_index_);
  dot.SetMouseHotBrightness(hot_brightness_);
  dot.SetMouseDownBrightness(down_brightness_);
  dot.SetSrcChecked(src_checked_);
  dot.SetSrcUnChecked(src_unchecked_);
  dot.SetSrcComb(src_comb_);
  const float s = static_cast<float>(separation_);
  if (is_horz_) {
    dot.SetLeftTop(2 * s + i * (dot.Width() + s), s);
  } else {
    dot.SetLeftTop(s, 2 * s + i * (dot.Height() + s));
  }
  BindDot(dot);
  dots_.push_back(&dot);
}

void TkxPageIndicator::SetPageCount(int count) {
  count = std::clamp(count, 0, kMaxPageIndicatorDots);
  // The display limit applies after the fixed one, and a negative limit counts as 0: a count of
  // 150 with a limit of 20 gives 20 dots.
  count = std::min(count, std::max(max_display_, 0));
  if (count == page_count_) return;
  page_count_ = count;
  while (static_cast<int>(dots_.size()) > page_count_) {
    // The pointer leaves dots_ first, because dropping the owner returned by RemoveChild destroys
    // the dot.
    TkxCheckButton* last = dots_.back();
    dots_.pop_back();
    RemoveChild(*last);
  }
  while (static_cast<int>(dots_.size()) < page_count_) CreateDot(static_cast<int>(dots_.size()));
  if (auto_size_ || center_) Realign();
}

void TkxPageIndicator::SetPageIndex(int index) {
  index = std::max(index, 0);
  if (index != page_index_) {
    page_index_ = index;
    for (std::size_t i = 0; i < dots_.size(); ++i) {
      TkxCheckButton& dot = *dots_[i];
      dot.SetTag(static_cast<int>(i) + 1);
      // The handler is off while the check moves. Going from page 2 to page 3 unchecks dot 2, and
      // a change reported for it would select page 2 again.
      dot.on_change = nullptr;
      dot.SetChecked(dot.Tag() == page_index_);
      dot.Repaint();
      BindDot(dot);
    }
    if (on_change) on_change(*this);
    return;
  }
  // A press on the current dot unchecked it; put the check back.
  if (index > 0 && index <= static_cast<int>(dots_.size())) dots_[index - 1]->SetChecked(true);
}

void TkxPageIndicator::SetIsHorz(bool horz) {
  if (horz == is_horz_) return;
  is_horz_ = horz;
  if (auto_size_ || center_) Realign();
}

void TkxPageIndicator::SetCenter(bool center) {
  if (center == center_) return;
  center_ = center;
  Realign();
}

void TkxPageIndicator::SetSeparation(int separation) {
  if (separation == separation_) return;
  separation_ = separation;
  if (auto_size_ || center_) Realign();
}

// Lowering the limit cuts the count for good: 8 pages limited to 5 stay at 5 when the limit is
// raised to 10.
void TkxPageIndicator::SetMaxDisplayPageCount(int max) {
  max_display_ = max;
  if (max_display_ < page_count_) SetPageCount(max_display_);
}

void TkxPageIndicator::SetAutoSize(bool on) {
  if (on == auto_size_) return;
  auto_size_ = on;
  Realign();
}

void TkxPageIndicator::SetSrcChecked(const std::wstring& path) {
  const std::wstring resolved = ResolveSource(path);
  // Compares resolved paths, so the same relative name counts as new once the root folder differs.
  // Changing the folder alone does not resolve stored paths again.
  if (resolved == src_checked_) return;
  src_checked_ = resolved;
  for (TkxCheckButton* dot : dots_) dot->SetSrcChecked(resolved);
  if (!dots_.empty() && (auto_size_ || center_)) Realign();
}

void TkxPageIndicator::SetSrcUnChecked(const std::wstring& path) {
  const std::wstring resolved = ResolveSource(path);
  if (resolved == src_unchecked_) return;
  src_unchecked_ = resolved;
  for (TkxCheckButton* dot : dots_) dot->SetSrcUnChecked(resolved);
  if (!dots_.empty() && (auto_size_ || center_)) Realign();
}

void TkxPageIndicator::SetSrcComb(const std::wstring& path) {
  const std::wstring resolved = ResolveSource(path);
  if (resolved == src_comb_) return;
  src_comb_ = resolved;
  for (TkxCheckButton* dot : dots_) dot->SetSrcComb(resolved);
  if (!dots_.empty() && (auto_size_ || center_)) Realign();
}

void TkxPageIndicator::SetMouseHotBrightness(int v) { hot_brightness_ = std::clamp(v, -100, 100); }
void TkxPageIndicator::SetMouseDownBrightness(int v) { down_brightness_ = std::clamp(v, -100, 100); }

void TkxPageIndicator::DoRealign() {
  // The base layout runs first, so the positions set by PlaceDots are the final ones.
  Node::DoRealign();
  PlaceDots();
}

void TkxPageIndicator::PlaceDots() {
  const float s = static_cast<float>(separation_);
  const float n = static_cast<float>(dots_.size());
  // The first dot's size sets the step for the whole strip.
  const float w = dots_.empty() ? 0 : Round(dots_.front()->Width());
  const float h = dots_.empty() ? 0 : Round(dots_.front()->Height());

  if (auto_size_ || !center_) {
    for (std::size_t i = 0; i < dots_.size(); ++i) {
      TkxCheckButton& dot = *dots_[i];
      dot.SetSize(Round(dot.Width()), Round(dot.Height()));
      const float k = static_cast<float>(i);
      if (is_horz_) {
        dot.SetLeftTop(2 * s + k * (w + s), s);
      } else {
        dot.SetLeftTop(s, 2 * s + k * (h + s));
      }
    }
    if (dots_.empty()) {
      SetSize(kEmptyIndicatorPx, kEmptyIndicatorPx);
    } else if (auto_size_) {
      if (is_horz_) {
        // Leaves 2 * s free at both ends: three dots 10 wide with s = 5 start at 10, 25 and 40,
        // the last ends at 50, and the width is 60.
        SetSize(std::max((w + s) * n + 3 * s, kMinIndicatorPx), std::max(h + 2 * s, kMinIndicatorPx));
      } else {
        SetSize(std::max(w + 2 * s, kMinIndicatorPx), std::max((h + s) * n + 3 * s, kMinIndicatorPx));
      }
    }
    return;
  }
  if (dots_.empty()) return;
  // Centred in a fixed-size indicator, or from the start when they do not fit.
  const float along = is_horz_ ? Width() : Height();
  const float across = is_horz_ ? Height() : Width();
  const float dot_along = is_horz_ ? w : h;
  const float dot_across = is_horz_ ? h : w;
  const float total = (dot_along + s) * n + 3 * s;
  // With that total of 60 in a width of 100, start is 20 and the first dot sits at 30, leaving 30
  // free on each side.
  const float start = total >= along ? 0 : Round((along - total) / 2);
  const float cross = dot_across + 2 * s >= across ? s : Round((across - (dot_across + 2 * s)) / 2) + s;
  for (std::size_t i = 0; i < dots_.size(); ++i) {
    const float pos = start + 2 * s + static_cast<float>(i) * (dot_along + s);
    if (is_horz_) {
      dots_[i]->SetLeftTop(pos, cross);
    } else {
      dots_[i]->SetLeftTop(cross, pos);
    }
  }
}

}  // namespace nimbril::scene
