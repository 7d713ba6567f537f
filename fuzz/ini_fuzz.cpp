// Parses arbitrary bytes, writes the document out and reads it again: every section,
// key and value must survive the trip unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nimbril::IniDocument;
  const IniDocument first = IniDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string written = first.Serialize();
  const IniDocument second = IniDocument::Parse(written);
  if (second.SectionNames() != first.SectionNames()) std::abort();
  for (const auto& section : first.SectionNames()) {
    const auto keys = first.KeyNames(section);
    if (second.KeyNames(section) != keys) std::abort();
    for (const auto& key : keys) {
      if (second.Get(section, key) != first.Get(section, key)) std::abort();
    }
  }
  // Writing is stable: the normalised form writes itself.
  if (second.Serialize() != written) std::abort();
  return 0;
}
