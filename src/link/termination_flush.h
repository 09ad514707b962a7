#pragma once
// SIGINT and SIGTERM end the process as before, but only once every open
// trace is on disk: what the line brought last is what an engineer looks
// for after stopping a hung read.

namespace vudero {

// Call it first thing in main, before any thread starts: the two signals
// are then blocked in every thread and taken by one thread of their own.
void FlushTracesOnTermination();

}  // namespace vudero
