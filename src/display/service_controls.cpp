#include "display/service_controls.h"

#include <cmath>

#include "model/number_format.h"

namespace vudero {
namespace {

std::string Numbered(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }

}  // namespace

void ShowServiceDiagnostics(ControlWriter& w, const ServiceDiagnostics& d, const CurrentValues& v) {
  const CapturePanels panels = CaptureCounterPanels(d.CaptureCounters);
  for (int i = 0; i < 4; ++i) {
    w.Text(Numbered("TCNT3_int4_", i), std::to_string(panels.AboveSmallest[static_cast<std::size_t>(i)]));
  }
  w.Text("Panel8", std::to_string(panels.Panel8));
  w.Text("Panel16", std::to_string(panels.Panel16));
  w.Text("Panel18", std::to_string(panels.Panel18));
  w.Text("Panel22", std::to_string(panels.Panel22));
  w.Text("i2c_err", HexText(d.I2cError, 2));

  constexpr int kDeviationInputs[] = {0, 1, 2, 5};
  for (std::size_t i = 0; i < 4; ++i) {
    w.Text(Numbered("Ad_diviation", kDeviationInputs[i]), std::to_string(d.AdDeviations[i]));
  }
  for (int i = 0; i < 6; ++i) {
    const std::string reading = std::to_string(d.AdcLast[static_cast<std::size_t>(i)]);
    if (i < 4) w.Text(Numbered("ad_last", i), reading);
    w.Text(Numbered("EAD", i), reading);
  }
  w.Text("ad_cnt_old1", std::to_string(d.AdcCounterOld1));
  w.Text("ad_cnt_old2", std::to_string(d.AdcCounterOld2));
  w.Text("izm_rt1", ShowShortest(d.CalInputMeasured[CalR1]));
  w.Text("izm_rt2", ShowShortest(d.CalInputMeasured[CalR2]));
  w.Text("izm_rt5", ShowShortest(d.CalInputMeasured[CalR3]));

  for (int g = 0; g < 8; ++g) w.Text(Numbered("ECFG", g), AdcRegisterGroupText(d.AdcRegisters, g));
  w.Text("RxSpinEditGain", std::to_string(AdcGain(d.AdcRegisters)));
  w.Text("RxSpinEditChl", std::to_string(AdcChannel(d.AdcRegisters)));
  w.Check("CheckBoxU", AdcUniPolar(d.AdcRegisters));

  // A damaged image may hold no number here; show it rather than cast it.
  const double deviation = std::trunc(double{v.FlowDeviation});
  w.Text("PanelSKO", std::isfinite(deviation) && std::fabs(deviation) < 1e15
                         ? std::to_string(static_cast<long long>(deviation))
                         : ShowShortest(deviation));
  w.Text("f2", ShowShortest(v.FreqF2));
}

}  // namespace vudero
