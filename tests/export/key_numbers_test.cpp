#include "export/key_numbers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(KeyNumbersTest, EachReferenceHasItsPlaceAmongThem) {
  // At the ends of words of the bitmap and far apart.
  const std::vector<uint32_t> refs = {0, 3, 63, 64, 65, 127, 200, 4096, 70000, 0xFFFFFF};
  KeyNumbers numbers(refs);
  for (uint32_t i = 0; i < refs.size(); ++i) {
    SCOPED_TRACE(refs[i]);
    EXPECT_EQ(numbers.Of(refs[i]), i);
  }
}

}  // namespace
