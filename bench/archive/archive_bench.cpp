// SPDX-License-Identifier: Apache-2.0
// Decoding speed of whole archives: a full indicator system (9472 records
// and 8448 events) and a full heat meter archive (2040 records and 4144
// events), reported per record.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "archive/archive_layout.h"
#include "archive/decode_archives.h"
#include "archive/record_fields.h"

namespace vudero {
namespace {

// Packs two decimal digits into one byte, tens in the high nibble: 23 gives 2*16+3, that is 0x23.
// Only values 0 to 99 fit.
std::uint8_t ToBcd(int v) { return static_cast<std::uint8_t>((v / 10) * 16 + v % 10); }

// Writes the value low byte first, so 0x01020304 is stored as 04 03 02 01.
void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Every record written, stamped, with growing totals, so that every cell
// of every row is decoded.
void FillArchive(std::vector<std::uint8_t>& store, const ArchiveLayout& layout) {
  // Shared by all three record areas, so each record's Number is one higher than the record before
  // it across the whole archive and does not restart in each area.
  std::uint32_t number = 0;
  // Areas 0 to 2 of the layout hold fixed-size records; area 3 holds the events filled below.
  for (int kind = 0; kind < 3; ++kind) {
    std::uint8_t* rec = store.data() + layout.starts[kind];
    for (std::size_t i = 0; i < layout.sizes[kind] / kRecordSize; ++i, rec += kRecordSize) {
      rec[record::Hour] = ToBcd(static_cast<int>(i % 24));
      // The day cycles 1 to 28, moving on every 24 records. The month moves on every 672 (24*28)
      // records. For example, record 700 gets day 1+(29%28)=2 and month 1+(1%12)=2.
      rec[record::Day] = ToBcd(static_cast<int>(1 + i / 24 % 28));
      rec[record::Month] = ToBcd(static_cast<int>(1 + i / 672 % 12));
      rec[record::Year] = 0x16;
      // Each total gets an integer part of i*3 and, four bytes after it, the float 0.125.
      for (std::size_t total : {record::M1, record::M2, record::V1, record::V2, record::Q}) {
        PutU32(rec + total, static_cast<std::uint32_t>(i * 3));
        const float fraction = 0.125f;
        std::memcpy(rec + total + 4, &fraction, sizeof fraction);
      }
      rec[record::T1] = 0x12;
      rec[record::T1 + 1] = 0x1A;
      PutU32(rec + record::Tall, static_cast<std::uint32_t>(i * 3600));
      PutU32(rec + record::Number, number++);
      rec[record::Faults] = 0x41;
    }
  }
  std::uint8_t* ev = store.data() + layout.starts[3];
  for (std::size_t i = 0; i < layout.sizes[3] / kEventRecordSize; ++i, ev += kEventRecordSize) {
    const std::uint8_t stamp[] = {0x30, 0x15, 0x12, 0x28, 0x02, 0x16};
    std::memcpy(ev, stamp, sizeof stamp);
    ev[event::Code] = static_cast<std::uint8_t>(i % 2 == 0 ? 0xFC : 0x45);  // -4 or an error list
    ev[event::Code + 1] = static_cast<std::uint8_t>(i % 2 == 0 ? 0xFF : 0x02);
  }
}

// Integer division counts whole records only; a partial record at the end of an area is not
// counted.
std::size_t RecordCount(const ArchiveLayout& layout) {
  return (layout.sizes[0] + layout.sizes[1] + layout.sizes[2]) / kRecordSize + layout.sizes[3] / kEventRecordSize;
}

void DecodeWhole(benchmark::State& state, bool indicator) {
  // Zero-filled, so bytes outside the layout's areas stay zero.
  std::vector<std::uint8_t> store(indicator ? kIndicatorArchiveBufferSize : kHeatArchiveSize, 0);
  ArchiveSource source;
  source.store = store.data();
  source.storeSize = store.size();
  source.layout = ArchiveLayoutOf(indicator, indicator ? 7 : 0);
  source.writeCounts = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  source.energyUnit = 1;
  FillArchive(store, source.layout);

  // Declared outside the loop, so every iteration decodes into the same object.
  ArchiveTables tables;
  for (auto _ : state) {
    // Keeping the result and clobbering memory stops the compiler from dropping the decode or its
    // writes to tables.
    benchmark::DoNotOptimize(DecodeArchives(source, tables));
    benchmark::ClobberMemory();
  }
  const auto records = static_cast<double>(RecordCount(source.layout));
  state.counters["records"] = records;
  // kIsIterationInvariantRate multiplies the count by the iterations and divides by the elapsed
  // time, giving records per second. kInvert turns that into seconds per record.
  state.counters["time_per_record"] =
      benchmark::Counter(records, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DecodeIndicatorSystem(benchmark::State& state) { DecodeWhole(state, true); }
void BM_DecodeHeatMeterArchive(benchmark::State& state) { DecodeWhole(state, false); }

BENCHMARK(BM_DecodeIndicatorSystem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeHeatMeterArchive)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vudero

BENCHMARK_MAIN();
