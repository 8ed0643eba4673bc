// The doubly linked list: refusals, insertion and removal rules at both ends and at nodes, the
// two-ended searches, reversal and backward iteration over long lists, sort, merge and spice,
// randomised sequences against std::list, and every allocation failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <random>
#include <string>
#include <vector>

#include <vardelo/doubly_linked_list.h>

#include "list_support.h"
#include "support.h"

namespace {

using vt::K;
using vt::V;
using Node = doubly_linked_list_iterator_t;
using Keys = std::vector<intptr_t>;

doubly_linked_list_t make_list(std::initializer_list<intptr_t> keys) {
    doubly_linked_list_t list = doubly_linked_list_new();
    // Keys are pushed at the back, so the list holds them in the order given. The caller owns the
    // list and must delete it.
    for (intptr_t k : keys) doubly_linked_list_push_back(list, K(k));
    return list;
}

Keys forward(doubly_linked_list_t list) {
    std::vector<void *> seen;
    // The last argument is the direction: 1 follows the next links, and -1 in the function below
    // follows the prev links. Comparing both results checks the two chains independently.
    doubly_linked_list_iterate(list, vt::record_key, &seen, 1);
    return vt::values(seen);
}

Keys backward(doubly_linked_list_t list) {
    std::vector<void *> seen;
    doubly_linked_list_iterate(list, vt::record_key, &seen, -1);
    return vt::values(seen);
}

TEST(DoublyLinkedList, RefusalsOfANullList) {
    // Each case holds a name for messages, the call with its own check of the returned value, and
    // the code it must store. The loop below adds the check that exactly one report is written.
    struct Case {
        const char *name;
        std::function<void()> call;
        int code;
    };
    void *key = K(1);
    const std::vector<Case> cases = {
        {"delete", [] { doubly_linked_list_delete(nullptr); }, NULL_POINTER},
        {"get_size", [] { EXPECT_EQ(doubly_linked_list_get_size(nullptr), -1); }, NULL_POINTER},
        {"set_size", [] { doubly_linked_list_set_size(nullptr, 3); }, NULL_POINTER},
        {"get_begin", [] { EXPECT_EQ(doubly_linked_list_get_begin(nullptr), nullptr); },
         NULL_POINTER},
        {"set_begin", [] { doubly_linked_list_set_begin(nullptr, nullptr); }, NULL_POINTER},
        {"get_end", [] { EXPECT_EQ(doubly_linked_list_get_end(nullptr), nullptr); }, NULL_POINTER},
        {"set_end", [] { doubly_linked_list_set_end(nullptr, nullptr); }, NULL_POINTER},
        {"is_empty", [] { EXPECT_EQ(doubly_linked_list_is_empty(nullptr), -1); }, NULL_POINTER},
        {"get_front", [] { EXPECT_EQ(doubly_linked_list_get_front(nullptr), nullptr); },
         NULL_POINTER},
        {"get_back", [] { EXPECT_EQ(doubly_linked_list_get_back(nullptr), nullptr); },
         NULL_POINTER},
        {"get_iterator_at",
         [] { EXPECT_EQ(doubly_linked_list_get_iterator_at(nullptr, 0), nullptr); }, NULL_POINTER},
        {"get_key_at", [] { EXPECT_EQ(doubly_linked_list_get_key_at(nullptr, 0), nullptr); },
         NULL_POINTER},
        {"set_key_at", [&] { doubly_linked_list_set_key_at(nullptr, 0, key); }, NULL_POINTER},
        {"search_iterator",
         [] { EXPECT_EQ(doubly_linked_list_search_iterator(nullptr, nullptr), -1); }, NULL_POINTER},
        {"search_key",
         [&] {
             EXPECT_EQ(doubly_linked_list_search_key(nullptr, key, vt::compare_ints, nullptr),
                       nullptr);
         },
         NULL_POINTER},
        {"remove_key",
         [&] {
             EXPECT_EQ(doubly_linked_list_remove_key(nullptr, key, vt::compare_ints, nullptr, 1),
                       nullptr);
         },
         NULL_POINTER},
        {"check", [] { EXPECT_EQ(doubly_linked_list_check(nullptr, nullptr), -1); }, NULL_POINTER},
        {"push_back", [&] { doubly_linked_list_push_back(nullptr, key); }, NULL_POINTER},
        {"push_front", [&] { doubly_linked_list_push_front(nullptr, key); }, NULL_POINTER},
        {"insert_before", [&] { doubly_linked_list_insert_before(nullptr, nullptr, key); },
         NULL_POINTER},
        {"insert_after", [&] { doubly_linked_list_insert_after(nullptr, nullptr, key); },
         NULL_POINTER},
        {"pop_front", [] { doubly_linked_list_pop_front(nullptr); }, NULL_POINTER},
        {"pop_back", [] { doubly_linked_list_pop_back(nullptr); }, NULL_POINTER},
        {"remove_iterator", [] { doubly_linked_list_remove_iterator(nullptr, nullptr, 1); },
         NULL_POINTER},
        {"iterate", [] { doubly_linked_list_iterate(nullptr, vt::record_key, nullptr, 1); },
         NULL_POINTER},
        {"sort", [] { doubly_linked_list_sort(nullptr, vt::compare_ints, nullptr); }, NULL_POINTER},
        {"merge",
         [] {
             EXPECT_EQ(doubly_linked_list_merge(nullptr, nullptr, vt::compare_ints, nullptr),
                       nullptr);
         },
         NULL_POINTER},
        {"spice", [] { doubly_linked_list_spice(nullptr, nullptr, nullptr); }, NULL_POINTER},
        {"reverse", [] { doubly_linked_list_reverse(nullptr); }, NULL_POINTER},
    };
    for (const Case &c : cases) {
        // A fresh capture for each case, so a missing or extra report is blamed on the call that
        // caused it.
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(c.call), c.code) << c.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/doubly_linked_list"})
            << c.name;
    }
}

