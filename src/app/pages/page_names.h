#pragma once
// Object names and captions of the main window's pages, in tab order.

namespace vudero::pages {

inline constexpr const char* kCurrentName = "TabSheet14";
inline constexpr const char* kCurrentCaption = "Текущие";
inline constexpr const char* kConfigName = "TabSheetCfg";
inline constexpr const char* kConfigCaption = "Конфигурация";
inline constexpr const char* kIndicatorName = "TabSheetVRT_I";
inline constexpr const char* kIndicatorCaption = "Конфигурация ВРТ-И";
inline constexpr const char* kHourName = "TabSheetHour";
inline constexpr const char* kHourCaption = "Почасовой Архив ";
inline constexpr const char* kDayName = "TabSheetDay";
inline constexpr const char* kDayCaption = "Посуточный Архив";
inline constexpr const char* kMonthName = "TabSheetMon";
inline constexpr const char* kMonthCaption = "Помесячный Архив";
inline constexpr const char* kEventsName = "TabSheetEvents";
inline constexpr const char* kEventsCaption = "Архив событий";
inline constexpr const char* kGraphName = "TabSheetGraph";
inline constexpr const char* kGraphCaption = "График";
inline constexpr const char* kServiceName = "TabSheetServ";
inline constexpr const char* kServiceCaption = "Сервисные настройки";

}  // namespace vudero::pages
