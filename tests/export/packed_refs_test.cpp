#include "export/packed_refs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PackedRefsTest, GivesBackEveryReferenceAcrossChunksAndFourBytesByPlaceAndInTurn) {
  PackedRefs refs;
  std::vector<uint32_t> given;
  // Over two chunks of 65,536, with references of four bytes here and there
  // and the largest one.
  for (uint32_t i = 0; i < 70000; ++i) {
    uint32_t ref = i % 1000 == 7 ? 0x01000000u + i : i % 1000 == 9 ? 0xFFFFFFFFu : i * 97;
    given.push_back(ref);
    refs.push_back(ref);
  }
  ASSERT_EQ(refs.size(), given.size());
  PackedRefs::Reader reader(refs);
  for (size_t i = 0; i < given.size(); ++i) {
    uint32_t at = refs[i], next = reader.Next();
    if (at != given[i] || next != given[i]) {
      ADD_FAILURE() << "at " << i << ": " << at << " and " << next << ", not " << given[i];
      break;
    }
  }
}

}  // namespace
