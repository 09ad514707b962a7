// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reproducible pseudo-random numbers: a pure function of the seed and an
// index, so the state of any hour can be recomputed without replaying the
// ones before it.

#include <cstdint>

namespace vudero::sim {

inline std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

inline std::uint64_t Hash(std::uint64_t seed, std::uint64_t index, std::uint64_t stream) {
  return Mix(Mix(seed ^ (stream * 0xD1B54A32D192ED03ULL)) ^ index);
}

// Uniform in [0, 1).
inline double Uniform(std::uint64_t seed, std::uint64_t index, std::uint64_t stream) {
  return static_cast<double>(Hash(seed, index, stream) >> 11) * 0x1.0p-53;
}

inline double Between(std::uint64_t seed, std::uint64_t index, std::uint64_t stream, double lo, double hi) {
  return lo + (hi - lo) * Uniform(seed, index, stream);
}

}  // namespace vudero::sim
