// SPDX-License-Identifier: Apache-2.0
// The About window's computed parts: the build date of the program file,
// the picture's animation tick by tick, and which help fits the device.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "model/config_layout.h"
#include "model/device_images.h"
#include "workflow/about_animation.h"
#include "workflow/build_date.h"
#include "workflow/help_files.h"

namespace vudero {
namespace {

namespace fs = std::filesystem;

TEST(BuildDate, DayOfTheSourceDateElseOfTheProgramFilesLastWriteInUtc) {
  const fs::path file = fs::temp_directory_path() / ("vudero-build-date-" + std::to_string(::getpid()));
  std::ofstream(file) << "program";
  using namespace std::chrono;
  // 5 March 2016, 23:30 UTC: a local-time shift east of UTC would give the 6th.
  const sys_seconds written = sys_days{2016y / March / 5} + 23h + 30min;
  fs::last_write_time(file, fs::file_time_type::clock::from_sys(written));
  // 17 December 2026, 23:59:59 UTC, as a package's changelog may date it.
  const std::int64_t sourceDate = (sys_days{2026y / December / 17} + 23h + 59min + 59s).time_since_epoch().count();
  EXPECT_EQ(BuildDateText(file.string(), -1), "2016-03-05");
  EXPECT_EQ(BuildDateText(file.string(), sourceDate), "2026-12-17");
  EXPECT_EQ(BuildDateText(file.string(), 0), "1970-01-01");
  fs::remove(file);
  EXPECT_EQ(BuildDateText(file.string(), -1), "");
  // A source date needs no program file: a copied or touched program shows the package's day.
  EXPECT_EQ(BuildDateText(file.string(), sourceDate), "2026-12-17");
}

TEST(HelpFiles, FlowmetersHaveTheirOwnHelp) {
  auto images = std::make_unique<DeviceImages>();
  auto withVersion = [&](std::uint16_t code) {
    // The image is byte-reversed: the big-endian word reads little-endian.
    const std::size_t k = kConfigSize - addr::VersionCode - 2;
    images->configImage[k] = code & 0xFF;
    images->configImage[k + 1] = code >> 8;
    return HelpFileName(*images);
  };
  EXPECT_EQ(HelpFileName(*images), "VRT.html");  // nothing read yet
  EXPECT_EQ(withVersion(320), "FluxaR.html");
  EXPECT_EQ(withVersion(120), "FluxaR.html");
  EXPECT_EQ(withVersion(162), "VRT.html");
}

// The pictures a help page shows from the data folder: its own, each once;
// an address or an absolute path is no data file.
TEST(HelpFiles, APagesPicturesAreItsLocalImages) {
  const std::string page =
      "<p><img src=\"a.png\" alt=\"A\"></p><img alt=\"B\" src=\"pics/b.png\">"
      "<img src=\"a.png\"><img src=\"https://example.org/c.png\"><img src=\"data:image/png;base64,xx\">"
      "<img src=\"/usr/share/d.png\"><img alt=\"no source\"><a href=\"e.png\">e</a><img src=\"\">";
  EXPECT_EQ(HelpPictureNames(page), (std::vector<std::string>{"a.png", "pics/b.png"}));
}

constexpr int kRest = 60;

void Ticks(AboutAnimation& a, int n) {
  for (int i = 0; i < n; ++i) a.Tick();
}

TEST(AboutAnimation, AClickSendsThePictureUpAndBackDown) {
  AboutAnimation a(kRest);
  a.Tick();  // off until clicked
  EXPECT_FALSE(a.Scene().timerOn);
  EXPECT_EQ(a.Scene().top, kRest);

  a.Click();
  EXPECT_TRUE(a.Scene().timerOn);
  EXPECT_EQ(a.Counter(), -100);
  Ticks(a, 1);
  EXPECT_EQ(a.Scene().top, kRest - 1);
  Ticks(a, 49);
  EXPECT_EQ(a.Scene().top, AboutAnimation::kHighestTop);
  Ticks(a, 1);
  EXPECT_EQ(a.Scene().top, AboutAnimation::kHighestTop + 1);
  Ticks(a, 48);
  EXPECT_TRUE(a.Scene().timerOn);
  Ticks(a, 1);  // counter 0: at rest, the timer stops
  EXPECT_EQ(a.Scene().top, kRest);
  EXPECT_FALSE(a.Scene().timerOn);
  EXPECT_EQ(a.Scene().left, AboutAnimation::kRestLeft);
}

TEST(AboutAnimation, AClickAtTheTopBringsTheGreetingsAndTheHops) {
  AboutAnimation a(kRest);
  a.Click();
  Ticks(a, 50);
  a.Click();  // at the highest point
  EXPECT_TRUE(a.Greeting());
  Ticks(a, 50);  // back at rest, counter 0: the timer runs on
  EXPECT_TRUE(a.Scene().timerOn);
  Ticks(a, 99);
  EXPECT_FALSE(a.Scene().greeting1);
  Ticks(a, 1);  // tick 100
  EXPECT_TRUE(a.Scene().greeting1);
  Ticks(a, 140);  // tick 240: the second takes the first one's place
  EXPECT_FALSE(a.Scene().greeting1);
  EXPECT_TRUE(a.Scene().greeting2);
  Ticks(a, 140);  // tick 380
  EXPECT_FALSE(a.Scene().greeting2);
  Ticks(a, 120);  // tick 500: still at rest
  EXPECT_EQ(a.Scene().left, AboutAnimation::kRestLeft);
  EXPECT_EQ(a.Scene().top, kRest);

  // Hops: 20 ticks of a triangle of height 10 moving right, then 20 ticks still.
  Ticks(a, 1);
  EXPECT_EQ(a.Scene().top, 10);
  EXPECT_EQ(a.Scene().left, AboutAnimation::kRestLeft + 1);
  Ticks(a, 10);
  EXPECT_EQ(a.Scene().top, 0);
  Ticks(a, 9);
  EXPECT_EQ(a.Scene().top, 9);
  EXPECT_EQ(a.Scene().left, AboutAnimation::kRestLeft + 20);
  Ticks(a, 20);
  EXPECT_EQ(a.Scene().left, AboutAnimation::kRestLeft + 20);

  // Past x = 300 it stops and returns to rest.
  for (int i = 0; i < 2000 && a.Scene().timerOn; ++i) a.Tick();
  EXPECT_FALSE(a.Scene().timerOn);
  EXPECT_EQ(a.Scene().left, AboutAnimation::kRestLeft);
  EXPECT_EQ(a.Scene().top, kRest);
}

TEST(AboutAnimation, ADoubleClickClearsTheGreetingUntilTheCounterRunsPastZero) {
  AboutAnimation a(kRest);
  a.Click();
  Ticks(a, 50);
  a.Click();
  a.DoubleClick();  // counter negative: cleared
  EXPECT_FALSE(a.Greeting());
  Ticks(a, 100);  // without the greeting the picture waits 100 ticks where it is
  EXPECT_TRUE(a.Scene().timerOn);
  EXPECT_EQ(a.Scene().top, AboutAnimation::kHighestTop);
  Ticks(a, 1);  // then sinks back to rest
  EXPECT_FALSE(a.Scene().timerOn);
  EXPECT_EQ(a.Scene().top, kRest);
  EXPECT_FALSE(a.Scene().greeting1);
}

}  // namespace
}  // namespace vudero
