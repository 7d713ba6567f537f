// The physical limit for a full frame: copying the back buffer once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

// Copies a buffer of w x h four-byte pixels to another; both are filled before timing starts.
static void BM_MemcpyFrame(benchmark::State& state) {
  const auto w = static_cast<std::size_t>(state.range(0));
  const auto h = static_cast<std::size_t>(state.range(1));
  std::vector<std::uint32_t> src(w * h, 0x80402010u), dst(w * h);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), w * h * 4);
    benchmark::DoNotOptimize(dst.data());
    // Makes the compiler treat the copied memory as read, so the copy cannot be dropped.
    benchmark::ClobberMemory();
  }
  // A 1920 x 1080 frame counts as 8,294,400 bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * w * h * 4));
}
BENCHMARK(BM_MemcpyFrame)->Args({1920, 1080})->Args({3840, 2160})->Name("BM_MemcpyFrame")
    ->ArgNames({"w", "h"});
