// Graph walks: the clock, depth-first and breadth-first search, the two edge classifications
// and the name tables, against the documented examples and textbook models on random graphs.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "graph_algorithms_support.h"
#include "support.h"

namespace {

using gt::Arc;
using gt::kNone;

vertex_t V(graph_t g, uint32_t i) {
    return graph_get_vertex(g, i);
}

// Textbook recursive depth-first search over increasing neighbour order, stamping times on a
// clock that starts at 0.
struct DfsModel {
    std::vector<std::vector<uint32_t>> adj;
    // Both stamps come from one clock, so the interval from start to stop of a vertex encloses the
    // intervals of all its descendants. A tree's root keeps kNone as its parent.
    std::vector<uint32_t> start, stop, parent;
    // 0 is unseen, 1 is on the current recursion path, 2 is finished; the walk itself tests for 0
    // alone.
    std::vector<int> color;
    uint32_t clock = 0;
    DfsModel(uint32_t n, const std::vector<Arc> &arcs)
        : adj(gt::adjacency(n, arcs)), start(n, 0), stop(n, 0), parent(n, kNone), color(n, 0) {}
    // For the arcs 0->1 and 1->2 a visit of 0 stamps starts 0, 1, 2 on the way down and stops 3,
    // 4, 5 on the way back, so vertex 0 ends with 0 and 5.
    void visit(uint32_t u) {
        color[u] = 1;
        start[u] = clock++;
        for (uint32_t v : adj[u])
            if (color[v] == 0) {
                parent[v] = u;
                visit(v);
            }
        stop[u] = clock++;
        color[u] = 2;
    }
    // Roots are taken in index order and the clock runs on between trees, so the times of a later
    // tree all lie after those of an earlier one.
    void all() {
        for (uint32_t i = 0; i < adj.size(); ++i)
            if (color[i] == 0) visit(i);
    }
};

TEST(GraphClock, SetAndGetWriteTheirTraceLines) {
    vt::LogCapture log;
    graph_set_current_time(41);
    EXPECT_EQ(graph_get_current_time(), 41);
    // The getter traces as well as the setter, so the two lines stand in the order of the two
    // calls.
    EXPECT_EQ(log.traces(),
              (std::vector<std::string>{"[logger] [graph set current time] time 41",
                                        "[logger] [graph get current time] time 41"}));
}

TEST(GraphWalks, RefuseNullGraphAndAStartThatIsNoVertex) {
    graph_t g = gt::make_graph(3, {{0, 1, 1}});
    // The removed vertex is handed to the caller, who deletes it. Index 2 still lies within the
    // table, while index 3 lies past it, so the cases below cover both ways of naming no vertex.
    vertex_delete(graph_remove_vertex(g, 2));  // slot 2 is a hole
    struct Case {
        const char *name;
        std::function<void()> call;
        int code;
    };
    const std::vector<Case> cases = {
        {"dfs null", [] { graph_dfs(nullptr, 0); }, NULL_POINTER},
        {"bfs null", [] { graph_bfs(nullptr, 0); }, NULL_POINTER},
        {"dfs past table", [g] { graph_dfs(g, 3); }, INVALID_INPUT},
        {"bfs past table", [g] { graph_bfs(g, 3); }, INVALID_INPUT},
        {"dfs from a hole", [g] { graph_dfs(g, 2); }, INVALID_INPUT},
        {"bfs from a hole", [g] { graph_bfs(g, 2); }, INVALID_INPUT},
        {"dfs classification null", [] { graph_dfs_edges_classification(nullptr); }, NULL_POINTER},
        {"bfs classification null", [] { graph_bfs_edges_classification(nullptr); }, NULL_POINTER},
    };
    for (const Case &c : cases) {
        vt::LogCapture log;
        graph_set_current_time(9);
        EXPECT_EQ(vt::errno_after(c.call), c.code) << c.name;
        // The expected list has one element, so a refusal that reported twice, or from another
        // module, would fail here.
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/graph"}) << c.name;
    }
    // The clock is reset before the start vertex is checked.
    graph_set_current_time(9);
    // The clock falls from 9 to 0 although the walk is refused, while vertex 0 staying WHITE shows
    // that no vertex was visited.
    graph_dfs(g, 3);
    EXPECT_EQ(graph_get_current_time(), 0);
    EXPECT_EQ(V(g, 0)->color, WHITE);
    graph_delete(g);
}

TEST(GraphDfs, LoneVertexAndNoSecondWalkWithoutReset) {
    graph_t g = gt::make_graph(1, {});
    {
        vt::LogCapture log;
        graph_dfs(g, 0);
        const auto traces = log.traces();
        // A fatal check, because the next line indexes the second trace.
        ASSERT_GE(traces.size(), 2u);
        EXPECT_EQ(traces[1], "[logger] [graph set current time] time 0");
    }
    vertex_t v = V(g, 0);
    EXPECT_EQ(v->time_start, 0u);
    EXPECT_EQ(v->time_stop, 1u);
    EXPECT_EQ(v->color, BLACK);
    EXPECT_EQ(v->visited, 1);
    EXPECT_EQ(v->parent_identifier, kNone);
    // The vertex is already BLACK, so the second walk sets the clock from 30 back to 0 and stamps
    // nothing; a repeated visit would have moved the clock on from 0.
    graph_set_current_time(30);
    graph_dfs(g, 0);
    EXPECT_EQ(graph_get_current_time(), 0);
    EXPECT_EQ(v->time_start, 0u);
    EXPECT_EQ(v->time_stop, 1u);
    // Resetting the vertices, not the clock, is what lets a later walk visit them again.
    graph_reset_vertices(g);
    graph_set_current_time(0);
    graph_dfs(g, 0);
    EXPECT_EQ(v->time_stop, 1u);
    graph_delete(g);
}

TEST(GraphDfs, DocumentedExampleTimesParentsAndTypes) {
    // The walk follows 0->1->2 before it looks at 0->2, so the starts are 0, 1, 2 and the stops 5,
    // 4, 3. That leaves 0->2 as a shortcut to a descendant and 2->0 as the arc that closes the
    // cycle.
    graph_t g = gt::make_graph(3, {{0, 1, 1}, {1, 2, 1}, {0, 2, 1}, {2, 0, 1}});
    graph_dfs(g, 0);
    EXPECT_EQ(V(g, 0)->time_start, 0u);
    EXPECT_EQ(V(g, 0)->time_stop, 5u);
    EXPECT_EQ(V(g, 1)->time_start, 1u);
    EXPECT_EQ(V(g, 1)->time_stop, 4u);
    EXPECT_EQ(V(g, 2)->time_start, 2u);
    EXPECT_EQ(V(g, 2)->time_stop, 3u);
    EXPECT_EQ(V(g, 1)->parent_identifier, 0u);
    EXPECT_EQ(V(g, 2)->parent_identifier, 1u);
    // The walk above left every vertex visited, and the classification makes its own walk, which
    // needs them unvisited.
    graph_reset_vertices(g);
    graph_dfs_edges_classification(g);
    EXPECT_EQ(graph_get_edge(g, 0, 1)->type, DFS_TREE_EDGE);
    EXPECT_EQ(graph_get_edge(g, 1, 2)->type, DFS_TREE_EDGE);
    EXPECT_EQ(graph_get_edge(g, 0, 2)->type, DFS_FORWARD_EDGE);
    EXPECT_EQ(graph_get_edge(g, 2, 0)->type, DFS_BACK_EDGE);
    graph_delete(g);
}

TEST(GraphBfs, DocumentedExampleCostsParentsAndTimes) {
    graph_t g = gt::make_graph(3, {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}});
    graph_bfs(g, 0);
    const double costs[] = {0, 1, 1};
    const uint32_t parents[] = {kNone, 0, 0};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(V(g, i)->cost, costs[i]);
        EXPECT_EQ(V(g, i)->parent_identifier, parents[i]);
        // The two stamps of a vertex are adjacent, giving 0 and 1, 2 and 3, 4 and 5: vertices are
        // opened and closed one after another instead of nesting as in a depth-first walk.
        EXPECT_EQ(V(g, i)->time_start, 2 * i);
        EXPECT_EQ(V(g, i)->time_stop, 2 * i + 1);
        EXPECT_EQ(V(g, i)->color, BLACK);
    }
    graph_delete(g);
}

