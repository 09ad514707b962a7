#include "app/data_check.h"

#include <QFile>
#include <QFileInfo>
#include <QPixmap>

#include <algorithm>

#include "display/panel_rules.h"
#include "settings/data_location.h"
#include "workflow/help_files.h"

namespace vudero {

namespace {
// Scheme codes 0..13 have rows of their own; 14 stands for any other code.
constexpr unsigned kSchemeCodes = 15;
// Scheme 6 differs by device kind: plain heat meter and both flowmeters.
constexpr int kDeviceKinds[] = {0, 1, 2};

// A picture as the window loads it; a help page as a browser would open it.
bool Readable(const QString& path) {
  if (path.endsWith(".html")) return QFile(path).open(QIODevice::ReadOnly);
  QPixmap pixmap;
  return pixmap.load(path);
}
}  // namespace

std::vector<std::string> WindowDataFiles() {
  std::vector<std::string> names;
  for (unsigned code = 0; code < kSchemeCodes; ++code) {
    for (const int kind : kDeviceKinds) {
      const std::string picture(SchemeRowOf(code, kind).picture);
      if (std::find(names.begin(), names.end(), picture) == names.end()) names.push_back(picture);
    }
  }
  names.push_back(kHeatMeterHelp);
  names.push_back(kFlowmeterHelp);
  return names;
}

int CheckDataFiles(const std::string& programDir, std::ostream& out) {
  out << "data directory: " << DataDirectory(programDir) << "\n";
  int failures = 0;
  for (const std::string& name : WindowDataFiles()) {
    const QString path = QString::fromStdString(DataFilePath(programDir, name));
    const char* problem = nullptr;
    if (!QFileInfo(path).isFile()) problem = "missing";
    else if (!Readable(path)) problem = "unreadable";
    if (problem) ++failures;
    out << (problem ? problem : "ok") << " " << path.toStdString() << "\n";
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace vudero
