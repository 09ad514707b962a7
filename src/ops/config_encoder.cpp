// SPDX-License-Identifier: Apache-2.0
#include "ops/config_encoder.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "model/config_controls.h"
#include "model/config_fields.h"
#include "model/config_tables.h"
#include "model/entry_captions.h"
#include "model/image_access.h"
#include "model/number_format.h"
#include "ops/control_parsing.h"
#include "ops/service_commands.h"
#include "ops/single_fields.h"

namespace vudero {
namespace {

// Bit 15 of the scheme and Du fields, and of the verification time,
// tells the device the value was changed.
constexpr std::uint16_t kChangedMarker = 0x8000;
constexpr int kDefaultUpperRange = 20;  // mA

// What the refusal messages say the entries take.
constexpr std::string_view kPressureRangeAllowed = "нижняя и верхняя граница через «-», каждая от 0 до 255";
constexpr std::string_view kDuAllowed = "от 0 до 32767";
constexpr std::string_view kAdcCellAllowed = "шестнадцатеричное число от 00 до FF";
constexpr std::string_view kCoefficientAllowed = "-1, 0, 1 или 2";

// The six channel set-up bytes in image order (G1, t1, t2, P1, P2, t3),
// their value when on and the ChannelMask bit that switches them.
struct ChannelByte {
  std::size_t address;
  std::uint8_t onValue;
  int maskBit;
};
constexpr std::array<ChannelByte, 6> kChannelBytes{{{addr::SampleG1, 16, channel_bit::G1},
                                                    {addr::SampleT1, 16, channel_bit::T1},
                                                    {addr::SampleT2, 16, channel_bit::T2},
                                                    {addr::SampleP1, 8, channel_bit::P1},
                                                    {addr::SampleP2, 8, channel_bit::P2},
                                                    {addr::SampleT3, 16, channel_bit::T3}}};

// The bits of ChannelMask that a channel box owns.
constexpr std::uint16_t ChannelBoxBits() {
  std::uint16_t bits = 0;
  for (const auto& ch : kChannelBits) bits |= static_cast<std::uint16_t>(1u << ch.bit);
  return bits;
}

// Keeps `stored` outside `owned` and takes `value` inside it.
template <typename T>
T Merged(T stored, T owned, T value) {
  return static_cast<T>((stored & ~owned) | (value & owned));
}

// What an integer field takes, in the units its controls show.
std::string IntegerRange(const NumericField& f) {
  double lowest = 0, highest = 0;
  switch (f.type) {
    case FieldType::U8:
      highest = 0xFF;
      break;
    case FieldType::I16:
      lowest = -0x8000, highest = 0x7FFF;
      break;
    case FieldType::U16:
      highest = 0xFFFF;
      break;
    case FieldType::U32:
      highest = 0xFFFFFFFF;
      break;
    case FieldType::Float:
      break;
  }
  return "от " + ShowShortest(lowest / f.scale) + " до " + ShowShortest(highest / f.scale);
}

class Encoder {
 public:
  // `shownFrom` is the image the controls' texts were shown from: a
  // numeric field whose controls all still read so takes that image's
  // bytes (NaN payloads, infinities and -0.0 included, which no text
  // gives back). The other controls are compared with `image` as it is.
  Encoder(const ControlValues& controls, ConfigImageBytes& image, const ConfigImageBytes* shownFrom)
      : controls_(controls),
        stored_(image),
        shownFrom_(shownFrom ? *shownFrom : stored_),
        bytes_(image),
        image_(image.data()) {}

  // Every control in the writer's fixed order.
  void EncodeAll();

  const ControlValue* Find(const ControlName& name) const { return controls_.Find(name); }

  // The control when its text differs from the one shown for the stored
  // bytes, else nothing.
  const ControlValue* FindEdited(const ControlName& name) const {
    const ControlValue* v = Find(name);
    return v ? Edited(v, Shown().Find(name)) : nullptr;
  }
  const ControlValue* FindEditedCell(const ControlName& grid, int col, int row) const {
    const ControlValue* v = controls_.FindCell(grid, col, row);
    return v ? Edited(v, Shown().FindCell(grid, col, row)) : nullptr;
  }
  static const ControlValue* Edited(const ControlValue* v, const ControlValue* shown) {
    return shown && v->text == shown->text ? nullptr : v;
  }
  const ControlValues& Shown() const {
    if (!shown_) shown_ = ConfigControls(stored_);
    return *shown_;
  }

  std::uint8_t StoredU8(std::size_t address) const { return ImageU8(stored_.data(), kConfigSize, address); }
  std::uint16_t StoredU16(std::size_t address) const { return ImageU16(stored_.data(), kConfigSize, address); }

