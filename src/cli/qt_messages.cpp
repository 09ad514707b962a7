// SPDX-License-Identifier: Apache-2.0
#include "cli/qt_messages.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace vudero {
namespace {

bool passQtMessagesOn = false;

// Every Qt message reaches this handler. Without passOn it is dropped; with passOn it is written
// to standard error in the local encoding.
void QtMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (passQtMessagesOn) std::fprintf(stderr, "vudero-cli: Qt: %s\n", message.toLocal8Bit().constData());
}

}  // namespace

void HandleQtMessages(bool passOn) {
  passQtMessagesOn = passOn;
  qInstallMessageHandler(QtMessage);
}

}  // namespace vudero
