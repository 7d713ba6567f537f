/*
 * Turns a downloaded body into a verdict on whether to offer an update. The bytes become trimmed
 * wide text, split at its first equals sign into an optional https address on the left and a
 * version on the right. That version is read into numbers and compared with the program's own;
 * only a higher one makes an offer.
 */
#include "update/update_text.h"

#include <limits>
#include <vector>

#include "base/text.h"

namespace nimbril {
namespace {

constexpr std::wstring_view kHttpsScheme = L"https://";
constexpr std::size_t kVersionPartsRead = 3;

bool IsBlankChar(wchar_t c) { return c == L' ' || c == L'\t'; }

// Blanks vanish even inside a piece, and there is at least one piece: "1. 2." gives "1", "2" and
// an empty one.
std::vector<std::wstring> VersionPieces(std::wstring_view text) {
  std::vector<std::wstring> pieces(1);
  for (wchar_t c : text) {
    if (c == L'.') {
      pieces.emplace_back();
    } else if (!IsBlankChar(c)) {
      pieces.back().push_back(c);
    }
  }
  return pieces;
}

// Digits only; nothing for any other text, and for a value above 32 bits.
std::optional<std::uint64_t> ReadNumber(std::wstring_view digits, bool* overflow) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (wchar_t c : digits) {
    if (c < L'0' || c > L'9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - L'0');
    // Checked after each digit, so the 64-bit value cannot wrap however long the text is.
    if (value > std::numeric_limits<std::uint32_t>::max()) {
      *overflow = true;
      return std::nullopt;
    }
  }
  return value;
}

}  // namespace

std::wstring DecodeUpdateBody(std::string_view body) {
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  if (body.substr(0, kUtf8Mark.size()) == kUtf8Mark) body.remove_prefix(kUtf8Mark.size());
  return Trim(Utf8ToWide(body));
}

std::optional<UpdateText> SplitUpdateText(std::wstring_view text) {
  const std::size_t equals = text.find(L'=');
  if (equals == std::wstring_view::npos) return std::nullopt;
  const std::wstring_view head = text.substr(0, equals);
  UpdateText result;
  result.version = std::wstring(text.substr(equals + 1));
  const std::size_t scheme = FindNoCase(head, kHttpsScheme);
  if (scheme != std::wstring_view::npos) {
    // The scheme is rewritten in lower case, and whatever stood before it is dropped.
    result.address = std::wstring(kHttpsScheme) + Trim(head.substr(scheme + kHttpsScheme.size()));
  }
  return result;
}

std::optional<VersionParts> ParseVersion(std::wstring_view text) {
  const std::vector<std::wstring> pieces = VersionPieces(text);
  if (pieces.size() < 2) return std::nullopt;
  VersionParts parts{};
  for (std::size_t i = 0; i < kVersionPartsRead && i < pieces.size(); ++i) {
    bool overflow = false;
    const std::optional<std::uint64_t> number = ReadNumber(pieces[i], &overflow);
    if (overflow) return std::nullopt;
    if (!number) {
      if (i == 0) return std::nullopt;
      break;
    }
    parts[i] = static_cast<std::uint32_t>(*number);
  }
  return parts;
}

// Compares as numbers, the first difference deciding: 1.10.0 ranks above 1.9.0 because 10 > 9.
int CompareVersions(const VersionParts& a, const VersionParts& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

UpdateDecision DecideUpdate(std::string_view body, std::wstring_view own_version) {
  UpdateDecision decision;
  if (body.size() > kMaxUpdateTextBytes) return decision;
  const std::optional<UpdateText> text = SplitUpdateText(DecodeUpdateBody(body));
  if (!text) return decision;
  const std::optional<VersionParts> announced = ParseVersion(text->version);
  if (!announced) return decision;

  // From here the text is well formed; an own version that cannot be read also ends as no update.
  decision.verdict = UpdateVerdict::kNoUpdate;
  const std::optional<VersionParts> own = ParseVersion(Trim(own_version));
  if (!own || CompareVersions(*own, *announced) >= 0) return decision;
  decision.verdict = UpdateVerdict::kOffer;
  decision.address = text->address;
  return decision;
}

}  // namespace nimbril
