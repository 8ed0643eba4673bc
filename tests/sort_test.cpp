// Sorting: every comparison sort against std::stable_sort (exactly, for the stable ones), all
// permutations of small inputs with repeated keys, the comparison rules that decide stability
// and call sequences, the refusals, merge sort's buffers, and the integer sorts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <vardelo/sort.h>

#include "sort_support.h"
#include "support.h"

namespace {

using vt::Item;
using vt::K;
using vt::Keys;
using vt::V;

using SortFn = void (*)(void *, int32_t, vardelo_key_at_fn, vardelo_set_key_at_fn,
                        vardelo_compare_fn, void *);

struct SortCase {
    const char *name;
    SortFn sort;
    bool stable;
    bool quadratic;
};

const SortCase kSorts[] = {
    {"bubble_sort", bubble_sort, true, true},       {"cocktail_sort", cocktail_sort, true, true},
    {"gnome_sort", gnome_sort, true, true},         {"selection_sort", selection_sort, false, true},
    {"insertion_sort", insertion_sort, true, true}, {"shell_sort", shell_sort, false, false},
    {"heap_sort", heap_sort, false, false},         {"quick_sort", quick_sort, false, false},
    {"merge_sort", merge_sort, false, false},
};

// compare_items that also checks it is handed the caller's context.
int kContextTag;
int32_t compare_items_in_context(void *x, void *y, void *context) {
    EXPECT_EQ(context, &kContextTag);
    return vt::compare_items(x, y, nullptr);
}

// Sorts `items` (each one's id is its input position) and returns them in their new order.
std::vector<Item> sorted_by(const SortCase &s, std::vector<Item> items) {
    Keys keys;
    for (Item &item : items) keys.push_back(&item);
    s.sort(&keys, static_cast<int32_t>(keys.size()), vt::keys_at, vt::keys_set_at,
           compare_items_in_context, &kContextTag);
    std::vector<Item> out;
    for (void *key : keys) out.push_back(*static_cast<Item *>(key));
    return out;
}

std::vector<Item> items_of(const std::vector<int> &values) {
    std::vector<Item> items;
    for (size_t i = 0; i < values.size(); ++i) items.push_back({values[i], static_cast<int>(i)});
    return items;
}

std::vector<int> ids(const std::vector<Item> &items) {
    std::vector<int> out;
    for (const Item &item : items) out.push_back(item.id);
    return out;
}

std::vector<int> item_values(const std::vector<Item> &items) {
    std::vector<int> out;
    for (const Item &item : items) out.push_back(item.value);
    return out;
}

// A stable sort must agree with std::stable_sort exactly; any sort must produce the same
// values in order and hold every input item exactly once.
::testing::AssertionResult agrees_with_model(const SortCase &s, const std::vector<Item> &input,
                                             const std::vector<Item> &output) {
    std::vector<Item> model = input;
    std::stable_sort(model.begin(), model.end(),
                     [](const Item &a, const Item &b) { return a.value < b.value; });
    if (s.stable) {
        if (ids(output) != ids(model))
            return ::testing::AssertionFailure() << "order of ties differs";
        return ::testing::AssertionSuccess();
    }
    if (item_values(output) != item_values(model))
        return ::testing::AssertionFailure() << "not sorted";
    std::vector<int> seen = ids(output);
    std::sort(seen.begin(), seen.end());
    std::vector<int> all(input.size());
    std::iota(all.begin(), all.end(), 0);
    if (seen != all) return ::testing::AssertionFailure() << "items lost or duplicated";
    return ::testing::AssertionSuccess();
}

TEST(ComparisonSorts, AgreeWithStableSortOnRandomData) {
    std::mt19937 rng(8101);
    for (const SortCase &s : kSorts) {
        const std::vector<int> sizes = s.quadratic ? std::vector<int>{2, 3, 7, 64, 700}
                                                   : std::vector<int>{2, 3, 7, 64, 700, 20000};
        for (int n : sizes) {
            for (int range : {2, 30, 1000000000}) {
                std::uniform_int_distribution<int> dist(0, range);
                std::vector<int> values(n);
                for (int &v : values) v = dist(rng);
                const auto input = items_of(values);
                EXPECT_TRUE(agrees_with_model(s, input, sorted_by(s, input)))
                    << s.name << " n=" << n << " range=" << range;
            }
        }
    }
}

TEST(ComparisonSorts, OrderedReversedAndConstantInputs) {
    for (const SortCase &s : kSorts) {
        const int n = s.quadratic ? 300 : 5000;
        std::vector<int> ascending(n), descending(n), constant(n, 4), organ(n);
        for (int i = 0; i < n; ++i) {
            ascending[i] = i;
            descending[i] = n - i;
            organ[i] = std::min(i, n - i);
        }
        for (const auto &values : {ascending, descending, constant, organ}) {
            const auto input = items_of(values);
            EXPECT_TRUE(agrees_with_model(s, input, sorted_by(s, input))) << s.name;
        }
    }
}

// Every ordering of a few small multisets, for every sort (heap sort up to 8 elements).
TEST(ComparisonSorts, EveryPermutationOfSmallInputsWithRepeatedKeys) {
    std::vector<std::vector<int>> multisets;
    for (int n = 2; n <= 8; ++n) {
        std::vector<int> distinct(n), pairs(n), two(n), same(n, 1);
        for (int i = 0; i < n; ++i) {
            distinct[i] = i;
            pairs[i] = i / 2;
            two[i] = i < n / 2 ? 0 : 1;
        }
        for (const auto &m : {distinct, pairs, two, same}) multisets.push_back(m);
    }
    for (const SortCase &s : kSorts) {
        const size_t largest = std::string(s.name) == "heap_sort" ? 8 : 7;
        for (std::vector<int> values : multisets) {
            if (values.size() > largest) continue;
            do {
                const auto input = items_of(values);
                ASSERT_TRUE(agrees_with_model(s, input, sorted_by(s, input)))
                    << s.name << " on " << ::testing::PrintToString(values);
            } while (std::next_permutation(values.begin(), values.end()));
        }
    }
}

TEST(ComparisonSorts, TwoElements) {
    for (const SortCase &s : kSorts) {
        for (const auto &values : {std::vector<int>{1, 2}, std::vector<int>{2, 1}}) {
            const auto input = items_of(values);
            EXPECT_EQ(item_values(sorted_by(s, input)), (std::vector<int>{1, 2})) << s.name;
        }
    }
}

TEST(ComparisonSorts, LeaveTheErrorCodeAloneOnSuccess) {
    for (const SortCase &s : kSorts) {
        vardelo_errno = EMPTY;
        sorted_by(s, items_of({3, 1, 2}));
        EXPECT_EQ(vardelo_errno, EMPTY) << s.name;
    }
}

TEST(ComparisonSorts, LongInputsDoNotExhaustTheStack) {
    const int n = 1000000;
    for (SortFn sort : {quick_sort, merge_sort, heap_sort}) {
        for (int pattern = 0; pattern < 2; ++pattern) {
            Keys keys(n);
            for (int i = 0; i < n; ++i) keys[i] = K(pattern == 0 ? i : 7);
            sort(&keys, n, vt::keys_at, vt::keys_set_at, vt::compare_ints, nullptr);
            EXPECT_EQ(is_sorted(&keys, n, vt::keys_at, vt::compare_ints, nullptr), 1);
        }
    }
}

// ----- the rules of single sorts -------------------------------------------------------------

TEST(MergeSort, TiesTakeTheRightRunFirst) {
    const SortCase merge{"merge_sort", merge_sort, false, false};
    EXPECT_EQ(ids(sorted_by(merge, items_of({5, 5}))), (std::vector<int>{1, 0}));
    // Every merge of equal keys puts its right run first: constant input comes out reversed.
    EXPECT_EQ(ids(sorted_by(merge, items_of({5, 5, 5, 5, 5}))), (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(ids(sorted_by(merge, items_of({2, 1, 2}))), (std::vector<int>{1, 2, 0}));
}

TEST(BubbleSort, EveryPassCoversTheWholeRange) {
    // Reversed 5 keys: four passes that exchange and a clean one, each of 4 comparisons.
    Keys keys = {K(5), K(4), K(3), K(2), K(1)};
    long comparisons = 0;
    bubble_sort(&keys, 5, vt::keys_at, vt::keys_set_at, vt::counting_compare_ints, &comparisons);
    EXPECT_EQ(comparisons, 20);
}

TEST(SelectionSort, WritesBothPositionsEvenWhenTheMinimumIsInPlace) {
    vt::RecordedKeys data{{K(1), K(2), K(3), K(4)}, {}};
    selection_sort(&data, 4, vt::RecordedKeys::at, vt::RecordedKeys::set_at, vt::compare_ints,
                   nullptr);
    std::vector<std::pair<char, int32_t>> writes;
    for (const auto &call : data.calls)
        if (call.first == 'w') writes.push_back(call);
    EXPECT_EQ(writes, (std::vector<std::pair<char, int32_t>>{
                          {'w', 0}, {'w', 0}, {'w', 1}, {'w', 1}, {'w', 2}, {'w', 2}}));
    EXPECT_EQ(vt::values(data.keys), (std::vector<intptr_t>{1, 2, 3, 4}));
}

TEST(SelectionSort, TheFirstOfEqualMinimaIsSelected) {
    const SortCase selection{"selection_sort", selection_sort, false, true};
    // 2a 1b 1c: the first step selects 1b (not 1c) and exchanges it with 2a, the second
    // exchanges 2a with 1c.
    EXPECT_EQ(ids(sorted_by(selection, items_of({2, 1, 1}))), (std::vector<int>{1, 2, 0}));
}

// Over ordered input nothing shifts, so each comparison shows the gap as the distance between
// the two keys it is given.
std::vector<intptr_t> shell_gaps(int n) {
    Keys keys(n);
    for (int i = 0; i < n; ++i) keys[i] = K(i);
    std::vector<intptr_t> gaps;
    auto record_gap = [](void *x, void *y, void *context) -> int32_t {
        auto *seen = static_cast<std::vector<intptr_t> *>(context);
        const intptr_t gap = V(y) - V(x);
        if (seen->empty() || seen->back() != gap) seen->push_back(gap);
        return vt::compare_ints(x, y, nullptr);
    };
    shell_sort(&keys, n, vt::keys_at, vt::keys_set_at, record_gap, &gaps);
    return gaps;
}

TEST(ShellSort, GapSequence) {
    EXPECT_EQ(shell_gaps(2), (std::vector<intptr_t>{1}));
    EXPECT_EQ(shell_gaps(3), (std::vector<intptr_t>{1}));
    EXPECT_EQ(shell_gaps(4), (std::vector<intptr_t>{2, 1}));
    EXPECT_EQ(shell_gaps(5), (std::vector<intptr_t>{2, 1}));
    EXPECT_EQ(shell_gaps(10), (std::vector<intptr_t>{5, 2, 1}));
    EXPECT_EQ(shell_gaps(23), (std::vector<intptr_t>{11, 4, 1}));
    EXPECT_EQ(shell_gaps(100), (std::vector<intptr_t>{50, 22, 9, 4, 1}));
    EXPECT_EQ(shell_gaps(1000), (std::vector<intptr_t>{500, 227, 103, 46, 20, 9, 4, 1}));
}

TEST(InsertionSort, ReadsEachNewKeyOnceAndMovesItByExchanges) {
    vt::RecordedKeys data{{K(2), K(3), K(1)}, {}};
    insertion_sort(&data, 3, vt::RecordedKeys::at, vt::RecordedKeys::set_at, vt::compare_ints,
                   nullptr);
    EXPECT_EQ(vt::values(data.keys), (std::vector<intptr_t>{1, 2, 3}));
    // Key 1 moves left by two exchanges, each writing the lower position first.
    std::vector<std::pair<char, int32_t>> writes;
    for (const auto &call : data.calls)
        if (call.first == 'w') writes.push_back(call);
    EXPECT_EQ(writes,
              (std::vector<std::pair<char, int32_t>>{{'w', 1}, {'w', 2}, {'w', 0}, {'w', 1}}));
}

TEST(QuickSort, IdenticalKeysTerminateAndStayTheSameKeys) {
    const SortCase quick{"quick_sort", quick_sort, false, false};
    const auto input = items_of(std::vector<int>(3000, 9));
    EXPECT_TRUE(agrees_with_model(quick, input, sorted_by(quick, input)));
}

TEST(QuickSort, DrawsItsPivotsFromTheLibraryGenerator) {
    // The same seed gives the same partitions, hence the same order of equal keys.
    std::vector<int> values(500);
    std::mt19937 rng(3);
    for (int &v : values) v = static_cast<int>(rng() % 20);
    const SortCase quick{"quick_sort", quick_sort, false, false};
    srand(77);
    const auto first = ids(sorted_by(quick, items_of(values)));
    srand(77);
    EXPECT_EQ(ids(sorted_by(quick, items_of(values))), first);
}

// ----- call sequences against the textbook steps --------------------------------------------

// Every comparison (the ids of both keys, in argument order) and every write (position and id)
// a sort makes, in order.
using Event = std::tuple<char, int, int>;
std::vector<Event> events;

int32_t recording_compare(void *x, void *y, void *context) {
    events.emplace_back('c', static_cast<Item *>(x)->id, static_cast<Item *>(y)->id);
    return vt::compare_items(x, y, context);
}
void recording_set_at(void *data, int32_t index, void *key) {
    events.emplace_back('w', index, static_cast<Item *>(key)->id);
    vt::keys_set_at(data, index, key);
}

// The sorts written step by step as they are described, through the same recording callbacks.
struct Steps {
    Keys &d;
    void *at(int p) const { return d[p]; }
    void set(int p, void *key) const { recording_set_at(&d, p, key); }
    int cmp(int p, int q) const { return recording_compare(d[p], d[q], nullptr); }
    int cmp_key(int p, void *key) const { return recording_compare(d[p], key, nullptr); }
    void exchange(int p, int q) const {
        void *key_p = at(p), *key_q = at(q);
        set(p, key_q);
        set(q, key_p);
    }

    void bubble(int n) const {
        for (bool again = true; again;) {
            again = false;
            for (int p = 0; p <= n - 2; ++p)
                if (cmp(p, p + 1) > 0) exchange(p, p + 1), again = true;
        }
    }
    void cocktail(int n) const {
        for (int bottom = 0, top = n - 1;; ++bottom) {
            bool flag = false;
            for (int p = bottom; p <= top - 1; ++p)
                if (cmp(p, p + 1) > 0) exchange(p, p + 1), flag = true;
            if (--top > bottom)
                for (int p = top; p >= bottom + 1; --p)
                    if (cmp(p - 1, p) > 0) exchange(p - 1, p), flag = true;
            if (!flag) return;
        }
    }
    void gnome(int n) const {
        for (int i = 1, j = 2;;) {
            if (cmp(i - 1, i) > 0) {
                exchange(i - 1, i);
                if (i - 1 != 0) --i;
            } else {
                if (j >= n) return;
                i = j++;
            }
        }
    }
    void selection(int n) const {
        for (int i = 0; i <= n - 2; ++i) {
            int min = i;
            for (int p = i + 1; p < n; ++p)
                if (cmp(p, min) < 0) min = p;
            exchange(i, min);
        }
    }
    void insertion(int n) const {
        for (int i = 1; i < n; ++i) {
            void *key = at(i);
            for (int p = i - 1; p >= 0 && cmp_key(p, key) > 0; --p) exchange(p, p + 1);
        }
    }
    void shell(int n) const {
        for (int gap = n / 2; gap > 0; gap = gap == 2 ? 1 : (5 * gap - 1) / 11)
            for (int i = gap; i < n; ++i) {
                void *temp = at(i);
                int p = i;
                for (; p >= gap && cmp_key(p - gap, temp) > 0; p -= gap) set(p, at(p - gap));
                set(p, temp);
            }
    }
    void sift_down(int r, int end) const {
        while (2 * r + 1 < end) {
            int c = 2 * r + 1;
            if (cmp(c, c + 1) < 0) ++c;
            if (cmp(r, c) >= 0) return;
            exchange(r, c);
            r = c;
        }
    }
    void heap(int n) const {
        for (int start = n / 2 - 1; start >= 0; --start) sift_down(start, n - 1);
        for (int last = n - 1; last >= 1; --last) {
            if (cmp(0, last) > 0) exchange(0, last);
            sift_down(0, last - 1);
        }
    }
    int partition(int begin, int end) const {
        void *pivot = at(begin + rand() % (end - begin));
        int i = begin - 1, j = end + 1;
        for (;;) {
            ++i;
            while (i < end && cmp_key(i, pivot) < 0) ++i;
            --j;
            while (j > begin && cmp_key(j, pivot) > 0) --j;
            if (i >= j) return j;
            exchange(i, j);
        }
    }
    void quick(int begin, int end) const {
        if (begin >= end) return;
        const int m = partition(begin, end);
        quick(begin, m);
        quick(m + 1, end);
    }
    void merge(int begin, int end) const {
        if (begin >= end) return;
        const int middle = (begin + end) / 2;
        merge(begin, middle);
        merge(middle + 1, end);
        Keys buffer;
        int i = begin, j = middle + 1;
        while (i <= middle && j <= end) buffer.push_back(cmp(i, j) < 0 ? d[i++] : d[j++]);
        while (i <= middle) buffer.push_back(d[i++]);
        while (j <= end) buffer.push_back(d[j++]);
        for (size_t k = 0; k < buffer.size(); ++k) set(begin + static_cast<int>(k), buffer[k]);
    }
    void run(const char *name, int n) const {
        const std::string s = name;
        if (s == "bubble_sort") bubble(n);
        if (s == "cocktail_sort") cocktail(n);
        if (s == "gnome_sort") gnome(n);
        if (s == "selection_sort") selection(n);
        if (s == "insertion_sort") insertion(n);
        if (s == "shell_sort") shell(n);
        if (s == "heap_sort") heap(n);
        if (s == "quick_sort") quick(0, n - 1);
        if (s == "merge_sort") merge(0, n - 1);
    }
};

// With and without a log: the direct paths taken without one make the same calls.
TEST(ComparisonSorts, CompareAndWriteExactlyAsTheTextbookSteps) {
    std::mt19937 rng(11);
    for (const bool logged : {false, true})
        for (const SortCase &s : kSorts) {
            for (int n : {2, 3, 4, 5, 7, 8, 13, 31, 64, 100, 257}) {
                for (int value_range : {3, 1000}) {
                    std::vector<Item> items(n);
                    for (int i = 0; i < n; ++i)
                        items[i] = {static_cast<int>(rng() % value_range), i};
                    Keys input;
                    for (Item &item : items) input.push_back(&item);
                    const unsigned seed = rng();

                    Keys sorted = input;
                    events.clear();
                    srand(seed);
                    {
                        std::optional<vt::LogCapture> log;
                        if (logged) log.emplace();
                        s.sort(&sorted, n, vt::keys_at, recording_set_at, recording_compare,
                               nullptr);
                    }
                    const std::vector<Event> actual = events;

                    Keys stepped = input;
                    events.clear();
                    srand(seed);
                    Steps{stepped}.run(s.name, n);
                    EXPECT_EQ(actual, events)
                        << s.name << " n=" << n << " range=" << value_range << " logged=" << logged;
                    EXPECT_EQ(sorted, stepped)
                        << s.name << " n=" << n << " range=" << value_range << " logged=" << logged;
                }
            }
        }
}

// ----- the paths taken without a log --------------------------------------------------------

// A collection that records every call a sort makes on it: reads ('r', index), writes ('w',
// index, id) and comparisons ('c', id, id), the comparison finding the collection through its
// context. With `drift`, every seventh read answers with another key than the one stored, so a
// path that skipped a read, or kept a key instead of reading it again, ends up elsewhere.
struct CallRecorder {
    Keys stored;
    Keys others;
    bool drift = false;
    long reads = 0;
    std::vector<std::tuple<char, int, int>> calls;

    static void *at(void *data, int32_t index) {
        auto *self = static_cast<CallRecorder *>(data);
        self->calls.emplace_back('r', index, 0);
        if (self->drift && ++self->reads % 7 == 0)
            return self->others[static_cast<size_t>(self->reads / 7) % self->others.size()];
        return self->stored[static_cast<size_t>(index)];
    }
    static void set_at(void *data, int32_t index, void *key) {
        auto *self = static_cast<CallRecorder *>(data);
        self->calls.emplace_back('w', index, static_cast<Item *>(key)->id);
        self->stored[static_cast<size_t>(index)] = key;
    }
    static int32_t compare(void *x, void *y, void *context) {
        static_cast<CallRecorder *>(context)->calls.emplace_back('c', static_cast<Item *>(x)->id,
                                                                 static_cast<Item *>(y)->id);
        return vt::compare_items(x, y, nullptr);
    }
};

// Merge sort step by step on a recorder: each run's first key is read, then after each
// comparison the next key of the run that gave one; when a run is used up the rest of the
// other is read from its current position on, its current key a second time.
void textbook_merge_sort(CallRecorder &r, int begin, int end) {
    if (begin >= end) return;
    const int middle = (begin + end) / 2;
    textbook_merge_sort(r, begin, middle);
    textbook_merge_sort(r, middle + 1, end);
    Keys buffer;
    int i = begin, j = middle + 1;
    void *left = CallRecorder::at(&r, i), *right = CallRecorder::at(&r, j);
    for (;;) {
        if (CallRecorder::compare(left, right, &r) < 0) {
            buffer.push_back(left);
            if (++i > middle) break;
            left = CallRecorder::at(&r, i);
        } else {
            buffer.push_back(right);
            if (++j > end) break;
            right = CallRecorder::at(&r, j);
        }
    }
    while (i <= middle) buffer.push_back(CallRecorder::at(&r, i++));
    while (j <= end) buffer.push_back(CallRecorder::at(&r, j++));
    for (size_t k = 0; k < buffer.size(); ++k)
        CallRecorder::set_at(&r, begin + static_cast<int>(k), buffer[k]);
}

// The sorts whose loops are bounded by positions alone, so that they end even on reads that
// drift; the others repeat until the keys they read are in order.
bool ends_on_drifting_reads(const SortCase &s) {
    const std::string name = s.name;
    return name != "bubble_sort" && name != "cocktail_sort" && name != "gnome_sort" &&
           name != "quick_sort";
}

// Without a log a sort may take a direct path; every read, write and comparison, their order
// and the final contents are those of the path it takes with a log, and for merge sort those of
// the step-by-step model.
TEST(ComparisonSorts, WithoutALogTheCallsAreThoseOfTheTracedPath) {
    std::mt19937 rng(29);
    for (const SortCase &s : kSorts) {
        std::vector<int> sizes = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 33, 100};
        if (!s.quadratic) sizes.insert(sizes.end(), {1000, 4097});
        for (const bool drift : {false, true}) {
            if (drift && !ends_on_drifting_reads(s)) continue;
            for (int n : sizes) {
                for (int value_range : {3, 1000000}) {
                    std::vector<Item> items(static_cast<size_t>(n));
                    for (int i = 0; i < n; ++i)
                        items[static_cast<size_t>(i)] = {static_cast<int>(rng() % value_range), i};
                    // Without a log, with a log, and (for merge sort) the model.
                    CallRecorder runs[3];
                    for (CallRecorder &run : runs) {
                        for (Item &item : items) run.stored.push_back(&item);
                        run.others = {&items[0], &items[static_cast<size_t>(n) / 2],
                                      &items[static_cast<size_t>(n) - 1]};
                        run.drift = drift;
                    }
                    const unsigned seed = rng();
                    for (const bool logged : {false, true}) {
                        CallRecorder &run = runs[logged];
                        std::optional<vt::LogCapture> log;
                        if (logged) log.emplace();
                        srand(seed);
                        s.sort(&run, n, CallRecorder::at, CallRecorder::set_at,
                               CallRecorder::compare, &run);
                    }
                    const auto where = ::testing::Message()
                                       << s.name << " n=" << n << " range=" << value_range
                                       << " drift=" << drift;
                    EXPECT_EQ(runs[0].calls, runs[1].calls) << where;
                    EXPECT_EQ(runs[0].stored, runs[1].stored) << where;
                    if (std::string(s.name) == "merge_sort") {
                        textbook_merge_sort(runs[2], 0, n - 1);
                        EXPECT_EQ(runs[1].calls, runs[2].calls) << where;
                        EXPECT_EQ(runs[1].stored, runs[2].stored) << where;
                    }
                }
            }
        }
    }
}

// ----- refusals ------------------------------------------------------------------------------

TEST(ComparisonSorts, RefusalsReportTheirCodeAndTouchNothing) {
    struct Case {
        const char *name;
        bool null_data, null_compare, null_key_at, null_set_key_at;
        int32_t size;
        int code;
    };
    const Case cases[] = {
        {"null data", true, false, false, false, 4, NULL_POINTER},
        {"null compare", false, true, false, false, 4, NULL_POINTER},
        {"one element", false, false, false, false, 1, INVALID_INPUT},
        {"no element", false, false, false, false, 0, INVALID_INPUT},
        {"negative size", false, false, false, false, -3, INVALID_INPUT},
        {"null key_at", false, false, true, false, 4, NULL_POINTER},
        {"null set_key_at", false, false, false, true, 4, NULL_POINTER},
        // The documented order: a null data pointer is reported before a bad size.
        {"null data and one element", true, false, false, false, 1, NULL_POINTER},
        {"null compare and one element", false, true, false, false, 1, NULL_POINTER},
    };
    for (const SortCase &s : kSorts) {
        std::set<std::string> check_lines;
        for (const Case &c : cases) {
            vt::RecordedKeys data{{K(4), K(3), K(2), K(1)}, {}};
            long comparisons = 0;
            vt::LogCapture log;
            EXPECT_EQ(vt::errno_after([&] {
                          s.sort(c.null_data ? nullptr : &data, c.size,
                                 c.null_key_at ? nullptr : vt::RecordedKeys::at,
                                 c.null_set_key_at ? nullptr : vt::RecordedKeys::set_at,
                                 c.null_compare ? nullptr : vt::counting_compare_ints,
                                 &comparisons);
                      }),
                      c.code)
                << s.name << ": " << c.name;
            EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/sort"})
                << s.name << ": " << c.name;
            EXPECT_TRUE(data.calls.empty()) << s.name << ": " << c.name;
            EXPECT_EQ(comparisons, 0) << s.name << ": " << c.name;
            if (!log.lines().empty()) check_lines.insert(log.lines()[0]);
        }
        // Data, compare, size, key_at and set_key_at are five checks with five lines.
        EXPECT_EQ(check_lines.size(), 5u) << s.name;
    }
}

TEST(IsSorted, AnswersForEveryShape) {
    struct Case {
        std::vector<intptr_t> keys;
        int32_t size;
        int expected;
    };
    const Case cases[] = {
        {{}, 0, 1},           {{5}, 1, 1},          {{4}, -2, 1},
        {{1, 1}, 2, 1},       {{2, 1}, 2, 0},       {{1, 2, 2, 9}, 4, 1},
        {{1, 3, 2, 9}, 4, 0}, {{1, 2, 3, 0}, 4, 0}, {{1, 2, 3, 0}, 3, 1},
    };
    for (const Case &c : cases) {
        Keys keys;
        for (intptr_t k : c.keys) keys.push_back(K(k));
        Keys *data = keys.empty() ? reinterpret_cast<Keys *>(&kContextTag) : &keys;
        vardelo_errno = EMPTY;
        EXPECT_EQ(is_sorted(data, c.size, vt::keys_at, vt::compare_ints, nullptr), c.expected)
            << ::testing::PrintToString(c.keys) << " size " << c.size;
        EXPECT_EQ(vardelo_errno, EMPTY);
    }
}

TEST(IsSorted, Refusals) {
    Keys keys = {K(2), K(1)};
    struct Case {
        const char *name;
        void *data;
        vardelo_key_at_fn key_at;
        vardelo_compare_fn compare;
        int32_t size;
    };
    const Case cases[] = {
        {"null data", nullptr, vt::keys_at, vt::compare_ints, 2},
        {"null data, size 0", nullptr, vt::keys_at, vt::compare_ints, 0},
        {"null compare", &keys, vt::keys_at, nullptr, 2},
        {"null key_at", &keys, nullptr, vt::compare_ints, 2},
    };
    for (const Case &c : cases) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] {
                      EXPECT_EQ(is_sorted(c.data, c.size, c.key_at, c.compare, nullptr), -1);
                  }),
                  NULL_POINTER)
            << c.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/sort"}) << c.name;
    }
}

