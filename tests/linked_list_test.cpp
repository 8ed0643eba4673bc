// The singly linked list: refusals, insertion and removal rules, the inconsistency message,
// backward iteration and reversal with their report lines (over a million nodes too), sort,
// merge and spice, randomised sequences against std::list, and every allocation failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <random>
#include <string>
#include <vector>

#include <vardelo/linked_list.h>

#include "list_support.h"
#include "support.h"

namespace {

using vt::K;
using vt::V;
using Node = linked_list_iterator_t;
using Keys = std::vector<intptr_t>;
using Modules = std::vector<std::string>;

// Appends the keys in the order given, so the first one is the front. The caller must delete the
// returned list.
linked_list_t make_list(std::initializer_list<intptr_t> keys) {
    linked_list_t list = linked_list_new();
    for (intptr_t k : keys) linked_list_push_back(list, K(k));
    return list;
}

// Calls the list functions with a null list. Pointer results must be nullptr and the int results
// -1, always with NULL_POINTER and exactly one report from src/linked_list. Several entries pass
// further null arguments, which must not produce a second report.
TEST(LinkedList, RefusalsOfANullList) {
    struct Case {
        const char *name;
        std::function<void()> call;
    };
    // Some lambdas capture this variable by reference, so it has to outlive the table of cases.
    void *key = K(1);
    const std::vector<Case> cases = {
        {"delete", [] { linked_list_delete(nullptr); }},
        {"get_size", [] { EXPECT_EQ(linked_list_get_size(nullptr), -1); }},
        {"set_size", [] { linked_list_set_size(nullptr, 1); }},
        {"get_begin", [] { EXPECT_EQ(linked_list_get_begin(nullptr), nullptr); }},
        {"set_begin", [] { linked_list_set_begin(nullptr, nullptr); }},
        {"get_end", [] { EXPECT_EQ(linked_list_get_end(nullptr), nullptr); }},
        {"set_end", [] { linked_list_set_end(nullptr, nullptr); }},
        {"is_empty", [] { EXPECT_EQ(linked_list_is_empty(nullptr), -1); }},
        {"get_front", [] { EXPECT_EQ(linked_list_get_front(nullptr), nullptr); }},
        {"get_back", [] { EXPECT_EQ(linked_list_get_back(nullptr), nullptr); }},
        {"get_iterator_at", [] { EXPECT_EQ(linked_list_get_iterator_at(nullptr, 0), nullptr); }},
        {"get_key_at", [] { EXPECT_EQ(linked_list_get_key_at(nullptr, 0), nullptr); }},
        {"set_key_at", [&] { linked_list_set_key_at(nullptr, 0, key); }},
        {"search_iterator", [] { EXPECT_EQ(linked_list_search_iterator(nullptr, nullptr), -1); }},
        {"search_key",
         [&] {
             EXPECT_EQ(linked_list_search_key(nullptr, key, vt::compare_ints, nullptr), nullptr);
         }},
        {"remove_key",
         [&] {
             EXPECT_EQ(linked_list_remove_key(nullptr, key, vt::compare_ints, nullptr, 1), nullptr);
         }},
        {"get_prev", [] { EXPECT_EQ(linked_list_iterator_get_prev(nullptr, nullptr), nullptr); }},
        {"check", [] { EXPECT_EQ(linked_list_check(nullptr, nullptr), -1); }},
        {"push_back", [&] { linked_list_push_back(nullptr, key); }},
        {"push_front", [&] { linked_list_push_front(nullptr, key); }},
        {"insert_before", [&] { linked_list_insert_before(nullptr, nullptr, key); }},
        {"insert_after", [&] { linked_list_insert_after(nullptr, nullptr, key); }},
        {"pop_front", [] { linked_list_pop_front(nullptr); }},
        {"pop_back", [] { linked_list_pop_back(nullptr); }},
        {"remove_iterator", [] { linked_list_remove_iterator(nullptr, nullptr, 1); }},
        {"iterate", [] { linked_list_iterate(nullptr, vt::record_key, nullptr, 1); }},
        {"sort", [] { linked_list_sort(nullptr, vt::compare_ints, nullptr); }},
        {"merge",
         [] {
             EXPECT_EQ(linked_list_merge(nullptr, nullptr, vt::compare_ints, nullptr), nullptr);
         }},
        {"spice", [] { linked_list_spice(nullptr, nullptr, nullptr); }},
        {"reverse", [] { linked_list_reverse(nullptr); }},
    };
    for (const Case &c : cases) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(c.call), NULL_POINTER) << c.name;
        EXPECT_EQ(log.report_modules(), Modules{"src/linked_list"}) << c.name;
    }
}