TEST(GraphClassification, SelfLoopIsABackEdgeBothWays) {
    graph_t g = gt::make_graph(2, {{0, 0, 1}, {0, 1, 1}});
    graph_dfs_edges_classification(g);
    EXPECT_EQ(graph_get_edge(g, 0, 0)->type, DFS_BACK_EDGE);
    // The depth-first classification leaves the vertices visited, so the breadth-first one needs a
    // reset first.
    graph_reset_vertices(g);
    graph_bfs_edges_classification(g);
    EXPECT_EQ(graph_get_edge(g, 0, 0)->type, BFS_BACK_EDGE);
    EXPECT_EQ(graph_get_edge(g, 0, 1)->type, BFS_TREE_EDGE);
    graph_delete(g);
}

TEST(GraphClassification, EdgeIntoAnEarlierTreeIsACrossEdge) {
    // BFS tree of 0 reaches 1 then 2 at level 2; vertex 3's tree has an edge to 2 (level 2 from
    // a level-0 source): neither tree nor back, and more than one level down.
    graph_t g = gt::make_graph(4, {{0, 1, 1}, {1, 2, 1}, {3, 2, 1}});
    graph_bfs_edges_classification(g);
    EXPECT_EQ(graph_get_edge(g, 3, 2)->type, BFS_CROSS_EDGE);
    EXPECT_EQ(graph_get_edge(g, 1, 2)->type, BFS_TREE_EDGE);
    graph_delete(g);
}

