#pragma once
// A folder's children are numbered 0, 1, 2 ... on page 0 in the order of their
// indexes, so that gaps and duplicates left by edits by hand or by moves close up.
namespace nimbril {

class ItemsDocument;
class TscItemData;

// Writes every changed "index" attribute; true when any changed (the caller
// saves the items file then).
bool RenumberFolderChildren(TscItemData& folder, ItemsDocument& document);

}  // namespace nimbril
