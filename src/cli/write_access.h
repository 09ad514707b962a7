// SPDX-License-Identifier: Apache-2.0
#pragma once
// The write PIN of the command line's writing commands, checked against
// the deployment's access file as the window checks the dialog's PIN. The
// PIN comes from a file (--pin-file) or standard input, never from the
// command line, where every user of the computer can see it.

#include <iosfwd>
#include <string>

#include "settings/access.h"

namespace vudero {

// Why the writes are refused for this PIN source, or an empty text when
// the PIN unlocks them. The access file is judged first, so that a
// deployment without one is told so before anyone is asked for a PIN.
// `pinFile` empty: the PIN is the first line of `standardInput`.
std::string WriteAccessRefusal(const AccessConfig& access, const std::string& pinFile, std::istream& standardInput);

}  // namespace vudero
