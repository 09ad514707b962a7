// SPDX-License-Identifier: Apache-2.0
#pragma once
// TFormReportParams, "Параметры отчета": the subscriber, the installation
// address and the energy unit of a spreadsheet report. The dialog stores
// nothing; its caller loads and saves the settings Abonent, Address, GKal.

#include <QDialog>

#include <string>

class QLineEdit;
class QRadioButton;

namespace vudero {

class TFormReportParams : public QDialog {
  Q_OBJECT
 public:
  explicit TFormReportParams(QWidget* parent = nullptr);

  // "Гкал" checked for unit 1, "ГДж" for 2, "МВт*ч" otherwise.
  void Load(const std::string& abonent, const std::string& address, int energyUnit);
  std::string Abonent() const;
  std::string Address() const;
  // 2, or 1 when "Гкал" is checked, or 0 when "МВт*ч" is.
  int EnergyUnit() const;

 private:
  QLineEdit* abonent_;
  QLineEdit* address_;
  QRadioButton* mwh_;
  QRadioButton* gcal_;
  QRadioButton* gj_;
};

}  // namespace vudero
