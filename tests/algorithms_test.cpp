// Array algorithms: binary search against a model over sorted data, the halving's comparison
// sequence, filter and map call sequences, trace lines and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <vardelo/algorithms.h>

#include "sort_support.h"
#include "support.h"

namespace {

using vt::K;
using vt::Keys;
using vt::V;

Keys keys_of(std::initializer_list<intptr_t> values) {
    Keys keys;
    for (intptr_t v : values) keys.push_back(K(v));
    return keys;
}

// Expected trace lines spell pointers through the same %p formatting, so they hold on a platform
// that prints a null pointer in its own way. A 64-bit address takes about 19 characters with
// prefix and terminator, well within the buffer.
std::string text_of(const void *p) {
    char text[32];
    snprintf(text, sizeof text, "%p", p);
    return text;
}

// A function pointer does not convert to const void * implicitly, hence the cast; the template
// accepts any callback signature.
template <typename Function>
std::string text_of_function(Function f) {
    return text_of(reinterpret_cast<const void *>(f));
}

// compare_ints that records the stored key of each call (its first argument).
struct SearchLog {
    std::vector<intptr_t> stored;
    // The second argument of each call, which a search must keep equal to the key it was asked
    // for.
    std::vector<intptr_t> searched;
};
// The context slot carries the log here, so the plain comparison is handed a null context instead.
int32_t logging_compare(void *x, void *y, void *context) {
    auto *log = static_cast<SearchLog *>(context);
    log->stored.push_back(V(x));
    log->searched.push_back(V(y));
    return vt::compare_ints(x, y, nullptr);
}

TEST(BinarySearch, HalvesTowardTheKeyPassingTheStoredKeyFirst) {
    // Four keys make the choice of middle visible: the lower middle of positions 0 to 3 is 1, that
    // of 2 to 3 is 2, and then 3 is left. Taking the upper middle would meet 5 first and skip 3.
    Keys keys = keys_of({1, 3, 5, 7});
    SearchLog log;
    EXPECT_EQ(binary_search(&keys, 4, K(7), vt::keys_at, logging_compare, &log), 3);
    // Positions 1, 2 and then 3 hold 3, 5 and 7.
    EXPECT_EQ(log.stored, (std::vector<intptr_t>{3, 5, 7}));
    EXPECT_EQ(log.searched, (std::vector<intptr_t>{7, 7, 7}));
}

TEST(BinarySearch, OneKey) {
    // One hit, one key below and one above, so the search has to end correctly when its range runs
    // out on either side.
    Keys keys = keys_of({4});
    EXPECT_EQ(binary_search(&keys, 1, K(4), vt::keys_at, vt::compare_ints, nullptr), 0);
    EXPECT_EQ(binary_search(&keys, 1, K(3), vt::keys_at, vt::compare_ints, nullptr), -1);
    EXPECT_EQ(binary_search(&keys, 1, K(5), vt::keys_at, vt::compare_ints, nullptr), -1);
}

TEST(BinarySearch, AmongEqualKeysReturnsTheFirstTheHalvingMeets) {
    Keys keys = keys_of({2, 2, 2, 2, 2});
    // The middle of positions 0 to 4 is 2, and an equal key there ends the search at once.
    EXPECT_EQ(binary_search(&keys, 5, K(2), vt::keys_at, vt::compare_ints, nullptr), 2);
    Keys left = keys_of({2, 2, 3, 4});
    // Position 0 also holds 2, but the middle of 0 to 3 is 1, so 1 is returned. A caller must not
    // take the result for the first or last of a run of equal keys.
    EXPECT_EQ(binary_search(&left, 4, K(2), vt::keys_at, vt::compare_ints, nullptr), 1);
}

TEST(BinarySearch, AgreesWithAModelOnRandomSortedData) {
    // The seed is fixed, so a failure comes back with the same data.
    std::mt19937 rng(42);
    for (int n : {1, 2, 3, 10, 257, 5000}) {
        std::vector<intptr_t> model(n);
        // Drawing n values from 0 to 2n - 1 leaves both duplicates and gaps, so hits and misses
        // both occur inside the range.
        for (auto &x : model) x = static_cast<intptr_t>(rng() % (2 * n));
        std::sort(model.begin(), model.end());
        Keys keys;
        for (intptr_t x : model) keys.push_back(K(x));
        // From -1 to 2n the keys also pass both ends of the data. With n = 1 the stored value is 0
        // or 1 and the searched keys are -1, 0, 1 and 2.
        for (intptr_t key = -1; key <= 2 * n; ++key) {
            // Set before each search to a code that a search has no reason to write, so the check
            // at the end of the loop shows that neither a hit nor a miss touches it.
            vardelo_errno = EMPTY;
            const int32_t found =
                binary_search(&keys, n, K(key), vt::keys_at, vt::compare_ints, nullptr);
            if (std::binary_search(model.begin(), model.end(), key)) {
                // These two are assertions because the next line indexes the model with the
                // result.
                ASSERT_GE(found, 0) << "n=" << n << " key=" << key;
                ASSERT_LT(found, n);
                // Compares the key at the position and not the position itself, since any of
                // several equal keys is a correct answer.
                EXPECT_EQ(model[found], key);
            } else {
                EXPECT_EQ(found, -1) << "n=" << n << " key=" << key;
            }
            EXPECT_EQ(vardelo_errno, EMPTY);
        }
    }
}

TEST(BinarySearch, AMissWritesOnlyTheTraceLine) {
    Keys keys = keys_of({1, 3});
    vt::LogCapture log;
    vardelo_errno = NOT_EXCEPTION;
    // A null key is a legal thing to search for: it ends as an ordinary miss and not as a refusal.
    // The context is the address of keys so that the line has a known pointer to show.
    EXPECT_EQ(binary_search(&keys, 2, nullptr, vt::keys_at, vt::compare_ints, &keys), -1);
    EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
    // Comparing the whole log also proves that the miss added no error report after the trace
    // line.
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{
                  "[logger] [binary_search] data " + text_of(&keys) + ", size 2, key " +
                  text_of(nullptr) + ", key_at " + text_of_function(vt::keys_at) + ", compare " +
                  text_of_function(vt::compare_ints) + ", context " + text_of(&keys)});
}

