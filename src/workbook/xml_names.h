// SPDX-License-Identifier: Apache-2.0
#pragma once
// SpreadsheetML parts may put the main namespace under any prefix ("x:c" as
// well as "c"); these helpers find and make elements by their local name,
// with the prefix that the part's root element uses.

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace vudero::workbook {

std::string_view LocalName(std::string_view qualified);
pugi::xml_node Child(pugi::xml_node parent, std::string_view local);
// The element's name with the prefix of the document's root ("x:" or none).
std::string Qualified(pugi::xml_node anyNode, std::string_view local);
// The value of the attribute with this local name (any prefix); empty when none.
std::string_view AttributeByLocalName(pugi::xml_node node, std::string_view local);

// Inserts a new child `local` where the schema's element order puts it: after
// the last existing child whose local name appears before it in `order`
// (`order` lists the parent's children in schema order and holds `local`),
// or as the first child. Returns the existing child when there is one.
pugi::xml_node ChildInOrder(pugi::xml_node parent, std::string_view local,
                            std::initializer_list<std::string_view> order);

}  // namespace vudero::workbook
