#pragma once
// The data module: the device images and areas, the worker that fills them,
// and the program's directory.

#include <string>

#include "link/worker.h"
#include "model/device_images.h"

namespace vudero {

class TDT {
 public:
  explicit TDT(TimingProfile timing = TimingProfile::Default(), std::string tracePath = "test.txt");

  DeviceImages Images;
  TRWClass RW;
  std::string ProgramDir;  // ends with "/"
};

}  // namespace vudero
