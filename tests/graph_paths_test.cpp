// Shortest paths: Dijkstra, Bellman-Ford, Floyd-Warshall and Johnson against the documented
// examples and Boost.Graph on random graphs with fixed seeds.
#include <gtest/gtest.h>

// Boost.Graph's own iterators trip this warning inside its headers.
#if defined(__GNUC__) && !defined(__clang__)  // a GCC warning; clang has no such group
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/bellman_ford_shortest_paths.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <boost/graph/floyd_warshall_shortest.hpp>
#include <boost/graph/johnson_all_pairs_shortest.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <random>
#include <vector>

#include "graph_algorithms_support.h"
#include "support.h"

namespace {

using gt::Arc;
using gt::kInf;
using gt::kNone;

using Boost = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, double>>;

// Vertices are made up front from n, so one without arcs still exists in Boost's graph and its
// descriptor equals our identifier. With vecS a repeated pair of ends would stay as two parallel
// edges here.
Boost to_boost(uint32_t n, const std::vector<Arc> &arcs) {
    Boost b(n);
    for (const Arc &a : arcs) boost::add_edge(a.from, a.to, a.cost, b);
    return b;
}

// Boost's distances with our infinity for the unreached.
std::vector<double> boost_dijkstra(uint32_t n, const std::vector<Arc> &arcs, uint32_t s) {
    // The plain pointer serves as the distance map because vecS descriptors are the integers 0 to
    // n - 1. Boost fills the array itself before the search, leaving numeric_limits<double>::max()
    // where no path arrives, and the loop below turns that into kInf.
    Boost b = to_boost(n, arcs);
    std::vector<double> d(n);
    boost::dijkstra_shortest_paths(b, s, boost::distance_map(d.data()));
    for (double &x : d)
        if (x == std::numeric_limits<double>::max()) x = kInf;
    return d;
}

// Checks that the parents describe shortest paths: each parent edge is tight.
void expect_tight_parents(uint32_t n, const std::vector<Arc> &arcs, uint32_t s,
                          const gt::OneSource &r) {
    // A dense table of arc costs by (from, to). A pair without an arc stays at kInf, so a parent
    // that has no edge to its child cannot match a finite distance in the final check.
    std::vector<std::vector<double>> cost(n, std::vector<double>(n, kInf));
    for (const Arc &a : arcs) cost[a.from][a.to] = a.cost;
    for (uint32_t v = 0; v < n; ++v) {
        const uint32_t p = r.parent(v);
        // The source and the unreached vertices have no predecessor, so their parent must be
        // kNone. They are left out of the tightness check, which would otherwise index the tables
        // with kNone.
        if (v == s || r.values[v] == kInf) {
            EXPECT_EQ(p, kNone) << v;
            continue;
        }
        // p indexes both tables on the next line, so an out-of-range parent has to stop the helper
        // here. ASSERT returns from this function only; the calling test goes on.
        ASSERT_LT(p, n);
        // Compared without tolerance: a distance is its parent's distance plus one edge cost, the
        // same single addition that is repeated here.
        EXPECT_EQ(r.values[p] + cost[p][v], r.values[v]) << v;
    }
}

TEST(GraphShortestPaths, Refusals) {
    // Two vertices with room for a third. The vectors hold three entries, so a refusal in the rows
    // below comes from the argument the row spoils and not from a vector that is too short.
    graph_t g = gt::make_graph(2, {}, 3);
    gt::OneSource one(3);
    gt::AllPairs all(2);
    // Not square (2 by 3), which Johnson must refuse for the distances and for the parents alike.
    matrix_t oblong = matrix_new(2, 3);
    struct Case {
        const char *name;
        std::function<void()> call;
        int code;
    };
    // Each row spoils one thing in an otherwise usable call, so the code it expects can be tied to
    // that argument. Calls that return a status also check for -1 inside the lambda; Dijkstra and
    // Floyd-Warshall return nothing and report through vardelo_errno alone.
    const std::vector<Case> cases = {
        {"dijkstra null graph", [&] { graph_dijkstra(nullptr, 0, one.distances, one.parents); },
         NULL_POINTER},
        {"dijkstra source past size", [&] { graph_dijkstra(g, 3, one.distances, one.parents); },
         INVALID_INPUT},
        {"dijkstra null distances", [&] { graph_dijkstra(g, 0, nullptr, one.parents); },
         NULL_POINTER},
        {"dijkstra null parents", [&] { graph_dijkstra(g, 0, one.distances, nullptr); },
         NULL_POINTER},
        {"bellman-ford null graph",
         [&] { EXPECT_EQ(graph_bellman_ford(nullptr, 0, one.distances, one.parents), -1); },
         NULL_POINTER},
        {"bellman-ford null distances",
         [&] { EXPECT_EQ(graph_bellman_ford(g, 0, nullptr, one.parents), -1); }, NULL_POINTER},
        {"bellman-ford null parents",
         [&] { EXPECT_EQ(graph_bellman_ford(g, 0, one.distances, nullptr), -1); }, NULL_POINTER},
        {"floyd null graph", [&] { graph_floyd_warshall(nullptr, all.distances, all.parents); },
         NULL_POINTER},
        {"floyd null distances", [&] { graph_floyd_warshall(g, nullptr, all.parents); },
         NULL_POINTER},
        {"floyd null parents", [&] { graph_floyd_warshall(g, all.distances, nullptr); },
         NULL_POINTER},
        {"johnson null graph",
         [&] { EXPECT_EQ(graph_johnson(nullptr, all.distances, all.parents), -1); }, NULL_POINTER},
        {"johnson null distances", [&] { EXPECT_EQ(graph_johnson(g, nullptr, all.parents), -1); },
         NULL_POINTER},
        {"johnson oblong distances", [&] { EXPECT_EQ(graph_johnson(g, oblong, all.parents), -1); },
         INVALID_INPUT},
        {"johnson null parents", [&] { EXPECT_EQ(graph_johnson(g, all.distances, nullptr), -1); },
         NULL_POINTER},
        {"johnson oblong parents", [&] { EXPECT_EQ(graph_johnson(g, all.distances, oblong), -1); },
         INVALID_INPUT},
        // One container for distances and parents would have the parents written over the
        // distance pointers: refused before anything is written.
        {"dijkstra one vector for both",
         [&] { graph_dijkstra(g, 0, one.distances, one.distances); }, INVALID_INPUT},
        {"bellman-ford one vector for both",
         [&] { EXPECT_EQ(graph_bellman_ford(g, 0, one.distances, one.distances), -1); },
         INVALID_INPUT},
        {"floyd one matrix for both",
         [&] { graph_floyd_warshall(g, all.distances, all.distances); }, INVALID_INPUT},
        {"johnson one matrix for both",
         [&] { EXPECT_EQ(graph_johnson(g, all.distances, all.distances), -1); }, INVALID_INPUT},
    };
    for (const Case &c : cases) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(c.call), c.code) << c.name;
        // Comparing the whole list demands exactly one report, and from the graph module: a
        // complaint from the vector or matrix code underneath would add an entry or change the
        // name.
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/graph"}) << c.name;
    }
    EXPECT_EQ(one.values[0], -1.0);  // nothing written by a refused call
    matrix_delete(oblong);
    graph_delete(g);
}

