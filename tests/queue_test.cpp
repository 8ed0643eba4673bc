// The queue: link direction, growth and bound, pops and their codes, iteration orders, raw
// setters, randomised sequences against std::deque and every allocation failure.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <vardelo/queue.h>

#include "list_support.h"
#include "support.h"

namespace {

using vt::K;
using vt::V;
using Keys = std::vector<intptr_t>;

// Keys go in at the back in list order, so the first one listed ends up at the front: {1, 2, 3}
// has 1 at begin and 3 at end. The caller must delete the queue.
queue_t make_queue(std::initializer_list<intptr_t> keys, int32_t capacity = 64) {
    queue_t q = queue_new(capacity);
    for (intptr_t k : keys) queue_push_back(q, K(k));
    return q;
}

// Front to back along `prev` from begin and back to front along `next` from end, each link
// mirrored, both ends terminated.
void expect_queue_holds(queue_t q, const std::deque<intptr_t> &model) {
    // The size is asserted first because the walks below are sized from the model. A failed ASSERT
    // leaves this helper only; the calling test goes on.
    ASSERT_EQ(q->size, static_cast<int32_t>(model.size()));
    // The count passed is one above the model's size, which leaves room for a surplus node to show
    // up as a mismatch.
    EXPECT_EQ(vt::keys_along_prev(q->begin, model.size() + 1), Keys(model.begin(), model.end()));
    EXPECT_EQ(vt::keys_along_next(q->end, model.size() + 1), Keys(model.rbegin(), model.rend()));
    // An empty queue must have both ends null, and the return is needed because the checks below
    // dereference them.
    if (model.empty()) {
        EXPECT_EQ(q->begin, nullptr);
        EXPECT_EQ(q->end, nullptr);
        return;
    }
    EXPECT_EQ(q->begin->next, nullptr);
    EXPECT_EQ(q->end->prev, nullptr);
    // Starting at the front, each step checks that the node behind points back to the current one.
    // The loop ends at the node whose `prev` is null, and stops at the first broken link.
    for (auto *n = q->begin; n->prev != nullptr; n = n->prev) ASSERT_EQ(n->prev->next, n);
    EXPECT_EQ(V(queue_get_front(q)), model.front());
    EXPECT_EQ(V(queue_get_back(q)), model.back());
    EXPECT_GE(q->capacity, q->size);
}

// Collects the keys in the order the queue hands them out: 1 goes front to back, -1 back to front,
// and 0 visits nothing.
Keys visit(queue_t q, int32_t order) {
    std::vector<void *> seen;
    queue_iterate(q, vt::record_key, &seen, order);
    return vt::values(seen);
}

TEST(Queue, RefusalsOfANullQueue) {
    struct Case {
        const char *name;
        std::function<void()> call;
    };
    // Getters that return a pointer answer null and those that return a number answer -1, so -1
    // stays distinct from a true 0 or 1 of is_empty and is_full. The inner expectations run inside
    // errno_after, so result and code come from the same call.
    const std::vector<Case> cases = {
        {"delete", [] { queue_delete(nullptr); }},
        {"push_back", [] { queue_push_back(nullptr, K(1)); }},
        {"push_front", [] { queue_push_front(nullptr, K(1)); }},
        {"get_front", [] { EXPECT_EQ(queue_get_front(nullptr), nullptr); }},
        {"get_back", [] { EXPECT_EQ(queue_get_back(nullptr), nullptr); }},
        {"is_empty", [] { EXPECT_EQ(queue_is_empty(nullptr), -1); }},
        {"is_full", [] { EXPECT_EQ(queue_is_full(nullptr), -1); }},
        {"get_size", [] { EXPECT_EQ(queue_get_size(nullptr), -1); }},
        {"get_capacity", [] { EXPECT_EQ(queue_get_capacity(nullptr), -1); }},
        {"get_capacity_increment", [] { EXPECT_EQ(queue_get_capacity_increment(nullptr), -1); }},
        {"set_capacity_increment", [] { queue_set_capacity_increment(nullptr, 0); }},
        {"get_begin", [] { EXPECT_EQ(queue_get_begin(nullptr), nullptr); }},
        {"get_end", [] { EXPECT_EQ(queue_get_end(nullptr), nullptr); }},
        {"set_begin", [] { queue_set_begin(nullptr, nullptr); }},
        {"set_end", [] { queue_set_end(nullptr, nullptr); }},
        {"iterate", [] { queue_iterate(nullptr, vt::record_key, nullptr, 1); }},
    };
    for (const Case &c : cases) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(c.call), NULL_POINTER) << c.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/queue"}) << c.name;
    }
    // Here the queue is valid and the visitor is null, which is refused with the same code. The
    // queue holds a key, so the refusal is not a matter of having nothing to visit.
    queue_t q = make_queue({1});
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([&] { queue_iterate(q, nullptr, nullptr, 1); }), NULL_POINTER);
    EXPECT_EQ(log.reports(), 1);
    queue_delete(q);
}

