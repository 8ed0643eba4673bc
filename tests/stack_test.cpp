// The stack: LIFO order, growth and bounds through its vector, iteration orders, and the
// coexistence of vardelo_stack_t with the platform's stack_t.
#include <gtest/gtest.h>
#include <signal.h>  // the platform's stack_t comes first here, as in most C++ programs

#include <random>
#include <type_traits>
#include <vector>

#include <vardelo/stack.h>

#include "support.h"

namespace {

using vt::K;
using vt::V;

// Drives the stack through its public calls and, where needed, through the vector that holds its
// elements. The assertion fixes the include order this file relies on: stack_t must name the
// platform's type, so the tests use vardelo_stack_t throughout. The first tests cover order,
// growth and iteration, and a random run compares the stack with a std::vector. The later ones
// make allocations fail and pass bad arguments, checking the error code, the reporting module and
// that the contents survive.
static_assert(!std::is_same_v<stack_t, vardelo_stack_t>,
              "with <signal.h> first, stack_t stays the platform's");

// Keys are pushed in list order, so the last one is on top. The capacity is also the step by which
// the stack grows, so a list longer than it still fits. The caller deletes the stack.
vardelo_stack_t make_stack(std::initializer_list<intptr_t> keys, int32_t capacity = 4) {
    vardelo_stack_t s = stack_new(capacity);
    for (intptr_t k : keys) stack_push(s, K(k));
    return s;
}

TEST(Stack, LastInFirstOut) {
    vardelo_stack_t s = make_stack({1, 2, 3});
    std::vector<intptr_t> popped;
    // The top is read before each pop, because stack_pop hands nothing back here.
    while (stack_is_empty(s) == 0) {
        popped.push_back(V(stack_top(s)));
        stack_pop(s);
    }
    EXPECT_EQ(popped, (std::vector<intptr_t>{3, 2, 1}));
    stack_delete(s);
}

TEST(Stack, PopNullsTheVacatedSlot) {
    vardelo_stack_t s = make_stack({1, 2});
    stack_pop(s);
    // This is the stack's own vector, not a separate object to release, so stack_delete remains
    // the only cleanup.
    auto v = static_cast<vector_t>(stack_get_internal_representation(s));
    // Index 1 is past the size of 1 after the pop but still within the capacity of 4, so the slot
    // can be read.
    EXPECT_EQ(v->data[1], nullptr);
    EXPECT_EQ(vector_get_size(v), 1);
    stack_delete(s);
}

TEST(Stack, GrowsByItsCapacityAndCanBeBounded) {
    // Capacity 1 also sets the increment to 1, so the second push grows the stack from 1 to 2.
    vardelo_stack_t s = make_stack({1}, 1);
    EXPECT_EQ(stack_is_full(s), 1);  // full although it could grow
    stack_push(s, K(2));
    EXPECT_EQ(stack_get_capacity(s), 2);
    EXPECT_EQ(stack_get_capacity_increment(s), 1);
    // With an increment of 0 the stack can't grow, so a third push on capacity 2 fails with FULL.
    // The vector makes that report, and the size and the top element stay as they were.
    stack_set_capacity_increment(s, 0);
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([&] { stack_push(s, K(3)); }), FULL);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/vector"});
    EXPECT_EQ(stack_get_size(s), 2);
    EXPECT_EQ(V(stack_top(s)), 2);
    stack_delete(s);
}

TEST(Stack, IterateInBothOrdersAndRefuseOthersSilently) {
    vardelo_stack_t s = make_stack({1, 2, 3});
    std::vector<void *> up, down, none;
    // Direction -1 walks from the bottom to the top, in push order, and 1 walks from the top down,
    // in pop order.
    stack_iterate(s, vt::record_key, &up, -1);
    stack_iterate(s, vt::record_key, &down, 1);
    EXPECT_EQ(vt::values(up), (std::vector<intptr_t>{1, 2, 3}));
    EXPECT_EQ(vt::values(down), (std::vector<intptr_t>{3, 2, 1}));
    vt::LogCapture log;
    // Direction 0 sets INVALID_INPUT without calling the handler and, unlike the refusals in
    // StackChecks, without a report.
    EXPECT_EQ(vt::errno_after([&] { stack_iterate(s, vt::record_key, &none, 0); }), INVALID_INPUT);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(log.reports(), 0);
    stack_delete(s);
}

TEST(Stack, RandomOperationsAgreeWithStdVector) {
    std::mt19937 rng(99);
    vardelo_stack_t s = stack_new(3);
    std::vector<intptr_t> model;
    for (int step = 0; step < 20000; ++step) {
        // Two draws in three push, and an empty model forces a push so that top and pop always
        // have an element. The stack therefore gains about one element every three steps and grows
        // many times from its capacity of 3.
        if (rng() % 3 != 0 || model.empty()) {
            const intptr_t k = rng() % 1000;
            stack_push(s, K(k));
            model.push_back(k);
        } else {
            ASSERT_EQ(V(stack_top(s)), model.back());
            stack_pop(s);
            model.pop_back();
        }
        ASSERT_EQ(stack_get_size(s), static_cast<int32_t>(model.size()));
    }
    std::vector<void *> seen;
    // Bottom to top is the order of the model's own elements, so the two can be compared directly,
    // including everything below the top that the loop never looked at.
    stack_iterate(s, vt::record_key, &seen, -1);
    EXPECT_EQ(vt::values(seen), model);
    stack_delete(s);
}

