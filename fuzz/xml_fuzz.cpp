// Reads arbitrary bytes as an items file. Whatever reads must write out in a form
// that reads again and then writes itself unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto first = nimbril::ParseXml(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!first) return 0;
  const std::string written = nimbril::WriteXml(*first);
  const auto second = nimbril::ParseXml(written);
  if (!second) std::abort();
  if (nimbril::WriteXml(*second) != written) std::abort();
  return 0;
}
