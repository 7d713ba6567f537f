// INI parsing and lookup at the size of a language table (thousands of captions).
#include <benchmark/benchmark.h>

#include <string>

#include "base/ini.h"
#include "base/text.h"

namespace {

// Times the parsing and lookup of a generated language table. LanguageTableBytes encodes one
// section of numbered keys; one benchmark parses these bytes anew in each iteration, the other
// parses them once and times only Find.
std::string LanguageTableBytes(int keys) {
  std::wstring text = L"[Translations]\r\n";
  for (int i = 0; i < keys; ++i) {
    text += L"Show Caption When MouseEnter " + std::to_wstring(i) + L"=Beschriftung " + std::to_wstring(i) + L"\r\n";
  }
  // FF FE is the byte order mark of UTF-16 little-endian, the encoding of the bytes after it.
  return "\xFF\xFE" + nimbril::WideToUtf16LeBytes(text);
}

void BM_IniParseLanguageTable(benchmark::State& state) {
  const std::string bytes = LanguageTableBytes(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto doc = nimbril::IniDocument::Parse(bytes);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_IniParseLanguageTable)->Arg(5000);

void BM_IniLookupCaption(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  const auto doc = nimbril::IniDocument::Parse(LanguageTableBytes(keys));
  // Asks in lower case for a key written in mixed case, from the middle of the table: number 2500
  // of 5000.
  const std::wstring key = L"show caption when mouseenter " + std::to_wstring(keys / 2);
  for (auto _ : state) benchmark::DoNotOptimize(doc.Find(L"translations", key));
}
BENCHMARK(BM_IniLookupCaption)->Arg(100)->Arg(5000);

}  // namespace
