// SPDX-License-Identifier: Apache-2.0
// Configuration and serial number writes, and the service commands, against
// a device played by the test.

#include <gtest/gtest.h>

#include <algorithm>

#include "device_peer.h"
#include "link/frames.h"
#include "memory_device.h"
#include "worker_rig.h"

namespace vudero::testing {
namespace {

// The only message the peer records when the worker sends no frame. The tests that expect no write
// compare the whole message list against this single entry.
const Bytes kOpening = AsBytes("ATE0Q1\r");

// The device memory that a byte-reversed image stands for.
Bytes DeviceBytesOf(const std::uint8_t* image, std::size_t size) {
  Bytes bytes(image, image + size);
  // Image byte i is device byte size-1-i. With kConfigSize bytes, image byte 1121 lands at device
  // byte 0 and image bytes 3..5 land at device bytes 1118..1116.
  std::reverse(bytes.begin(), bytes.end());
  return bytes;
}

// Pairs a zero-filled in-memory device with a worker rig. The device memory must be as large as
// the image being written, so the indicator test passes kIndicatorSize.
struct WriteRig {
  explicit WriteRig(const std::string& name, std::size_t memorySize = kConfigSize)
      : device(WorkerRig::kAddress, Bytes(memorySize, 0)), rig(name) {}
  // Numbers frames from zero in arrival order and gives each answer its index, which is how tests
  // pick a frame to corrupt or cancel on. The lambda captures this, so the rig must stay in place
  // once serving. Call this before RunTcp, which needs the peer's port.
  void Serve(std::function<Bytes(const Bytes&, int)> answer) {
    peer = DevicePeer::OnLoopbackTcp({[this, answer](const Bytes& f) { return answer(f, frames++); }, nullptr});
  }
  void ServeDevice() {
    // Answers every frame from the in-memory device, so its memory shows exactly what the worker
    // wrote.
    Serve([this](const Bytes& f, int) { return device.Answer(f); });
  }
  MemoryDevice device;
  WorkerRig rig;
  std::unique_ptr<DevicePeer> peer;
  int frames = 0;
};

TEST(WriteConfig, UnchangedImageSendsNothing) {
  WriteRig w("write-unchanged");
  w.ServeDevice();
  // The image equals its base, so no byte differs and no window is planned, yet progress still
  // ends at 100.
  w.rig.images.configImage.fill(0x33);
  w.rig.images.configBase.fill(0x33);
  ASSERT_TRUE(w.rig.RunTcp(WorkerCommand::WriteConfig, w.peer->TcpPort()));
  EXPECT_EQ(w.rig.worker->GetResult(), ExchangeResult::Ok);
  EXPECT_EQ(w.rig.images.progressValue.load(), 100);
  // Waits for the opening to arrive before checking that nothing followed it.
  w.peer->WaitForMessages(1);
  EXPECT_EQ(w.peer->Messages(), std::vector<Bytes>{kOpening});
}

TEST(WriteConfig, WriteAllSendsEveryWindowButWhatTheDeviceKeepsItself) {
  WriteRig w("write-all");
  w.ServeDevice();
  auto& image = w.rig.images.configImage;
  const Bytes pattern = MemoryDevice::Pattern(kConfigSize, 12);
  std::copy(pattern.begin(), pattern.end(), image.begin());
  w.rig.images.configBase = image;
  // With write-all, windows go out even though the image equals its base.
  w.rig.worker->SetWriteAll(true);
  ASSERT_TRUE(w.rig.RunTcp(WorkerCommand::WriteConfig, w.peer->TcpPort()));
  EXPECT_EQ(w.rig.worker->GetResult(), ExchangeResult::Ok) << w.rig.worker->GetMessage();

  // Byte 6 is the frame's byte count. A 17-byte window may need 18 bytes once widened to whole
  // 16-bit words, as in the device 421/420 case further down.
  for (const auto& frame : w.peer->Frames()) EXPECT_LE(frame[6], 18) << "one window a frame at most";
  const Bytes device = w.device.Memory();
  const Bytes expected = DeviceBytesOf(image.data(), kConfigSize);
  // Settings and bytes nobody decodes go out as held; the clock, the
  // command and verification words, measurements, totals and counters
  // stay as the device has them (here: zero).
  for (std::size_t a : {510, 598, 601, 630, 748, 1000, 1118, 1121}) EXPECT_EQ(device[a], expected[a]) << a;
  // The device memory started as zeros, so zero at these addresses marks bytes the write held
  // back.
  for (std::size_t a : {0, 36, 298, 302, 303, 362, 398, 470, 497, 566, 567, 570, 573, 656, 657, 760, 826})
    EXPECT_EQ(device[a], 0) << a;
}

TEST(WriteConfig, ChangedRunsOnlyAndAFailingWindowDoesNotStopTheRest) {
  WriteRig w("write-failing");
  // The second frame gets a reply with a broken CRC.
  w.Serve([&](const Bytes& f, int n) {
    Bytes reply = w.device.Answer(f);
    if (n == 1) reply.back() ^= 0x80;
    return reply;
  });
  auto& images = w.rig.images;
  images.configImage.fill(0);
  images.configBase.fill(0);
  // at | 1 makes each chosen byte differ from the zero base. 1121 | 1 is 0x461, which is stored as
  // 0x61.
  for (std::size_t at : {3, 5, 40, 41, 700, 1121}) images.configImage[at] = static_cast<std::uint8_t>(at | 1);
  ASSERT_TRUE(w.rig.RunTcp(WorkerCommand::WriteConfig, w.peer->TcpPort()));
  EXPECT_EQ(w.rig.worker->GetResult(), ExchangeResult::WriteFailed);
  EXPECT_EQ(w.rig.worker->GetMessage(), "Ошибка записи конфигурации!");
  // Only the damaged reply counts as an error, and the remaining windows are still sent.
  EXPECT_EQ(w.rig.worker->ErrorCount(), 1);
  EXPECT_EQ(images.progressValue.load(), 100);

  const auto frames = w.peer->Frames();
  // Window indices are offset / 17: 3 and 5 fall in 0, 40 and 41 in 2, 700 in 41 and 1121 in 65,
  // giving one frame per window.
  ASSERT_EQ(frames.size(), 4u);
  // Windows with changes: image bytes 3..5 (device 1116..1118), 40..41,
  // 700 (device 421, odd, so device 420 joins) and 1121 (device 0).
  EXPECT_EQ(Bytes(frames[0].begin(), frames[0].begin() + 7), (Bytes{1, 0x10, 0x02, 0x2E, 0x00, 0x02, 3}));
  // Image byte 1121 is device byte 0.
  EXPECT_EQ(Bytes(frames[3].begin(), frames[3].begin() + 8), (Bytes{1, 0x10, 0x00, 0x00, 0x00, 0x01, 1, 0x61}));
  // The memory matches the whole image, including the window with the damaged reply, because the
  // device wrote it before answering.
  EXPECT_EQ(w.device.Memory(), DeviceBytesOf(images.configImage.data(), kConfigSize));
}

TEST(WriteConfig, IndicatorModeWritesTheIndicatorImage) {
  WriteRig w("write-indicator", kIndicatorSize);
  w.ServeDevice();
  auto& images = w.rig.images;
  // Indicator mode switches the write to indicatorImage, which is why this rig's device is sized
  // kIndicatorSize.
  images.indicatorMode = 1;
  images.configImage[0] = 9;  // must not be written
  images.indicatorImage[2399] = 0x77;
  images.indicatorImage[2398] = 0x66;
  ASSERT_TRUE(w.rig.RunTcp(WorkerCommand::WriteConfig, w.peer->TcpPort()));
  EXPECT_EQ(w.rig.worker->GetResult(), ExchangeResult::Ok);
  const auto frames = w.peer->Frames();
  ASSERT_EQ(frames.size(), 1u);
  // Image bytes 2399 and 2398 are device bytes 0 and 1. That is one word at address 0, carrying
  // 0x77 then 0x66.
  EXPECT_EQ(Bytes(frames[0].begin(), frames[0].end() - 2), (Bytes{1, 0x10, 0, 0, 0, 1, 2, 0x77, 0x66}));
}

TEST(WriteConfig, AStoppedWriteSaysHowManyWindowsReachedTheDevice) {
  struct Case {
    WorkerCommand command;
    int stopAtFrame;
    const char* message;
  };
  const Case cases[] = {
      {WorkerCommand::WriteConfig, 2, "Запись остановлена: в прибор записано окон 2 из 5"},
      {WorkerCommand::WriteSerial, 0, "Запись остановлена: в прибор записано окон 0 из 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    WriteRig w("write-stopped");
    // The stop comes while the device answers a frame: that answer is not
    // awaited, so only the windows before it count, and no later one is sent.
    w.Serve([&](const Bytes& f, int n) {
      // Cancelling inside the answer callback means frame stopAtFrame has been sent but its reply
      // is not awaited, so exactly stopAtFrame windows count as written.
      if (n == c.stopAtFrame) w.rig.worker->CancelCommand();
      return w.device.Answer(f);
    });
    // Offsets 600, 617, 634, 651 and 668 fall in windows 35 to 39, one change per 17-byte window,
    // which gives the 5 windows of the config case.
    for (std::size_t window = 0; window < 5; ++window) w.rig.images.configImage[600 + 17 * window] = 1;
    ASSERT_TRUE(w.rig.RunTcp(c.command, w.peer->TcpPort()));
    EXPECT_EQ(w.rig.worker->GetResult(), ExchangeResult::Cancelled);
    EXPECT_EQ(w.rig.worker->GetMessage(), c.message);
    // The frames sent are the counted windows plus the one whose answer was cut off.
    EXPECT_EQ(w.peer->Frames().size(), static_cast<std::size_t>(c.stopAtFrame + 1));
  }
}

TEST(WriteSerial, WritesTwoWordsFromWord315) {
  WriteRig w("write-serial");
  w.ServeDevice();
  auto& image = w.rig.images.configImage;
  // Image bytes 488..491 are device bytes 633..630. Device byte 630 is word 315 (0x013B), and the
  // reversal puts 0x11 first.
  image[488] = 0x44;
  image[489] = 0x33;
  image[490] = 0x22;
  image[491] = 0x11;
  ASSERT_TRUE(w.rig.RunTcp(WorkerCommand::WriteSerial, w.peer->TcpPort()));
  EXPECT_EQ(w.rig.worker->GetResult(), ExchangeResult::Ok);
  EXPECT_EQ(w.rig.images.progressValue.load(), 100);
  const auto frames = w.peer->Frames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(Bytes(frames[0].begin(), frames[0].end() - 2),
            (Bytes{1, 0x10, 0x01, 0x3B, 0x00, 0x02, 4, 0x11, 0x22, 0x33, 0x44}));
}

TEST(WriteSerial, ReplyJudging) {
  struct Case {
    const char* name;
    std::function<Bytes(const Bytes&)> answer;
  };
  const Case cases[] = {
      {"short answer",
       [](const Bytes&) {
         // Five bytes with no CRC, shorter than the eight-byte echo the writer expects.
         return Bytes{1, 0x10, 0, 0, 0};
       }},
      {"bad CRC",
       [](const Bytes&) {
         auto r = BuildWriteReply(1, 315, 2);
         // Flips a bit in byte 6, the first CRC byte of the eight-byte echo, while the address and
         // count stay intact.
         r[6] ^= 1;
         return Bytes(r.begin(), r.end());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRig w("write-serial-judge");
    w.Serve([&](const Bytes& f, int) { return c.answer(f); });
    ASSERT_TRUE(w.rig.RunTcp(WorkerCommand::WriteSerial, w.peer->TcpPort()));
    EXPECT_EQ(w.rig.worker->GetResult(), ExchangeResult::WriteFailed);
    EXPECT_EQ(w.rig.worker->GetMessage(), "Ошибка записи серийного номера!");
    EXPECT_EQ(w.rig.worker->ErrorCount(), 1);
  }
}

TEST(WriteCommands, ExceptionReplyNamesTheDeviceCode) {
  // An exception reply has five bytes: the writer takes it as the device's
  // answer instead of waiting for an eight-byte echo that never comes.
  struct Case {
    WorkerCommand command;
    const char* message;
  };
  for (const Case& c :
       {Case{WorkerCommand::WriteConfig, "Ошибка записи конфигурации! Прибор ответил кодом ошибки 2"},
        Case{WorkerCommand::WriteSerial, "Ошибка записи серийного номера! Прибор ответил кодом ошибки 2"}}) {
    SCOPED_TRACE(c.message);
    WriteRig w("write-exception");
    w.Serve([](const Bytes&, int) {
      // The write function code carries the exception flag and device code 2. AppendCrc covers the
      // first three bytes and fills the last two.
      Bytes reply{1, kFunctionRegisterWrite | kExceptionFlag, 2, 0, 0};
      AppendCrc(reply.data(), 3);
      return reply;
    });
    // Image byte 488 lies among the serial number bytes, so both commands have a window to send.
    w.rig.images.configImage[488] = 7;  // one changed window
    ASSERT_TRUE(w.rig.RunTcp(c.command, w.peer->TcpPort()));
    EXPECT_EQ(w.rig.worker->GetResult(), ExchangeResult::WriteFailed);
    EXPECT_EQ(w.rig.worker->GetMessage(), c.message);
    EXPECT_EQ(w.rig.worker->ErrorCount(), 1);
  }
}

TEST(ServiceCommands, FailWithoutSendingAFrame) {
  // Plain numbers are cast straight to WorkerCommand. Each must fail before any frame, leaving the
  // opening as the peer's only message.
  for (std::int32_t command : {8, 11, 261}) {
    SCOPED_TRACE(command);
    WriteRig w("service");
    w.ServeDevice();
    ASSERT_TRUE(w.rig.RunTcp(static_cast<WorkerCommand>(command), w.peer->TcpPort()));
    EXPECT_EQ(w.rig.worker->GetResult(), ExchangeResult::WriteFailed);
    EXPECT_EQ(w.rig.worker->GetMessage(), "Ошибка выполнения команды");
    w.peer->WaitForMessages(1);
    EXPECT_EQ(w.peer->Messages(), std::vector<Bytes>{kOpening});
  }
}

}  // namespace
}  // namespace vudero::testing
