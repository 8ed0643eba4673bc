// The vertex record: its fresh state, accessors, null-handle results and the debug line.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <vardelo/vertex.h>

#include "support.h"

namespace {

using vt::K;

// Returns what vertex_debug prints, caught in memory instead of a file. The buffer and length from
// open_memstream are only dependable after a flush or close, so the stream is closed before the
// text is copied. The buffer belongs to the caller and is freed once the copy exists.
std::string debug_line(vertex_t v) {
    char *buffer = nullptr;
    size_t length = 0;
    FILE *stream = open_memstream(&buffer, &length);
    vertex_debug(v, stream);
    std::fclose(stream);
    std::string text(buffer, length);
    free(buffer);
    return text;
}

TEST(Vertex, StartsWhiteUnvisitedWithoutParentAndReadsBackEveryField) {
    const char *label = "a";
    vertex_t v = vertex_new(label, 3, K(9));
    ASSERT_NE(v, nullptr);
    // Pointer equality: the vertex hands back the very pointer it was given, not a copy of the
    // text.
    EXPECT_EQ(vertex_get_label(v), label);
    EXPECT_EQ(vertex_get_identifier(v), 3u);
    EXPECT_EQ(vertex_get_key(v), K(9));
    EXPECT_EQ(vertex_get_cost(v), 0.0);
    EXPECT_EQ(vertex_get_color(v), WHITE);
    EXPECT_EQ(vertex_get_visited(v), 0);
    // 4294967295 is the largest 32-bit unsigned value and marks a vertex with no parent.
    EXPECT_EQ(vertex_get_parent_identifier(v), 4294967295u);
    EXPECT_EQ(vertex_get_time_start(v), 0u);
    EXPECT_EQ(vertex_get_time_stop(v), 0u);

    // All the writes come before the first read, and the numbers differ between like fields
    // (identifier 7, parent 4, start 5, stop 6), so a setter that hits a neighbouring field shows
    // up.
    vertex_set_label(v, "b");
    vertex_set_cost(v, 2.5);
    vertex_set_identifier(v, 7);
    vertex_set_key(v, K(1));
    vertex_set_color(v, BLACK);
    vertex_set_visited(v, 1);
    vertex_set_parent_identifier(v, 4);
    vertex_set_time_start(v, 5);
    vertex_set_time_stop(v, 6);
    EXPECT_STREQ(vertex_get_label(v), "b");
    EXPECT_EQ(vertex_get_cost(v), 2.5);
    EXPECT_EQ(vertex_get_identifier(v), 7u);
    EXPECT_EQ(vertex_get_key(v), K(1));
    EXPECT_EQ(vertex_get_color(v), BLACK);
    EXPECT_EQ(vertex_get_visited(v), 1);
    EXPECT_EQ(vertex_get_parent_identifier(v), 4u);
    EXPECT_EQ(vertex_get_time_start(v), 5u);
    EXPECT_EQ(vertex_get_time_stop(v), 6u);
    vertex_delete(v);
}

TEST(Vertex, DebugLineListsTheFieldsInOrder) {
    vertex_t v = vertex_new("x", 3, nullptr);
    // The "(nil)" text is how glibc prints a null pointer with %p, so the expected line depends on
    // that C library.
    EXPECT_EQ(debug_line(v),
              "id 3, label x, cost 0.000000, key (nil), color 0, visited 0, parent 4294967295, "
              "time start 0, time stop 0\n");
    vertex_set_color(v, GRAY);
    vertex_set_visited(v, -2);  // bytes are widened as signed
    vertex_set_cost(v, 1.5);
    EXPECT_EQ(debug_line(v),
              "id 3, label x, cost 1.500000, key (nil), color 1, visited -2, parent 4294967295, "
              "time start 0, time stop 0\n");
    // The debug line does not go through the logger.
    vt::LogCapture log;
    debug_line(v);
    EXPECT_TRUE(log.lines().empty());
    vertex_delete(v);
}

TEST(Vertex, AllocationFailureGivesNull) {
    VT_REQUIRE_INJECTOR();
    vt::fail_nth_allocation(1);
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([] { EXPECT_EQ(vertex_new("a", 0, nullptr), nullptr); }),
              MEMORY_ALLOCATION);
    vt::fail_nth_allocation(0);
    // Running out of memory sets the error code but logs no report, unlike the null-handle calls
    // below, which do both.
    EXPECT_EQ(log.reports(), 0);
}

TEST(VertexChecks, NullHandlesReportAndGiveTheNeutralResults) {
    vertex_t v = vertex_new("a", 1, nullptr);
    // Each row pairs a name for failure messages with one call. Getter rows also check the
    // fallback: null for pointers, -1 for color and visited, 4294967295 for identifiers and times.
    // Cost falls back to 0.0, which a fresh vertex also returns, so only the error code tells the
    // two apart.
    const std::vector<std::pair<const char *, std::function<void()>>> calls = {
        {"delete", [] { vertex_delete(nullptr); }},
        {"get label", [] { EXPECT_EQ(vertex_get_label(nullptr), nullptr); }},
        {"get cost", [] { EXPECT_EQ(vertex_get_cost(nullptr), 0.0); }},
        {"get identifier", [] { EXPECT_EQ(vertex_get_identifier(nullptr), 4294967295u); }},
        {"get key", [] { EXPECT_EQ(vertex_get_key(nullptr), nullptr); }},
        {"get color", [] { EXPECT_EQ(vertex_get_color(nullptr), -1); }},
        {"get visited", [] { EXPECT_EQ(vertex_get_visited(nullptr), -1); }},
        {"get parent", [] { EXPECT_EQ(vertex_get_parent_identifier(nullptr), 4294967295u); }},
        {"get start", [] { EXPECT_EQ(vertex_get_time_start(nullptr), 4294967295u); }},
        {"get stop", [] { EXPECT_EQ(vertex_get_time_stop(nullptr), 4294967295u); }},
        {"set label", [] { vertex_set_label(nullptr, "a"); }},
        {"set cost", [] { vertex_set_cost(nullptr, 1); }},
        {"set identifier", [] { vertex_set_identifier(nullptr, 1); }},
        {"set key", [] { vertex_set_key(nullptr, nullptr); }},
        {"set color", [] { vertex_set_color(nullptr, 1); }},
        {"set visited", [] { vertex_set_visited(nullptr, 1); }},
        {"set parent", [] { vertex_set_parent_identifier(nullptr, 1); }},
        {"set start", [] { vertex_set_time_start(nullptr, 1); }},
        {"set stop", [] { vertex_set_time_stop(nullptr, 1); }},
        {"debug null vertex", [] { vertex_debug(nullptr, stdout); }},
        {"debug null stream", [v] { vertex_debug(v, nullptr); }},
    };
    for (const auto &[name, call] : calls) {
        // A new capture for each row keeps earlier reports out, so the one-element vector below
        // demands exactly one report per call.
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(call), NULL_POINTER) << name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/vertex"}) << name;
    }
    // The last row holds a copy of this handle, so the vertex must outlive the loop.
    vertex_delete(v);
}

}  // namespace
