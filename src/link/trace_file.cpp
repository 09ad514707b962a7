#include "link/trace_file.h"

#include <cstdio>

namespace vudero {
namespace {

std::string Hex2(std::uint8_t byte) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

}  // namespace

TraceFile::TraceFile(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {
  out_ << "start";
  out_.flush();
}

std::string TraceFile::ByteLine(const char* prefix, std::uint8_t byte) {
  std::string line = prefix;
  line += std::to_string(byte) + "  " + Hex2(byte) + "  ";
  if (byte > 32) line += static_cast<char>(byte);
  return line;
}

std::uint8_t TraceFile::InvertedSum(const std::uint8_t* bytes, std::size_t count) {
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum = static_cast<std::uint8_t>(sum + bytes[i]);
  return static_cast<std::uint8_t>(~sum);
}

void TraceFile::Sent(std::uint8_t byte) { WriteLine(ByteLine(" out        ", byte)); }

void TraceFile::Received(std::uint8_t byte) { WriteLine(ByteLine(" i   ", byte)); }

void TraceFile::ReplySummary(std::size_t count, std::size_t limit, const std::uint8_t* buffer,
                             std::size_t summed) {
  WriteLine(std::to_string(count) + " " + std::to_string(limit) + " CSUM=" +
            Hex2(InvertedSum(buffer, summed)));
}

void TraceFile::WriteLine(const std::string& line) {
  if (!out_) return;
  out_ << line << '\n';
  out_.flush();
}

}  // namespace vudero
