// Tuning constants: prefetch distances, batch sizes and indexed levels, in one place.
//
// Each constant names the benchmark that chose it (bench/<file>, case) and what it trades, so
// that a change can be measured the way it was set. None of them changes a result: they decide
// how far ahead the library reads or how much it does per step, never what it computes.
#pragma once

#include <cstdint>

namespace vardelo::detail::tuning {

// ----- graphs: walks, arc views, the list store, the indexed heap --------------------------
// Cases named without a file are those of bench/graph_sparse_bench.cpp.

// Far ends a read-ahead enumeration fetches at a time (LookaheadNeighbours), and so the
// window of queued vertices a breadth-first walk over the enumeration keeps open:
// BM_vardelo_strongly_connected_components of bench/graph_algorithms_bench.cpp (the matrix
// store, whose arcs the walks enumerate); more buys nothing once a vertex's first cache misses
// overlap, fewer lets them follow each other.
constexpr uint8_t kFarEndsAhead = 8;
constexpr uint32_t kQueuedOpen = kFarEndsAhead;
// Far ends whose runs a depth-first walk over a view asks for on entering a vertex:
// BM_vardelo_dfs and BM_vardelo_connected_components at 10^6.
constexpr uint32_t kEndsPrefetched = 4;
// Edge records asked for ahead when a view's edges are read in order (Dijkstra, Prim,
// Kruskal, the view's checks): BM_vardelo_dijkstra and BM_vardelo_prim at 10^6.
constexpr uint32_t kEdgeRecordsAhead = 8;
// Vertex records asked for ahead when a walk's marks are loaded or committed in slot or queue
// order, and the distance in a breadth-first queue at which a view's runs are asked for (their
// far ends at half of it): BM_vardelo_bfs and BM_vardelo_dfs at 10^5 and 10^6.
constexpr uint32_t kRecordsAhead = 16;
// Slots ahead whose runs are asked for while a view is packed into arrays (PackedView):
// BM_vardelo_dfs and BM_vardelo_strong_components at 10^6.
constexpr uint32_t kRunsAhead = 16;
// Edge records the list store's enumeration asks for ahead of the one it returns:
// BM_ListEnumerate_Vardelo of bench/graph_list_bench.cpp at 10^6.
constexpr uint32_t kEnumeratedEdgesAhead = 8;
// Out-lists up to this length the list store searches by counting, without a branch per entry,
// instead of halving: BM_ListLookup_Vardelo and BM_ListBuild_Vardelo of
// bench/graph_list_bench.cpp.
constexpr uint32_t kCountedSearch = 16;
// Arcs a pass over every arc of the list store (indexing the in-sources) looks ahead for the
// cache: BM_ListInIndex_Vardelo of bench/graph_list_bench.cpp at 10^6.
constexpr uint32_t kIndexedArcsAhead = 32;
// Children of a node of the indexed heap behind Dijkstra and Prim: BM_vardelo_dijkstra and
// BM_vardelo_prim at 10^5 and 10^6 (2 climbs more levels, 8 compares more children).
constexpr uint32_t kHeapArity = 4;

}  // namespace vardelo::detail::tuning
