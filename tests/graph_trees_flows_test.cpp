// Spanning trees and flows: Prim, Kruskal, Ford-Fulkerson and Edmonds-Karp against the
// documented examples, Boost.Graph and a model of the original augmenting-path search.
#include <gtest/gtest.h>

// Boost.Graph's own iterators trip this warning inside its headers.
#if defined(__GNUC__) && !defined(__clang__)  // a GCC warning; clang has no such group
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/edmonds_karp_max_flow.hpp>
#include <boost/graph/kruskal_min_spanning_tree.hpp>
#include <boost/graph/prim_minimum_spanning_tree.hpp>

#include <cstdio>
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

using BoostUndirected =
    boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                          boost::property<boost::edge_weight_t, double>>;

// Weight of a minimum spanning forest, the reference for Prim and Kruskal. Each undirected edge
// must be passed once, so callers hand over the list from before gt::symmetric. Among equal costs
// the chosen tree may differ between implementations, but the total may not, which is why only the
// weight is compared.
double boost_mst_weight(uint32_t n, const std::vector<Arc> &edges) {
    BoostUndirected b(n);
    for (const Arc &e : edges) boost::add_edge(e.from, e.to, e.cost, b);
    std::vector<boost::graph_traits<BoostUndirected>::edge_descriptor> tree;
    boost::kruskal_minimum_spanning_tree(b, std::back_inserter(tree));
    double total = 0;
    for (auto e : tree) total += boost::get(boost::edge_weight, b, e);
    return total;
}

// Maximum flow by Boost's Edmonds-Karp on a network with reverse edges of capacity 0.
double boost_max_flow(uint32_t n, const std::vector<Arc> &arcs, uint32_t s, uint32_t t) {
    using Traits = boost::adjacency_list_traits<boost::vecS, boost::vecS, boost::directedS>;
    using Net = boost::adjacency_list<
        boost::vecS, boost::vecS, boost::directedS, boost::no_property,
        boost::property<
            boost::edge_capacity_t, double,
            boost::property<boost::edge_residual_capacity_t, double,
                            boost::property<boost::edge_reverse_t, Traits::edge_descriptor>>>>;
    Net net(n);
    auto capacity = boost::get(boost::edge_capacity, net);
    auto reverse = boost::get(boost::edge_reverse, net);
    // Gathers the arcs by ordered pair first, so that both directions of a pair are known before
    // any edge is added. A repeated arc would overwrite the earlier capacity, not add to it.
    std::vector<std::vector<double>> cap(n, std::vector<double>(n, 0));
    for (const Arc &a : arcs) cap[a.from][a.to] = a.cost;
    // Visits each unordered pair once. Self-loops are left out because j starts at i + 1, and they
    // could not change a flow value anyway.
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = i + 1; j < n; ++j) {
            // A pair with an arc in either direction gets two edges, each the other's reverse, as
            // Boost's algorithm requires. With only 0 -> 1 of capacity 3, the edge 1 -> 0 is added
            // with capacity 0; with arcs both ways, each edge keeps its own capacity and still
            // serves as the other's reverse.
            if (cap[i][j] == 0 && cap[j][i] == 0) continue;
            auto e1 = boost::add_edge(i, j, net).first;
            auto e2 = boost::add_edge(j, i, net).first;
            capacity[e1] = cap[i][j];
            capacity[e2] = cap[j][i];
            reverse[e1] = e2;
            reverse[e2] = e1;
        }
    // Boost's algorithm expects two different end points, so this case is answered here with the 0
    // that the library is tested to return.
    if (s == t) return 0;
    return boost::edmonds_karp_max_flow(net, s, t);
}

// The augmenting-path search as first described: marks are cleared on backtracking, so it
// enumerates simple paths in increasing order of identifiers. `keep_marks` gives the mended
// search. Both return the first path found (empty when none).
struct PathModel {
    // Held by reference, so the matrix must outlive the model. first_path keeps to this, since the
    // model does not leave that function.
    const std::vector<std::vector<double>> &residual;
    uint32_t n, destination;
    bool keep_marks;
    // The mark of the destination doubles as the signal that a path has been found.
    std::vector<bool> visited;
    // The vertices from the start to the one being searched. Once the destination is marked,
    // nothing is removed any more, so this is the result.
    std::vector<uint32_t> path;
    void search(uint32_t u) {
        if (visited[u]) return;
        visited[u] = true;
        path.push_back(u);
        // Returns with the destination still marked and on the path. That mark stops the loops of
        // all the callers and keeps them from removing themselves.
        if (u == destination) return;
        for (uint32_t next = 0; next < n; ++next) {
            // Tested on every turn and not just once, because the recursive call below may have
            // reached the destination in the meantime.
            if (visited[destination] || visited[next]) continue;
            // Only a residual above zero can carry more flow; zero and negative entries count as
            // no arc.
            if (residual[u][next] > 0) search(next);
        }
        // Reached without a path through u. The deeper calls have already taken themselves off, so
        // u is the last entry and its removal restores the caller's path. If the start itself
        // fails, the path ends up empty.
        if (!visited[destination]) {
            path.erase(std::find(path.begin(), path.end(), u));
            // Clearing the mark lets u be searched again from elsewhere. With arcs 0 -> 1, 0 -> 2,
            // 1 -> 2 and 0 -> 3 and destination 3, the dead end 2 is entered once from 1 and once
            // from 0. With marks kept it is entered once, and both ways return 0, 3.
            if (!keep_marks) visited[u] = false;
        }
    }
};

std::vector<uint32_t> first_path(const std::vector<std::vector<double>> &residual, uint32_t s,
                                 uint32_t t, bool keep_marks) {
    // The braces fill the members in the order they are declared, so a new or moved member must be
    // matched here. All marks start false and the path starts empty.
    PathModel m{residual,   static_cast<uint32_t>(residual.size()), t,
                keep_marks, std::vector<bool>(residual.size()),     {}};
    m.search(s);
    return m.path;
}