// ----- storage -------------------------------------------------------------------------------

TEST(ComparisonSorts, OnlyMergeSortAllocatesAndItReleasesEverything) {
    VT_REQUIRE_INJECTOR();
    std::mt19937 rng(5);
    std::vector<int> values(300);
    for (int &v : values) v = static_cast<int>(rng() % 50);
    for (const bool logged : {false, true}) {
        std::optional<vt::LogCapture> log;
        if (logged) log.emplace();
        for (const SortCase &s : kSorts) {
            const long allocations = vt::library_allocations(), live = vt::library_live_blocks();
            sorted_by(s, items_of(values));
            // A top-down merge sort of n keys makes n - 1 merges; with a log each has a buffer
            // of its own, without one they share a single buffer.
            const long expected = std::string(s.name) == "merge_sort" ? (logged ? 299 : 1) : 0;
            EXPECT_EQ(vt::library_allocations() - allocations, expected) << s.name;
            EXPECT_EQ(vt::library_live_blocks(), live) << s.name;
        }
    }
}

TEST(MergeSort, WithoutALogAMissingBufferMovesNothing) {
    VT_REQUIRE_INJECTOR();
    const SortCase merge{"merge_sort", merge_sort, false, false};
    const auto input = items_of({4, 1, 3, 1, 2});
    const long live = vt::library_live_blocks();
    const int failures = vt::for_each_allocation_failure([&](int) {
        vardelo_errno = NOT_EXCEPTION;
        const auto output = sorted_by(merge, input);
        if (!vt::injected_failure_happened()) return;
        EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
        EXPECT_EQ(ids(output), ids(input));
    });
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(vt::library_live_blocks(), live);
}