TEST(DoublyLinkedList, RefusalsOfBadArgumentsLeaveTheListAsItWas) {
    doubly_linked_list_t list = make_list({1, 2});
    doubly_linked_list_t empty = doubly_linked_list_new();
    struct Case {
        const char *name;
        std::function<void()> call;
        int code;
    };
    // The codes depend on the cause: a bad position or an empty list at a pop gives INVALID_INPUT,
    // a null argument gives NULL_POINTER, and removing a node from an empty list gives EMPTY.
    const std::vector<Case> cases = {
        {"get_iterator_at -1",
         [&] { EXPECT_EQ(doubly_linked_list_get_iterator_at(list, -1), nullptr); }, INVALID_INPUT},
        {"get_iterator_at size",
         [&] { EXPECT_EQ(doubly_linked_list_get_iterator_at(list, 2), nullptr); }, INVALID_INPUT},
        {"get_key_at size", [&] { EXPECT_EQ(doubly_linked_list_get_key_at(list, 2), nullptr); },
         INVALID_INPUT},
        {"set_key_at -1", [&] { doubly_linked_list_set_key_at(list, -1, K(9)); }, INVALID_INPUT},
        {"get_front empty", [&] { EXPECT_EQ(doubly_linked_list_get_front(empty), nullptr); },
         INVALID_INPUT},
        {"get_back empty", [&] { EXPECT_EQ(doubly_linked_list_get_back(empty), nullptr); },
         INVALID_INPUT},
        {"pop_front empty", [&] { doubly_linked_list_pop_front(empty); }, INVALID_INPUT},
        {"pop_back empty", [&] { doubly_linked_list_pop_back(empty); }, INVALID_INPUT},
        {"remove_iterator null", [&] { doubly_linked_list_remove_iterator(list, nullptr, 1); },
         NULL_POINTER},
        {"remove_iterator empty",
         [&] { doubly_linked_list_remove_iterator(empty, list->begin, 1); }, EMPTY},
        {"check null node", [&] { EXPECT_EQ(doubly_linked_list_check(list, nullptr), -1); },
         NULL_POINTER},
        {"search_key null compare",
         [&] { EXPECT_EQ(doubly_linked_list_search_key(list, K(1), nullptr, nullptr), nullptr); },
         NULL_POINTER},
        {"iterate null handler", [&] { doubly_linked_list_iterate(list, nullptr, nullptr, 1); },
         NULL_POINTER},
        {"sort null compare", [&] { doubly_linked_list_sort(list, nullptr, nullptr); },
         NULL_POINTER},
        {"merge null list2",
         [&] {
             EXPECT_EQ(doubly_linked_list_merge(list, nullptr, vt::compare_ints, nullptr), nullptr);
         },
         NULL_POINTER},
        {"merge null compare",
         [&] { EXPECT_EQ(doubly_linked_list_merge(list, list, nullptr, nullptr), nullptr); },
         NULL_POINTER},
        {"spice null list2", [&] { doubly_linked_list_spice(list, nullptr, nullptr); },
         NULL_POINTER},
        {"insert_before empty with node",
         [&] { doubly_linked_list_insert_before(empty, list->begin, K(9)); }, INVALID_INPUT},
    };
    for (const Case &c : cases) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(c.call), c.code) << c.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/doubly_linked_list"})
            << c.name;
        // Both lists are compared after each case and not once at the end, so a refusal that had
        // already changed something fails under its own name.
        vt::expect_doubly_list_holds(list, {1, 2});
        vt::expect_doubly_list_holds(empty, {});
    }
    doubly_linked_list_delete(list);
    doubly_linked_list_delete(empty);
}

