// SPDX-License-Identifier: Apache-2.0
#include "sim/shared_line.h"

#include "sim/request_handler.h"
#include "sim/transport.h"

namespace vudero::sim {

// Runs several simulated meters behind one pseudo-terminal. Start opens the pty and builds one
// device and one mutex per station. It puts them all on a single RequestHandler: the first through
// its constructor, the rest through AddStation. A LineSession wraps the handler with line-wide
// faults, and each station that names a fault gets its own injector keyed by its address. One
// thread then serves the pty until Stop sets the flag and joins it.
SharedLine::SharedLine(std::vector<LineStation> stations, std::string ptyPath, Pacing pacing)
    : stations_(std::move(stations)), ptyPath_(std::move(ptyPath)), pacing_(pacing) {}

SharedLine::~SharedLine() { Stop(); }

bool SharedLine::Start(std::string* error) {
  if (stations_.empty()) {
    *error = "a line needs at least one meter";
    return false;
  }
  transport_ = OpenPty(ptyPath_, error);
  if (!transport_) return false;
  for (const LineStation& station : stations_) {
    devices_.push_back(MakeDevice(station.setup));
    // locks_ and stationFaults_ are deques because emplacing at the back leaves earlier elements
    // in place, and the handler and session keep references to them.
    locks_.emplace_back();
    if (!handler_)
      handler_ = std::make_unique<RequestHandler>(*devices_.back(), station.setup.address, locks_.back());
    else
      handler_->AddStation(*devices_.back(), station.setup.address, locks_.back());
  }
  // No modem on a shared line.
  session_ = std::make_unique<LineSession>(*handler_, lineFaults_, nullptr);
  for (const LineStation& station : stations_) {
    if (station.fault == FaultKind::None) continue;
    stationFaults_.emplace_back(station.fault, 1, station.setup.seed);
    session_->SetStationFaults(station.setup.address, stationFaults_.back());
  }
  stop_ = false;
  thread_ = std::thread([this] { transport_->Serve(*session_, pacing_, stop_); });
  return true;
}

void SharedLine::Stop() {
  // The thread is joined before the transport is reset, so Serve never runs on a destroyed
  // transport; a second Stop finds nothing to join.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  transport_.reset();
}

std::string SharedLine::StartLine() const { return transport_ ? transport_->StartLine() : ""; }

}  // namespace vudero::sim