TEST(Queue, NewRefusesNonPositiveCapacity) {
    // Zero and -1 sit just below the smallest accepted capacity, which is 1.
    for (int32_t capacity : {0, -1}) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(queue_new(capacity), nullptr); }), INVALID_INPUT);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/queue"});
    }
    queue_t q = queue_new(5);
    EXPECT_EQ(queue_get_capacity(q), 5);
    // A new queue starts with increment 1, meaning it may grow past the capacity it was given.
    EXPECT_EQ(queue_get_capacity_increment(q), 1);
    EXPECT_EQ(queue_is_empty(q), 1);
    EXPECT_EQ(queue_get_begin(q), nullptr);
    EXPECT_EQ(queue_get_end(q), nullptr);
    queue_delete(q);
}

TEST(Queue, LinksPointTowardTheFront) {
    queue_t q = make_queue({1, 2, 3});
    auto *front = static_cast<doubly_linked_list_iterator_t>(queue_get_begin(q));
    auto *back = static_cast<doubly_linked_list_iterator_t>(queue_get_end(q));
    EXPECT_EQ(V(front->key), 1);
    // The names read backwards from a plain list: `next` leads toward the front and `prev` toward
    // the back. For 1, 2, 3 the front node has no `next` and its `prev` is 2, while the back node
    // has no `prev` and its `next` is 2.
    EXPECT_EQ(front->next, nullptr);
    EXPECT_EQ(V(front->prev->key), 2);
    EXPECT_EQ(V(back->key), 3);
    EXPECT_EQ(back->prev, nullptr);
    EXPECT_EQ(V(back->next->key), 2);
    EXPECT_EQ(visit(q, 1), (Keys{1, 2, 3}));
    EXPECT_EQ(visit(q, -1), (Keys{3, 2, 1}));
    vt::LogCapture log;
    // Order 0 is accepted as a request to visit nothing: no key, no code and no report.
    EXPECT_EQ(vt::errno_after([&] { EXPECT_TRUE(visit(q, 0).empty()); }), NOT_EXCEPTION);
    EXPECT_EQ(log.reports(), 0);
    queue_push_front(q, K(0));
    EXPECT_EQ(V(queue_get_front(q)), 0);
    expect_queue_holds(q, {0, 1, 2, 3});
    queue_delete(q);
}

