#include "worker_rig.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vudero::testing {

namespace {
std::atomic<int> rigNumber{0};
}  // namespace

WorkerRig::WorkerRig(const std::string& name, TimingProfile timing)
    : tracePath("/tmp/vudero-link-" + name + "-" + std::to_string(::getpid()) + "-" +
                std::to_string(++rigNumber) + ".txt"),
      worker(std::make_unique<TRWClass>(images, timing, tracePath)) {
  worker->SetPauseMs(1);
  worker->SetRecvRepeats(1);
  worker->SetAttemptCount(5);
  worker->SetStatusSink([this](const std::string& caption) {
    std::lock_guard lock(mutex_);
    captions_.push_back(caption);
  });
}

WorkerRig::~WorkerRig() {
  worker.reset();
  if (!std::getenv("VUDERO_KEEP_TRACE")) std::remove(tracePath.c_str());
}

bool WorkerRig::RunSerial(std::int32_t command, const std::string& port, const std::string& phone,
                          std::int32_t baud, std::uint8_t* destination) {
  worker->StartSerial(command, port, kAddress, phone, baud, destination ? destination : images.ReceiveArea.data(),
                      &images.ProgressValue);
  return worker->WaitSuspended(kPatience);
}

bool WorkerRig::RunTcp(std::int32_t command, int tcpPort, std::uint8_t* destination) {
  worker->StartTcp(command, "127.0.0.1", tcpPort, kAddress, destination ? destination : images.ReceiveArea.data(),
                   &images.ProgressValue);
  return worker->WaitSuspended(kPatience);
}

std::vector<std::string> WorkerRig::Captions() const {
  std::lock_guard lock(mutex_);
  return captions_;
}

std::string WorkerRig::Trace() const {
  std::ifstream in(tracePath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace vudero::testing
