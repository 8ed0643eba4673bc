// The edge record: its fresh state, accessors, switching ends, the complementary vertex,
// null-handle results and the debug line.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <vardelo/edge.h>

#include "support.h"

namespace {

using vt::K;

// Renders an edge through edge_debug into memory so that tests can compare the text exactly. The
// stream must be closed before the buffer is read, because open_memstream brings the pointer and
// length up to date only on a flush or close. The buffer comes from malloc, so it is copied into
// the string and then freed here.
std::string debug_line(edge_t e) {
    char *buffer = nullptr;
    size_t length = 0;
    FILE *stream = open_memstream(&buffer, &length);
    edge_debug(e, stream);
    std::fclose(stream);
    std::string text(buffer, length);
    free(buffer);
    return text;
}

// Two vertices whose ids 0 and 1 show up in the debug line. The destructor deletes them after the
// test body has deleted its edges, so the tests rely on edge_delete leaving the end vertices
// alone.
struct Ends {
    vertex_t a = vertex_new("a", 0, nullptr);
    vertex_t b = vertex_new("b", 1, nullptr);
    ~Ends() {
        vertex_delete(a);
        vertex_delete(b);
    }
};

TEST(Edge, StartsUnclassifiedAndReadsBackEveryField) {
    Ends v;
    edge_t e = edge_new(v.a, v.b, 2.5, "ab", K(4));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(edge_get_vertex1(e), v.a);
    EXPECT_EQ(edge_get_vertex2(e), v.b);
    EXPECT_EQ(edge_get_cost(e), 2.5);
    EXPECT_STREQ(edge_get_label(e), "ab");
    EXPECT_EQ(edge_get_type(e), 0);
    EXPECT_EQ(edge_get_key(e), K(4));
    // The new ends, cost, label and key differ from the ones given to edge_new, so a setter that
    // did nothing would be caught. The ends are swapped, and the cost of -1 shows that negative
    // costs are stored as they are.
    edge_set_vertex1(e, v.b);
    edge_set_vertex2(e, v.a);
    edge_set_cost(e, -1);
    edge_set_label(e, "x");
    edge_set_type(e, DFS_BACK_EDGE);
    edge_set_key(e, K(5));
    EXPECT_EQ(edge_get_vertex1(e), v.b);
    EXPECT_EQ(edge_get_vertex2(e), v.a);
    EXPECT_EQ(edge_get_cost(e), -1);
    EXPECT_STREQ(edge_get_label(e), "x");
    EXPECT_EQ(edge_get_type(e), DFS_BACK_EDGE);
    EXPECT_EQ(edge_get_key(e), K(5));
    edge_delete(e);
}

TEST(Edge, SwitchingExchangesTheEndsOnly) {
    Ends v;
    edge_t e = edge_new(v.a, v.b, 3, "ab", K(4));
    edge_set_type(e, BFS_CROSS_EDGE);
    edge_switch_vertices(e);
    // The record's fields are read directly here, so the result does not depend on the getters.
    EXPECT_EQ(e->vertex1, v.b);
    EXPECT_EQ(e->vertex2, v.a);
    EXPECT_EQ(e->cost, 3);
    EXPECT_STREQ(e->label, "ab");
    EXPECT_EQ(e->type, BFS_CROSS_EDGE);
    EXPECT_EQ(e->key, K(4));
    edge_delete(e);
}

TEST(Edge, ComplementaryVertex) {
    Ends v;
    vertex_t stranger = vertex_new("c", 2, nullptr);
    edge_t e = edge_new(v.a, v.b, 1, nullptr, nullptr);
    // Both ends of a self-loop are the same vertex, so the vertex opposite v.a is v.a itself and
    // not null.
    edge_t loop = edge_new(v.a, v.a, 1, nullptr, nullptr);
    EXPECT_EQ(edge_complementary_vertex(e, v.a), v.b);
    EXPECT_EQ(edge_complementary_vertex(e, v.b), v.a);
    EXPECT_EQ(edge_complementary_vertex(loop, v.a), v.a);
    // A vertex that is not an end gives null without setting an error, while a null edge gives
    // null with NULL_POINTER. A caller has to look at vardelo_errno to tell the two apart.
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(edge_complementary_vertex(e, stranger), nullptr); }),
              NOT_EXCEPTION);
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(edge_complementary_vertex(nullptr, v.a), nullptr); }),
              NULL_POINTER);
    edge_delete(e);
    edge_delete(loop);
    vertex_delete(stranger);
}