// One table for bad positions, empty lists, null arguments and foreign nodes. The same two lists
// serve all cases, so each case relies on the earlier ones having changed nothing, which is
// checked after every call.
TEST(LinkedList, RefusalsOfBadArgumentsLeaveTheListAsItWas) {
    linked_list_t list = make_list({1, 2});
    linked_list_t empty = linked_list_new();
    // Belongs to neither list, so it stands for a node that a walk cannot find. The test owns it
    // throughout.
    Node loose = linked_list_iterator_new(K(9), nullptr);
    struct Case {
        const char *name;
        std::function<void()> call;
        int code;
    };
    // The code depends on the kind of refusal. Positions run from 0 to size - 1, so for two nodes
    // both -1 and 2 give INVALID_INPUT. A foreign node gives ELEMENT_NOT_FOUND in the filled list,
    // but in the empty one insertion gives INVALID_INPUT and removal gives EMPTY.
    const std::vector<Case> cases = {
        {"get_iterator_at -1", [&] { EXPECT_EQ(linked_list_get_iterator_at(list, -1), nullptr); },
         INVALID_INPUT},
        {"get_iterator_at size", [&] { EXPECT_EQ(linked_list_get_iterator_at(list, 2), nullptr); },
         INVALID_INPUT},
        {"get_key_at size", [&] { EXPECT_EQ(linked_list_get_key_at(list, 2), nullptr); },
         INVALID_INPUT},
        {"set_key_at -1", [&] { linked_list_set_key_at(list, -1, K(9)); }, INVALID_INPUT},
        {"get_front empty", [&] { EXPECT_EQ(linked_list_get_front(empty), nullptr); },
         INVALID_INPUT},
        {"get_back empty", [&] { EXPECT_EQ(linked_list_get_back(empty), nullptr); }, INVALID_INPUT},
        {"pop_front empty", [&] { linked_list_pop_front(empty); }, INVALID_INPUT},
        {"pop_back empty", [&] { linked_list_pop_back(empty); }, INVALID_INPUT},
        {"remove_iterator null", [&] { linked_list_remove_iterator(list, nullptr, 1); },
         NULL_POINTER},
        {"remove_iterator empty", [&] { linked_list_remove_iterator(empty, loose, 1); }, EMPTY},
        {"search_key null compare",
         [&] { EXPECT_EQ(linked_list_search_key(list, K(1), nullptr, nullptr), nullptr); },
         NULL_POINTER},
        {"iterate null handler", [&] { linked_list_iterate(list, nullptr, nullptr, 1); },
         NULL_POINTER},
        {"sort null compare", [&] { linked_list_sort(list, nullptr, nullptr); }, NULL_POINTER},
        {"merge null L2",
         [&] { EXPECT_EQ(linked_list_merge(list, nullptr, vt::compare_ints, nullptr), nullptr); },
         NULL_POINTER},
        {"merge null compare",
         [&] { EXPECT_EQ(linked_list_merge(list, list, nullptr, nullptr), nullptr); },
         NULL_POINTER},
        {"spice null list2", [&] { linked_list_spice(list, nullptr, nullptr); }, NULL_POINTER},
        {"insert_before empty with node", [&] { linked_list_insert_before(empty, loose, K(9)); },
         INVALID_INPUT},
        {"insert_after empty with node", [&] { linked_list_insert_after(empty, loose, K(9)); },
         INVALID_INPUT},
        // Nodes that the walk from the front does not meet.
        {"get_prev foreign",
         [&] { EXPECT_EQ(linked_list_iterator_get_prev(list, loose), nullptr); },
         ELEMENT_NOT_FOUND},
        {"insert_before foreign", [&] { linked_list_insert_before(list, loose, K(9)); },
         ELEMENT_NOT_FOUND},
        {"remove_iterator foreign", [&] { linked_list_remove_iterator(list, loose, 1); },
         ELEMENT_NOT_FOUND},
    };
    for (const Case &c : cases) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(c.call), c.code) << c.name;
        EXPECT_EQ(log.report_modules(), Modules{"src/linked_list"}) << c.name;
        vt::expect_list_holds(list, {1, 2});
        vt::expect_list_holds(empty, {});
    }
    // The stray node is still the caller's and unchanged.
    EXPECT_EQ(loose->next, nullptr);
    linked_list_iterator_delete(loose);
    linked_list_delete(list);
    linked_list_delete(empty);
}

