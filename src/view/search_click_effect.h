#pragma once
// The pointer part's share in starting a search result: the pressed icon is
// forgotten and, when the click effect is on, it plays over the result's icon.
namespace nimbril {

namespace scene {
class ImageNode;
}

class SearchClickEffect {
 public:
  virtual ~SearchClickEffect() = default;
  virtual void ClearPressedIcon() = 0;
  virtual void PlayResultClickEffect(scene::ImageNode& icon) = 0;

 protected:
  SearchClickEffect() = default;
  SearchClickEffect(const SearchClickEffect&) = default;
  SearchClickEffect& operator=(const SearchClickEffect&) = default;
};

// Until icon interaction joins the launcher there is no pressed icon and no
// effect; the interaction part will implement SearchClickEffect.
class NoSearchClickEffect final : public SearchClickEffect {
 public:
  void ClearPressedIcon() override {}
  void PlayResultClickEffect(scene::ImageNode&) override {}
};

}  // namespace nimbril