TEST(MergeSort, AMissingBufferStopsTheSortWithoutLosingKeys) {
    VT_REQUIRE_INJECTOR();
    const SortCase merge{"merge_sort", merge_sort, false, false};
    std::mt19937 rng(11);
    std::vector<int> values(40);
    for (int &v : values) v = static_cast<int>(rng() % 10);
    const auto input = items_of(values);
    const long live = vt::library_live_blocks();
    const int failures = vt::for_each_allocation_failure([&](int failing) {
        vt::LogCapture log;
        vardelo_errno = NOT_EXCEPTION;
        const auto output = sorted_by(merge, input);
        std::vector<int> seen = ids(output);
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, ids(input)) << "failing allocation " << failing;
        if (!vt::injected_failure_happened()) {
            EXPECT_TRUE(agrees_with_model(merge, input, output));
            return;
        }
        EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION) << "failing allocation " << failing;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/sort"});
    });
    EXPECT_EQ(failures, 39);
    EXPECT_EQ(vt::library_live_blocks(), live);
}

// ----- counting sort -------------------------------------------------------------------------

std::string pointer_text(const void *p) {
    char text[32];
    snprintf(text, sizeof text, "%p", p);
    return text;
}

TEST(NumberSort, SortsSmallIntegersAndTracesItsCall) {
    std::vector<uint32_t> data = {3, 9, 0, 3};
    vt::LogCapture log;
    number_sort(data.data(), 4, 10);
    EXPECT_EQ(data, (std::vector<uint32_t>{0, 3, 3, 9}));
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"[logger] [number_sort] data " + pointer_text(data.data()) +
                                       ", size 4, max_value 10"});
}

