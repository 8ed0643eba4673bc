// The frontier of Dijkstra's and Prim's algorithms: a 4-ary min-heap of vertex identifiers that
// knows each identifier's slot, so lowering a priority costs O(log n) instead of a linear
// search for the key.
//
// Identifiers are ordered by their priority and, on equal priorities, by identifier, which is
// a total order (the algorithms never store a NaN priority): the sequence of minima is the one
// any correct priority queue with that order yields, whatever the heap's arity or which
// identifiers it holds at a time. Every identifier starts at the priority `unset` (the
// algorithms' infinity), which no lowering reaches again, and enters the heap only when its
// priority is first lowered; so the heap holds the frontier alone, not every vertex. While it
// is not empty its minimum is the minimum of all identifiers not yet taken (each of them still
// at `unset` comes after every one that was lowered); once it is empty, the identifiers still
// at `unset` follow in increasing order (next_unset), as they would leave a heap holding them
// all.
//
// Each identifier has one record of its priority, its slot (or whether it is outside the heap,
// never lowered, or taken) and the algorithm's parent for it, so a relaxation reads and writes
// one place per far end. Each heap slot keeps its identifier's priority beside it, so sifting
// compares within the heap's own array; the slots are laid out so that the four children of a
// slot share one cache line.
#pragma once

#include <bit>
#include <cstdint>

#include "internal/memory.h"
#include "internal/tuning.h"

namespace vardelo::detail {

class IndexedMinHeap {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // Room for the identifiers 0 .. capacity - 1, each at priority `unset` with parent none.
    IndexedMinHeap(uint32_t capacity, double unset)
        : records_(capacity == 0 ? 1 : capacity),
          storage_(int64_t{capacity} + 2 * kLineSlots),
          capacity_(capacity) {
        if (!ready()) return;
        for (uint32_t id = 0; id < capacity_; ++id) records_[id] = Record{unset, kUnset, kNone};
        // Slot 1, the first of the root's children, starts a cache line; so does every
        // group of four siblings after it.
        const auto address = reinterpret_cast<uintptr_t>(storage_.get());
        const uintptr_t skip = (kLineSlots - address / sizeof(Slot) % kLineSlots) % kLineSlots;
        slots_ = storage_.get() + skip + kLineSlots - 1;
    }

    bool ready() const { return static_cast<bool>(records_) && static_cast<bool>(storage_); }
    bool empty() const { return size_ == 0; }

    double priority(uint32_t id) const { return records_[id].priority; }
    uint32_t parent(uint32_t id) const { return records_[id].parent; }
    // True once `id` has left the heap (or was passed by next_unset).
    bool taken(uint32_t id) const { return records_[id].slot == kTaken; }

    // Gives `id` the lower priority `priority` and the parent `parent`. An identifier in the
    // heap moves toward the root; one never lowered before enters it; a taken one keeps its
    // place outside (only its priority and parent change).
    void lower(uint32_t id, double priority, uint32_t parent) {
        Record &r = records_[id];
        r.priority = priority;
        r.parent = parent;
        if (r.slot == kTaken) return;
        if (r.slot == kUnset) {
            up(size_++, Slot::of(priority, id));
            return;
        }
        up(r.slot, Slot::of(priority, id));
    }

    // The identifier of least priority, which leaves the heap.
    uint32_t pop_min() {
        const auto min = static_cast<uint32_t>(slots_[0].id);
        records_[min].slot = kTaken;
        --untaken_;
        if (--size_ > 0) down(slots_[size_]);
        return min;
    }
    // The identifier that pop_min would give now (the heap is not empty).
    uint32_t peek() const { return static_cast<uint32_t>(slots_[0].id); }

    // With the heap empty: the least identifier from *cursor on that was never lowered (so is
    // still at `unset`), which is taken, with *cursor moved past it; kNone when there is none.
    uint32_t next_unset(uint32_t *cursor) {
        for (uint32_t id = *cursor; untaken_ > 0 && id < capacity_; ++id) {
            if (records_[id].slot == kTaken) continue;
            records_[id].slot = kTaken;
            --untaken_;
            *cursor = id + 1;
            return id;
        }
        *cursor = capacity_;
        return kNone;
    }

private:
    static constexpr uint32_t kArity = tuning::kHeapArity;
    static constexpr uint32_t kUnset = UINT32_MAX;
    static constexpr uint32_t kTaken = UINT32_MAX - 1;

    struct Record {
        double priority;
        uint32_t slot;  // in the heap, or kUnset, or kTaken
        uint32_t parent;
    };
    // A heap entry: the priority as an unsigned integer in the same order (negative zero taken
    // as zero, which it equals), then the identifier, so that comparing two entries is one
    // comparison of two 128-bit integers.
    struct Slot {
        uint64_t order;
        uint64_t id;

        static Slot of(double priority, uint32_t id) {
            const auto bits = std::bit_cast<uint64_t>(priority + 0.0);
            const uint64_t sign = uint64_t{1} << 63;
            return Slot{(bits & sign) != 0 ? ~bits : bits | sign, id};
        }
    };
    static constexpr uint32_t kLineSlots = 64 / sizeof(Slot);

    static bool less(const Slot &x, const Slot &y) {
        __extension__ using Wide = unsigned __int128;
        return ((Wide{x.order} << 64) | x.id) < ((Wide{y.order} << 64) | y.id);
    }
    void place(uint32_t slot, const Slot &entry) {
        slots_[slot] = entry;
        records_[static_cast<uint32_t>(entry.id)].slot = slot;
    }
    // Puts `entry` at `slot` (a free slot, or its own) or above it.
    void up(uint32_t slot, const Slot &entry) {
        while (slot > 0) {
            const uint32_t parent = (slot - 1) / kArity;
            if (!less(entry, slots_[parent])) break;
            place(slot, slots_[parent]);
            slot = parent;
        }
        place(slot, entry);
    }
    // Puts `entry` at the root (which is free) or below it. The free slot first goes down
    // along the least children to the bottom, and `entry` then climbs from there: the entry
    // (the heap's last) mostly belongs near the bottom, so this spares the comparison with it
    // at every level on the way down. Where a slot has all four children, the least of them is
    // found by two pairs and a final, without a branch.
    void down(const Slot entry) {
        static_assert(kArity == 4, "the sibling groups are read four at a time");
        uint32_t slot = 0;
        const uint32_t size = size_;
        for (;;) {
            const uint64_t first = uint64_t{slot} * kArity + 1;
            if (first + kArity > size) break;
            const Slot *children = slots_ + first;
            const uint32_t left = less(children[1], children[0]) ? 1 : 0;
            const uint32_t right = less(children[3], children[2]) ? 3 : 2;
            const uint32_t best = less(children[right], children[left]) ? right : left;
            place(slot, children[best]);
            slot = static_cast<uint32_t>(first) + best;
        }
        const uint64_t first = uint64_t{slot} * kArity + 1;
        if (first < size) {
            // The last slot with children, which has fewer than four: it has no grandchildren.
            auto best = static_cast<uint32_t>(first);
            for (uint64_t child = first + 1; child < size; ++child)
                if (less(slots_[child], slots_[best])) best = static_cast<uint32_t>(child);
            place(slot, slots_[best]);
            slot = best;
        }
        up(slot, entry);
    }

    ScratchArray<Record> records_;
    ScratchArray<Slot> storage_;
    Slot *slots_ = nullptr;
    uint32_t capacity_;
    uint32_t size_ = 0;
    uint32_t untaken_ = capacity_;
};

}  // namespace vardelo::detail
