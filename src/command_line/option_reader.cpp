// SPDX-License-Identifier: Apache-2.0
#include "command_line/option_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "archive/archive_dates.h"

namespace vudero::command_line {
namespace {

bool IsIn(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

OptionMap Collect(const std::vector<std::string>& args, std::size_t from, const OptionNames& names,
                  std::vector<std::string>& positional) {
  OptionMap options;
  for (std::size_t i = from; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Any word not starting with "--" is positional, including "-" and "-h".
    if (a.rfind("--", 0) != 0) {
      positional.push_back(a);
      continue;
    }
    const auto equals = a.find('=');
    // The name ends at the first '=', so "--out=a=b" gives the name "--out" and the value "a=b".
    const std::string name = a.substr(0, equals);
    // The check covers both spellings, so "--out a --out=b" is refused too.
    if (options.count(name)) throw Refused{"option " + name + " given twice"};
    if (IsIn(names.flags, name)) {
      if (equals != std::string::npos) throw Refused{"option " + name + " takes no value"};
      // A flag is recorded with an empty value; only its presence in the map counts.
      options[name] = "";
    } else if (IsIn(names.valued, name)) {
      std::string value;
      if (equals != std::string::npos) {
        value = a.substr(equals + 1);
        if (value.empty()) throw Refused{"option " + name + " needs a value"};
      } else {
        // A next word starting with "--" counts as a missing value. A word such as "-x" or "-" is
        // taken as the value.
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) throw Refused{"option " + name + " needs a value"};
        // The pre-increment consumes the value, so the loop does not read it again as a word.
        value = args[++i];
      }
      // "-" is refused only for the names listed in names.outputs; other valued options keep it as
      // a value.
      if (value == "-" && IsIn(names.outputs, name))
        throw Refused{name + " wants a file name; \"-\" (standard output) is not supported here"};
      options[name] = value;
    } else {
      throw Refused{"unknown option " + name};
    }
  }
  return options;
}

int Integer(const std::string& option, const std::string& text, int min, int max) {
  int value = 0;
  // from_chars takes a leading minus but no plus sign or blanks. The ptr check refuses trailing
  // text such as "12a", and an int overflow sets ec. With min 1 and max 5, "7" is refused.
  const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size() || value < min || value > max)
    throw Refused{option + " wants a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                  ", not \"" + text + "\""};
  return value;
}

std::string Required(const OptionMap& options, const std::string& name) {
  const auto it = options.find(name);
  // An empty value counts as missing, so a flag is never accepted as a required option.
  if (it == options.end() || it->second.empty()) throw Refused{name + " is required"};
  return it->second;
}

void NoPositional(const std::vector<std::string>& positional) {
  if (!positional.empty()) throw Refused{"unexpected argument \"" + positional.front() + "\""};
}

std::string TableDate(const std::string& option, const std::string& text) {
  int day = 0, month = 0, year = 0;
  char tail = 0;
  // A result of exactly 3 means the trailing %c found nothing, so no text may follow the date.
  // "2024-02-03x" gives 4 and is refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) == 3 ||
      std::sscanf(text.c_str(), "%2d.%2d.%4d%c", &day, &month, &year, &tail) == 3) {
    // The year must lie in 2000..2099, and MakeArchiveTime must accept the day.
    if (year >= 2000 && year <= 2099 && MakeArchiveTime(year, month, day)) {
      char out[16];
      // The output is normalised to two-digit day and month: "2024-3-5" becomes "05.03.2024". Its
      // 10 characters plus the NUL fit in 16.
      std::snprintf(out, sizeof out, "%02d.%02d.%04d", day, month, year);
      return out;
    }
  }
  throw Refused{option + " wants a date dd.mm.yyyy or yyyy-mm-dd, not \"" + text + "\""};
}

}  // namespace vudero::command_line
