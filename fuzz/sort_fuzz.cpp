// Sorts the input's keys with one of the nine comparison sorts (through accessors over a
// std::vector), or with the counting and radix sorts, and checks the result against
// std::stable_sort: the same multiset, ascending, and the exact order where the sort has one
// (the stable sorts, and merge sort's right-run-first ties, replayed by a textbook merge sort).
// Binary search, filter and map run over the sorted keys as well.
#include <algorithm>
#include <vector>

#include <vardelo/algorithms.h>
#include <vardelo/sort.h>

#include "fuzz_support.h"

using namespace fz;

namespace {

// A key is value * 256 + identity; comparisons look at the value only.
int32_t compare_values(void *x, void *y, void *) {
    const intptr_t a = V(x) >> 8, b = V(y) >> 8;
    return a < b ? -1 : (a > b ? 1 : 0);
}
void *key_at(void *data, int32_t index) {
    return K((*static_cast<std::vector<intptr_t> *>(data))[index]);
}
void set_key_at(void *data, int32_t index, void *key) {
    (*static_cast<std::vector<intptr_t> *>(data))[index] = V(key);
}

using Sort = void (*)(void *, int32_t, vardelo_key_at_fn, vardelo_set_key_at_fn, vardelo_compare_fn,
                      void *);
struct Entry {
    Sort sort;
    bool stable;
};
const Entry sorts[] = {{bubble_sort, true},    {cocktail_sort, true},   {gnome_sort, true},
                       {insertion_sort, true}, {selection_sort, false}, {shell_sort, false},
                       {heap_sort, false},     {quick_sort, false},     {merge_sort, false}};

// The merge sort as its description gives it: ties take the right run's key first.
void model_merge_sort(std::vector<intptr_t> &v, int begin, int end) {
    if (begin >= end) return;
    const int middle = (begin + end) / 2;
    model_merge_sort(v, begin, middle);
    model_merge_sort(v, middle + 1, end);
    std::vector<intptr_t> out;
    int i = begin, j = middle + 1;
    while (i <= middle && j <= end) out.push_back((v[i] >> 8) < (v[j] >> 8) ? v[i++] : v[j++]);
    while (i <= middle) out.push_back(v[i++]);
    while (j <= end) out.push_back(v[j++]);
    std::copy(out.begin(), out.end(), v.begin() + begin);
}

int32_t even(void *key, void *) {
    return (V(key) >> 8) % 2 == 0;
}

void run_comparison_sort(Input &in, uint8_t which) {
    std::vector<intptr_t> data;
    const uint32_t n = in.below(200);
    for (uint32_t i = 0; i < n; ++i)
        data.push_back(static_cast<intptr_t>(in.below(16)) * 256 + (i % 256));
    std::vector<intptr_t> expected = data;
    std::stable_sort(expected.begin(), expected.end(),
                     [](intptr_t a, intptr_t b) { return (a >> 8) < (b >> 8); });
    const Entry &e = sorts[which % 9];
    std::vector<intptr_t> sorted = data;
    e.sort(&sorted, static_cast<int32_t>(sorted.size()), key_at, set_key_at, compare_values,
           nullptr);
    if (data.size() < 2) {
        FZ_CHECK(sorted == data);  // refused
        return;
    }
    if (e.stable) {
        FZ_CHECK(sorted == expected);
    } else if (e.sort == merge_sort) {
        std::vector<intptr_t> model = data;
        model_merge_sort(model, 0, static_cast<int>(model.size()) - 1);
        FZ_CHECK(sorted == model);
    } else {
        std::vector<intptr_t> a = sorted, b = expected;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        FZ_CHECK(a == b);
        for (size_t i = 0; i < sorted.size(); ++i) FZ_CHECK((sorted[i] >> 8) == (expected[i] >> 8));
    }
    FZ_CHECK(is_sorted(&sorted, static_cast<int32_t>(sorted.size()), key_at, compare_values,
                       nullptr) == 1);
    // Binary search for a value: a position holding it, or -1 when absent.
    const intptr_t probe = static_cast<intptr_t>(in.below(17)) * 256;
    const int32_t at = binary_search(&sorted, static_cast<int32_t>(sorted.size()), K(probe), key_at,
                                     compare_values, nullptr);
    const bool present = std::any_of(sorted.begin(), sorted.end(),
                                     [probe](intptr_t k) { return (k >> 8) == (probe >> 8); });
    if (present)
        FZ_CHECK(at >= 0 && (sorted[at] >> 8) == (probe >> 8));
    else
        FZ_CHECK(at == -1);
    // Filter and map hand the keys over in position order.
    std::vector<intptr_t> then_keys, else_keys, all;
    filter(&sorted, static_cast<int32_t>(sorted.size()), key_at, even, record, record, nullptr,
           &then_keys, &else_keys);
    map(&sorted, static_cast<int32_t>(sorted.size()), key_at, record, &all);
    FZ_CHECK(all == sorted);
    std::vector<intptr_t> model_then, model_else;
    for (intptr_t k : sorted) ((k >> 8) % 2 == 0 ? model_then : model_else).push_back(k);
    FZ_CHECK(then_keys == model_then && else_keys == model_else);
}

void run_integer_sorts(Input &in) {
    const uint32_t n = in.below(200);
    if (in.flag()) {
        const int32_t max_value = 1 + static_cast<int32_t>(in.below(64));
        std::vector<uint32_t> data(n);
        for (auto &x : data) x = in.below(70);  // sometimes not below max_value: refused whole
        std::vector<uint32_t> expected = data;
        const bool refused =
            n < 2 || std::any_of(data.begin(), data.end(), [max_value](uint32_t x) {
                return x >= static_cast<uint32_t>(max_value);
            });
        if (!refused) std::sort(expected.begin(), expected.end());
        number_sort(data.empty() ? nullptr : data.data(), static_cast<int32_t>(n), max_value);
        FZ_CHECK(data == expected);
    } else {
        const int32_t digits = static_cast<int32_t>(in.below(12));
        std::vector<int32_t> data(n);
        for (auto &x : data)
            x = static_cast<int32_t>(in.below(65536)) * (in.byte() % 64 == 0 ? -1 : 1);
        std::vector<int32_t> expected = data;
        const bool refused =
            n < 2 || std::any_of(data.begin(), data.end(), [](int32_t x) { return x < 0; });
        if (!refused) {
            // stable by the lowest `digits` decimal digits (more than 10 count as 10)
            int64_t mod = 1;
            for (int d = 0; d < std::min(digits, 10); ++d) mod *= 10;
            std::stable_sort(expected.begin(), expected.end(),
                             [mod](int32_t a, int32_t b) { return a % mod < b % mod; });
        }
        radix_sort(data.empty() ? nullptr : data.data(), static_cast<int32_t>(n), digits);
        FZ_CHECK(data == expected);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in(data, size);
    const uint8_t flags = in.byte();
    Log log(flags & 1);
    const uint8_t which = (flags >> 1) % 10;
    if (which == 9)
        run_integer_sorts(in);
    else
        run_comparison_sort(in, which);
    return 0;
}
