#include "view/animation_guard.h"

namespace nimbril {

AnimationGuard::AnimationGuard(TimerHost* host) : tmaj_(host) {
  tmaj_.Name = L"tmaj";
  tmaj_.SetEnabled(false);
  tmaj_.SetInterval(kReleaseDelayMs);
  tmaj_.SetOnTimer([this](TXTimer&) { OnTick(); });
}

void AnimationGuard::SetGuard() {
  tmaj_.SetEnabled(false);
  tmaj_.Tag = 1;
}

void AnimationGuard::ReleaseAfterDelay() {
  // Disabling first makes the enable below restart a countdown already running.
  tmaj_.SetEnabled(false);
  tmaj_.SetInterval(kReleaseDelayMs);
  tmaj_.SetEnabled(true);
}

void AnimationGuard::OnTick() {
  tmaj_.SetEnabled(false);
  tmaj_.Tag = 0;
}

}  // namespace nimbril
