// Tuning constants: prefetch distances, batch sizes and indexed levels, in one place.
//
// Each constant names the benchmark that chose it (bench/<file>, case) and what it trades, so
// that a change can be measured the way it was set. None of them changes a result: they decide
// how far ahead the library reads or how much it does per step, never what it computes.
#pragma once

#include <cstdint>

namespace vardelo::detail::tuning {

// The hash table holds at most 7/8 of its slots before it grows, Abseil's limit for 16-slot
// groups (bench/hash_table_bench.cpp, InsertLookupRemove at 10^5 and 10^6 keys, measures it): a
// higher limit saves memory at some sizes and lengthens the probes of misses; at 7/8 a group has
// two empty slots on average, so most probes end in their home group.
constexpr int64_t kHashTableLoadNumerator = 7;
constexpr int64_t kHashTableLoadDenominator = 8;
// A table whose room is used up by removed slots while its entries fill at most 25/32 of the
// slots is rebuilt at the same size instead of doubled (bench/hash_table_bench.cpp, Churn): each rebuild then frees at least 3/32 of the slots, which several
// remove-and-put pairs must use up before the next one.
constexpr int64_t kHashTablePurgeNumerator = 25;
constexpr int64_t kHashTablePurgeDenominator = 32;

}  // namespace vardelo::detail::tuning