TEST(GraphDijkstra, DocumentedExampleAndUnreachedVertex) {
    // Vertex 1 is cheaper through 2, at 1 + 2 = 3 against the direct 4, so its parent must change
    // from 0 to 2 when 2 is taken. Vertex 3 has no arcs and stays unreached.
    graph_t g = gt::make_graph(4, {{0, 1, 4}, {0, 2, 1}, {2, 1, 2}});
    gt::OneSource r(4);
    graph_dijkstra(g, 0, r.distances, r.parents);
    EXPECT_EQ(r.values, (std::vector<double>{0, 3, 1, kInf}));
    EXPECT_EQ(r.parent(0), kNone);
    EXPECT_EQ(r.parent(1), 2u);
    EXPECT_EQ(r.parent(2), 0u);
    EXPECT_EQ(r.parent(3), kNone);
    graph_delete(g);
}

// Containers that cannot take the results and sources that are no vertex are refused before
// anything is written, on every store and with or without a log.
TEST(GraphShortestPaths, ShortContainersEmptyEntriesAndMissingSourcesAreRefused) {
    // Three slots, the middle one a hole, in a table of at most five.
    struct Containers {
        // Results are indexed by identifier, so the length needed is that of the table (3), not
        // the number of live vertices (2). short_one and small have size 2 to tell the two apart:
        // they would fit the live vertices but not slot 2.
        gt::OneSource full{3}, short_one{2}, empty{0}, holed{3};
        gt::AllPairs square{3}, small{2}, holed_square{3};
        Containers() {
            // Entry 1 belongs to the removed vertex, which can never receive a distance; the
            // missing double is still a reason to refuse. The cell taken from holed_square is the
            // last one, so a check that stops early would miss it.
            holed.distances->data[1] = nullptr;
            holed_square.distances->data[8] = nullptr;  // cell (2, 2)
        }
    };
    struct Case {
        const char *name;
        // Returns the call's status. The lambdas for Dijkstra and Floyd-Warshall, which have none,
        // return a constant -1 so that the loop below can test each row in the same way.
        std::function<int32_t(graph_t, Containers &)> call;
    };
    const std::vector<Case> cases = {
        {"dijkstra source at the table length",
         [](graph_t g, Containers &c) {
             // Identifier 3 is below the graph's maximum of 5 but equals the length of the table,
             // so the bound that counts is the slots in use and not the capacity.
             graph_dijkstra(g, 3, c.full.distances, c.full.parents);
             return -1;
         }},
        {"dijkstra source a hole",
         [](graph_t g, Containers &c) {
             graph_dijkstra(g, 1, c.full.distances, c.full.parents);
             return -1;
         }},
        {"dijkstra short distances",
         [](graph_t g, Containers &c) {
             graph_dijkstra(g, 0, c.short_one.distances, c.full.parents);
             return -1;
         }},
        {"dijkstra empty distances",
         [](graph_t g, Containers &c) {
             graph_dijkstra(g, 0, c.empty.distances, c.full.parents);
             return -1;
         }},
        {"dijkstra short parents",
         [](graph_t g, Containers &c) {
             graph_dijkstra(g, 0, c.full.distances, c.short_one.parents);
             return -1;
         }},
        {"dijkstra distance entry without a double",
         [](graph_t g, Containers &c) {
             graph_dijkstra(g, 0, c.holed.distances, c.holed.parents);
             return -1;
         }},
        {"bellman-ford source at the table length",
         [](graph_t g, Containers &c) {
             return graph_bellman_ford(g, 3, c.full.distances, c.full.parents);
         }},
        {"bellman-ford source a hole",
         [](graph_t g, Containers &c) {
             return graph_bellman_ford(g, 1, c.full.distances, c.full.parents);
         }},
        {"bellman-ford short distances",
         [](graph_t g, Containers &c) {
             return graph_bellman_ford(g, 0, c.short_one.distances, c.full.parents);
         }},
        {"bellman-ford empty parents",
         [](graph_t g, Containers &c) {
             return graph_bellman_ford(g, 0, c.full.distances, c.empty.parents);
         }},
        {"bellman-ford distance entry without a double",
         [](graph_t g, Containers &c) {
             return graph_bellman_ford(g, 0, c.holed.distances, c.holed.parents);
         }},
        {"floyd small distances",
         [](graph_t g, Containers &c) {
             graph_floyd_warshall(g, c.small.distances, c.square.parents);
             return -1;
         }},
        {"floyd small parents",
         [](graph_t g, Containers &c) {
             graph_floyd_warshall(g, c.square.distances, c.small.parents);
             return -1;
         }},
        {"floyd cell without a double",
         [](graph_t g, Containers &c) {
             graph_floyd_warshall(g, c.holed_square.distances, c.holed_square.parents);
             return -1;
         }},
        {"johnson small distances",
         [](graph_t g, Containers &c) {
             return graph_johnson(g, c.small.distances, c.square.parents);
         }},
        {"johnson small parents",
         [](graph_t g, Containers &c) {
             return graph_johnson(g, c.square.distances, c.small.parents);
         }},
        {"johnson cell without a double",
         [](graph_t g, Containers &c) {
             return graph_johnson(g, c.holed_square.distances, c.holed_square.parents);
         }},
    };
    // Looks for the values the containers start with: -1.0 in the distances, 12345 in the parents
    // of a single source, null in the parent cells of a matrix. Distances are read from the
    // backing values and not through the container's pointers, some of which are null here.
    auto untouched = [](const Containers &c) {
        for (const gt::OneSource *one : {&c.full, &c.short_one, &c.empty, &c.holed}) {
            for (double v : one->values)
                if (v != -1.0) return false;
            // Runs to the vector's own size, so the short and the empty containers go through the
            // same loop.
            for (int32_t i = 0; i < one->parents->size; ++i)
                if (one->parent(static_cast<uint32_t>(i)) != 12345) return false;
        }
        for (const gt::AllPairs *all : {&c.square, &c.small, &c.holed_square}) {
            for (double v : all->values)
                if (v != -1.0) return false;
            for (uint32_t k = 0; k < all->n * all->n; ++k)
                if (all->parents->data[k] != nullptr) return false;
        }
        return true;
    };
    gt::on_each_store_with_and_without_log(
        [&](graph_implementation_t store, vt::LogCapture *log, const std::string &where) {
            // The arcs 0 -> 2 and 2 -> 0 cost 1 and -1 and form a cycle of total 0. It is not
            // negative, so Bellman-Ford and Johnson have no cycle to blame for a -1. The maximum
            // of 5 leaves room for Johnson's extra vertex, which rules out a full table as well.
            graph_t g = gt::make_graph_on(store, 3, {{0, 2, 1}, {2, 0, -1}}, 5);
            // Slot 1 becomes a hole while slot 2 stays in use, so the table keeps its length of 3.
            // Removal hands the vertex back to the caller, who must delete it.
            vertex_delete(graph_remove_vertex(g, 1));
            for (const Case &c : cases) {
                // Fresh containers for each case, so a write made by one call cannot be charged to
                // another.
                Containers containers;
                if (log != nullptr) log->clear();
                // Starts at 0, the success value, so the -1 expected below has to come from the
                // call.
                int32_t result = 0;
                EXPECT_EQ(vt::errno_after([&] { result = c.call(g, containers); }), INVALID_INPUT)
                    << where << ": " << c.name;
                EXPECT_EQ(result, -1) << where << ": " << c.name;
                EXPECT_TRUE(untouched(containers)) << where << ": " << c.name;
                if (log != nullptr) {
                    EXPECT_EQ(log->report_modules(), std::vector<std::string>{"src/graph"})
                        << where << ": " << c.name;
                }
            }
            // The two vertices left after the removal. Johnson works with an auxiliary vertex, and
            // a refused run must not leave it in the graph.
            EXPECT_EQ(graph_get_size(g), 2u) << where;
            graph_delete(g);
        });
}

