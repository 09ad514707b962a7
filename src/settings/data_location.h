// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the program's read-only data files lie: the scheme pictures, and
// the report templates and help files that go beside them. A build tree
// (or a copy of the program in a folder of its own) keeps them beside the
// executable; an installed program keeps them in its prefix's data folder,
// <prefix>/share/vudero for <prefix>/bin/vudero. That folder is found from
// the executable's own folder, with no path compiled in, so the Debian
// package and an install under any other prefix find their files alike.
// Every data file the program opens is looked up here.

#include <string>

namespace vudero {

// The installed data folder relative to the installed executable's folder
// ("../share/vudero/" for the usual layout).
std::string InstalledDataFromProgramDir();

// programDir ends in "/"; so does the result: the installed data folder
// when it exists, otherwise programDir itself.
std::string DataDirectory(const std::string& programDir);

// The path of one data file ("Zezizur.JPG", "Templates/...").
std::string DataFilePath(const std::string& programDir, const std::string& name);

}  // namespace vudero
