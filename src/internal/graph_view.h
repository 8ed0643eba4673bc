// The read-only arc view: per vertex slot, its out-arcs' far ends and edge records, in the
// order the store's table enumerates them. It is the one way the graph core and the
// algorithms read a store's arcs other than through the table's slots.
//
// Format: one run record of 16 bytes per slot (a count of arcs, a word the producer keeps for
// itself, a base pointer). At the base lie run_slots(count) edge records, and after them the
// count far ends' slots. The list store lays its own per-vertex records and blocks out this
// way and lends them as they are; any other store is copied into the same format through its
// table's enumeration.
//
// A view is handed out only once it has been checked for the call (pick_arc_source): the table
// is the library's own, no log is attached, the store serves every identifier of the vertex
// table and holds no arc past it, every present vertex's identifier is its slot, every arc
// leaves and enters a present vertex, and each stored edge's records name the vertices of the
// slots it is stored under (vertex1 the source's, vertex2 the far end's). So a body reading the
// view finds exactly the far ends, in exactly the order, that the table's enumeration gives
// through the edge records, and marks the same vertex records.
//
// The list store keeps its arc checks from one call to the next: they hold from the empty store
// on, through every edge graph_add_edge stores, until an edge is stored through the table's
// add_edge slot or the store is loaded (the store drops them) or an edge's ends or a vertex's
// identifier are set (internal/rewrites.h counts those calls). The identifiers are checked
// again on every call (see Slots), the store's size against the table's too.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "graph.h"
#include "internal/tuning.h"

namespace vardelo::detail {

// Entries a run keeps room for at `count` arcs: 4 (tuning::kFirstRunSlots) for 1 to 4, then 6,
// 8, 12, 16, 24, ... (each step at most 1.5x the one before, so appends stay amortised O(1)
// and slack stays small).
constexpr uint64_t run_slots(uint64_t count) {
    if (count == 0) return 0;
    if (count <= tuning::kFirstRunSlots) return tuning::kFirstRunSlots;
    if (count <= 4) return (count + 1) & ~uint64_t{1};
    const uint64_t p = std::bit_floor(count - 1);
    return count <= p + p / 2 ? p + p / 2 : 2 * p;
}

// Bytes of a run's edge records and far ends at `count` arcs.
constexpr uint64_t run_bytes(uint64_t count) {
    return run_slots(count) * 12;
}

constexpr uint32_t kRunRecordBytes = 16;
constexpr uint32_t kRunCountAt = 0;
constexpr uint32_t kRunBaseAt = 8;

class ArcView {
public:
    ArcView() = default;
    ~ArcView();
    ArcView(const ArcView &) = delete;
    ArcView &operator=(const ArcView &) = delete;

    // The vertex table's length: every far end is below it.
    uint32_t length() const { return n_; }
    // Arcs in the view.
    uint64_t arcs() const { return arcs_; }

    // The far ends of the arcs leaving slot u, *count of them (u below length()).
    const uint32_t *ends(uint32_t u, uint32_t *count) const {
        if (u >= runs_length_) {
            *count = 0;
            return nullptr;
        }
        const unsigned char *record = runs_ + size_t{u} * kRunRecordBytes;
        uint32_t c;
        const unsigned char *base;
        std::memcpy(&c, record + kRunCountAt, sizeof c);
        std::memcpy(&base, record + kRunBaseAt, sizeof base);
        *count = c;
        return c == 0 ? nullptr : reinterpret_cast<const uint32_t *>(base + run_slots(c) * 8);
    }
    // The edge records of the same arcs, in the same order.
    const edge_t *edges(uint32_t u, uint32_t *count) const {
        if (u >= runs_length_) {
            *count = 0;
            return nullptr;
        }
        const unsigned char *record = runs_ + size_t{u} * kRunRecordBytes;
        const unsigned char *base;
        std::memcpy(count, record + kRunCountAt, sizeof *count);
        std::memcpy(&base, record + kRunBaseAt, sizeof base);
        return *count == 0 ? nullptr : reinterpret_cast<const edge_t *>(base);
    }
    // Asks the cache for slot u's run record.
    void prefetch(uint32_t u) const {
        if (u < runs_length_) __builtin_prefetch(runs_ + size_t{u} * kRunRecordBytes);
    }

    // For a producer: lends `length` run records (slots from `length` on have no arc) over a
    // table of n slots. The records stay the producer's.
    void lend(const void *runs, uint32_t length, uint32_t n, uint64_t arcs) {
        release();
        runs_ = static_cast<const unsigned char *>(runs);
        runs_length_ = length;
        n_ = n;
        arcs_ = arcs;
    }
    // For the generic copy: takes over two blocks made with _new (the records and the runs).
    void own(unsigned char *records, unsigned char *runs, uint32_t n, uint64_t arcs) {
        release();
        owned_[0] = records;
        owned_[1] = runs;
        runs_ = records;
        runs_length_ = n;
        n_ = n;
        arcs_ = arcs;
    }
    bool empty() const { return runs_ == nullptr && n_ == 0; }

private:
    void release();

    const unsigned char *runs_ = nullptr;
    uint32_t runs_length_ = 0;
    uint32_t n_ = 0;
    uint64_t arcs_ = 0;
    unsigned char *owned_[2] = {};
};

// True when `implementation` is the library's list table with every slot as the library set
// it: the one test of "the library's own list store".
bool is_list_table(graph_implementation_t implementation);
// The same for the adjacency-matrix table.
bool is_matrix_table(graph_implementation_t implementation);

// True when the graph's store is one of the library's own (lists or matrix), whose slots have
// no effect beyond the contract: only then may a log-free call leave out or add store
// operations (a transpose, an enumeration to copy the arcs) that a caller's store would see.
inline bool library_store(graph_t graph) {
    return is_list_table(graph->implementation) || is_matrix_table(graph->implementation);
}

// The list store's own view of its arcs, checked as above (the arc checks are kept by the
// store until it changes or an identity is rewritten). False, with `view` untouched, when the
// graph's store is not the library's list store or does not pass.
bool list_arc_view(graph_t graph, ArcView &view);

// How a call reads the arcs.
enum class ArcSource : uint8_t {
    kTraced,     // the table's enumeration, one far end at a time (a log is attached)
    kReadAhead,  // the table's enumeration, a few far ends fetched ahead
    kView,       // the checked view
};

// Whether a call may copy a store that lends no view of its own into one.
enum class Copy : uint8_t { kNo, kYes };

// Who checks, for a call, that every present vertex's identifier is its slot: the view's
// producer (one pass over the vertex table), or the caller's mark store as it loads the marks
// (ScratchMarks::load), which then reads each record anyway. The store keeps the arc checks
// from one call to the next, but a record's identifier can be written without a call the
// library sees, so this one is made on every call.
enum class Slots : uint8_t { kCheck, kMarksCheckThem };

// The one choice of arc source for a call: traced while a log is attached; else the view
// where one can be had (the list store's own, or with Copy::kYes a copy of the matrix store's
// arcs) and every check passes, else the enumeration read ahead. On kView, `view` holds the
// view. A copy that fails for lack of storage leaves the error code as it was.
ArcSource pick_arc_source(graph_t graph, ArcView &view, Copy copy, Slots slots = Slots::kCheck);

// The arcs of `graph` copied into `view` through the table's enumeration (edges, with the far
// end their vertex2 names), checked as above. False, with the error code as it was, when
// storage could not be had or a check fails.
bool copy_arc_view(graph_t graph, ArcView &view);

}  // namespace vardelo::detail
