// SPDX-License-Identifier: Apache-2.0
#pragma once
// Dates of the spreadsheet report: the archive tables' texts read back into
// moments, and the texts the report writes.

#include <optional>
#include <string_view>

#include "archive/archive_dates.h"

namespace vudero {

// "dd.MM.yyyy", or "dd.MM.yyyy H:mm[:ss]" (one- or two-digit fields);
// nothing when the text names no moment.
std::optional<ArchiveTime> ParseReportDate(std::string_view text);

// "dd.MM.yyyy H:mm:ss", or "dd.MM.yyyy" alone at midnight, as date-and-time
// texts are shown.
DateText ReportDateTimeText(ArchiveTime t);

// The date without its year: characters 6 to 10 of "dd.MM.yyyy" dropped ("dd.MM").
std::string_view WithoutYear(std::string_view date);

}  // namespace vudero
