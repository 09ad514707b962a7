// SPDX-License-Identifier: Apache-2.0
#include "model/entry_captions.h"

namespace vudero {

// One name for each calibration mode, in grid row order starting at row 1; Item maps row r to
// entry r - 1.
const std::array<std::string_view, kCalibrationModes> kCalibrationRowNames{
    "Работа",           "Калибр 0",         "Калибр Ку",       "Калибр 0.1%",     "Калибр 0.25%",    "Калибр 0.5%",
    "Калибр 1%",        "Калибр 2%",        "Калибр 4%",       "Калибр 10%",      "Калибр 50%",      "Калибр R1,2=0 ом",
    "Калибр R1=100 ом", "Калибр R2=100 ом", "Калибр P1=10 мA", "Калибр P2=10 мA", "Калибр R3=100 ом"};

// Column headers of the calibration grid for columns 1 to 6.
const std::array<std::string_view, 6> kCalibrationHeaders{"прибор", "эталон", "T2", "коэфф.", "P2", "T3"};

// Row names of the ADC grid for rows 1 to 10; that grid has no column names.
const std::array<std::string_view, 10> kAdcGridRowNames{"stat",    "mode HI",  "mode LO", "cfg HI", "cfg LO",
                                                        "date HI", "date Med", "date LO", "id",     "IO"};

namespace {

// Pairs a control with the caption that EntryCaption returns for it.
struct EntryCaptionRow {
  ControlName control;
  std::string_view caption;
};

// A field shown on two pages has the same caption on both.
constexpr EntryCaptionRow kEntryCaptions[] = {
    {ctl::RxSpinDebug, "Debug"},
    {ctl::RxSpinTestF1out, "Тест F1, Гц"},
    {ctl::RxSpinPmax0, "P1max, МПа"},
    {ctl::RxSpinPmax1, "P2max, МПа"},
    {ctl::p_cfg, "ДИД, mA"},
    {ctl::dTmin, "dTmin, °C"},
    {ctl::RxSpinG1_max, "G1max, м3/час"},
    {ctl::RxSpinEditG1max, "G1max, м3/час"},
    {ctl::RxSpinG1_max_err, "G1umax, %"},
    {ctl::RxSpinEditG1ust, "G1umax, %"},
    {ctl::RxSpinG1_min, "G1umin, %"},
    {ctl::RxSpinEditG1min, "G1umin, %"},
    {ctl::RxSpinF1_max, "Выход F1max, Гц"},
    {ctl::RxSpinEditF1max, "Выход F1max, Гц"},
    {ctl::RxSpinKi1, "Выход Ki1, л/имп."},
    {ctl::RxSpinEditKi1, "Выход Ki1, л/имп."},
    {ctl::RxSpinthreshold, "отсечка, %"},
    {ctl::RxSpinG2_max, "G2max, м3/час"},
    {ctl::RxSpinEditG2max, "G2max, м3/час"},
    {ctl::RxSpinG2_max_err, "G2umax, %"},
    {ctl::RxSpinEditG2ust, "G2umax, %"},
    {ctl::RxSpinF2_max, "Вход F2max, Гц"},
    {ctl::RxSpinEditF2max, "Вход F2max, Гц"},
    {ctl::RxSpinKi2, "Вход Ki2, л/имп."},
    {ctl::RxSpinEditKi2, "Вход Ki2, л/имп."},
    {ctl::RxSpinG2_min, "G2umin, %"},
    {ctl::RxSpinEditG2min, "G2umin, %"},
    {ctl::ModeG2, "Режим G2"},
    {ctl::ComboBoxModeG, "Режим G"},
    {ctl::Shema, "Схема"},
    {ctl::Du1, "Ду1, мм"},
    {ctl::Du2, "Ду2, мм"},
    {ctl::TemperatureK0, "Тип ТСП"},
    {ctl::G1_set, "G1програм.,м3/час"},
    {ctl::G2_set, "G2програм.,м3/час"},
    {ctl::T1_set, "T1, °C"},
    {ctl::T2_set, "T2, °C"},
    {ctl::T3_set, "T3, °C"},
    {ctl::P1_set, "P1, МПа"},
    {ctl::P2_set, "P2, МПа"},
    {ctl::P3_set, "P3, МПа"},
    {ctl::T1dogov, "T1 догов., °C"},
    {ctl::T2dogov, "T2 догов, °C"},
    {ctl::P1dogov, "P1дог, МПа"},
    {ctl::P2dogov, "P2дог, МПа"},
    {ctl::Qcfg1_1, "Формула энергии G1>=G2, M1: h1"},
    {ctl::Qcfg1_2, "Формула энергии G1>=G2, M1: h2"},
    {ctl::Qcfg1_3, "Формула энергии G1>=G2, M1: h3"},
    {ctl::Qcfg2_1, "Формула энергии G1>=G2, M2: h1"},
    {ctl::Qcfg2_2, "Формула энергии G1>=G2, M2: h2"},
    {ctl::Qcfg2_3, "Формула энергии G1>=G2, M2: h3"},
    {ctl::QcfgG2gr1_1, "Формула энергии G1<G2, M1: h1"},
    {ctl::QcfgG2gr1_2, "Формула энергии G1<G2, M1: h2"},
    {ctl::QcfgG2gr1_3, "Формула энергии G1<G2, M1: h3"},
    {ctl::QcfgG2gr2_1, "Формула энергии G1<G2, M2: h1"},
    {ctl::QcfgG2gr2_2, "Формула энергии G1<G2, M2: h2"},
    {ctl::QcfgG2gr2_3, "Формула энергии G1<G2, M2: h3"},
    {ctl::SerialN, "Серийный номер"},
    {ctl::Poverka, "Время поверки, сек"},
    {ctl::CB_Baud, "Скорость обмена"},
};

// Rows and columns count from 1, so row 3 takes names[2]; row 0 or one past N gives an empty view,
// which CellCaption replaces with a number.
template <std::size_t N>
std::string_view Item(const std::array<std::string_view, N>& names, int row) {
  return row >= 1 && static_cast<std::size_t>(row) <= N ? names[static_cast<std::size_t>(row - 1)] : std::string_view{};
}

}  // namespace

// Linear search in which the first matching row wins; a control with no row is captioned with its
// own object name.
std::string_view EntryCaption(const ControlName& control) {
  for (const EntryCaptionRow& row : kEntryCaptions) {
    if (row.control == control) return row.caption;
  }
  return control.name;
}

std::string CellCaption(const ControlName& grid, int col, int row) {
  std::string_view group = grid.name, rowName, colName;
  // Only the ADC and calibration grids have names; any other grid keeps its object name and gets
  // numbered rows and columns, as in "name, строка 2, столбец 5".
  if (grid == ctl::StringGridAD) {
    group = "АЦП";
    rowName = Item(kAdcGridRowNames, row);
  } else if (grid == ctl::StringGridKlbr) {
    group = "Калибровка";
    rowName = Item(kCalibrationRowNames, row);
    colName = Item(kCalibrationHeaders, col);
  }
  std::string text(group);
  // An empty row or column name falls back to its number, so StringGridAD at column 3, row 2 gives
  // "АЦП, mode HI, столбец 3", and StringGridKlbr at column 2, row 1 gives "Калибровка, Работа,
  // эталон".
  text += ", " + (rowName.empty() ? "строка " + std::to_string(row) : std::string(rowName));
  text += ", " + (colName.empty() ? "столбец " + std::to_string(col) : std::string(colName));
  return text;
}

}  // namespace vudero
