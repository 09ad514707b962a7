// SPDX-License-Identifier: Apache-2.0
#pragma once
// The data module (TDT): the device images and areas, the worker that fills
// them, and the program's directory.

#include <string>

#include "link/frame_observer.h"
#include "link/worker.h"
#include "model/device_images.h"

namespace vudero {

// The directory of the running program, with a trailing "/"; the settings
// file and the pictures live there.
std::string ExecutableDirectory();

// The trace of every exchanged byte.
inline constexpr char kTraceFileName[] = "test.txt";

class DataModule {
 public:
  explicit DataModule(TimingProfile timing = TimingProfile::Default(), const std::string& tracePath = kTraceFileName);

  DeviceImages images;
  // The frames the traffic monitor shows; it outlives the worker that fills it.
  FrameQueue frames;
  LinkWorker worker;       // RW
  std::string programDir;  // ProgramDir, ends with "/"
};

}  // namespace vudero
