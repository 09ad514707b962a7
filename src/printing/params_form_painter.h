// SPDX-License-Identifier: Apache-2.0
#pragma once
// The printed parameters form on paper: one A4 portrait page with 10 mm
// margins, the title on top and the groups in two columns of
// caption/value lines. The printer of the preview and the PDF writer of
// the command line paint the same page.

#include <string>

#include "printing/params_form.h"

class QPagedPaintDevice;
class QPainter;
class QRectF;

namespace vudero {

// A4 portrait, margins of 10 mm on every side.
void SetUpParamsFormPage(QPagedPaintDevice& device);

// Paints the form into `area` (device pixels); a form taller than the
// area is scaled down to fit.
void PaintParamsForm(QPainter& painter, const QRectF& area, const ParamsForm& form);

// One page on a device set up by SetUpParamsFormPage; false when the
// device refuses the painter.
bool PaintParamsFormPage(QPagedPaintDevice& device, const ParamsForm& form);

// The form as a PDF file, written whole (a file it replaces stays as it
// was when the write fails); the failure to report, empty on success.
std::string WriteParamsFormPdf(const std::string& path, const ParamsForm& form);

}  // namespace vudero
