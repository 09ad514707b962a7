#pragma once
// Applies the computed display state to the window's widgets by
// objectName, and collects the user's edits back as control values.

#include <QHash>
#include <QString>

#include <functional>
#include <string>
#include <string_view>

#include "model/control_values.h"
#include "display/display_state.h"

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

  // Loads the scheme picture from the program directory when the file is
  // there; a file that cannot be read is reported through `message`.
  void ShowSchemePicture(const std::string& programDir, const std::string& file);
  void SetMessageSink(std::function<void(const QString&)> message) { message_ = std::move(message); }

  QWidget* Widget(std::string_view name) const;

 private:
  void Index() const;
  void ApplyControl(const std::string& name, const ControlValue& value, bool withText);
  void ApplyCell(std::string_view key, const ControlValue& value);

  QWidget* root_;
  std::function<void(const QString&)> message_;
  mutable QHash<QString, QWidget*> widgets_;
  mutable QHash<QString, QAction*> actions_;
};

}  // namespace vudero