TEST(DoublyLinkedList, IterateWithAnotherOrderStoresInvalidInputSilently) {
    doubly_linked_list_t list = make_list({1, 2});
    vt::LogCapture log;
    std::vector<void *> seen;
    // Order 0 is neither 1 nor -1, so no direction is chosen and the handler is not called. Unlike
    // the refusals above, this one stores its code without writing a report.
    EXPECT_EQ(vt::errno_after([&] { doubly_linked_list_iterate(list, vt::record_key, &seen, 0); }),
              INVALID_INPUT);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(log.reports(), 0);
    EXPECT_EQ(forward(list), (Keys{1, 2}));
    EXPECT_EQ(backward(list), (Keys{2, 1}));
    doubly_linked_list_delete(list);
}

TEST(DoublyLinkedList, InsertAfterIntoAnEmptyListWithANodeIsRefusedSilently) {
    doubly_linked_list_t other = make_list({7});
    doubly_linked_list_t empty = doubly_linked_list_new();
    vt::LogCapture log;
    // Nothing is stored and nothing is reported, so a caller can notice the refused insertion only
    // by looking at the list. insert_before reports the same situation as INVALID_INPUT.
    EXPECT_EQ(vt::errno_after([&] { doubly_linked_list_insert_after(empty, other->begin, K(1)); }),
              NOT_EXCEPTION);
    EXPECT_EQ(log.reports(), 0);
    vt::expect_doubly_list_holds(empty, {});
    vt::expect_doubly_list_holds(other, {7});
    doubly_linked_list_delete(other);
    doubly_linked_list_delete(empty);
}

TEST(DoublyLinkedList, NullReferenceNodeMeansTheBackBeforeAndTheFrontAfter) {
    doubly_linked_list_t list = doubly_linked_list_new();
    doubly_linked_list_insert_before(list, nullptr, K(2));  // only node
    doubly_linked_list_insert_before(list, nullptr, K(3));  // appended
    doubly_linked_list_insert_after(list, nullptr, K(1));   // front
    // After the three calls with a null node the list is 1, 2, 3. From here the reference nodes
    // are read anew from begin and end at each call, since the previous insertion may have moved
    // them.
    doubly_linked_list_insert_before(list, list->begin, K(0));
    doubly_linked_list_insert_after(list, list->end, K(5));
    doubly_linked_list_insert_before(list, list->end, K(4));
    // The front is 0 at this point, so -1 lands between 0 and 1. The next line puts -2 in front of
    // both, giving the order checked below.
    doubly_linked_list_insert_after(list, list->begin, K(-1));
    doubly_linked_list_push_front(list, K(-2));
    vt::expect_doubly_list_holds(list, {-2, 0, -1, 1, 2, 3, 4, 5});
    doubly_linked_list_delete(list);
}

