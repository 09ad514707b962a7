// SPDX-License-Identifier: Apache-2.0
#include "app/data_check.h"

#include <QFile>
#include <QFileInfo>
#include <QPixmap>

#include <algorithm>

#include "display/panel_rules.h"
#include "reports/report_templates.h"
#include "settings/data_location.h"
#include "workflow/help_files.h"

namespace vudero {

namespace {
// Scheme codes 0..13 have rows of their own; 14 stands for any other code.
constexpr unsigned kSchemeCodes = 15;
// Scheme 6 differs by device kind: plain heat meter and both flowmeters.
constexpr int kDeviceKinds[] = {0, 1, 2};

void AddOnce(std::vector<std::string>& names, const std::string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// Each file as its user opens it: a picture as the window loads it, a help
// page as a browser would, a template as the report does.
bool Readable(const QString& path) {
  if (path.endsWith(".html")) return QFile(path).open(QIODevice::ReadOnly);
  if (path.endsWith(".xlsx")) return TemplateReadable(path.toStdString());
  QPixmap pixmap;
  return pixmap.load(path);
}

// The pictures of the help pages found at `paths`.
std::vector<std::string> HelpPictures(const std::vector<QString>& paths) {
  std::vector<std::string> names;
  for (const QString& path : paths) {
    QFile page(path);
    if (!page.open(QIODevice::ReadOnly)) continue;
    const QByteArray text = page.readAll();
    for (const std::string& name : HelpPictureNames(std::string_view(text.constData(), text.size())))
      AddOnce(names, name);
  }
  return names;
}

}  // namespace

std::vector<std::string> WindowDataFiles() {
  std::vector<std::string> names;
  for (unsigned code = 0; code < kSchemeCodes; ++code) {
    for (const int kind : kDeviceKinds) AddOnce(names, std::string(SchemeRowOf(code, kind).picture));
  }
  names.push_back(kHeatMeterHelp);
  names.push_back(kFlowmeterHelp);
  for (const std::string& name : TemplateFileNames()) names.push_back(std::string(kTemplateFolder) + "/" + name);
  return names;
}

int CheckDataFiles(const std::string& programDir, std::ostream& out) {
  out << "data directory: " << DataDirectory(programDir) << "\n";
  int failures = 0;
  std::vector<QString> helpPages;
  const auto check = [&](const std::string& name) {
    const QString path = QString::fromStdString(DataFilePath(programDir, name));
    const char* problem = nullptr;
    if (!QFileInfo(path).isFile())
      problem = "missing";
    else if (!Readable(path))
      problem = "unreadable";
    if (problem)
      ++failures;
    else if (path.endsWith(".html"))
      helpPages.push_back(path);
    out << (problem ? problem : "ok") << " " << path.toStdString() << "\n";
  };
  for (const std::string& name : WindowDataFiles()) check(name);
  // The help pages' pictures, once the pages are known to be there.
  for (const std::string& name : HelpPictures(helpPages)) check(name);
  return failures == 0 ? 0 : 1;
}

}  // namespace vudero
