// SPDX-License-Identifier: Apache-2.0
#pragma once
// SIGINT and SIGTERM end the process as before, but only once every open
// trace is on disk: what the line brought last is what an engineer looks
// for after stopping a hung read.

namespace vudero {

// Told of the first SIGINT or SIGTERM on the signals' own thread (any code
// may run there). True: the program stops what it does and ends by itself,
// and only a second signal ends it at once; false: the signal ends it now.
using FirstSignalHandler = bool (*)(int signal);

// Call it first thing in main, before any thread starts: the two signals
// are then blocked in every thread and taken by one thread of their own.
void FlushTracesOnTermination(FirstSignalHandler firstSignal = nullptr);

}  // namespace vudero
