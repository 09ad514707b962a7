// SPDX-License-Identifier: Apache-2.0
#pragma once
// Value labels of the printed parameters form, grouped as the display
// fills, enables and disables them, each with its caption label (the
// value's name with "Cap" appended).

#include <span>

#include "display/control_writer.h"

namespace vudero::print {

struct CaptionedLabel {
  ControlName value;
  ControlName caption;
};
using CaptionedLabels = std::span<const CaptionedLabel>;

inline constexpr CaptionedLabel kEnergy[] = {
    {ctl::QRLabelQvt, ctl::QRLabelQvtCap},   {ctl::QRLabelQkal, ctl::QRLabelQkalCap},
    {ctl::QRLabelQdg, ctl::QRLabelQdgCap},   {ctl::QRLabelWvt, ctl::QRLabelWvtCap},
    {ctl::QRLabelWkal, ctl::QRLabelWkalCap}, {ctl::QRLabelWdg, ctl::QRLabelWdgCap}};
inline constexpr CaptionedLabel kChannel2[] = {
    {ctl::QRLabelDu2, ctl::QRLabelDu2Cap},       {ctl::QRLabelG2max, ctl::QRLabelG2maxCap},
    {ctl::QRLabelG2Umax, ctl::QRLabelG2UmaxCap}, {ctl::QRLabelG2Umin, ctl::QRLabelG2UminCap},
    {ctl::QRLabelG2set, ctl::QRLabelG2setCap},   {ctl::QRLabelF2max, ctl::QRLabelF2maxCap},
    {ctl::QRLabelKi2, ctl::QRLabelKi2Cap},       {ctl::QRLabelV2, ctl::QRLabelV2Cap},
    {ctl::QRLabelM2, ctl::QRLabelM2Cap},         {ctl::QRLabelG2v, ctl::QRLabelG2vCap},
    {ctl::QRLabelG2t, ctl::QRLabelG2tCap}};
inline constexpr CaptionedLabel kTempDifference[] = {{ctl::QRLabel_T12, ctl::QRLabel_T12Cap}};
inline constexpr CaptionedLabel kMeasuredT2T3P2P3[] = {{ctl::QRLabel_T2, ctl::QRLabel_T2Cap},
                                                       {ctl::QRLabel_T3, ctl::QRLabel_T3Cap},
                                                       {ctl::QRLabel_P2, ctl::QRLabel_P2Cap},
                                                       {ctl::QRLabel_P3, ctl::QRLabel_P3Cap}};
inline constexpr CaptionedLabel kProgrammedT2T3[] = {{ctl::QRLabelT2, ctl::QRLabelT2Cap},
                                                     {ctl::QRLabelT3, ctl::QRLabelT3Cap}};
inline constexpr CaptionedLabel kProgrammedP2P3[] = {{ctl::QRLabelP2, ctl::QRLabelP2Cap},
                                                     {ctl::QRLabelP3, ctl::QRLabelP3Cap}};
inline constexpr CaptionedLabel kP2Limits[] = {{ctl::QRLabelP2max, ctl::QRLabelP2maxCap},
                                               {ctl::QRLabelP2dogov, ctl::QRLabelP2dogovCap}};
// Every group above: what the device kind enables or disables.
inline constexpr CaptionedLabels kCaptionedGroups[] = {
    kEnergy, kChannel2, kTempDifference, kMeasuredT2T3P2P3, kProgrammedT2T3, kProgrammedP2P3, kP2Limits};

// The values and the captions of a group apart.
inline void EnableValues(ControlWriter& w, CaptionedLabels labels, bool enabled) {
  for (const CaptionedLabel& l : labels) w.PrintEnable({&l.value, 1}, enabled);
}
inline void EnableCaptions(ControlWriter& w, CaptionedLabels labels, bool enabled) {
  for (const CaptionedLabel& l : labels) w.PrintEnable({&l.caption, 1}, enabled);
}

// Enables or disables value labels together with their captions.
inline void EnableWithCaptions(ControlWriter& w, CaptionedLabels labels, bool enabled) {
  EnableValues(w, labels, enabled);
  EnableCaptions(w, labels, enabled);
}

}  // namespace vudero::print