// Ford-Fulkerson as first described, on a capacity matrix; returns the flow table.
std::vector<std::vector<double>> model_ford_fulkerson(const std::vector<std::vector<double>> &cap,
                                                      uint32_t s, uint32_t t, double *total) {
    const size_t n = cap.size();
    // Kept antisymmetric throughout: flow[i][j] is the negative of flow[j][i].
    std::vector<std::vector<double>> flow(n, std::vector<double>(n, 0));
    *total = 0;
    for (;;) {
        // Recomputed from the flow in each round. The antisymmetry makes flow reversible even
        // without an arc back: after one unit over 1 -> 2, the entry for 2 -> 1 is 0 - (-1) = 1.
        std::vector<std::vector<double>> residual(n, std::vector<double>(n));
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j) residual[i][j] = cap[i][j] - flow[i][j];
        const auto path = first_path(residual, s, t, false);
        // An empty path means the destination can no longer be reached. A path of one vertex means
        // the start is the destination, where there is nothing to send. Both end the loop, and the
        // check also makes the first two entries below valid.
        if (path.size() < 2) return flow;
        // The smallest residual on the path limits what can be sent. With capacities 2 on 0 -> 1
        // and 1 on 1 -> 2, it starts at 2 and drops to 1.
        double least = residual[path[0]][path[1]];
        for (size_t k = 2; k < path.size(); ++k)
            least = std::min(least, residual[path[k - 1]][path[k]]);
        for (size_t k = 1; k < path.size(); ++k) {
            flow[path[k - 1]][path[k]] += least;
            flow[path[k]][path[k - 1]] -= least;
        }
        *total += least;
    }
}

