#pragma once
// Which items a query finds and in what order. First the plain matches: the
// query inside the caption (ordered by where it begins) or only inside the file
// title (after every caption match). Then, when tolerant search is on, the
// items the user probably meant: the query as the start of the initials, then
// the query within one or two slips of the start of a word. Equal ranks keep
// the order of the items, so results never swap places between keystrokes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_fold.h"

namespace nimbril::search {

inline constexpr int kFileTitleOnlyKey = 99999;
inline constexpr std::size_t kMinInitialsQuery = 2;
inline constexpr std::size_t kMinTypoQuery = 4;
inline constexpr std::size_t kTwoEditsFromQuery = 8;
// Longer queries are not typed by hand; they are matched only as they stand.
inline constexpr std::size_t kMaxTypoQuery = 64;

}  // namespace nimbril::search
namespace nimbril {
class TscItemData;
}
namespace nimbril::search {

struct SearchCandidate {
  std::uint64_t id = 0;
  // Never dangles: a freed item leaves it empty. Used only to draw a result; a
  // result that is started is looked up by its id.
  std::weak_ptr<const TscItemData> item;
  FoldedName caption;
  FoldedName title;  // the file title of the item's path
};

enum class MatchKind : std::uint8_t { Caption, FileTitle, Initials, Typo };

struct SearchHit {
  std::uint64_t id = 0;
  std::size_t candidate = 0;  // position in the candidates
  MatchKind kind = MatchKind::Caption;
  // Caption position (1-based, in folded units), kFileTitleOnlyKey for a
  // file-title match, 0 for the second group.
  int key = 0;
  int edits = 0;  // typo matches only
};

// Hits in display order for a folded query (empty query: no hits).
std::vector<SearchHit> MatchCandidates(std::span<const SearchCandidate> candidates,
                                       std::u16string_view query, bool tolerant);

// Edits allowed for a typo match of a query this long (0: none tried).
int AllowedEdits(std::size_t query_length);

// The fewest edits (insert, drop or change one unit, swap two neighbours) that
// turn the query into some prefix of text; max_edits + 1 when more are needed.
int PrefixEditDistance(std::u16string_view query, std::u16string_view text, int max_edits);

// The fewest edits from the query to the start of a word of the name, or
// max_edits + 1.
int TypoEdits(const FoldedName& name, std::u16string_view query, int max_edits);

}  // namespace nimbril::search
