// SPDX-License-Identifier: Apache-2.0
#include "display/display_pass.h"

#include "archive/archive_source.h"
#include "archive/decode_archives.h"
#include "display/calibration_grid.h"
#include "display/control_writer.h"
#include "display/current_display.h"
#include "display/cycle_history.h"
#include "display/panel_rules.h"
#include "display/print_form.h"
#include "display/service_controls.h"
#include "display/system_choice.h"
#include "model/config_block.h"
#include "model/config_controls.h"
#include "model/config_tables.h"
#include "model/current_values.h"
#include "model/image_loading.h"
#include "model/indicator_block.h"
#include "model/number_format.h"
#include "model/service_diagnostics.h"

namespace vudero {
namespace {

// windowTitle is cleared first, so only this pass's layout rules (FlowmeterTexts) can set a
// caption.
void ShowModeCaptions(ControlWriter& w, bool indicatorMode, const DisplaySettings& settings, int system) {
  DisplayState& s = w.state();
  s.windowTitle.clear();
  if (indicatorMode) {
    w.Text(ctl::LabelVRT, settings.indicatorCaption);
    s.deviceName = "ВРТ-И";
    w.Show(ctl::PanelKontur, true);
    CheckSystemButton(s.controls, system);
  } else {
    w.Text(ctl::LabelVRT, settings.heatMeterCaption);
    s.deviceName = "ВРТ";
    w.Show(ctl::RxLabelTitulSxema, true);
    w.Show(ctl::PanelKontur, false);
  }
  // The network address alone decides which of the two read panels shows; exactly one of them is
  // visible.
  const bool indicatorAddress = IsIndicatorAddress(settings.networkAddress);
  w.Show(ctl::PanelRead2, indicatorAddress);
  w.Show(ctl::PanelRead, !indicatorAddress);
  CheckEnergyUnitItem(s.controls, settings.energyUnit);
}

void ShowScheme(ControlWriter& w, const ConfigBlock& c, int system) {
  // A scheme code with no name shows an empty name rather than failing.
  const std::string name(ItemText(kSchemeNames, c.schemeCode).value_or(""));
  w.Text(ctl::PanelSxema, name);
  w.Text(ctl::RxLabelTitulSxema, "Система\n" + name);
  w.PrintText(ctl::QRLabelShema, name);
  // The system index is shown one-based: index 0 prints "1".
  w.PrintText(ctl::QRLabelSystem, std::to_string(system + 1));
  const unsigned s = c.schemeCode;
  w.Show({ctl::G1_set, ctl::LabelG1progr}, s != 10);
  // G1's programmed set value is hidden only in scheme 10, and G2's in schemes 1, 2 and 6 through
  // 10.
  const bool noSecondSet = s == 1 || s == 2 || (s >= 6 && s <= 10);
  w.Show({ctl::G2_set, ctl::LabelG2progr}, !noSecondSet);
}

void ShowIdentity(ControlWriter& w, const ConfigBlock& c, bool indicatorMode) {
  // The version code is read as hundredths: 215 shows as 2.15.
  const std::string version = ShowShortest(c.versionCode / 100.0);
  const std::string serial = std::to_string(c.serialNumber);
  w.Text(ctl::PanelVersion, "Версия ПО " + version);
  // In indicator mode the title keeps the indicator's own serial, which RunDisplayPass wrote
  // earlier.
  if (!indicatorMode) w.Text(ctl::RxLabelTitulNumZ, serial);
  w.Text(ctl::RxLabelTitulPO, version);
  w.PrintText(ctl::QRLabelPO, version);
  w.Text(ctl::PanelSerial, "Зав. № " + serial);
  w.Texts({ctl::LabeledEditZavNum, ctl::SerialN}, serial);
  w.Text(ctl::CB_Addr, std::to_string(c.networkAddress));
}

// Without device data the title must not go on naming the device or
// system shown before: its values and identity go, and so do the printed
// form's labels. An indicator's own number and version stay.
void ClearDeviceValues(ControlWriter& w, bool indicatorMode) {
  for (const ControlName& name : kTitleControls) {
    // Only line edits among the title controls are blanked; labels keep their captions.
    if (name.kind == ControlKind::LineEdit) w.Text(name, "");
  }
  w.Texts({ctl::PanelSerial, ctl::PanelVersion, ctl::PanelSxema, ctl::LabelRasxod1}, "");
  if (!indicatorMode) w.Texts({ctl::RxLabelTitulNumZ, ctl::RxLabelTitulPO}, "");
  ResetPrintForm(w.state());
}

}  // namespace

void RunDisplayPass(DeviceImages& images, const DisplaySettings& settings, const DisplayInputs& inputs,
                    DisplayState& state) {
  ControlWriter w(state);
  // The mode is read once, so every step of this pass sees the same value.
  const bool indicatorMode = images.indicatorMode.load() != 0;
  // Both flags are reset before any early return, so a pass without device data neither exports
  // nor reports decoded archives.
  state.exportNow = false;
  state.archivesDecoded = false;

  ShowModeCaptions(w, indicatorMode, settings, images.selectedSystem);
  // The selected system's image is loaded before KindCode and the decoders read the images.
  if (indicatorMode) SelectSystem(images, images.selectedSystem);
  const int kind = KindCode(images);
  ApplyDeviceKindLayout(w, indicatorMode, kind);

  const IndicatorBlock indicator = IndicatorBlockInEffect(images);
  if (indicatorMode) {
    w.Text(ctl::RxLabelTitulNumZ, std::to_string(indicator.indSerialNumber));
    w.Text(ctl::RxLabelTitulPO, kIndicatorSoftware);
  }

  const CurrentValues current = DecodeCurrentValues(images.configImage);
  state.hasDeviceData = HasDeviceData(current.clock);
  // Faults are cleared before the early return, so faultItems stays empty without device data.
  state.faultItems.clear();
  if (!state.hasDeviceData) {
    w.Text(ctl::RxLabelTitulSxema, indicatorMode ? "ВРТ-VOR\n не подключен!" : "ВРТ-VOR не\n сконфигурирован!");
    w.Show(ctl::PageControl1, false);
    ClearDeviceValues(w, indicatorMode);
    return;
  }
  w.Show(ctl::PageControl1, true);

  const ConfigBlock config = DecodeConfig(images.configImage);
  const bool linkFault = indicator.indLinkFault != 0;
  ShowClock(w, current.clock, inputs.pcSecondsOfDay);
  // The indicator page decides its controls' visibility too.
  w.Merge(IndicatorPageControls(indicator, images.selectedSystem), false);

  if (inputs.cyclicReading) {
    // The history row reads the clock caption that ShowClock has just written, so ShowClock must
    // run first.
    AppendHistoryRow(state, current, config, state.Text(ctl::GroupBox20));
  } else {
    // Outside cyclic reading the trend is emptied; AddTrendSample below then leaves only this
    // pass's sample.
    state.trend.clear();
  }

  const ServiceDiagnostics diagnostics = DecodeServiceDiagnostics(images.configImage);
  ShowCalibrationGrid(w, {config, current, diagnostics, inputs.servicePageActive, inputs.calibrationMode});

  // The configuration values leave visibility to the panel rules.
  w.Merge(ConfigControls(images.configImage), true);
  w.Text(ctl::ModeG1, std::to_string(config.g1Mode));
  w.Text(ctl::VerPO, std::to_string(config.softwareNumber));
  ShowServiceDiagnostics(w, diagnostics, current);

  ShowCurrentValues(w, current, config, {inputs.extraDecimals, inputs.verificationPanelVisible, config.schemeCode});
  ShowFaults(w, current.faultWord, linkFault);
  state.faultItems = FaultItems(current.faultWord, linkFault);
  ShowScheme(w, config, images.selectedSystem);
  // Scheme panels are applied after ApplyDeviceKindLayout and may override its visibility for the
  // same controls.
  ShowSchemePanels(w, config.schemeCode, kind);

  AddTrendSample(state, current, inputs.pcDateTime);
  ShowIdentity(w, config, indicatorMode);
  // The printed form copies the window's texts once they all belong to
  // this device (identity included).
  FillPrintForm(w, images.selectedSystem);
  LabelFlowmeterVariant(w, kind);
  // This runs last because it reads the visibility left by ShowSchemePanels and
  // LabelFlowmeterVariant.
  HideEmptyTitleFrames(w);

  if (!inputs.cyclicReading && inputs.decodeArchives) {
    state.archivesDecoded = DecodeArchives(ArchiveSourceFrom(images, settings.energyUnit), state.archives);
    // A successful decode means the hourly table now holds archive records instead of cyclic
    // history.
    if (state.archivesDecoded) state.hourTableHoldsHistory = false;
  }
  state.chartShowsTrend = images.selectedSystem == 0;
  // exportNow is set only here, after every step has run with device data.
  state.exportNow = true;
}

DisplayState InitialDisplayState() {
  DisplayState state;
  LabelCalibrationGrid(state);
  ResetPrintForm(state);
  return state;
}

}  // namespace vudero