// Every refused call must set its error code, return its failure value (-1 from the tree
// functions, 0 from the flow functions) and write exactly one report, from the graph module.
TEST(GraphTreesAndFlows, Refusals) {
    graph_t g = gt::make_graph(2, {{0, 1, 1}});
    linked_list_t l = linked_list_new();
    linked_list_t out = nullptr;
    // The oblong table has the wrong shape in two ways: it is not square, and its sides do not fit
    // a graph of two vertices.
    gt::FlowTable flow(2), oblong(3, 4);
    struct Case {
        const char *name;
        std::function<double()> call;
        int code;
        double result;
    };
    // The codes are not uniform: a null list is INVALID_INPUT for Prim but NULL_POINTER for
    // Kruskal, whose argument is the address of a list.
    const std::vector<Case> cases = {
        {"prim null graph", [&] { return graph_prim(nullptr, 0, l); }, NULL_POINTER, -1.0},
        {"prim null list", [&] { return graph_prim(g, 0, nullptr); }, INVALID_INPUT, -1.0},
        {"prim start past table", [&] { return graph_prim(g, 2, l); }, INVALID_INPUT, -1.0},
        {"kruskal null graph", [&] { return graph_kruskal(nullptr, 0, &out); }, NULL_POINTER, -1.0},
        {"kruskal null list", [&] { return graph_kruskal(g, 0, nullptr); }, NULL_POINTER, -1.0},
        {"kruskal start past table", [&] { return graph_kruskal(g, 2, &out); }, INVALID_INPUT,
         -1.0},
        {"ff null graph", [&] { return graph_ford_fulkerson(nullptr, 0, 1, flow.table); },
         NULL_POINTER, 0.0},
        {"ff source", [&] { return graph_ford_fulkerson(g, 2, 1, flow.table); }, INVALID_INPUT,
         0.0},
        {"ff destination", [&] { return graph_ford_fulkerson(g, 0, 2, flow.table); }, INVALID_INPUT,
         0.0},
        {"ff null matrix", [&] { return graph_ford_fulkerson(g, 0, 1, nullptr); }, NULL_POINTER,
         0.0},
        {"ff oblong matrix", [&] { return graph_ford_fulkerson(g, 0, 1, oblong.table); },
         INVALID_INPUT, 0.0},
        {"ek null graph", [&] { return graph_edmonds_karp(nullptr, 0, 1, flow.table); },
         NULL_POINTER, 0.0},
        {"ek source", [&] { return graph_edmonds_karp(g, 2, 1, flow.table); }, INVALID_INPUT, 0.0},
        {"ek destination", [&] { return graph_edmonds_karp(g, 0, 2, flow.table); }, INVALID_INPUT,
         0.0},
        {"ek null matrix", [&] { return graph_edmonds_karp(g, 0, 1, nullptr); }, NULL_POINTER, 0.0},
        {"ek oblong matrix", [&] { return graph_edmonds_karp(g, 0, 1, oblong.table); },
         INVALID_INPUT, 0.0},
    };
    for (const Case &c : cases) {
        vt::LogCapture log;
        double result = 0;
        EXPECT_EQ(vt::errno_after([&] { result = c.call(); }), c.code) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/graph"}) << c.name;
    }
    // The same outputs served all the cases, so one look at the end shows whether any refused call
    // wrote to them. A flow cell that was never written still holds 7.
    EXPECT_EQ(l->size, 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(flow.at(0, 1), 7.0);
    linked_list_delete(l);
    graph_delete(g);
}

// Starts that are no vertex and flow tables that cannot take the flows are refused before
// anything is written, on every store and with or without a log.
TEST(GraphTreesAndFlows, MissingStartsAndShortOrEmptyFlowTablesAreRefused) {
    // Built anew for each case, so that a write by one call cannot be blamed on another.
    struct Outputs {
        linked_list_t pairs = linked_list_new();
        linked_list_t tree = nullptr;
        gt::FlowTable flow{3}, small{2}, holed{3};
        // Cells lie row by row, so in a table three wide the cell (1, 2) has index 1 * 3 + 2 = 5.
        Outputs() { holed.table->data[5] = nullptr; }  // cell (1, 2)
        // Only the pairs are released, because a refused call is expected to leave the tree null.
        ~Outputs() { linked_list_delete(pairs); }
        bool untouched() const {
            // Reads the stored numbers and not the table's cell pointers, so the table with a null
            // cell can be checked like the others.
            for (const gt::FlowTable *f : {&flow, &small, &holed})
                for (double v : f->values)
                    if (v != 7.0) return false;
            return pairs->size == 0 && tree == nullptr;
        }
    };
    struct Case {
        const char *name;
        std::function<double(graph_t, Outputs &)> call;
        double result;
    };
    const std::vector<Case> cases = {
        {"prim from a hole", [](graph_t g, Outputs &o) { return graph_prim(g, 1, o.pairs); }, -1.0},
        {"prim from the table length",
         [](graph_t g, Outputs &o) { return graph_prim(g, 3, o.pairs); }, -1.0},
        {"kruskal from a hole", [](graph_t g, Outputs &o) { return graph_kruskal(g, 1, &o.tree); },
         -1.0},
        {"ford-fulkerson from a hole",
         [](graph_t g, Outputs &o) { return graph_ford_fulkerson(g, 1, 2, o.flow.table); }, 0.0},
        {"ford-fulkerson to a hole",
         [](graph_t g, Outputs &o) { return graph_ford_fulkerson(g, 0, 1, o.flow.table); }, 0.0},
        {"ford-fulkerson small table",
         [](graph_t g, Outputs &o) { return graph_ford_fulkerson(g, 0, 2, o.small.table); }, 0.0},
        {"ford-fulkerson cell without a double",
         [](graph_t g, Outputs &o) { return graph_ford_fulkerson(g, 0, 2, o.holed.table); }, 0.0},
        {"edmonds-karp from a hole",
         [](graph_t g, Outputs &o) { return graph_edmonds_karp(g, 1, 2, o.flow.table); }, 0.0},
        {"edmonds-karp to a hole",
         [](graph_t g, Outputs &o) { return graph_edmonds_karp(g, 0, 1, o.flow.table); }, 0.0},
        {"edmonds-karp small table",
         [](graph_t g, Outputs &o) { return graph_edmonds_karp(g, 0, 2, o.small.table); }, 0.0},
        {"edmonds-karp cell without a double",
         [](graph_t g, Outputs &o) { return graph_edmonds_karp(g, 0, 2, o.holed.table); }, 0.0},
    };
    gt::on_each_store_with_and_without_log(
        [&](graph_implementation_t store, vt::LogCapture *log, const std::string &where) {
            // Three slots, the middle one a hole, in a table of at most five.
            graph_t g = gt::make_graph_on(store, 3, gt::symmetric({{0, 2, 1}}), 5);
            // The removed vertex is handed back to the caller, who has to delete it. Slots 0 and 2
            // stay valid and joined, so the cases running from 0 to 2 can only be refused because
            // of their table.
            vertex_delete(graph_remove_vertex(g, 1));
            for (const Case &c : cases) {
                Outputs outputs;
                // The captured log spans all the cases of a store, so it is cleared to let the
                // report check below see this call alone. The pointer is null in the runs without
                // a log.
                if (log != nullptr) log->clear();
                double result = 0;
                EXPECT_EQ(vt::errno_after([&] { result = c.call(g, outputs); }), INVALID_INPUT)
                    << where << ": " << c.name;
                EXPECT_EQ(result, c.result) << where << ": " << c.name;
                EXPECT_TRUE(outputs.untouched()) << where << ": " << c.name;
                if (log != nullptr) {
                    EXPECT_EQ(log->report_modules(), std::vector<std::string>{"src/graph"})
                        << where << ": " << c.name;
                }
            }
            graph_delete(g);
        });
}

TEST(GraphPrim, DocumentedTriangleAndDisconnectedPair) {
    // Vertex 2 first gets key 3 from vertex 0, then 2 once vertex 1 is taken, so its parent
    // becomes 1 and the total is 0 + 1 + 2 = 3.
    graph_t g = gt::make_graph(3, gt::symmetric({{0, 1, 1}, {1, 2, 2}, {0, 2, 3}}));
    linked_list_t tree = linked_list_new();
    EXPECT_EQ(graph_prim(g, 0, tree), 3.0);
    EXPECT_EQ(gt::take_pairs(tree),
              (std::vector<std::pair<uint32_t, uint32_t>>{{0, kNone}, {1, 0}, {2, 1}}));
    graph_delete(g);

    g = gt::make_graph(2, {});
    tree = linked_list_new();
    // Vertex 1 cannot be reached and keeps its infinite key, which goes into the total. It is
    // still listed, with no parent.
    EXPECT_GE(graph_prim(g, 0, tree), kInf);
    EXPECT_EQ(gt::take_pairs(tree),
              (std::vector<std::pair<uint32_t, uint32_t>>{{0, kNone}, {1, kNone}}));
    graph_delete(g);
}

// Prim as a textbook writes it: n times, the untaken vertex of least (key, identifier) is
// taken, and each arc to an untaken vertex whose cost is below that vertex's key lowers it.
// Returns the keys' total in identifier order; `parent` receives the parents.
double model_prim(uint32_t n, const std::vector<Arc> &arcs, uint32_t start,
                  std::vector<uint32_t> *parent) {
    // The cheapest known cost of joining each vertex to the tree, infinite until an arc from a
    // taken vertex is seen.
    std::vector<double> key(n, kInf);
    std::vector<bool> taken(n, false);
    parent->assign(n, kNone);
    key[start] = 0;
    for (uint32_t step = 0; step < n; ++step) {
        // The strict comparison below leaves the lowest identifier in place among equal keys. When
        // only infinite keys remain, the lowest untaken identifier is chosen and becomes the root
        // of the next component.
        uint32_t u = kNone;
        for (uint32_t v = 0; v < n; ++v)
            if (!taken[v] && (u == kNone || key[v] < key[u])) u = v;
        taken[u] = true;
        for (const Arc &a : arcs) {
            // Strictly below, so the first parent to offer a cost keeps the vertex. Negative zero
            // is not below zero, so it does not replace an equal key either.
            if (a.from != u || taken[a.to] || !(a.cost < key[a.to])) continue;
            key[a.to] = a.cost;
            (*parent)[a.to] = u;
        }
    }
    double total = 0;
    // Added in identifier order, not in the order of taking. A root other than the start
    // contributes its infinite key, which marks the total of a disconnected graph.
    for (uint32_t v = 0; v < n; ++v) total += key[v];
    return total;
}

TEST(GraphPrim, ParentsAmongEqualKeysAreTheModelsOnEveryStore) {
    // Costs 0 to 2 (some of them negative zero) tie many keys; sparse rounds leave several
    // components, whose first vertices leave the heap by identifier.
    gt::on_each_store_with_and_without_log(
        [](graph_implementation_t store, vt::LogCapture *, const std::string &where) {
            // Seeded inside the callback, so every store, with or without a log, meets the same
            // sequence of graphs.
            std::mt19937 rng(32);
            for (int round = 0; round < 60; ++round) {
                // Every tenth round may reach 200 vertices, the others at most 30.
                const uint32_t n = 1 + rng() % (round % 10 == 0 ? 200 : 30);
                auto edges = gt::random_edges(rng, n, round % 3 == 0 ? 0.03 : 0.2, 0, 2);
                for (Arc &e : edges)
                    if (e.cost == 0 && rng() % 2 == 0) e.cost = -0.0;
                // Mirrored only after the zeros have been changed, so both directions of an edge
                // carry the same sign.
                const auto arcs = gt::symmetric(edges);
                graph_t g = gt::make_graph_on(store, n, arcs);
                const uint32_t start = rng() % n;
                std::vector<uint32_t> parent;
                const double want = model_prim(n, arcs, start, &parent);
                linked_list_t tree = linked_list_new();
                const double total = graph_prim(g, start, tree);
                const auto pairs = gt::take_pairs(tree);
                // A disconnected graph is only required to report at least infinity; otherwise the
                // totals must be equal.
                if (want >= kInf)
                    EXPECT_GE(total, kInf) << where << ", round " << round;
                else
                    EXPECT_EQ(total, want) << where << ", round " << round;
                // The loop below indexes by vertex, so a short result has to stop the test first.
                ASSERT_EQ(pairs.size(), n) << where;
                for (uint32_t v = 0; v < n; ++v)
                    EXPECT_EQ(pairs[v], std::make_pair(v, parent[v]))
                        << where << ", round " << round << ": " << v;
                graph_delete(g);
            }
        });
}

TEST(GraphKruskal, DocumentedTriangleAndLoneVertex) {
    graph_t g = gt::make_graph(3, gt::symmetric({{0, 1, 1}, {1, 2, 2}, {0, 2, 3}}));
    linked_list_t tree = nullptr;
    EXPECT_EQ(graph_kruskal(g, 0, &tree), 3.0);
    // The edge 0 - 1 attaches the list of 0 to that of 1, giving 1, 0. The edge 1 - 2 attaches
    // this to the list of 2, giving 2, 1, 0. The edge 0 - 2 would close a cycle and is passed
    // over.
    EXPECT_EQ(gt::ids(tree), (std::vector<uint32_t>{2, 1, 0}));
    linked_list_delete(tree);
    graph_delete(g);

    g = gt::make_graph(1, {});
    tree = nullptr;
    EXPECT_EQ(graph_kruskal(g, 0, &tree), 0.0);
    EXPECT_EQ(gt::ids(tree), (std::vector<uint32_t>{0}));
    linked_list_delete(tree);
    graph_delete(g);
}

// The component lists grow by attaching the list of the lower end's tree after the list of the
// higher end's tree, candidates taken by cost with ties in collection order; the result is the
// list of the start vertex's tree.
std::vector<uint32_t> model_kruskal_list(uint32_t n, std::vector<Arc> edges, uint32_t start,
                                         double *total) {
    // The sort must be stable: the order among equal costs decides which trees merge first, and
    // with that the order of the resulting list.
    std::stable_sort(edges.begin(), edges.end(),
                     [](const Arc &a, const Arc &b) { return a.cost < b.cost; });
    std::vector<std::vector<uint32_t>> lists(n);
    // The index of the list that currently holds each vertex. Two vertices are in the same tree
    // exactly when their entries are equal.
    std::vector<int> slot_of(n);
    for (uint32_t k = 0; k < n; ++k) {
        lists[k] = {k};
        slot_of[k] = static_cast<int>(k);
    }
    *total = 0;
    for (const Arc &e : edges) {
        // Copied by value, because the loop below changes the entries they were read from. The
        // list order depends on the first end being the lower one, so edges must arrive that way
        // round.
        const int a = slot_of[e.from], b = slot_of[e.to];
        if (a == b) continue;
        *total += e.cost;
        for (uint32_t v : lists[a]) {
            lists[b].push_back(v);
            slot_of[v] = b;
        }
        // No vertex refers to this list any more, as all its members now point to the other one.
        lists[a].clear();
    }
    return lists[slot_of[start]];
}

// The graphs are connected, so Prim must give the same weight from any start and Kruskal's list
// must hold the whole graph.
TEST(GraphSpanningTrees, MatchBoostAndTheListModelOnRandomConnectedGraphs) {
    std::mt19937 rng(21);
    for (int round = 0; round < 50; ++round) {
        const uint32_t n = 1 + rng() % 30;
        auto edges = gt::random_connected_edges(rng, n, 0.2, 1, 9);  // many equal costs
        // Candidates are collected by lower end, then by higher end.
        std::sort(edges.begin(), edges.end(), [](const Arc &a, const Arc &b) {
            return std::tie(a.from, a.to) < std::tie(b.from, b.to);
        });
        graph_t g = gt::make_graph(n, gt::symmetric(edges));
        const double want = boost_mst_weight(n, edges);
        linked_list_t prim = linked_list_new();
        EXPECT_EQ(graph_prim(g, rng() % n, prim), want);
        const auto pairs = gt::take_pairs(prim);
        ASSERT_EQ(pairs.size(), n);
        // The weight is added up again from the graph's own edges between each vertex and its
        // parent, so a right total reported with wrong parents would still fail.
        double from_parents = 0;
        for (uint32_t v = 0; v < n; ++v) {
            EXPECT_EQ(pairs[v].first, v);
            if (pairs[v].second != kNone)
                from_parents += graph_get_edge(g, v, pairs[v].second)->cost;
        }
        EXPECT_EQ(from_parents, want);
        linked_list_t tree = nullptr;
        EXPECT_EQ(graph_kruskal(g, 0, &tree), want);
        double model_total = 0;
        EXPECT_EQ(gt::ids(tree), model_kruskal_list(n, edges, 0, &model_total));
        EXPECT_EQ(model_total, want);
        linked_list_delete(tree);
        graph_delete(g);
    }
}

TEST(GraphSpanningTrees, DisconnectedGraphGivesTheStartVertexsTreeAndAForest) {
    // Edges 0-1 and 2-3 and a lone vertex 4.
    const auto arcs = gt::symmetric({{0, 1, 1}, {2, 3, 2}});
    using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;
    struct Case {
        uint32_t start;
        std::vector<uint32_t> kruskal_tree;
        Pairs prim_pairs;  // a vertex first taken at infinity has parent none and is a parent
    };
    // Kruskal lists only the start's component, while Prim lists all five vertices. From 3, the
    // edge is entered at the other end: 3 is a root and 2 has parent 3. Then 0 is taken at
    // infinity and becomes the parent of 1, and 4 is left alone.
    const std::vector<Case> cases = {
        {0, {1, 0}, {{0, kNone}, {1, 0}, {2, kNone}, {3, 2}, {4, kNone}}},
        {2, {3, 2}, {{0, kNone}, {1, 0}, {2, kNone}, {3, 2}, {4, kNone}}},
        {3, {3, 2}, {{0, kNone}, {1, 0}, {2, 3}, {3, kNone}, {4, kNone}}},
        {4, {4}, {{0, kNone}, {1, 0}, {2, kNone}, {3, 2}, {4, kNone}}},
    };
    gt::on_each_store_with_and_without_log(
        [&](graph_implementation_t store, vt::LogCapture *, const std::string &where) {
            graph_t g = gt::make_graph_on(store, 5, arcs);
            for (const Case &c : cases) {
                const std::string at = where + ", start " + std::to_string(c.start);
                linked_list_t tree = nullptr;
                // The cost is 1 + 2 from every start, although the returned list covers one tree
                // only.
                EXPECT_EQ(graph_kruskal(g, c.start, &tree), 3.0) << at;  // the whole forest
                ASSERT_NE(tree, nullptr) << at;
                EXPECT_EQ(gt::ids(tree), c.kruskal_tree) << at;
                linked_list_delete(tree);
                linked_list_t pairs = linked_list_new();
                EXPECT_GE(graph_prim(g, c.start, pairs), kInf) << at;
                EXPECT_EQ(gt::take_pairs(pairs), c.prim_pairs) << at;
            }
            graph_delete(g);
        });
}

// Union-find roots of the undirected graph: the number of its components.
uint32_t component_count(uint32_t n, const std::vector<Arc> &edges) {
    std::vector<uint32_t> parent(n);
    for (uint32_t v = 0; v < n; ++v) parent[v] = v;
    std::function<uint32_t(uint32_t)> find = [&](uint32_t v) {
        // The assignment inside the expression points v straight at its root on the way back,
        // which shortens later lookups.
        return parent[v] == v ? v : parent[v] = find(parent[v]);
    };
    // Every vertex starts as its own component, and each edge that joins two of them lowers the
    // count by one. Five vertices with edges 0 - 1 and 2 - 3 give 5 - 2 = 3.
    uint32_t count = n;
    for (const Arc &e : edges) {
        const uint32_t a = find(e.from), b = find(e.to);
        if (a != b) {
            parent[a] = b;
            --count;
        }
    }
    return count;
}

TEST(GraphSpanningTrees, ForestsOfRandomGraphsMatchBoostAndTheListModel) {
    std::mt19937 rng(23);
    for (int round = 0; round < 60; ++round) {
        const uint32_t n = 1 + rng() % 30;
        // The density runs from 0.02 to 0.10, low enough to leave many graphs in several
        // components.
        auto edges = gt::random_edges(rng, n, 0.02 + 0.02 * (rng() % 5), 1, 9);
        graph_t g = gt::make_graph(n, gt::symmetric(edges));
        const double forest = boost_mst_weight(n, edges);
        const uint32_t start = rng() % n;
        const std::string where = "round " + std::to_string(round);
        linked_list_t tree = nullptr;
        EXPECT_EQ(graph_kruskal(g, start, &tree), forest) << where;
        double model_total = 0;
        EXPECT_EQ(gt::ids(tree), model_kruskal_list(n, edges, start, &model_total)) << where;
        linked_list_delete(tree);
        // Prim: one root per component, the start among them, and parent edges of the
        // forest's weight.
        linked_list_t prim = linked_list_new();
        // The returned total is not compared, because it is infinite whenever the graph is
        // disconnected. The parents are checked in its place.
        graph_prim(g, start, prim);
        const auto pairs = gt::take_pairs(prim);
        ASSERT_EQ(pairs.size(), n) << where;
        uint32_t roots = 0;
        double from_parents = 0;
        for (uint32_t v = 0; v < n; ++v) {
            if (pairs[v].second == kNone) {
                ++roots;
            } else {
                from_parents += graph_get_edge(g, pairs[v].second, v)->cost;
            }
        }
        EXPECT_EQ(pairs[start].second, kNone) << where;
        // More roots than components would mean that a tree was split, fewer that a vertex was
        // given a parent outside its component.
        EXPECT_EQ(roots, component_count(n, edges)) << where;
        EXPECT_EQ(from_parents, forest) << where;
        graph_delete(g);
    }
}

TEST(GraphKruskal, DenseGraphIsQuick) {
    // 300 vertices, 44850 candidate edges: an exchange sort would need about 10^9 comparisons.
    std::mt19937 rng(22);
    // A full graph has 300 * 299 / 2 = 44850 edges, and half the square of that is about 10^9. No
    // time limit is asserted, so a slow sort shows only in how long the test runs.
    const uint32_t n = 300;
    const auto edges = gt::random_connected_edges(rng, n, 1.0, 1, 1000);
    graph_t g = gt::make_graph(n, gt::symmetric(edges));
    linked_list_t tree = nullptr;
    EXPECT_EQ(graph_kruskal(g, 0, &tree), boost_mst_weight(n, edges));
    // The graph is connected, so the start's tree must hold every vertex.
    EXPECT_EQ(tree->size, static_cast<int32_t>(n));
    linked_list_delete(tree);
    graph_delete(g);
}

TEST(GraphFlows, DocumentedExamples) {
    graph_t g = gt::make_graph(3, {{0, 1, 2}, {1, 2, 1}});
    gt::FlowTable flow(3);
    EXPECT_EQ(graph_ford_fulkerson(g, 0, 2, flow.table), 1.0);
    // The single path 0 1 2 is limited to 1 by its second arc. Each unit sent also appears negated
    // in the opposite cell, even though no arc exists there.
    const double expected[3][3] = {{0, 1, 0}, {-1, 0, 1}, {0, -1, 0}};
    for (uint32_t i = 0; i < 3; ++i)
        for (uint32_t j = 0; j < 3; ++j) EXPECT_EQ(flow.at(i, j), expected[i][j]) << i << j;
    graph_delete(g);

    // The arcs into 3 carry at most 1 + 3 = 4, less than the 3 + 2 that can leave 0. The flow
    // reaches this bound with 1 along 0 1 3, 1 along 0 1 2 3 and 2 along 0 2 3.
    g = gt::make_graph(4, {{0, 1, 3}, {0, 2, 2}, {1, 2, 1}, {1, 3, 1}, {2, 3, 3}});
    gt::FlowTable f1(4), f2(4);
    EXPECT_EQ(graph_ford_fulkerson(g, 0, 3, f1.table), 4.0);
    EXPECT_EQ(graph_edmonds_karp(g, 0, 3, f2.table), 4.0);
    gt::FlowTable same(4);
    // With the source as destination the call succeeds with 0, and the table is filled with zeros
    // instead of keeping its starting values.
    EXPECT_EQ(graph_ford_fulkerson(g, 1, 1, same.table), 0.0);
    EXPECT_EQ(graph_edmonds_karp(g, 2, 2, same.table), 0.0);
    for (double x : same.values) EXPECT_EQ(x, 0.0);
    graph_delete(g);
}

TEST(GraphFordFulkerson, MendedSearchFindsTheSameFirstPathAsTheEnumeratingOne) {
    std::mt19937 rng(31);
    int found = 0;
    for (int round = 0; round < 3000; ++round) {
        const uint32_t n = 2 + rng() % 9;
        std::vector<std::vector<double>> residual(n, std::vector<double>(n, 0));
        // Costs from -2 to 3 include zero and negative residuals, which neither search may cross.
        for (const Arc &a : gt::random_arcs(rng, n, 0.3, -2, 3)) residual[a.from][a.to] = a.cost;
        const uint32_t s = rng() % n, t = rng() % n;
        const auto original = first_path(residual, s, t, false);
        EXPECT_EQ(first_path(residual, s, t, true), original);
        // Counts only real paths, not the one-vertex path of a start that is its own destination.
        // The check after the loop keeps the test from passing on graphs where nothing was found.
        found += original.size() >= 2;
    }
    EXPECT_GT(found, 500);
}

TEST(GraphFordFulkerson, FlowsEqualTheOriginalAlgorithmsAndBoostsMaximum) {
    std::mt19937 rng(32);
    for (int round = 0; round < 120; ++round) {
        const uint32_t n = 2 + rng() % 10;
        const auto arcs = gt::random_arcs(rng, n, 0.35, 1, 6);
        graph_t g = gt::make_graph(n, arcs);
        const uint32_t s = rng() % n, t = rng() % n;
        std::vector<std::vector<double>> cap(n, std::vector<double>(n, 0));
        for (const Arc &a : arcs) cap[a.from][a.to] = a.cost;
        double model_total = 0;
        // The flow table is compared cell by cell, not only by value: a maximum flow is often not
        // unique, so this pins the order in which paths are chosen. Boost confirms the value
        // independently.
        const auto model_flow = model_ford_fulkerson(cap, s, t, &model_total);
        gt::FlowTable flow(n);
        const double total = graph_ford_fulkerson(g, s, t, flow.table);
        EXPECT_EQ(total, model_total);
        EXPECT_EQ(total, boost_max_flow(n, arcs, s, t));
        for (uint32_t i = 0; i < n; ++i)
            for (uint32_t j = 0; j < n; ++j) {
                EXPECT_EQ(flow.at(i, j), model_flow[i][j]);
                // Equality treats 0.0 and -0.0 as the same, so a cell without flow passes whatever
                // its sign.
                EXPECT_EQ(flow.at(i, j), -flow.at(j, i));
            }
        // The last, failed search leaves no vertex marked.
        for (uint32_t v = 0; v < n && s != t; ++v) EXPECT_EQ(graph_get_vertex(g, v)->visited, 0);
        graph_delete(g);
    }
}

// At this size a search that clears its marks may list a huge number of simple paths. The model
// does exactly that, so only Boost serves as the reference here.
TEST(GraphFordFulkerson, FortyVertexNetworkIsQuick) {
    std::mt19937 rng(33);
    const uint32_t n = 40;
    const auto arcs = gt::random_arcs(rng, n, 0.3, 1, 20);
    graph_t g = gt::make_graph(n, arcs);
    gt::FlowTable flow(n);
    EXPECT_EQ(graph_ford_fulkerson(g, 0, n - 1, flow.table), boost_max_flow(n, arcs, 0, n - 1));
    graph_delete(g);
}

TEST(GraphEdmondsKarp, MatchesBoostWhenEveryEdgeHasAReverse) {
    std::mt19937 rng(34);
    for (int round = 0; round < 80; ++round) {
        const uint32_t n = 2 + rng() % 25;
        auto arcs = gt::random_arcs(rng, n, 0.2, 1, 9);
        std::vector<std::vector<bool>> has(n, std::vector<bool>(n));
        for (const Arc &a : arcs) has[a.from][a.to] = true;
        // The loop below appends to the same vector, so the count is fixed first and the added
        // arcs are not visited.
        const size_t original = arcs.size();
        for (size_t k = 0; k < original; ++k)
            if (!has[arcs[k].to][arcs[k].from]) {
                has[arcs[k].to][arcs[k].from] = true;
                // The added reverse has capacity 0 or 3. With 0 the edge exists but can carry only
                // flow that is being sent back.
                arcs.push_back({arcs[k].to, arcs[k].from, 0.0 + (rng() % 2) * 3});
            }
        graph_t g = gt::make_graph(n, arcs);
        const uint32_t s = rng() % n, t = rng() % n;
        gt::FlowTable flow(n);
        EXPECT_EQ(graph_edmonds_karp(g, s, t, flow.table), boost_max_flow(n, arcs, s, t));
        for (uint32_t i = 0; i < n; ++i)
            for (uint32_t j = 0; j < n; ++j) EXPECT_EQ(flow.at(i, j), -flow.at(j, i));
        graph_delete(g);
    }
}

// Checks that `flow` is a flow of value `total` from s to t: antisymmetric, within every pair's
// capacity (0 without an edge) and conserved at every other vertex.
void expect_valid_flow(const std::vector<Arc> &arcs, const gt::FlowTable &flow, uint32_t s,
                       uint32_t t, double total, const std::string &where) {
    const uint32_t n = flow.rows;
    std::vector<std::vector<double>> cap(n, std::vector<double>(n, 0));
    for (const Arc &a : arcs) cap[a.from][a.to] = a.cost;
    for (uint32_t i = 0; i < n; ++i) {
        double out = 0;
        for (uint32_t j = 0; j < n; ++j) {
            EXPECT_EQ(flow.at(i, j), -flow.at(j, i)) << where << " " << i << "," << j;
            // A pair without an arc has capacity 0, so its cell may be negative, for flow running
            // the other way, but never positive.
            EXPECT_LE(flow.at(i, j), cap[i][j]) << where << " " << i << "," << j;
            // Net outflow of the vertex. Flow passing through adds once as positive and once as
            // negative, so it cancels everywhere but at the two ends.
            out += flow.at(i, j);
        }
        // The source must send out the total and the destination must take it in, seen as a
        // negative sum. When both are the same vertex, every vertex has to balance to 0.
        if (s != t && i == s) {
            EXPECT_EQ(out, total) << where;
        } else if (s != t && i == t) {
            EXPECT_EQ(out, -total) << where;
        } else {
            EXPECT_EQ(out, 0.0) << where << " " << i;
        }
    }
}

TEST(GraphEdmondsKarp, SendsFlowBackAlongAPairWithoutAnEdge) {
    // The second path must undo the first one's flow on 1 -> 2, which has no edge 2 -> 1.
    const std::vector<Arc> arcs = {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {1, 4, 1}, {4, 5, 1},
                                   {5, 3, 1}, {0, 6, 1}, {6, 7, 1}, {7, 2, 1}};
    gt::on_each_store_with_and_without_log(
        [&](graph_implementation_t store, vt::LogCapture *, const std::string &where) {
            graph_t g = gt::make_graph_on(store, 8, arcs);
            gt::FlowTable ek(8), ff(8);
            // Two arcs of capacity 1 lead into 3, so 2 is the most that can arrive. After the
            // first path, the residual from 2 to 1 is 0 - (-1) = 1, which a search limited to
            // existing edges would miss, stopping at 1.
            EXPECT_EQ(graph_edmonds_karp(g, 0, 3, ek.table), 2.0) << where;
            EXPECT_EQ(graph_ford_fulkerson(g, 0, 3, ff.table), 2.0) << where;
            expect_valid_flow(arcs, ek, 0, 3, 2.0, where);
            // Shortest paths first: 0 1 2 3, then 0 6 7 2 1 4 5 3 takes 1 -> 2 back.
            EXPECT_EQ(ek.at(1, 2), 0.0) << where;
            // All the other arcs are on exactly one of the two paths and end up full, while 1 -> 2
            // is used once each way.
            for (const Arc &a : arcs) {
                if (a.from != 1 || a.to != 2) {
                    EXPECT_EQ(ek.at(a.from, a.to), 1.0) << where;
                }
            }
            graph_delete(g);
        });
}

TEST(GraphEdmondsKarp, MatchesBoostOnRandomDirectedGraphs) {
    std::mt19937 rng(36);
    int positive = 0;
    for (int round = 0; round < 300; ++round) {
        // Every other round only arcs from lower to higher identifiers, from 0 to n - 1: about
        // one such case in ten needs flow sent back along a pair without an edge.
        const bool dag = round % 2 == 0;
        // At least two vertices, so in the ordered rounds the ends 0 and n - 1 always differ. In
        // the other rounds the source and destination may coincide, and the expected value is then
        // 0.
        const uint32_t n = 2 + rng() % 30;
        const auto arcs = dag ? gt::random_edges(rng, n, 0.2 + 0.05 * (rng() % 4), 1,
                                                 1 + static_cast<int>(rng() % 5))
                              : gt::random_arcs(rng, n, 0.05 + 0.05 * (rng() % 5), 1, 9);
        graph_t g = gt::make_graph(n, arcs);
        const uint32_t s = dag ? 0 : rng() % n, t = dag ? n - 1 : rng() % n;
        const std::string where = "round " + std::to_string(round);
        gt::FlowTable flow(n);
        const double total = graph_edmonds_karp(g, s, t, flow.table);
        EXPECT_EQ(total, boost_max_flow(n, arcs, s, t)) << where;
        expect_valid_flow(arcs, flow, s, t, total, where);
        positive += total > 0;
        // Rounds ending in 0 and 1 are one of each kind of graph, so both are repeated with a log
        // attached.
        if (round % 10 < 2) {
            // The traced search finds the same paths.
            gt::FlowTable traced(n);
            vt::LogCapture log;
            EXPECT_EQ(graph_edmonds_karp(g, s, t, traced.table), total) << where;
            EXPECT_EQ(traced.values, flow.values) << where;
        }
        graph_delete(g);
    }
    // Requires a positive flow in more than half of the 300 rounds, so that the comparisons are
    // not mostly between zeros.
    EXPECT_GT(positive, 150);
}

// The entry line both flow algorithms write, word for word.
std::string flow_trace(graph_t g, uint32_t source, uint32_t destination, matrix_t table) {
    // The graph's address is cut to its low 32 bits and printed in decimal, so 0x7f1200000010
    // would appear as 16, while the table is printed with %p. The fixed text takes 75 characters,
    // three numbers up to 30 and a 64-bit address 18, which fits the buffer.
    char line[160];
    std::snprintf(line, sizeof line,
                  "[logger] [graph ford fulkerson] graph %u, source %u, destination %u, "
                  "flow matrix %p",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(g)), source, destination,
                  static_cast<void *>(table));
    return line;
}

