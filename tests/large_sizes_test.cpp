// Containers past 2^28 slots: sizes inside the library are size_t, so a vector holds up to
// INT32_MAX slots and a graph table up to INT32_MAX vertices wherever memory allows.
#include <gtest/gtest.h>

#include <cstdint>

#include <vardelo/graph.h>
#include <vardelo/graph_list.h>
#include <vardelo/vector.h>

#include "support.h"

namespace {

using vt::K;
using vt::V;

constexpr int32_t k2To28 = int32_t{1} << 28;

// Skips the test where a few GiB cannot be had: sanitizer builds (their allocators cap single
// blocks), a capped address space (the hostile-argument runner caps its own), or a machine
// with less than 8 GiB available.
#define REQUIRE_ROOM_FOR_LARGE_BLOCKS()                                                           \
    do {                                                                                          \
        if (!vt::AddressSpaceCap::available())                                                    \
            GTEST_SKIP() << "large blocks are tried only in the plain build";                     \
        if (vt::address_space_limit() != SIZE_MAX)                                                \
            GTEST_SKIP() << "the address space is capped at " << vt::address_space_limit()        \
                         << " bytes";                                                             \
        if (vt::available_memory() < (size_t{8} << 30))                                           \
            GTEST_SKIP() << "under 8 GiB of memory available (" << (vt::available_memory() >> 20) \
                         << " MiB)";                                                              \
    } while (0)

TEST(LargeSizes, AVectorOfTwoToThe28PlusOneSlots) {
    REQUIRE_ROOM_FOR_LARGE_BLOCKS();
    const int32_t slots = k2To28 + 1;
    vardelo_errno = NOT_EXCEPTION;
    vector_t v = vector_new(slots);
    ASSERT_NE(v, nullptr) << "code " << vardelo_errno;
    EXPECT_EQ(vector_get_capacity(v), slots);
    vector_set_size(v, slots);
    EXPECT_EQ(vector_get_size(v), slots);
    vector_set_key_at(v, slots - 1, K(42));
    vector_set_key_at(v, 0, K(7));
    EXPECT_EQ(V(vector_get_key_at(v, slots - 1)), 42);
    EXPECT_EQ(V(vector_get_key_at(v, 0)), 7);
    EXPECT_EQ(vector_get_key_at(v, slots - 2), nullptr);
    EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
    vector_delete(v);
}

TEST(LargeSizes, AGraphTableOfTwoToThe28VerticesOnTheListStore) {
    REQUIRE_ROOM_FOR_LARGE_BLOCKS();
    vardelo_errno = NOT_EXCEPTION;
    graph_t g =
        graph_new(static_cast<uint32_t>(k2To28), graph_list_get_implementation(), nullptr, nullptr);
    ASSERT_NE(g, nullptr) << "code " << vardelo_errno;
    EXPECT_EQ(g->size, static_cast<uint32_t>(k2To28));
    const uint32_t a = graph_add_vertex(g, "a", K(1));
    const uint32_t b = graph_add_vertex(g, "b", K(2));
    graph_add_edge(g, a, b, 1.0, "ab", nullptr);
    EXPECT_NE(graph_get_edge(g, a, b), nullptr);
    EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
    graph_delete(g);
}

}  // namespace
