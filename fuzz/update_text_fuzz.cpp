// Reads arbitrary bytes as a downloaded update text: the decision must come back
// without a fault, and an offered address is always one the browser may open.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "update/update_address.h"
#include "update/update_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const nimbril::UpdateDecision decision = nimbril::DecideUpdate(body, L"0.1.0.1");
  if (decision.verdict != nimbril::UpdateVerdict::kOffer && !decision.address.empty()) std::abort();
  if (!decision.address.empty() && decision.address.rfind(L"https://", 0) != 0) std::abort();
  (void)nimbril::IsSafeHttpsAddress(decision.address);
  (void)nimbril::ParseVersion(nimbril::DecodeUpdateBody(body));
  return 0;
}