TEST(NumberSort, AgreesWithStdSort) {
    std::mt19937 rng(17);
    for (int n : {2, 3, 100, 100000}) {
        for (int32_t max_value : {1, 2, 7, 1000, 1 << 20}) {
            std::vector<uint32_t> data(n);
            for (auto &x : data)
                x = static_cast<uint32_t>(rng() % static_cast<uint32_t>(max_value));
            auto model = data;
            std::sort(model.begin(), model.end());
            number_sort(data.data(), n, max_value);
            EXPECT_EQ(data, model) << "n=" << n << " max_value=" << max_value;
        }
    }
}

TEST(NumberSort, AnElementOutOfRangeLeavesTheDataAlone) {
    struct Case {
        std::vector<uint32_t> data;
        int32_t max_value;
        std::string line;
    };
    const Case cases[] = {
        {{3, 9, 10, 3}, 10, "[logger] [numer_sort] invalid input 10"},
        {{1, 2, 4000000000u}, 5, "[logger] [numer_sort] invalid input -294967296"},
        // With max_value 0 every element is out of range: the first one is reported.
        {{6, 2, 1}, 0, "[logger] [numer_sort] invalid input 6"},
    };
    for (const Case &c : cases) {
        auto data = c.data;
        const long live = vt::library_live_blocks();
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] {
                      number_sort(data.data(), static_cast<int32_t>(data.size()), c.max_value);
                  }),
                  INVALID_INPUT);
        EXPECT_EQ(data, c.data);
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.lines()[1], c.line);
        EXPECT_EQ(log.reports(), 0);
        if (vt::injector_available()) {
            EXPECT_EQ(vt::library_live_blocks(), live);
        }
    }
}