TEST(Stack, AllocationFailures) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    std::vector<int> codes;
    // Each run makes a different allocation of stack_new fail. A run in which no failure was
    // injected has a complete stack, so it deletes it and records no code.
    const int failures = vt::for_each_allocation_failure([&](int) {
        vardelo_errno = NOT_EXCEPTION;
        vardelo_stack_t s = stack_new(2);
        if (!vt::injected_failure_happened()) {
            stack_delete(s);
            return;
        }
        EXPECT_EQ(s, nullptr);
        codes.push_back(vardelo_errno);
    });
    // Three failures mean stack_new allocates three times: once for the record and twice for its
    // vector. The block count checked below shows that whatever was obtained before a failure is
    // released again.
    EXPECT_EQ(failures, 3);
    // The record is reported as NULL_POINTER; the vector's own failures stand.
    EXPECT_EQ(codes, (std::vector<int>{NULL_POINTER, MEMORY_ALLOCATION, MEMORY_ALLOCATION}));
    EXPECT_EQ(vt::library_live_blocks(), before);

    // Two keys fill the capacity of 2, so the next push has to grow the vector, and that
    // allocation is the one made to fail. The old contents must remain usable.
    vardelo_stack_t s = make_stack({1, 2}, 2);
    vt::fail_nth_allocation(1);
    EXPECT_EQ(vt::errno_after([&] { stack_push(s, K(3)); }), NULL_POINTER);
    vt::fail_nth_allocation(0);
    EXPECT_EQ(stack_get_size(s), 2);
    EXPECT_EQ(V(stack_top(s)), 2);
    stack_delete(s);
    EXPECT_EQ(vt::library_live_blocks(), before);
}

// One row of the refusal table: a label for failure messages, the call to make, and the error code
// it must leave. The call receives a new empty stack, which rows that test null ignore.
struct Refusal {
    const char *name;
    std::function<void(vardelo_stack_t)> call;
    int code;
};

TEST(StackChecks, EveryRefusalReportsItsCode) {
    const std::vector<Refusal> refusals = {
        {"new zero", [](vardelo_stack_t) { EXPECT_EQ(stack_new(0), nullptr); }, INVALID_INPUT},
        {"new negative", [](vardelo_stack_t) { EXPECT_EQ(stack_new(-1), nullptr); }, INVALID_INPUT},
        {"delete null", [](vardelo_stack_t) { stack_delete(nullptr); }, NULL_POINTER},
        {"push null", [](vardelo_stack_t) { stack_push(nullptr, K(1)); }, NULL_POINTER},
        {"pop null", [](vardelo_stack_t) { stack_pop(nullptr); }, NULL_POINTER},
        {"pop empty", [](vardelo_stack_t s) { stack_pop(s); }, EMPTY},
        {"top null", [](vardelo_stack_t) { EXPECT_EQ(stack_top(nullptr), nullptr); }, NULL_POINTER},
        {"top empty", [](vardelo_stack_t s) { EXPECT_EQ(stack_top(s), nullptr); }, EMPTY},
        {"is_empty null", [](vardelo_stack_t) { EXPECT_EQ(stack_is_empty(nullptr), -1); },
         NULL_POINTER},
        {"is_full null", [](vardelo_stack_t) { EXPECT_EQ(stack_is_full(nullptr), -1); },
         NULL_POINTER},
        {"size null", [](vardelo_stack_t) { EXPECT_EQ(stack_get_size(nullptr), -1); },
         NULL_POINTER},
        {"capacity null", [](vardelo_stack_t) { EXPECT_EQ(stack_get_capacity(nullptr), -1); },
         NULL_POINTER},
        {"increment null",
         [](vardelo_stack_t) { EXPECT_EQ(stack_get_capacity_increment(nullptr), -1); },
         NULL_POINTER},
        {"set increment null", [](vardelo_stack_t) { stack_set_capacity_increment(nullptr, 1); },
         NULL_POINTER},
        {"internal null",
         [](vardelo_stack_t) { EXPECT_EQ(stack_get_internal_representation(nullptr), nullptr); },
         NULL_POINTER},
        {"iterate null",
         [](vardelo_stack_t) { stack_iterate(nullptr, vt::record_key, nullptr, 1); }, NULL_POINTER},
        {"iterate no handler", [](vardelo_stack_t s) { stack_iterate(s, nullptr, nullptr, 1); },
         NULL_POINTER},
    };
    for (const Refusal &r : refusals) {
        // A new stack for each row keeps rows independent and gives the "pop empty" and "top
        // empty" rows the empty stack they need. The size of 0 afterwards shows that the refused
        // call added nothing.
        vardelo_stack_t s = stack_new(2);
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { r.call(s); }), r.code) << r.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/stack"}) << r.name;
        EXPECT_EQ(stack_get_size(s), 0) << r.name;
        stack_delete(s);
    }
    // A negative increment is the vector's refusal.
    vardelo_stack_t s = stack_new(2);
    vt::LogCapture log;
    // The stack pointer is valid here, so the call gets as far as the vector, which reports the
    // refusal itself and leaves the increment at the 2 set by stack_new.
    EXPECT_EQ(vt::errno_after([&] { stack_set_capacity_increment(s, -1); }), NULL_POINTER);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/vector"});
    EXPECT_EQ(stack_get_capacity_increment(s), 2);
    stack_delete(s);
}

}  // namespace