TEST(DoublyLinkedList, SearchesWalkFromBothEnds) {
    doubly_linked_list_t list = make_list({10, 11, 12, 13, 14});
    Node node = list->begin;
    for (int32_t position = 0; position < 5; ++position, node = node->next)
        EXPECT_EQ(doubly_linked_list_search_iterator(list, node), position);
    doubly_linked_list_t other = make_list({10});
    // The other list's node holds key 10, just like the first node here, and still is not found:
    // the search compares nodes and not keys. The check below follows the same rule.
    EXPECT_EQ(doubly_linked_list_search_iterator(list, other->begin), -1);
    EXPECT_EQ(doubly_linked_list_check(list, other->begin), 0);
    for (Node n = list->begin; n != nullptr; n = n->next)
        EXPECT_EQ(doubly_linked_list_check(list, n), 1);
    EXPECT_EQ(doubly_linked_list_search_key(other, K(10), vt::compare_ints, nullptr), other->begin);

    // Examination order: position 0, 4, 1, 3, 2 - each node once, the stored key first.
    struct Seen {
        std::vector<std::pair<intptr_t, intptr_t>> calls;
    } seen;
    auto record = [](void *x, void *y, void *context) -> int32_t {
        // The arguments are kept in the order received, because a comparison that is not symmetric
        // depends on the stored key coming first and the sought one second.
        static_cast<Seen *>(context)->calls.emplace_back(V(x), V(y));
        return vt::compare_ints(x, y, nullptr);
    };
    // Key 99 is absent, so the search cannot stop early and the record shows its full path. The
    // middle node of the five is reached from both sides but compared once.
    EXPECT_EQ(doubly_linked_list_search_key(list, K(99), record, &seen), nullptr);
    EXPECT_EQ(seen.calls, (std::vector<std::pair<intptr_t, intptr_t>>{
                              {10, 99}, {14, 99}, {11, 99}, {13, 99}, {12, 99}}));
    EXPECT_EQ(doubly_linked_list_search_key(list, K(12), vt::compare_ints, nullptr),
              list->begin->next->next);

    // With equal keys the one found first may lie nearer the back.
    doubly_linked_list_t dup = make_list({5, 1, 2, 5, 3});
    // Position 0 is examined first, so the key at the front wins over the equal one at position 3.
    EXPECT_EQ(doubly_linked_list_search_key(dup, K(5), vt::compare_ints, nullptr), dup->begin);
    doubly_linked_list_t dup2 = make_list({1, 2, 5, 3, 5, 4});
    // The keys are examined as 1, 4, 2, 5, so the search stops at position 4 before it reaches the
    // equal key at position 2. Callers that store duplicates cannot count on getting the first
    // one.
    EXPECT_EQ(doubly_linked_list_search_key(dup2, K(5), vt::compare_ints, nullptr),
              dup2->end->prev);
    for (auto *l : {list, other, dup, dup2}) doubly_linked_list_delete(l);
}

TEST(DoublyLinkedList, PositionalAccessFromTheNearerEnd) {
    doubly_linked_list_t list = make_list({0, 1, 2, 3});
    for (int32_t position = 0; position < 4; ++position)
        EXPECT_EQ(V(doubly_linked_list_get_key_at(list, position)), position);
    // Break the chain in the middle: positions 0 and 1 come from the front, 2 and 3 from the back.
    Node second = list->begin->next, third = second->next;
    // With both links between the halves gone, a walk from the far end would run into null before
    // it reached its node. The two lookups succeed only if each starts from its own end.
    second->next = nullptr;
    third->prev = nullptr;
    EXPECT_EQ(doubly_linked_list_get_iterator_at(list, 1), second);
    EXPECT_EQ(doubly_linked_list_get_iterator_at(list, 2), third);
    // Restores the two links cut above; third->next was not touched and is passed as it is. The
    // chain must be whole again before the list is used and deleted below.
    doubly_linked_list_iterator_join(second, third, third->next);
    doubly_linked_list_set_key_at(list, 3, K(30));
    EXPECT_EQ(V(doubly_linked_list_get_back(list)), 30);
    EXPECT_EQ(V(doubly_linked_list_get_front(list)), 0);
    doubly_linked_list_delete(list);
}