TEST(GraphNameTables, RowsAndTheirPadding) {
    // A type code becomes a row index by subtracting one.
    EXPECT_STREQ(DFS_edge_Types[DFS_TREE_EDGE - 1], "tree");
    EXPECT_STREQ(DFS_edge_Types[DFS_FORWARD_EDGE - 1], "forward");
    EXPECT_STREQ(DFS_edge_Types[DFS_BACK_EDGE - 1], "back");
    EXPECT_STREQ(DFS_edge_Types[DFS_CROSS_EDGE - 1], "cross");
    EXPECT_EQ(sizeof(DFS_edge_Types), 40u);
    // The breadth-first rows are five bytes wide, unlike the ten-byte depth-first ones. "cross"
    // therefore fills bytes 10 to 14 without a terminator of its own, and reading it as a string
    // ends at the zero that opens the next, empty row.
    EXPECT_EQ(sizeof(BFS_edge_Types), 50u);
    EXPECT_STREQ(BFS_edge_Types[BFS_TREE_EDGE - 1], "tree");
    EXPECT_STREQ(BFS_edge_Types[BFS_BACK_EDGE - 1], "back");
    EXPECT_EQ(std::string(BFS_edge_Types[2]), "cross");
    EXPECT_EQ(std::memcmp(BFS_edge_Types[2], "cross", 5), 0);
    EXPECT_STREQ(BFS_edge_Types[3], "");
    const char *bfs = &BFS_edge_Types[0][0];
    const char *dfs = &DFS_edge_Types[0][0];
    // The three names end at byte 14, and everything after them must be zero.
    for (int b = 15; b < 50; ++b) EXPECT_EQ(bfs[b], 0) << b;
    for (int b = 0; b < 40; ++b) {
        // The longest depth-first name, "forward", takes seven characters and a terminator, so the
        // last two bytes of each ten-byte row are padding.
        if (b % 10 >= 8) {
            EXPECT_EQ(dfs[b], 0) << b;
        }
    }
}

TEST(GraphDfs, MatchesRecursiveModelOnRandomGraphs) {
    std::mt19937 rng(8);
    for (int round = 0; round < 60; ++round) {
        const uint32_t n = 1 + rng() % 14;
        const auto arcs = gt::random_arcs(rng, n, 0.25, 1, 5);
        graph_t g = gt::make_graph(n, arcs);
        // The classification walks the whole graph, so its times and parents can be held against
        // the model's full forest.
        graph_dfs_edges_classification(g);
        DfsModel model(n, arcs);
        model.all();
        for (uint32_t i = 0; i < n; ++i) {
            EXPECT_EQ(V(g, i)->time_start, model.start[i]);
            EXPECT_EQ(V(g, i)->time_stop, model.stop[i]);
            EXPECT_EQ(V(g, i)->parent_identifier, model.parent[i]);
        }
        for (const Arc &a : arcs) {
            const uint32_t u = a.from, v = a.to;
            int expected;
            // A tree arc also meets the forward test below, so it has to be recognised first. The
            // other cases compare intervals: with u at 0 to 5 and v at 2 to 3 the arc u->v is
            // forward and v->u is back, while disjoint intervals make it a cross edge.
            if (model.parent[v] == u && model.start[u] < model.start[v])
                expected = DFS_TREE_EDGE;
            else if (model.start[u] < model.start[v] && model.stop[v] < model.stop[u])
                expected = DFS_FORWARD_EDGE;
            else if (model.start[v] < model.start[u] && model.stop[u] < model.stop[v])
                expected = DFS_BACK_EDGE;
            else
                expected = DFS_CROSS_EDGE;
            EXPECT_EQ(graph_get_edge(g, u, v)->type, expected) << u << "->" << v;
        }
        graph_delete(g);
    }
}

