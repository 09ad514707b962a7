// SPDX-License-Identifier: Apache-2.0
// The traffic monitor against the simulator: the frames of a read appear
// with their meaning, spoilt replies marked; filter, copy, save and clear;
// and the model's line limit.

#include <gtest/gtest.h>

#include <QAction>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/main_menu.h"
#include "app/traffic_model.h"
#include "app/traffic_monitor.h"
#include "app_harness.h"
#include "link/frames.h"
#include "model/dialog_control_names.h"

namespace vudero::testing {
namespace {

TEST(TrafficMonitor, ReadWithSpoiltRepliesShowsThemMarked) {
  SimulatorOnTcp device(sim::DeviceKind::Heat, sim::FaultKind::BadCrc, 3);
  AppHarness h(TcpSettings(device.Port(), 1));
  // Opening the monitor through its menu action, as a user would, is what the visibility check
  // below relies on.
  h.Window().Menu().monitorMnu->trigger();
  TrafficMonitor* monitor = h.Window().Monitor();
  ASSERT_NE(monitor, nullptr);
  EXPECT_TRUE(monitor->isVisible());
  // findChild searches only the monitor's descendants, never the monitor itself, so the form's own
  // name is let through instead of being looked up.
  for (const ControlName& name : kMonitorControls)
    EXPECT_TRUE(name == ctl::monitor::FormMonitor ||
                monitor->findChild<QWidget*>(QString::fromUtf8(name.name.data(), name.name.size())))
        << name.name;

  // Three reads: from the third on, replies are spoilt (whether a retry
  // gets through does not matter here).
  for (int read = 0; read < 3; ++read) {
    h.Click(ctl::ButtonTek);
    ASSERT_TRUE(h.WaitForIdle(30000));
  }
  // Takes the frames seen so far into the model before its rows are counted; the paused check
  // below calls it again for the same reason.
  monitor->TakeFrames();

  TrafficModel* model = monitor->Model();
  ASSERT_GE(model->rowCount(), 8);
  int bad = 0;
  int good = 0;
  for (int row = 0; row < model->rowCount(); ++row) {
    const QString meaning = model->index(row, TrafficModel::Meaning).data().toString();
    const QVariant background = model->index(row, TrafficModel::Meaning).data(Qt::BackgroundRole);
    // Lines are sorted by their check result; a line that is neither BadCrc nor Good adds to
    // neither count.
    if (model->Check(row) == FrameCheck::BadCrc) {
      ++bad;
      EXPECT_TRUE(meaning.endsWith(QString::fromUtf8("CRC НЕВЕРНА"))) << meaning.toStdString();
      EXPECT_TRUE(background.isValid());
      // A spoilt line must be a received one, since the requests the program sends are good.
      EXPECT_EQ(model->index(row, TrafficModel::Direction).data().toString(), DirectionText(FrameDirection::Received));
    } else if (model->Check(row) == FrameCheck::Good) {
      ++good;
      EXPECT_FALSE(background.isValid()) << meaning.toStdString();
    }
  }
  EXPECT_GT(bad, 0);
  EXPECT_GT(good, bad);  // every request is good, and two replies of three
  // match starts at row 0 and runs down the Meaning column, stopping at the first hit; a size of 1
  // means some line ends with this meaning of a good 0x03 reply.
  EXPECT_TRUE(model
                  ->match(model->index(0, TrafficModel::Meaning), Qt::DisplayRole,
                          QString::fromUtf8("функция 0x03: ответ, счётчик байт 98, данных 1122 байт, CRC верна"), 1,
                          Qt::MatchEndsWith)
                  .size() == 1);
  EXPECT_EQ(model->index(0, TrafficModel::Direction).data().toString(), DirectionText(FrameDirection::Sent));
  // The time column holds hours to milliseconds, for example "14:03:07.125".
  EXPECT_TRUE(model->index(0, TrafficModel::Time)
                  .data()
                  .toString()
                  .contains(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}$")));

  // The direction filter, then copy and save of what is shown.
  auto* filter = monitor->findChild<QComboBox*>("MonitorFilter");
  // Filter entry 2 shows received lines only, which the loop below checks row by row.
  filter->setCurrentIndex(2);
  QTableView* view = monitor->View();
  ASSERT_GT(view->model()->rowCount(), 0);
  // The view reads a filtered model, so it has fewer rows than the full model once the sent lines
  // are hidden.
  EXPECT_LT(view->model()->rowCount(), model->rowCount());
  for (int row = 0; row < view->model()->rowCount(); ++row)
    ASSERT_EQ(view->model()->index(row, TrafficModel::Direction).data().toString(),
              DirectionText(FrameDirection::Received));
  // With false, ShownText gives every shown line, each ending in '\n', so the newline count equals
  // the row count. With true, it gives only the selected rows.
  const QString shown = monitor->ShownText(false);
  EXPECT_EQ(shown.count('\n'), view->model()->rowCount());
  const auto saved = h.Dir() / "traffic.txt";
  ASSERT_TRUE(monitor->SaveText(QString::fromStdString(saved.string())));
  // Read in binary so the saved bytes are compared as written, with no newline translation.
  std::ifstream in(saved, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), shown.toStdString());
  view->selectRow(0);
  EXPECT_EQ(monitor->ShownText(true), shown.section('\n', 0, 0) + '\n');

  // Clear empties the model itself, not only the view.
  monitor->findChild<QPushButton*>("MonitorClear")->click();
  EXPECT_EQ(model->rowCount(), 0);

  // Paused, frames are left out and counted.
  monitor->findChild<QCheckBox*>("MonitorPause")->setChecked(true);
  h.Click(ctl::ButtonTek);
  ASSERT_TRUE(h.WaitForIdle(30000));
  monitor->TakeFrames();
  EXPECT_EQ(model->rowCount(), 0);
  EXPECT_TRUE(monitor->findChild<QLabel*>("MonitorNote")->text().startsWith(QString::fromUtf8("Пропущено на паузе: ")));
}

// The model keeps 5 lines. Four one-byte frames, 00 to 03, appended twice make 8 lines. The 3
// oldest are dropped, leaving 03, 00, 01, 02, 03.
TEST(TrafficModel, OldestLinesGoPastTheLimit) {
  TrafficModel model(5);
  std::vector<ObservedFrame> frames;
  // Each frame carries the single byte i, which the Bytes column shows as two hex digits.
  for (std::uint8_t i = 0; i < 4; ++i) frames.push_back({{}, FrameDirection::Sent, {i}});
  model.Append(frames);
  model.Append(frames);  // 8 lines for a limit of 5
  EXPECT_EQ(model.rowCount(), 5);
  EXPECT_EQ(model.Dropped(), 3u);
  EXPECT_EQ(model.index(0, TrafficModel::Bytes).data().toString(), "03");
  std::vector<ObservedFrame> many;
  for (std::uint8_t i = 0; i < 7; ++i) many.push_back({{}, FrameDirection::Received, {i}});
  // The 5 kept lines plus 7 new ones make 12. The newest 5, 02 to 06, stay, and 3 + 7 = 10 lines
  // have now been dropped.
  model.Append(many);  // one batch over the limit keeps its newest lines
  EXPECT_EQ(model.rowCount(), 5);
  EXPECT_EQ(model.Dropped(), 10u);
  EXPECT_EQ(model.index(0, TrafficModel::Bytes).data().toString(), "02");
  EXPECT_EQ(model.index(4, TrafficModel::Bytes).data().toString(), "06");
}

}  // namespace
}  // namespace vudero::testing