  [[noreturn]] void Fail(const ControlName& control, const std::string& text, std::string_view allowed) const {
    throw ConversionError(std::string(control.name), text, EntryCaption(control), allowed);
  }
  [[noreturn]] void FailCell(const ControlName& grid, int col, int row, const std::string& text,
                             std::string_view allowed) const {
    throw ConversionError(CellKey(grid, col, row), text, CellCaption(grid, col, row), allowed);
  }

  // Both controls of a field in order, so the second one's value is kept.
  // A control still showing the text of `shownFrom` is no edit.
  void Numeric(const NumericField& f) {
    const std::string shown = NumericFieldText(shownFrom_, f);
    bool present = false, edited = false;
    for (const ControlName& name : f.controls) {
      const ControlValue* v = name.name.empty() ? nullptr : Find(name);
      if (!v) continue;
      present = true;
      if (v->text == shown) continue;
      edited = true;
      StoreNumeric(f, name, v->text);
    }
    if (present && !edited) CopyField(f);
  }

  void CopyField(const NumericField& f) {
    const std::uint8_t* from = shownFrom_.data();
    std::uint8_t* to = image_;
    switch (f.type) {
      case FieldType::U8:
        SetImageU8(to, kConfigSize, f.address, ImageU8(from, kConfigSize, f.address));
        break;
      case FieldType::I16:
      case FieldType::U16:
        SetImageU16(to, kConfigSize, f.address, ImageU16(from, kConfigSize, f.address));
        break;
      case FieldType::Float:
      case FieldType::U32:
        SetImageU32(to, kConfigSize, f.address, ImageU32(from, kConfigSize, f.address));
        break;
    }
  }

  void StoreNumeric(const NumericField& f, const ControlName& name, const std::string& text) {
    if (f.type == FieldType::Float) {
      const std::optional<float> single = ParseSingle(text);
      if (!single || !PutFiniteSingle(bytes_, f.address, *single)) Fail(name, text, kSingleRange);
      return;
    }
    const std::optional<double> value = ParseDecimal(text);
    if (!value) Fail(name, text, IntegerRange(f));
    // The bias points away from zero so that a negative entry does not
    // creep one step towards zero on every write.
    const double whole = std::trunc(*value * f.scale + std::copysign(f.bias, *value));
    switch (f.type) {
      case FieldType::U8:
        SetImageU8(image_, kConfigSize, f.address, Checked<std::uint8_t>(whole, f, name, text));
        break;
      case FieldType::I16:
        SetImageU16(image_, kConfigSize, f.address,
                    static_cast<std::uint16_t>(Checked<std::int16_t>(whole, f, name, text)));
        break;
      case FieldType::U16:
        SetImageU16(image_, kConfigSize, f.address, Checked<std::uint16_t>(whole, f, name, text));
        break;
      case FieldType::U32:
        SetImageU32(image_, kConfigSize, f.address, Checked<std::uint32_t>(whole, f, name, text));
        break;
      case FieldType::Float:
        break;
    }
  }

  // A value that does not fit the field would be stored wrapped around.
  template <typename T>
  T Checked(double whole, const NumericField& f, const ControlName& name, const std::string& text) const {
    if (whole < static_cast<double>(std::numeric_limits<T>::min()) ||
        whole > static_cast<double>(std::numeric_limits<T>::max())) {
      Fail(name, text, IntegerRange(f));
    }
    return static_cast<T>(whole);
  }

  void PressureRange() {
    const ControlValue* v = FindEdited(ctl::p_cfg);
    if (!v) return;
    const auto range = ParsePressureRange(v->text);
    if (!range) Fail(ctl::p_cfg, v->text, kPressureRangeAllowed);
    SetImageU16(image_, kConfigSize, addr::PressureRange, *range);
  }

  // A list that shows no item (the device holds a value the list does not
  // know) leaves its field as stored: writing all ones there would change a
  // setting the user never touched.
  const ControlValue* FindSelected(const ControlName& name) {
    const ControlValue* v = Find(name);
    return v && v->itemIndex >= 0 ? v : nullptr;
  }

  // A list still showing the stored item was not chosen anew: with two
  // lists on one field, the one the user changed is the one written.
  const ControlValue* FindChosen(const ControlName& name) {
    const ControlValue* v = FindSelected(name);
    const ControlValue* shown = v ? Shown().Find(name) : nullptr;
    return shown && shown->itemIndex == v->itemIndex ? nullptr : v;
  }

