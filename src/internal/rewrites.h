// The count of identity rewrites: every public call that changes which vertices an edge joins
// (edge_set_vertex1, edge_set_vertex2, edge_switch_vertices) or which identifier a vertex
// carries (vertex_set_identifier) advances it. A check made over edge and vertex records holds
// for as long as the count has not moved since, so a store can keep "every edge joins the
// slots it is stored under" once checked instead of checking it again on every call.
#pragma once

#include <atomic>
#include <cstdint>

namespace vardelo::detail {

// Owned by src/edge. Starts at 1, so that 0 can stand for "never checked".
extern std::atomic<uint64_t> identity_rewrites;

inline uint64_t rewrites_now() {
    return identity_rewrites.load(std::memory_order_relaxed);
}

inline void note_rewrite() {
    identity_rewrites.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace vardelo::detail
