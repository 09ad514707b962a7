// SPDX-License-Identifier: Apache-2.0
#include "printing/params_form_painter.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <vector>

#include "files/whole_file.h"

namespace vudero {
namespace {

// The same margin is used on all four sides by SetUpParamsFormPage.
constexpr double kMarginMm = 10;
// The layout measures everything from the device's DPI, so this sets only how fine the PDF's
// pixels are.
constexpr int kPdfResolution = 600;

struct Fonts {
  QFont title, heading, line;
};

// The style hint steers Qt's font matching to a sans-serif family when the named one is not
// installed.
Fonts FormFonts() {
  QFont base("DejaVu Sans");
  base.setStyleHint(QFont::SansSerif);
  Fonts f{base, base, base};
  f.title.setPointSizeF(14);
  f.title.setBold(true);
  f.heading.setPointSizeF(10.5);
  f.heading.setBold(true);
  f.line.setPointSizeF(9.5);
  return f;
}

// Sizes of one layout, in device pixels.
struct Metrics {
  double mm;          // one millimetre
  double lineHeight;  // a caption/value line
  double headingHeight;
  double groupGap;
};

Metrics MeasureFor(QPaintDevice* device, const Fonts& fonts) {
  // One millimetre is derived from the vertical logical DPI; at 600 dpi it is 600/25.4, about 23.6
  // pixels. Lines take 1.45 times the font height and headings 1.5 times.
  const double mm = device->logicalDpiY() / 25.4;
  const QFontMetricsF line(fonts.line, device), heading(fonts.heading, device);
  return {mm, line.height() * 1.45, heading.height() * 1.5, 3 * mm};
}

// Heading, lines and the trailing gap are counted exactly as PaintColumn advances y, so the column
// heights match what is painted.
double GroupHeight(const ParamsFormGroup& g, const Metrics& m) {
  return m.headingHeight + m.lineHeight * static_cast<double>(g.lines.size()) + m.groupGap;
}

// The groups of the left column: a prefix holding about half the height.
std::size_t LeftColumnCount(const ParamsForm& form, const Metrics& m) {
  double total = 0;
  for (const ParamsFormGroup& g : form.groups) total += GroupHeight(g, m);
  double left = 0;
  std::size_t count = 0;
  // A group is taken while its midpoint stays within half the total. For heights 40, 30 and 50
  // (half is 60): 20 ≤ 60 takes the first, 55 ≤ 60 takes the second, and 95 > 60 stops, so the
  // left column gets 70 and the right gets 50. No groups gives 0.
  while (count < form.groups.size() && left + GroupHeight(form.groups[count], m) / 2 <= total / 2) {
    left += GroupHeight(form.groups[count], m);
    ++count;
  }
  return count;
}

// Sums the groups in [from, to); an empty range gives 0.
double ColumnHeight(const ParamsForm& form, std::size_t from, std::size_t to, const Metrics& m) {
  double h = 0;
  for (std::size_t i = from; i < to; ++i) h += GroupHeight(form.groups[i], m);
  return h;
}

// One column of groups from `top`; captions get the width of the widest.
void PaintColumn(QPainter& p, const ParamsForm& form, std::size_t from, std::size_t to, double x, double top,
                 double width, const Fonts& fonts, const Metrics& m) {
  // All captions in a column share one width so that the values line up.
  const QFontMetricsF lineMetrics(fonts.line, p.device());
  double captionWidth = 0;
  for (std::size_t i = from; i < to; ++i) {
    for (const ParamsFormLine& l : form.groups[i].lines)
      captionWidth = std::max(captionWidth, lineMetrics.horizontalAdvance(QString::fromStdString(l.caption)));
  }
  // The widest caption plus 5 mm, capped at 62% of the column; longer captions are then elided.
  captionWidth = std::min(captionWidth + 5 * m.mm, width * 0.62);
  // The value cell starts where the caption cell ends and stops 1 mm short of the column's right
  // edge.
  const double valueWidth = width - captionWidth - m.mm;

  // Pen widths are given in millimetres, so the rules look the same at any resolution.
  const QPen rule(Qt::black, 0.25 * m.mm), thin(QColor(170, 170, 170), 0.12 * m.mm);
  double y = top;
  for (std::size_t i = from; i < to; ++i) {
    const ParamsFormGroup& g = form.groups[i];
    p.setFont(fonts.heading);
    p.setPen(Qt::black);
    // The heading is aligned to the bottom so that it sits on the rule drawn just below it.
    p.drawText(QRectF(x, y, width, m.headingHeight), Qt::AlignLeft | Qt::AlignBottom,
               QString::fromStdString(g.heading));
    y += m.headingHeight;
    p.setPen(rule);
    p.drawLine(QPointF(x, y), QPointF(x + width, y));
    p.setFont(fonts.line);
    for (const ParamsFormLine& l : g.lines) {
      p.setPen(Qt::black);
      // Rows are indented by 1 mm, and the caption box is shortened by the same amount so that it
      // ends at x + captionWidth.
      const QRectF row(x + m.mm, y, width - m.mm, m.lineHeight);
      p.drawText(QRectF(row.left(), row.top(), captionWidth - m.mm, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                 lineMetrics.elidedText(QString::fromStdString(l.caption), Qt::ElideRight, captionWidth - m.mm));
      p.drawText(QRectF(x + captionWidth, row.top(), valueWidth, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                 lineMetrics.elidedText(QString::fromStdString(l.value), Qt::ElideRight, valueWidth));
      y += m.lineHeight;
      p.setPen(thin);
      p.drawLine(QPointF(x, y), QPointF(x + width, y));
    }
    // The same gap that GroupHeight counts.
    y += m.groupGap;
  }
}

}  // namespace

void SetUpParamsFormPage(QPagedPaintDevice& device) {
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
}

void PaintParamsForm(QPainter& p, const QRectF& area, const ParamsForm& form) {
  const Fonts fonts = FormFonts();
  const Metrics m = MeasureFor(p.device(), fonts);
  const QString title = QString::fromStdString(form.title);
  // The title is measured with word wrap at the unscaled width. When the form is scaled down the
  // drawn width grows, so the title never needs more lines than were measured.
  const double titleHeight =
      QFontMetricsF(fonts.title, p.device())
          .boundingRect(QRectF(0, 0, area.width(), area.height()), Qt::AlignHCenter | Qt::TextWordWrap, title)
          .height() +
      4 * m.mm;
  const std::size_t left = LeftColumnCount(form, m);
  // For example, a title of 100 and columns of 900 and 1100 give 1200.
  const double needed =
      titleHeight + std::max(ColumnHeight(form, 0, left, m), ColumnHeight(form, left, form.groups.size(), m));

  // save and restore keep the translation and scale from leaking into the caller's painter.
  p.save();
  p.translate(area.topLeft());
  // Never cut off: a form taller than the page is printed smaller.
  const double scale = needed > area.height() ? area.height() / needed : 1.0;
  p.scale(scale, scale);
  const double width = area.width() / scale;

  p.setFont(fonts.title);
  p.setPen(Qt::black);
  // The title box leaves out the 4 mm added to its height, and the rule sits 2 mm below it, in the
  // middle of that space.
  p.drawText(QRectF(0, 0, width, titleHeight - 4 * m.mm), Qt::AlignHCenter | Qt::TextWordWrap, title);
  p.setPen(QPen(Qt::black, 0.4 * m.mm));
  p.drawLine(QPointF(0, titleHeight - 2 * m.mm), QPointF(width, titleHeight - 2 * m.mm));

  const double gap = 8 * m.mm;
  // Two equal columns with an 8 mm gap between them.
  const double columnWidth = (width - gap) / 2;
  PaintColumn(p, form, 0, left, 0, titleHeight, columnWidth, fonts, m);
  PaintColumn(p, form, left, form.groups.size(), columnWidth + gap, titleHeight, columnWidth, fonts, m);
  p.restore();
}

bool PaintParamsFormPage(QPagedPaintDevice& device, const ParamsForm& form) {
  QPainter painter;
  // The result of end() is returned, so a page that cannot be finished is also reported as a
  // failure.
  if (!painter.begin(&device)) return false;
  PaintParamsForm(painter, QRectF(0, 0, device.width(), device.height()), form);
  return painter.end();
}

std::string WriteParamsFormPdf(const std::string& path, const ParamsForm& form) {
  // The page is made in memory and written as a whole file: a full disk
  // leaves no cut-off PDF in place of an older one.
  QByteArray pdf;
  {
    // The writer and buffer refer to pdf, so the block destroys them before pdf is handed to
    // WriteWholeFile.
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kPdfResolution);
    writer.setTitle(QString::fromUtf8(kParamsFormDocName));
    writer.setCreator("VUDEro");
    SetUpParamsFormPage(writer);
    // A painting failure returns before anything is written at path, so an existing file is left
    // as it was.
    if (!PaintParamsFormPage(writer, form)) return "could not write " + path + ": the page could not be painted";
  }
  const std::string failure =
      WriteWholeFile(path, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
  // An empty failure passes through as success; otherwise the path is put in front of it.
  return failure.empty() ? failure : "could not write " + path + ": " + failure;
}

}  // namespace vudero
