// Sorting beside its peers: each comparison sort of the library over a plain array of keys
// (through key_at/set_key_at) next to qsort and std::sort over the same array, all calling the
// same comparison callback; the integer sorts next to std::sort on the same integers.
//
// Every case copies the same random input (fixed seed) into its working array inside the
// timed loop, so the copy costs every contender alike. Compare a sort's time with the peers'
// at the same size: BM_qsort/N and BM_std_sort/N.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

extern "C" {
#include <vardelo/sort.h>
}

namespace {

int32_t compare_ints(void *x, void *y, void *) {
    const auto a = reinterpret_cast<intptr_t>(x), b = reinterpret_cast<intptr_t>(y);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Reached through a pointer that the compiler cannot see through, as the library does.
vardelo_compare_fn volatile g_compare = compare_ints;

void *key_at(void *data, int32_t index) {
    return static_cast<void **>(data)[index];
}
void set_key_at(void *data, int32_t index, void *key) {
    static_cast<void **>(data)[index] = key;
}

std::vector<void *> random_keys(int64_t n) {
    std::mt19937 rng(20261221);
    std::vector<void *> keys(static_cast<size_t>(n));
    for (auto &k : keys) k = reinterpret_cast<void *>(static_cast<intptr_t>(rng() % 1000000000u));
    return keys;
}

// The same keys in ascending order: every merge takes its whole left run first.
std::vector<void *> ascending_keys(int64_t n) {
    auto keys = random_keys(n);
    std::sort(keys.begin(), keys.end());
    return keys;
}

using SortFn = void (*)(void *, int32_t, vardelo_key_at_fn, vardelo_set_key_at_fn,
                        vardelo_compare_fn, void *);
using KeysFn = std::vector<void *> (*)(int64_t);

template <SortFn Sort, KeysFn Keys = random_keys>
void BM_vardelo(benchmark::State &state) {
    const auto input = Keys(state.range(0));
    std::vector<void *> work(input.size());
    const vardelo_compare_fn compare = g_compare;
    for (auto _ : state) {
        std::memcpy(work.data(), input.data(), input.size() * sizeof(void *));
        Sort(work.data(), static_cast<int32_t>(work.size()), key_at, set_key_at, compare, nullptr);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

int qsort_compare(const void *a, const void *b) {
    return g_compare(*static_cast<void *const *>(a), *static_cast<void *const *>(b), nullptr);
}

template <KeysFn Keys>
void BM_qsort_of(benchmark::State &state) {
    const auto input = Keys(state.range(0));
    std::vector<void *> work(input.size());
    for (auto _ : state) {
        std::memcpy(work.data(), input.data(), input.size() * sizeof(void *));
        qsort(work.data(), work.size(), sizeof(void *), qsort_compare);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_qsort(benchmark::State &state) {
    BM_qsort_of<random_keys>(state);
}

// Sixteen different random inputs of the same size, sorted in turn. Sorting one input over and
// over lets the branch predictor learn the comparisons' outcomes at 10^3 keys, which favours
// the sorts that branch on them; fresh inputs show what a program sorting new data meets.
constexpr int64_t kFreshInputs = 16;

template <void (*SortWork)(std::vector<void *> &)>
void BM_fresh_inputs(benchmark::State &state) {
    const int64_t n = state.range(0);
    const auto inputs = random_keys(n * kFreshInputs);
    std::vector<void *> work(static_cast<size_t>(n));
    int64_t turn = 0;
    for (auto _ : state) {
        std::memcpy(work.data(), inputs.data() + turn++ % kFreshInputs * n,
                    work.size() * sizeof(void *));
        SortWork(work);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void qsort_work(std::vector<void *> &work) {
    qsort(work.data(), work.size(), sizeof(void *), qsort_compare);
}
void merge_sort_work(std::vector<void *> &work) {
    merge_sort(work.data(), static_cast<int32_t>(work.size()), key_at, set_key_at, g_compare,
               nullptr);
}

void BM_std_sort(benchmark::State &state) {
    const auto input = random_keys(state.range(0));
    std::vector<void *> work(input.size());
    const vardelo_compare_fn compare = g_compare;
    for (auto _ : state) {
        std::memcpy(work.data(), input.data(), input.size() * sizeof(void *));
        std::sort(work.begin(), work.end(),
                  [compare](void *a, void *b) { return compare(a, b, nullptr) < 0; });
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// ----- integer sorts -----------------------------------------------------------------------

// Values below 2^16: counting sort's range, and five decimal digits for radix sort.
constexpr int32_t kMaxValue = 1 << 16;

template <typename T>
std::vector<T> random_integers(int64_t n) {
    std::mt19937 rng(7);
    std::vector<T> values(static_cast<size_t>(n));
    for (auto &v : values) v = static_cast<T>(rng() % kMaxValue);
    return values;
}

void BM_number_sort(benchmark::State &state) {
    const auto input = random_integers<uint32_t>(state.range(0));
    auto work = input;
    for (auto _ : state) {
        std::memcpy(work.data(), input.data(), input.size() * sizeof(uint32_t));
        number_sort(work.data(), static_cast<int32_t>(work.size()), kMaxValue);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_radix_sort(benchmark::State &state) {
    const auto input = random_integers<int32_t>(state.range(0));
    auto work = input;
    for (auto _ : state) {
        std::memcpy(work.data(), input.data(), input.size() * sizeof(int32_t));
        radix_sort(work.data(), static_cast<int32_t>(work.size()), 5);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <typename T>
void BM_std_sort_integers(benchmark::State &state) {
    const auto input = random_integers<T>(state.range(0));
    auto work = input;
    for (auto _ : state) {
        std::memcpy(work.data(), input.data(), input.size() * sizeof(T));
        std::sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// O(n log n) sorts and their peers: 10^3 to 10^6 keys.
#define NLOGN(b) \
    BENCHMARK(b)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond)
NLOGN(BM_qsort);
NLOGN(BM_std_sort);
NLOGN(BM_vardelo<shell_sort>)->Name("BM_shell_sort");
NLOGN(BM_vardelo<heap_sort>)->Name("BM_heap_sort");
NLOGN(BM_vardelo<quick_sort>)->Name("BM_quick_sort");
NLOGN(BM_vardelo<merge_sort>)->Name("BM_merge_sort");
// Input already in order, where qsort's merges copy back only the left run.
NLOGN(BM_qsort_of<ascending_keys>)->Name("BM_qsort_ascending");
NLOGN((BM_vardelo<merge_sort, ascending_keys>))->Name("BM_merge_sort_ascending");
// A fresh input every time, 10^3 to 10^5 keys.
BENCHMARK(BM_fresh_inputs<qsort_work>)
    ->Name("BM_qsort_fresh")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_fresh_inputs<merge_sort_work>)
    ->Name("BM_merge_sort_fresh")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMicrosecond);

// Quadratic sorts and their peers: 10^2 to 10^4 keys.
#define QUADRATIC(b) \
    BENCHMARK(b)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond)
QUADRATIC(BM_qsort)->Name("BM_qsort_small");
QUADRATIC(BM_std_sort)->Name("BM_std_sort_small");
QUADRATIC(BM_vardelo<bubble_sort>)->Name("BM_bubble_sort");
QUADRATIC(BM_vardelo<cocktail_sort>)->Name("BM_cocktail_sort");
QUADRATIC(BM_vardelo<gnome_sort>)->Name("BM_gnome_sort");
QUADRATIC(BM_vardelo<selection_sort>)->Name("BM_selection_sort");
QUADRATIC(BM_vardelo<insertion_sort>)->Name("BM_insertion_sort");

// Integer sorts beside std::sort on the same integers.
NLOGN(BM_std_sort_integers<uint32_t>)->Name("BM_std_sort_uint32");
NLOGN(BM_number_sort);
NLOGN(BM_std_sort_integers<int32_t>)->Name("BM_std_sort_int32");
NLOGN(BM_radix_sort);
