// A stack of walk frames for the depth-first walks of trees whose depth is not bounded: the
// first `Inline` frames (64 unless said) live inside the object, deeper paths move to a block
// from _new that doubles as needed and is released with the object.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "memory.h"

namespace vardelo::detail {

template <typename Frame, int64_t Inline = 64>
class FrameStack {
    static_assert(std::is_trivially_copyable_v<Frame>);

public:
    FrameStack() = default;
    ~FrameStack() {
        if (data_ != inline_) _delete(data_);
    }
    FrameStack(const FrameStack &) = delete;
    FrameStack &operator=(const FrameStack &) = delete;

    // False, with the stack unchanged, when a deeper block cannot be had (MEMORY_ALLOCATION).
    bool push(const Frame &frame) {
        if (size_ == capacity_ && !grow()) return false;
        data_[size_++] = frame;
        return true;
    }
    Frame &top() { return data_[size_ - 1]; }
    void pop() { --size_; }
    bool empty() const { return size_ == 0; }
    int64_t size() const { return size_; }

private:
    bool grow() {
        const int64_t capacity = capacity_ * 2;
        Frame *data = nullptr;
        if (data_ == inline_) {
            data = new_array<Frame>(capacity);
            if (data != nullptr) std::memcpy(data, inline_, sizeof(Frame) * size_t(size_));
        } else {
            data = resize_array(data_, capacity);
        }
        if (data == nullptr) return false;
        data_ = data;
        capacity_ = capacity;
        return true;
    }

    static constexpr int64_t kInline = Inline;
    Frame inline_[kInline];
    Frame *data_ = inline_;
    int64_t size_ = 0;
    int64_t capacity_ = kInline;
};

}  // namespace vardelo::detail