TEST(Queue, CapacityFollowsTheSizeUnlessBounded) {
    queue_t q = make_queue({1, 2}, 2);
    EXPECT_EQ(queue_is_full(q), 1);  // full, yet it can grow
    // The third key in a queue of capacity 2 raises the capacity by one, to 3.
    queue_push_back(q, K(3));
    EXPECT_EQ(queue_get_capacity(q), 3);
    queue_pop_front(q);
    EXPECT_EQ(queue_get_capacity(q), 3);  // never lowered
    // After the pop the queue holds 2 and 3; this push brings it back to three keys, equal to its
    // capacity. With the increment then set to 0, the next push has no room and may not grow.
    queue_push_front(q, K(1));
    queue_set_capacity_increment(q, 0);
    for (auto push : {queue_push_back, queue_push_front}) {
        vt::LogCapture log;
        // A bounded queue that is full stores a code but writes no report, and the refused key 9
        // must leave the contents as they were.
        EXPECT_EQ(vt::errno_after([&] { push(q, K(9)); }), FULL);
        EXPECT_EQ(log.reports(), 0);
        expect_queue_holds(q, {1, 2, 3});
    }
    // The values on either side of the accepted 0 and 1 are refused, again by code alone, and the
    // increment set earlier stays in force.
    for (int32_t bad : {2, -1}) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { queue_set_capacity_increment(q, bad); }), INVALID_INPUT);
        EXPECT_EQ(log.reports(), 0);
        EXPECT_EQ(queue_get_capacity_increment(q), 0);
    }
    queue_pop_back(q);
    queue_push_back(q, K(4));  // room again under the bound
    expect_queue_holds(q, {1, 2, 4});
    queue_delete(q);
}

TEST(Queue, PopsOfAnEmptyOrNullQueue) {
    // Both pops share one signature, so the same checks run for each end.
    for (auto pop : {queue_pop_front, queue_pop_back}) {
        queue_t q = queue_new(4);
        {
            vt::LogCapture log;
            EXPECT_EQ(vt::errno_after([&] { pop(q); }), EMPTY);
            EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/queue"});
        }
        {
            vt::LogCapture log;
            EXPECT_EQ(vt::errno_after([&] { pop(nullptr); }), NULL_POINTER);
            // A null queue gives two lines from the queue module where an empty one gives one, so
            // the whole list is compared and not just its presence.
            EXPECT_EQ(log.report_modules(), (std::vector<std::string>{"src/queue", "src/queue"}));
        }
        // The one node is both begin and end, so a pop from either side has to clear both
        // pointers.
        queue_push_back(q, K(1));
        pop(q);
        EXPECT_EQ(queue_get_begin(q), nullptr);
        EXPECT_EQ(queue_get_end(q), nullptr);
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(queue_get_front(q), nullptr); }), NULL_POINTER);
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(queue_get_back(q), nullptr); }), NULL_POINTER);
        // The reports come from the iterator module: the null end of an empty queue is refused
        // there, not by the queue, so the code is NULL_POINTER rather than EMPTY.
        EXPECT_EQ(log.report_modules(), (std::vector<std::string>{"src/iterator", "src/iterator"}));
        queue_delete(q);
    }
}

TEST(Queue, PopOfASingleKeyWithMismatchedEndsReportsAfterZeroingTheSize) {
    for (auto pop : {queue_pop_front, queue_pop_back}) {
        queue_t q = make_queue({1});
        void *front = queue_get_begin(q);
        // The stray node belongs to no queue. Set as the end, it gives a queue of size 1 whose
        // begin and end differ.
        doubly_linked_list_iterator_t stray =
            doubly_linked_list_iterator_new(K(2), nullptr, nullptr);
        queue_set_end(q, stray);
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { pop(q); }), INVALID_INPUT);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/queue"});
        // The size is already 0 although the pop was refused, so after this error the size no
        // longer matches the links.
        EXPECT_EQ(queue_get_size(q), 0);
        EXPECT_EQ(queue_get_begin(q), front);  // nothing released or unlinked
        EXPECT_EQ(queue_get_end(q), stray);
        // The size and the end are put back by hand so that queue_delete sees a consistent queue
        // of one node. The stray is released separately, since the queue no longer refers to it.
        q->size = 1;
        queue_set_end(q, front);
        doubly_linked_list_iterator_delete(stray);
        queue_delete(q);
    }
}

