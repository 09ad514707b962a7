// SPDX-License-Identifier: Apache-2.0
#include "display/service_controls.h"

#include <cmath>

#include "model/number_format.h"

namespace vudero {
void ShowServiceDiagnostics(ControlWriter& w, const ServiceDiagnostics& d, const CurrentValues& v) {
  // The four capture counters go through CaptureDifferencesOf; slot i of each result fills the
  // i-th control of kCaptureCounters and of kCaptureDifferences.
  const CaptureDifferences captures = CaptureDifferencesOf(d.captureCounters);
  for (std::size_t i = 0; i < 4; ++i) {
    w.Text(ctl::kCaptureCounters[i], std::to_string(captures.aboveSmallest[i]));
    w.Text(ctl::kCaptureDifferences[i], std::to_string(captures.afterFirst[i]));
  }
  w.Text(ctl::i2c_err, HexText(d.i2cError, 2));

  for (std::size_t i = 0; i < 4; ++i) w.Text(ctl::kAdDeviations[i], std::to_string(d.adDeviations[i]));
  // There are six ADC readings. All six go to kAdcReadings, and only the first four also go to
  // kAdLast, so readings 4 and 5 appear only once.
  for (int i = 0; i < 6; ++i) {
    const std::string reading = std::to_string(d.adcLast[static_cast<std::size_t>(i)]);
    const auto n = static_cast<std::size_t>(i);
    if (i < 4) w.Text(ctl::kAdLast[n], reading);
    w.Text(ctl::kAdcReadings[n], reading);
  }
  w.Text(ctl::ad_cnt_old1, std::to_string(d.adcCounterOld1));
  w.Text(ctl::ad_cnt_old2, std::to_string(d.adcCounterOld2));
  // The third calibration input, CalR3, is shown in izm_rt5.
  w.Text(ctl::izm_rt1, ShowShortest(d.calInputMeasured[CalR1]));
  w.Text(ctl::izm_rt2, ShowShortest(d.calInputMeasured[CalR2]));
  w.Text(ctl::izm_rt5, ShowShortest(d.calInputMeasured[CalR3]));

  for (int g = 0; g < 8; ++g) {
    w.Text(ctl::kAdcRegisterGroups[static_cast<std::size_t>(g)], AdcRegisterGroupText(d.adcRegisters, g));
  }
  // Gain, channel and polarity are decoded from the same register block as the eight group texts
  // above.
  w.Text(ctl::RxSpinEditGain, std::to_string(AdcGain(d.adcRegisters)));
  w.Text(ctl::RxSpinEditChl, std::to_string(AdcChannel(d.adcRegisters)));
  w.Check(ctl::CheckBoxU, AdcUniPolar(d.adcRegisters));

  // A damaged image may hold no number here; show it rather than cast it.
  const double deviation = std::trunc(double{v.flowDeviation});
  // trunc cuts toward zero, so -3.9 shows "-3" and 12.7 shows "12". The 1e15 bound keeps the cast
  // well inside the range of long long; NaN, infinities and larger values take ShowShortest
  // instead.
  w.Text(ctl::PanelSKO, std::isfinite(deviation) && std::fabs(deviation) < 1e15
                            ? std::to_string(static_cast<long long>(deviation))
                            : ShowShortest(deviation));
  w.Text(ctl::f2, ShowShortest(v.freqF2));
}

}  // namespace vudero
