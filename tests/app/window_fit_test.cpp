// SPDX-License-Identifier: Apache-2.0
// The window on the smallest screen it serves (the tests' offscreen screen
// is 1024×768): after reads of each device kind it fits the screen, its
// read buttons are in view, every control of every page can be scrolled
// into view, every page is reached from the keyboard and the window keeps
// its size as pages change. The title fields show the widest value of
// their formats whole.

#include <QAbstractButton>
#include <QApplication>
#include <QChartView>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/display/value_field.h"
#include "app/main_pages.h"
#include "app/read_panels.h"
#include "app/title_panel.h"
#include "app_harness.h"
#include "display/title_widths.h"

namespace vudero::testing {
namespace {

const QSize kScreen(1024, 768);

// The minimum size the window had when shown, and the largest it has set
// itself since, from any event on.
class MinimumWatch : public QObject {
 public:
  explicit MinimumWatch(QWidget* window) : window_(window), first_(Now()), largest_(first_) {
    window->installEventFilter(this);
  }
  QSize First() const { return first_; }
  QSize Largest() const { return largest_; }

 protected:
  bool eventFilter(QObject*, QEvent*) override {
    largest_ = largest_.expandedTo(Now());
    return false;
  }

 private:
  QSize Now() const { return window_->minimumSize().expandedTo(window_->minimumSizeHint()); }