TEST(GraphDijkstra, ANegativeCostIsRefusedWithNothingWritten) {
    // 1 is settled at distance 1 before 2 (distance 5) could lower it through a negative edge;
    // and 0 -> 1 alone costs -1. Both are refused from the graph module once the search is
    // over, with the caller's vectors untouched; a negative cost out of a vertex the search
    // does not reach is no refusal.
    struct Case {
        // Arcs of a graph of three vertices searched from 0, and the code the search must end
        // with. Both accepted rows give the same distances, 0, 1 and unreached, so one expectation
        // serves them.
        std::vector<Arc> arcs;
        int code;
    };
    const std::vector<Case> cases = {
        {{{0, 1, 1}, {0, 2, 5}, {2, 1, -10}}, INVALID_INPUT},
        {{{0, 1, -1}}, INVALID_INPUT},
        {{{0, 1, 1}, {2, 1, -1}}, NOT_EXCEPTION},
        {{{0, 1, 1}, {1, 1, -1}}, NOT_EXCEPTION},  // a self-loop is never used
    };
    gt::on_each_store_with_and_without_log(
        [&](graph_implementation_t store, vt::LogCapture *log, const std::string &where) {
            for (const Case &c : cases) {
                graph_t g = gt::make_graph_on(store, 3, c.arcs);
                gt::OneSource r(3);
                if (log != nullptr) log->clear();
                EXPECT_EQ(vt::errno_after([&] { graph_dijkstra(g, 0, r.distances, r.parents); }),
                          c.code)
                    << where;
                if (c.code != NOT_EXCEPTION) {
                    // In the first row vertex 1 already has a distance when the negative edge
                    // turns up, so the search must keep its results apart from the caller's
                    // vectors until it knows that it will succeed.
                    EXPECT_EQ(r.values, (std::vector<double>(3, -1.0))) << where;
                    EXPECT_EQ(r.parent(1), 12345u) << where;
                    if (log != nullptr) {
                        EXPECT_EQ(log->report_modules(), std::vector<std::string>{"src/graph"})
                            << where;
                        // The report comes after the search's enumerations.
                        EXPECT_NE(log->lines().back().find("assertion failed"), std::string::npos)
                            << where;
                    }
                } else {
                    EXPECT_EQ(r.values, (std::vector<double>{0, 1, kInf})) << where;
                    EXPECT_EQ(r.parent(1), 0u) << where;
                }
                graph_delete(g);
            }
        });
}

