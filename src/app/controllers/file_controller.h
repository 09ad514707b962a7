// SPDX-License-Identifier: Apache-2.0
#pragma once
// Data files (menu "Файлы"), the text export on a click of MakeTxtOut and
// the CSV export of the archive tables.

#include <QString>

#include "reports/csv_export.h"

class QWidget;

namespace vudero {

class DataModule;
class DisplayController;
class WindowCaption;
struct SessionState;

class FileController {
 public:
  FileController(QWidget& window, DataModule& dt, SessionState& session, DisplayController& display,
                 WindowCaption& caption);

  // The save dialog, then SaveAs.
  void Save();
  void SaveAs(const QString& name);
  // The open dialog, then Open.
  void ChooseAndOpen();
  // Loads the file and remembers its folder; also a file named on the
  // command line.
  void Open(const QString& name);
  void Load(const QString& name);
  void WriteTxtOut();
  // One archive table as CSV: a save dialog, then SaveArchiveCsv.
  void ExportCsv(ArchiveTableKind kind);
  void SaveArchiveCsv(ArchiveTableKind kind, const QString& name);

 private:
  void RememberWorkDir(const QString& fileName);

  QWidget& window_;  // the dialogs' parent
  DataModule& dt_;
  SessionState& session_;
  DisplayController& display_;
  WindowCaption& caption_;
};

}  // namespace vudero
