// graph_max_flow: values against Boost.Graph's push_relabel_max_flow on random graphs over both
// library stores (antiparallel pairs, self-loops, zero capacities, holes, unreachable sinks),
// the visited flows checked for capacity and conservation, refusals and allocation failures.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

// GCC sees uninitialised reads in Boost's push-relabel that are not there; clang has no such
// warning group
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/push_relabel_max_flow.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include "graph_algorithms_support.h"
#include "graph_support.h"
#include "support.h"

namespace {

using gt::Arc;

using Traits = boost::adjacency_list_traits<boost::vecS, boost::vecS, boost::directedS>;
using BoostFlowGraph = boost::adjacency_list<
    boost::vecS, boost::vecS, boost::directedS, boost::no_property,
    boost::property<
        boost::edge_capacity_t, long,
        boost::property<boost::edge_residual_capacity_t, long,
                        boost::property<boost::edge_reverse_t, Traits::edge_descriptor>>>>;

long boost_max_flow(uint32_t n, const std::vector<Arc> &arcs, uint32_t s, uint32_t t) {
    BoostFlowGraph g(n);
    auto capacity = get(boost::edge_capacity, g);
    auto reverse = get(boost::edge_reverse, g);
    for (const Arc &a : arcs) {
        if (a.from == a.to) continue;
        auto e = add_edge(a.from, a.to, g).first;
        auto r = add_edge(a.to, a.from, g).first;
        capacity[e] = static_cast<long>(a.cost);
        capacity[r] = 0;
        reverse[e] = r;
        reverse[r] = e;
    }
    return boost::push_relabel_max_flow(g, s, t);
}

struct Visited {
    std::map<edge_t, double> flow;
    int calls = 0;
};

void record_flow(edge_t edge, double flow, void *context) {
    auto &v = *static_cast<Visited *>(context);
    ++v.calls;
    v.flow[edge] += flow;
}

// Capacity and conservation of the visited flows; the source's net outflow is `value`.
void expect_valid_flow(graph_t g, uint32_t s, uint32_t t, double value, const Visited &v) {
    EXPECT_EQ(v.calls, static_cast<int>(v.flow.size())) << "an edge visited twice";
    std::vector<double> net(graph_get_size(g) + 64, 0.0);
    for (auto [e, f] : v.flow) {
        EXPECT_GT(f, 0.0);
        EXPECT_LE(f, e->cost);
        EXPECT_NE(e->vertex1, e->vertex2);
        net[e->vertex1->identifier] -= f;
        net[e->vertex2->identifier] += f;
    }
    for (uint32_t u = 0; u < net.size(); ++u) {
        if (u == s)
            EXPECT_EQ(net[u], -value);
        else if (u == t)
            EXPECT_EQ(net[u], value);
        else
            EXPECT_EQ(net[u], 0.0) << "conservation at " << u;
    }
}

graph_t make_on(graph_implementation_t store, uint32_t n, const std::vector<Arc> &arcs) {
    graph_t g = graph_new(n, store, nullptr, nullptr);
    for (uint32_t i = 0; i < n; ++i) graph_add_vertex(g, nullptr, nullptr);
    for (const Arc &a : arcs) graph_add_edge(g, a.from, a.to, a.cost, nullptr, nullptr);
    return g;
}

std::vector<graph_implementation_t> stores() {
    return {graph_matrix_get_implementation(), graph_list_get_implementation()};
}

TEST(GraphMaxFlow, RandomGraphsMatchBoostPushRelabel) {
    std::mt19937 rng(2024);
    for (graph_implementation_t store : stores())
        for (int round = 0; round < 120; ++round) {
            const uint32_t n = 2 + rng() % 59;
            const double p = 0.05 + 0.45 * (rng() % 100) / 100.0;
            std::vector<Arc> arcs = gt::random_arcs(rng, n, p, 0, 10);
            if (round % 4 == 0) arcs.push_back({1 % n, 1 % n, 5.0});  // a self-loop
            const uint32_t s = rng() % n;
            uint32_t t = rng() % n;
            if (t == s) t = (s + 1) % n;
            SCOPED_TRACE("round " + std::to_string(round) + ", n " + std::to_string(n));
            graph_t g = make_on(store, n, arcs);
            // Boost sees the graph as the store holds it (a repeated pair keeps its last cost).
            std::vector<Arc> stored;
            for (const Arc &a : arcs) {
                edge_t e = graph_get_edge(g, a.from, a.to);
                stored.push_back({a.from, a.to, e->cost});
            }
            std::map<std::pair<uint32_t, uint32_t>, Arc> unique;
            for (const Arc &a : stored) unique[{a.from, a.to}] = a;
            stored.clear();
            for (auto &[k, a] : unique) stored.push_back(a);
            const long expected = boost_max_flow(n, stored, s, t);
            vardelo_errno = NOT_EXCEPTION;
            EXPECT_EQ(graph_max_flow(g, s, t, nullptr, nullptr), double(expected));
            Visited v;
            const double value = graph_max_flow(g, s, t, record_flow, &v);
            EXPECT_EQ(value, double(expected));
            EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
            expect_valid_flow(g, s, t, value, v);
            graph_delete(g);
        }
}

TEST(GraphMaxFlow, HolesAntiparallelPairsAndUnreachableSinks) {
    for (graph_implementation_t store : stores()) {
        // 0 -> 1 -> 3 and 0 -> 2 -> 3, with 1 <-> 2 antiparallel; vertex 4 removed.
        graph_t g = make_on(store, 6,
                            {{0, 1, 3},
                             {1, 3, 2},
                             {0, 2, 2},
                             {2, 3, 3},
                             {1, 2, 5},
                             {2, 1, 5},
                             {0, 4, 9},
                             {4, 3, 9},
                             {5, 5, 1}});
        EXPECT_EQ(graph_max_flow(g, 0, 3, nullptr, nullptr), 14.0);
        vertex_delete(graph_remove_vertex(g, 4));
        Visited v;
        EXPECT_EQ(graph_max_flow(g, 0, 3, record_flow, &v), 5.0);
        expect_valid_flow(g, 0, 3, 5.0, v);
        EXPECT_EQ(graph_max_flow(g, 3, 0, nullptr, nullptr), 0.0);
        EXPECT_EQ(graph_max_flow(g, 0, 5, nullptr, nullptr), 0.0);
        graph_delete(g);
    }
}

// Every edge the visit saw, in order, with its flow.
void record_sequence(edge_t edge, double flow, void *context) {
    static_cast<std::vector<std::pair<edge_t, double>> *>(context)->push_back({edge, flow});
}

// A call without a log reads the list store's arcs in memory, one with a log attached reads
// them through the table: the same value, the same visits in the same order with the same
// flows, the same code. Capacities with fractions, so that a different order of pushes would
// show in the flows' last bits.
TEST(GraphMaxFlow, TracedAndUntracedCallsSeeTheSameFlows) {
    std::mt19937 rng(4242);
    for (graph_implementation_t store : stores())
        for (int round = 0; round < 60; ++round) {
            const uint32_t n = 2 + rng() % 50;
            std::vector<Arc> arcs =
                gt::random_arcs(rng, n, 0.05 + 0.4 * (rng() % 100) / 100.0, 0, 60);
            for (Arc &a : arcs) a.cost /= 7.0;
            if (round % 3 == 0) arcs.push_back({0, 0, 2.5});
            graph_t g = make_on(store, n, arcs);
            if (n > 4 && round % 2 == 0) vertex_delete(graph_remove_vertex(g, 2 + rng() % (n - 3)));
            const uint32_t s = 0, t = n - 1;
            SCOPED_TRACE("round " + std::to_string(round) + ", n " + std::to_string(n));
            std::vector<std::pair<edge_t, double>> plain, traced;
            vardelo_errno = NOT_EXCEPTION;
            const double value = graph_max_flow(g, s, t, record_sequence, &plain);
            EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
            {
                vt::LogCapture log;
                EXPECT_EQ(graph_max_flow(g, s, t, record_sequence, &traced), value);
            }
            EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
            EXPECT_EQ(plain, traced);
            graph_delete(g);
        }
}

// An edge whose record was turned round after it was stored (edge_switch_vertices) no longer
// leaves the slot it is stored under; its ends then name one vertex twice (a self-loop to the
// flow), and the flow is that of the other edges.
TEST(GraphMaxFlow, EdgesWhoseEndsWereRewrittenAreReadAsStored) {
    std::mt19937 rng(17);
    for (graph_implementation_t store : stores())
        for (int round = 0; round < 20; ++round) {
            std::vector<Arc> arcs = gt::random_arcs(rng, 20, 0.25, 1, 9);
            arcs.push_back({0, 12, 50.0});
            graph_t g = make_on(store, 20, arcs);
            edge_t turned = graph_get_edge(g, 0, 12);
            edge_switch_vertices(turned);
            arcs.pop_back();
            std::vector<Arc> kept;
            for (const Arc &a : arcs)
                if (a.from != 0 || a.to != 12) kept.push_back(a);
            Visited v;
            const double value = graph_max_flow(g, 0, 19, record_flow, &v);
            EXPECT_EQ(value, double(boost_max_flow(20, kept, 0, 19)));
            EXPECT_EQ(v.flow.count(turned), 0u);
            expect_valid_flow(g, 0, 19, value, v);
            edge_switch_vertices(turned);
            graph_delete(g);
        }
}

// The list store's table with a walk that hands out every edge twice: one after the other
// (a store holding each edge as two parallel ones), or in two rounds (a walk not grouped by
// source, for which the flow reads the store vertex by vertex and finds each edge once).
_graph_implementation_t doubled_table;
struct Twice {
    vardelo_edge_handler_fn handler;
    void *context;
};
void hand_twice(edge_t edge, void *context) {
    auto &t = *static_cast<Twice *>(context);
    t.handler(edge, t.context);
    t.handler(edge, t.context);
}
void each_edge_twice(void *graph, vardelo_edge_handler_fn handler, void *context) {
    Twice t{handler, context};
    graph_list_get_implementation()->iterate_edges(graph, hand_twice, &t);
}
void walk_twice(void *graph, vardelo_edge_handler_fn handler, void *context) {
    graph_list_get_implementation()->iterate_edges(graph, handler, context);
    graph_list_get_implementation()->iterate_edges(graph, handler, context);
}

TEST(GraphMaxFlow, ParallelEdgesAddUpAndUngroupedWalksAreReadVertexByVertex) {
    std::mt19937 rng(99);
    for (int round = 0; round < 10; ++round) {
        const std::vector<Arc> arcs = gt::random_arcs(rng, 25, 0.2, 0, 9);
        const double value = double(boost_max_flow(25, arcs, 0, 24));
        for (auto [walk, factor] :
             {std::pair{&each_edge_twice, 2.0}, std::pair{&walk_twice, 1.0}}) {
            doubled_table = *graph_list_get_implementation();
            doubled_table.iterate_edges = walk;
            graph_t g = make_on(&doubled_table, 25, arcs);
            EXPECT_EQ(graph_max_flow(g, 0, 24, nullptr, nullptr), factor * value);
            // graph_delete walks the edges to release them: once each.
            doubled_table.iterate_edges = graph_list_get_implementation()->iterate_edges;
            graph_delete(g);
        }
    }
}

TEST(GraphMaxFlow, RefusesBadTerminalsAndCapacities) {
    for (graph_implementation_t store : stores()) {
        graph_t g = make_on(store, 3, {{0, 1, 1.0}, {1, 2, 1.0}});
        vertex_delete(graph_remove_vertex(g, 2));
        graph_add_vertex(g, nullptr, nullptr);
        struct Case {
            uint32_t s, t;
            const char *message;
        };
        vertex_delete(graph_remove_vertex(g, 2));
        for (auto [s, t, message] : {
                 Case{0, 0, "source and sink are both 0"},
                 Case{0, 2, "sink 2 is not a vertex of the table of 3 slots"},
                 Case{2, 0, "source 2 is not a vertex of the table of 3 slots"},
                 Case{0, 3, "sink 3 is not a vertex of the table of 3 slots"},
                 Case{gt::kNone, 1, "source 4294967295 is not a vertex of the table of 3 slots"},
             }) {
            vardelo_errno = NOT_EXCEPTION;
            EXPECT_EQ(graph_max_flow(g, s, t, nullptr, nullptr), -1.0);
            EXPECT_EQ(vardelo_errno, INVALID_INPUT);
            EXPECT_EQ(std::string(vardelo_last_error()), std::string("graph_max_flow: ") + message);
        }
        EXPECT_EQ(graph_max_flow(nullptr, 0, 1, nullptr, nullptr), -1.0);
        EXPECT_EQ(vardelo_errno, NULL_POINTER);
        for (double bad : {-1.0, std::nan(""), double(INFINITY)}) {
            graph_get_edge(g, 0, 1)->cost = bad;
            vardelo_errno = NOT_EXCEPTION;
            EXPECT_EQ(graph_max_flow(g, 0, 1, nullptr, nullptr), -1.0);
            EXPECT_EQ(vardelo_errno, INVALID_INPUT);
            EXPECT_STREQ(vardelo_last_error(),
                         "graph_max_flow: a capacity is negative, NaN or infinite");
        }
        graph_delete(g);
    }
}

TEST(GraphMaxFlow, TracesItsCallAndLeavesNothingOnAllocationFailure) {
    std::mt19937 rng(7);
    for (graph_implementation_t store : stores()) {
        graph_t g = make_on(store, 30, gt::random_arcs(rng, 30, 0.2, 1, 9));
        const double value = graph_max_flow(g, 0, 29, nullptr, nullptr);
        {
            vt::LogCapture log;
            Visited v;
            EXPECT_EQ(graph_max_flow(g, 0, 29, record_flow, &v), value);
            EXPECT_EQ(log.traces().at(0),
                      "[logger] [graph max flow] graph " + vt::graph::ptr(g) +
                          ", source 0, sink 29, visit " +
                          vt::graph::ptr(reinterpret_cast<void *>(record_flow)) + ", context " +
                          vt::graph::ptr(&v));
        }
        if (!vt::injector_available()) {
            graph_delete(g);
            GTEST_SKIP() << "allocation-failure injection runs only in the plain build";
        }
        const long live = vt::library_live_blocks();
        const int failures = vt::for_each_allocation_failure([&](int) {
            vardelo_errno = NOT_EXCEPTION;
            const double got = graph_max_flow(g, 0, 29, nullptr, nullptr);
            if (vt::injected_failure_happened()) {
                EXPECT_EQ(got, -1.0);
                EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
            } else {
                EXPECT_EQ(got, value);
            }
            EXPECT_EQ(vt::library_live_blocks(), live);
        });
        EXPECT_GE(failures, 3);
        graph_delete(g);
    }
}

}  // namespace
