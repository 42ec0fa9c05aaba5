#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine::TweenDetail {

// Grows by fixed chunks so an element never moves once made: user code called from
// inside an update (a setter, a callback) may create tweens, and the record being
// updated must stay where it is. Elements inside one chunk are contiguous.
template <class T, std::uint32_t ChunkBits = 10>
class ChunkedPool {
public:
    static constexpr std::uint32_t kChunkSize = 1u << ChunkBits;

    T& operator[](std::uint32_t index) { return chunks_[index >> ChunkBits][index & (kChunkSize - 1)]; }
    const T& operator[](std::uint32_t index) const { return chunks_[index >> ChunkBits][index & (kChunkSize - 1)]; }

    std::uint32_t Size() const { return size_; }

    // Index of a new default-made element at the end.
    std::uint32_t Grow() {
        if ((size_ >> ChunkBits) == chunks_.size()) chunks_.push_back(std::make_unique<T[]>(kChunkSize));
        return size_++;
    }

    void Release() {
        chunks_.clear();
        chunks_.shrink_to_fit();
        size_ = 0;
    }

private:
    std::vector<std::unique_ptr<T[]>> chunks_;
    std::uint32_t size_ = 0;
};

}  // namespace Engine::TweenDetail
