// SPDX-License-Identifier: Apache-2.0
#pragma once
// The programs' command lines read one way: "--name VALUE" or
// "--name=VALUE", flags without a value, each option at most once, and a
// refusal that says what is wrong.

#include <map>
#include <string>
#include <vector>

namespace vudero::command_line {

// Thrown while reading; the program prints `why` with its usage hint.
struct Refused {
  std::string why;
};

// Options as name -> value; flags get an empty value.
using OptionMap = std::map<std::string, std::string>;

struct OptionNames {
  std::vector<std::string> valued;
  std::vector<std::string> flags;
  // Outputs that "-" would turn into a file of that name: standard output
  // is not one of the places they go.
  std::vector<std::string> outputs;
};

// args[from...]: the options by `names`, the other words into `positional`.
// A valued option takes the next argument unless it starts with "--" (a
// forgotten value, not a file named "--archive").
OptionMap Collect(const std::vector<std::string>& args, std::size_t from, const OptionNames& names,
                  std::vector<std::string>& positional);

// `text` as a whole number from min to max.
int Integer(const std::string& option, const std::string& text, int min, int max);

// The option's value; refused when the option is missing.
std::string Required(const OptionMap& options, const std::string& name);

void NoPositional(const std::vector<std::string>& positional);

// "yyyy-mm-dd" turned into the tables' "dd.mm.yyyy"; that form as it is.
// A day the calendar does not have (31.02) is refused like a malformed one.
std::string TableDate(const std::string& option, const std::string& text);

}  // namespace vudero::command_line
