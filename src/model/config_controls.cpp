// SPDX-License-Identifier: Apache-2.0
#include "model/config_controls.h"

#include "model/config_fields.h"
#include "model/config_tables.h"
#include "model/image_access.h"
#include "model/number_format.h"
#include "model/service_diagnostics.h"

namespace vudero {
namespace {

// When ItemText gives no text for the index, the value is returned as constructed, with neither
// the index nor the text set.
template <std::size_t N>
ControlValue ComboItem(const std::array<std::string_view, N>& items, long index) {
  ControlValue v;
  if (const auto text = ItemText(items, index)) {
    v.itemIndex = static_cast<int>(index);
    v.text = std::string(*text);
  }
  return v;
}

// The text is always the size in decimal, even when no list item matches it. itemCount limits the
// search, so Du1 sees only the first kDu1ItemCount items. If items repeat, the last match wins.
ControlValue DuCombo(std::int16_t size, std::size_t itemCount) {
  ControlValue v;
  v.text = std::to_string(size);
  for (std::size_t i = 0; i < itemCount; ++i) {
    if (kDuItems[i] == v.text) v.itemIndex = static_cast<int>(i);
  }
  return v;
}

ControlValue Checked(bool on) {
  ControlValue v;
  v.checked = on;
  return v;
}

}  // namespace

// Float fields ignore the scale. Integer fields are divided by it, and the bias is not taken off:
// a CutoffThreshold of 250 shows "0.25", and storing it again gives trunc(250.0001) = 250. The
// same text therefore reads as unchanged.
std::string NumericFieldText(const ConfigImageBytes& image, const NumericField& f) {
  const ImageReader r{image.data(), kConfigSize};
  double raw = 0;
  switch (f.type) {
    case FieldType::Float:
      return ShowShortest(r.f(f.address));
    case FieldType::U8:
      raw = r.u8(f.address);
      break;
    case FieldType::I16:
      raw = r.i16(f.address);
      break;
    case FieldType::U16:
      raw = r.u16(f.address);
      break;
    case FieldType::U32:
      raw = r.u32(f.address);
      break;
  }
  return ShowShortest(raw / f.scale);
}

ControlValues ConfigControls(const ConfigImageBytes& image) {
  const ConfigBlock c = DecodeConfig(image);
  ControlValues v;
  // Every named control of a field gets the same text, which keeps twin controls equal; an empty
  // second name is skipped.
  for (const NumericField* f : kNumericFields) {
    const std::string text = NumericFieldText(image, *f);
    for (const ControlName& name : f->controls) {
      if (!name.name.empty()) v[name].text = text;
    }
  }

  // The text is replaced by the decoded range. The index is set only when some list item equals
  // that text exactly, so an unlisted range shows as text alone.
  ControlValue range = ComboItem(kPressureRanges, -1);
  range.text = PressureRangeText(c.pressureRange);
  for (std::size_t i = 0; i < kPressureRanges.size(); ++i) {
    if (kPressureRanges[i] == range.text) range.itemIndex = static_cast<int>(i);
  }
  v[ctl::p_cfg] = range;

  // Both G2 mode controls get one value, so neither reads as an edit of the other.
  v[ctl::ModeG2] = v[ctl::ComboBoxModeG] = ComboItem(kG2Modes, c.g2Mode);
  v[ctl::Shema] = ComboItem(kSchemeNames, c.schemeCode);
  v[ctl::Du1] = DuCombo(c.du1Size, kDu1ItemCount);
  v[ctl::Du2] = DuCombo(c.du2Size, kDuItems.size());
  // Only bits 0..1 choose the item; the upper bits are not shown.
  v[ctl::TemperatureK0] = ComboItem(kSensorTypes, c.sensorType & 3);
  v[ctl::CB_Baud] = ComboItem(kBaudRates, c.baudIndex);

  for (const auto& row : kCoefficientRows) {
    const std::uint8_t byte = ImageU8(image.data(), kConfigSize, row.address);
    for (int n = 0; n < 3; ++n) {
      const int c = CoefficientOf(byte, n);
      // Coefficients run from -1 to 2. Subtracting kLowestCoefficient puts the lowest coefficient
      // at item 0.
      v[row.controls[static_cast<std::size_t>(n)]] = ComboItem(kCoefficientItems, c - kLowestCoefficient);
    }
  }
  // Only the first row's byte has a swap box; bit 6 of the other rows is not shown.
  v[kEnthalpySwapBox] = Checked((c.energyCoefM1 & 0x40) != 0);

  // Box n shows bit n - 1, so bits 12..15 of both masks have no box.
  for (int n = 1; n <= kFaultBoxCount; ++n) {
    const auto box = static_cast<std::size_t>(n - 1);
    v[ctl::kStopBoxes[box]] = Checked((c.stopMask >> (n - 1)) & 1);
    v[ctl::kRegistrationBoxes[box]] = Checked((c.registrationMask >> (n - 1)) & 1);
  }
  for (const auto& ch : kChannelBits) {
    v[ch.control] = Checked((c.channelMask >> ch.bit) & 1);
  }

  const ServiceDiagnostics d = DecodeServiceDiagnostics(image);
  v.merge(AdcGridCells(d.adcRegisters, d.i2cError));

  // A stored 5 shows as "4".
  v[ctl::Poverka].text = std::to_string(c.verificationTime - 1);
  return v;
}

// The values come from the full display fill, so each twin shows exactly what ConfigControls would
// put there.
ControlValues TwinControls(const ConfigImageBytes& image) {
  const ControlValues all = ConfigControls(image);
  ControlValues twins;
  // at() throws for a name that ConfigControls did not fill.
  const auto take = [&](const ControlName& name) { twins[name] = all.at(name); };
  for (const NumericField* f : kNumericFields) {
    // Fields with one control have no twin and are left out.
    if (f->controls[1].name.empty()) continue;
    for (const ControlName& name : f->controls) take(name);
  }
  take(ctl::ModeG2);
  take(ctl::ComboBoxModeG);
  return twins;
}

}  // namespace vudero
