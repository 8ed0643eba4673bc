// Connectivity: topological order, connected and strongly connected components, two-colouring
// and diameter, against the documented examples, Boost.Graph and small models.
#include <gtest/gtest.h>

// Boost.Graph's own iterators trip this warning inside its headers.
#if defined(__GNUC__) && !defined(__clang__)  // a GCC warning; clang has no such group
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/bipartite.hpp>
#include <boost/graph/connected_components.hpp>
#include <boost/graph/strong_components.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "graph_algorithms_support.h"
#include "support.h"

namespace {

using gt::Arc;
using gt::kNone;
using Groups = std::vector<std::vector<uint32_t>>;

using BoostDirected = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS>;
using BoostUndirected = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS>;

// Groups as a canonical set of sorted groups.
std::vector<std::vector<uint32_t>> canonical(Groups groups) {
    // Members are sorted before the groups because the outer sort compares groups element by
    // element: {{2}, {1, 0}} becomes {{0, 1}, {2}}, while sorting the groups first could give two
    // orders for the same partition.
    for (auto &g : groups) std::sort(g.begin(), g.end());
    std::sort(groups.begin(), groups.end());
    return groups;
}

// Groups from a component map (vertex -> component number).
Groups from_component_map(const std::vector<int> &component) {
    // The component numbers serve only to gather the members and are then dropped, so two
    // numberings of the same partition compare equal: the map {1, 0, 1} gives {{0, 2}, {1}}, and
    // so does {0, 1, 0}.
    std::map<int, std::vector<uint32_t>> by;
    for (uint32_t v = 0; v < component.size(); ++v) by[component[v]].push_back(v);
    Groups out;
    for (auto &[c, members] : by) out.push_back(members);
    return canonical(out);
}

linked_list_t fresh() {
    return linked_list_new();
}

TEST(GraphConnectivity, Refusals) {
    // One graph and one list serve all the cases, each of which passes null for a single argument
    // and keeps the others valid, so the refusal can only come from that argument.
    graph_t g = gt::make_graph(1, {});
    linked_list_t l = fresh();
    uint32_t a = 0, b = 0;
    struct Case {
        const char *name;
        std::function<void()> call;
    };
    const std::vector<Case> cases = {
        {"topological null graph", [&] { EXPECT_EQ(graph_topological_sort(nullptr, l), -1); }},
        {"topological null list", [&] { EXPECT_EQ(graph_topological_sort(g, nullptr), -1); }},
        {"components null graph", [&] { graph_connected_components(nullptr, l, 0); }},
        {"components null list", [&] { graph_connected_components(g, nullptr, 0); }},
        {"strong null graph", [&] { graph_strongly_connected_components(nullptr, l); }},
        {"strong null list", [&] { graph_strongly_connected_components(g, nullptr); }},
        {"bipartite null graph", [&] { EXPECT_EQ(graph_bipartite(nullptr, l, l), -1); }},
        {"bipartite null first", [&] { EXPECT_EQ(graph_bipartite(g, nullptr, l), -1); }},
        {"bipartite null second", [&] { EXPECT_EQ(graph_bipartite(g, l, nullptr), -1); }},
        {"diameter null graph", [&] { EXPECT_EQ(graph_diameter(nullptr, &a, &b), kNone); }},
        {"diameter null first", [&] { EXPECT_EQ(graph_diameter(g, nullptr, &b), kNone); }},
        {"diameter null second", [&] { EXPECT_EQ(graph_diameter(g, &a, nullptr), kNone); }},
    };
    for (const Case &c : cases) {
        // A new capture for each case keeps the reports of earlier cases out; comparing with a
        // one-element vector also demands exactly one report for each refused call.
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(c.call), NULL_POINTER) << c.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/graph"}) << c.name;
    }
    // The list was the valid argument in several refused calls, and none of them may have added to
    // it.
    EXPECT_EQ(l->size, 0);
    linked_list_delete(l);
    graph_delete(g);
}