TEST(GraphDijkstra, ARefusedSearchWritesTheTraceLinesOfTheSameSearch) {
    // With 0 -> 1 costing -1 or 1 the vertices leave the heap in the same order, so the refused
    // search writes the lines of the accepted one, and then its report.
    for (graph_implementation_t store :
         {graph_matrix_get_implementation(), graph_list_get_implementation()}) {
        // The edge 0 -> 1 is the one that causes the refusal. Vertex 2 lies behind it, so the
        // search must carry on past the negative cost for the two traces to agree.
        graph_t g = gt::make_graph_on(store, 3, {{0, 1, -1}, {1, 2, 2}});
        gt::OneSource r(3);
        vt::LogCapture log;
        graph_dijkstra(g, 0, r.distances, r.parents);
        // Copied before the log is cleared for the second run.
        const auto refused = log.traces();
        EXPECT_EQ(log.reports(), 1);
        // The cost is changed in the stored edge instead of in a new graph, and r is used again,
        // so any addresses in the trace lines are the same in both runs and the lines can be
        // compared as text.
        edge_set_cost(graph_get_edge(g, 0, 1), 1);
        log.clear();
        graph_dijkstra(g, 0, r.distances, r.parents);
        EXPECT_EQ(log.reports(), 0);
        EXPECT_EQ(refused, log.traces());
        EXPECT_EQ(r.values, (std::vector<double>{0, 1, 3}));
        graph_delete(g);
    }
}

TEST(GraphDijkstra, MatchesBoostOnRandomGraphs) {
    std::mt19937 rng(11);
    for (int round = 0; round < 50; ++round) {
        // From 1 to 40 vertices. A single vertex is a case of its own: the source is then the
        // whole graph.
        const uint32_t n = 1 + rng() % 40;
        const auto arcs = gt::random_arcs(rng, n, 0.15, 0, 20);
        graph_t g = gt::make_graph(n, arcs);
        const uint32_t s = rng() % n;
        gt::OneSource r(n);
        graph_dijkstra(g, s, r.distances, r.parents);
        EXPECT_EQ(r.values, boost_dijkstra(n, arcs, s));
        // The parents are not compared with Boost's, because among paths of equal length either
        // library may pick a different one. Being tight is what any right choice has in common.
        expect_tight_parents(n, arcs, s, r);
        graph_delete(g);
    }
}

// Dijkstra as a textbook writes it: n times, the untaken vertex of least (distance,
// identifier) is taken and its arcs relaxed; unreached vertices relax nothing.
struct ModelPaths {
    // Indexed by vertex: kInf and kNone mark a vertex without a path, and the source has distance
    // 0 and parent kNone.
    std::vector<double> distance;
    std::vector<uint32_t> parent;
};
ModelPaths model_dijkstra(uint32_t n, const std::vector<Arc> &arcs, uint32_t s) {
    ModelPaths m{std::vector<double>(n, kInf), std::vector<uint32_t>(n, kNone)};
    std::vector<bool> taken(n, false);
    m.distance[s] = 0;
    for (uint32_t step = 0; step < n; ++step) {
        // kNone means that no candidate has been seen yet, so the first untaken vertex is accepted
        // even at kInf. Each of the n steps takes one vertex, so one is left to find each time.
        // The strict < keeps the lower identifier on a tie: with 3 and 5 both at distance 2,
        // vertex 3 goes first.
        uint32_t u = kNone;
        for (uint32_t v = 0; v < n; ++v)
            if (!taken[v] && (u == kNone || m.distance[v] < m.distance[u])) u = v;
        taken[u] = true;
        // The remaining vertices are unreached too, but they are still taken one by one. Relaxing
        // from here would add a cost to kInf and could give a vertex without a path a distance.
        if (m.distance[u] == kInf) continue;
        for (const Arc &a : arcs) {
            // Only a strictly shorter path replaces a parent, so among equal paths the one found
            // first stays. If 1 and 2 are both at distance 1 and each has an arc of cost 1 to 3,
            // vertex 1 is taken first and remains the parent of 3.
            if (a.from != u || a.to == u || !(m.distance[a.to] > m.distance[u] + a.cost)) continue;
            m.distance[a.to] = m.distance[u] + a.cost;
            m.parent[a.to] = u;
        }
    }
    return m;
}

