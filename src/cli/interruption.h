// SPDX-License-Identifier: Apache-2.0
#pragma once
// Ctrl-C (SIGINT) and SIGTERM during a command over a line stop it as the
// window's Stop does: the worker ends at its next exchange, hangs up a modem
// and closes the port, and no file is replaced. The command's waiting loop
// polls StopSignal(); a second signal ends the process at once. Commands on
// files only end at the first signal, as before. The trace is flushed on
// either path (link/termination_flush.h).

namespace vudero {

// Call first thing in main, before any thread starts.
void StopOnTermination();
// From now on the first signal asks the running command to stop.
void AllowStopping();
// The signal that asked to stop, or 0.
int StopSignal();
// The exit status of a command stopped by `signal`: 130 for SIGINT, 143 for SIGTERM.
inline int StoppedExitStatus(int signal) { return 128 + signal; }

}  // namespace vudero
