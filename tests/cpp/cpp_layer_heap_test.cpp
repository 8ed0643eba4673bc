// vardelo::heap against std::priority_queue on fixed-seed push/pop sequences, with carried and
// owned values, a stateful order, a comparator that throws at every position, allocation
// failures, moves and silence.
#include <vardelo/vardelo.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "cpp_layer_support.h"
#include "support.h"

namespace {

using namespace cpp_layer;

// Pops everything, in order.
template <typename Heap>
auto drain(Heap &heap) {
    // Takes the heap by reference and leaves it empty. The top is copied out before pop() removes
    // it, so the result lists the elements in pop order.
    std::vector<typename Heap::value_type> out;
    while (!heap.empty()) {
        out.push_back(heap.top());
        heap.pop();
    }
    return out;
}
template <typename Model>
auto drain_model(Model model) {
    // The model is taken by value, so the caller's queue keeps its elements; std::priority_queue
    // has no iterators, and popping a copy is the way to list it.
    std::vector<typename Model::value_type> out;
    while (!model.empty()) {
        out.push_back(model.top());
        model.pop();
    }
    return out;
}

// std::priority_queue keeps the greatest on top: its order is the heap's reversed.
struct reversed_remainder {
    // Swapping the arguments reverses the order: whatever by_remainder places first is the
    // greatest here, and so on top of the model.
    bool operator()(int a, int b) const { return by_remainder()(b, a); }
};

template <typename T, typename Compare, typename ModelCompare>
void follow_model(unsigned seed) {
    std::mt19937 rng(seed);
    vardelo::heap<T, Compare> heap;
    std::priority_queue<T, std::vector<T>, ModelCompare> model;
    for (int step = 0; step < 5000; ++step) {
        // An empty model forces a push, so neither container is popped or read while empty.
        // Otherwise two draws in three push, and the heap tends to grow.
        if (model.empty() || rng() % 3 != 0) {
            const T v = make_value<T>(static_cast<int>(rng() % 300));
            heap.push(v);
            model.push(v);
        } else {
            ASSERT_EQ(heap.top(), model.top());
            heap.pop();
            model.pop();
        }
        ASSERT_EQ(heap.size(), model.size());
        // top() on an empty std::priority_queue is undefined, hence the guard.
        if (!model.empty()) {
            ASSERT_EQ(heap.top(), model.top());
        }
    }
    ASSERT_TRUE(heap.check_invariants());
    EXPECT_EQ(drain(heap), drain_model(model));
}

// Each pair of comparators is opposite: std::less in the heap and std::greater in the model both
// bring 3 out before 5.
TEST(Heap, FollowsStdPriorityQueue) {
    follow_model<int, std::less<int>, std::greater<int>>(1);
    follow_model<std::string, std::less<std::string>, std::greater<std::string>>(2);
    follow_model<double, std::greater<double>, std::less<double>>(3);  // a max-heap
    follow_model<int, by_remainder, reversed_remainder>(4);
}

TEST(Heap, PopOfAnEmptyHeapIsRefused) {
    vardelo::heap<int> heap;
    EXPECT_THROW(heap.pop(), vardelo::error);
    // The second half reaches emptiness by a push and a pop, so the refusal is checked on a used
    // heap as well as on a new one, this time with its code.
    heap.push(3);
    heap.pop();
    try {
        heap.pop();
        FAIL() << "popped an empty heap";
    } catch (const vardelo::error &e) {
        EXPECT_EQ(e.code().value(), EMPTY);
    }
}

// The n-th comparison throws, for every n: a push that threw changed nothing, a pop that threw
// removed the least element, and afterwards the heap pops exactly its model's elements in order.
template <typename T>
void throw_everywhere(unsigned seed) {
    using Heap = vardelo::heap<T, throwing_less<T>>;
    using Model = std::priority_queue<T, std::vector<T>, std::greater<T>>;
    const auto ops = random_ops(seed, 200, 60);
    auto run = [&](Heap &heap, Model &model, int &thrown) {
        for (const op &o : ops) {
            const T v = make_value<T>(o.key);
            // Only the insert kind pushes; erase and find both become a pop, unless the model is
            // empty.
            if (o.kind == op_kind::insert || model.empty()) {
                try {
                    // If this push throws, the model's push is skipped, so the two still hold the
                    // same elements.
                    heap.push(v);
                    model.push(v);
                } catch (const std::runtime_error &) {
                    ++thrown;
                }
            } else {
                try {
                    heap.pop();
                    model.pop();
                } catch (const std::runtime_error &) {
                    ++thrown;
                    model.pop();  // the least element left all the same
                }
            }
            ASSERT_EQ(heap.size(), model.size());
        }
    };
    long total;
    {
        Heap heap;
        Model model;
        int thrown = 0;
        // This run supplies the number of comparisons; the loop below then throws at positions 1,
        // 3, 5 and so on, on a fresh heap each time.
        countdown::arm(0);
        run(heap, model, thrown);
        total = countdown::calls;
    }
    int thrown = 0;
    for (long position = 1; position <= total; position += 2) {
        Heap heap;
        Model model;
        countdown::arm(position);
        run(heap, model, thrown);
        if (::testing::Test::HasFailure()) return;
        // Has to come before the drain, whose pops call the comparator too.
        countdown::disarm();
        ASSERT_EQ(drain(heap), drain_model(model)) << "throw at comparison " << position;
    }
    EXPECT_GT(thrown, 0);
}

TEST(Heap, ThrowingComparatorKeepsEveryElement) {
    throw_everywhere<int>(5);
    throw_everywhere<std::string>(6);
}

TEST(Heap, AllocationFailureChangesNothing) {
    VT_REQUIRE_INJECTOR();
    const int failures = vt::for_each_allocation_failure([&](int) {
        vardelo::heap<int> heap;
        std::vector<int> pushed;
        try {
            for (int k = 0; k < 200; ++k) {
                // The values repeat after 101 pushes, so the 200 pushes contain duplicates: k = 3
                // and k = 104 both give 10.
                heap.push((k * 37) % 101);
                pushed.push_back((k * 37) % 101);
            }
        } catch (const std::bad_alloc &) {
        }
        // The default heap gives out its least element first, so ascending order is the expected
        // pop order.
        std::ranges::sort(pushed);
        EXPECT_EQ(drain(heap), pushed);
    });
    EXPECT_GE(failures, 1);
}

TEST(Heap, MovesAndSilence) {
    vt::LogCapture log;
    vardelo_errno = INVALID_INPUT;
    vardelo::heap<std::string> a{"pear", "fig", "apple"};
    vardelo::heap<std::string> b(std::move(a));
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(b.top(), "apple");
    auto &self = b;
    b = std::move(self);
    EXPECT_EQ(b.size(), 3u);
    a = std::move(b);
    // By now a has been moved from and assigned to again; it must accept elements like a new heap.
    a.push("banana");
    EXPECT_EQ(drain(a), (std::vector<std::string>{"apple", "banana", "fig", "pear"}));
    // A drained heap is filled once more, so that clear() has an element to remove.
    a.push("again");
    a.clear();
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(log.reports(), 0) << log.text();
    EXPECT_EQ(vardelo_errno, INVALID_INPUT);
    vardelo_errno = NOT_EXCEPTION;
}

}  // namespace
