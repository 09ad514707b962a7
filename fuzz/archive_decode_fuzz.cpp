// SPDX-License-Identifier: Apache-2.0
// The archive decoder on a store of any size and content, with the layout
// of either mode and any system, any write counts, kind and scheme.
// Input: 16 header bytes (flags, system, kind, scheme, three write counts),
// then the store.

#include <cstdint>
#include <vector>

#include "archive/archive_layout.h"
#include "archive/archive_source.h"
#include "archive/decode_archives.h"
#include "bytes/byte_order.h"

using namespace vudero;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeader = 16;
  if (size < kHeader) return 0;
  // The store is copied so that reading past its end is caught.
  const std::vector<std::uint8_t> store(data + kHeader, data + size);
  ArchiveSource source;
  source.store = store.data();
  source.storeSize = store.size();
  source.layout = ArchiveLayoutOf(data[0] & 1, data[1] % 8);
  source.linkFault = data[0] & 2;
  source.energyUnit = (data[0] >> 2) & 3;
  source.kindCode = data[2];
  source.schemeCode = data[3];
  for (int k = 0; k < 3; ++k) source.writeCounts[k] = LeU32(data + 4 + 4 * k);
  // 12 MB of row values: one set of tables for every run, as the window
  // keeps them.
  static ArchiveTables tables;
  DecodeArchives(source, tables);
  return 0;
}
