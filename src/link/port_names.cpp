// SPDX-License-Identifier: Apache-2.0
#include "link/port_names.h"

#include <cctype>

namespace vudero {

std::string PortDevicePath(const std::string& portName) {
  if (portName.find('/') != std::string::npos) return portName;
  // "COM" must be followed by at least one character, so a bare "COM" becomes /dev/COM.
  const bool comPrefix = portName.size() > 3 && (portName[0] == 'C' || portName[0] == 'c') &&
                         (portName[1] == 'O' || portName[1] == 'o') && (portName[2] == 'M' || portName[2] == 'm');
  if (comPrefix) {
    const std::string digits = portName.substr(3);
    // At most six digits keeps std::stol in range. "COM3" becomes /dev/ttyS2, while "COM0", "COMx"
    // and "COM" followed by seven digits fall through to /dev/<name>.
    bool allDigits = digits.size() <= 6;
    for (char c : digits) allDigits = allDigits && std::isdigit(static_cast<unsigned char>(c));
    if (allDigits) {
      const long number = std::stol(digits);
      if (number >= 1) return "/dev/ttyS" + std::to_string(number - 1);
    }
  }
  return "/dev/" + portName;
}

}  // namespace vudero