TEST(DoublyLinkedList, RemovalsAtEveryPlace) {
    doubly_linked_list_t list = make_list({1, 2, 3, 4, 5});
    vt::LogCapture log;
    // The third node, key 3, has neighbours on both sides, so this removal has to reconnect 2 and
    // 4. The next two removals take the ends and have to move begin and end.
    doubly_linked_list_remove_iterator(list, list->begin->next->next, 1);
    vt::expect_doubly_list_holds(list, {1, 2, 4, 5});
    doubly_linked_list_remove_iterator(list, list->begin, 1);
    doubly_linked_list_remove_iterator(list, list->end, 1);
    vt::expect_doubly_list_holds(list, {2, 4});
    // The last argument 0 unlinks the node without releasing it. The caller then owns it, may
    // still read its key, and must delete it as done below.
    Node kept = doubly_linked_list_remove_key(list, K(4), vt::compare_ints, nullptr, 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(V(kept->key), 4);
    doubly_linked_list_iterator_delete(kept);
    EXPECT_EQ(doubly_linked_list_remove_key(list, K(7), vt::compare_ints, nullptr, 1), nullptr);
    // With the last argument 1 the node is released and null is returned, which is also the answer
    // for a key that is absent. The return value cannot tell the two apart, so the content is
    // checked.
    EXPECT_EQ(doubly_linked_list_remove_key(list, K(2), vt::compare_ints, nullptr, 1), nullptr);
    vt::expect_doubly_list_holds(list, {});  // the only node went without a report
    EXPECT_EQ(log.reports(), 0);
    doubly_linked_list_push_back(list, K(1));
    doubly_linked_list_push_back(list, K(2));
    doubly_linked_list_pop_back(list);
    vt::expect_doubly_list_holds(list, {1});
    doubly_linked_list_push_front(list, K(0));
    // The list is 0, 1 here. The first pop leaves one node, and the second takes the only one,
    // after which both ends must be null.
    doubly_linked_list_pop_front(list);
    doubly_linked_list_pop_front(list);
    vt::expect_doubly_list_holds(list, {});
    doubly_linked_list_delete(list);
}

TEST(DoublyLinkedList, NodesThatCannotBelongAreRefusedWithElementNotFound) {
    doubly_linked_list_t list = make_list({1, 2, 3});
    // Both neighbours are null, which in a list of three nodes cannot be true of a member. That is
    // what allows the refusal.
    Node loose = doubly_linked_list_iterator_new(K(9), nullptr, nullptr);
    for (auto call :
         {std::function<void()>([&] { doubly_linked_list_remove_iterator(list, loose, 1); }),
          std::function<void()>([&] { doubly_linked_list_insert_before(list, loose, K(5)); }),
          std::function<void()>([&] { doubly_linked_list_insert_after(list, loose, K(5)); })}) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(call), ELEMENT_NOT_FOUND);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/doubly_linked_list"});
        vt::expect_doubly_list_holds(list, {1, 2, 3});
    }
    doubly_linked_list_iterator_delete(loose);
    doubly_linked_list_delete(list);
}

