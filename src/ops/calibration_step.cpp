#include "ops/calibration_step.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "model/config_layout.h"
#include "model/control_names.h"
#include "model/control_values.h"
#include "model/image_access.h"
#include "ops/control_parsing.h"

namespace vudero {
namespace {

constexpr int kFirstPointRow = 4, kLastPointRow = 11;
constexpr int kZeroOffsetRow = 12;
constexpr int kFirstChannelRow = 13, kLastChannelRow = 17;
// Column 4 of row 3 shows Ku in the device's fixed-point scale.
constexpr double kGainScale = 16777216 * 0.4;

// The coefficient of rows 13..17 (R1, R2, P1, P2, R3).
constexpr std::array<std::size_t, 5> kChannelCoefficients{
    addr::CalCoefficientR1, addr::CalCoefficientR2, addr::CalCoefficientP1,
    addr::CalCoefficientP2, addr::CalCoefficientR3};
// The zero offsets of resistance channels 1..3 (pairs 2..4).
constexpr std::array<std::size_t, 3> kZeroOffsets{addr::CalOffset1, addr::CalOffset2,
                                                  addr::CalOffset3};

// A truncated value cut to the field's width, as the device's own
// arithmetic would wrap it.
template <typename Unsigned>
Unsigned Truncated(double value) {
  constexpr double kRange = static_cast<double>(std::numeric_limits<Unsigned>::max()) + 1;
  return static_cast<Unsigned>(static_cast<std::int64_t>(std::fmod(std::trunc(value), kRange)));
}

double Reference(const CalibrationStep& step) {
  return GetDouble(step.referenceText, CellKey(ctl::StringGridKlbr, 2, step.row));
}

}  // namespace

std::optional<double> ApplyCalibrationStep(ConfigImageBytes& image, const CalibrationStep& step,
                                           const CalibrationPairs& averages) {
  std::uint8_t* const img = image.data();
  const double average = averages[0].Value();
  const int row = step.row;
  if (row == 2) {
    const auto zero = Truncated<std::uint16_t>(ImageI16(img, kConfigSize, addr::CalZero) + average);
    SetImageU16(img, kConfigSize, addr::CalZero, zero);
    return static_cast<std::int16_t>(zero);
  }
  if (row == 3) {
    const double gain = ImageFloat(img, kConfigSize, addr::CalFactor) * Reference(step) /
                        (double{step.g1Max} * average);
    SetImageFloat(img, kConfigSize, addr::CalFactor, static_cast<float>(gain));
    return static_cast<float>(gain) * kGainScale;
  }
  if (row >= kFirstPointRow && row <= kLastPointRow) {
    const auto point = static_cast<float>(Reference(step) / step.g1Max);
    const auto measured = static_cast<float>(average);
    const auto offset = static_cast<std::size_t>(4 * row);
    SetImageFloat(img, kConfigSize, addr::CalReferenceBase - offset, point);
    SetImageFloat(img, kConfigSize, addr::CalMeasuredBase - offset, measured);
    return double{point} / measured;
  }
  if (row == kZeroOffsetRow) {
    // A channel that gave no reading in range keeps its offset.
    for (std::size_t i = 0; i < kZeroOffsets.size(); ++i) {
      const CalibrationAverage& pair = averages[i + 1];
      if (pair.count == 0) continue;
      SetImageU32(img, kConfigSize, kZeroOffsets[i], Truncated<std::uint32_t>(pair.Value()));
    }
    return std::nullopt;
  }
  if (row >= kFirstChannelRow && row <= kLastChannelRow) {
    const std::size_t A = kChannelCoefficients[static_cast<std::size_t>(row - kFirstChannelRow)];
    const double coefficient = Reference(step) * ImageFloat(img, kConfigSize, A) / average;
    SetImageFloat(img, kConfigSize, A, static_cast<float>(coefficient));
    return static_cast<float>(coefficient);
  }
  return std::nullopt;
}

}  // namespace vudero
