// The pair: members in and out, refusals, and release of the record alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <vardelo/pair.h>

#include "support.h"

namespace {

using vt::K;
using vt::V;

// Null is an ordinary value for either member: it can be set later or given at creation, and reads
// back as null.
TEST(Pair, HoldsBothMembers) {
    pair_t pair = pair_new(K(1), K(2));
    EXPECT_EQ(V(pair_get_key(pair)), 1);
    EXPECT_EQ(V(pair_get_value(pair)), 2);
    pair_set_key(pair, K(3));
    pair_set_value(pair, nullptr);
    EXPECT_EQ(V(pair_get_key(pair)), 3);
    // A null result is also what a refused getter gives, so the code must be read as well to tell
    // a stored null from a failure.
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(pair_get_value(pair), nullptr); }), NOT_EXCEPTION);
    pair_delete(pair);
    pair_t empty = pair_new(nullptr, nullptr);
    EXPECT_EQ(pair_get_key(empty), nullptr);
    EXPECT_EQ(pair_get_value(empty), nullptr);
    pair_delete(empty);
}

TEST(Pair, NullPairIsRefused) {
    for (auto call : {std::function<void()>([] { EXPECT_EQ(pair_get_key(nullptr), nullptr); }),
                      std::function<void()>([] { EXPECT_EQ(pair_get_value(nullptr), nullptr); }),
                      std::function<void()>([] { pair_set_key(nullptr, K(1)); }),
                      std::function<void()>([] { pair_set_value(nullptr, K(1)); }),
                      std::function<void()>([] { pair_delete(nullptr); })}) {
        // A new capture for each call keeps the expected list at exactly one line.
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(call), NULL_POINTER);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/pair"});
    }
}

TEST(Pair, AllocationFailureAndRelease) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    vt::LogCapture log;
    vt::fail_nth_allocation(1);
    EXPECT_EQ(vt::errno_after([] { EXPECT_EQ(pair_new(K(1), K(2)), nullptr); }), NULL_POINTER);
    // The injector is disarmed before the next pair_new, which has to succeed.
    vt::fail_nth_allocation(0);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/pair"});
    pair_t pair = pair_new(K(1), K(2));
    // One block more than the baseline: the record itself. The members K(1) and K(2) add none, so
    // pair_delete has one block to give back.
    EXPECT_EQ(vt::library_live_blocks(), before + 1);
    pair_delete(pair);
    EXPECT_EQ(vt::library_live_blocks(), before);
}

}  // namespace
