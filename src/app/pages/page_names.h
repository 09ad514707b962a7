// SPDX-License-Identifier: Apache-2.0
#pragma once
// Captions of the main window's pages, in tab order.

namespace vudero::pages {

inline constexpr const char* kCurrentCaption = "Текущие";
inline constexpr const char* kConfigCaption = "Конфигурация";
inline constexpr const char* kIndicatorCaption = "Конфигурация ВРТ-И";
inline constexpr const char* kHourCaption = "Почасовой Архив ";
inline constexpr const char* kDayCaption = "Посуточный Архив";
inline constexpr const char* kMonthCaption = "Помесячный Архив";
inline constexpr const char* kEventsCaption = "Архив событий";
inline constexpr const char* kGraphCaption = "График";
inline constexpr const char* kServiceCaption = "Сервисные настройки";

}  // namespace vudero::pages
