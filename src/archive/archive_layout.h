// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the archive sections lie in the store of the current mode.

#include <array>
#include <cstddef>

namespace vudero {

struct ArchiveLayout {
  bool indicatorMode = false;
  // Byte sizes and starts of the hourly, daily, monthly and event sections.
  std::array<std::size_t, 4> sizes{};
  std::array<std::size_t, 4> starts{};
};

// SetArhPos: in heat meter mode the sections of HeatArchiveStore, in
// indicator mode the rings of `system` inside IndicatorArchiveBuffer.
ArchiveLayout ArchiveLayoutOf(bool indicatorMode, int system);

// Rows of the hourly, daily and monthly tables, header row included.
std::array<int, 3> ArchiveTableRows(bool indicatorMode);

}  // namespace vudero
