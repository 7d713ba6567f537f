/*
 * Turns a task argument from text into a signed 64-bit number, falling back to the caller's
 * default when the text is not a number.
 */
#include "worker/task_names.h"

#include <limits>

#include "base/text.h"

namespace nimbril {

std::int64_t ParseTaskNumber(std::wstring_view text, std::int64_t def) {
  text = TrimView(text);
  bool negative = false;
  if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) {
    negative = text.front() == L'-';
    text.remove_prefix(1);
  }
  // A lone sign ends here too: "-" has nothing left once its sign is removed.
  if (text.empty()) return def;
  std::uint64_t value = 0;
  constexpr std::uint64_t kLimit = std::numeric_limits<std::int64_t>::max();
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return def;
    value = value * 10 + static_cast<std::uint64_t>(c - L'0');
    if (value > kLimit) return def;
  }
  const auto signed_value = static_cast<std::int64_t>(value);
  return negative ? -signed_value : signed_value;
}

}  // namespace nimbril
