// SPDX-License-Identifier: Apache-2.0
#pragma once
// The text an event record shows in the event table.

#include <cstdint>
#include <string>

namespace vudero {

// Replaces `out` with the text of the event; `linkFault` adds the
// indicator's bus fault to an error list.
void EventText(std::int16_t code, std::uint16_t what, std::uint16_t count, bool linkFault, std::string& out);

}  // namespace vudero