TEST(GraphDijkstra, ParentsAmongEqualPathsAreTheModelsOnEveryStore) {
    // Costs 0 to 2 (some of them negative zero) make many shortest paths of equal length: the
    // parent each vertex gets depends on the order in which equal distances leave the heap.
    gt::on_each_store_with_and_without_log([](graph_implementation_t store, vt::LogCapture *,
                                              const std::string &where) {
        // Seeded inside the callback, so each store, with and without a log, is given the same
        // sequence of graphs.
        std::mt19937 rng(31);
        for (int round = 0; round < 60; ++round) {
            // Mostly up to 30 vertices, with up to 200 in each tenth round so that many equal
            // distances wait in the heap at once. The sparse rounds below leave many vertices
            // unreached.
            const uint32_t n = 1 + rng() % (round % 10 == 0 ? 200 : 30);
            auto arcs = gt::random_arcs(rng, n, round % 3 == 0 ? 0.02 : 0.2, 0, 2);
            // Negative zero compares equal to zero but has another bit pattern. It must neither
            // count as a negative cost nor win a tie, which an ordering by bits instead of by
            // value would get wrong.
            for (Arc &a : arcs)
                if (a.cost == 0 && rng() % 2 == 0) a.cost = -0.0;
            graph_t g = gt::make_graph_on(store, n, arcs);
            const uint32_t s = rng() % n;
            gt::OneSource r(n);
            graph_dijkstra(g, s, r.distances, r.parents);
            const ModelPaths want = model_dijkstra(n, arcs, s);
            EXPECT_EQ(r.values, want.distance) << where << ", round " << round;
            for (uint32_t v = 0; v < n; ++v)
                EXPECT_EQ(r.parent(v), want.parent[v]) << where << ", round " << round << ": " << v;
            graph_delete(g);
        }
    });
}

TEST(GraphBellmanFord, DocumentedExamples) {
    // The cycle 1 -> 2 -> 1 costs -3 + 1 = -2 and is reachable from 0. Bellman-Ford treats that as
    // an answer and not as misuse: it returns -1 and leaves the error code at NOT_EXCEPTION.
    // Callers need both to tell a cycle from a refusal.
    graph_t g = gt::make_graph(3, {{0, 1, 1}, {1, 2, -3}, {2, 1, 1}});
    gt::OneSource r(3);
    EXPECT_EQ(
        vt::errno_after([&] { EXPECT_EQ(graph_bellman_ford(g, 0, r.distances, r.parents), -1); }),
        NOT_EXCEPTION);
    graph_delete(g);

    // Vertex 2 gets 2 - 1 = 1 through 1, a distance below that of its own parent, which a negative
    // edge allows. Vertex 3 has no arcs.
    g = gt::make_graph(4, {{0, 1, 2}, {1, 2, -1}});
    gt::OneSource s(4);
    EXPECT_EQ(graph_bellman_ford(g, 0, s.distances, s.parents), 0);
    EXPECT_EQ(s.values, (std::vector<double>{0, 2, 1, kInf}));
    EXPECT_EQ(s.parent(3), kNone);
    graph_delete(g);

    // An empty table has no vertex to start from.
    g = gt::make_graph(0, {});
    // One entry although the graph has no vertices, so the refusal is about source 0 and not about
    // an empty vector.
    gt::OneSource e(1);
    EXPECT_EQ(
        vt::errno_after([&] { EXPECT_EQ(graph_bellman_ford(g, 0, e.distances, e.parents), -1); }),
        INVALID_INPUT);
    EXPECT_EQ(e.values[0], -1.0);
    graph_delete(g);
}

TEST(GraphBellmanFord, MatchesBoostIncludingNegativeCycles) {
    std::mt19937 rng(12);
    int negative = 0;
    for (int round = 0; round < 80; ++round) {
        const uint32_t n = 1 + rng() % 25;
        const auto arcs = gt::random_arcs(rng, n, 0.12, -4, 20);
        graph_t g = gt::make_graph(n, arcs);
        const uint32_t s = rng() % n;
        gt::OneSource r(n);
        const int32_t result = graph_bellman_ford(g, s, r.distances, r.parents);
        Boost b = to_boost(n, arcs);
        // Called without a root vertex, Boost's Bellman-Ford leaves the distance map as it finds
        // it, so the caller has to set the source to 0 and the rest to Boost's infinity first.
        std::vector<double> d(n, std::numeric_limits<double>::max());
        d[s] = 0;
        const bool ok = boost::bellman_ford_shortest_paths(
            b, n, boost::weight_map(boost::get(boost::edge_weight, b)).distance_map(d.data()));
        // Infinity plus a finite cost stays infinity, so, as in Boost, only negative cycles
        // reachable from the source are found.
        EXPECT_EQ(result == -1, !ok);
        if (ok) {
            // d is not translated as in boost_dijkstra, so the comparison also relies on kInf
            // being the very value Boost was seeded with. Giving the library another infinity
            // would break this line for graphs with unreached vertices.
            EXPECT_EQ(r.values, d);
        } else {
            ++negative;
        }
        graph_delete(g);
    }
    // Guards the generator: if a change of seed, density or costs made negative cycles rare, the
    // test would still pass while hardly trying that branch.
    EXPECT_GT(negative, 5);
}

