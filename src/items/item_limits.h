#pragma once
// The ranges an item's place can take. Values read from the items file are
// brought into them before any arithmetic sees them.
namespace nimbril {

// Pages of the launcher: 0 to kMaxPages - 1.
inline constexpr int kMaxPages = 9;
// A slot index far beyond any grid, yet small enough that no sum or product
// of the layout can overflow with it.
inline constexpr int kMaxItemIndex = 1 << 20;

}  // namespace nimbril