TEST(GraphTopologicalSort, DocumentedExamples) {
    struct Case {
        uint32_t n;
        std::vector<Arc> arcs;
        // The expected return value: 0 when all vertices could be ordered, -1 when a cycle
        // prevents it.
        int8_t result;
        std::vector<uint32_t> order;
    };
    // With a cycle the list keeps what could be placed. In the third case vertex 0 waits on its
    // own loop and only 1 comes out; in the fourth both vertices wait on each other and the list
    // stays empty. An empty graph is a success with an empty order.
    const std::vector<Case> cases = {
        {2, {{1, 0, 1}}, 0, {1, 0}},
        {3, {{0, 1, 1}, {1, 2, 1}}, 0, {0, 1, 2}},
        {2, {{0, 0, 1}}, -1, {1}},
        {2, {{0, 1, 1}, {1, 0, 1}}, -1, {}},
        {0, {}, 0, {}},
    };
    for (const Case &c : cases) {
        graph_t g = gt::make_graph(c.n, c.arcs);
        linked_list_t order = fresh();
        // The error code must stay clear for the cyclic graphs too: a cycle is told by the return
        // value alone, unlike a null argument.
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(graph_topological_sort(g, order), c.result); }),
                  NOT_EXCEPTION);
        EXPECT_EQ(gt::ids(order), c.order);
        linked_list_delete(order);
        graph_delete(g);
    }
}

TEST(GraphTopologicalSort, SuccessResetsTheMarksWithATraceLine) {
    graph_t g = gt::make_graph(2, {{1, 0, 1}});
    linked_list_t order = fresh();
    vt::LogCapture log;
    graph_topological_sort(g, order);
    // Searching backwards from position 0 is a prefix test: it yields 0 only if the line begins
    // with this text, so whatever follows it is left open. Only the last trace is looked at, which
    // ties the reset to the end of the call.
    EXPECT_EQ(log.traces().back().rfind("[logger] [graph reset vertices] graph ", 0), 0u);
    EXPECT_EQ(graph_get_vertex(g, 0)->visited, 0);
    linked_list_delete(order);
    graph_delete(g);
}

TEST(GraphTopologicalSort, OrdersRandomDagsValidlyInPasses) {
    std::mt19937 rng(5);
    for (int round = 0; round < 40; ++round) {
        const uint32_t n = 1 + rng() % 16;
        // A random ranking makes the graph acyclic without tying the order to the identifiers.
        // Only arcs that climb in rank are kept, and a cycle would have to climb for ever. With
        // ranks {2, 0, 1}, arcs 1->2 and 2->0 may stay while 0->1 is dropped.
        std::vector<uint32_t> rank(n);
        for (uint32_t i = 0; i < n; ++i) rank[i] = i;
        std::shuffle(rank.begin(), rank.end(), rng);
        std::vector<Arc> arcs;
        for (const Arc &a : gt::random_arcs(rng, n, 0.3, 1, 1))
            if (rank[a.from] < rank[a.to]) arcs.push_back(a);
        graph_t g = gt::make_graph(n, arcs);
        linked_list_t order = fresh();
        ASSERT_EQ(graph_topological_sort(g, order), 0);
        const auto got = gt::ids(order);
        // This has to stop the test on a mismatch, since the next loop reads n elements of the
        // result.
        ASSERT_EQ(got.size(), n);
        // The inverse of the order: position[v] tells where v was placed, so each arc can be
        // checked with one comparison.
        std::vector<uint32_t> position(n);
        for (uint32_t k = 0; k < n; ++k) position[got[k]] = k;
        for (const Arc &a : arcs) EXPECT_LT(position[a.from], position[a.to]);
        // Model of the passes: increasing p, each placed vertex unblocking later ones at once.
        std::vector<bool> placed(n);
        std::vector<uint32_t> expected;
        // The loop ends because an acyclic graph always has an unplaced vertex with no unplaced
        // predecessor, so each pass places at least one. For arcs 2->0 and 0->1 on three vertices,
        // the first pass places only 2, and the second places 0 and then 1 at once, giving {2, 0,
        // 1}.
        while (expected.size() < n) {
            for (uint32_t p = 0; p < n; ++p) {
                bool blocked = false;
                for (const Arc &a : arcs) blocked |= a.to == p && !placed[a.from];
                if (!blocked && !placed[p]) {
                    placed[p] = true;
                    expected.push_back(p);
                }
            }
        }
        // Stricter than the arc check above: a graph may have many valid orders, and this pins the
        // one that repeated passes produce.
        EXPECT_EQ(got, expected);
        linked_list_delete(order);
        graph_delete(g);
    }
}