TEST(GraphFlows, SameFlowsWithALogStreamAttachedAndOneTraceLineForBoth) {
    std::mt19937 rng(35);
    for (int round = 0; round < 10; ++round) {
        const uint32_t n = 2 + rng() % 8;
        const auto arcs = gt::symmetric(gt::random_arcs(rng, n, 0.2, 1, 6));
        graph_t g = gt::make_graph(n, arcs);
        gt::FlowTable ff(n), ek(n), ff_traced(n), ek_traced(n);
        // The first results are computed before a capture exists. The runs below repeat them with
        // one attached, into tables of their own, so that the flows can be compared afterwards.
        const double ff_total = graph_ford_fulkerson(g, 0, n - 1, ff.table);
        const double ek_total = graph_edmonds_karp(g, 0, n - 1, ek.table);
        {
            vt::LogCapture log;
            EXPECT_EQ(graph_ford_fulkerson(g, 0, n - 1, ff_traced.table), ff_total);
            EXPECT_EQ(log.traces().front(), flow_trace(g, 0, n - 1, ff_traced.table));
            // Without this, front() would still return the first algorithm's line. Both lines
            // carry the same tag, so only the table's address tells them apart.
            log.clear();
            EXPECT_EQ(graph_edmonds_karp(g, 0, n - 1, ek_traced.table), ek_total);
            EXPECT_EQ(log.traces().front(), flow_trace(g, 0, n - 1, ek_traced.table));
        }
        EXPECT_EQ(ff_traced.values, ff.values);
        EXPECT_EQ(ek_traced.values, ek.values);
        graph_delete(g);
    }
}

