// SPDX-License-Identifier: Apache-2.0
#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vudero {

QString InstallQtTranslations(QCoreApplication& app, const QLocale& system) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // The system locale is tried first and Russian (Russia) second; the first catalog that loads is
  // installed and its locale name returned, and a translator that fails to load is deleted at
  // once.
  for (const QLocale& locale : {system, QLocale(QLocale::Russian, QLocale::Russia)}) {
    auto* translator = new QTranslator(&app);
    // "qt" gathers the catalogs of every Qt module.
    if (translator->load(locale, "qt", "_", folder)) {
      QCoreApplication::installTranslator(translator);
      return locale.name();
    }
    delete translator;
  }
  return {};
}

}  // namespace vudero