TEST(DoublyLinkedList, ReverseWritesOneReportFromTheNodeModule) {
    for (const Keys &keys : {Keys{1}, Keys{1, 2}, Keys{1, 2, 3}}) {
        doubly_linked_list_t list = doubly_linked_list_new();
        for (intptr_t k : keys) doubly_linked_list_push_back(list, K(k));
        vt::LogCapture log;
        // The reversal works and yet leaves NULL_POINTER and one report behind. Code that calls it
        // must not take the stored code as a sign of failure.
        EXPECT_EQ(vt::errno_after([&] { doubly_linked_list_reverse(list); }), NULL_POINTER);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/iterator"});
        vt::expect_doubly_list_holds(list, Keys(keys.rbegin(), keys.rend()));
        // Walking backward through the reversed list gives the original keys, which shows that the
        // prev links were turned round along with the next links.
        EXPECT_EQ(backward(list), keys);
        doubly_linked_list_delete(list);
    }
    doubly_linked_list_t empty = doubly_linked_list_new();
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([&] { doubly_linked_list_reverse(empty); }), NULL_POINTER);
    // An empty list gives two reports where a filled one gives one, and they come from two
    // different checks. The list itself stays empty and usable.
    EXPECT_EQ(log.report_modules(), (std::vector<std::string>{"src/iterator", "src/iterator"}));
    EXPECT_EQ(log.lines()[0] == log.lines()[1], false);  // two different check sites
    vt::expect_doubly_list_holds(empty, {});
    doubly_linked_list_delete(empty);
}

TEST(DoublyLinkedList, AMillionNodesAreReversedIteratedAndReleased) {
    // Long enough that a function calling itself once per node would be likely to exhaust the
    // stack, so reversal, iteration and release have to work in loops.
    constexpr intptr_t n = 1'000'000;
    doubly_linked_list_t list = doubly_linked_list_new();
    for (intptr_t k = 0; k < n; ++k) doubly_linked_list_push_back(list, K(k));
    doubly_linked_list_reverse(list);
    ASSERT_EQ(V(doubly_linked_list_get_front(list)), n - 1);
    ASSERT_EQ(V(doubly_linked_list_get_back(list)), 0);
    intptr_t expected = 0, mismatches = 0;
    // The lambda captures nothing, so it can be passed as a plain callback, and its state travels
    // through the context. Mismatches are counted, so a broken order gives one failure and not a
    // million.
    auto check = [](void *key, void *context) {
        auto *state = static_cast<std::pair<intptr_t *, intptr_t *> *>(context);
        if (V(key) != (*state->first)++) ++*state->second;
    };
    std::pair<intptr_t *, intptr_t *> state{&expected, &mismatches};
    // The reversed list runs from n - 1 down to 0, so walking it from the back yields 0, 1, 2 and
    // so on. The expected value grows by one per call and therefore also proves that n keys were
    // visited.
    doubly_linked_list_iterate(list, check, &state, -1);
    EXPECT_EQ(expected, n);
    EXPECT_EQ(mismatches, 0);
    doubly_linked_list_delete(list);
}

// Gives the table below a plain function with this list's own handle type, so the shared checks
// can compare content without knowing the list.
void expect_holds(doubly_linked_list_t list, const Keys &keys) {
    vt::expect_doubly_list_holds(list, keys);
}

// The entries are matched to the fields of ListOps by position, so their order must follow that
// type. The shared sort, merge and spice checks reach this list through the table alone.
const vt::ListOps<doubly_linked_list_t> kOps{doubly_linked_list_new,
                                             doubly_linked_list_push_back,
                                             doubly_linked_list_get_iterator_at,
                                             doubly_linked_list_sort,
                                             doubly_linked_list_merge,
                                             doubly_linked_list_spice,
                                             doubly_linked_list_delete,
                                             expect_holds};

TEST(DoublyLinkedList, SortIsStableExchangesKeysOnlyAndLeavesAnEmptyListSilently) {
    vt::check_sort(kOps);
}

TEST(DoublyLinkedList, MergeTakesEqualKeysFromTheSecondListFirst) {
    vt::check_merge(kOps);
}

TEST(DoublyLinkedList, SpiceInEveryPlace) {
    vt::check_spice(kOps);
}

