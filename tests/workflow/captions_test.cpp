// SPDX-License-Identifier: Apache-2.0
#include "workflow/captions.h"

#include <gtest/gtest.h>

namespace vudero {
namespace {

// Each row pairs a failure text and an exchange-file path with the caption expected once
// ExportNote's note is added to kCaptionReadOk.
TEST(Captions, InterchangeFileNoteFollowsTheCaption) {
  struct Case {
    const char *failure, *place, *caption;
  } cases[] = {
      {"", "", "Чтение успешно"},
      {"", "/home/u/.config/vudero/out.txt", "Чтение успешно — файл обмена: /home/u/.config/vudero/out.txt"},
      {"Permission denied", "/x/out.txt", "Чтение успешно — файл обмена не записан: Permission denied"},
  };
  // If the failure text is not empty, the note names the failure and the path is dropped, as the
  // third row shows. If both are empty, the caption stays as it was.
  for (const Case& c : cases)
    EXPECT_EQ(WithNote(kCaptionReadOk, ExportNote(c.failure, c.place)), c.caption) << c.failure;
}

}  // namespace
}  // namespace vudero
