// The frontier of Dijkstra's and Prim's algorithms: a binary min-heap of vertex identifiers
// that knows each identifier's slot, so lowering a priority costs O(log n) instead of a linear
// search for the key. Identifiers are ordered by their priority and, on equal priorities, by
// identifier, which is a total order: the sequence of minima is the one any correct priority
// queue with that order yields.
#pragma once

#include <cstdint>

#include "internal/memory.h"

namespace vardelo::detail {

template <typename Priority>
class IndexedMinHeap {
public:
    static constexpr uint32_t kAbsent = UINT32_MAX;

    IndexedMinHeap(uint32_t capacity, Priority priority)
        : priority_(priority),
          slots_(capacity == 0 ? 1 : capacity),
          where_(capacity == 0 ? 1 : capacity),
          capacity_(capacity) {}

    bool ready() const { return static_cast<bool>(slots_) && static_cast<bool>(where_); }
    bool empty() const { return size_ == 0; }
    bool contains(uint32_t id) const { return id < capacity_ && where_[id] != kAbsent; }

    // Inserts 0 .. capacity - 1.
    void fill() {
        for (uint32_t id = 0; id < capacity_; ++id) where_[id] = kAbsent;
        for (uint32_t id = 0; id < capacity_; ++id) {
            slots_[size_] = id;
            where_[id] = size_;
            up(size_++);
        }
    }

    uint32_t pop_min() {
        const uint32_t min = slots_[0];
        where_[min] = kAbsent;
        if (--size_ > 0) {
            slots_[0] = slots_[size_];
            where_[slots_[0]] = 0;
            down(0);
        }
        return min;
    }

    // The priority of `id` has just been lowered.
    void lowered(uint32_t id) { up(where_[id]); }

private:
    bool less(uint32_t x, uint32_t y) const {
        const double px = priority_(x), py = priority_(y);
        if (px < py) return true;
        if (px > py) return false;
        return x < y;
    }
    void place(uint32_t slot, uint32_t id) {
        slots_[slot] = id;
        where_[id] = slot;
    }
    void up(uint32_t slot) {
        const uint32_t id = slots_[slot];
        while (slot > 0) {
            const uint32_t parent = (slot - 1) / 2;
            if (!less(id, slots_[parent])) break;
            place(slot, slots_[parent]);
            slot = parent;
        }
        place(slot, id);
    }
    void down(uint32_t slot) {
        const uint32_t id = slots_[slot];
        for (;;) {
            uint32_t child = 2 * slot + 1;
            if (child >= size_) break;
            if (child + 1 < size_ && less(slots_[child + 1], slots_[child])) ++child;
            if (!less(slots_[child], id)) break;
            place(slot, slots_[child]);
            slot = child;
        }
        place(slot, id);
    }

    Priority priority_;
    ScratchArray<uint32_t> slots_;
    ScratchArray<uint32_t> where_;
    uint32_t capacity_;
    uint32_t size_ = 0;
};

}  // namespace vardelo::detail