// ----- filter and map ------------------------------------------------------------------------

struct Routed {
    std::vector<std::pair<char, intptr_t>> calls;  // 'f' filter, 't' then, 'e' else
};
// Only the addresses matter. Three distinct ones let each callback check that it was given its own
// context and not that of another.
int tag_filter, tag_then, tag_else;

int32_t is_even(void *key, void *context) {
    EXPECT_EQ(context, &tag_filter);
    return V(key) % 2 == 0 ? 7 : 0;  // any non-zero value passes
}

// The callbacks' contexts are taken up by the tags, so they find their log here. A test must point
// this at its own Routed before it calls filter, or the callbacks write to a record that is gone.
Routed *routed_log;
void on_then(void *key, void *context) {
    EXPECT_EQ(context, &tag_then);
    routed_log->calls.emplace_back('t', V(key));
}
void on_else(void *key, void *context) {
    EXPECT_EQ(context, &tag_else);
    routed_log->calls.emplace_back('e', V(key));
}

TEST(Filter, RoutesEveryKeyInPositionOrder) {
    Keys keys = keys_of({1, 2, 4, 5});
    Routed routed;
    routed_log = &routed;
    filter(&keys, 4, vt::keys_at, is_even, on_then, on_else, &tag_filter, &tag_then, &tag_else);
    // The calls are interleaved in position order, not grouped by outcome: 1 goes to else, 2 and 4
    // to then, 5 to else.
    EXPECT_EQ(routed.calls,
              (std::vector<std::pair<char, intptr_t>>{{'e', 1}, {'t', 2}, {'t', 4}, {'e', 5}}));
    routed.calls.clear();
    // A null else_function is allowed, and keys that fail the filter, here 1 and 5, are then
    // passed over.
    filter(&keys, 4, vt::keys_at, is_even, on_then, nullptr, &tag_filter, &tag_then, &tag_else);
    EXPECT_EQ(routed.calls, (std::vector<std::pair<char, intptr_t>>{{'t', 2}, {'t', 4}}));
    // Neither call may move or change the keys it visits.
    EXPECT_EQ(keys, keys_of({1, 2, 4, 5}));
}

TEST(Filter, TraceLineNamesEveryArgument) {
    // The key is odd and there is no else function, so neither routing callback runs and routed
    // stays empty.
    Keys keys = keys_of({1});
    Routed routed;
    routed_log = &routed;
    vt::LogCapture log;
    filter(&keys, 1, vt::keys_at, is_even, on_then, nullptr, &tag_filter, &tag_then, &tag_else);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{
                  "[logger] [filter] data " + text_of(&keys) + ", size 1, key_at " +
                  text_of_function(vt::keys_at) + ", filter_function " + text_of_function(is_even) +
                  ", then_function " + text_of_function(on_then) + ", else_function " +
                  text_of(nullptr) + ", filter_context " + text_of(&tag_filter) +
                  ", then_context " + text_of(&tag_then) + ", else_context " + text_of(&tag_else)});
}

TEST(Map, CallsItsHandlerOncePerKeyInOrder) {
    // The repeated 8 must be handed over twice, as the handler is called per position and not per
    // distinct value.
    Keys keys = keys_of({9, 8, 7, 8});
    std::vector<void *> seen;
    vt::LogCapture log;
    map(&keys, 4, vt::keys_at, vt::record_key, &seen);
    EXPECT_EQ(vt::values(seen), (std::vector<intptr_t>{9, 8, 7, 8}));
    EXPECT_EQ(keys, keys_of({9, 8, 7, 8}));
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "[logger] [map] data " + text_of(&keys) + ", size 4, key_at " +
                               text_of_function(vt::keys_at) + ", iterate_function " +
                               text_of_function(vt::record_key) + ", context " + text_of(&seen)});
}

