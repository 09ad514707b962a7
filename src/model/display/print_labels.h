#pragma once
// Value labels of the printed parameters form, grouped as the display
// fills, enables and disables them. Every value label has a caption label
// of the same name with "Cap" appended.

#include <string>
#include <string_view>

#include "model/display/control_writer.h"

namespace vudero::print {

inline constexpr Names kEnergy{"QRLabelQvt", "QRLabelQkal", "QRLabelQdg",
                               "QRLabelWvt", "QRLabelWkal", "QRLabelWdg"};
inline constexpr Names kChannel2{"QRLabelDu2",  "QRLabelG2max", "QRLabelG2Umax", "QRLabelG2Umin",
                                 "QRLabelG2set", "QRLabelF2max", "QRLabelKi2",   "QRLabelV2",
                                 "QRLabelM2",   "QRLabelG2v",   "QRLabelG2t"};
inline constexpr Names kTempDifference{"QRLabel_T12"};
inline constexpr Names kMeasuredT2T3P2P3{"QRLabel_T2", "QRLabel_T3", "QRLabel_P2", "QRLabel_P3"};
inline constexpr Names kProgrammedT2T3{"QRLabelT2", "QRLabelT3"};
inline constexpr Names kProgrammedP2P3{"QRLabelP2", "QRLabelP3"};
inline constexpr Names kP2LimitValues{"QRLabelP2max", "QRLabelP2dogov"};
inline constexpr Names kP2LimitCaptions{"QRLabelP2maxCap", "QRLabelP2dogovCap"};

inline std::string CaptionOf(std::string_view valueLabel) {
  return std::string(valueLabel) + "Cap";
}

// Enables or disables value labels together with their captions.
inline void EnableWithCaptions(ControlWriter& w, Names labels, bool enabled) {
  w.PrintEnable(labels, enabled);
  for (std::string_view l : labels) w.state().printEnabled.insert_or_assign(CaptionOf(l), enabled);
}

}  // namespace vudero::print