TEST(GraphConnectedComponents, DocumentedExamples) {
    graph_t g = gt::make_graph(3, {{0, 1, 1}, {1, 0, 1}});
    linked_list_t out = fresh();
    graph_connected_components(g, out, 1);
    EXPECT_EQ(gt::take_groups(out), (Groups{{0, 1}, {2}}));
    graph_delete(g);

    // The arc 0->1 has no arc back, so the graph is not symmetric. With 1 as the last argument the
    // call then leaves the list empty and sets no error, so an empty list is the only sign a
    // caller gets.
    g = gt::make_graph(3, {{0, 1, 1}});
    out = fresh();
    EXPECT_EQ(vt::errno_after([&] { graph_connected_components(g, out, 1); }), NOT_EXCEPTION);
    EXPECT_EQ(out->size, 0);
    linked_list_delete(out);
    graph_delete(g);
}

TEST(GraphConnectedComponents, MatchBoostOnRandomSymmetricGraphs) {
    std::mt19937 rng(55);
    for (int round = 0; round < 40; ++round) {
        const uint32_t n = 1 + rng() % 30;
        const auto edges = gt::random_edges(rng, n, 0.08, 1, 1);
        // The library graph needs each edge as two arcs, while the undirected Boost graph below
        // takes each edge once.
        graph_t g = gt::make_graph(n, gt::symmetric(edges));
        linked_list_t out = fresh();
        graph_connected_components(g, out, 1);
        const Groups got = gt::take_groups(out);
        // Groups in the order of their lowest member, each ascending.
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_TRUE(std::is_sorted(got[k].begin(), got[k].end()));
            // The first element stands for the lowest member only because the group was just
            // checked to be ascending. The first group has no predecessor to compare with.
            if (k > 0) {
                EXPECT_LT(got[k - 1][0], got[k][0]);
            }
        }
        BoostUndirected b(n);
        for (const Arc &e : edges) boost::add_edge(e.from, e.to, b);
        std::vector<int> component(n);
        boost::connected_components(b, component.data());
        // The library's own order has been checked by now, so both sides are reduced to plain
        // partitions; Boost's component numbers need not follow the same order.
        EXPECT_EQ(canonical(got), from_component_map(component));
        graph_delete(g);
    }
}

TEST(GraphStronglyConnectedComponents, DocumentedExamples) {
    graph_t g = gt::make_graph(3, {{0, 1, 1}, {1, 0, 1}, {1, 2, 1}});
    linked_list_t out = fresh();
    graph_strongly_connected_components(g, out);
    // Vertices 0 and 1 reach each other, while 2 is reached from 1 with no way back and so stands
    // alone.
    EXPECT_EQ(gt::take_groups(out), (Groups{{0, 1}, {2}}));
    graph_delete(g);

    g = gt::make_graph(2, {{1, 0, 1}});
    out = fresh();
    graph_strongly_connected_components(g, out);
    // The group {1} comes before {0} despite the higher identifier, because the arc 1->0 makes it
    // the earlier one; the result is therefore compared without canonical().
    EXPECT_EQ(gt::take_groups(out), (Groups{{1}, {0}}));
    // The graph is transposed back.
    EXPECT_NE(graph_get_edge(g, 1, 0), nullptr);
    // Together with the line above this tells the two directions apart: a graph left transposed
    // would hold 0->1 in place of 1->0.
    EXPECT_EQ(graph_get_edge(g, 0, 1), nullptr);
    graph_delete(g);
}