TEST(LinkedList, NullReferenceNodeMeansTheBackBeforeAndTheFrontAfter) {
    linked_list_t list = linked_list_new();
    linked_list_insert_after(list, nullptr, K(2));   // only node
    linked_list_insert_before(list, nullptr, K(3));  // appended
    linked_list_insert_after(list, nullptr, K(1));   // front
    // The list is {1, 2, 3} at this point. The calls that follow build {0, 1, 2, 3}, then add 5 at
    // the back, 4 before it, -1 after the 0 and finally -2 at the front. Each call reads `begin`
    // or `end` afresh, so a stale end pointer would put a key in the wrong place.
    linked_list_insert_before(list, list->begin, K(0));
    linked_list_insert_after(list, list->end, K(5));
    linked_list_insert_before(list, list->end, K(4));
    linked_list_insert_after(list, list->begin, K(-1));
    linked_list_push_front(list, K(-2));
    vt::expect_list_holds(list, {-2, 0, -1, 1, 2, 3, 4, 5});
    // A null node is treated as the position past the back, so its predecessor is the last node.
    // In the empty list below the same call gives nullptr.
    EXPECT_EQ(linked_list_iterator_get_prev(list, nullptr), list->end);
    EXPECT_EQ(linked_list_iterator_get_prev(list, list->begin), nullptr);
    EXPECT_EQ(linked_list_iterator_get_prev(list, list->end)->next, list->end);
    linked_list_delete(list);
    linked_list_t empty = linked_list_new();
    EXPECT_EQ(linked_list_iterator_get_prev(empty, nullptr), nullptr);
    linked_list_delete(empty);
}

TEST(LinkedList, SearchesAndPositions) {
    // The key 11 occurs twice, at positions 1 and 3, so the key search has to choose between them.
    linked_list_t list = make_list({10, 11, 12, 11});
    Node node = list->begin;
    for (int32_t position = 0; position < 4; ++position, node = node->next) {
        // Position to node and node to position must agree for each node, and the check function
        // answers 1 for a member.
        EXPECT_EQ(linked_list_search_iterator(list, node), position);
        EXPECT_EQ(linked_list_get_iterator_at(list, position), node);
        EXPECT_EQ(linked_list_check(list, node), 1);
    }
    linked_list_t other = make_list({10});
    // This node holds the same key, 10, as the front of `list`. The answers -1 and 0 show that
    // nodes are compared by identity and not by key.
    EXPECT_EQ(linked_list_search_iterator(list, other->begin), -1);
    EXPECT_EQ(linked_list_check(list, other->begin), 0);
    // The search returns the match nearest the front, position 1 rather than 3. A missing key
    // gives nullptr.
    EXPECT_EQ(linked_list_search_key(list, K(11), vt::compare_ints, nullptr), list->begin->next);
    EXPECT_EQ(linked_list_search_key(list, K(7), vt::compare_ints, nullptr), nullptr);
    // Position 3 is the last node, so the new key must also be visible through get_back, while the
    // front keeps its 10.
    linked_list_set_key_at(list, 3, K(13));
    EXPECT_EQ(V(linked_list_get_key_at(list, 3)), 13);
    EXPECT_EQ(V(linked_list_get_back(list)), 13);
    EXPECT_EQ(V(linked_list_get_front(list)), 10);
    linked_list_delete(list);
    linked_list_delete(other);
}

