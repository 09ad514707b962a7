// SPDX-License-Identifier: Apache-2.0
#pragma once
// Page "Конфигурация": the configuration block's controls. The display
// pass fills it and the configuration writer reads it.

#include <QWidget>

namespace vudero {

class ConfigPage : public QWidget {
  Q_OBJECT
 public:
  explicit ConfigPage(QWidget* parent = nullptr);
};

}  // namespace vudero
