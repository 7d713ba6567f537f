#include "search/search_match.h"

#include <algorithm>
#include <array>

namespace nimbril::search {

namespace {

constexpr int kMaxBandEdits = 2;
constexpr std::size_t kRowCells = kMaxTypoQuery + kMaxBandEdits + 1;

bool StartsWith(std::u16string_view s, std::u16string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

int Rank(const SearchHit& hit) {
  switch (hit.kind) {
    case MatchKind::Caption:
    case MatchKind::FileTitle: return 0;
    case MatchKind::Initials: return 1;
    case MatchKind::Typo: return 2 + hit.edits;
  }
  return 9;
}

// With k edits, the first pair of equal units that the alignment uses (a match,
// or the two halves of a swap) lies within the first k + 2 units of both: every
// edit before it uses up at most one unit of each side. Unrelated words fail
// this at once, before any table is built.
bool MayStartWithin(std::u16string_view query, std::u16string_view text, int k) {
  const std::size_t reach = static_cast<std::size_t>(k) + 2;
  const std::size_t qn = std::min(query.size(), reach);
  const std::size_t tn = std::min(text.size(), reach);
  for (std::size_t a = 0; a < qn; ++a) {
    for (std::size_t b = 0; b < tn; ++b) {
      if (query[a] == text[b]) return true;
    }
  }
  return false;
}

}  // namespace

int AllowedEdits(std::size_t query_length) {
  if (query_length < kMinTypoQuery || query_length > kMaxTypoQuery) return 0;
  return query_length >= kTwoEditsFromQuery ? 2 : 1;
}

// A banded table of the optimal string alignment distance, with the end of the
// text free: only cells within max_edits of the diagonal can stay in bounds,
// and a row whose every cell is out of bounds ends the search.
int PrefixEditDistance(std::u16string_view query, std::u16string_view text, int max_edits) {
  const int k = std::clamp(max_edits, 0, kMaxBandEdits);
  const int over = k + 1;
  const int m = static_cast<int>(query.size());
  if (m == 0) return 0;
  if (query.size() > kMaxTypoQuery) return over;
  const int n = std::min(static_cast<int>(text.size()), m + k);
  if (n < m - k) return over;
  if (m > k && !MayStartWithin(query, text, k)) return over;
  std::array<std::uint8_t, kRowCells> rows[3];
  auto cell = [&](int row, int j) -> std::uint8_t& { return rows[row % 3][j]; };
  for (int j = 0; j <= n; ++j) cell(0, j) = static_cast<std::uint8_t>(std::min(j, over));
  for (int i = 1; i <= m; ++i) {
    const int lo = std::max(0, i - k);
    const int hi = std::min(n, i + k);
    int row_min = over;
    if (lo > 0) cell(i, lo - 1) = static_cast<std::uint8_t>(over);
    for (int j = lo; j <= hi; ++j) {
      int best;
      if (j == 0) {
        best = std::min(i, over);
      } else {
        const bool same = query[i - 1] == text[j - 1];
        const int up = (j <= std::min(n, i - 1 + k)) ? cell(i - 1, j) : over;
        const int left = j - 1 >= lo ? cell(i, j - 1) : over;
        const int diag = (j - 1 >= std::max(0, i - 1 - k)) ? cell(i - 1, j - 1) : over;
        best = std::min({up + 1, left + 1, diag + (same ? 0 : 1)});
        if (i > 1 && j > 1 && query[i - 1] == text[j - 2] && query[i - 2] == text[j - 1] &&
            j - 2 >= std::max(0, i - 2 - k) && j - 2 <= std::min(n, i - 2 + k)) {
          best = std::min(best, cell(i - 2, j - 2) + 1);
        }
        best = std::min(best, over);
      }
      cell(i, j) = static_cast<std::uint8_t>(best);
      row_min = std::min(row_min, best);
    }
    if (hi < n) cell(i, hi + 1) = static_cast<std::uint8_t>(over);
    if (row_min > k) return over;
  }
  int result = over;
  for (int j = std::max(0, m - k); j <= n; ++j) result = std::min<int>(result, cell(m, j));
  return result;
}

int TypoEdits(const FoldedName& name, std::u16string_view query, int max_edits) {
  int best = max_edits + 1;
  int missing = 0;
  for (const char16_t unit : query) {
    if (!(name.units & UnitBit(unit)) && ++missing > max_edits) return best;
  }
  const std::u16string_view text = name.text;
  bool tried_start = false;
  for (const std::uint16_t start : name.word_starts) {
    if (start >= text.size()) break;
    tried_start = tried_start || start == 0;
    best = std::min(best, PrefixEditDistance(query, text.substr(start), max_edits));
    if (best == 0) return 0;
  }
  // The whole name, from its very first unit, even when it opens with punctuation.
  if (!tried_start) best = std::min(best, PrefixEditDistance(query, text, max_edits));
  return best;
}

std::vector<SearchHit> MatchCandidates(std::span<const SearchCandidate> candidates,
                                       std::u16string_view query, bool tolerant) {
  std::vector<SearchHit> hits;
  if (query.empty()) return hits;
  const bool try_initials = tolerant && query.size() >= kMinInitialsQuery;
  const int typo_edits = tolerant ? AllowedEdits(query.size()) : 0;
  for (std::size_t at = 0; at < candidates.size(); ++at) {
    const SearchCandidate& c = candidates[at];
    const std::size_t in_caption = c.caption.text.find(query);
    if (in_caption != std::u16string::npos) {
      hits.push_back({c.id, at, MatchKind::Caption, static_cast<int>(in_caption) + 1, 0});
      continue;
    }
    if (c.title.text.find(query) != std::u16string::npos) {
      hits.push_back({c.id, at, MatchKind::FileTitle, kFileTitleOnlyKey, 0});
      continue;
    }
    if (try_initials &&
        (StartsWith(c.caption.initials, query) || StartsWith(c.title.initials, query))) {
      hits.push_back({c.id, at, MatchKind::Initials, 0, 0});
      continue;
    }
    if (typo_edits > 0) {
      int edits = TypoEdits(c.caption, query, typo_edits);
      if (edits > 0 && c.title.text != c.caption.text) {
        edits = std::min(edits, TypoEdits(c.title, query, typo_edits));
      }
      if (edits <= typo_edits) hits.push_back({c.id, at, MatchKind::Typo, 0, edits});
    }
  }
  std::stable_sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) {
    const int ra = Rank(a), rb = Rank(b);
    if (ra != rb) return ra < rb;
    return ra == 0 && a.key < b.key;
  });
  return hits;
}

}  // namespace nimbril::search
