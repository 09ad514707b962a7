// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the archive span dialog holds and does, free of any window: the
// dialog mirrors these values in its sliders, spin edits and check boxes.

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

inline constexpr const char* kSelectReadModeCaption = "Выбор ";
inline constexpr std::array<const char*, 4> kSpanGroupCaptions{
    "Часовой архив, за последние N дней", "Суточный архив, за последние N дней", "Месячный архив, последних N записей",
    "Архив событий, N записей"};
inline constexpr const char* kSystemsGroupCaption = "Системы";
inline constexpr const char* kAllSystemsCaption = "все";

class SelectReadModeState {
 public:
  static constexpr int kSystems = 6;

  // A slider moved: its spin edit follows.
  void SliderChanged(int kind, std::int32_t value);
  // A spin edit changed: its slider follows with the value truncated.
  void SpinChanged(int kind, double value);

  // "все": every box takes the opposite of system 1's box.
  void ButtonAllClick();
  void SetSystem(int system, bool on) { systemOn_[system] = on; }

  // The span an indicator archive read uses, taken from the sliders.
  ArchiveSpanSettings CalcClick() const;

  std::int32_t Slider(int kind) const { return slider_[kind]; }
  double Spin(int kind) const { return spin_[kind]; }
  bool System(int system) const { return systemOn_[system]; }

 private:
  std::array<std::int32_t, 4> slider_{1, 0, 0, 0};
  std::array<double, 4> spin_{1, 0, 0, 0};
  std::array<bool, kSystems> systemOn_{true, false, false, false, false, false};
};

}  // namespace vudero
