// The linear containers of the C++ layer (list, forward_list, stack, queue, matrix) against
// their std:: models on fixed-seed operation sequences, with STL algorithms and moves.
#include <vardelo/vardelo.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <forward_list>
#include <list>
#include <random>
#include <ranges>
#include <stack>
#include <string>

#include "cpp_layer_support.h"
#include "support.h"

namespace {

using namespace cpp_layer;

// These hold at compile time, so a container that loses an iterator category or a noexcept move
// stops the build before a test can run.
static_assert(std::ranges::bidirectional_range<vardelo::list<int>>);
static_assert(std::ranges::sized_range<vardelo::list<std::string>>);
static_assert(std::bidirectional_iterator<vardelo::list<std::string>::const_iterator>);
static_assert(std::ranges::forward_range<vardelo::forward_list<int>>);
static_assert(std::forward_iterator<vardelo::forward_list<std::string>::iterator>);
static_assert(std::is_nothrow_move_constructible_v<vardelo::list<std::string>>);
static_assert(std::is_nothrow_move_constructible_v<vardelo::matrix<std::string>>);

TEST(List, FollowsStdListOverRandomOperations) {
    std::mt19937 rng(41);
    vardelo::list<std::string> list;
    std::list<std::string> model;
    for (int step = 0; step < 4000; ++step) {
        const std::string v = make_value<std::string>(static_cast<int>(rng() % 1000));
        switch (rng() % 6) {
            case 0: list.push_back(v); model.push_back(v); break;
            case 1: list.push_front(v); model.push_front(v); break;
            case 2: {
                // The index stays below the size, so a non-empty list gets the insertion before an
                // existing element. An empty one takes index 0, where begin() equals end(),
                // because rng() % 0 would be undefined.
                const auto at = model.empty() ? 0 : rng() % model.size();
                auto it = std::next(list.begin(), static_cast<long>(at));
                auto mit = std::next(model.begin(), static_cast<long>(at));
                // Both calls return an iterator to the new element, so comparing what they point
                // at checks the returned position as well as the insertion.
                ASSERT_EQ(*list.insert(it, v), *model.insert(mit, v));
                break;
            }
            case 3:
                if (!model.empty()) {
                    const auto at = rng() % model.size();
                    auto it = list.erase(std::next(list.begin(), static_cast<long>(at)));
                    auto mit = model.erase(std::next(model.begin(), static_cast<long>(at)));
                    // Iterators of two different containers cannot be compared with each other, so
                    // each is tested against its own end. Erasing index 4 of 5 must give end() on
                    // both sides.
                    ASSERT_EQ(it == list.end(), mit == model.end());
                }
                break;
            case 4: if (!model.empty()) { list.pop_back(); model.pop_back(); } break;
            case 5: if (!model.empty()) { list.pop_front(); model.pop_front(); } break;
        }
    }
    ASSERT_EQ(list.size(), model.size());
    EXPECT_TRUE(std::ranges::equal(list, model));
    // The walk from the back follows the backward links, which the forward comparison above does
    // not touch. The four-iterator form also fails on unequal lengths.
    EXPECT_TRUE(std::equal(list.rbegin(), list.rend(), model.rbegin(), model.rend()));
    auto moved = std::move(list);
    EXPECT_TRUE(list.empty());  // NOLINT
    EXPECT_EQ(moved.size(), model.size());
}

TEST(ForwardList, FollowsStdForwardList) {
    vardelo::forward_list<int> list{3, 4};
    std::forward_list<int> model{3, 4};
    for (int i = 0; i < 100; ++i) {
        list.push_front(i);
        model.push_front(i);
    }
    // std::forward_list has no push_back, so from here the list holds one element more than the
    // model: 2 initial values, 100 pushed in front and this one make 103.
    list.push_back(-1);
    EXPECT_EQ(std::ranges::distance(list), 103);
    // Stopping after 102 elements leaves out the trailing -1. The compared part is 99 down to 0,
    // then 3 and 4.
    EXPECT_TRUE(std::equal(list.begin(), std::next(list.begin(), 102), model.begin()));
    list.pop_front();
    model.pop_front();
    EXPECT_EQ(list.front(), model.front());
    EXPECT_EQ(*std::ranges::max_element(list), 98);
}

TEST(StackAndQueue, FollowTheirModels) {
    std::mt19937 rng(42);
    vardelo::stack<std::string> stack;
    std::stack<std::string> stack_model;
    vardelo::queue<int> queue;
    std::deque<int> queue_model;
    for (int step = 0; step < 5000; ++step) {
        const int k = static_cast<int>(rng() % 1000);
        // Two draws in three push, so the stack drifts deeper, to roughly 1,667 elements after
        // 5,000 steps. An empty model forces a push, since top() and pop() on an empty std::stack
        // are undefined.
        if (rng() % 3 != 0 || stack_model.empty()) {
            stack.push(make_value<std::string>(k));
            stack_model.push(make_value<std::string>(k));
        } else {
            ASSERT_EQ(stack.top(), stack_model.top());
            stack.pop();
            stack_model.pop();
        }
        // An empty queue draws from the two pushes alone; otherwise pushes and pops at either end
        // are equally likely.
        switch (queue_model.empty() ? rng() % 2 : rng() % 4) {
            case 0: queue.push_back(k); queue_model.push_back(k); break;
            case 1: queue.push_front(k); queue_model.push_front(k); break;
            case 2: ASSERT_EQ(queue.front(), queue_model.front()); queue.pop_front(); queue_model.pop_front(); break;
            case 3: ASSERT_EQ(queue.back(), queue_model.back()); queue.pop_back(); queue_model.pop_back(); break;
        }
    }
    EXPECT_EQ(stack.size(), stack_model.size());
    EXPECT_EQ(queue.size(), queue_model.size());
}

TEST(Matrix, CellsHoldValues) {
    vardelo::matrix<std::string> m(3, 4);
    EXPECT_EQ(m(2, 3), "");
    m(1, 2) = "x";
    EXPECT_EQ(m.at(1, 2), "x");
    // Row 3 is the first index past the three rows, so this pins the exact boundary of the checked
    // access.
    EXPECT_THROW((void)m.at(3, 0), std::out_of_range);
    EXPECT_THROW(vardelo::matrix<int>(0, 2), vardelo::error);
    vardelo::matrix<double> d(2, 2);
    d(0, 0) = 1.5;
    d(1, 1) = -2;
    // The unwritten cell d(0, 1) must contribute 0: 1.5 - 2 + 0 = -0.5. These values are exact in
    // binary, so plain equality works.
    EXPECT_EQ(d(0, 0) + d(1, 1) + d(0, 1), -0.5);
    auto moved = std::move(d);
    EXPECT_EQ(moved.rows(), 2u);
}

TEST(Linear, SuccessfulCallsWriteNoReport) {
    vt::LogCapture log;
    {
        vardelo::list<int> l{1, 2, 3};
        l.pop_back();
        vardelo::queue<int> q;
        q.push(1);
        q.pop();
        vardelo::stack<int> s;
        for (int i = 0; i < 100; ++i) s.push(i);
        while (!s.empty()) s.pop();
    }
    // Read after the inner block has closed, so reports from the three destructors would be
    // counted too.
    EXPECT_EQ(log.reports(), 0) << log.text();
}

}  // namespace
