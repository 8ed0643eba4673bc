// The adjacency-list store's direct entry for the graph core (not exported).
//
// graph_add_edge reaches a store through its table: it looks the pair up, adds the edge, and
// looks the pair up again when the store left a code. On the library's own list store, with no
// log stream attached (so no trace line is written by either lookup), one call does the same
// work and gives the same results.
#pragma once

#include "graph.h"

namespace vardelo::detail {

// True when `implementation`'s add_edge and get_edge slots are the list store's own.
bool is_list_store(graph_implementation_t implementation);

// Stores `edge` under (src, dest) and puts the edge it replaced (or null) in *replaced. False
// when the pair was not stored: storage failed (the allocator's code is stored), or an
// identifier is not below the store's size (INVALID_INPUT); every pair keeps its edge.
bool list_store_put(void *store, uint32_t src, uint32_t dest, edge_t edge, edge_t *replaced);

}  // namespace vardelo::detail
