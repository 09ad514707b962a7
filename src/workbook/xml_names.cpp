// SPDX-License-Identifier: Apache-2.0
#include "workbook/xml_names.h"

#include <algorithm>

namespace vudero::workbook {

std::string_view LocalName(std::string_view qualified) {
  // Splits at the first colon only: "x:c" gives "c", and "c" stays "c".
  const auto colon = qualified.find(':');
  return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

pugi::xml_node Child(pugi::xml_node parent, std::string_view local) {
  for (pugi::xml_node c : parent.children())
    if (c.type() == pugi::node_element && LocalName(c.name()) == local) return c;
  return {};
}

std::string Qualified(pugi::xml_node anyNode, std::string_view local) {
  std::string_view root;
  // Walks the document's top-level children and keeps the last element, which is the root, so any
  // node of the tree can be passed.
  for (pugi::xml_node c : anyNode.root().children())
    if (c.type() == pugi::node_element) root = c.name();
  const auto colon = root.find(':');
  // With root "x:worksheet" the prefix is "x:" and "row" becomes "x:row"; with root "worksheet" it
  // stays "row".
  std::string name(colon == std::string_view::npos ? std::string_view() : root.substr(0, colon + 1));
  return name.append(local);
}

std::string_view AttributeByLocalName(pugi::xml_node node, std::string_view local) {
  for (pugi::xml_attribute a : node.attributes())
    if (LocalName(a.name()) == local) return a.value();
  return {};
}

pugi::xml_node ChildInOrder(pugi::xml_node parent, std::string_view local,
                            std::initializer_list<std::string_view> order) {
  if (pugi::xml_node existing = Child(parent, local)) return existing;
  const auto rank = [&](std::string_view name) {
    const auto it = std::find(order.begin(), order.end(), name);
    // Names missing from `order` get -1 and never decide the position.
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
  };
  const int own = rank(local);
  pugi::xml_node after;
  for (pugi::xml_node c : parent.children()) {
    if (c.type() != pugi::node_element) continue;
    const int r = rank(LocalName(c.name()));
    // Keeps the last child ranked before `local`; if `local` itself is missing from the list, own
    // is -1, nothing qualifies, and the child is prepended.
    if (r >= 0 && r < own) after = c;
  }
  const std::string name = Qualified(parent, local);
  // For order {fileVersion, workbookPr, workbookProtection} and children fileVersion, bookViews,
  // workbookPr, `after` is workbookPr and the new child follows it.
  return after ? parent.insert_child_after(name.c_str(), after) : parent.prepend_child(name.c_str());
}

}  // namespace vudero::workbook
