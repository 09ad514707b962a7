// SPDX-License-Identifier: Apache-2.0
#pragma once
// The device end of a link in tests and benchmarks: a pseudo-terminal master
// or a loopback TCP listener, served by a thread that splits what arrives
// into modem text lines and protocol frames and answers each through a
// script.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vudero::testing {

using Bytes = std::vector<std::uint8_t>;

struct PeerScript {
  // The bytes to answer a request frame with (empty: stay silent).
  std::function<Bytes(const Bytes& frame)> onFrame;
  // The bytes to answer an AT command line (ending in CR) or "+++" with.
  std::function<Bytes(const std::string& line)> onText;
  // Sent trailerDelayMs after every answer to a frame, as a write of its own.
  Bytes trailer{};
  int trailerDelayMs = 0;
  // When above 0, answers to text lines go one byte every textDripMs: a
  // modem that keeps talking.
  int textDripMs = 0;
};

class DevicePeer {
 public:
  static std::unique_ptr<DevicePeer> OnPseudoTerminal(PeerScript script);
  static std::unique_ptr<DevicePeer> OnLoopbackTcp(PeerScript script);
  ~DevicePeer();

  const std::string& PortPath() const { return portPath_; }  // pseudo-terminal
  int TcpPort() const { return tcpPort_; }                   // loopback TCP

  std::vector<Bytes> Frames() const;
  std::vector<std::string> Texts() const;
  // Every request frame and text line in arrival order, texts as bytes.
  std::vector<Bytes> Messages() const;
  // Waits until at least count messages have come (the worker may finish
  // before this thread has read its last bytes).
  bool WaitForMessages(std::size_t count) const;
  int Connections() const { return connections_; }

 private:
  explicit DevicePeer(PeerScript script) : script_(std::move(script)) {}
  void Serve();
  void Consume(int fd);
  void Reply(int fd, const Bytes& bytes);

  PeerScript script_;
  int listenFd_ = -1;
  int masterFd_ = -1;
  int slaveKeeper_ = -1;  // keeps the terminal alive between the worker's opens
  int clientFd_ = -1;
  std::string portPath_;
  int tcpPort_ = 0;
  Bytes pending_;
  mutable std::mutex mutex_;
  std::vector<Bytes> messages_;
  std::vector<bool> isText_;
  std::atomic<int> connections_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Text as bytes, for scripts.
Bytes AsBytes(const std::string& text);

}  // namespace vudero::testing
