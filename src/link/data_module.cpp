/*
 * Constructs TDT, giving RW one receive repeat, fifteen attempts and a 100 ms pause.
 */
#include "link/data_module.h"

namespace vudero {

TDT::TDT(TimingProfile timing, std::string tracePath) : RW(Images, timing, std::move(tracePath)) {
  RW.SetRecvRepeats(1);
  RW.SetAttemptCount(15);
  RW.SetPauseMs(100);
}

}  // namespace vudero
