// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which of an indicator's archive records the next archive read fetches:
// how many of the newest, per kind, and for which systems. The span dialog
// ("Выбор ", TSelectReadMode) and the command line's options both set it;
// the dialog mirrors the values in its sliders, spin edits and check boxes.

#include <array>
#include <cstdint>

#include "model/device_images.h"

namespace vudero {

// The four value pairs in ArchiveKind order: hourly (days), daily, monthly,
// events.
struct SpanLimits {
  std::int32_t maximum;
  std::int32_t step;
};
inline constexpr std::array<SpanLimits, 4> kSpanLimits{{{282, 1}, {1344, 1}, {1344, 1}, {8064, 6}}};

inline constexpr const char* kArchiveSpanDialogCaption = "Выбор ";
inline constexpr std::array<const char*, 4> kSpanGroupCaptions{
    "Часовой архив, за последние N дней", "Суточный архив, за последние N дней", "Месячный архив, последних N записей",
    "Архив событий, N записей"};
inline constexpr const char* kSystemsGroupCaption = "Системы";
inline constexpr const char* kAllSystemsCaption = "все";

class ArchiveSpanChoice {
 public:
  static constexpr int kSystems = 6;

  // A whole count (a slider moved): the typed count follows.
  void SetCount(int kind, std::int32_t value);
  // A typed count (a spin edit changed): the whole count follows, truncated.
  void SetTypedCount(int kind, double value);

  // ButtonAllClick ("все"): every system takes the opposite of system 1.
  void ToggleAllSystems();
  void SetSystem(int system, bool on) { systemOn_[system] = on; }

  // CalcClick: the span an indicator archive read uses, from the whole counts.
  ArchiveSpanSettings SpanToRead() const;

  std::int32_t Count(int kind) const { return count_[kind]; }
  double TypedCount(int kind) const { return typedCount_[kind]; }
  bool System(int system) const { return systemOn_[system]; }

 private:
  // Hourly: 1 day; nothing of the other kinds; system 1 alone.
  std::array<std::int32_t, 4> count_{1, 0, 0, 0};
  std::array<double, 4> typedCount_{1, 0, 0, 0};
  std::array<bool, kSystems> systemOn_{true, false, false, false, false, false};
};

}  // namespace vudero