TEST(Queue, RandomSequencesAgainstStdDeque) {
    // The fixed seed makes each run repeat the same sequence, so a failure can be reproduced.
    std::mt19937 rng(5);
    for (int round = 0; round < 10; ++round) {
        // The starting capacity lies between 1 and 8, small enough for the pushes to outgrow it.
        queue_t q = queue_new(1 + static_cast<int32_t>(rng() % 8));
        std::deque<intptr_t> model;
        // The expected capacity is the larger of the starting one and the highest size reached.
        // Starting at 3, peaking at 5 and falling back to 2 must still give 5.
        int32_t largest = q->capacity;
        for (int step = 0; step < 1000; ++step) {
            const intptr_t key = static_cast<intptr_t>(rng() % 1000);
            switch (rng() % 4) {
                case 0:
                    queue_push_back(q, K(key));
                    model.push_back(key);
                    break;
                case 1:
                    queue_push_front(q, K(key));
                    model.push_front(key);
                    break;
                case 2:
                    // Pops are skipped while the model is empty: std::deque does not define them
                    // there, and the queue's own answer has its own test.
                    if (!model.empty()) {
                        queue_pop_front(q);
                        model.pop_front();
                    }
                    break;
                case 3:
                    if (!model.empty()) {
                        queue_pop_back(q);
                        model.pop_back();
                    }
                    break;
            }
            largest = std::max(largest, static_cast<int32_t>(model.size()));
            expect_queue_holds(q, model);
            EXPECT_EQ(queue_get_capacity(q), largest);
            // Stops after the first bad step instead of repeating the failure up to 1000 times.
            // HasFailure stays true for the rest of the test, so later rounds end after one step.
            if (HasFailure()) break;
        }
        EXPECT_EQ(visit(q, 1), Keys(model.begin(), model.end()));
        queue_delete(q);
    }
}

TEST(Queue, AllocationFailures) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    {
        vt::LogCapture log;
        vt::fail_nth_allocation(1);
        EXPECT_EQ(vt::errno_after([] { EXPECT_EQ(queue_new(4), nullptr); }), NULL_POINTER);
        vt::fail_nth_allocation(0);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/queue"});
    }
    // A failed push is tried on an empty queue, whose ends must stay null, and on one with two
    // keys, whose links must stay whole.
    for (bool empty : {true, false}) {
        queue_t q = empty ? queue_new(4) : make_queue({1, 2});
        std::deque<intptr_t> model;
        if (!empty) model = {1, 2};
        struct Push {
            void (*push)(queue_t, void *);
            std::vector<std::string> reports;
        };
        // The two pushes differ in what they report: the back push adds a line of its own to the
        // iterator's, the front push does not.
        for (const Push &p : {Push{queue_push_back, {"src/iterator", "src/queue"}},
                              Push{queue_push_front, {"src/iterator"}}}) {
            vt::LogCapture log;
            // Armed only after the queue is built, so the failure falls on the node that the push
            // asks for.
            vt::fail_nth_allocation(1);
            EXPECT_EQ(vt::errno_after([&] { p.push(q, K(9)); }), NULL_POINTER);
            vt::fail_nth_allocation(0);
            EXPECT_EQ(log.report_modules(), p.reports);
            // The refused push must leave size, ends and links as they were.
            expect_queue_holds(q, model);
        }
        queue_delete(q);
    }
    EXPECT_EQ(vt::library_live_blocks(), before);
}

TEST(Queue, DeleteReleasesEveryNode) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    queue_t q = make_queue({1, 2, 3});
    queue_push_front(q, K(0));
    // Five blocks: the queue record and four nodes, for the keys 1, 2, 3 and 0.
    EXPECT_EQ(vt::library_live_blocks(), before + 5);
    queue_delete(q);
    EXPECT_EQ(vt::library_live_blocks(), before);
}

}  // namespace
