// Tuning constants: prefetch distances, batch sizes and indexed levels, in one place.
//
// Each constant names the benchmark that chose it (bench/<file>, case) and what it trades, so
// that a change can be measured the way it was set. None of them changes a result: they decide
// how far ahead the library reads or how much it does per step, never what it computes.
#pragma once

#include <cstdint>

namespace vardelo::detail::tuning {

// ----- binary search trees (src/internal/binary_tree_walk.h) -----------------------------------

// Levels from the root down to which a descent picks the child by indexing the two links with
// the comparison's result instead of branching on it (child_on). Near the root the nodes stay in
// cache and a mispredicted branch is the cost; deeper, where each node is a cache miss, a branch
// lets the processor run ahead down the side it guesses. Chosen with bench/bst_bench.cpp,
// BM_Search and BM_Insert of RedBlack and Avl at 10^5 and 10^6 keys: measure there again
// before changing it.
inline constexpr int32_t kIndexedLevels = 16;

// Whether a descent asks for both children's blocks while it compares at a node, for the kinds
// whose keys are records (AVL, red-black, treap, the ordered map) and for the plain kinds.
// Chosen with bench/bst_bench.cpp, BM_Search and BM_Insert at 10^6 keys: the record kinds' deep
// descents wait less on memory; the plain kinds' descents, mostly short and in cache, go
// without.
inline constexpr bool kPrefetchRecordChildren = true;
inline constexpr bool kPrefetchPlainChildren = false;

// ----- hash table (src/hash_table.cpp) ---------------------------------------------------------

// The hash table holds at most 7/8 of its slots before it grows, Abseil's limit for 16-slot
// groups (bench/hash_table_bench.cpp, InsertLookupRemove at 10^5 and 10^6 keys, measures it): a
// higher limit saves memory at some sizes and lengthens the probes of misses; at 7/8 a group has
// two empty slots on average, so most probes end in their home group.
constexpr int64_t kHashTableLoadNumerator = 7;
constexpr int64_t kHashTableLoadDenominator = 8;
// A table whose room is used up by removed slots while its entries fill at most 20/32 of the
// slots is purged in place at the same size instead of doubled (bench/hash_table_bench.cpp,
// Churn): a purge then leaves at least a quarter of the slots for new entries before the next
// one. At Abseil's 25/32 a steady table of 3/4 load purged every few thousand steps and its
// probes crossed groups full of removed slots: 1.8x GHashTable's time at 10^5 entries, against
// 0.85x now, where both tables then hold the same number of slots.
constexpr int64_t kHashTablePurgeNumerator = 20;
constexpr int64_t kHashTablePurgeDenominator = 32;

// ----- sorting (src/sort.cpp) -------------------------------------------------------------------

// Keys a merge step writes back from its buffer per turn of the write-back loop: the same writes
// in the same order whatever the batch, only the loop's jumps and counters per key change.
// Chosen with bench/sort_bench.cpp, BM_merge_sort and BM_merge_sort_fresh at 10^3 to 10^6 keys:
// one key per turn is 2% slower than four, two and eight are within 0.5% of four.
inline constexpr int32_t kMergeWriteBackBatch = 4;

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
// Slots from which the depth-first trees of the connected components walk one packed copy of
// a view rather than the view in place. The copy pays for itself once the runs no longer stay
// in cache; below, making it (and faulting in its pages) is most of the difference to Boost:
// BM_vardelo_connected_components_labels of bench/graph_sparse_bench.cpp, 0.54 ms in place
// against 0.72 ms packed at 10^4 (Boost 0.49), 10.8 against 9.8 ms at 10^5, 310 against 214 ms
// at 10^6.
constexpr uint32_t kPackedTreesFrom = 32768;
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
// Entries the first block of an adjacency list (and of a view's run) has room for: a vertex of
// up to 4 arcs makes one allocation, where room for 2 made two, the second copying the first
// and releasing it. BM_vardelo_build of bench/graph_sparse_bench.cpp and BM_ListBuild_Vardelo
// of bench/graph_list_bench.cpp at 10^4 to 10^6 (4 arcs per vertex): 5% less time to build,
// and a vertex's list stays beside its first edge records, which Dijkstra reads next; a
// vertex of 1 or 2 arcs holds 24 bytes more (48 instead of 24, 64 instead of 32 in glibc's
// chunks).
constexpr uint64_t kFirstRunSlots = 4;
// Children of a node of the indexed heap behind Dijkstra and Prim: BM_vardelo_dijkstra and
// BM_vardelo_prim at 10^5 and 10^6 (2 climbs more levels, 8 compares more children).
constexpr uint32_t kHeapArity = 4;

}  // namespace vardelo::detail::tuning
