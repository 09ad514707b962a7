/*
 * Lists the serial device nodes in a directory whose names are ttyUSB, ttyACM or ttyS followed by
 * digits, and orders them first by that prefix and then by the number as an integer. SortKey turns
 * each file name into a (rank, number) pair, with rank -1 for any other name, and ListSerialPorts
 * collects the paths and sorts them by that pair.
 */
#include "settings/serial_ports.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace vudero {

namespace {

// Prefix rank and trailing number, for ordering.
std::pair<int, long> SortKey(const std::string& name) {
  static const char* prefixes[] = {"ttyUSB", "ttyACM", "ttyS"};
  for (int rank = 0; rank < 3; ++rank) {
    const std::string prefix = prefixes[rank];
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string rest = name.substr(prefix.size());
    // At most six digits keeps std::stol in range. A matching prefix followed by nothing or by a
    // non-digit rejects the name at once, without trying the later prefixes.
    if (rest.empty() || rest.size() > 6 ||
        !std::all_of(rest.begin(), rest.end(), [](unsigned char c) { return std::isdigit(c); }))
      return {-1, 0};
    return {rank, std::stol(rest)};
  }
  return {-1, 0};
}

}  // namespace

std::vector<std::string> ListSerialPorts(const std::string& devDir) {
  std::vector<std::pair<std::pair<int, long>, std::string>> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(devDir, ec)) {
    const std::string name = entry.path().filename().string();
    const auto key = SortKey(name);
    if (key.first >= 0) found.push_back({key, entry.path().string()});
  }
  // Pairs compare by rank, then number, then path, so "ttyS2" {2,2} sorts before "ttyS10" {2,10}.
  // A directory that cannot be opened leaves the iterator at its end, and the result is an empty
  // list.
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  for (auto& f : found) paths.push_back(std::move(f.second));
  return paths;
}

}  // namespace vudero
