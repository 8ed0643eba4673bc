// Tuning constants: prefetch distances, batch sizes and indexed levels, in one place.
//
// Each constant names the benchmark that chose it (bench/<file>, case) and what it trades, so
// that a change can be measured the way it was set. None of them changes a result: they decide
// how far ahead the library reads or how much it does per step, never what it computes.
#pragma once

#include <cstdint>

namespace vardelo::detail::tuning {

// ----- graph walks and arc views (bench/graph_sparse_bench.cpp) -----------------------------

// Far ends a read-ahead enumeration fetches at a time (LookaheadNeighbours): set by
// BM_vardelo_dfs and BM_vardelo_bfs on a caller's copy of the list table at 10^5 and 10^6; more
// buys nothing once a vertex's first cache misses overlap, fewer lets them follow each other.
constexpr uint8_t kFarEndsAhead = 8;
// Queued vertices whose cursors a breadth-first walk keeps open ahead of the front (and half
// the distance at which their runs are asked for): BM_vardelo_bfs at 10^6.
constexpr uint32_t kQueuedOpen = 8;
// Far ends whose runs a depth-first walk over a view asks for on entering a vertex:
// BM_vardelo_dfs and BM_vardelo_connected_components at 10^6.
constexpr uint32_t kEndsPrefetched = 4;
// Edge records asked for ahead when a view's edges are read in order (Dijkstra, Prim,
// Kruskal, the view's checks): BM_vardelo_dijkstra and BM_vardelo_prim at 10^6.
constexpr uint32_t kEdgeRecordsAhead = 8;
// Vertex records asked for ahead when a walk's marks are loaded or committed in slot or queue
// order: BM_vardelo_bfs and BM_vardelo_dfs at 10^5 and 10^6.
constexpr uint32_t kRecordsAhead = 16;
// Slots ahead whose runs are asked for while a view is packed into arrays (PackedView):
// BM_vardelo_dfs and BM_vardelo_strong_components at 10^6.
constexpr uint32_t kRunsAhead = 16;

}  // namespace vardelo::detail::tuning
