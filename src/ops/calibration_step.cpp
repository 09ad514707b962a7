// SPDX-License-Identifier: Apache-2.0
#include "ops/calibration_step.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "model/config_layout.h"
#include "model/control_names.h"
#include "model/control_values.h"
#include "model/entry_captions.h"
#include "model/image_access.h"
#include "ops/control_parsing.h"
#include "ops/single_fields.h"

namespace vudero {
namespace {

constexpr int kFirstPointRow = 4, kLastPointRow = 11;
constexpr int kZeroOffsetRow = 12;
constexpr int kFirstChannelRow = 13, kLastChannelRow = 17;
constexpr const char* kNotFinite = "новый коэффициент - не конечное число";
// Column 4 of row 3 shows Ku in the device's fixed-point scale.
constexpr double kGainScale = 16777216 * 0.4;

// The coefficient of rows 13..17 (R1, R2, P1, P2, R3).
constexpr std::array<std::size_t, 5> kChannelCoefficients{addr::CalCoefficientR1, addr::CalCoefficientR2,
                                                          addr::CalCoefficientP1, addr::CalCoefficientP2,
                                                          addr::CalCoefficientR3};
// The zero offsets of resistance channels 1..3 (pairs 2..4).
constexpr std::array<std::size_t, 3> kZeroOffsets{addr::CalOffset1, addr::CalOffset2, addr::CalOffset3};

// A truncated value cut to the field's width, as the device's own
// arithmetic would wrap it. `value` is finite.
template <typename Unsigned>
Unsigned Truncated(double value) {
  constexpr double kRange = static_cast<double>(std::numeric_limits<Unsigned>::max()) + 1;
  return static_cast<Unsigned>(static_cast<std::int64_t>(std::fmod(std::trunc(value), kRange)));
}

// The checks that keep a step from writing what no sample supports; each
// refusal says which row and why, and nothing is written.
class Step {
 public:
  Step(ConfigImageBytes& image, const CalibrationStep& step) : image_(image), step_(step) {}

  [[noreturn]] void Refuse(const std::string& why) const {
    const std::string row = std::to_string(step_.row) + " «" +
                            std::string(kCalibrationRowNames[static_cast<std::size_t>(step_.row - 1)]) + "»";
    throw WriteRefused("Калибровка не записана: " + why + " (строка " + row + ")");
  }

  // The average of a pair that has samples.
  double Average(const CalibrationAverage& pair) const {
    if (pair.count == 0) Refuse("нет замеров для этой строки");
    const double average = pair.Value();
    if (!std::isfinite(average)) Refuse("среднее замеров - не число");
    return average;
  }
  // A number the step divides by.
  double Divisor(double value, const char* what) const {
    if (!std::isfinite(value)) Refuse(std::string(what) + " - не число");
    if (value == 0) Refuse(std::string(what) + " равно 0");
    return value;
  }
  double Reference() const {
    return GetDouble(step_.referenceText, CellKey(ctl::StringGridKlbr, 2, step_.row),
                     CellCaption(ctl::StringGridKlbr, 2, step_.row));
  }
  double G1Max() const { return Divisor(step_.g1Max, "значение G1max прибора"); }

  // The single to be written at A; refused when it would not be finite.
  float Single(double value) const {
    const auto single = static_cast<float>(value);
    if (!std::isfinite(single)) Refuse(kNotFinite);
    return single;
  }
  void Put(std::size_t A, float value) {
    if (!PutFiniteSingle(image_, A, value)) Refuse(kNotFinite);
  }
  float Stored(std::size_t A) const { return ImageFloat(image_.data(), kConfigSize, A); }

 private:
  ConfigImageBytes& image_;
  const CalibrationStep& step_;
};

}  // namespace

std::optional<double> ApplyCalibrationStep(ConfigImageBytes& image, const CalibrationStep& step,
                                           const CalibrationPairs& averages) {
  std::uint8_t* const img = image.data();
  Step s(image, step);
  const int row = step.row;
  if (row == 2) {
    const double average = s.Average(averages[0]);
    const auto zero = Truncated<std::uint16_t>(ImageI16(img, kConfigSize, addr::CalZero) + average);
    SetImageU16(img, kConfigSize, addr::CalZero, zero);
    return static_cast<std::int16_t>(zero);
  }
  if (row == 3) {
    const double average = s.Divisor(s.Average(averages[0]), "среднее замеров");
    const float gain = s.Single(s.Stored(addr::CalFactor) * s.Reference() / (s.G1Max() * average));
    s.Put(addr::CalFactor, gain);
    return gain * kGainScale;
  }
  if (row >= kFirstPointRow && row <= kLastPointRow) {
    // The device divides the reference point by the measured one.
    const float measured = s.Single(s.Average(averages[0]));
    s.Divisor(measured, "среднее замеров");
    const float point = s.Single(s.Reference() / s.G1Max());
    const auto offset = 4 * static_cast<std::size_t>(row);
    s.Put(addr::CalReferenceBase - offset, point);
    s.Put(addr::CalMeasuredBase - offset, measured);
    return double{point} / measured;
  }
  if (row == kZeroOffsetRow) {
    // A channel that gave no reading in range keeps its offset; with none
    // at all there is nothing to write.
    std::array<std::optional<double>, kZeroOffsets.size()> offsets;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      if (averages[i + 1].count != 0) offsets[i] = s.Average(averages[i + 1]);
    }
    if (std::none_of(offsets.begin(), offsets.end(), [](const auto& o) { return o.has_value(); })) {
      s.Refuse("нет замеров для этой строки");
    }
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      if (offsets[i]) SetImageU32(img, kConfigSize, kZeroOffsets[i], Truncated<std::uint32_t>(*offsets[i]));
    }
    return std::nullopt;
  }
  if (row >= kFirstChannelRow && row <= kLastChannelRow) {
    const std::size_t A = kChannelCoefficients[static_cast<std::size_t>(row - kFirstChannelRow)];
    const double average = s.Divisor(s.Average(averages[0]), "среднее замеров");
    const float coefficient = s.Single(s.Reference() * s.Stored(A) / average);
    s.Put(A, coefficient);
    return coefficient;
  }
  return std::nullopt;
}

}  // namespace vudero