TEST(NumberSort, RefusalsComeAfterTheTraceLine) {
    std::vector<uint32_t> data = {2, 1};
    struct Case {
        const char *name;
        uint32_t *data;
        int32_t size, max_value;
        int code;
    };
    const Case cases[] = {
        {"null data", nullptr, 2, 10, NULL_POINTER},
        {"one element", data.data(), 1, 10, INVALID_INPUT},
        {"no element", data.data(), 0, 10, INVALID_INPUT},
        // A count array that cannot be had is refused like a failed allocation.
        {"negative max_value", data.data(), 2, -1, NULL_POINTER},
        // 8 GiB of counts, beyond the capped address space (tried where it can be capped).
        {"count array beyond memory", data.data(), 2, INT32_MAX, NULL_POINTER},
    };
    std::optional<vt::AddressSpaceCap> cap;
    if (vt::AddressSpaceCap::available()) cap.emplace();
    for (const Case &c : cases) {
        if (c.max_value == INT32_MAX && (!cap || !cap->active())) continue;
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { number_sort(c.data, c.size, c.max_value); }), c.code)
            << c.name;
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 2u) << c.name;
        EXPECT_EQ(lines[0].rfind("[logger] [number_sort] data ", 0), 0u) << c.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/sort"}) << c.name;
        EXPECT_EQ(data, (std::vector<uint32_t>{2, 1})) << c.name;
    }
}

