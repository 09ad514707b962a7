// SPDX-License-Identifier: Apache-2.0
#pragma once
// "О программе" (TAboutBox): the program's name, version and build date,
// the device's software version revealed by a click on the picture, the
// maker's links, and the picture's click animation (AboutAnimation).

#include <QDialog>

#include <memory>

#include "settings/maker_contacts.h"
#include "workflow/about_animation.h"

class QLabel;
class QTimer;

namespace vudero {

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);
  ~TAboutBox() override;

  // What the window's display left for the box: the title's second line
  // (Label5) and the device's software version (VerPO).
  void SetDeviceTexts(const QString& label5, const QString& verPO);
  // The version text (Label1) and the build date (Label8).
  void SetProgramTexts(const QString& version, const QString& buildDate);
  // Links without an address are hidden.
  void SetMaker(const MakerContacts& maker);

  // The picture's click, double click and the timer's tick.
  void Image1Click();
  void Image1DblClick();
  void AboutTimerTimer();
  const AboutAnimation& Animation() const { return *animation_; }
  QTimer* Timer() const { return timer_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowScene();

  std::unique_ptr<AboutAnimation> animation_;
  QTimer* timer_;
  QLabel* label5_;
  QLabel* label1_;
  QLabel* label8_;
  QLabel* verPOCaption_;
  QLabel* verPO_;
  QLabel* image1_;
  QLabel* greeting1_;
  QLabel* greeting2_;
  QLabel* maker_;
  QLabel* site_;
  QLabel* mail_;
};

}  // namespace vudero