TEST(LinkedList, RemovalsAtEveryPlace) {
    linked_list_t list = make_list({1, 2, 3, 4, 5});
    vt::LogCapture log;
    // Takes out the 3 in the middle; the two calls after the check take out the 5 at the end and
    // the 1 at the beginning, so both end pointers of the list have to move.
    linked_list_remove_iterator(list, list->begin->next->next, 1);
    vt::expect_list_holds(list, {1, 2, 4, 5});
    linked_list_remove_iterator(list, list->end, 1);
    linked_list_remove_iterator(list, list->begin, 1);
    vt::expect_list_holds(list, {2, 4});
    // With a last argument of 0 the node is unlinked but handed back, and the caller must delete
    // it. With 1 the list releases it.
    Node kept = linked_list_remove_key(list, K(4), vt::compare_ints, nullptr, 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(V(kept->key), 4);
    linked_list_iterator_delete(kept);
    EXPECT_EQ(linked_list_remove_key(list, K(7), vt::compare_ints, nullptr, 1), nullptr);
    // The result is nullptr here although the key was found, just as for the missing key above.
    // With a last argument of 1 the return value cannot tell the two apart; the contents can.
    EXPECT_EQ(linked_list_remove_key(list, K(2), vt::compare_ints, nullptr, 1), nullptr);
    vt::expect_list_holds(list, {});
    // The removals so far, including the search for a missing key, must have been silent.
    EXPECT_EQ(log.reports(), 0);
    // Refilling a list that removals have emptied shows that its begin and end were reset
    // properly. The two pops then empty it again from either end.
    for (intptr_t k : {1, 2}) linked_list_push_back(list, K(k));
    linked_list_pop_back(list);
    vt::expect_list_holds(list, {1});
    linked_list_pop_front(list);
    vt::expect_list_holds(list, {});
    linked_list_delete(list);
}

// A list of one node takes a path of its own: where a foreign node in a longer list gives
// ELEMENT_NOT_FOUND and a log report, here the error code stays NOT_EXCEPTION, the log stays empty
// and a message goes to stderr.
TEST(LinkedList, RemovingAForeignNodeFromAOneNodeListWritesTheInconsistencyMessage) {
    linked_list_t list = make_list({1});
    Node loose = linked_list_iterator_new(K(2), nullptr);
    vt::LogCapture log;
    std::string message;
    int code;
    {
        vt::StderrCapture err;
        code = vt::errno_after([&] { linked_list_remove_iterator(list, loose, 1); });
        // The text is copied out while the capture is still alive, so it can be examined after the
        // scope ends.
        message = err.text();
    }
    EXPECT_EQ(code, NOT_EXCEPTION);
    // Searching backward from position 0 succeeds only for a prefix, so this is a "starts with"
    // test. The line number that follows is left open.
    EXPECT_EQ(log.reports(), 0);
    EXPECT_EQ(message.rfind("[linked list] inconsistent state on (file, line) src/linked_list ", 0),
              0u)
        << message;
    EXPECT_EQ(message.back(), '\n');
    vt::expect_list_holds(list, {1});
    linked_list_iterator_delete(loose);  // not released by the refused removal
    linked_list_delete(list);
}

// Records each key with the number of report lines written before its handler call.
struct Visit {
    // Borrowed, not owned: the capture must stay alive while the handler runs.
    vt::LogCapture *log;
    std::vector<std::pair<intptr_t, int>> calls;
};
// Has the handler's signature, with the Visit passed through `context`. Reading the report count
// during the call is what lets the test tell a report written before the walk from one written
// after it.
void record_visit(void *key, void *context) {
    auto *visit = static_cast<Visit *>(context);
    visit->calls.emplace_back(V(key), visit->log->reports());
}

TEST(LinkedList, IterationOrdersAndTheBackwardWalksReport) {
    linked_list_t list = make_list({1, 2, 3});
    {
        vt::LogCapture log;
        Visit visit{&log, {}};
        // Direction 1 walks from front to back and is silent, leaving the error code at
        // NOT_EXCEPTION.
        EXPECT_EQ(vt::errno_after([&] { linked_list_iterate(list, record_visit, &visit, 1); }),
                  NOT_EXCEPTION);
        EXPECT_EQ(visit.calls, (std::vector<std::pair<intptr_t, int>>{{1, 0}, {2, 0}, {3, 0}}));
        EXPECT_EQ(log.reports(), 0);
    }
    {
        vt::LogCapture log;
        Visit visit{&log, {}};
        // Direction -1 visits every key and still ends with NULL_POINTER and one report. The
        // recorded counts are all 0, so that report comes after the last handler call. Callers
        // cannot take the error code as a sign that the walk was cut short.
        EXPECT_EQ(vt::errno_after([&] { linked_list_iterate(list, record_visit, &visit, -1); }),
                  NULL_POINTER);
        EXPECT_EQ(visit.calls, (std::vector<std::pair<intptr_t, int>>{{3, 0}, {2, 0}, {1, 0}}));
        EXPECT_EQ(log.report_modules(), Modules{"src/linked_list"});
    }
    {
        vt::LogCapture log;
        Visit visit{&log, {}};
        // Direction 0 is refused with INVALID_INPUT before any visit. Unlike the refusals in the
        // tables above, it writes no report.
        EXPECT_EQ(vt::errno_after([&] { linked_list_iterate(list, record_visit, &visit, 0); }),
                  INVALID_INPUT);
        EXPECT_TRUE(visit.calls.empty());
        EXPECT_EQ(log.reports(), 0);
    }
    linked_list_t empty = linked_list_new();
    vt::LogCapture log;
    Visit visit{&log, {}};
    // An empty list walked backward has nothing to visit, yet it gives the same error code and
    // report as a filled one.
    EXPECT_EQ(vt::errno_after([&] { linked_list_iterate(empty, record_visit, &visit, -1); }),
              NULL_POINTER);
    EXPECT_TRUE(visit.calls.empty());
    EXPECT_EQ(log.report_modules(), Modules{"src/linked_list"});
    linked_list_delete(empty);
    linked_list_delete(list);
}

TEST(LinkedList, BackwardIterationVisitsEveryLengthInReverse) {
    // Lengths around the walk's window of 1024 nodes, its 1024 segment marks, and past them,
    // where segments are walked again in nested levels.
    for (intptr_t n : {1, 2, 1023, 1024, 1025, 5000, 1 << 20, (1 << 20) + 1, 3 * (1 << 19) + 7}) {
        // Pushing 0 to n - 1 at the front puts n - 1 first, so a backward walk must deliver 0, 1,
        // 2 and so on. The length 1 << 20 is 1024 times 1024, and one node more is the first
        // length beyond it.
        linked_list_t list = linked_list_new();
        for (intptr_t k = 0; k < n; ++k) linked_list_push_front(list, K(k));
        struct State {
            intptr_t expected, mismatches;
        } state{0, 0};
        // Captures nothing, so it can convert to a plain function pointer; the counters travel
        // through `context` instead.
        auto check = [](void *key, void *context) {
            auto *s = static_cast<State *>(context);
            // `expected` advances on every visit, matching or not. Its final value is therefore
            // the number of visits, and `mismatches` separately counts keys out of order.
            if (V(key) != s->expected++) ++s->mismatches;
        };
        vt::LogCapture log;
        linked_list_iterate(list, check, &state, -1);
        EXPECT_EQ(state.expected, n);
        EXPECT_EQ(state.mismatches, 0) << n;
        // One report per walk whatever the length, so walking segments again must not add more.
        EXPECT_EQ(log.reports(), 1);
        linked_list_delete(list);
    }
}

// A successful reversal, even of an empty list, leaves NULL_POINTER in the error code and one
// report from src/iterator. The result has to be judged by the contents.
TEST(LinkedList, ReverseWritesOneReportFromTheNodeModule) {
    for (const Keys &keys : {Keys{}, Keys{1}, Keys{1, 2}, Keys{1, 2, 3}}) {
        linked_list_t list = linked_list_new();
        for (intptr_t k : keys) linked_list_push_back(list, K(k));
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { linked_list_reverse(list); }), NULL_POINTER);
        EXPECT_EQ(log.report_modules(), Modules{"src/iterator"});
        vt::expect_list_holds(list, Keys(keys.rbegin(), keys.rend()));
        // The empty case must be skipped: `keys.back()` is undefined for an empty vector, and
        // get_front refuses an empty list.
        if (!keys.empty()) {
            EXPECT_EQ(V(linked_list_get_front(list)), keys.back());
        }
        linked_list_delete(list);
    }
}

