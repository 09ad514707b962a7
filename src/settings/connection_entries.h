// SPDX-License-Identifier: Apache-2.0
#pragma once
// The numeric fields of the connection dialog: the range each accepts and
// the check of what was typed there. A text that is no number, or a number
// outside the field's range, is refused as typed: it is never cut or pulled
// into another valid value that the link would then use.

#include <string>

#include "settings/connection_settings.h"

namespace vudero {

enum class ConnectionField { NetAddr, NetAddrEnd, BaudRate, IpPort, Repeat, Pause };

struct NumberRange {
  int min = 0;
  int max = 0;
};

inline constexpr int kBaudRateMin = 300;
inline constexpr int kBaudRateMax = 115200;
inline constexpr int kIpPortMin = 1;
inline constexpr int kIpPortMax = 65535;

// The range of `field` with the dialog as it stands: while auto-search is
// on, the address ends at the end of the search range.
NumberRange RangeOf(ConnectionField field, const ConnectionSettings& s);

enum class EntryVerdict { Accepted, NotANumber, OutOfRange };

struct EntryCheck {
  EntryVerdict verdict = EntryVerdict::NotANumber;
  int value = 0;  // the number when accepted
};

// Decimal digits with an optional sign, blanks around them allowed.
EntryCheck CheckEntry(const std::string& text, NumberRange range);

// "от 0 до 255"
std::string RangeText(NumberRange range);
// What the dialog shows for a refused entry: the field and its range,
// e.g. "Сетевой адрес прибора: число от 0 до 255".
std::string RefusalText(ConnectionField field, NumberRange range);

}  // namespace vudero
