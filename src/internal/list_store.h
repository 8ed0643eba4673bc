// The adjacency-list store's entries for the graph core (not exported). The store's layout is
// private to src/graph_list.cpp; the algorithms read its arcs through the arc view
// (internal/graph_view.h).
//
// graph_add_edge reaches a store through its table: it looks the pair up, adds the edge, and
// looks the pair up again when the store left a code. On the library's own list store, with no
// log stream attached (so no trace line is written by either lookup), one call does the same
// work and gives the same results.
#pragma once

#include <cstdint>

#include "graph.h"

namespace vardelo::detail {

// What list_store_put did.
enum class Put : uint8_t {
    kNotLists,  // the table is not the library's list table: nothing done
    kStored,    // stored, with the edge it replaced (or null) in *replaced
    kRefused,   // not stored: storage failed (the allocator's code is stored), or an identifier
                // is not below the store's size (INVALID_INPUT); every pair keeps its edge
};

// Stores `edge` under (src, dest) when `implementation` is the library's list table with the
// two slots graph_add_edge calls (get_edge and add_edge) as the library set them, in one call
// that stands for those slots' calls. The edge must join the vertex table's vertices of src and
// dest (the view's checks then stand).
Put list_store_put(graph_implementation_t implementation, void *store, uint32_t src, uint32_t dest,
                   edge_t edge, edge_t *replaced);

// graph_delete's release of the store, when `implementation` is the library's list table
// (is_list_table): every edge to `edge_delete` in iterate_edges' order, each vertex's block
// released once its edges are gone (one pass over the lists instead of two), then the store.
// False, with nothing done, for any other table.
bool list_store_release(graph_implementation_t implementation, void *store,
                        vardelo_edge_delete_fn edge_delete);

}  // namespace vardelo::detail
