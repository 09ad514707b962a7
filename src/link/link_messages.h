// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the worker says when a link cannot be had: the window's caption and
// the command line both show these texts, so they are made here once.

#include <string>

#include "link/serial_transport.h"

namespace vudero {

// The system's reason for errno `error`, in the program's language; an
// error without a text of ours keeps the system's own words and number.
std::string SystemErrorText(int error);

// "Невозможно открыть PORT: reason". A port the user may not open says how
// to get the right to it.
std::string SerialOpenFailure(const std::string& port, int error);
// Why a serial port could not be made ready: its opening (errno
// `openErrno`) or its settings.
std::string SerialOpenMessage(const std::string& port, SerialOpenError failure, int openErrno);

// A TCP connection that failed or was refused: errno `error`, or with
// `resolveError` not 0 a getaddrinfo code (the host has no address).
std::string TcpConnectFailure(const std::string& host, int port, int error, int resolveError = 0);

// "Модем ответил :" and the answer on one line: its line breaks and other
// control bytes are not shown, and a known answer (BUSY, NO CARRIER…) says
// what it means.
std::string ModemAnswerMessage(const std::string& answer);

}  // namespace vudero