// ----- refusals ------------------------------------------------------------------------------

struct Refusal {
    const char *name;
    // Makes the bad call and checks its return value itself, because the functions return
    // different types. The keys arrive as an argument so that each case gets a fresh pair.
    std::function<void(Keys *)> call;
    int code;
};

TEST(ArrayAlgorithms, RefusalsComeAfterTheTraceLineAndCallNothing) {
    Routed routed;
    routed_log = &routed;
    std::vector<void *> mapped;
    long comparisons = 0;
    // Each case spoils a single argument and keeps the others valid, so the code it gets can be
    // traced to that argument. Null pointers give NULL_POINTER, sizes below 1 give INVALID_INPUT.
    // A null else_function is missing from the list because filter accepts it.
    const std::vector<Refusal> refusals = {
        {"search null data",
         [&](Keys *) {
             EXPECT_EQ(binary_search(nullptr, 2, K(1), vt::keys_at, vt::counting_compare_ints,
                                     &comparisons),
                       -1);
         },
         NULL_POINTER},
        {"search size 0",
         [&](Keys *k) {
             EXPECT_EQ(
                 binary_search(k, 0, K(1), vt::keys_at, vt::counting_compare_ints, &comparisons),
                 -1);
         },
         INVALID_INPUT},
        {"search size -1",
         [&](Keys *k) {
             EXPECT_EQ(
                 binary_search(k, -1, K(1), vt::keys_at, vt::counting_compare_ints, &comparisons),
                 -1);
         },
         INVALID_INPUT},
        {"search null key_at",
         [&](Keys *k) {
             EXPECT_EQ(binary_search(k, 2, K(1), nullptr, vt::counting_compare_ints, &comparisons),
                       -1);
         },
         NULL_POINTER},
        {"search null compare",
         [&](Keys *k) { EXPECT_EQ(binary_search(k, 2, K(1), vt::keys_at, nullptr, nullptr), -1); },
         NULL_POINTER},
        {"filter null data",
         [&](Keys *) {
             filter(nullptr, 2, vt::keys_at, is_even, on_then, on_else, &tag_filter, &tag_then,
                    &tag_else);
         },
         NULL_POINTER},
        {"filter size 0",
         [&](Keys *k) {
             filter(k, 0, vt::keys_at, is_even, on_then, on_else, &tag_filter, &tag_then,
                    &tag_else);
         },
         INVALID_INPUT},
        {"filter null key_at",
         [&](Keys *k) {
             filter(k, 2, nullptr, is_even, on_then, on_else, &tag_filter, &tag_then, &tag_else);
         },
         NULL_POINTER},
        {"filter null filter_function",
         [&](Keys *k) {
             filter(k, 2, vt::keys_at, nullptr, on_then, on_else, &tag_filter, &tag_then,
                    &tag_else);
         },
         NULL_POINTER},
        {"filter null then_function",
         [&](Keys *k) {
             filter(k, 2, vt::keys_at, is_even, nullptr, on_else, &tag_filter, &tag_then,
                    &tag_else);
         },
         NULL_POINTER},
        {"map null data", [&](Keys *) { map(nullptr, 2, vt::keys_at, vt::record_key, &mapped); },
         NULL_POINTER},
        {"map size 0", [&](Keys *k) { map(k, 0, vt::keys_at, vt::record_key, &mapped); },
         INVALID_INPUT},
        {"map null key_at", [&](Keys *k) { map(k, 2, nullptr, vt::record_key, &mapped); },
         NULL_POINTER},
        {"map null iterate_function", [&](Keys *k) { map(k, 2, vt::keys_at, nullptr, &mapped); },
         NULL_POINTER},
    };
    for (const Refusal &r : refusals) {
        Keys keys = keys_of({1, 2});
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { r.call(&keys); }), r.code) << r.name;
        const auto lines = log.lines();
        // One trace line and one report. This is an assertion because lines[0] is read next.
        ASSERT_EQ(lines.size(), 2u) << r.name;
        // A position of 0 means that the line starts with the trace prefix, so the trace came
        // before the report.
        EXPECT_EQ(lines[0].find("[logger] ["), 0u) << r.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/algorithms"}) << r.name;
    }
    // The three records are shared by all the cases, so one check after the loop shows that no
    // refused call reached a callback.
    EXPECT_TRUE(routed.calls.empty());
    EXPECT_TRUE(mapped.empty());
    EXPECT_EQ(comparisons, 0);
}

}  // namespace