TEST(DoublyLinkedList, RandomSequencesAgainstStdList) {
    // The fixed seed makes a failing sequence repeat exactly. Adding or removing a draw anywhere
    // in the loop changes all the steps after it.
    std::mt19937 rng(20261221);
    for (int round = 0; round < 20; ++round) {
        doubly_linked_list_t list = doubly_linked_list_new();
        std::list<intptr_t> model;
        for (int step = 0; step < 400; ++step) {
            const intptr_t key = static_cast<intptr_t>(rng() % 50);
            const int32_t size = static_cast<int32_t>(model.size());
            // An empty list has no valid position and a remainder by 0 is undefined, so 0 is used
            // instead. Otherwise the position lies between 0 and size - 1.
            const int32_t position =
                size == 0 ? 0 : static_cast<int32_t>(rng() % static_cast<unsigned>(size));
            // Taken before the list changes and valid for an empty model too, where it is the end.
            // The cases that would use it as an element leave first when the size is 0.
            auto at = std::next(model.begin(), position);
            switch (rng() % 10) {
                case 0:
                    doubly_linked_list_push_back(list, K(key));
                    model.push_back(key);
                    break;
                case 1:
                    doubly_linked_list_push_front(list, K(key));
                    model.push_front(key);
                    break;
                case 2:
                    // Nothing is done on an empty list, because the position lookup would be
                    // refused there. Refusals have their own tests, and this one compares valid
                    // operations.
                    if (size == 0) break;
                    doubly_linked_list_insert_before(
                        list, doubly_linked_list_get_iterator_at(list, position), K(key));
                    model.insert(at, key);
                    break;
                case 3:
                    if (size == 0) break;
                    doubly_linked_list_insert_after(
                        list, doubly_linked_list_get_iterator_at(list, position), K(key));
                    // std::list inserts in front of the given place, so inserting after a node
                    // means naming the one behind it. For the last node that is the end, which is
                    // valid.
                    model.insert(std::next(at), key);
                    break;
                case 4:
                    if (size == 0) break;
                    doubly_linked_list_pop_front(list);
                    model.pop_front();
                    break;
                case 5:
                    if (size == 0) break;
                    doubly_linked_list_pop_back(list);
                    model.pop_back();
                    break;
                case 6:
                    if (size == 0) break;
                    doubly_linked_list_remove_iterator(
                        list, doubly_linked_list_get_iterator_at(list, position), 1);
                    // The iterator is dead after the erase. It is not used again in this step and
                    // is computed afresh in the next one.
                    model.erase(at);
                    break;
                case 7: {
                    Node found =
                        doubly_linked_list_search_key(list, K(key), vt::compare_ints, nullptr);
                    EXPECT_EQ(found == nullptr,
                              std::find(model.begin(), model.end(), key) == model.end());
                    if (found != nullptr) {
                        // Keys repeat, and the two-ended search may return any of the equal ones.
                        // The model therefore erases at the position of the node that was found;
                        // erasing the first equal key could remove a different one and let the
                        // orders drift apart.
                        auto it = std::next(model.begin(),
                                            doubly_linked_list_search_iterator(list, found));
                        EXPECT_EQ(*it, key);
                        doubly_linked_list_remove_iterator(list, found, 1);
                        model.erase(it);
                    }
                    break;
                }
                case 8:
                    // One in eight of these draws reverses, about one step in 80, so the other
                    // operations build up content between reversals. The capture takes in the
                    // report that each reversal writes.
                    if (rng() % 8 == 0) {
                        vt::LogCapture log;
                        doubly_linked_list_reverse(list);
                        model.reverse();
                    }
                    break;
                case 9:
                    if (size == 0) break;
                    EXPECT_EQ(V(doubly_linked_list_get_key_at(list, position)), *at);
                    break;
            }
            // The whole list is compared after each step, so a damaged link shows up at the
            // operation that caused it.
            vt::expect_doubly_list_holds(list, vt::to_vector(model));
            // Leaves the step loop alone, so the sort and the deletion below still run. A recorded
            // failure stays set for the whole test, so each later round stops after its first
            // step.
            if (HasFatalFailure() || HasFailure()) break;
        }
        doubly_linked_list_sort(list, vt::compare_ints, nullptr);
        model.sort();
        vt::expect_doubly_list_holds(list, vt::to_vector(model));
        doubly_linked_list_delete(list);
    }
}

