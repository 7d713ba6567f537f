#include "worker/icon_load_schedule.h"

namespace nimbril {

std::optional<int> NextScheduledPage(std::intptr_t& tag, int page_count) {
  if (tag < 0 || tag >= page_count) return std::nullopt;
  return static_cast<int>(tag++);
}

std::intptr_t FirstScheduledTag(int current_page) { return current_page == 0 ? 1 : 0; }

StaggeredIconLoader::StaggeredIconLoader(TimerHost* host, StartPageLoad start_page_load)
    : tmLoadIcons(host), start_page_load_(std::move(start_page_load)) {
  tmLoadIcons.Name = L"tmLoadIcons";
  tmLoadIcons.SetEnabled(false);
  tmLoadIcons.SetOnTimer([this](TXTimer& sender) { tmLoadIconsTimer(sender); });
}

void StaggeredIconLoader::Begin(int current_page, int page_count) {
  tmLoadIcons.SetEnabled(false);
  page_count_ = page_count;
  if (start_page_load_) start_page_load_(current_page);
  tmLoadIcons.SetInterval(kFirstPageDelayMs);
  tmLoadIcons.Tag = FirstScheduledTag(current_page);
  tmLoadIcons.SetEnabled(true);
}

void StaggeredIconLoader::tmLoadIconsTimer(TXTimer& sender) {
  sender.SetEnabled(false);
  const std::optional<int> page = NextScheduledPage(sender.Tag, page_count_);
  if (!page) return;
  if (start_page_load_) start_page_load_(*page);
  sender.SetInterval(kNextPageDelayMs);
  sender.SetEnabled(true);
}

}  // namespace nimbril
