#pragma once
// A source of small random numbers, so that tests can fix what chance decides.
#include <random>

namespace nimbril {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Uniform in 0 .. n - 1 (0 when n is not positive).
  virtual int Below(int n) = 0;

 protected:
  RandomSource() = default;
  RandomSource(const RandomSource&) = default;
  RandomSource& operator=(const RandomSource&) = default;
};

class SystemRandomSource final : public RandomSource {
 public:
  SystemRandomSource() : engine_(std::random_device{}()) {}
  int Below(int n) override {
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(engine_);
  }

 private:
  std::minstd_rand engine_;
};

}  // namespace nimbril