TEST(GraphStronglyConnectedComponents, MatchBoostOnRandomGraphs) {
    std::mt19937 rng(77);
    for (int round = 0; round < 40; ++round) {
        const uint32_t n = 2 + rng() % 40;
        const auto arcs = gt::random_arcs(rng, n, 1.5 / n, 1, 1);
        graph_t g = gt::make_graph(n, arcs);
        linked_list_t out = fresh();
        graph_strongly_connected_components(g, out);
        const Groups got = gt::take_groups(out);
        BoostDirected b(n);
        for (const Arc &a : arcs) boost::add_edge(a.from, a.to, b);
        std::vector<int> component(n);
        boost::strong_components(b, component.data());
        EXPECT_EQ(canonical(got), from_component_map(component));
        // Components come in decreasing finishing time of their first vertex, which makes them
        // a topological order of the condensation: no arc leads back to an earlier component.
        std::vector<size_t> index(n);
        for (size_t k = 0; k < got.size(); ++k)
            for (uint32_t v : got[k]) index[v] = k;
        // Equality is allowed because an arc may stay inside one component.
        for (const Arc &a : arcs) EXPECT_LE(index[a.from], index[a.to]);
        graph_delete(g);
    }
}

// The order of the first pass decides which component comes first, and the shared generator
// shows how many pivots were drawn: with a log (the sort with its callbacks) and without one
// they must agree, on fresh marks (distinct finishing times), with vertices marked before the
// call (equal times among them), with times far apart, with the clock past 2^31 and near its
// wrap, and with holes; on the suite's store and on a caller's table (whose first pass is graph_dfs, timed
// from the clock as it stands).
TEST(GraphStronglyConnectedComponents, SameOrderAndDrawsWithAndWithoutALog) {
    struct Case {
        const char *name;
        // Runs on the finished graph, after any vertices were removed, and just before the call;
        // it receives the original vertex count, so it must expect null for a removed identifier.
        std::function<void(graph_t, uint32_t)> prepare;
    };
    // The two clock values sit close to the edges they are named for: 4294967000 is 296 ticks
    // below 2^32, and 2147483700 is 52 above 2^31.
    const Case cases[] = {
        {"fresh marks", [](graph_t, uint32_t) {}},
        {"equal times",
         [](graph_t g, uint32_t n) {
             // Every third vertex looks already visited and finished, all with the same time 4,
             // which gives the sort ties to settle.
             for (uint32_t i = 0; i < n; i += 3) {
                 vertex_t v = graph_get_vertex(g, i);
                 // In the rounds with holes the identifier may belong to a removed vertex.
                 if (v == nullptr) continue;
                 v->visited = 1;
                 v->color = BLACK;
                 v->time_stop = 4;
             }
         }},
        {"times far apart",
         [](graph_t g, uint32_t n) {
             // Distinct but widely spaced values, such as 1000035 for vertex 5, beside the
             // vertices in between, whose times are left alone.
             for (uint32_t i = 0; i < n; i += 5)
                 if (vertex_t v = graph_get_vertex(g, i)) v->time_stop = 1000000 + 7 * i;
         }},
        {"clock near its wrap", [](graph_t, uint32_t) { graph_set_current_time(4294967000u); }},
        {"clock past 2^31", [](graph_t, uint32_t) { graph_set_current_time(2147483700u); }},
    };
    // A copy has the same functions at another address, which makes it a caller's table. It is
    // declared outside the loops so that it outlives the graphs built on it.
    _graph_implementation_t callers = *graph_list_get_implementation();
    std::mt19937 rng(2027);
    for (const Case &c : cases) {
        for (int round = 0; round < 6; ++round) {
            const uint32_t n = 40 + rng() % 200;
            const auto arcs = gt::random_arcs(rng, n, 2.0 / n, 1, 1);
            // Odd rounds have holes and rounds 0 to 2 use the suite's store, so both tables are
            // run with and without holes: rounds 0 and 2 against 1, then 4 against 3 and 5.
            const bool holes = round % 2 == 1;
            std::vector<std::pair<Groups, int>> outcomes;
            for (bool with_log : {false, true}) {
                // The clock is shared between graphs, so both runs must start from the same value.
                // This comes before prepare, which may set the clock itself and would otherwise be
                // overridden.
                graph_set_current_time(0);
                graph_t g = gt::make_graph_on(round < 3 ? gt::test_store() : &callers, n, arcs);
                // With n at least 40 the three identifiers are distinct, for example 1, 20 and 39.
                // The removed vertex is handed back by the graph and is deleted here.
                if (holes)
                    for (uint32_t h : {1u, n / 2, n - 1}) vertex_delete(graph_remove_vertex(g, h));
                c.prepare(g, n);
                // Seeding comes after the graph is built and prepared, right before the call, so
                // that both runs begin at the same point of the generator.
                std::srand(11);
                linked_list_t out = fresh();
                if (with_log) {
                    vt::LogCapture log;
                    graph_strongly_connected_components(g, out);
                } else {
                    graph_strongly_connected_components(g, out);
                }
                // The next value of the generator reveals how far the call advanced it: a
                // different number of draws would show up as a different value here. The groups
                // are stored as they came, with no canonical(), because their order is what is
                // being compared.
                outcomes.push_back({gt::take_groups(out), std::rand()});
                graph_delete(g);
            }
            EXPECT_EQ(outcomes[0], outcomes[1]) << c.name << ", n " << n;
        }
    }
}

