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

}  // namespace vardelo::detail::tuning