TEST(GraphBfs, LevelsMatchTextbookModelOnRandomGraphs) {
    std::mt19937 rng(81);
    for (int round = 0; round < 60; ++round) {
        const uint32_t n = 1 + rng() % 14;
        const auto arcs = gt::random_arcs(rng, n, 0.2, 1, 5);
        graph_t g = gt::make_graph(n, arcs);
        graph_bfs_edges_classification(g);
        // Model: a forest of breadth-first trees, roots in identifier order.
        const auto adj = gt::adjacency(n, arcs);
        // A level of -1 marks a vertex not yet reached, which also decides whether it becomes a
        // root.
        std::vector<int> level(n, -1);
        std::vector<uint32_t> parent(n, kNone);
        for (uint32_t r = 0; r < n; ++r) {
            if (level[r] >= 0) continue;
            std::vector<uint32_t> q{r};
            level[r] = 0;
            // The queue is never popped; the index moves along it while newly found vertices are
            // appended, so the size is read afresh on each turn.
            for (size_t h = 0; h < q.size(); ++h)
                for (uint32_t v : adj[q[h]])
                    if (level[v] < 0) {
                        level[v] = level[q[h]] + 1;
                        parent[v] = q[h];
                        q.push_back(v);
                    }
        }
        for (uint32_t i = 0; i < n; ++i) {
            EXPECT_EQ(V(g, i)->cost, level[i]);
            EXPECT_EQ(V(g, i)->parent_identifier, parent[i]);
        }
        for (const Arc &a : arcs) {
            int8_t type = graph_get_edge(g, a.from, a.to)->type;
            // Tree arcs are settled by the parent. For the rest the loop climbs from the source to
            // its root looking for the target. There is no forward kind, since an arc to a
            // descendant more than one level down would have made it a child.
            if (parent[a.to] == a.from) {
                EXPECT_EQ(type, BFS_TREE_EDGE);
                continue;
            }
            bool ancestor = false;
            for (uint32_t p = parent[a.from]; p != kNone; p = parent[p]) ancestor |= p == a.to;
            EXPECT_EQ(type, ancestor ? BFS_BACK_EDGE : BFS_CROSS_EDGE);
        }
        graph_delete(g);
    }
}

TEST(GraphDfs, LongChainIsWalkedWithoutRecursion) {
    const uint32_t n = 3000;
    std::vector<Arc> arcs;
    for (uint32_t i = 0; i + 1 < n; ++i) arcs.push_back({i, i + 1, 1});
    graph_t g = gt::make_graph(n, arcs);
    graph_dfs(g, 0);
    for (uint32_t i = 0; i < n; ++i) {
        ASSERT_EQ(V(g, i)->time_start, i);
        // Vertex i is entered at time i and left in reverse order: with 3000 vertices the last one
        // stops at 3000 and vertex 0 at 5999.
        ASSERT_EQ(V(g, i)->time_stop, 2 * n - 1 - i);
    }
    graph_delete(g);
}

TEST(GraphWalks, AllocationFailuresLeakNothing) {
    VT_REQUIRE_INJECTOR();
    graph_t g = gt::make_graph(5, {{0, 1, 1}, {1, 2, 1}, {2, 0, 1}, {3, 4, 1}});
    // The baseline is taken with the graph already built, so the count covers just what a walk
    // allocates.
    const long before = vt::library_live_blocks();
    const std::vector<std::function<void()>> calls = {
        [g] { graph_dfs(g, kNone); }, [g] { graph_bfs(g, kNone); },
        [g] { graph_dfs_edges_classification(g); }, [g] { graph_bfs_edges_classification(g); }};
    for (const auto &call : calls) {
        vt::for_each_allocation_failure([&](int) {
            // Each round needs unvisited vertices, or a walk after the first could skip its work
            // and the failures it should meet.
            graph_reset_vertices(g);
            call();
            EXPECT_EQ(vt::library_live_blocks(), before);
        });
    }
    graph_delete(g);
}

}  // namespace
