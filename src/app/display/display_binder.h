// SPDX-License-Identifier: Apache-2.0
#pragma once
// Applies the computed display state to the window's widgets by their
// registered names, and collects the user's edits back as control values.
// A name the state holds that is not registered, or that the window lacks,
// is reported (Missing(), and a warning), never skipped silently.

#include <QHash>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "display/display_state.h"
#include "model/control_values.h"

class QAction;
class QWidget;

namespace vudero {

class DisplayBinder {
 public:
  explicit DisplayBinder(QWidget* root);

  void Apply(const DisplayState& state);
  // Every editable named control: edits, combo boxes, check boxes and the
  // cells of the grids the configuration writer reads.
  ControlValues CollectEdits() const;
  // Shows these values (texts, list items, ticks) in their controls and
  // leaves everything else of the window, visibility included, as it is.
  void ShowValues(const ControlValues& values);

  // Loads the scheme picture from the data directory when the file is
  // there; a file that cannot be read is reported through `message`.
  void ShowSchemePicture(const std::string& dataDir, const std::string& file);
  void SetMessageSink(std::function<void(const QString&)> message) { message_ = std::move(message); }

  QWidget* Widget(const ControlName& name) const;

  // The names the last passes could not apply, each once, in the order found.
  const std::vector<std::string>& Missing() const { return missing_; }

 private:
  void Index() const;
  void ApplyControl(const ControlName& name, const ControlValue& value, bool withText);
  void ApplyCell(const std::string& key, const ControlValue& value);
  void ReportMissing(const std::string& key);

  QWidget* root_;
  std::function<void(const QString&)> message_;
  mutable QHash<QString, QWidget*> widgets_;
  mutable QHash<QString, QAction*> actions_;
  std::vector<std::string> missing_;
};

}  // namespace vudero