TEST(GraphFloydWarshall, DocumentedExamples) {
    // The self-loop of cost -5 would be a negative cycle if it were used. It is ignored, so the
    // distance from 0 to itself stays 0 and the path 0 -> 1 -> 2 costs 2.
    graph_t g = gt::make_graph(3, {{0, 1, 1}, {1, 2, 1}, {0, 0, -5}});
    gt::AllPairs r(3);
    graph_floyd_warshall(g, r.distances, r.parents);
    EXPECT_EQ(r.distance(0, 0), 0.0);
    EXPECT_EQ(r.distance(0, 2), 2.0);
    // Rows are sources: the cell holds the vertex before 2 on the path from 0, not the first step
    // of that path.
    EXPECT_EQ(r.parent(0, 2), 1u);
    EXPECT_EQ(r.parent(0, 1), 0u);
    EXPECT_EQ(r.parent(0, 0), kNone);
    EXPECT_EQ(r.distance(2, 0), kInf);
    EXPECT_EQ(r.parent(2, 0), kNone);
    graph_delete(g);
}

TEST(GraphAllPairs, FloydWarshallAndJohnsonMatchBoost) {
    std::mt19937 rng(13);
    int checked = 0;
    for (int round = 0; round < 60; ++round) {
        const uint32_t n = 1 + rng() % 18;
        const auto arcs = gt::random_arcs(rng, n, 0.2, -3, 15);
        // A maximum of n + 1 leaves the one free slot Johnson needs for its auxiliary vertex.
        graph_t g = gt::make_graph(n, arcs, n + 1);
        Boost b = to_boost(n, arcs);
        std::vector<std::vector<double>> expected(n, std::vector<double>(n));
        const double big = std::numeric_limits<double>::max();
        // Returns false on a negative cycle, and the contents of expected are then no reference.
        // Boost needs no spare vertex from us, as it works on a graph of its own.
        const bool ok = boost::johnson_all_pairs_shortest_paths(
            b, expected, boost::distance_inf(big).distance_zero(0.0));
        gt::AllPairs fw(n), jo(n);
        // Johnson leaves its vertex's slot as a hole at the end of the table, which the
        // matrices of a later call must cover: Floyd-Warshall runs first.
        graph_floyd_warshall(g, fw.distances, fw.parents);
        // The dimension counts edges, so comparing it after the run shows whether the auxiliary
        // vertex's edges are gone again. Costs are checked as well, because Johnson's method works
        // with reweighted ones. These checks come before the test of ok, so they also cover the
        // runs that end on a negative cycle.
        const uint32_t dimension = graph_get_dimension(g);
        const int32_t result = graph_johnson(g, jo.distances, jo.parents);
        EXPECT_EQ(result == 0, ok);
        EXPECT_EQ(graph_get_size(g), n);
        EXPECT_EQ(graph_get_dimension(g), dimension);
        for (const Arc &a : arcs) EXPECT_EQ(graph_get_edge(g, a.from, a.to)->cost, a.cost);
        if (!ok) {
            graph_delete(g);
            continue;
        }
        ++checked;
        for (uint32_t i = 0; i < n; ++i) {
            for (uint32_t j = 0; j < n; ++j) {
                // Boost was told to use big for pairs without a path; the library's results use
                // kInf.
                const double want = expected[i][j] == big ? kInf : expected[i][j];
                EXPECT_EQ(fw.distance(i, j), want) << i << "," << j;
                if (want != kInf) {
                    EXPECT_EQ(jo.distance(i, j), want) << i << "," << j;
                }
            }
        }
        graph_delete(g);
    }
    // Rounds with a negative cycle skip the comparison, so this demands that enough of the 60
    // really compared distances.
    EXPECT_GT(checked, 20);
}

TEST(GraphJohnson, FullTableIsReportedTwiceAndChangesNothing) {
    // No spare maximum is given, and the two vertices fill the table. Johnson cannot add its
    // auxiliary vertex and fails with FULL before any search, leaving both vertices and the single
    // edge as they were.
    graph_t g = gt::make_graph(2, {{0, 1, -1}});
    gt::AllPairs r(2);
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(graph_johnson(g, r.distances, r.parents), -1); }),
              FULL);
    EXPECT_EQ(log.report_modules(), (std::vector<std::string>{"src/graph", "src/graph"}));
    EXPECT_EQ(graph_get_size(g), 2u);
    EXPECT_EQ(graph_get_dimension(g), 1u);
    EXPECT_EQ(r.distance(0, 1), -1.0);
    graph_delete(g);
}