  QWidget* window_;
  QSize first_;
  QSize largest_;
};

// With the service access word and its access file, every page is offered.
class WindowFitAllPages : public ::testing::Test {
  ScopedAccessFile access_;
};

QRect RectIn(QWidget* widget, QWidget* ancestor) { return {widget->mapTo(ancestor, QPoint(0, 0)), widget->size()}; }

// Scrolls `w` into view as a user would and tells whether it then shows:
// whole, or as much of it as its viewport can hold.
bool ScrolledIntoView(QWidget* w, QWidget* page, QWidget* window) {
  QScrollArea* area = nullptr;
  for (QWidget* p = w->parentWidget(); p && p != page->parentWidget(); p = p->parentWidget())
    if ((area = qobject_cast<QScrollArea*>(p))) break;
  if (area) {
    // The whole widget, not only an edit's cursor as ensureWidgetVisible().
    // A widget larger than the viewport fills it.
    const QRect inBody = RectIn(w, area->widget());
    const QSize view = area->viewport()->size() - QSize(2, 2);
    area->ensureVisible(inBody.center().x(), inBody.center().y(), std::min(inBody.width(), view.width()) / 2 + 1,
                        std::min(inBody.height(), view.height()) / 2 + 1);
  }
  QWidget* clip = area ? area->viewport() : page;
  const QRect r = RectIn(w, clip);
  const QRect shown = r & clip->rect();
  return window->rect().contains(RectIn(clip, window)) && shown.width() >= std::min(r.width(), clip->width()) &&
         shown.height() >= std::min(r.height(), clip->height());
}

TEST_F(WindowFitAllPages, EveryDeviceKindFitsTheScreenAndEveryControlScrollsIntoView) {
  struct Case {
    sim::DeviceKind kind;
    int address;
    std::vector<ControlName> reads;
  } cases[] = {
      {sim::DeviceKind::Heat, 1, {ctl::ButtonTek, ctl::ButtonArch}},
      {sim::DeviceKind::FlowE, 1, {ctl::ButtonTek}},
      {sim::DeviceKind::FlowP, 1, {ctl::ButtonTek}},
      {sim::DeviceKind::Indicator, 65, {ctl::ButtonTekInd}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    SimulatorOnTcp device(c.kind);
    device.StopClock();
    AppHarness h(TcpSettings(device.Port(), c.address, "AssWord=314159\n"));
    QWidget& window = h.Window();
    QTest::qWait(50);  // the window laid out as shown at start
    MinimumWatch minimum(&window);
    ASSERT_EQ(window.screen()->availableGeometry().size(), kScreen);
    for (const ControlName& read : c.reads) {
      h.Click(read);
      ASSERT_TRUE(h.WaitForCaption("Чтение успешно", 60000)) << window.windowTitle().toStdString();
      ASSERT_TRUE(h.WaitForIdle());
    }

    EXPECT_TRUE(QRect(QPoint(0, 0), kScreen).contains(window.frameGeometry()));
    auto* panel =
        h.Window().Panels()->panelRead->isVisible() ? h.Window().Panels()->panelRead : h.Window().Panels()->panelRead2;
    for (QAbstractButton* button : panel->findChildren<QAbstractButton*>()) {
      if (!button->isVisibleTo(&window)) continue;
      EXPECT_TRUE(window.rect().contains(RectIn(button, &window))) << button->objectName().toStdString();
    }

    MainPages* pages = h.Window().Pages();
    const QSize size = window.size();
    std::set<int> offered;
    for (int i = 0; i < pages->count(); ++i) {
      if (!pages->isTabVisible(i)) continue;
      offered.insert(i);
      pages->setCurrentIndex(i);
      QTest::qWait(20);
      QWidget* page = pages->widget(i);
      SCOPED_TRACE(page->objectName().toStdString());
      EXPECT_EQ(window.size(), size);  // no jump as pages change
      for (QWidget* w : page->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith("qt_") || !w->isVisibleTo(page)) continue;
        EXPECT_TRUE(ScrolledIntoView(w, page, &window)) << w->objectName().toStdString();
      }
      for (auto* chart : page->findChildren<QChartView*>())
        for (QAbstractAxis* axis : chart->chart()->axes()) EXPECT_FALSE(axis->labelsTruncated());
      for (auto* grid : page->findChildren<QTableWidget*>()) {
        // The whole grid shows, each text within its cell.
        EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width()) << grid->objectName().toStdString();
        EXPECT_LE(grid->verticalHeader()->length(), grid->viewport()->height()) << grid->objectName().toStdString();
        for (int r = 0; r < grid->rowCount(); ++r)
          for (int col = 0; col < grid->columnCount(); ++col)
            if (const QTableWidgetItem* item = grid->item(r, col)) {
              EXPECT_LE(grid->fontMetrics().horizontalAdvance(item->text()), grid->columnWidth(col))
                  << grid->objectName().toStdString() << " " << item->text().toStdString();
            }
      }
    }
    EXPECT_GE(offered.size(), 8u);

    // Ctrl+PgDn from anywhere in the window goes round every offered page.
    std::set<int> reached;
    for (std::size_t n = 0; n < offered.size(); ++n) {
      QTest::keyClick(&window, Qt::Key_PageDown, Qt::ControlModifier);
      reached.insert(pages->currentIndex());
    }
    EXPECT_EQ(reached, offered);
    // So does the list in the corner of the tab bar.
    pages->FillPageList();
    QStringList listed, tabs;
    for (QAction* entry : pages->PageList()->actions()) listed << entry->text();
    for (int i : offered) tabs << pages->tabText(i);
    EXPECT_EQ(listed, tabs);

    // The window never raises its own minimum size after start-up.
    EXPECT_EQ(minimum.Largest(), minimum.First());
    EXPECT_LE(minimum.Largest().width(), kScreen.width());
    EXPECT_LE(minimum.Largest().height(), kScreen.height());
  }
}

// At the narrowest width the window allows, with every title panel shown,
// each title field holds the widest text of its format whole and shows its
// start; a text past that ends visibly, in "…", with the whole in the hint.
TEST(WindowFit, TitleFieldsShowTheWidestValueOfTheirFormatWhole) {
  AppHarness h("[Setting]\nNetAddr=1\n");
  for (const ControlName& panel :
       {ctl::PanelPtk, ctl::PanelPTK1, ctl::PanelPTK2, ctl::PanelPTK2tp, ctl::PanelTitulEnergy, ctl::PanelXB})
    h.Find(panel)->show();
  h.Window().resize(h.Window().minimumSizeHint());
  QTest::qWait(20);
  ASSERT_LE(h.Window().width(), kScreen.width());

  for (const TitleFieldWidth& f : TitleFieldWidths()) {
    SCOPED_TRACE(std::string(f.field.name));
    auto* field = h.Find<ui::ValueField>(f.field);
    ASSERT_NE(field, nullptr);
    const QString widest = QString::fromStdString(f.widest);
    field->setText(widest);
    EXPECT_LE(field->fontMetrics().horizontalAdvance(widest), field->TextRoom());
    EXPECT_FALSE(field->Elided());
    EXPECT_EQ(field->cursorPosition(), 0);
    EXPECT_EQ(field->focusPolicy(), Qt::ClickFocus);  // out of the Tab chain

    field->setText(widest + widest);
    EXPECT_TRUE(field->Elided());
    EXPECT_EQ(field->toolTip(), widest + widest);
    EXPECT_EQ(field->cursorPosition(), 0);
  }
  // Every value field of the title has its widest text.
  for (auto* field : h.Window().Title()->findChildren<ui::ValueField*>())
    EXPECT_FALSE(field->WidestText().isEmpty()) << field->objectName().toStdString();
}

// Tab leaves the tables for the next control; the arrows move inside them.
TEST(WindowFit, TablesLetTabLeave) {
  AppHarness h("[Setting]\n");
  const auto views = h.Window().findChildren<QTableView*>();
  ASSERT_GE(views.size(), 6);
  for (QTableView* view : views) EXPECT_FALSE(view->tabKeyNavigation()) << view->objectName().toStdString();
}

}  // namespace
}  // namespace vudero::testing
