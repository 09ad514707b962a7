// SPDX-License-Identifier: Apache-2.0
#include "app/about_box.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/app_pictures.h"
#include "app/display/named_controls.h"
#include "model/dialog_control_names.h"

namespace vudero {

namespace {

namespace names = ctl::about;
using ui::Named;

// The picture's stage: the animation places it in pixels within this area.
constexpr int kStageWidth = 360;
constexpr int kStageHeight = 120;
// The picture's top edge at rest, in stage pixels, handed to the animation when the dialog is
// built. With the 120-pixel stage and a 48-pixel picture, it rests between rows 60 and 108.
constexpr int kRestTop = 60;
// The program icon is scaled to fit 48 by 48 with its aspect ratio kept, so a picture that is not
// square ends up smaller on one side.
constexpr int kPictureSize = 48;

// The stage has no layout, so each picture sits where move() puts its top-left corner. Sizing the
// label to its pixmap makes the label exactly the picture's area.
QLabel* Picture(QWidget* stage, const ControlName& name, const QPixmap& pixmap) {
  auto* label = Named(new QLabel(stage), name);
  label->setPixmap(pixmap);
  label->resize(pixmap.size());
  return label;
}

// A label whose text is a link the desktop opens (browser, mail program).
QLabel* LinkLabel(QWidget* parent, const ControlName& name) {
  auto* label = Named(new QLabel(parent), name);
  label->setTextFormat(Qt::RichText);
  label->setTextInteractionFlags(Qt::TextBrowserInteraction);
  // Qt's own link opening is left off, so activation goes only through the handler below, which
  // hands the address to QDesktopServices.
  label->setOpenExternalLinks(false);
  QObject::connect(label, &QLabel::linkActivated, label,
                   [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
  return label;
}

// Both the address and the shown text are HTML-escaped before they go into the anchor, so quotes
// or angle brackets cannot leave the href or add markup. Visibility follows the address alone: an
// empty link hides the label, even when its text is not empty.
void ShowLink(QLabel* label, const std::string& link, const std::string& text) {
  label->setVisible(!link.empty());
  const QString shown = QString::fromStdString(text).toHtmlEscaped();
  label->setText(QString("<a href=\"%1\">%2</a>").arg(QString::fromStdString(link).toHtmlEscaped(), shown));
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), animation_(std::make_unique<AboutAnimation>(kRestTop)) {
  // The built-in resources must be registered before the ":/vudero/vudero.png" pixmap below is
  // loaded.
  EnsureAppPictures();
  ui::NameObject(this, names::AboutBox);
  setWindowTitle("О программе");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* layout = new QVBoxLayout(this);
  auto* stage = new QWidget(this);
  stage->setFixedSize(kStageWidth, kStageHeight);
  image1_ = Picture(
      stage, names::Image1,
      QPixmap(":/vudero/vudero.png").scaled(kPictureSize, kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  image1_->setCursor(Qt::PointingHandCursor);
  // Routes the picture's mouse presses to eventFilter, the only way Image1Click and Image1DblClick
  // are reached from the mouse.
  image1_->installEventFilter(this);
  greeting1_ = Picture(stage, names::ImageGreeting1, style()->standardPixmap(QStyle::SP_MessageBoxInformation));
  greeting2_ = Picture(stage, names::ImageGreeting2, style()->standardPixmap(QStyle::SP_DialogYesButton));
  // Both greetings stay hidden until an animation scene asks for them in ShowScene.
  greeting1_->hide();
  greeting2_->hide();
  layout->addWidget(stage, 0, Qt::AlignHCenter);

  auto* title = new QVBoxLayout;
  auto* label2 = Named(new QLabel("Программа чтения", this), names::Label2);
  label5_ = Named(new QLabel("теплосчётчиков ВРТ", this), names::Label5);
  for (QLabel* line : {label2, label5_}) {
    QFont font = line->font();
    font.setBold(true);
    line->setFont(font);
    title->addWidget(line, 0, Qt::AlignHCenter);
  }
  layout->addLayout(title);

  auto* facts = new QGridLayout;
  facts->addWidget(Named(new QLabel("Наименование:", this), names::ProductName), 0, 0);
  facts->addWidget(new QLabel("VUDEro", this), 0, 1);
  facts->addWidget(Named(new QLabel("Версия программы:", this), names::Version), 1, 0);
  label1_ = Named(new QLabel(this), names::Label1);
  facts->addWidget(label1_, 1, 1);
  facts->addWidget(new QLabel("Дата сборки:", this), 2, 0);
  label8_ = Named(new QLabel(this), names::Label8);
  facts->addWidget(label8_, 2, 1);
  verPOCaption_ = new QLabel("Версия ПО прибора:", this);
  verPO_ = Named(new QLabel(this), names::VerPO);
  // The device's software version row stays hidden until the picture is clicked. No code hides it
  // again afterwards.
  verPOCaption_->hide();
  verPO_->hide();
  facts->addWidget(verPOCaption_, 3, 0);
  facts->addWidget(verPO_, 3, 1);
  facts->setColumnStretch(1, 1);
  layout->addLayout(facts);

  maker_ = Named(new QLabel(this), names::LabelMaker);
  // Texts from the access file and the device are shown as they are:
  // markup in them must not colour, link or load anything.
  for (QLabel* plain : {maker_, label5_, verPO_}) plain->setTextFormat(Qt::PlainText);
  site_ = LinkLabel(this, names::LabelSite);
  mail_ = LinkLabel(this, names::LabelMail);
  // The maker's name and links stay hidden until SetMaker gives them something to show.
  for (QLabel* line : {maker_, site_, mail_}) {
    line->hide();
    layout->addWidget(line);
  }

  auto* ok = Named(new QPushButton("OK", this), names::OKButton);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addStretch();
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog border

  timer_ = new QTimer(this);
  ui::NameObject(timer_, names::AboutTimer);
  // The timer is not started here. The ShowScene call below starts it only when the animation's
  // first scene has timerOn set.
  timer_->setInterval(10);
  connect(timer_, &QTimer::timeout, this, &TAboutBox::AboutTimerTimer);
  ShowScene();
}

TAboutBox::~TAboutBox() = default;

// label5_ and verPO_ were set to plain text in the constructor, so any markup in these texts is
// shown as written.
void TAboutBox::SetDeviceTexts(const QString& label5, const QString& verPO) {
  label5_->setText(label5);
  verPO_->setText(verPO);
}

void TAboutBox::SetProgramTexts(const QString& version, const QString& buildDate) {
  label1_->setText(version);
  label8_->setText(buildDate);
}

void TAboutBox::SetMaker(const MakerContacts& maker) {
  maker_->setText(QString::fromStdString(maker.name));
  maker_->setVisible(!maker.name.empty());
  ShowLink(site_, maker.SiteLink(), maker.webSite);
  ShowLink(mail_, maker.MailLink(), maker.supportMail);
}

// Each click reveals the version row first, then advances the animation and redraws the scene.
void TAboutBox::Image1Click() {
  verPOCaption_->show();
  verPO_->show();
  animation_->Click();
  ShowScene();
}

void TAboutBox::Image1DblClick() {
  animation_->DoubleClick();
  ShowScene();
}

void TAboutBox::AboutTimerTimer() {
  animation_->Tick();
  ShowScene();
}

// The timer is started or stopped only when its state must change. Calling start() on a running
// timer would restart its interval on every tick.
void TAboutBox::ShowScene() {
  const AboutScene& scene = animation_->Scene();
  image1_->move(scene.left, scene.top);
  for (QLabel* greeting : {greeting1_, greeting2_})
    greeting->move(AboutAnimation::kGreetingLeft, AboutAnimation::kGreetingTop);
  greeting1_->setVisible(scene.greeting1);
  greeting2_->setVisible(scene.greeting2);
  if (scene.timerOn && !timer_->isActive()) timer_->start();
  if (!scene.timerOn && timer_->isActive()) timer_->stop();
}

// Presses and double clicks on the picture are consumed here. Qt delivers the second press of a
// double click as a double-click event, so a double click runs Image1Click for its first press and
// then Image1DblClick.
bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == image1_ && event->type() == QEvent::MouseButtonPress) {
    Image1Click();
    return true;
  }
  if (watched == image1_ && event->type() == QEvent::MouseButtonDblClick) {
    Image1DblClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vudero
