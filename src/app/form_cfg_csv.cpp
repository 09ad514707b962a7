// SPDX-License-Identifier: Apache-2.0
// CSV export of the archive tables: the items of "Файлы" → "Экспорт в CSV"
// and the context menu of each archive table.

#include <QFileDialog>
#include <QMenu>

#include <array>
#include <chrono>

#include "app/display/archive_table_model.h"
#include "app/display/window_display.h"
#include "app/form_cfg.h"
#include "app/main_menu.h"
#include "app/main_pages.h"
#include "app/pages/archive_page.h"
#include "workflow/captions.h"

namespace vudero {
namespace {

// The order here is the order of menu_->csvTables and of the pages in WireCsvCommands, so one
// index i ties a menu item, a table view and a kind together.
constexpr std::array<ArchiveTableKind, 4> kKinds{ArchiveTableKind::Hourly, ArchiveTableKind::Daily,
                                                 ArchiveTableKind::Monthly, ArchiveTableKind::Events};
// File names offered, in the order of kKinds.
constexpr std::array<const char*, 4> kSuggestedNames{"hourly.csv", "daily.csv", "monthly.csv", "events.csv"};

}  // namespace

void TFormCfg::WireCsvCommands() {
  // Listed in kKinds order so that pages[i] holds the table of kKinds[i].
  const std::array<ArchivePage*, 4> pages{pages_->hours(), pages_->days(), pages_->months(), pages_->events()};
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    const ArchiveTableKind kind = kKinds[i];
    // The kind is captured by value, so each of the four actions exports its own table.
    connect(menu_->csvTables[i], &QAction::triggered, this, [this, kind] { ExportCsvClick(kind); });
    ArchiveTableView* view = pages[i]->view();
    // With CustomContextMenu the view emits customContextMenuRequested instead of showing Qt's
    // default menu, and the lambda below builds the menu.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view, kind](const QPoint& at) {
      // The menu lives on the stack: exec blocks until an item is chosen or the menu is dismissed,
      // and then the menu and its action are destroyed.
      QMenu menu(view);
      connect(menu.addAction(QString::fromUtf8(kCsvMenuItem)), &QAction::triggered, this,
              [this, kind] { ExportCsvClick(kind); });
      // The position arrives in viewport coordinates and is mapped to screen coordinates so the
      // menu opens under the cursor.
      menu.exec(view->viewport()->mapToGlobal(at));
    });
  }
}

void TFormCfg::ExportCsvClick(ArchiveTableKind kind) {
  const auto index = static_cast<std::size_t>(kind);
  // The start path is the bare name when no work folder is known, else the folder joined with it,
  // e.g. "/data" and Daily give "/data/daily.csv".
  QFileDialog dialog(this, QString::fromUtf8("Экспорт в CSV"),
                     QString::fromStdString(workDir_.empty() ? std::string(kSuggestedNames[index])
                                                             : workDir_ + "/" + kSuggestedNames[index]),
                     QString::fromUtf8("Таблица CSV (*.csv)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The suffix is added when the typed name has no extension.
  dialog.setDefaultSuffix("csv");
  // Cancel or an empty selection writes nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  SaveArchiveCsv(kind, dialog.selectedFiles().first());
}

void TFormCfg::SaveArchiveCsv(ArchiveTableKind kind, const QString& name) {
  // An empty result means success; otherwise it is the reason, shown in the title with the current
  // time.
  const std::string why = WriteArchiveTableCsv(Display().State(), kind, name.toStdString());
  if (!why.empty()) {
    setWindowTitle(QString::fromStdString(ErrorCaption("Не удалось записать " + name.toStdString() + " (" + why + ")",
                                                       std::chrono::system_clock::now())));
    return;
  }
  // The folder is remembered only after a successful write, so the next dialog opens there.
  RememberWorkDir(name);
  setWindowTitle(QString::fromUtf8("Таблица записана в ") + name);
}

}  // namespace vudero