TEST(GraphTreesAndFlows, AllocationFailuresLeakNothing) {
    VT_REQUIRE_INJECTOR();
    graph_t g = gt::make_graph(4, gt::symmetric({{0, 1, 3}, {1, 2, 1}, {2, 3, 2}, {0, 3, 5}}));
    linked_list_t pairs = linked_list_new();
    gt::FlowTable flow(4);
    graph_t back = gt::make_graph(8, {{0, 1, 1},
                                      {1, 2, 1},
                                      {2, 3, 1},
                                      {1, 4, 1},
                                      {4, 5, 1},
                                      {5, 3, 1},
                                      {0, 6, 1},
                                      {6, 7, 1},
                                      {7, 2, 1}});
    gt::FlowTable back_flow(8);
    // Taken after the graphs, the list and the tables are built, so they are part of the baseline.
    // Anything added to the fixture later must also be allocated before this line.
    const long before = vt::library_live_blocks();
    const std::vector<std::function<void()>> calls = {
        [&] {
            graph_prim(g, 0, pairs);
            // A failed allocation may leave only some of the pairs in the list. Whatever is there
            // is deleted and popped, so the shared list is empty for the next attempt.
            for (linked_list_iterator_t it = pairs->begin; it != nullptr; it = it->next)
                pair_delete(static_cast<pair_t>(it->key));
            while (pairs->size > 0) linked_list_pop_front(pairs);
        },
        [&] {
            linked_list_t tree = nullptr;
            graph_kruskal(g, 0, &tree);
            // The list may never have been created if the allocation failed early.
            if (tree != nullptr) linked_list_delete(tree);
        },
        [&] { graph_ford_fulkerson(g, 0, 2, flow.table); },
        [&] { graph_edmonds_karp(g, 0, 2, flow.table); },
        [&] {
            // Flow sent back along 1 -> 2, which has no edge 2 -> 1: the record of the pairs
            // that can carry flow back grows.
            // A failed allocation may cut a search short, but never silently.
            vardelo_errno = NOT_EXCEPTION;
            // The error code is set to its neutral value just before the call, so an error left by
            // an earlier attempt cannot excuse a wrong total.
            const double total = graph_edmonds_karp(back, 0, 3, back_flow.table);
            EXPECT_TRUE(total == 2.0 || vardelo_errno != NOT_EXCEPTION) << total;
        }};
    for (const auto &call : calls) {
        vt::for_each_allocation_failure([&](int) {
            call();
            // Compared after every single failure, so a leak is reported at the attempt that
            // caused it and not as a sum at the end.
            EXPECT_EQ(vt::library_live_blocks(), before);
        });
    }
    linked_list_delete(pairs);
    graph_delete(back);
    graph_delete(g);
}

}  // namespace
