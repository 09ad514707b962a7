// SPDX-License-Identifier: Apache-2.0
#include "ops/config_encoder.h"

#include <gtest/gtest.h>

#include <limits>

#include "../model/device_memory_fixture.h"
#include "model/config_controls.h"
#include "model/image_access.h"
#include "ops/control_parsing.h"

namespace vudero {
namespace {

using Memory = testing::DeviceMemory<kConfigSize>;

// A configured device as a read leaves it.
ConfigImageBytes ConfiguredImage() {
  // Every field a control shows is given a value here, so ConfigControls of this image fills each
  // control from real bytes.
  Memory m;
  m.U8(508, 0x46).U8(509, 0x24).U8(510, 0x3F).U8(511, 0x01);
  m.F(512, 12.5f).F(516, 0.6f).F(520, 90.0f).F(524, 4.0f).F(528, 0.4f).F(532, 70.0f);
  m.F(536, 5.0f).F(540, 0.1f).U16(552, 80).U16(554, 40).U16(556, 5);
  m.F(590, 104.0f).F(594, 102.5f).F(598, 160.0f).F(602, 60.0f).F(606, 2.0f).F(610, 4.0f);
  m.U16(614, 1000).U16(616, 500).F(618, 0.1f).F(622, 10.0f).U8(627, 1).U16(628, 250);
  m.U32(630, 4000000000u).U16(634, 2).U16(654, 23).U16(656, 1).U16(658, 0x2FF).U16(660, 25);
  m.U8(662, 16).U8(663, 8).U8(664, 8).U8(665, 16).U8(666, 16).U8(667, 16);
  m.U16(748, 0x1404).U8(750, 16).U8(751, 25).U16(762, 0x0FFF).U16(764, 0x0801).U8(767, 2);
  m.F(830, 0.6f).F(834, 0.3f).F(838, 95.0f).F(842, 70.0f).F(1118, -1.25f);
  // ADC registers r sit at 151 - r, each holding its own value 0x40 + r.
  for (std::size_t r = 0; r < 32; ++r) m.U8(151 - r, static_cast<std::uint8_t>(0x40 + r));
  // Bytes no control shows stay as they are.
  m.F(0, 12.5f).U32(298, 0xD001).U8(567, 0x24);
  return m.Image();
}

// Reads a two-byte field by its device address rather than by image index.
std::uint16_t U16At(const ConfigImageBytes& image, std::size_t A) { return ImageU16(image.data(), kConfigSize, A); }

// The indices of the image bytes that differ.
std::vector<std::size_t> ChangedBytes(const ConfigImageBytes& before, const ConfigImageBytes& after) {
  std::vector<std::size_t> changed;
  for (std::size_t k = 0; k < kConfigSize; ++k) {
    if (before[k] != after[k]) changed.push_back(k);
  }
  return changed;
}

class EncodeConfigTest : public ::testing::Test {
 protected:
  // Each test gets a fresh base and the controls ConfigControls shows for it, then edits controls
  // and compares the encoded copy with base.
  ConfigImageBytes base = ConfiguredImage();
  ControlValues controls = ConfigControls(base);

