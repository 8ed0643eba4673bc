// The frontier of Dijkstra's and Prim's algorithms: a 4-ary min-heap of vertex identifiers that
// knows each identifier's slot, so lowering a priority costs O(log n) instead of a linear
// search for the key. Identifiers are ordered by their priority and, on equal priorities, by
// identifier, which is a total order (the algorithms never store a NaN priority): the sequence
// of minima is the one any correct priority queue with that order yields, whatever the heap's
// arity. Each slot keeps its identifier's priority beside it, read when the identifier enters
// and whenever `lowered` is called, so sifting compares within the heap's own array.
#pragma once

#include <cstdint>

#include "internal/memory.h"
#include "internal/tuning.h"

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
            slots_[size_] = Slot{priority_(id), id};
            where_[id] = size_;
            up(size_++);
        }
    }

    uint32_t pop_min() {
        const uint32_t min = slots_[0].id;
        where_[min] = kAbsent;
        if (--size_ > 0) {
            slots_[0] = slots_[size_];
            where_[slots_[0].id] = 0;
            down(0);
        }
        return min;
    }

    // The priority of `id` has just been lowered.
    void lowered(uint32_t id) {
        const uint32_t slot = where_[id];
        slots_[slot].priority = priority_(id);
        up(slot);
    }

private:
    static constexpr uint32_t kArity = tuning::kHeapArity;

    struct Slot {
        double priority;
        uint32_t id;
    };

    static bool less(const Slot &x, const Slot &y) {
        if (x.priority < y.priority) return true;
        if (x.priority > y.priority) return false;
        return x.id < y.id;
    }
    void place(uint32_t slot, const Slot &entry) {
        slots_[slot] = entry;
        where_[entry.id] = slot;
    }
    void up(uint32_t slot) {
        const Slot entry = slots_[slot];
        while (slot > 0) {
            const uint32_t parent = (slot - 1) / kArity;
            if (!less(entry, slots_[parent])) break;
            place(slot, slots_[parent]);
            slot = parent;
        }
        place(slot, entry);
    }
    void down(uint32_t slot) {
        const Slot entry = slots_[slot];
        for (;;) {
            const uint64_t first = uint64_t{slot} * kArity + 1;
            if (first >= size_) break;
            const uint64_t last = first + kArity < size_ ? first + kArity : size_;
            auto best = static_cast<uint32_t>(first);
            for (uint64_t child = first + 1; child < last; ++child)
                if (less(slots_[child], slots_[best])) best = static_cast<uint32_t>(child);
            if (!less(slots_[best], entry)) break;
            place(slot, slots_[best]);
            slot = best;
        }
        place(slot, entry);
    }

    Priority priority_;
    ScratchArray<Slot> slots_;
    ScratchArray<uint32_t> where_;
    uint32_t capacity_;
    uint32_t size_ = 0;
};

}  // namespace vardelo::detail
