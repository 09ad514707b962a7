#pragma once
// SHA-256, for the salted hashes of the access values.

#include <array>
#include <cstdint>
#include <string_view>

namespace vudero {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(std::string_view data);

}  // namespace vudero
