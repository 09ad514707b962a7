// SPDX-License-Identifier: Apache-2.0
#include "fleet/meter_cursor.h"

#include <nlohmann/json.hpp>

namespace vudero::fleet {
namespace {

using nlohmann::json;

// Writes every slot in order, with an unset one as JSON null, so each value keeps its position:
// {5, none, 7} becomes [5,null,7].
template <class T, std::size_t N>
json OptionalArray(const std::array<std::optional<T>, N>& values) {
  json out = json::array();
  for (const auto& v : values) out.push_back(v ? json(*v) : json(nullptr));
  return out;
}

// Fills the array in place. Slots past the end of the JSON list, and slots whose element is null
// or not an integer, keep what they held. Elements beyond N are ignored.
template <class T, std::size_t N>
void ReadOptionalArray(const json& in, std::array<std::optional<T>, N>& values) {
  if (!in.is_array()) return;
  for (std::size_t i = 0; i < N && i < in.size(); ++i) {
    if (in[i].is_number_integer()) values[i] = in[i].get<T>();
  }
}

}  // namespace

MeterCursor ParseCursor(const std::string& text) {
  MeterCursor cursor;
  // With exceptions off, malformed text parses to a discarded value; it fails the object test, so
  // the default cursor comes back.
  const json doc = json::parse(text, nullptr, false);
  if (!doc.is_object()) return cursor;
  // A cursor this program did not write costs a whole read, never a wrong one.
  try {
    cursor.serial = doc.value("serial", "");
    ReadOptionalArray(doc.value("records", json()), cursor.newestRecord);
    // The stamp is read only together with an integer slot. The null that CursorText writes for
    // "no event" leaves the slot unset and the stamp at zero.
    if (doc.contains("eventSlot") && doc["eventSlot"].is_number_integer()) {
      cursor.eventSlot = doc["eventSlot"].get<std::int32_t>();
      cursor.eventStamp = doc.value("eventStamp", std::int64_t{0});
    }
    ReadOptionalArray(doc.value("rings", json()), cursor.ringPointer);
  } catch (const json::exception&) {
    // A present key of the wrong type, such as "serial": 5, makes value() throw. Whatever was
    // already filled is dropped for the empty cursor.
    return {};
  }
  return cursor;
}

std::string CursorText(const MeterCursor& cursor) {
  json doc;
  doc["serial"] = cursor.serial;
  doc["records"] = OptionalArray(cursor.newestRecord);
  // Null rather than a missing key, so ParseCursor's integer test leaves eventSlot unset on the
  // way back.
  doc["eventSlot"] = cursor.eventSlot ? json(*cursor.eventSlot) : json(nullptr);
  doc["eventStamp"] = cursor.eventStamp;
  doc["rings"] = OptionalArray(cursor.ringPointer);
  return doc.dump();
}

}  // namespace vudero::fleet
