// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which spreadsheet report "Экспорт в Excel..." builds: the one of the
// archive page shown. From any other page the user is told which page to
// open before anything is asked or stored.

#include <optional>
#include <string_view>

#include "reports/report_templates.h"

namespace vudero {

inline constexpr char kReportNeedsArchivePage[] =
    "Для отчета откройте страницу \"Почасовой Архив\" или \"Посуточный Архив\" и выделите строки";

// By the objectName of the page shown; none for a page without a report.
std::optional<ReportKind> ReportForPage(std::string_view pageName);

}  // namespace vudero