  // Encodes the controls into a copy of the base image.
  ConfigImageBytes Encoded() const {
    ConfigImageBytes image = base;
    EncodeConfig(controls, image);
    return image;
  }
};

TEST_F(EncodeConfigTest, UnchangedControlsChangeNothing) {
  // Controls that still show base must write no byte at all.
  EXPECT_EQ(ChangedBytes(base, Encoded()), std::vector<std::size_t>{});
}

TEST_F(EncodeConfigTest, G1MaxChangesOnlyItsFourBytes) {
  // Both twins carry the same text, so only the four bytes of 598 change: image 1122 - 598 - 4 =
  // 520..523.
  controls[ctl::RxSpinEditG1max].text = "123.456";
  controls[ctl::RxSpinG1_max].text = "123.456";
  const ConfigImageBytes image = Encoded();
  EXPECT_EQ(ChangedBytes(base, image), (std::vector<std::size_t>{520, 521, 522, 523}));
  EXPECT_EQ(ImageFloat(image.data(), kConfigSize, 598), 123.456f);
}

TEST_F(EncodeConfigTest, ConfigurationPageControlOverwritesTheServicePage) {
  // With both twins edited, the configuration page control is stored after the service page one,
  // so 222 is what remains.
  controls[ctl::RxSpinG1_max].text = "111";     // service page, stored first
  controls[ctl::RxSpinEditG1max].text = "222";  // configuration page, kept
  EXPECT_EQ(ImageFloat(Encoded().data(), kConfigSize, 598), 222.0f);

  controls.erase(ctl::RxSpinEditG1max);  // alone, the service page's value lands
  EXPECT_EQ(ImageFloat(Encoded().data(), kConfigSize, 598), 111.0f);
}

// A field with two controls takes the one the user changed, whichever
// page it is on; the other still shows the stored value.
TEST_F(EncodeConfigTest, TheEditedTwinIsTheOneWritten) {
  struct Case {
    ControlName edited;
    ControlName untouched;
  };
  // Each twin is edited in turn while the other still shows the stored 1. The edited one wins
  // whichever of the two is stored later.
  for (const Case& c : {Case{ctl::ModeG2, ctl::ComboBoxModeG}, Case{ctl::ComboBoxModeG, ctl::ModeG2}}) {
    SCOPED_TRACE(c.edited.name);
    controls = ConfigControls(base);  // "частотн." (1) in both
    controls[c.edited].itemIndex = 2;
    EXPECT_EQ(ImageU8(Encoded().data(), kConfigSize, 627), 2);
  }
  controls = ConfigControls(base);
  controls[ctl::RxSpinG1_max].text = "75.5";  // service page only
  EXPECT_EQ(ImageFloat(Encoded().data(), kConfigSize, 598), 75.5f);
}

TEST_F(EncodeConfigTest, ScaledAndTruncatedFields) {
  const struct {
    ControlName control;
    const char* text;
    std::size_t address;
    int width;
    std::uint32_t stored;
  } cases[] = {
      {ctl::RxSpinthreshold, "0.025", 660, 2, 25},
      {ctl::RxSpinthreshold, "0.0299", 660, 2, 29},
      {ctl::RxSpinPmax0, "1.6", 751, 1, 16},
      {ctl::RxSpinPmax1, "2.55", 750, 1, 25},
      {ctl::dTmin, "2.39", 654, 2, 23},
      {ctl::dTmin, "-1.5", 654, 2, 0xFFF1},
      {ctl::RxSpinTestF1out, "1000.9", 628, 2, 1000},
      {ctl::RxSpinEditF2max, " +65535 ", 616, 2, 65535},
      {ctl::SerialN, "4294967295", 630, 4, 4294967295u},
  };
  for (const auto& c : cases) {
    ControlValues one = controls;
    one[c.control].text = c.text;
    ConfigImageBytes image = base;
    EncodeConfig(one, image);
    // The field's width picks the reader, so the stored value is compared without sign extension.
    const std::uint32_t got = c.width == 1   ? ImageU8(image.data(), kConfigSize, c.address)
                              : c.width == 2 ? ImageU16(image.data(), kConfigSize, c.address)
                                             : ImageU32(image.data(), kConfigSize, c.address);
    EXPECT_EQ(got, c.stored) << c.control.name << " = " << c.text;
  }
}

// Every value a scaled field can hold survives display and encoding.
TEST(EncodeConfig, ScaledFieldsRoundTripThroughTheirTexts) {
  const struct {
    const NumericField& field;
    int lowest, highest;
  } fields[] = {{field::DTMin10, -32768, 32767}, {field::CutoffThreshold, -32768, 32767}, {field::P1Max10, 0, 255}};
  // Walks every raw value of each field: 65536 for each 16-bit field and 256 for P1max.
  for (const auto& f : fields) {
    for (int raw = f.lowest; raw <= f.highest; ++raw) {
      ConfigImageBytes image{};
      if (f.field.type == FieldType::U8) {
        SetImageU8(image.data(), kConfigSize, f.field.address, static_cast<std::uint8_t>(raw));
      } else {
        SetImageU16(image.data(), kConfigSize, f.field.address, static_cast<std::uint16_t>(raw));
      }
      const ConfigImageBytes before = image;
      ControlValues one;
      // The control gets exactly the text the display makes of this raw value.
      one[f.field.controls[0]].text = NumericFieldText(image, f.field);
      // Into an image holding another value, so the text counts as an edit.
      image[kConfigSize - 1 - f.field.address] ^= 0x55;
      EncodeConfig(one, image);
      // For a 16-bit field the flipped byte is the high one, at the field's own device address.
      // Encoding the displayed text must restore every bit.
      ASSERT_EQ(image, before) << f.field.controls[0].name << " raw " << raw << " shown as "
                               << one.begin()->second.text;
    }
  }
}

// A changed value is stored with bit 15 set: Du1 50 gives 0x8032, scheme 4 gives 0x8004,
// verification 600 gives 0x8258, and 2.7 gives 0x8002. A value equal to the stored one keeps the
// plain word. A Du1 text that is not a number keeps 80 with no error.
TEST_F(EncodeConfigTest, ChangeMarkersOnlyOnChange) {
  const struct {
    ControlName control;
    const char* text;
    int itemIndex;
    std::size_t address;
    std::uint16_t stored;
  } cases[] = {
      {ctl::Du1, "80", -1, 552, 80},                                           // the value already there: no marker
      {ctl::Du1, "50", 3, 552, 0x8032},       {ctl::Du1, "abc", -1, 552, 80},  // not a number: keeps the stored size
      {ctl::Du2, "300", 7, 554, 0x812C},      {ctl::Shema, "", 5, 556, 5},
      {ctl::Shema, "", 4, 556, 0x8004},       {ctl::Shema, "", -1, 556, 5},  // no item shown: the stored scheme stays
      {ctl::Poverka, "1", -1, 656, 1},        {ctl::Poverka, "0", -1, 656, 1},
      {ctl::Poverka, "600", -1, 656, 0x8258}, {ctl::Poverka, "2.7", -1, 656, 0x8002},
  };
  for (const auto& c : cases) {
    ControlValues one = controls;
    one[c.control].text = c.text;
    // Each case starts from the fixture's controls and sets both text and item index of one
    // control, so only that control differs.
    one[c.control].itemIndex = c.itemIndex;
    ConfigImageBytes image = base;
    EncodeConfig(one, image);
    EXPECT_EQ(U16At(image, c.address), c.stored) << c.control.name << " = " << c.text;
  }
}

TEST_F(EncodeConfigTest, ListShowingNoItemKeepsItsField) {
  controls[ctl::ModeG2].itemIndex = 2;
  controls[ctl::ComboBoxModeG].itemIndex = -1;  // stored second: ModeG2's value stays
  controls[ctl::CB_Baud].itemIndex = -1;
  controls[ctl::TemperatureK0].itemIndex = -1;
  controls[ctl::Qcfg1_1] = ControlValue{};          // a coefficient list showing nothing
  // Base is changed after the controls were built, so only an empty coefficient list can be tested
  // here. The other coefficient controls still match, since 0x46 and 0x47 differ only in bit 0.
  SetImageU8(base.data(), kConfigSize, 508, 0x47);  // h1 stored 3 (-1)
  const ConfigImageBytes image = Encoded();
  EXPECT_EQ(ImageU8(image.data(), kConfigSize, 508), 0x47);
  EXPECT_EQ(ImageU8(image.data(), kConfigSize, 627), 2);
  // Baud at 634 and sensor type at 766 keep base's words when their lists show no item.
  EXPECT_EQ(U16At(image, 634), U16At(base, 634));
  EXPECT_EQ(U16At(image, 766), U16At(base, 766));
}

// An edit changes the bits its controls own; the bits no control shows
// stay as the device holds them.
TEST_F(EncodeConfigTest, EditsKeepTheBitsNoControlOwns) {
  // Sensor type 0x5AFE set to index 1 gives 0x5AFD, changing only the low two bits. Row 2
  // coefficient 3 set to -1 writes 3 into bits 4..5, so 0xC0 becomes 0xF0. Clearing G1 clears bit
  // 6 of the channel mask, so 0xFDFF becomes 0xFDBF.
  const struct {
    const char* what;
    std::size_t address;
    int width;
    std::uint16_t stored;
    void (*edit)(ControlValues&);
    std::uint16_t written;
  } cases[] = {
      {"sensor type: upper bits and the byte above", 766, 2, 0x5AFE,
       [](ControlValues& v) { v[ctl::TemperatureK0].itemIndex = 1; }, 0x5AFD},
      {"energy row 1: bit 7", 508, 1, 0x80, [](ControlValues& v) { v[ctl::Qcfg1_1].text = "1"; }, 0x81},
      {"energy row 2: bits 6 and 7", 509, 1, 0xC0, [](ControlValues& v) { v[ctl::Qcfg2_3].text = "-1"; }, 0xF0},
      {"stop mask: bits 12..15", 762, 2, 0xA000, [](ControlValues& v) { v[ctl::CheckErr1].checked = true; }, 0xA001},
      {"registration mask: bits 12..15", 764, 2, 0xF0FF, [](ControlValues& v) { v[ctl::CheckRegE12].checked = true; },
       0xF8FF},
      {"channel mask: bits 8 and 10..15", 658, 2, 0xFDFF, [](ControlValues& v) { v[ctl::CheckBoxG1].checked = false; },
       0xFDBF},
  };
  for (const auto& c : cases) {
    ConfigImageBytes image = base;
    if (c.width == 1) {
      SetImageU8(image.data(), kConfigSize, c.address, static_cast<std::uint8_t>(c.stored));
    } else {
      SetImageU16(image.data(), kConfigSize, c.address, c.stored);
    }
    const ConfigImageBytes stored = image;
    // The controls come from the modified image, so the first encode shows that unchanged controls
    // keep those extra bits.
    ControlValues edited = ConfigControls(image);
    EncodeConfig(edited, image);
    EXPECT_EQ(image, stored) << c.what << ": unchanged controls";
    c.edit(edited);
    EncodeConfig(edited, image);
    const std::uint16_t got = c.width == 1 ? ImageU8(image.data(), kConfigSize, c.address) : U16At(image, c.address);
    EXPECT_EQ(got, c.written) << c.what;
  }
}

// A control that still shows what the display made of the stored bytes
// leaves them as they are, even where no text could give them back.
TEST_F(EncodeConfigTest, UnchangedControlsKeepBytesNoTextGivesBack) {
  const struct {
    const char* what;
    std::size_t address;
    std::uint32_t bits;  // 32 bits at `address`
  } cases[] = {
      {"quiet NaN with a payload", 598, 0x7FC12345}, {"signalling NaN", 602, 0x7F800001}, {"infinity", 590, 0x7F800000},
      {"minus infinity", 1118, 0xFF800000},          {"minus zero", 618, 0x80000000},     {"denormal", 512, 0x00000001},
  };
  // Each case puts an unusual single at one real field and encodes the controls shown for that
  // image; no byte may move.
  for (const auto& c : cases) {
    ConfigImageBytes image = base;
    SetImageU32(image.data(), kConfigSize, c.address, c.bits);
    const ConfigImageBytes stored = image;
    EncodeConfig(ConfigControls(image), image);
    EXPECT_EQ(ChangedBytes(stored, image), std::vector<std::size_t>{}) << c.what;
  }
  // The verification time shows as the stored word - 1; passing that back
  // starts no run and keeps a run's markers.
  for (const std::uint16_t word : {std::uint16_t{5}, std::uint16_t{0xC12C}, std::uint16_t{0x812C}}) {
    ConfigImageBytes image = base;
    SetImageU16(image.data(), kConfigSize, 656, word);
    EncodeConfig(ConfigControls(image), image);
    EXPECT_EQ(U16At(image, 656), word);
  }
}

TEST_F(EncodeConfigTest, EditedNonFiniteFieldTakesTheNewValue) {
  SetImageU32(base.data(), kConfigSize, 598,
              0x7FC00000);  // G1max NaN, shown "NAN"
  controls = ConfigControls(base);
  ASSERT_EQ(controls.at(ctl::RxSpinEditG1max).text, "NAN");
  // Once edited, the non-finite field takes the parsed value like any other.
  controls[ctl::RxSpinEditG1max].text = "60";
  EXPECT_EQ(ImageFloat(Encoded().data(), kConfigSize, 598), 60.0f);
}

// The low number goes in the low byte and the high number in the high byte, so "4-20" is 0x1404. A
// missing or unreadable low part becomes 0 and a high part 20, giving 0x1400 for "" and 0x1410 for
// "16". A part over 255 refuses the text.
TEST(ParsePressureRange, Texts) {
  const struct {
    const char* text;
    std::optional<std::uint16_t> field;
  } cases[] = {
      {"4-20", 0x1404}, {"0-5", 0x0500}, {"0-20", 0x1400},        {"", 0x1400},          {"16", 0x1410}, {"4-", 0x1404},
      {"x-y", 0x1400},  {"-5", 0x0500},  {"4-300", std::nullopt}, {"256", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParsePressureRange(c.text), c.field) << c.text;
}

TEST_F(EncodeConfigTest, PressureRangeAndAdcCells) {
  controls[ctl::p_cfg].text = "0-5";
  // Cell (3, 3) shows register 17, which is device 151 - 17 = 134, image 1122 - 134 - 1 = 987.
  controls.Cell(ctl::StringGridAD, 3, 3).text = "1F";
  controls.Cell(ctl::StringGridAD, 3, 4).text = "";  // empty: byte kept
  const ConfigImageBytes image = Encoded();
  EXPECT_EQ(U16At(image, 748), 0x0500);
  EXPECT_EQ(image[987], 0x1F);
  EXPECT_EQ(ImageU8(image.data(), kConfigSize, 134), 0x1F);
  EXPECT_EQ(image[988], base[988]);
  // 372..373 is the range word at 748, since 1122 - 748 - 2 = 372.
  EXPECT_EQ(ChangedBytes(base, image), (std::vector<std::size_t>{372, 373, 987}));
}

// Row 2's coefficients -1, 0, 2 pack two bits each from bit 0: 3 | 0 << 2 | 2 << 4 = 0x23.
// SetG1obr is bit 6 of 508, so 0x46 becomes 0x06. CheckErr12 is bit 11 of the stop mask, so 0x0FFF
// becomes 0x07FF. CheckRegE5 is bit 4 of the registration mask, so 0x0801 becomes 0x0811.
TEST_F(EncodeConfigTest, EnergyCoefficientsAndMasks) {
  controls[ctl::Qcfg2_1].text = "-1";
  controls[ctl::Qcfg2_2].text = "0";
  controls[ctl::Qcfg2_3].text = "2";
  controls[ctl::SetG1obr].checked = false;
  controls[ctl::CheckErr12].checked = false;
  controls[ctl::CheckRegE5].checked = true;
  const ConfigImageBytes image = Encoded();
  EXPECT_EQ(ImageU8(image.data(), kConfigSize, 509), 0x23);
  EXPECT_EQ(ImageU8(image.data(), kConfigSize, 508), 0x06);
  EXPECT_EQ(U16At(image, 762), 0x07FF);
  EXPECT_EQ(U16At(image, 764), 0x0811);
}

TEST_F(EncodeConfigTest, ChannelMaskAndChannelBytes) {
  // Every channel on, bytes set to values the mask change must overwrite.
  Memory m;
  m.U16(658, 0x2FF);
  for (std::size_t A = 662; A <= 667; ++A) m.U8(A, 0x55);
  base = m.Image();
  controls = ConfigControls(base);
  // With the mask unchanged the 0x55 bytes stay, so the channel bytes are rewritten only when the
  // mask changes.
  EXPECT_EQ(ChangedBytes(base, Encoded()), std::vector<std::size_t>{}) << "same mask: nothing";

  controls[ctl::CheckBoxG1].checked = false;
  const ConfigImageBytes image = Encoded();
  // Clearing G1 clears bit 6: 0x2FF becomes 0x2BF.
  EXPECT_EQ(U16At(image, 658), 0x2BF);
  // Image bytes 454..459 are device 667 down to 662. All six are rewritten from the mask, G1's
  // byte at 667 to 0 and the rest to 16, 16, 8, 8, 16, replacing 0x55.
  const std::vector<std::uint8_t> channelBytes(image.begin() + 454, image.begin() + 460);
  EXPECT_EQ(channelBytes, (std::vector<std::uint8_t>{0, 16, 16, 8, 8, 16}));

  controls[ctl::CheckBoxG1].checked = true;
  controls[ctl::CheckBoxT3].checked = false;
  controls[ctl::CheckBoxP2].checked = false;
  const ConfigImageBytes other = Encoded();
  // Clearing T3 and P2 clears bits 2 and 4 (0x2EB) and zeroes device bytes 663 and 662, while G1's
  // byte returns to 16.
  EXPECT_EQ(U16At(other, 658), 0x2EB);
  const std::vector<std::uint8_t> otherBytes(other.begin() + 454, other.begin() + 460);
  EXPECT_EQ(otherBytes, (std::vector<std::uint8_t>{16, 16, 16, 8, 0, 0}));
}

// A refused text stops the encoding; the message names the field as the
// window captions it and says what the field takes.
TEST_F(EncodeConfigTest, BadTextStopsWithTheFieldNamedAndEarlierFieldsKept) {
  const struct {
    ControlName control;
    const char* text;
    const char* caption;
    const char* allowed;
    int col = -1, row = -1;  // a cell of the grid `control`
  } cases[] = {
      {ctl::RxSpinKi2, "1,5", "Вход Ki2, л/имп.", "по модулю"},
      {ctl::RxSpinKi2, "", "Вход Ki2, л/имп.", "по модулю"},
      {ctl::RxSpinKi2, "nan", "Вход Ki2, л/имп.", "по модулю"},
      {ctl::RxSpinKi2, "1e39", "Вход Ki2, л/имп.", "3.4028235e+38"},
      {ctl::RxSpinEditG1max, "1e-50", "G1max, м3/час", "1e-45"},  // would become 0
      {ctl::G1_set, "-7e-46", "G1програм.,м3/час", "1e-45"},
      {ctl::RxSpinEditG1max, "3.4028236e+38", "G1max, м3/час", "3.4028235e+38"},
      {ctl::RxSpinPmax0, "25.6", "P1max, МПа", "от 0 до 25.5"},  // 256 does not fit the byte
      {ctl::RxSpinPmax0, "-0.1", "P1max, МПа", "от 0 до 25.5"},  // truncates to -1
      {ctl::RxSpinEditF1max, "65536", "Выход F1max, Гц", "от 0 до 65535"},
      {ctl::RxSpinTestF1out, "65536", "Тест F1, Гц", "от 0 до 65535"},
      {ctl::RxSpinthreshold, "33", "отсечка, %", "от -32.768 до 32.767"},
      {ctl::dTmin, "x", "dTmin, °C", "от -3276.8 до 3276.7"},
      {ctl::SerialN, "-1", "Серийный номер", "от 0 до 4294967295"},
      {ctl::Du1, "40000", "Ду1, мм", "от 0 до 32767"},  // no room for the change marker
      {ctl::Poverka, "40000", "Время поверки, сек", "от 0 до 16383"},
      {ctl::p_cfg, "4-300", "ДИД, mA", "от 0 до 255"},
      {ctl::Qcfg1_2, "3", "Формула энергии G1>=G2, M1: h2", "-1, 0, 1 или 2"},
      {ctl::QcfgG2gr2_3, "abc", "Формула энергии G1<G2, M2: h3", "-1, 0, 1 или 2"},
      {ctl::StringGridAD, "G1", "АЦП, mode HI, столбец 3", "от 00 до FF", 3, 2},
      {ctl::StringGridAD, "100", "АЦП, cfg LO, столбец 3", "от 00 до FF", 3, 5},
  };
  for (const auto& c : cases) {
    ControlValues edited = controls;
    // The debug field at device 1118 is stored before every failing row, so reading 7.5 after the
    // throw proves earlier fields stay written.
    edited[ctl::RxSpinDebug].text = "7.5";  // row 1, before every failing row
    (c.col < 0 ? edited[c.control] : edited.Cell(c.control, c.col, c.row)).text = c.text;
    // Grid cells are named by CellKey, other controls by their own name, and the error must report
    // the same key.
    const std::string named = c.col < 0 ? std::string(c.control.name) : CellKey(c.control, c.col, c.row);
    ConfigImageBytes image = base;
    try {
      EncodeConfig(edited, image);
      ADD_FAILURE() << named << " = \"" << c.text << "\" was accepted";
    } catch (const ConversionError& e) {
      EXPECT_EQ(e.control(), named);
      EXPECT_EQ(e.text(), c.text);
      const std::string message = e.what();
      // The message quotes the caption in « » and names the allowed range.
      EXPECT_NE(message.find(std::string("«") + c.caption + "»"), std::string::npos) << message;
      EXPECT_NE(message.find(c.allowed), std::string::npos) << message;
      // An internal control name may appear in the message only where the caption itself contains
      // it.
      if (std::string(c.caption).find(named) == std::string::npos) {
        EXPECT_EQ(message.find(named), std::string::npos) << "an internal name: " << message;
      }
    }
    EXPECT_EQ(ImageFloat(image.data(), kConfigSize, 1118), 7.5f) << named;
  }
}

// Every text that rounds to a finite single is taken, the largest and the
// smallest ones included.
TEST_F(EncodeConfigTest, RealFieldsTakeEverySingle) {
  const struct {
    const char* text;
    std::uint32_t bits;
  } cases[] = {
      {"3.4028235e+38", 0x7F7FFFFF},
      {"-3.4028235e+38", 0xFF7FFFFF},
      {"3.40282356e+38", 0x7F7FFFFF},  // still rounds down to the largest
      {"1.17549435e-38", 0x00800000},
      {"1e-45", 0x00000001},
      {"8e-46", 0x00000001},  // rounds up to the smallest
      {"-0", 0x80000000},
      {"0", 0x00000000},
      {"0.1", 0x3DCCCCCD},
  };
  for (const auto& c : cases) {
    // The same control is overwritten in each case, and each case encodes into a fresh copy of
    // base.
    controls[ctl::RxSpinEditG1max].text = c.text;
    ConfigImageBytes image = base;
    ASSERT_NO_THROW(EncodeConfig(controls, image)) << c.text;
    EXPECT_EQ(ImageU32(image.data(), kConfigSize, 598), c.bits) << c.text;
  }
}

// A data file's configuration written into another device's image: its
// numbers go out as the file stores them, even where the file's text and
// the device's read alike.
TEST_F(EncodeConfigTest, NumbersShownFromAnotherImageKeepThatImagesBytes) {
  ConfigImageBytes file = base;
  SetImageU32(file.data(), kConfigSize, 512,
              0x80000000);  // G1Set -0.0, shown "0"
  SetImageU32(file.data(), kConfigSize, 598,
              0x7FC12345);                                 // G1max a NaN with a payload
  SetImageU32(file.data(), kConfigSize, 618, 0x3F800000);  // Ki1 1.0
  ConfigImageBytes device = base;
  SetImageU32(device.data(), kConfigSize, 512, 0x40A00000);  // 5.0
  SetImageU32(device.data(), kConfigSize, 598,
              0x7FC00000);  // another NaN, shown alike
  // Given the image the controls were shown from, unchanged texts write that image's bytes. So -0
  // replaces the device's 5.0, and the payload NaN replaces the device's NaN although both show
  // alike.
  EncodeConfig(ConfigControls(file), device, file);
  EXPECT_EQ(ImageU32(device.data(), kConfigSize, 512), 0x80000000u);
  EXPECT_EQ(ImageU32(device.data(), kConfigSize, 598), 0x7FC12345u);
  EXPECT_EQ(ImageU32(device.data(), kConfigSize, 618), 0x3F800000u);
  // Outside the three fields file and device already matched base, so the whole result equals
  // file.
  EXPECT_EQ(ChangedBytes(file, device), std::vector<std::size_t>{});

  // An edit of one twin still wins over the other twin's unchanged text.
  ControlValues edited = ConfigControls(file);
  edited[ctl::RxSpinG1_max].text = "75.5";
  device = base;
  // The edited service-page twin is parsed and written, while the unchanged configuration twin
  // falls back to file's bytes and loses.
  EncodeConfig(edited, device, file);
  EXPECT_EQ(ImageFloat(device.data(), kConfigSize, 598), 75.5f);
}

TEST_F(EncodeConfigTest, FieldsAfterTheFailingControlAreNotWritten) {
  controls[ctl::RxSpinEditKi1].text = "0.5";  // row 11
  controls[ctl::RxSpinthreshold].text = "?";  // row 12 fails
  controls[ctl::RxSpinEditKi2].text = "3";    // row 16
  ConfigImageBytes image = base;
  EXPECT_THROW(EncodeConfig(controls, image), ConversionError);
  // Ki1, on row 11, was written before the threshold on row 12 threw. Ki2, on row 16, keeps its
  // stored 10.0.
  EXPECT_EQ(ImageFloat(image.data(), kConfigSize, 618), 0.5f);
  EXPECT_EQ(ImageFloat(image.data(), kConfigSize, 622), 10.0f);
}

TEST(ControlParsing, Numbers) {
  // ParseDecimal trims spaces and takes a plus sign and an exponent, but refuses a comma, two
  // signs and "inf".
  EXPECT_EQ(ParseDecimal(" 1.5 "), 1.5);
  EXPECT_EQ(ParseDecimal("+2"), 2.0);
  EXPECT_EQ(ParseDecimal("1e3"), 1000.0);
  EXPECT_EQ(ParseDecimal("1,5"), std::nullopt);
  EXPECT_EQ(ParseDecimal("+-2"), std::nullopt);
  EXPECT_EQ(ParseDecimal("inf"), std::nullopt);
  EXPECT_EQ(ParseInteger("-32"), -32);
  // ParseInteger refuses any fraction, even ".0". ParseHex takes bare digits only, with no sign
  // and no 0x.
  EXPECT_EQ(ParseInteger("3.0"), std::nullopt);
  EXPECT_EQ(ParseHex("1f"), 0x1F);
  EXPECT_EQ(ParseHex("-1"), std::nullopt);
  EXPECT_EQ(ParseHex("0x1F"), std::nullopt);
  // ParseSingle refuses text outside the finite single range, including 1e-50, which would become
  // 0.
  EXPECT_EQ(ParseSingle("1e-50"), std::nullopt);
  EXPECT_EQ(ParseSingle("1e39"), std::nullopt);
  EXPECT_EQ(ParseSingle("3.4028235e+38"), std::numeric_limits<float>::max());
  // GetDouble reports unreadable text by throwing ConversionError rather than returning an empty
  // value.
  EXPECT_THROW(GetDouble("abc", "Ref", "Ref"), ConversionError);
}

}  // namespace
}  // namespace vudero