TEST(GraphBipartite, DocumentedPathAndAnOddCycle) {
    graph_t g = gt::make_graph(3, gt::symmetric({{0, 1, 1}, {1, 2, 1}}));
    linked_list_t first = fresh(), second = fresh();
    EXPECT_EQ(graph_bipartite(g, first, second), 0);
    // Vertex 0 lands in the second list and its neighbour 1 in the first. The sides are not
    // interchangeable to a caller, so each list is checked by itself.
    EXPECT_EQ(gt::ids(first), (std::vector<uint32_t>{1}));
    EXPECT_EQ(gt::ids(second), (std::vector<uint32_t>{0, 2}));
    linked_list_delete(first);
    linked_list_delete(second);
    graph_delete(g);

    // Closing the path with 2-0 makes a triangle, which cannot be two-coloured. The answer is 1,
    // distinct from the -1 of a null argument, and neither list receives anything.
    g = gt::make_graph(3, gt::symmetric({{0, 1, 1}, {1, 2, 1}, {2, 0, 1}}));
    first = fresh();
    second = fresh();
    EXPECT_EQ(graph_bipartite(g, first, second), 1);
    EXPECT_EQ(first->size + second->size, 0);
    linked_list_delete(first);
    linked_list_delete(second);
    graph_delete(g);
}