TEST(NumberSort, AllocationFailures) {
    VT_REQUIRE_INJECTOR();
    const long live = vt::library_live_blocks();
    std::set<std::string> lines;
    const int failures = vt::for_each_allocation_failure([&](int failing) {
        std::vector<uint32_t> data = {5, 1, 4, 1};
        vt::LogCapture log;
        vardelo_errno = NOT_EXCEPTION;
        number_sort(data.data(), 4, 8);
        if (!vt::injected_failure_happened()) {
            EXPECT_EQ(data, (std::vector<uint32_t>{1, 1, 4, 5}));
            return;
        }
        EXPECT_EQ(vardelo_errno, NULL_POINTER) << "failing allocation " << failing;
        EXPECT_EQ(data, (std::vector<uint32_t>{5, 1, 4, 1}));
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/sort"});
        lines.insert(log.lines().back());
        EXPECT_EQ(vt::library_live_blocks(), live);
    });
    EXPECT_EQ(failures, 2);
    // The output array and the count array are two checks.
    EXPECT_EQ(lines.size(), 2u);
}

// ----- radix sort ----------------------------------------------------------------------------

// The order radix sort gives by the lowest `digits` decimal digits: std::stable_sort by the
// value modulo 10^digits (the whole value from 10 digits on).
std::vector<int32_t> by_lowest_digits(std::vector<int32_t> values, int digits) {
    int64_t modulus = 1;
    for (int d = 0; d < digits && d < 10; ++d) modulus *= 10;
    std::stable_sort(values.begin(), values.end(),
                     [modulus](int32_t a, int32_t b) { return a % modulus < b % modulus; });
    return values;
}

