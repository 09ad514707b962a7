// SPDX-License-Identifier: Apache-2.0
#pragma once
// The main window's page control PageControl1 and its pages.

#include <QTabWidget>

class QMenu;
class QToolButton;

#include "app/display/window_display.h"

namespace vudero {

class ArchivePage;
class ConfigPage;
class CurrentPage;
class GraphPage;
class IndicatorPage;
class ServicePage;

class MainPages : public QTabWidget {
  Q_OBJECT
 public:
  explicit MainPages(QWidget* parent = nullptr);

  CurrentPage* current() const { return current_; }
  ConfigPage* config() const { return config_; }
  IndicatorPage* indicator() const { return indicator_; }
  ArchivePage* hours() const { return hours_; }
  ArchivePage* days() const { return days_; }
  ArchivePage* months() const { return months_; }
  ArchivePage* events() const { return events_; }
  GraphPage* graph() const { return graph_; }
  ServicePage* service() const { return service_; }

  // What the display reaches on the pages by pointer.
  WindowViews Views();

  void SetPageVisible(QWidget* page, bool visible);
  bool IsPageVisible(QWidget* page) const;

  // Shows the page of that objectName when it is offered; false otherwise.
  bool ShowPageNamed(const QString& objectName);
  // The next (+1) or previous (-1) offered page, round the end.
  void StepPage(int step);
  // The corner list: an entry for every offered page, filled as it opens.
  QMenu* PageList() const { return pageList_; }
  void FillPageList();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  CurrentPage* current_;
  ConfigPage* config_;
  IndicatorPage* indicator_;
  ArchivePage* hours_;
  ArchivePage* days_;
  ArchivePage* months_;
  ArchivePage* events_;
  GraphPage* graph_;
  ServicePage* service_;
  QToolButton* pageListButton_;
  QMenu* pageList_;

  void ShowPageListWhenNeeded();
};

}  // namespace vudero