TEST(Edge, DebugLineReadsTheFarEndFirst) {
    Ends v;
    edge_t e = edge_new(v.a, v.b, 1.25, "ab", nullptr);
    edge_set_type(e, -3);
    EXPECT_EQ(debug_line(e), "vertex1 0, vertex2 1, label ab, cost 1.250000, type -3, key (nil)\n");
    edge_set_vertex1(e, nullptr);
    edge_set_vertex2(e, nullptr);
    // The capture starts after the ends are cleared, so it holds just the reports made while
    // printing. A null end prints as 4294967295, the largest 32-bit unsigned value, and is
    // reported by src/vertex once per end; src/edge reports nothing, since the edge handle is
    // valid.
    vt::LogCapture log;
    EXPECT_EQ(debug_line(e),
              "vertex1 4294967295, vertex2 4294967295, label ab, cost 1.250000, type -3, key "
              "(nil)\n");
    EXPECT_EQ(log.report_modules(), (std::vector<std::string>{"src/vertex", "src/vertex"}));
    edge_delete(e);
}

TEST(Edge, AllocationFailureGivesNull) {
    VT_REQUIRE_INJECTOR();
    vt::fail_nth_allocation(1);
    // Both ends are null here, yet the error must be MEMORY_ALLOCATION and not NULL_POINTER.
    EXPECT_EQ(
        vt::errno_after([] { EXPECT_EQ(edge_new(nullptr, nullptr, 0, "a", nullptr), nullptr); }),
        MEMORY_ALLOCATION);
    vt::fail_nth_allocation(0);
}

TEST(EdgeChecks, NullHandlesReportAndGiveTheNeutralResults) {
    Ends v;
    edge_t e = edge_new(v.a, v.b, 1, nullptr, nullptr);
    // The inner expectations check the neutral result, and the loop below checks the error and the
    // log. The type of a null edge is -1, which differs from the 0 of a fresh edge. The last row
    // passes a valid edge, so the null stream alone must trigger the report.
    const std::vector<std::pair<const char *, std::function<void()>>> calls = {
        {"delete", [] { edge_delete(nullptr); }},
        {"switch", [] { edge_switch_vertices(nullptr); }},
        {"get vertex1", [] { EXPECT_EQ(edge_get_vertex1(nullptr), nullptr); }},
        {"get vertex2", [] { EXPECT_EQ(edge_get_vertex2(nullptr), nullptr); }},
        {"get cost", [] { EXPECT_EQ(edge_get_cost(nullptr), DBL_MAX); }},
        {"get label", [] { EXPECT_EQ(edge_get_label(nullptr), nullptr); }},
        {"get type", [] { EXPECT_EQ(edge_get_type(nullptr), -1); }},
        {"get key", [] { EXPECT_EQ(edge_get_key(nullptr), nullptr); }},
        {"set vertex1", [] { edge_set_vertex1(nullptr, nullptr); }},
        {"set vertex2", [] { edge_set_vertex2(nullptr, nullptr); }},
        {"set cost", [] { edge_set_cost(nullptr, 1); }},
        {"set label", [] { edge_set_label(nullptr, "a"); }},
        {"set type", [] { edge_set_type(nullptr, 1); }},
        {"set key", [] { edge_set_key(nullptr, nullptr); }},
        {"debug null edge", [] { edge_debug(nullptr, stdout); }},
        {"debug null stream", [e] { edge_debug(e, nullptr); }},
    };
    for (const auto &[name, call] : calls) {
        // A new capture for each row makes the comparison exact: one report from src/edge, neither
        // zero nor two.
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(call), NULL_POINTER) << name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/edge"}) << name;
    }
    // Pins the neutral cost to its number as well as to the DBL_MAX macro used in the table.
    EXPECT_EQ(edge_get_cost(nullptr), 1.7976931348623157e308);
    edge_delete(e);
}

}  // namespace