TEST(LinkedList, AMillionNodesAreReversedIteratedBackwardAndReleased) {
    constexpr intptr_t n = 1'000'000;
    linked_list_t list = linked_list_new();
    for (intptr_t k = 0; k < n; ++k) linked_list_push_front(list, K(k));  // n-1 .. 0
    linked_list_reverse(list);                                            // 0 .. n-1
    // Stops the test if the reversal failed, since the countdown below depends on this order.
    ASSERT_EQ(V(linked_list_get_front(list)), 0);
    ASSERT_EQ(V(linked_list_get_back(list)), n - 1);
    struct State {
        intptr_t expected, mismatches;
    } state{n - 1, 0};
    auto check = [](void *key, void *context) {
        auto *s = static_cast<State *>(context);
        if (V(key) != s->expected--) ++s->mismatches;
    };
    // Starting at n - 1 and falling by one per visit, `expected` reaches -1 after exactly n
    // visits. At this length, a walk that recursed once per node would need a million stack
    // frames.
    linked_list_iterate(list, check, &state, -1);
    EXPECT_EQ(state.expected, -1);
    EXPECT_EQ(state.mismatches, 0);
    linked_list_delete(list);
}

// Gives the operations table below a plain function with a fixed signature for this list type.
void expect_holds(linked_list_t list, const Keys &keys) {
    vt::expect_list_holds(list, keys);
}

