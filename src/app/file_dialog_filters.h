// SPDX-License-Identifier: Apache-2.0
#pragma once
// The filters of the data file dialogs in Qt's form.

#include <QString>
#include <QStringList>

namespace vudero {

// The filters are kept as "text|patterns|text|patterns…"; Qt wants
// "text (patterns);;…" with the patterns separated by spaces. The first
// filter is the one a dialog opens with: it also lists `shownToo`.
QString QtFilter(const char* pairs, const QStringList& shownToo = {});

// The files the program saves: a name typed without extension gets the
// default one, and a flash file (indicator mode) opens again only as ".bin".
QStringList SavedFilePatterns(bool indicatorMode);

}  // namespace vudero
