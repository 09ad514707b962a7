// SPDX-License-Identifier: Apache-2.0
#pragma once
// Text as an XML document can hold it. Device and user texts may carry
// control characters or bytes that are not UTF-8; written as they are, they
// make a part that no spreadsheet program opens.

#include <string>
#include <string_view>

namespace vudero::workbook {

// Characters XML 1.0 cannot hold (controls other than tab, line feed and
// carriage return, U+FFFE, U+FFFF) are dropped; a byte that does not start
// a well-formed UTF-8 sequence (overlong forms and surrogates included)
// becomes U+FFFD. Text that needs nothing of this comes back unchanged.
std::string XmlSafeText(std::string_view utf8);

}  // namespace vudero::workbook