  // Item index into the field's low byte(s).
  void ItemIndex8(const ControlName& name, std::size_t address) {
    if (const ControlValue* v = FindChosen(name)) {
      SetImageU8(image_, kConfigSize, address, static_cast<std::uint8_t>(v->itemIndex));
    }
  }
  void ItemIndex16(const ControlName& name, std::size_t address) {
    if (const ControlValue* v = FindChosen(name)) {
      SetImageU16(image_, kConfigSize, address, static_cast<std::uint16_t>(v->itemIndex));
    }
  }

  void Scheme() {
    const ControlValue* v = FindSelected(ctl::Shema);
    if (!v) return;
    if (v->itemIndex == ImageU16(image_, kConfigSize, addr::SchemeCode)) return;
    SetImageU16(image_, kConfigSize, addr::SchemeCode, static_cast<std::uint16_t>(v->itemIndex | kChangedMarker));
  }

  // The Du text as a number; a text that is none keeps the stored size.
  void Du(const ControlName& name, std::size_t address) {
    const ControlValue* v = Find(name);
    if (!v) return;
    const std::int16_t stored = ImageI16(image_, kConfigSize, address);
    const long long size = ParseInteger(v->text).value_or(stored);
    if (size == stored) return;
    // Bit 15 is the change marker, so the size itself must stay below it.
    if (size < 0 || size >= kChangedMarker) Fail(name, v->text, kDuAllowed);
    SetImageU16(image_, kConfigSize, address, static_cast<std::uint16_t>(size | kChangedMarker));
  }

  void SensorType() {
    if (const ControlValue* v = FindSelected(ctl::TemperatureK0)) {
      SetImageU16(image_, kConfigSize, addr::SensorTypeWord,
                  Merged(StoredU16(addr::SensorTypeWord), kSensorTypeBits, static_cast<std::uint16_t>(v->itemIndex)));
    }
  }

  // A coefficient is one of the list's values; a list showing none keeps
  // the stored one.
  void Coefficients(const CoefficientRow& row, bool withSwap) {
    std::uint8_t owned = 0, byte = 0;
    for (int n = 0; n < 3; ++n) {
      const ControlName& name = row.controls[static_cast<std::size_t>(n)];
      const ControlValue* v = Find(name);
      if (!v || v->text.empty()) continue;
      const std::optional<long long> value = ParseInteger(v->text);
      if (!value || *value < kLowestCoefficient || *value > kHighestCoefficient) {
        Fail(name, v->text, kCoefficientAllowed);
      }
      owned |= SetCoefficient(-1, n);
      byte |= SetCoefficient(static_cast<int>(*value), n);
    }
    if (withSwap) {
      if (const ControlValue* v = Find(kEnthalpySwapBox)) {
        owned |= kEnthalpySwapBit;
        if (v->checked) byte |= kEnthalpySwapBit;
      }
    }
    if (owned) SetImageU8(image_, kConfigSize, row.address, Merged(StoredU8(row.address), owned, byte));
  }

  void FaultMask(const std::array<ControlName, kFaultBoxCount>& boxes, std::size_t address) {
    bool any = false;
    std::uint16_t mask = 0;
    for (int n = 1; n <= kFaultBoxCount; ++n) {
      if (const ControlValue* v = Find(boxes[static_cast<std::size_t>(n - 1)])) {
        any = true;
        if (v->checked) mask |= static_cast<std::uint16_t>(1u << (n - 1));
      }
    }
    if (any) SetImageU16(image_, kConfigSize, address, Merged(StoredU16(address), kFaultBoxBits, mask));
  }

  void Channels() {
    bool any = false;
    std::uint16_t mask = 0;
    for (const auto& ch : kChannelBits) {
      if (const ControlValue* v = Find(ch.control)) {
        any = true;
        if (v->checked) mask |= static_cast<std::uint16_t>(1u << ch.bit);
      }
    }
    if (!any) return;
    const std::uint16_t stored = StoredU16(addr::ChannelMask);
    mask = Merged(stored, ChannelBoxBits(), mask);
    if (mask == stored) return;
    SetImageU16(image_, kConfigSize, addr::ChannelMask, mask);
    for (const auto& b : kChannelBytes) {
      const bool on = (mask >> b.maskBit) & 1;
      SetImageU8(image_, kConfigSize, b.address, on ? b.onValue : 0);
    }
  }