// The entries are matched to the fields of `vt::ListOps` by position, so their order must follow
// that type. The shared checks below reach this list through the table.
const vt::ListOps<linked_list_t> kOps{
    linked_list_new,   linked_list_push_back, linked_list_get_iterator_at, linked_list_sort,
    linked_list_merge, linked_list_spice,     linked_list_delete,          expect_holds};

TEST(LinkedList, SortIsStableExchangesKeysOnlyAndLeavesAnEmptyListSilently) {
    vt::check_sort(kOps);
}

TEST(LinkedList, MergeTakesEqualKeysFromTheSecondListFirst) {
    vt::check_merge(kOps);
}

TEST(LinkedList, SpiceInEveryPlace) {
    vt::check_spice(kOps);
}

TEST(LinkedList, RandomSequencesAgainstStdList) {
    // The fixed seed makes every run repeat the same operations, so a failure can be reproduced.
    std::mt19937 rng(424242);
    for (int round = 0; round < 20; ++round) {
        linked_list_t list = linked_list_new();
        std::list<intptr_t> model;
        for (int step = 0; step < 400; ++step) {
            // Keys stay within 0 to 49, so duplicates and successful key removals come up often.
            const intptr_t key = static_cast<intptr_t>(rng() % 50);
            const int32_t size = static_cast<int32_t>(model.size());
            // The test for 0 avoids a remainder by zero. Otherwise the position lies between 0 and
            // size - 1 and names an existing node.
            const int32_t position =
                size == 0 ? 0 : static_cast<int32_t>(rng() % static_cast<unsigned>(size));
            // For an empty model this equals `end()`, which must not be erased; the cases that use
            // it leave early when the size is 0.
            auto at = std::next(model.begin(), position);
            // Captured but not inspected, since reversal and backward iteration write a report
            // even when they succeed.
            vt::LogCapture log;
            switch (rng() % 10) {
                case 0:
                    linked_list_push_back(list, K(key));
                    model.push_back(key);
                    break;
                case 1:
                    linked_list_push_front(list, K(key));
                    model.push_front(key);
                    break;
                case 2:
                    if (size == 0) break;
                    linked_list_insert_before(list, linked_list_get_iterator_at(list, position),
                                              K(key));
                    model.insert(at, key);
                    break;
                case 3:
                    if (size == 0) break;
                    linked_list_insert_after(list, linked_list_get_iterator_at(list, position),
                                             K(key));
                    // std::list inserts before an iterator, so inserting after `at` means
                    // inserting before its successor, which may be `end()`.
                    model.insert(std::next(at), key);
                    break;
                case 4:
                    // Popping an empty std::list is undefined and the library refuses it, so
                    // neither side is called.
                    if (size > 0) {
                        linked_list_pop_front(list);
                        model.pop_front();
                    }
                    break;
                case 5:
                    if (size > 0) {
                        linked_list_pop_back(list);
                        model.pop_back();
                    }
                    break;
                case 6:
                    if (size == 0) break;
                    linked_list_remove_iterator(list, linked_list_get_iterator_at(list, position),
                                                1);
                    model.erase(at);
                    break;
                case 7: {
                    // `std::find` takes the first equal key, which is also the node the library
                    // must remove; with duplicates, removing a later one would break the
                    // comparison of contents below.
                    auto found = std::find(model.begin(), model.end(), key);
                    Node removed =
                        linked_list_remove_key(list, K(key), vt::compare_ints, nullptr, 0);
                    EXPECT_EQ(removed == nullptr, found == model.end());
                    if (removed != nullptr) {
                        model.erase(found);
                        // Passing 0 above left the unlinked node with the test, which has to
                        // release it.
                        linked_list_iterator_delete(removed);
                    }
                    break;
                }
                case 8:
                    // A second draw thins reversals out to about one step in eighty.
                    if (rng() % 8 == 0) {
                        linked_list_reverse(list);
                        model.reverse();
                    }
                    break;
                case 9: {
                    std::vector<void *> seen;
                    linked_list_iterate(list, vt::record_key, &seen, -1);
                    // The backward walk must give the same sequence as the model read through its
                    // reverse iterators.
                    EXPECT_EQ(vt::values(seen), Keys(model.rbegin(), model.rend()));
                    break;
                }
            }
            vt::expect_list_holds(list, vt::to_vector(model));
            // Further steps would merely repeat the first difference. HasFailure covers the whole
            // test, so once something has failed, later rounds stop after their first step as
            // well.
            if (HasFailure()) break;
        }
        // Sorts whatever the random steps left behind, usually with duplicates. Equal integers
        // look alike, so this compares order and contents but says nothing about stability.
        linked_list_sort(list, vt::compare_ints, nullptr);
        model.sort();
        vt::expect_list_holds(list, vt::to_vector(model));
        linked_list_delete(list);
    }
}