TEST(GraphBipartite, MatchesBoostOnRandomSymmetricGraphs) {
    std::mt19937 rng(90);
    // Counts the two-colourable graphs, because the checks on the sides run only for those; the
    // bound at the end keeps the test from passing with hardly any of them.
    int yes = 0;
    for (int round = 0; round < 80; ++round) {
        const uint32_t n = 1 + rng() % 14;
        const auto edges = gt::random_edges(rng, n, 0.2, 1, 1);
        graph_t g = gt::make_graph(n, gt::symmetric(edges));
        linked_list_t first = fresh(), second = fresh();
        const int32_t result = graph_bipartite(g, first, second);
        BoostUndirected b(n);
        for (const Arc &e : edges) boost::add_edge(e.from, e.to, b);
        EXPECT_EQ(result == 0, boost::is_bipartite(b));
        if (result == 0) {
            ++yes;
            // The value -1 marks a vertex found in neither list, so the check below demands that
            // the lists together cover the whole graph, isolated vertices included.
            std::vector<int> side(n, -1);
            for (uint32_t v : gt::ids(first)) side[v] = 1;
            for (uint32_t v : gt::ids(second)) side[v] = 0;
            for (uint32_t v = 0; v < n; ++v) EXPECT_GE(side[v], 0);
            for (const Arc &e : edges) EXPECT_NE(side[e.from], side[e.to]);
        }
        linked_list_delete(first);
        linked_list_delete(second);
        graph_delete(g);
    }
    EXPECT_GT(yes, 10);
}

TEST(GraphDiameter, DocumentedExamples) {
    graph_t g = gt::make_graph(4, gt::symmetric({{0, 1, 1}, {1, 2, 1}, {2, 3, 1}}));
    // The value 77 is no identifier in these graphs, so it shows whether the call wrote to the
    // outputs.
    uint32_t a = 77, b = 77;
    EXPECT_EQ(graph_diameter(g, &a, &b), 3u);
    EXPECT_EQ(a, 3u);
    EXPECT_EQ(b, 0u);
    graph_delete(g);

    g = gt::make_graph(1, {});
    // With a single vertex there is no pair to report: the distance is 0 and both outputs keep
    // their previous values.
    a = b = 77;
    EXPECT_EQ(graph_diameter(g, &a, &b), 0u);
    EXPECT_EQ(a, 77u);
    EXPECT_EQ(b, 77u);
    graph_delete(g);
}

TEST(GraphDiameter, ExactOnRandomTrees) {
    std::mt19937 rng(3);
    for (int round = 0; round < 40; ++round) {
        const uint32_t n = 2 + rng() % 25;
        const auto edges = gt::random_connected_edges(rng, n, 0.0, 1, 1);
        graph_t g = gt::make_graph(n, gt::symmetric(edges));
        std::vector<std::vector<uint32_t>> adj(n);
        for (const Arc &e : edges) {
            adj[e.from].push_back(e.to);
            adj[e.to].push_back(e.from);
        }
        // The reference answer is a breadth-first search from every vertex, keeping the largest
        // distance seen. On the path 0-1-2 the search from 0 gives distances 0, 1, 2 and so a
        // diameter of 2.
        uint32_t best = 0;
        for (uint32_t s = 0; s < n; ++s) {
            std::vector<int> d(n, -1);
            std::vector<uint32_t> q{s};
            d[s] = 0;
            // The queue grows while it is walked, so it is read by index: push_back may move the
            // storage and would invalidate an iterator.
            for (size_t h = 0; h < q.size(); ++h)
                for (uint32_t v : adj[q[h]])
                    if (d[v] < 0) {
                        d[v] = d[q[h]] + 1;
                        q.push_back(v);
                    }
            // The cast relies on the tree being connected: a vertex left at -1 would turn into
            // 4294967295 and win the maximum.
            for (int x : d) best = std::max(best, static_cast<uint32_t>(x));
        }
        uint32_t a = 0, b = 0;
        // Only the length is compared, since several pairs of vertices can lie equally far apart.
        EXPECT_EQ(graph_diameter(g, &a, &b), best);
        graph_delete(g);
    }
}

