// SPDX-License-Identifier: Apache-2.0
#pragma once
// "Справка" inside the program: the help page with its headings as
// contents, back and forward through the links followed, a search within
// the page, and links to outside pages handed to the desktop.

#include <QUrl>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

namespace vudero {

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows the local HTML file `path` from its top; false when it cannot be read.
  bool ShowFile(const QString& path);
  // Where links to outside pages (web, mail) go; by default the desktop's handler.
  void SetOutsideOpener(std::function<bool(const QUrl&)> open) { openOutside_ = std::move(open); }

  // Selects the next place of `text` after the cursor, from the top again
  // once the end is passed; false when the page does not hold it.
  bool FindNext(const QString& text);
  // Goes to the heading of a contents entry.
  void GoToHeading(QTreeWidgetItem* item);

  QTextBrowser* Page() const { return page_; }
  QTreeWidget* Contents() const { return contents_; }

 private:
  void FollowLink(const QUrl& url);
  // The page's headings, nested by level.
  void FillContents();

  QTreeWidget* contents_;
  QTextBrowser* page_;
  QPushButton* back_;
  QPushButton* forward_;
  QPushButton* home_;
  QLineEdit* search_;
  QPushButton* findNext_;
  std::function<bool(const QUrl&)> openOutside_;
};

}  // namespace vudero
