// The adjacency-list store's layout and direct entries for the graph core and the algorithms
// (not exported).
//
// Layout: one record per vertex (two counts and one block), the per-vertex array growing with
// the highest identifier an edge has touched (never beyond the store's size). A vertex's block
// holds, at capacities derived from its two counts,
//
//     [ out edges: capacity(out) x edge_t ][ out far ends: capacity(out) x uint32 ]
//     [ in sources: capacity(in) x uint32 ]
//
// Code outside graph_list.cpp reads this layout only (it never edits a store), and only after
// checking that the table in use is the list store's own.
//
// graph_add_edge reaches a store through its table: it looks the pair up, adds the edge, and
// looks the pair up again when the store left a code. On the library's own list store, with no
// log stream attached (so no trace line is written by either lookup), one call does the same
// work and gives the same results.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "graph.h"
#include "internal/graph_walk.h"

namespace vardelo::detail {

struct Adjacency {
    uint32_t out;          // edges leaving the vertex
    uint32_t in;           // edges entering it
    unsigned char *block;  // null while both counts are 0
};

struct ListStore {
    uint32_t size;    // identifiers served: 0 to size - 1
    uint32_t length;  // entries of `vertices`; identifiers beyond have no arc
    uint64_t arcs;    // stored pairs
    Adjacency *vertices;
    bool indexed;  // the sources of in-edges are kept
};

inline ListStore *store_of(void *graph) {
    return static_cast<ListStore *>(graph);
}

// Slots kept for `count` entries: 2, 4, 6, 8, 12, 16, 24, ... (each step at most 1.5x the one
// before from 4 on, so appends stay amortised O(1) and slack stays small).
constexpr uint64_t capacity(uint64_t count) {
    if (count <= 4) return (count + 1) & ~uint64_t{1};
    const uint64_t p = std::bit_floor(count - 1);
    return count <= p + p / 2 ? p + p / 2 : 2 * p;
}

constexpr size_t block_bytes(uint64_t out, uint64_t in) {
    return static_cast<size_t>(capacity(out) * 12 + capacity(in) * 4);
}

inline edge_t *out_edges(const Adjacency &a) {
    return reinterpret_cast<edge_t *>(a.block);
}
inline uint32_t *out_ids(const Adjacency &a) {
    return reinterpret_cast<uint32_t *>(a.block + capacity(a.out) * 8);
}
inline uint32_t *in_ids(const Adjacency &a) {
    return reinterpret_cast<uint32_t *>(a.block + capacity(a.out) * 12);
}

// True when `implementation`'s add_edge and get_edge slots are the list store's own.
bool is_list_store(graph_implementation_t implementation);

// Stores `edge` under (src, dest) and puts the edge it replaced (or null) in *replaced. False
// when the pair was not stored: storage failed (the allocator's code is stored), or an
// identifier is not below the store's size (INVALID_INPUT); every pair keeps its edge.
bool list_store_put(void *store, uint32_t src, uint32_t dest, edge_t edge, edge_t *replaced);

// The store of `graph` when no log stream is attached, the graph enumerates through the
// library's own list table (its enumeration slots as the library set them) and the store is
// there and serves every identifier of the vertex table; null otherwise. An algorithm may then
// take a vertex's out-edges and far ends from the layout above instead of the table's
// enumeration: the same edges in the same order, and nothing written that the calls would
// write.
const ListStore *readable_lists(graph_t graph);

// graph_delete's release of the store, when `implementation` iterates and deletes as the list
// store does: every edge to `edge_delete` in iterate_edges' order, each vertex's block
// released once its edges are gone (one pass over the lists instead of two), then the store.
// False, with nothing done, for any other table.
bool list_store_release(graph_implementation_t implementation, void *store,
                        vardelo_edge_delete_fn edge_delete);

// The far end of `edge` as an algorithm reading the record finds it: its vertex2's
// identifier. Kept apart so that the check below stays a branch.
[[gnu::noinline, gnu::cold]] uint32_t recorded_far_end(edge_t edge);

// True when every stored edge's record names as its far end the slot the edge is stored under,
// as it does unless a caller rewrote an edge or a vertex: a reader may then take far ends from
// the layout without checking each edge (each_listed_edge's `checked` false). One pass over
// every arc, the records asked for ahead.
bool far_ends_match(const ListStore &store);

// Calls visit(edge, far end) for the out-edges of `u` in order, until visit returns false;
// false when it stopped early. The far end is the slot the edge is stored under, checked
// against the edge's record: only an edge or vertex a caller rewrote makes them differ, and
// then the record's identifier is taken, as the enumeration would (and *rewritten, when
// given, is set). The check is a branch that is always predicted, so the next steps need not
// wait for the vertex record; with `checked` false (far_ends_match said yes) it is left out.
template <typename Visit>
bool each_listed_edge(const ListStore &store, uint32_t u, Visit visit, bool *rewritten = nullptr,
                      bool checked = true) {
    if (u >= store.length) return true;
    const Adjacency &a = store.vertices[u];
    const edge_t *edges = out_edges(a);
    const uint32_t *ids = out_ids(a);
    const uint32_t count = a.out;
    for (uint32_t k = 0; k < count && k < 8; ++k) __builtin_prefetch(edges[k]);
    for (uint32_t k = 0; k < count; ++k) {
        if (k + 8 < count) __builtin_prefetch(edges[k + 8]);
        const edge_t e = edges[k];
        uint32_t v = ids[k];
        // Compared through an opaque copy, so that the compiler cannot use the record's value
        // for v after the comparison and make the next steps wait for it after all.
        uint32_t stored = v;
        asm("" : "+r"(stored));
        if (checked && e->vertex2->identifier != stored) [[unlikely]] {
            v = recorded_far_end(e);
            if (rewritten != nullptr) *rewritten = true;
        }
        if (!visit(e, v)) return false;
    }
    return true;
}

// The out-edges of each vertex as Dijkstra and Prim relax them, visit(edge, far end): read in
// place from the library's lists where readable_lists allows (each far end checked against its
// record unless far_ends_match found that every one agrees), else through the table's
// enumeration with the far end the record names.
class RelaxedEdges {
public:
    explicit RelaxedEdges(graph_t graph)
        : graph_(graph),
          lists_(readable_lists(graph)),
          checked_(lists_ == nullptr || !far_ends_match(*lists_)) {}

    template <typename Visit>
    void each(uint32_t u, Visit visit) const {
        if (lists_ != nullptr)
            each_listed_edge(*lists_, u, visit, nullptr, checked_);
        else
            each_edge(graph_, u, [&](edge_t e) { return visit(e, e->vertex2->identifier); });
    }

private:
    graph_t graph_;
    const ListStore *lists_;
    bool checked_;
};

}  // namespace vardelo::detail