TEST(RadixSort, OrdersByTheLowestDigitsStably) {
    std::vector<int32_t> data = {21, 13, 2};
    radix_sort(data.data(), 3, 1);
    EXPECT_EQ(data, (std::vector<int32_t>{21, 2, 13}));
    data = {21, 13, 2};
    radix_sort(data.data(), 3, 0);
    EXPECT_EQ(data, (std::vector<int32_t>{21, 13, 2}));
    data = {170, 45, 75, 90, 802, 24, 2, 66};
    radix_sort(data.data(), 8, 3);
    EXPECT_EQ(data, (std::vector<int32_t>{2, 24, 45, 66, 75, 90, 170, 802}));
}

// Without a log the order is reached directly, with one through the digit queues.
TEST(RadixSort, AgreesWithAStableModelForEveryNumberOfDigits) {
    std::mt19937 rng(31);
    for (const bool logged : {false, true})
        for (int n : {2, 3, 50, 5000}) {
            for (uint32_t range : {10u, 1000u, 2147483648u}) {
                std::vector<int32_t> input(n);
                for (auto &x : input) x = static_cast<int32_t>(rng() % range);
                for (int digits : {0, 1, 2, 3, 5, 9, 10, 11, 64}) {
                    if (logged && n == 5000 && digits > 10) continue;  // the queues are slow
                    auto data = input;
                    vardelo_errno = EMPTY;
                    std::optional<vt::LogCapture> log;
                    if (logged) log.emplace();
                    radix_sort(data.data(), n, digits);
                    EXPECT_EQ(data, by_lowest_digits(input, digits))
                        << "n=" << n << " range=" << range << " digits=" << digits
                        << " logged=" << logged;
                    EXPECT_EQ(vardelo_errno, EMPTY);
                }
            }
        }
}

