// SPDX-License-Identifier: Apache-2.0
#include "app/help_window.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/display/named_controls.h"
#include "model/dialog_control_names.h"

namespace vudero {

namespace {

// The contents items carry two data roles: the heading block's position, used for scrolling, and
// its anchor, used for navigating through the history.
constexpr int kPositionRole = Qt::UserRole;
constexpr int kAnchorRole = Qt::UserRole + 1;

// Relative links, local files and qrc resources stay in this window; anything else (http, mailto
// and so on) goes to openOutside_.
bool InsideHelp(const QUrl& url) { return url.isRelative() || url.isLocalFile() || url.scheme() == "qrc"; }

// The id a heading carries (its first anchor name), empty when none.
QString HeadingAnchor(const QTextBlock& block) {
  // The heading's fragments are walked in order; the first fragment that has anchor names gives
  // the first of those names.
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QStringList names = it.fragment().charFormat().anchorNames();
    if (!names.isEmpty()) return names.front();
  }
  return {};
}

}  // namespace

// The child widgets are created without a parent and join this window when they are placed in the
// layout and the splitter; Qt::Window makes this a separate top-level window even with a parent.
HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      contents_(new QTreeWidget),
      page_(new QTextBrowser),
      back_(new QPushButton("Назад")),
      forward_(new QPushButton("Вперёд")),
      home_(new QPushButton("В начало")),
      search_(new QLineEdit),
      findNext_(new QPushButton("Найти")),
      openOutside_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
  ui::NameObject(this, ctl::help::FormHelp);
  ui::NameObject(contents_, ctl::help::HelpContents);
  ui::NameObject(page_, ctl::help::HelpPage);
  ui::NameObject(back_, ctl::help::HelpBack);
  ui::NameObject(forward_, ctl::help::HelpForward);
  ui::NameObject(home_, ctl::help::HelpHome);
  ui::NameObject(search_, ctl::help::HelpSearch);
  ui::NameObject(findNext_, ctl::help::HelpFindNext);
  setWindowTitle("Справка");

  contents_->setHeaderLabel("Содержание");
  // Links are followed here: the page's own within the window, the others
  // by the desktop.
  page_->setOpenLinks(false);
  search_->setPlaceholderText("Поиск на странице");
  search_->setClearButtonEnabled(true);
  // Both buttons start disabled; the browser's backwardAvailable and forwardAvailable signals then
  // enable or disable them.
  back_->setEnabled(false);
  forward_->setEnabled(false);

  auto* bar = new QHBoxLayout;
  bar->addWidget(back_);
  bar->addWidget(forward_);
  bar->addWidget(home_);
  bar->addStretch(1);
  bar->addWidget(search_, 1);
  bar->addWidget(findNext_);
  auto* split = new QSplitter;
  split->addWidget(contents_);
  split->addWidget(page_);
  split->setStretchFactor(1, 1);
  split->setSizes({240, 660});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(split, 1);
  resize(900, 650);

  connect(page_, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
  connect(page_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
  connect(page_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
  // The contents are rebuilt from the page's headings whenever the page source changes.
  connect(page_, &QTextBrowser::sourceChanged, this, &HelpWindow::FillContents);
  connect(back_, &QPushButton::clicked, page_, &QTextBrowser::backward);
  connect(forward_, &QPushButton::clicked, page_, &QTextBrowser::forward);
  connect(home_, &QPushButton::clicked, page_, &QTextBrowser::home);
  connect(contents_, &QTreeWidget::itemActivated, this, &HelpWindow::GoToHeading);
  // Both activation (Enter or a double click) and a single click go to the heading.
  connect(contents_, &QTreeWidget::itemClicked, this, &HelpWindow::GoToHeading);
  const auto find = [this] { FindNext(search_->text()); };
  connect(search_, &QLineEdit::returnPressed, this, find);
  connect(findNext_, &QPushButton::clicked, this, find);
  // The find shortcut focuses the search field and selects its text, so typing replaces the
  // previous search.
  connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, search_, [this] {
    search_->setFocus(Qt::ShortcutFocusReason);
    search_->selectAll();
  });
  connect(new QShortcut(QKeySequence::FindNext, this), &QShortcut::activated, this, find);
}

bool HelpWindow::ShowFile(const QString& path) {
  const QFileInfo file(path);
  // A missing or unreadable file returns false and leaves the page as it was.
  if (!file.isFile() || !file.isReadable()) return false;
  const QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
  // A new help (the device kind changed) starts a history of its own.
  if (page_->source().adjusted(QUrl::RemoveFragment) != url) {
    page_->setSource(url);
    page_->clearHistory();
    FillContents();
  }
  // The page is scrolled to its top even when the same file was already shown.
  page_->verticalScrollBar()->setValue(0);
  return true;
}

void HelpWindow::FollowLink(const QUrl& url) {
  if (!InsideHelp(url)) {
    openOutside_(url);
    return;
  }
  // The link is resolved against the current page, so relative links follow the page's folder, and
  // a link that is only a fragment stays in the same file.
  page_->setSource(page_->source().resolved(url));
}

void HelpWindow::FillContents() {
  contents_->clear();
  // Slots 1..3 hold the last item seen at each heading level; slot 0 is never used.
  QTreeWidgetItem* parents[4] = {};
  for (QTextBlock block = page_->document()->begin(); block.isValid(); block = block.next()) {
    const int level = block.blockFormat().headingLevel();
    // Only levels 1 to 3 that have visible text become entries.
    if (level < 1 || level > 3 || block.text().trimmed().isEmpty()) continue;
    QTreeWidgetItem* parent = nullptr;
    // The parent is the nearest higher level that has a heading. For example, an h3 right after an
    // h1, with no h2 between them, goes under the h1, and an h2 with no h1 before it becomes a
    // top-level entry.
    for (int up = level - 1; up >= 1 && !parent; --up) parent = parents[up];
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(contents_);
    item->setText(0, block.text().trimmed());
    item->setData(0, kPositionRole, block.position());
    item->setData(0, kAnchorRole, HeadingAnchor(block));
    parents[level] = item;
    // The deeper slots are cleared, so a later h3 does not attach to an h2 from an earlier
    // section.
    for (int below = level + 1; below <= 3; ++below) parents[below] = nullptr;
  }
  contents_->expandAll();
}

void HelpWindow::GoToHeading(QTreeWidgetItem* item) {
  if (!item) return;
  // A heading with an id goes through the history, so that "Назад" returns.
  if (const QString anchor = item->data(0, kAnchorRole).toString(); !anchor.isEmpty()) {
    // The same page with the heading's fragment is set as the source, which adds a history step.
    QUrl target = page_->source();
    target.setFragment(anchor);
    page_->setSource(target);
    return;
  }
  // A heading without an id is reached by scrolling to its block's top in document coordinates;
  // this adds no history step.
  const QTextBlock block = page_->document()->findBlock(item->data(0, kPositionRole).toInt());
  const QRectF where = page_->document()->documentLayout()->blockBoundingRect(block);
  page_->verticalScrollBar()->setValue(static_cast<int>(where.top()));
}

bool HelpWindow::FindNext(const QString& text) {
  if (text.isEmpty()) return false;
  // The search starts after the current cursor. When it fails, the cursor goes to the start of the
  // document and one more search runs, so false means the text is nowhere on the page.
  if (page_->find(text)) return true;
  QTextCursor top(page_->document());
  page_->setTextCursor(top);
  return page_->find(text);
}

}  // namespace vudero
