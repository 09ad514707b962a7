// SPDX-License-Identifier: Apache-2.0
// The window's data files and text export: what a read shows is saved,
// opened again and exported the same way.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QRegularExpression>
#include <QTimer>

#include "app/display/archive_table_model.h"
#include "app_harness.h"

namespace vudero::testing {
namespace {

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WindowFiles, ReadSavedOpensAgainAndExportsTheSame) {
  SimulatorOnTcp device(sim::DeviceKind::Heat);
  device.StopClock();
  AppHarness h(TcpSettings(device.Port(), 1));
  h.Click(ctl::ButtonTek);
  ASSERT_TRUE(h.WaitForCaption("Чтение успешно")) << h.Window().windowTitle().toStdString();
  ASSERT_TRUE(h.WaitForIdle());

  // The pass after the read wrote the interchange file into the program folder.
  const auto out = h.Dir() / "out.txt";
  const std::string afterRead = FileText(out);
  ASSERT_EQ(afterRead.rfind("[0]\r\nDate=", 0), 0u) << afterRead.substr(0, 40);

  // A name typed without an extension gets "ar5"; the folder is remembered.
  h.Window().SaveDataFileAs(QString::fromStdString((h.Dir() / "k1").string()));
  const auto saved = h.Dir() / "k1.ar5";
  ASSERT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(std::filesystem::file_size(saved), 266240u);
  EXPECT_EQ(h.Window().WorkDir(), h.Dir().string() + "/");
  EXPECT_NE(FileText(h.Dir() / "qvox.ini").find("WorkDir=" + h.Dir().string() + "/"), std::string::npos);

  const auto read = h.Images().configImage;
  h.Images().configImage.fill(0);
  h.Images().configBase.fill(0);
  std::filesystem::remove(out);
  h.Window().LoadDataFile(QString::fromStdString(saved.string()));
  EXPECT_EQ(h.Images().configImage, read);
  EXPECT_EQ(h.Images().configBase, read);
  EXPECT_EQ(h.Window().windowTitle().toStdString(), saved.string());
  EXPECT_EQ(FileText(out), afterRead);  // the opened file shows, and exports, as the read did

  // A file that cannot be opened names the stage and changes nothing.
  const std::string missing = (h.Dir() / "none.qvd").string();
  h.Window().LoadDataFile(QString::fromStdString(missing));
  EXPECT_EQ(h.Window().windowTitle().toStdString(), missing + " ошибка открытия файла ");
  EXPECT_EQ(h.Images().configImage, read);
}

TEST(WindowFiles, AnotherDeviceReadAfterAnArchiveSavesOnlyItself) {
  SimulatorOnTcp heat(sim::DeviceKind::Heat);
  heat.StopClock();
  SimulatorOnTcp flowmeter(sim::DeviceKind::FlowP);
  AppHarness h(TcpSettings(heat.Port(), 1));
  const auto out = h.Dir() / "out.txt";
  const auto readOk = [&](const ControlName& button, int timeoutMs) {
    h.Click(button);
    return h.WaitForCaption("Чтение успешно", timeoutMs) && h.WaitForIdle();
  };
  const auto archiveHeld = [&] {
    const auto& store = h.Images().heatArchiveStore;
    return std::any_of(store.begin(), store.end(), [](std::uint8_t b) { return b != 0; });
  };
  ASSERT_TRUE(readOk(ctl::ButtonArch, 60000)) << h.Window().windowTitle().toStdString();
  ASSERT_TRUE(archiveHeld());
  ASSERT_NE(FileText(out).find("RecType=H"), std::string::npos);

  // The same device again keeps its archive.
  ASSERT_TRUE(readOk(ctl::ButtonTek, 15000));
  EXPECT_TRUE(archiveHeld());

  // Another device: nothing of the first one's archive stays to be shown,
  // exported or saved with it.
  ConnectionSettings link = h.Dialog().Current();
  link.ipPort = std::to_string(flowmeter.Port());
  h.Dialog().Apply(link);
  ASSERT_TRUE(readOk(ctl::ButtonTek, 15000)) << h.Window().windowTitle().toStdString();
  EXPECT_FALSE(archiveHeld());
  EXPECT_EQ(FileText(out).find("RecType="), std::string::npos);
  h.Window().SaveDataFileAs(QString::fromStdString((h.Dir() / "flow.qvd").string()));
  const std::string saved = FileText(h.Dir() / "flow.qvd");
  ASSERT_EQ(saved.size(), 266240u);
  EXPECT_TRUE(std::all_of(saved.begin() + 4096, saved.end(), [](char b) { return b == 0; }));
}

// What the archive tables show, as the window shows it: the CSV written from
// "Файлы" or the table's context menu holds the view's captions and cells,
// column for column, hidden columns left out, dates in the file's one form.
TEST(WindowFiles, ArchiveTablesExportAsCsvWhatTheViewsShow) {
  SimulatorOnTcp device(sim::DeviceKind::FlowE);  // a flowmeter hides columns
  AppHarness h(TcpSettings(device.Port(), 1));
  h.Click(ctl::ButtonArch);
  ASSERT_TRUE(h.WaitForCaption("Чтение успешно", 60000)) << h.Window().windowTitle().toStdString();
  ASSERT_TRUE(h.WaitForIdle());

  auto* view = h.Find<ArchiveTableView>(ctl::StringGridArhHour);
  ASSERT_NE(view, nullptr);
  QAbstractItemModel* model = view->model();
  ASSERT_GT(model->rowCount(), 1);
  std::string expected;
  const auto line = [&](auto cell) {
    bool first = true;
    for (int col = 0; col < model->columnCount(); ++col) {
      if (view->isColumnHidden(col)) continue;
      expected += (first ? "" : ",") + cell(col).toString().toStdString();
      first = false;
    }
    expected += "\r\n";
  };
  line([&](int col) { return model->headerData(col, Qt::Horizontal, Qt::DisplayRole); });
  for (int row = 0; row < model->rowCount(); ++row) {
    // Rows the table keeps empty stay out of the file.
    bool empty = true;
    for (int col = 0; col < model->columnCount(); ++col)
      empty = empty && model->index(row, col).data().toString().isEmpty();
    // The file writes the cells without their padding and the hour with two digits.
    const auto written = [&](int col) {
      const QString shown = model->index(row, col).data().toString().trimmed();
      return col == record_col::Time ? QString(shown).replace(QRegularExpression(" (\\d):"), " 0\\1:") : shown;
    };
    if (!empty) line([&](int col) { return QVariant(written(col)); });
  }
  ASSERT_NE(expected.find(",---"), std::string::npos);  // the flowmeter's empty readings, as shown

  const auto csv = h.Dir() / "hourly.csv";
  h.Window().SaveArchiveCsv(ArchiveTableKind::Hourly, QString::fromStdString(csv.string()));
  EXPECT_EQ(FileText(csv), expected);
  EXPECT_EQ(h.Window().windowTitle().toStdString(), "Таблица записана в " + csv.string());

  // The context menu of every archive table offers the export.
  for (const ControlName& grid :
       {ctl::StringGridArhHour, ctl::StringGridArhDay, ctl::StringGridArhMon, ctl::StringGridE}) {
    auto* table = h.Find<ArchiveTableView>(grid);
    ASSERT_NE(table, nullptr);
    QStringList items;
    QTimer::singleShot(0, [&items] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        for (QAction* action : popup->actions()) items << action->text();
        popup->close();
      }
    });
    emit table->customContextMenuRequested(QPoint(10, 10));
    EXPECT_EQ(items, QStringList{QString::fromUtf8(kCsvMenuItem)}) << grid.name;
  }

  // A file that cannot be written is said in the caption.
  h.Window().SaveArchiveCsv(ArchiveTableKind::Events, QString::fromStdString((h.Dir() / "none" / "e.csv").string()));
  const std::string caption = h.Window().windowTitle().toStdString();
  EXPECT_NE(caption.find("Ошибка: "), std::string::npos) << caption;
  EXPECT_NE(caption.find("Не удалось записать "), std::string::npos) << caption;
}

}  // namespace
}  // namespace vudero::testing