TEST(GraphJohnson, CellsPastTheVerticesAreLeftAlone) {
    // Matrices sized for the graph's maximum: the auxiliary vertex takes slot 3 for the run,
    // but only the cells of the three vertices are results.
    graph_t g = gt::make_graph(3, {{0, 1, 2}, {1, 2, -1}}, 5);
    gt::AllPairs r(5);
    // Parent cells start as null, so they are filled with the key of 77, an identifier no vertex
    // here has. A cell that was cleared can then be told from one that was left alone.
    for (uint32_t c = 0; c < 25; ++c) r.parents->data[c] = gt::id_key(77);
    ASSERT_EQ(graph_johnson(g, r.distances, r.parents), 0);
    // The path 0 -> 1 -> 2 costs 2 - 1 = 1 and ends through vertex 1. The matrix is 5 wide while
    // the results cover 3, so cells must be placed by the matrix's own width.
    EXPECT_EQ(r.distance(0, 2), 1.0);
    EXPECT_EQ(r.parent(0, 2), 1u);
    EXPECT_EQ(r.distance(2, 0), kInf);
    for (uint32_t i = 0; i < 5; ++i) {
        for (uint32_t j = 0; j < 5; ++j) {
            // Skips the 3 by 3 block of results. Row and column 3 matter most: they are the
            // auxiliary vertex's, and its distances must not reach the caller.
            if (i < 3 && j < 3) continue;
            EXPECT_EQ(r.distance(i, j), -1.0) << i << "," << j;
            EXPECT_EQ(r.parent(i, j), 77u) << i << "," << j;
        }
    }
    graph_delete(g);
}

TEST(GraphJohnson, NegativeCycleIsReportedAndTheGraphRestored) {
    // Room for a fourth vertex, so the run gets past adding its own and fails on the cycle 1 -> 2
    // -> 1, which costs -2. Unlike Bellman-Ford, Johnson reports this as INVALID_INPUT.
    graph_t g = gt::make_graph(3, {{0, 1, 1}, {1, 2, -3}, {2, 1, 1}}, 4);
    gt::AllPairs r(3);
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(graph_johnson(g, r.distances, r.parents), -1); }),
              INVALID_INPUT);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/graph"});
    // Three vertices and three edges, as built: the auxiliary vertex and its edges have to be
    // taken out on the failing path too.
    EXPECT_EQ(graph_get_size(g), 3u);
    EXPECT_EQ(graph_get_dimension(g), 3u);
    graph_delete(g);
}

TEST(GraphShortestPaths, AnUnreachedVertexIsNoRelaxationsSource) {
    // Vertex 1 is not reached from 0; its edge to 2 costs -1e300, and infinity - 1e300 is finite.
    const std::vector<Arc> arcs = {{1, 2, -1e300}};
    gt::on_each_store_with_and_without_log(
        [&](graph_implementation_t store, vt::LogCapture *, const std::string &where) {
            graph_t g = gt::make_graph_on(store, 3, arcs, 4);  // room for Johnson's vertex
            gt::OneSource dijkstra(3), bellman_ford(3);
            graph_dijkstra(g, 0, dijkstra.distances, dijkstra.parents);
            EXPECT_EQ(graph_bellman_ford(g, 0, bellman_ford.distances, bellman_ford.parents), 0)
                << where;
            // Relaxing 1 -> 2 from the infinity of vertex 1 would give 2 a finite distance and the
            // parent 1. Neither may happen when the search starts at 0.
            for (const gt::OneSource *r : {&dijkstra, &bellman_ford}) {
                EXPECT_EQ(r->values, (std::vector<double>{0, kInf, kInf})) << where;
                for (uint32_t v = 0; v < 3; ++v) EXPECT_EQ(r->parent(v), kNone) << where << v;
            }
            gt::AllPairs floyd(3), johnson(3);
            graph_floyd_warshall(g, floyd.distances, floyd.parents);
            EXPECT_EQ(graph_johnson(g, johnson.distances, johnson.parents), 0) << where;
            for (const gt::AllPairs *r : {&floyd, &johnson}) {
                EXPECT_EQ(r->distance(0, 2), kInf) << where;
                EXPECT_EQ(r->parent(0, 2), kNone) << where;
                // The same edge does count when 1 itself is the source, so the all-pairs methods
                // cannot simply ignore it: row 0 must stay infinite while row 1 holds the cost.
                EXPECT_EQ(r->distance(1, 2), -1e300) << where;
                EXPECT_EQ(r->parent(1, 2), 1u) << where;
            }
            graph_delete(g);
        });
}

TEST(GraphShortestPaths, HugeNegativeCostsOfUnreachedVerticesMatchBoost) {
    // A part reached from the source with costs in [0, 20], and a part it cannot reach whose
    // edges (acyclic among themselves, and into the first part) cost -2^996: infinity plus that
    // is finite. The distances from the source are exact integers either way.
    std::mt19937 rng(15);
    const double huge = -std::ldexp(1.0, 996);
    for (int round = 0; round < 60; ++round) {
        // reached lies between 1 and n - 1, so neither part is empty.
        const uint32_t n = 2 + rng() % 30, reached = 1 + rng() % (n - 1);
        std::vector<uint32_t> id(n);
        for (uint32_t v = 0; v < n; ++v) id[v] = v;
        // Positions below reached form the first part. Shuffling the identifiers mixes the two
        // parts in the table, so the result cannot depend on the unreached vertices coming last.
        std::shuffle(id.begin(), id.end(), rng);
        std::bernoulli_distribution keep(0.15);
        std::vector<Arc> arcs;
        for (uint32_t i = 0; i < n; ++i) {
            for (uint32_t j = 0; j < n; ++j) {
                if (i == j || !keep(rng)) continue;
                if (i < reached && j < reached) {
                    arcs.push_back({id[i], id[j], static_cast<double>(rng() % 21)});
                } else if (i >= reached && (j < reached || i < j)) {
                    arcs.push_back({id[i], id[j], huge});
                }
            }
        }
        const uint32_t s = id[rng() % reached];
        const std::string where = "round " + std::to_string(round);
        graph_t g = gt::make_graph(n, arcs);
        // Boost's Dijkstra rejects a negative edge only when it examines it, and it never examines
        // edges out of vertices it does not reach, so it can serve as the reference here.
        const std::vector<double> want = boost_dijkstra(n, arcs, s);
        gt::OneSource dijkstra(n), bellman_ford(n);
        graph_dijkstra(g, s, dijkstra.distances, dijkstra.parents);
        EXPECT_EQ(dijkstra.values, want) << where;
        expect_tight_parents(n, arcs, s, dijkstra);
        Boost b = to_boost(n, arcs);
        std::vector<double> d(n, std::numeric_limits<double>::max());
        d[s] = 0;
        ASSERT_TRUE(boost::bellman_ford_shortest_paths(
            b, n, boost::weight_map(boost::get(boost::edge_weight, b)).distance_map(d.data())));
        // The two references must agree with each other before the library is held to them.
        EXPECT_EQ(d, want) << where;
        EXPECT_EQ(graph_bellman_ford(g, s, bellman_ford.distances, bellman_ford.parents), 0)
            << where;
        EXPECT_EQ(bellman_ford.values, want) << where;
        expect_tight_parents(n, arcs, s, bellman_ford);
        gt::AllPairs floyd(n);
        graph_floyd_warshall(g, floyd.distances, floyd.parents);
        // Only the row of s has a reference; rows that start in the second part add up huge costs
        // and are not compared.
        for (uint32_t v = 0; v < n; ++v) EXPECT_EQ(floyd.distance(s, v), want[v]) << where << v;
        graph_delete(g);
    }
}

