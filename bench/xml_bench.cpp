// Reading and writing a 1 MiB items file, with pugixml parsing the same bytes as
// the anchor for the reader's figure.
#include <benchmark/benchmark.h>

#include <string>

#include "base/xml.h"
#if defined(NIMBRIL_HAVE_PUGIXML)
#include <pugixml.hpp>
#endif

namespace {

// Items as the launcher writes them, with a few folders, up to about 1 MiB.
const std::string& ItemsFile() {
  // Built on the first call and kept, so all benchmarks here work on the same bytes. They fetch it
  // before their loops, which keeps the building out of the timing.
  static const std::string bytes = [] {
    std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n";
    // The size is tested before each item, so the text ends a little over 1 MiB.
    for (int i = 0; s.size() < (1u << 20); ++i) {
      const std::string n = std::to_string(i);
      // Every fortieth item is a folder with six children; the first is item 39, on page 1 at
      // index 4. Pages start again at 0 after nine, from item 315 on.
      if (i % 40 == 39) {
        s += "\t<item text=\"Folder " + n + "\" page=\"" + std::to_string(i / 35 % 9) + "\" index=\"" +
             std::to_string(i % 35) + "\" isFolder=\"true\" folderGUID=\"{9DCD9A26-6890-4009-B368-B7047E35" + n +
             "}\">\r\n";
        for (int c = 0; c < 6; ++c) {
          // The entity in the path and the two-byte UTF-8 letter in the name give the reader more
          // than plain ASCII to handle.
          s += "\t\t<item path=\"C:\\Program Files\\Vendor &amp; Co\\tool" + std::to_string(c) +
               ".exe\" text=\"Tool \xC3\xA9" + std::to_string(c) + "\" index=\"" + std::to_string(c) + "\"/>\r\n";
        }
        s += "\t</item>\r\n";
      } else {
        s += "\t<item path=\"C:\\Program Files\\Application " + n + "\\app" + n +
             ".exe\" text=\"Application &quot;" + n + "&quot;\" arguments=\"--profile=" + n +
             "\" page=\"" + std::to_string(i / 35 % 9) + "\" index=\"" + std::to_string(i % 35) + "\"/>\r\n";
      }
    }
    s += "</shortcuts>\r\n";
    return s;
  }();
  return bytes;
}

void BM_ItemsParse(benchmark::State& state) {
  const std::string& bytes = ItemsFile();
  for (auto _ : state) {
    // The tree is released at the end of each iteration, so the figure covers freeing it as well
    // as parsing.
    auto root = nimbril::ParseXml(bytes);
    if (!root) state.SkipWithError("not well-formed");
    benchmark::DoNotOptimize(root.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ItemsParse)->Unit(benchmark::kMillisecond);

void BM_ItemsWrite(benchmark::State& state) {
  const std::string& bytes = ItemsFile();
  // Parsed once outside the loop; only the writing is timed.
  const auto root = nimbril::ParseXml(bytes);
  for (auto _ : state) {
    std::string out = nimbril::WriteXml(*root);
    benchmark::DoNotOptimize(out.data());
  }
  // Throughput is counted on the size of the source text, not of the output, so it shares its base
  // with the parsing figure.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ItemsWrite)->Unit(benchmark::kMillisecond);

#if defined(NIMBRIL_HAVE_PUGIXML)
void BM_PugiParse(benchmark::State& state) {
  const std::string& bytes = ItemsFile();
  for (auto _ : state) {
    // Declared inside the loop so that, as with the reader above, building and freeing the tree
    // are both measured.
    pugi::xml_document doc;
    const auto result = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) state.SkipWithError("pugixml refused the file");
    benchmark::DoNotOptimize(doc.first_child());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PugiParse)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
