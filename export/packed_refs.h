// PackedRefs: a growing list of 32-bit key references (TitleIndex::Ref) in
// three bytes each, in chunks, so that a list of one a play takes 3 bytes a
// play and never twice that while it grows. References take three bytes
// until a count's keys fill 128 MiB; the fourth byte of any larger one is
// kept aside with its place.
#ifndef PLOG_EXPORT_PACKED_REFS_H_
#define PLOG_EXPORT_PACKED_REFS_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class PackedRefs {
 public:
  size_t size() const { return size_; }

  void push_back(uint32_t ref) {
    if (next_ == end_) {
      chunks_.push_back(std::make_unique_for_overwrite<uint8_t[]>(3 * kChunk));
      next_ = chunks_.back().get();
      end_ = next_ + 3 * kChunk;
    }
    next_[0] = static_cast<uint8_t>(ref);
    next_[1] = static_cast<uint8_t>(ref >> 8);
    next_[2] = static_cast<uint8_t>(ref >> 16);
    next_ += 3;
    if (ref >> 24 != 0) high_.push_back({size_, static_cast<uint8_t>(ref >> 24)});
    ++size_;
  }

  uint32_t operator[](size_t i) const {
    const uint8_t* bytes = chunks_[i / kChunk].get() + 3 * (i % kChunk);
    uint32_t ref = bytes[0] | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16;
    if (high_.empty()) return ref;
    return ref | HighOf(i);
  }

  // Reads the references from the first on, one after the other.
  class Reader {
   public:
    explicit Reader(const PackedRefs& refs) : refs_(refs) {}
    uint32_t Next() {
      if (next_ == end_) {
        next_ = refs_.chunks_[at_ / kChunk].get();
        end_ = next_ + 3 * kChunk;
      }
      uint32_t ref = next_[0] | uint32_t{next_[1]} << 8 | uint32_t{next_[2]} << 16;
      next_ += 3;
      if (!refs_.high_.empty()) ref |= refs_.HighOf(at_);
      ++at_;
      return ref;
    }

   private:
    const PackedRefs& refs_;
    size_t at_ = 0;
    const uint8_t* next_ = nullptr;
    const uint8_t* end_ = nullptr;
  };

 private:
  static constexpr size_t kChunk = size_t{1} << 16;

  uint32_t HighOf(size_t i) const {
    size_t low = 0, high = high_.size();
    while (low < high) {
      size_t middle = (low + high) / 2;
      if (high_[middle].first < i) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low < high_.size() && high_[low].first == i ? uint32_t{high_[low].second} << 24 : 0;
  }

  std::vector<std::unique_ptr<uint8_t[]>> chunks_;
  std::vector<std::pair<size_t, uint8_t>> high_;  // by place, rising
  size_t size_ = 0;
  uint8_t* next_ = nullptr;  // where the next one goes in the last chunk
  uint8_t* end_ = nullptr;
};

#endif  // PLOG_EXPORT_PACKED_REFS_H_