TEST(GraphShortestPaths, SameResultsWithALogStreamAttached) {
    // With a stream attached every cell access goes through the accessors that trace it.
    std::mt19937 rng(14);
    for (int round = 0; round < 10; ++round) {
        const uint32_t n = 2 + rng() % 8;
        const auto arcs = gt::random_arcs(rng, n, 0.3, -2, 9);
        graph_t g = gt::make_graph(n, arcs);
        gt::AllPairs quiet(n), traced(n);
        gt::OneSource quiet_one(n), traced_one(n);
        graph_floyd_warshall(g, quiet.distances, quiet.parents);
        // Costs from -2 may close a negative cycle. That is no obstacle, as the test only asks for
        // the same verdict and the same values twice, not for a particular answer.
        const int32_t quiet_result =
            graph_bellman_ford(g, 0, quiet_one.distances, quiet_one.parents);
        {
            // The log lives for this block only, so it is detached before the results are compared
            // and the graph is deleted.
            vt::LogCapture log;
            graph_floyd_warshall(g, traced.distances, traced.parents);
            EXPECT_EQ(graph_bellman_ford(g, 0, traced_one.distances, traced_one.parents),
                      quiet_result);
            const auto traces = log.traces();
            EXPECT_EQ(traces.front().rfind("[logger] [graph floyd warshall] graph ", 0), 0u);
            // More than n * n reads means that cells are read again after a first pass over the
            // matrix, so the main loop is traced and not just the set-up.
            EXPECT_GT(std::count_if(traces.begin(), traces.end(),
                                    [](const std::string &line) {
                                        return line.rfind("[logger] [matrix get key at]", 0) == 0;
                                    }),
                      static_cast<long>(n * n));
        }
        EXPECT_EQ(traced.values, quiet.values);
        EXPECT_EQ(traced_one.values, quiet_one.values);
        for (uint32_t i = 0; i < n; ++i)
            for (uint32_t j = 0; j < n; ++j) EXPECT_EQ(traced.parent(i, j), quiet.parent(i, j));
        graph_delete(g);
    }
}

TEST(GraphShortestPaths, AllocationFailuresLeakNothingAndRestoreJohnsonsGraph) {
    VT_REQUIRE_INJECTOR();
    // The maximum of 5 gives Johnson its spare slot, so its runs get as far as the allocations
    // behind it. The edge of cost -1 gives it something to reweight and Dijkstra something to
    // refuse.
    graph_t g = gt::make_graph(4, {{0, 1, 2}, {1, 2, -1}, {2, 3, 4}, {0, 3, 9}}, 5);
    gt::OneSource one(4);
    gt::AllPairs all(4);
    const std::vector<std::function<void()>> calls = {
        [&] { graph_dijkstra(g, 0, one.distances, one.parents); },
        [&] { graph_bellman_ford(g, 0, one.distances, one.parents); },
        [&] { graph_floyd_warshall(g, all.distances, all.parents); },
        [&] { graph_johnson(g, all.distances, all.parents); }};
    // A store may keep an index it builds at the first query that needs it (the adjacency
    // lists do): one run of each call first, so that only what a call leaves behind counts.
    for (const auto &call : calls) call();
    const long before = vt::library_live_blocks();
    for (const auto &call : calls) {
        // The body runs again for each allocation made to fail. What the call returns is not
        // looked at; what counts is that the graph has its 4 vertices, 4 edges and original cost
        // each time, and that no block is left over. Checking inside the loop ties a leak to the
        // failure that caused it.
        vt::for_each_allocation_failure([&](int) {
            call();
            EXPECT_EQ(graph_get_size(g), 4u);
            EXPECT_EQ(graph_get_dimension(g), 4u);
            EXPECT_EQ(graph_get_edge(g, 1, 2)->cost, -1.0);
            EXPECT_EQ(vt::library_live_blocks(), before);
        });
    }
    graph_delete(g);
}

}  // namespace
