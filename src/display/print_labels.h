#pragma once
// Value labels of the printed parameters form, grouped as the display
// fills, enables and disables them. Every value label has a caption label
// of the same name with "Cap" appended.

#include <string>
#include <string_view>

#include "display/control_writer.h"

namespace vudero::print {

inline constexpr std::string_view kEnergy[] = {"QRLabelQvt", "QRLabelQkal", "QRLabelQdg",
                               "QRLabelWvt", "QRLabelWkal", "QRLabelWdg"};
inline constexpr std::string_view kChannel2[] = {"QRLabelDu2",  "QRLabelG2max", "QRLabelG2Umax", "QRLabelG2Umin",
                                 "QRLabelG2set", "QRLabelF2max", "QRLabelKi2",   "QRLabelV2",
                                 "QRLabelM2",   "QRLabelG2v",   "QRLabelG2t"};
inline constexpr std::string_view kTempDifference[] = {"QRLabel_T12"};
inline constexpr std::string_view kMeasuredT2T3P2P3[] = {"QRLabel_T2", "QRLabel_T3", "QRLabel_P2", "QRLabel_P3"};
inline constexpr std::string_view kProgrammedT2T3[] = {"QRLabelT2", "QRLabelT3"};
inline constexpr std::string_view kProgrammedP2P3[] = {"QRLabelP2", "QRLabelP3"};
inline constexpr std::string_view kP2LimitValues[] = {"QRLabelP2max", "QRLabelP2dogov"};
inline constexpr std::string_view kP2LimitCaptions[] = {"QRLabelP2maxCap", "QRLabelP2dogovCap"};

inline std::string CaptionOf(std::string_view valueLabel) {
  return std::string(valueLabel) + "Cap";
}

// Enables or disables value labels together with their captions.
inline void EnableWithCaptions(ControlWriter& w, NameList labels, bool enabled) {
  w.PrintEnable(labels, enabled);
  for (std::string_view l : labels) w.state().printEnabled.insert_or_assign(CaptionOf(l), enabled);
}

}  // namespace vudero::print
