// Program entry. `vudero --make-access` reads the service code, the write
// PIN and the default PIN from standard input (one per line) and prints the
// access file that holds their salted hashes.

#include <QApplication>
#include <QMessageBox>

#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "app/application.h"
#include "app/form_cfg.h"
#include "app/qt_translations.h"
#include "settings/access.h"
#include "workflow/captions.h"

namespace {

int MakeAccess() {
  std::string service, pin, defaultPin, error;
  std::getline(std::cin, service);
  std::getline(std::cin, pin);
  std::getline(std::cin, defaultPin);
  const std::string file = vudero::MakeAccessFile(service, pin, defaultPin, &error);
  if (file.empty()) {
    std::cerr << "vudero: " << error << "\n";
    return 2;
  }
  std::cout << file;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--make-access") == 0) return MakeAccess();

  QApplication application(argc, argv);
  QApplication::setApplicationName(vudero::kApplicationTitle);
  vudero::InstallQtTranslations(application);
  try {
    vudero::VuderoApp app(vudero::AppOptions{});
    app.FormCfg().show();
    const int code = application.exec();
    app.AbandonWorker();
    return code;
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, vudero::kApplicationTitle, QString::fromUtf8(e.what()));
    return 1;
  }
}
