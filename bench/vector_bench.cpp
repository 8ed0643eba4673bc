// The vector and the stack beside std::vector<void *>, and vector_sort beside qsort and
// std::sort calling the same comparison callback.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include <vardelo/stack.h>
#include <vardelo/vector.h>

namespace {

// Sets each operation of the library's containers beside a std::vector loop that does the same
// work on the same integers, so two timings at one size can be compared directly. Keys are
// integers cast to pointers and back, and no code here dereferences them. Each benchmark reads its
// size from state.range(0) and builds its input before the timed loop; the push-back pair instead
// creates and destroys the container on every pass, so growth and release are part of the cost.
// Values handed to DoNotOptimize keep the compiler from dropping the work.
void *K(intptr_t i) { return reinterpret_cast<void *>(i); }

// Compares instead of subtracting because a difference may not fit the 32-bit result: for keys
// 2^32 and 0 it would be cut to 0 and read as equal.
int32_t compare_ints(void *x, void *y, void *) {
    const auto a = reinterpret_cast<intptr_t>(x), b = reinterpret_cast<intptr_t>(y);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Adds the key's value, not 1, to the intptr_t that context must point to, so the sum depends on
// every key visited.
void count_key(void *key, void *context) {
    *static_cast<intptr_t *>(context) += reinterpret_cast<intptr_t>(key);
}

std::vector<void *> random_keys(int64_t n) {
    // The fixed seed gives the three sort benchmarks identical keys at a given size.
    std::mt19937_64 rng(42);
    std::vector<void *> keys(n);
    // The shift clears the top bit, so a 64-bit draw becomes a non-negative intptr_t.
    for (auto &k : keys) k = K(static_cast<intptr_t>(rng() >> 1));
    return keys;
}

// Pushes start from capacity 16 with the default increment raised to n / 8 (a caller that
// expects many pushes raises it); std::vector grows geometrically on its own.
void BM_VectorPushBack(benchmark::State &state) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        vector_t v = vector_new(16);
        // At n = 1000 the increment is 125 and at 1000000 it is 125000; the floor of 16 matters
        // only below n = 128.
        vector_set_capacity_increment(v, static_cast<int32_t>(std::max<int64_t>(16, n / 8)));
        for (int64_t i = 0; i < n; ++i) vector_push_back(v, K(i));
        benchmark::DoNotOptimize(v->data);
        // Released inside the loop, as the std::vector in the counterpart is destroyed at the end
        // of each pass.
        vector_delete(v);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_StdVectorPushBack(benchmark::State &state) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        // Nothing is reserved, so every reallocation on the way to n keys is timed.
        std::vector<void *> v;
        for (int64_t i = 0; i < n; ++i) v.push_back(K(i));
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_VectorGetSet(benchmark::State &state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    vector_t v = vector_new(n);
    // The loops below write by index instead of appending, so the size must be n first.
    vector_set_size(v, n);
    for (auto _ : state) {
        for (int32_t i = 0; i < n; ++i) vector_set_key_at(v, i, K(i));
        intptr_t sum = 0;
        for (int32_t i = 0; i < n; ++i) sum += reinterpret_cast<intptr_t>(vector_get_key_at(v, i));
        benchmark::DoNotOptimize(sum);
    }
    vector_delete(v);
    // Each pass makes n writes and n reads, hence two items per key.
    state.SetItemsProcessed(state.iterations() * n * 2);
}

// The same loops through the unchecked inline reads and writes of the public record, beside
// std::vector's operator[] (the unchecked one there too).
void BM_VectorGetSetUnchecked(benchmark::State &state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    vector_t v = vector_new(n);
    vector_set_size(v, n);
    for (auto _ : state) {
        for (int32_t i = 0; i < n; ++i) vector_set_key_at_unchecked(v, i, K(i));
        intptr_t sum = 0;
        for (int32_t i = 0; i < n; ++i) sum += reinterpret_cast<intptr_t>(VARDELO_VECTOR_AT(v, i));
        benchmark::DoNotOptimize(sum);
    }
    vector_delete(v);
    state.SetItemsProcessed(state.iterations() * n * 2);
}

void BM_StdVectorGetSetUnchecked(benchmark::State &state) {
    const int64_t n = state.range(0);
    std::vector<void *> v(n);
    for (auto _ : state) {
        for (int64_t i = 0; i < n; ++i) v[i] = K(i);
        intptr_t sum = 0;
        for (int64_t i = 0; i < n; ++i) sum += reinterpret_cast<intptr_t>(v[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n * 2);
}

// at() tests every index and throws when it is out of range, which makes this the peer of
// BM_VectorGetSet.
void BM_StdVectorGetSet(benchmark::State &state) {
    const int64_t n = state.range(0);
    std::vector<void *> v(n);
    for (auto _ : state) {
        for (int64_t i = 0; i < n; ++i) v.at(i) = K(i);
        intptr_t sum = 0;
        for (int64_t i = 0; i < n; ++i) sum += reinterpret_cast<intptr_t>(v.at(i));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n * 2);
}

void BM_VectorIterate(benchmark::State &state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    vector_t v = vector_new(n);
    for (int32_t i = 0; i < n; ++i) vector_push_back(v, K(i));
    for (auto _ : state) {
        intptr_t sum = 0;
        // The sum restarts at 0 on each pass; for n = 1000 it ends at 499500.
        vector_iterate(v, count_key, &sum);
        benchmark::DoNotOptimize(sum);
    }
    vector_delete(v);
    state.SetItemsProcessed(state.iterations() * n);
}

// The same handler called through a function pointer for every key.
void BM_StdVectorIterate(benchmark::State &state) {
    const int64_t n = state.range(0);
    std::vector<void *> v(n);
    for (int64_t i = 0; i < n; ++i) v[i] = K(i);
    // Being volatile, the pointer is reloaded for every key, so the compiler cannot inline the
    // handler.
    void (*volatile handler)(void *, void *) = count_key;
    for (auto _ : state) {
        intptr_t sum = 0;
        for (void *k : v) handler(k, &sum);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_VectorSort(benchmark::State &state) {
    const auto keys = random_keys(state.range(0));
    const int32_t n = static_cast<int32_t>(keys.size());
    vector_t v = vector_new(n);
    srand(1);
    for (auto _ : state) {
        // The previous pass left the vector sorted, so the keys are put back in their random order
        // with the clock stopped; otherwise later passes would time sorted input.
        state.PauseTiming();
        vector_clear(v);
        for (void *k : keys) vector_push_back(v, k);
        state.ResumeTiming();
        vector_sort(v, compare_ints, nullptr);
    }
    vector_delete(v);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_QsortSameCallback(benchmark::State &state) {
    const auto keys = random_keys(state.range(0));
    std::vector<void *> v;
    for (auto _ : state) {
        state.PauseTiming();
        v = keys;
        state.ResumeTiming();
        // qsort passes the addresses of two slots, so each must be read once to get the key that
        // compare_ints expects.
        qsort(v.data(), v.size(), sizeof(void *), [](const void *a, const void *b) {
            return static_cast<int>(compare_ints(*static_cast<void *const *>(a),
                                                 *static_cast<void *const *>(b), nullptr));
        });
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}

void BM_StdSortSameCallback(benchmark::State &state) {
    const auto keys = random_keys(state.range(0));
    // Without volatile, std::sort could inline the comparison, an advantage the callback-driven
    // sorts would not have.
    int32_t (*volatile compare)(void *, void *, void *) = compare_ints;
    std::vector<void *> v;
    for (auto _ : state) {
        state.PauseTiming();
        v = keys;
        state.ResumeTiming();
        // Testing for less than 0 turns the three-way result into the strict order std::sort
        // requires: equal keys give false both ways.
        std::sort(v.begin(), v.end(), [&](void *a, void *b) { return compare(a, b, nullptr) < 0; });
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}

void BM_StackPushTopPop(benchmark::State &state) {
    const int64_t n = state.range(0);
    // One stack serves all passes: each pushes n keys and pops n, so the next starts from an empty
    // stack.
    vardelo_stack_t s = stack_new(static_cast<int32_t>(n));
    for (auto _ : state) {
        for (int64_t i = 0; i < n; ++i) stack_push(s, K(i));
        intptr_t sum = 0;
        for (int64_t i = 0; i < n; ++i) {
            sum += reinterpret_cast<intptr_t>(stack_top(s));
            stack_pop(s);
        }
        benchmark::DoNotOptimize(sum);
    }
    stack_delete(s);
    // One item here is a push, a top and a pop together.
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_StdVectorAsStack(benchmark::State &state) {
    const int64_t n = state.range(0);
    std::vector<void *> s;
    // Reserved once before timing, so the pushes never reallocate.
    s.reserve(n);
    for (auto _ : state) {
        for (int64_t i = 0; i < n; ++i) s.push_back(K(i));
        intptr_t sum = 0;
        for (int64_t i = 0; i < n; ++i) {
            sum += reinterpret_cast<intptr_t>(s.back());
            s.back() = nullptr;  // the stack nulls the vacated slot too
            s.pop_back();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Expands after the arrow in each registration and gives the sizes 1000, 10000, 100000 and
// 1000000.
#define SIZES RangeMultiplier(10)->Range(1000, 1000000)
BENCHMARK(BM_VectorPushBack)->SIZES;
BENCHMARK(BM_StdVectorPushBack)->SIZES;
BENCHMARK(BM_VectorGetSet)->SIZES;
BENCHMARK(BM_StdVectorGetSet)->SIZES;
BENCHMARK(BM_VectorGetSetUnchecked)->SIZES;
BENCHMARK(BM_StdVectorGetSetUnchecked)->SIZES;
BENCHMARK(BM_VectorIterate)->SIZES;
BENCHMARK(BM_StdVectorIterate)->SIZES;
BENCHMARK(BM_VectorSort)->SIZES;
BENCHMARK(BM_QsortSameCallback)->SIZES;
BENCHMARK(BM_StdSortSameCallback)->SIZES;
BENCHMARK(BM_StackPushTopPop)->SIZES;
BENCHMARK(BM_StdVectorAsStack)->SIZES;

}  // namespace
