#pragma once
// The named controls of the main window's pages, built into the page
// widgets that the window creates. Each builder adds to the page's own
// layout (or makes one) and reuses a named child that already exists.

class QWidget;

namespace vudero {

void BuildTitleContents(QWidget* titlePanel);
void BuildCurrentContents(QWidget* currentPage);
void BuildConfigContents(QWidget* configPage);
void BuildServiceContents(QWidget* servicePage);
void BuildIndicatorContents(QWidget* indicatorPanel);

}  // namespace vudero