  void AdcRegisters() {
    for (int row = kAdcWriteFirstRow; row <= kAdcWriteLastRow; ++row) {
      const ControlValue* v = FindEditedCell(kAdcGridName, kAdcWriteColumn, row);
      if (!v || v->text.empty()) continue;
      const auto value = ParseHex(v->text);
      if (!value || *value > 0xFF) FailCell(kAdcGridName, kAdcWriteColumn, row, v->text, kAdcCellAllowed);
      SetImageU8(image_, kConfigSize, addr::AdcRegisterLast - 14 - static_cast<std::size_t>(row),
                 static_cast<std::uint8_t>(*value));
    }
  }

  // Only an edited time is written, and only above one second: the device
  // reads the marker as the start of a verification run, so a write that
  // merely passes the shown time back must not start one.
  void VerificationTime() {
    const ControlValue* v = FindEdited(ctl::Poverka);
    if (!v) return;
    if (const auto word = VerificationWord(v->text, VerificationRun::Heat)) {
      SetImageU16(image_, kConfigSize, addr::VerificationTime, *word);
    }
  }

 private:
  const ControlValues& controls_;
  const ConfigImageBytes stored_;               // the image before this encoding
  const ConfigImageBytes& shownFrom_;           // the numeric fields' texts came from it
  mutable std::optional<ControlValues> shown_;  // the controls as shown for stored_
  ConfigImageBytes& bytes_;
  std::uint8_t* image_;
};

}  // namespace

std::optional<std::uint16_t> ParsePressureRange(std::string_view text) {
  const auto dash = text.find('-');
  const std::string_view lowText = text.substr(0, dash);
  long long high = kDefaultUpperRange;
  if (dash != std::string_view::npos) {
    high = ParseInteger(text.substr(dash + 1)).value_or(kDefaultUpperRange);
  }
  const long long low = ParseInteger(lowText).value_or(0);
  if (low < 0 || low > 0xFF || high < 0 || high > 0xFF) return std::nullopt;
  return static_cast<std::uint16_t>(high << 8 | low);
}

void EncodeConfig(const ControlValues& controls, ConfigImageBytes& image) {
  Encoder e(controls, image, nullptr);
  e.EncodeAll();
}

void EncodeConfig(const ControlValues& controls, ConfigImageBytes& image, const ConfigImageBytes& shownFrom) {
  Encoder e(controls, image, &shownFrom);
  e.EncodeAll();
}

void Encoder::EncodeAll() {
  Encoder& e = *this;
  e.Numeric(field::DebugValue);  // 1
  e.Numeric(field::TestF1Out);
  e.Numeric(field::P1Max10);
  e.Numeric(field::P2Max10);
  e.PressureRange();  // 5
  e.Numeric(field::DTMin10);
  e.Numeric(field::G1MaxFlow);
  e.Numeric(field::G1UMax);
  e.Numeric(field::G1UMin);
  e.Numeric(field::F1Max);  // 10
  e.Numeric(field::Ki1);
  e.Numeric(field::CutoffThreshold);
  e.Numeric(field::G2MaxFlow);
  e.Numeric(field::G2UMax);
  e.Numeric(field::F2Max);  // 15
  e.Numeric(field::Ki2);
  e.Numeric(field::G2UMin);
  e.ItemIndex8(ctl::ModeG2, addr::G2Mode);
  e.ItemIndex8(ctl::ComboBoxModeG, addr::G2Mode);
  e.Scheme();
  e.Du(ctl::Du1, addr::Du1Size);  // 20
  e.Du(ctl::Du2, addr::Du2Size);
  e.SensorType();
  e.Numeric(field::G1Set);
  e.Numeric(field::G2Set);
  e.Numeric(field::T1Set);  // 25
  e.Numeric(field::T2Set);
  e.Numeric(field::T3Set);
  e.Numeric(field::P1Set);
  e.Numeric(field::P2Set);
  e.Numeric(field::P3Set);  // 30
  e.Numeric(field::ContractT1);
  e.Numeric(field::ContractT2);
  e.Numeric(field::ContractP1);
  e.Numeric(field::ContractP2);
  e.Coefficients(kCoefficientRows[0], true);  // 35
  e.Coefficients(kCoefficientRows[1], false);
  e.Coefficients(kCoefficientRows[2], false);
  e.Coefficients(kCoefficientRows[3], false);
  e.FaultMask(ctl::kStopBoxes, addr::StopMask);
  e.FaultMask(ctl::kRegistrationBoxes, addr::RegistrationMask);  // 40
  e.Channels();
  e.AdcRegisters();
  e.Numeric(field::SerialNumber);
  e.VerificationTime();
  e.ItemIndex16(ctl::CB_Baud, addr::BaudIndex);  // 45
}

}  // namespace vudero