TEST(DoublyLinkedList, AllocationFailures) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    struct Case {
        const char *name;
        std::function<void(doubly_linked_list_t)> insert;
        std::vector<std::string> reports;
    };
    // For push_back and insert_after the failed node creation is reported twice, once by the node
    // module and once by the list. The other two insertions report it once.
    const std::vector<std::string> two = {"src/iterator", "src/doubly_linked_list"};
    const std::vector<std::string> one = {"src/iterator"};
    const std::vector<Case> cases = {
        {"push_back", [](doubly_linked_list_t l) { doubly_linked_list_push_back(l, K(9)); }, two},
        {"insert_after",
         [](doubly_linked_list_t l) { doubly_linked_list_insert_after(l, l->begin, K(9)); }, two},
        {"push_front", [](doubly_linked_list_t l) { doubly_linked_list_push_front(l, K(9)); }, one},
        {"insert_before",
         [](doubly_linked_list_t l) { doubly_linked_list_insert_before(l, l->end, K(9)); }, one},
    };
    doubly_linked_list_t list = make_list({1, 2});
    for (const Case &c : cases) {
        vt::LogCapture log;
        // One failure is enough, as a single insertion needs one new node. It is armed after the
        // capture exists, so it cannot hit the set-up of the lists.
        vt::fail_nth_allocation(1);
        // The code is the same one a null list gives, so a caller cannot tell from it which of the
        // two happened. The content check below shows that the list lost and gained nothing.
        EXPECT_EQ(vt::errno_after([&] { c.insert(list); }), NULL_POINTER) << c.name;
        vt::fail_nth_allocation(0);
        EXPECT_EQ(log.report_modules(), c.reports) << c.name;
        vt::expect_doubly_list_holds(list, {1, 2});
    }
    {
        vt::LogCapture log;
        vt::fail_nth_allocation(1);
        EXPECT_EQ(doubly_linked_list_new(), nullptr);
        vt::fail_nth_allocation(0);
        EXPECT_EQ(vardelo_errno, NULL_POINTER);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/doubly_linked_list"});
    }
    // Merge: any failed allocation gives no list at all and leaves nothing behind.
    doubly_linked_list_t other = make_list({0, 3});
    // The same two lists are merged again on each run, which works because the merge builds a new
    // list and leaves its inputs alone. A failed run must also release the nodes it had already
    // made, as the final count of live blocks verifies.
    const int failures = vt::for_each_allocation_failure([&](int) {
        vt::LogCapture log;
        doubly_linked_list_t merged =
            doubly_linked_list_merge(list, other, vt::compare_ints, nullptr);
        if (!vt::injected_failure_happened()) {
            vt::expect_doubly_list_holds(merged, {0, 1, 2, 3});
            doubly_linked_list_delete(merged);
            // The successful run ends here, after releasing its result. The checks below are for
            // runs in which an allocation did fail.
            return;
        }
        EXPECT_EQ(merged, nullptr);
        EXPECT_EQ(vardelo_errno, NULL_POINTER);
    });
    // One list record and one node for each of the 2 + 2 keys make 5 allocations, and each of them
    // has failed once.
    EXPECT_EQ(failures, 5);
    doubly_linked_list_delete(other);
    doubly_linked_list_delete(list);
    EXPECT_EQ(vt::library_live_blocks(), before);
}

TEST(DoublyLinkedList, DeleteReleasesEveryNodeButNoKey) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    doubly_linked_list_t list = make_list({1, 2, 3, 4});
    // Four nodes and the list record make 5 blocks. The keys are small integers carried in
    // pointers, so they are not blocks, and a delete that tried to free them would break here.
    EXPECT_EQ(vt::library_live_blocks(), before + 5);
    doubly_linked_list_delete(list);
    EXPECT_EQ(vt::library_live_blocks(), before);
}

}  // namespace
