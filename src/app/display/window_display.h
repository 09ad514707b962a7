// SPDX-License-Identifier: Apache-2.0
#pragma once
// The display of the main window: runs the display pass, applies its state
// to the widgets the pages built and shows the archive tables and the
// trend chart. The window calls it from its display pass `ChSys` and its
// system and unit handlers.

#include <QObject>

#include <array>
#include <functional>
#include <string>

#include "display/display_state.h"
#include "display/system_choice.h"
#include "model/device_images.h"

class QGroupBox;
class QTableView;
class QTabWidget;
class QWidget;

namespace vudero {

class ArchiveTableView;
class DisplayBinder;
class TrendChart;

// The widgets of the pages the display reads or fills beyond the named
// controls, reached by pointer.
struct WindowViews {
  QTabWidget* pages = nullptr;        // PageControl1
  QWidget* servicePage = nullptr;     // TabSheetServ
  QGroupBox* verification = nullptr;  // GroupBoxPoverka
  // The hourly, daily, monthly and event tables.
  std::array<ArchiveTableView*, 4> archives{};
  TrendChart* chart = nullptr;
};

class WindowDisplay : public QObject {
  Q_OBJECT
 public:
  // `window` holds the named controls, `views` the pages' tables and
  // chart; the scheme pictures are read from `dataDir` (DataDirectory).
  WindowDisplay(QWidget* window, WindowViews views, std::string dataDir);
  ~WindowDisplay() override;

  // The display pass with the window's own state (active page, selected
  // calibration mode, verification panel) added to the caller's.
  const DisplayState& ChSys(DeviceImages& images, const DisplaySettings& settings, int extraDecimals, bool cycleMode);
  // RadioButtonS0Click: the edits kept in the image, then the pass for the
  // chosen system. False, and nothing changed, when an edit is no number.
  bool RadioButtonS0Click(DeviceImages& images, const DisplaySettings& settings, int system, int extraDecimals,
                          bool cycleMode);

  // The calibration step of a configuration write, before the controls are
  // encoded: when the service page is active and samples were collected,
  // the selected row's coefficients go into `image` and the grid shows the
  // step. Throws WriteRefused (the averages kept) when the row's
  // reference is no number or its samples give nothing sound to write.
  void CalibrationStep(ConfigImageBytes& image);

  // The cycle start: history table emptied, trend and averages cleared.
  void StartCycle();
  ControlValues CollectEdits() const;

  DisplayState& State() { return state_; }
  DisplayBinder& Binder() { return *binder_; }
  TrendChart* Chart() const { return views_.chart; }
  // The view of the hourly (0), daily (1), monthly (2) or event (3) table.
  QTableView* ArchiveView(int table) const;

  // Called at the end of a pass that holds device data, before the widgets
  // are updated: the text export, which may put its running times into
  // the state's controls.
  void SetExportHook(std::function<void(DisplayState&)> hook) { export_ = std::move(hook); }

 signals:
  // An edit could not be kept while switching systems (the control's message).
  void EditRejected(const QString& message);

 private:
  void RefreshTables();
  bool ServicePageActive() const;
  // The checked RadioButton1..17; 0 when none is.
  int CalibrationMode() const;

  WindowViews views_;
  std::string dataDir_;
  DisplayState state_;
  std::unique_ptr<DisplayBinder> binder_;
  std::function<void(DisplayState&)> export_;
};

}  // namespace vudero