TEST(RadixSort, DigitsBeyondTenCostNoMorePasses) {
    VT_REQUIRE_INJECTOR();
    vt::LogCapture log;  // the passes show in the queue path's allocations
    std::vector<int32_t> data = {INT32_MAX, 0, 1000000000, 7};
    const long before = vt::library_allocations();
    radix_sort(data.data(), 4, 10);
    const long ten = vt::library_allocations() - before;
    data = {INT32_MAX, 0, 1000000000, 7};
    radix_sort(data.data(), 4, INT32_MAX);
    EXPECT_EQ(vt::library_allocations() - before - ten, ten);
    EXPECT_EQ(data, (std::vector<int32_t>{0, 7, 1000000000, INT32_MAX}));
}

TEST(RadixSort, Refusals) {
    struct Case {
        const char *name;
        bool null_data;
        std::vector<int32_t> data;
        int32_t size, max_digits;
        int code;
    };
    const Case cases[] = {
        {"null data", true, {3, 1}, 2, 1, NULL_POINTER},
        {"negative digits", false, {3, 1}, 2, -1, INVALID_INPUT},
        {"one element", false, {3, 1}, 1, 1, INVALID_INPUT},
        {"no element", false, {3, 1}, 0, 1, INVALID_INPUT},
        {"negative element", false, {3, -1, 2}, 3, 1, INVALID_INPUT},
        {"negative element, no digits", false, {INT32_MIN, 4}, 2, 0, INVALID_INPUT},
    };
    for (const Case &c : cases) {
        auto data = c.data;
        const long allocations = vt::library_allocations();
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] {
                      radix_sort(c.null_data ? nullptr : data.data(), c.size, c.max_digits);
                  }),
                  c.code)
            << c.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/sort"}) << c.name;
        EXPECT_EQ(data, c.data) << c.name;
        EXPECT_EQ(vt::library_allocations(), allocations) << c.name;
    }
}

TEST(RadixSort, MissingStorageStopsBetweenPassesWithoutLosingElements) {
    VT_REQUIRE_INJECTOR();
    const std::vector<int32_t> input = {512, 31, 7, 940, 31, 66, 105};
    const long live = vt::library_live_blocks();
    const int failures = vt::for_each_allocation_failure([&](int failing) {
        auto data = input;
        vt::LogCapture log;
        vardelo_errno = NOT_EXCEPTION;
        radix_sort(data.data(), 7, 3);
        EXPECT_EQ(vt::library_live_blocks(), live) << "failing allocation " << failing;
        if (!vt::injected_failure_happened()) {
            EXPECT_EQ(data, by_lowest_digits(input, 3));
            return;
        }
        EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION) << "failing allocation " << failing;
        ASSERT_FALSE(log.report_modules().empty());
        EXPECT_EQ(log.report_modules().back(), "src/sort");
        // Whole passes only: the data is what 0, 1 or 2 complete passes make of it.
        bool after_whole_passes = false;
        for (int passes = 0; passes < 3; ++passes)
            after_whole_passes |= data == by_lowest_digits(input, passes);
        EXPECT_TRUE(after_whole_passes) << "failing allocation " << failing;
    });
    // Ten queues, then a box and a node for each element in each of three passes.
    EXPECT_EQ(failures, 10 + 3 * 7 * 2);
}

TEST(RadixSort, WithoutALogMissingStorageMovesNothing) {
    VT_REQUIRE_INJECTOR();
    // Keys below the values (pairs) and keys equal to them (values alone).
    for (const int digits : {2, 3}) {
        const std::vector<int32_t> input = {512, 31, 7, 940, 31, 66, 105};
        const long live = vt::library_live_blocks();
        const int failures = vt::for_each_allocation_failure([&](int) {
            auto data = input;
            vardelo_errno = NOT_EXCEPTION;
            radix_sort(data.data(), 7, digits);
            if (!vt::injected_failure_happened()) {
                EXPECT_EQ(data, by_lowest_digits(input, digits));
                return;
            }
            EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
            EXPECT_EQ(data, input);
        });
        EXPECT_EQ(failures, 1) << digits;
        EXPECT_EQ(vt::library_live_blocks(), live);
    }
}

}  // namespace
