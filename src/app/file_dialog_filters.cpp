// SPDX-License-Identifier: Apache-2.0
#include "app/file_dialog_filters.h"

#include "reports/data_files.h"

namespace vudero {

// Pairs are read two parts at a time, and a trailing unpaired part is dropped. For example,
// "Data|*.a;*.b|All|*.*" with `shownToo` {"*.c"} gives "Data (*.a *.b *.c);;All (*.*)", and a
// pattern already listed is not added twice.
QString QtFilter(const char* pairs, const QStringList& shownToo) {
  const QStringList parts = QString::fromUtf8(pairs).split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    if (i == 0)
      for (const QString& pattern : shownToo)
        if (!patterns.contains(pattern)) patterns << pattern;
    filters << parts[i].trimmed() + " (" + patterns.join(' ') + ")";
  }
  return filters.join(";;");
}

QStringList SavedFilePatterns(bool indicatorMode) {
  // The default extension always comes first, and indicator mode adds "*.bin".
  QStringList patterns{QString("*.") + kSaveDefaultExtension};
  if (indicatorMode) patterns << "*.bin";
  return patterns;
}

}  // namespace vudero
