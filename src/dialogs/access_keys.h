#pragma once
// Access keys (the underlined letter of "&General") for a group of captions that
// share one keyboard: a caption that names its own keeps it, every other one gets
// the first letter or digit that no caption of the group uses yet (word starts
// first). Captions use the system's notation: "&x" names the key, "&&" shows "&".
#include <string>
#include <vector>

namespace nimbril::dialogs {

// Whether the caption names its access key ("&x", not the doubled "&&").
bool HasAccessKey(const std::wstring& caption);
// The captions with access keys, in the same order. A caption that names its key
// already (a translation may) keeps it; none is given a key taken by another.
std::vector<std::wstring> WithAccessKeys(const std::vector<std::wstring>& captions);

}  // namespace nimbril::dialogs
