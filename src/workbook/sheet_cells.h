// SPDX-License-Identifier: Apache-2.0
#pragma once
// Writes a block of cells into a worksheet part: every cell of the block's
// rectangle takes the block's value (numbers as numbers, texts as inline
// strings, empty cells lose their value); a cell keeps its style, and every
// cell outside the rectangle stays as it was.

#include <pugixml.hpp>

#include "workbook/cell_block.h"

namespace vudero::workbook {

// False when the part is not a worksheet (no sheetData).
bool WriteBlock(pugi::xml_document& sheet, const CellBlock& block);

}  // namespace vudero::workbook
