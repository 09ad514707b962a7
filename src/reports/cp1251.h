// SPDX-License-Identifier: Apache-2.0
#pragma once
// The interchange files are read by other programs of the utility on
// Russian Windows, so they are written in its ANSI code page.

#include <string>
#include <string_view>

namespace vudero {

// UTF-8 to Windows-1251. A character the code page lacks, or a broken
// UTF-8 sequence, becomes "?" so that one odd text cannot cost the line.
std::string Utf8ToCp1251(std::string_view utf8);

}  // namespace vudero
