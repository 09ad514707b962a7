// SPDX-License-Identifier: Apache-2.0
#pragma once
// Qt's own dialogs (file dialogs, message boxes, print dialogs) in the
// language of the system locale, from Qt's translation catalogs. Where Qt
// has none for that locale (a "C" or POSIX session), they speak Russian like
// the rest of the program.

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace vudero {

// Installs the catalog on `app`; returns the locale name of the catalog
// loaded ("ru_RU", "de_DE", ...), empty when none could be found.
QString InstallQtTranslations(QCoreApplication& app, const QLocale& system = QLocale::system());

}  // namespace vudero