TEST(GraphConnectivity, AllocationFailuresLeakNothing) {
    VT_REQUIRE_INJECTOR();
    // This graph has arcs both ways, so a topological sort of it meets cycles, while the second
    // graph is acyclic and sorts fully. It also falls into two components, {0, 1, 2} and {3, 4},
    // and can be two-coloured.
    graph_t g = gt::make_graph(5, gt::symmetric({{0, 1, 1}, {1, 2, 1}, {3, 4, 1}}));
    graph_t dag = gt::make_graph(5, {{0, 1, 1}, {1, 2, 1}, {3, 4, 1}, {4, 1, 1}});
    linked_list_t first = fresh(), second = fresh();
    // A store may keep an index it builds at the first query that needs it (the adjacency
    // lists do): the checks below count blocks from after a first topological sort and a
    // first strongly connected components run on each graph.
    for (graph_t graph : {g, dag}) {
        graph_topological_sort(graph, first);
        graph_strongly_connected_components(graph, second);
        // The second list holds one list per component as its keys. These are deleted while the
        // outer list still leads to them, before the entries are popped.
        for (linked_list_iterator_t it = second->begin; it != nullptr; it = it->next)
            linked_list_delete(static_cast<linked_list_t>(it->key));
        while (first->size > 0) linked_list_pop_front(first);
        while (second->size > 0) linked_list_pop_front(second);
    }
    // Taken with both lists emptied; the count still includes the graphs and the two list headers,
    // which stay alive through all the checks.
    const long before = vt::library_live_blocks();
    struct Case {
        std::function<void()> call;
        bool groups;  // the result holds lists rather than identifiers
        // Scratch storage the call can do without: its failure ends in the full result.
        bool absorbs = false;
    };
    const std::vector<Case> cases = {
        {[&] { graph_topological_sort(g, first); }, false, true},
        {[&] { graph_topological_sort(dag, first); }, false, true},
        {[&] { graph_connected_components(g, first, 1); }, true, true},
        {[&] { graph_strongly_connected_components(g, first); }, true, true},
        {[&] { graph_bipartite(g, first, second); }, false, true},
        {[&] {
             uint32_t a = 0, b = 0;
             graph_diameter(g, &a, &b);
         },
         false}};
    for (const Case &c : cases) {
        // The size of the result without any failure, measured once for each case that can absorb
        // one.
        int32_t full_size = 0;
        if (c.absorbs) {
            // Marks left on the vertices by an earlier call could change what the next one does,
            // so each run starts from reset vertices.
            graph_reset_vertices(g);
            c.call();
            full_size = first->size;
            if (c.groups)
                for (linked_list_iterator_t it = first->begin; it != nullptr; it = it->next)
                    linked_list_delete(static_cast<linked_list_t>(it->key));
            while (first->size > 0) linked_list_pop_front(first);
        }
        vt::for_each_allocation_failure([&](int) {
            graph_reset_vertices(g);
            // Cleared before each run because the checks below read it as the outcome of this call
            // alone.
            vardelo_errno = NOT_EXCEPTION;
            c.call();
            // A failed neighbour cursor reads as a vertex without neighbours, so a failure can
            // also end in a complete but smaller result; it never ends in a leak.
            if (vt::injected_failure_happened() && !c.absorbs) {
                EXPECT_NE(vardelo_errno, NOT_EXCEPTION);
            }
            // Either an error is reported or the result is complete: a shortened list with a clear
            // error code fails here.
            if (c.absorbs && vardelo_errno == NOT_EXCEPTION) {
                EXPECT_EQ(first->size, full_size);
            }
            // Both lists are emptied after each run, whatever its outcome, so that the next run
            // starts empty and the block count can be compared. The flag matters because keys that
            // are identifiers must not be treated as lists to delete.
            for (linked_list_t l : {first, second}) {
                if (c.groups)
                    for (linked_list_iterator_t it = l->begin; it != nullptr; it = it->next)
                        linked_list_delete(static_cast<linked_list_t>(it->key));
                while (l->size > 0) linked_list_pop_front(l);
            }
            // Checked inside the callback, so a leak is tied to the one failed allocation that
            // caused it.
            EXPECT_EQ(vt::library_live_blocks(), before);
        });
    }
    linked_list_delete(first);
    linked_list_delete(second);
    graph_delete(dag);
    graph_delete(g);
}

}  // namespace