TEST(LinkedList, AllocationFailures) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    {
        vt::LogCapture log;
        vt::fail_nth_allocation(1);
        // When the list itself cannot be allocated, the report comes from src/linked_list; a
        // failed node is reported by src/iterator instead.
        EXPECT_EQ(vt::errno_after([] { EXPECT_EQ(linked_list_new(), nullptr); }), NULL_POINTER);
        vt::fail_nth_allocation(0);
        EXPECT_EQ(log.report_modules(), Modules{"src/linked_list"});
    }
    using Insert = std::function<void(linked_list_t)>;
    linked_list_t list = make_list({1, 2});
    // Covers the back, the front, both sides of a given node and the null reference node. The node
    // must be allocated before any link or the size changes, or the contents check after each
    // failure would not find {1, 2}.
    for (const Insert &insert :
         {Insert([](linked_list_t l) { linked_list_push_back(l, K(9)); }),
          Insert([](linked_list_t l) { linked_list_push_front(l, K(9)); }),
          Insert([](linked_list_t l) { linked_list_insert_before(l, l->end, K(9)); }),
          Insert([](linked_list_t l) { linked_list_insert_after(l, l->begin, K(9)); }),
          Insert([](linked_list_t l) { linked_list_insert_after(l, nullptr, K(9)); })}) {
        vt::LogCapture log;
        vt::fail_nth_allocation(1);
        EXPECT_EQ(vt::errno_after([&] { insert(list); }), NULL_POINTER);
        vt::fail_nth_allocation(0);
        EXPECT_EQ(log.report_modules(), Modules{"src/iterator"});  // the node module's report only
        vt::expect_list_holds(list, {1, 2});
    }
    linked_list_t other = make_list({0, 3});
    // Both inputs are used again on every run, so a merge, whether it fails or succeeds, must
    // leave them intact.
    const int failures = vt::for_each_allocation_failure([&](int) {
        vt::LogCapture log;
        linked_list_t merged = linked_list_merge(list, other, vt::compare_ints, nullptr);
        // A run without an injected failure has got past the last allocation, so here the merge
        // has to succeed and its result must be deleted.
        if (!vt::injected_failure_happened()) {
            vt::expect_list_holds(merged, {0, 1, 2, 3});
            linked_list_delete(merged);
            return;
        }
        EXPECT_EQ(merged, nullptr);
        EXPECT_EQ(vardelo_errno, NULL_POINTER);
    });
    // Merging {1, 2} with {0, 3} takes five allocations, one for the new list and four for its
    // nodes, and each of them is made to fail once.
    EXPECT_EQ(failures, 5);
    linked_list_delete(other);
    linked_list_delete(list);
    // Matches the count from before the first list was made, so the nodes of a half-built merge
    // must have been released on every failing run.
    EXPECT_EQ(vt::library_live_blocks(), before);
}

TEST(LinkedList, DeleteReleasesEveryNodeButNoKey) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    linked_list_t list = make_list({1, 2, 3});
    // One block for the list and three for its nodes make 4; the keys add none.
    EXPECT_EQ(vt::library_live_blocks(), before + 4);
    linked_list_delete(list);
    EXPECT_EQ(vt::library_live_blocks(), before);
}

}  // namespace
