// vardelo::graph against textbook algorithms on fixed-seed random graphs, on both stores:
// Dijkstra (binary heap), Bellman-Ford, topological order (Kahn), components, Prim's weight;
// and the graph's data, neighbour ranges, DOT output and refusals.
#include <vardelo/vardelo.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support.h"

namespace {

// One arc as plain data, fed both to the library's graph and to the textbook algorithms so that
// they work on the same input.
struct arc_spec {
    uint32_t from, to;
    double cost;
};

// Draws n * per_vertex pairs but drops loops and repeats, so the result may be shorter. Costs are
// whole numbers from 1 to 50 kept in doubles, so their sums are exact and tests may compare them
// with plain equality. n must be at least 1.
std::vector<arc_spec> random_arcs(unsigned seed, uint32_t n, int per_vertex, bool acyclic) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<uint32_t> vertex(0, n - 1);
    std::uniform_int_distribution<int> cost(1, 50);
    std::set<std::pair<uint32_t, uint32_t>> seen;
    std::vector<arc_spec> arcs;
    for (uint32_t i = 0; i < n * static_cast<uint32_t>(per_vertex); ++i) {
        uint32_t a = vertex(rng), b = vertex(rng);
        if (a == b) continue;
        // Pointing each arc from the lower to the higher number rules out cycles: a draw of (7, 3)
        // becomes 3 to 7.
        if (acyclic && a > b) std::swap(a, b);
        // Checked after the swap, so in the acyclic case (3, 7) and (7, 3) count as one pair.
        // Otherwise both directions may appear as separate arcs.
        if (!seen.insert({a, b}).second) continue;
        arcs.push_back({a, b, static_cast<double>(cost(rng))});
    }
    return arcs;
}

// Returns the distance from s to each vertex, with infinity for those it cannot reach. Costs must
// not be negative, since a vertex is settled when its smallest entry leaves the heap.
std::vector<double> textbook_dijkstra(uint32_t n, const std::vector<arc_spec> &arcs, uint32_t s) {
    std::vector<std::vector<std::pair<uint32_t, double>>> out(n);
    for (const auto &a : arcs) out[a.from].push_back({a.to, a.cost});
    std::vector<double> d(n, std::numeric_limits<double>::infinity());
    using item = std::pair<double, uint32_t>;
    // std::greater turns the queue into a min-heap, and the distance comes first in the pair so
    // that it decides the order.
    std::priority_queue<item, std::vector<item>, std::greater<>> heap;
    d[s] = 0;
    heap.push({0, s});
    while (!heap.empty()) {
        auto [du, u] = heap.top();
        heap.pop();
        // A shorter way was found after this entry was pushed. Entries are not updated in place,
        // so outdated ones are dropped here.
        if (du > d[u]) continue;
        // The assignment inside the push lowers d[v] and queues the new value together. With d[u]
        // = 5, a cost of 2 and d[v] = 9, d[v] becomes 7 and {7, v} is pushed; the old {9, v} is
        // skipped when it surfaces.
        for (auto [v, c] : out[u])
            if (d[u] + c < d[v]) heap.push({d[v] = d[u] + c, v});
    }
    return d;
}

// The parameter is the store to build on, which the tests read through GetParam.
class GraphOnStore : public ::testing::TestWithParam<vardelo::graph_store> {};

TEST_P(GraphOnStore, DijkstraAndBellmanFordMatchTheTextbook) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const uint32_t n = 300;
        const auto arcs = random_arcs(seed, n, 3, false);
        vardelo::graph<> g(n, GetParam());
        // Identifiers must come out as 0, 1, 2 and so on, because the generated arcs use those
        // numbers directly.
        for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(g.add_vertex(), i);
        for (const auto &a : arcs) g.add_edge(a.from, a.to, a.cost);
        const auto expected = textbook_dijkstra(n, arcs, 0);
        const vardelo::shortest_paths r = g.dijkstra(0);
        ASSERT_EQ(r.distance.size(), n);
        for (uint32_t v = 0; v < n; ++v) {
            ASSERT_EQ(r.distance[v], expected[v]) << "vertex " << v;
            // The source and the vertices out of reach have no parent arc to check.
            if (v == 0 || expected[v] == std::numeric_limits<double>::infinity()) {
                EXPECT_EQ(r.parent[v], vardelo::no_vertex);
            } else {
                // The parent arc is tight.
                ASSERT_NE(r.parent[v], vardelo::no_vertex);
                // Parents are not compared with a fixed answer because equal-cost paths allow
                // several trees. It is enough that the parent's distance plus the arc's cost gives
                // the vertex's own distance exactly.
                EXPECT_EQ(r.distance[r.parent[v]] + *g.edge_cost(r.parent[v], v), r.distance[v]);
            }
        }
        // The last vertex may be out of reach, in which case the path is empty and has no front to
        // look at.
        const auto path = r.path_to(n - 1);
        if (!path.empty()) { EXPECT_EQ(path.front(), 0u); }
        const auto bf = g.bellman_ford(0);
        ASSERT_TRUE(bf.has_value());
        EXPECT_EQ(bf->distance, r.distance);
    }
}

TEST_P(GraphOnStore, NegativeCycleGivesNoPaths) {
    vardelo::graph<> g(8, GetParam());
    for (int i = 0; i < 3; ++i) g.add_vertex();
    // This arc makes the cycle reachable from the source. Going round 1, 2, 1 costs -3 + 1 = -2,
    // so distances could fall without end.
    g.add_edge(0, 1, 1);
    g.add_edge(1, 2, -3);
    g.add_edge(2, 1, 1);
    EXPECT_FALSE(g.bellman_ford(0).has_value());
}

TEST_P(GraphOnStore, TopologicalOrderRespectsEveryArcAndRefusesCycles) {
    const uint32_t n = 120;
    const auto arcs = random_arcs(9, n, 2, true);
    vardelo::graph<> g(n, GetParam());
    for (uint32_t i = 0; i < n; ++i) g.add_vertex();
    for (const auto &a : arcs) g.add_edge(a.from, a.to, a.cost);
    const auto order = g.topological_order();
    ASSERT_TRUE(order.has_value());
    ASSERT_EQ(order->size(), n);
    std::vector<uint32_t> place(n);
    // Inverts the order: place[v] is the position of vertex v, so an arc is respected when its
    // tail has the smaller position.
    for (uint32_t i = 0; i < n; ++i) place[(*order)[i]] = i;
    for (const auto &a : arcs) EXPECT_LT(place[a.from], place[a.to]);
    // The reverse of an existing arc closes a cycle of two vertices, which is enough to leave no
    // valid order.
    g.add_edge(arcs.back().to, arcs.back().from, 1);
    EXPECT_FALSE(g.topological_order().has_value());
}

TEST_P(GraphOnStore, ComponentsOfASymmetricGraph) {
    vardelo::graph<> g(10, GetParam());
    for (int i = 0; i < 7; ++i) g.add_vertex();
    g.add_undirected_edge(0, 1);
    g.add_undirected_edge(1, 2);
    g.add_undirected_edge(3, 4);
    g.add_undirected_edge(5, 6);
    auto parts = g.connected_components();
    // Sorting makes the order of the groups irrelevant, while the order of vertices inside a group
    // is still compared as returned.
    std::ranges::sort(parts);
    EXPECT_EQ(parts, (std::vector<std::vector<vardelo::vertex_id>>{{0, 1, 2}, {3, 4}, {5, 6}}));
    // The extra arc joins two vertices of the same group, so the number of strong components stays
    // at three.
    g.add_edge(2, 0);
    EXPECT_EQ(g.strongly_connected_components().size(), 3u);
}

TEST_P(GraphOnStore, PrimWeightMatchesTheTextbook) {
    const uint32_t n = 60;
    std::mt19937 rng(4);
    vardelo::graph<> g(n, GetParam());
    for (uint32_t i = 0; i < n; ++i) g.add_vertex();
    // Zero stands for no edge in this matrix. That is unambiguous because the costs drawn below
    // start at 1.
    std::vector<std::vector<double>> w(n, std::vector<double>(n, 0));
    for (uint32_t i = 1; i < n; ++i) {  // a spanning path keeps it connected
        const double c = 1 + rng() % 40;
        g.add_undirected_edge(i - 1, i, c);
        w[i - 1][i] = w[i][i - 1] = c;
    }
    for (int k = 0; k < 150; ++k) {
        uint32_t a = rng() % n, b = rng() % n;
        // Skips loops and pairs already joined, so the matrix and the graph keep the same single
        // cost per pair.
        if (a == b || w[a][b] != 0) continue;
        const double c = 1 + rng() % 40;
        g.add_undirected_edge(a, b, c);
        w[a][b] = w[b][a] = c;
    }
    // Textbook O(n^2) Prim.
    std::vector<double> key(n, std::numeric_limits<double>::infinity());
    std::vector<bool> in(n, false);
    key[0] = 0;
    double total = 0;
    for (uint32_t step = 0; step < n; ++step) {
        // The value n means that no vertex is chosen yet, so the first one outside the tree is
        // taken and then replaced by one with a smaller key.
        uint32_t u = n;
        for (uint32_t v = 0; v < n; ++v)
            if (!in[v] && (u == n || key[v] < key[u])) u = v;
        in[u] = true;
        // The key is finite here because the spanning path connects the graph; for the start
        // vertex it is 0.
        total += key[u];
        for (uint32_t v = 0; v < n; ++v)
            if (w[u][v] != 0 && !in[v] && w[u][v] < key[v]) key[v] = w[u][v];
    }
    const auto tree = g.minimum_spanning_tree(0);
    // Only the weight and the number of edges are compared, since equal costs allow different
    // trees of the same weight.
    EXPECT_DOUBLE_EQ(tree.weight, total);
    EXPECT_EQ(tree.edges.size(), n - 1);
}

// The layer's groups and tree, order included, are those of the C list forms on a twin graph.
TEST_P(GraphOnStore, ComponentsAndTreeInTheOrderOfTheListForms) {
    const uint32_t n = 80;
    std::mt19937 rng(11);
    vardelo::graph<> g(n, GetParam());
    const graph_implementation_t store = GetParam() == vardelo::graph_store::list
                                             ? graph_list_get_implementation()
                                             : graph_matrix_get_implementation();
    // The twin is built with the same store and the same sequence of calls as g. The results are
    // compared with their order, so a change to one graph must be made to the other at the same
    // point.
    graph_t c = graph_new(n, store, nullptr, nullptr);
    for (uint32_t i = 0; i < n; ++i) {
        g.add_vertex();
        graph_add_vertex(c, nullptr, nullptr);
    }
    for (int k = 0; k < 90; ++k) {
        const uint32_t a = rng() % n, b = rng() % n;
        const double cost = 1 + rng() % 9;
        // Asking the C graph is enough for both, because they receive the same arcs. Loops and
        // repeats are skipped.
        if (a == b || graph_is_edge(c, a, b) == 1) continue;
        g.add_edge(a, b, cost);
        graph_add_edge(c, a, b, cost, nullptr, nullptr);
        // Even draws also get the reverse arc, so the graph mixes one-way and two-way connections.
        if (k % 2 == 0 && graph_is_edge(c, b, a) != 1) {
            g.add_edge(b, a, cost);
            graph_add_edge(c, b, a, cost, nullptr, nullptr);
        }
    }
    // Removing vertices leaves holes in the numbering, which both sides must step over alike. The
    // C call hands back the removed vertex, and it has to be deleted here.
    for (uint32_t h : {5u, 17u, 42u}) {
        g.remove_vertex(h);
        vertex_delete(graph_remove_vertex(c, h));
    }
    // Runs a C call that fills a list of lists and copies it into vectors. The inner lists are
    // deleted one by one after copying, then the outer one.
    auto groups_of = [&](auto call) {
        linked_list_t l = linked_list_new();
        call(l);
        std::vector<std::vector<vardelo::vertex_id>> out;
        for (linked_list_iterator_t it = l->begin; it != nullptr; it = it->next) {
            auto *inner = static_cast<linked_list_t>(it->key);
            out.emplace_back();
            // The list stores the vertex number in the pointer value itself, so the key is cast
            // back to an integer and not dereferenced.
            for (linked_list_iterator_t m = inner->begin; m != nullptr; m = m->next)
                out.back().push_back(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m->key)));
            linked_list_delete(inner);
        }
        linked_list_delete(l);
        return out;
    };
    const auto trees = g.connected_components();
    // Several groups are needed for the comparison of their order below to mean something.
    EXPECT_GT(trees.size(), 2u);
    EXPECT_EQ(trees, groups_of([&](linked_list_t l) { graph_connected_components(c, l, 0); }));
    // Both graphs keep the marks the trees left.
    EXPECT_EQ(g.strongly_connected_components(),
              groups_of([&](linked_list_t l) { graph_strongly_connected_components(c, l); }));
    linked_list_t pairs = linked_list_new();
    // Fills the list with pairs whose key is a vertex and whose value is its parent, both stored
    // as numbers in the pointers.
    const double weight = graph_prim(c, 0, pairs);
    std::vector<std::pair<vardelo::vertex_id, vardelo::vertex_id>> edges;
    for (linked_list_iterator_t it = pairs->begin; it != nullptr; it = it->next) {
        auto *p = static_cast<_pair_t *>(it->key);
        const auto v = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p->key));
        const auto parent = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p->value));
        // A vertex without a parent, such as the root, adds no edge to the tree. Its pair must
        // still be deleted below.
        if (parent != vardelo::no_vertex) edges.emplace_back(parent, v);
        pair_delete(p);
    }
    linked_list_delete(pairs);
    const auto tree = g.minimum_spanning_tree(0);
    // Plain equality holds up because the costs are whole numbers from 1 to 9, whose sums are
    // exact in a double.
    EXPECT_EQ(tree.weight, weight);
    EXPECT_EQ(tree.edges, edges);
    graph_delete(c);
}

// The tests of this suite run once per store. That includes those defined further down, since
// GoogleTest expands the parameters when the program starts.
INSTANTIATE_TEST_SUITE_P(Stores, GraphOnStore,
                         ::testing::Values(vardelo::graph_store::list, vardelo::graph_store::matrix));

TEST(Graph, VerticesAndEdgesCarryOwnedData) {
    vardelo::graph<std::string, std::string> g(16);
    const auto paris = g.add_vertex(std::string("Paris"));
    const auto lyon = g.add_vertex(std::string("Lyon"));
    g.add_edge(paris, lyon, 465, std::string("A6"));
    EXPECT_EQ(g[paris], "Paris");
    ASSERT_NE(g.edge_data(paris, lyon), nullptr);
    EXPECT_EQ(*g.edge_data(paris, lyon), "A6");
    // The arc goes one way, so asking for the opposite direction gives null.
    EXPECT_EQ(g.edge_data(lyon, paris), nullptr);
    g.add_edge(paris, lyon, 470, std::string("A6 again"));  // replaces, releasing the old data
    EXPECT_EQ(*g.edge_data(paris, lyon), "A6 again");
    // One arc with the new cost shows that the second add_edge did not leave a parallel arc
    // behind.
    EXPECT_EQ(g.neighbours(paris), (std::vector<vardelo::arc>{{lyon, 470}}));
    EXPECT_TRUE(g.remove_edge(paris, lyon));
    EXPECT_FALSE(g.remove_edge(paris, lyon));
    g.remove_vertex(lyon);
    EXPECT_FALSE(g.has_vertex(lyon));
    EXPECT_EQ(g.vertex_count(), 1u);
    // Removal frees the identifier for reuse, so a caller that keeps an old identifier may later
    // find a different vertex under it.
    EXPECT_EQ(g.add_vertex(std::string("Nice")), lyon);  // the hole is refilled
}

TEST(Graph, WritesDot) {
    vardelo::graph<> g(4);
    g.add_vertex();
    g.add_vertex();
    g.add_edge(0, 1, 2.5);
    std::ostringstream out;
    g.write_dot(out);
    // Looks for the keyword and an arrow, leaving the exact layout of the output open.
    EXPECT_NE(out.str().find("digraph"), std::string::npos);
    EXPECT_NE(out.str().find("->"), std::string::npos);
}

TEST(Graph, RefusesAbsentVerticesBeforeCallingTheLibrary) {
    vardelo::graph<> g(4);
    g.add_vertex();
    // Vertex 3 lies within the capacity of 4 but was not added, so a check against the capacity
    // alone would let it through.
    EXPECT_THROW(g.dijkstra(3), vardelo::error);
    EXPECT_THROW(g.add_edge(0, 1), vardelo::error);
    EXPECT_THROW(g.neighbours(2), vardelo::error);
    EXPECT_THROW(vardelo::graph<>(0), vardelo::error);
    // Moving carries the vertices over, so the new object must report the one vertex added above.
    auto moved = std::move(g);
    EXPECT_EQ(moved.vertex_count(), 1u);
}

}  // namespace

namespace {

// Counts arcs from s, with -1 for vertices that are not reached. The signed 64-bit type holds that
// mark next to the full range of vertex numbers.
std::vector<int64_t> textbook_bfs(uint32_t n, const std::vector<arc_spec> &arcs, uint32_t s) {
    std::vector<std::vector<uint32_t>> out(n);
    for (const auto &a : arcs) out[a.from].push_back(a.to);
    std::vector<int64_t> d(n, -1);
    std::queue<uint32_t> q;
    d[s] = 0;
    q.push(s);
    while (!q.empty()) {
        const uint32_t u = q.front();
        q.pop();
        for (uint32_t v : out[u])
            if (d[v] < 0) {
                // The distance is set when the vertex is queued, not when it is taken out, so a
                // vertex enters the queue at most once.
                d[v] = d[u] + 1;
                q.push(v);
            }
    }
    return d;
}

TEST_P(GraphOnStore, WalksMatchTheTextbookAndNestTheirTimes) {
    const uint32_t n = 150;
    const auto arcs = random_arcs(5, n, 2, false);
    vardelo::graph<> g(n, GetParam());
    for (uint32_t i = 0; i < n; ++i) g.add_vertex();
    for (const auto &a : arcs) g.add_edge(a.from, a.to, a.cost);
    const auto bfs = g.breadth_first(0);
    // The whole vectors are compared, so the layer must also report -1 for a vertex out of reach.
    EXPECT_EQ(bfs.distance, textbook_bfs(n, arcs, 0));
    EXPECT_EQ(bfs.order.front(), 0u);
    const auto dfs = g.depth_first();
    ASSERT_EQ(dfs.order.size(), n);  // the forest reaches every vertex
    for (uint32_t v = 0; v < n; ++v) {
        EXPECT_LT(dfs.discovered[v], dfs.finished[v]);
        const auto p = dfs.parent[v];
        // A vertex without a parent is the root of its own tree in the forest and has no outer
        // interval to fit into.
        if (p == vardelo::no_vertex) continue;
        EXPECT_TRUE(g.has_edge(p, v));
        // A child's interval nests in its parent's.
        EXPECT_LT(dfs.discovered[p], dfs.discovered[v]);
        // Together with the checks above this gives discovered[p] < discovered[v] < finished[v] <
        // finished[p].
        EXPECT_GT(dfs.finished[p], dfs.finished[v]);
    }
}

// Pushes flow along shortest paths with spare capacity until none is left. The matrix is taken by
// value because it is used up as the residual network. s and t must differ: otherwise the path is
// empty, the push is infinite and the loop does not end.
double textbook_max_flow(uint32_t n, std::vector<std::vector<double>> cap, uint32_t s, uint32_t t) {
    double total = 0;
    for (;;) {
        std::vector<int64_t> parent(n, -1);
        // Making the source its own parent marks it as visited, since -1 means not seen. The walks
        // back from t stop at s and do not follow this link.
        parent[s] = s;
        std::queue<uint32_t> q;
        q.push(s);
        while (!q.empty() && parent[t] < 0) {
            const uint32_t u = q.front();
            q.pop();
            for (uint32_t v = 0; v < n; ++v)
                if (parent[v] < 0 && cap[u][v] > 0) {
                    parent[v] = u;
                    q.push(v);
                }
        }
        // The search ran dry before reaching the sink, so no augmenting path remains and the total
        // is the maximum.
        if (parent[t] < 0) return total;
        // The smallest spare capacity along the path limits the push. With 5 and 3 on the path, 3
        // units go through and leave 2 and 0.
        double push = std::numeric_limits<double>::infinity();
        for (uint32_t v = t; v != s; v = static_cast<uint32_t>(parent[v]))
            push = std::min(push, cap[parent[v]][v]);
        for (uint32_t v = t; v != s; v = static_cast<uint32_t>(parent[v])) {
            cap[parent[v]][v] -= push;
            // The reverse direction gains what was pushed, which lets a later path undo part of
            // this one.
            cap[v][parent[v]] += push;
        }
        total += push;
    }
}

TEST_P(GraphOnStore, MaxFlowMatchesTheTextbook) {
    for (unsigned seed : {6u, 7u}) {
        const uint32_t n = 30;
        const auto arcs = random_arcs(seed, n, 3, false);
        vardelo::graph<> g(n, GetParam());
        std::vector<std::vector<double>> cap(n, std::vector<double>(n, 0));
        for (uint32_t i = 0; i < n; ++i) g.add_vertex();
        for (const auto &a : arcs) {
            g.add_edge(a.from, a.to, a.cost);
            // Plain assignment is enough, because random_arcs gives at most one arc per ordered
            // pair.
            cap[a.from][a.to] = a.cost;
        }
        const auto flow = g.max_flow(0, n - 1);
        EXPECT_DOUBLE_EQ(flow.value, textbook_max_flow(n, cap, 0, n - 1));
        // Every reported arc within its capacity, and conservation at every inner vertex.
        std::vector<double> net(n, 0);
        for (const auto &a : flow.flows) {
            EXPECT_GT(a.flow, 0);
            EXPECT_LE(a.flow, cap[a.from][a.to]);
            // net is inflow minus outflow, so it is zero at inner vertices and minus the flow's
            // value at the source.
            net[a.from] -= a.flow;
            net[a.to] += a.flow;
        }
        // Leaves out vertex 0 and vertex n - 1, the source and the sink, where flow is not
        // conserved.
        for (uint32_t v = 1; v + 1 < n; ++v) EXPECT_DOUBLE_EQ(net[v], 0) << v;
        EXPECT_DOUBLE_EQ(-net[0], flow.value);
        double out_of_source = 0;
        for (uint32_t v = 0; v < n; ++v) out_of_source += flow.flow(0, v);
        EXPECT_DOUBLE_EQ(out_of_source, flow.value);
    }
    vardelo::graph<> g(2, GetParam());
    g.add_vertex();
    // The graph has its one vertex 0, so the refusal is about the source and the sink being the
    // same.
    EXPECT_THROW(g.max_flow(0, 0), vardelo::error);
}

// A table that starts small doubles as vertices arrive: identifiers, holes, arcs in store order,
// costs and owned data come through every growth unchanged.
TEST_P(GraphOnStore, GrowsWhenFullKeepingVerticesArcsAndData) {
    const uint32_t n = 200;
    const auto arcs = random_arcs(11, n, 3, false);
    // This graph starts with room for one vertex and has to grow repeatedly, while roomy starts
    // with enough space and serves as the reference.
    vardelo::graph<int, int> small(1, GetParam());
    vardelo::graph<int, int> roomy(n, GetParam());
    for (uint32_t i = 0; i < n; ++i) {
        EXPECT_EQ(small.add_vertex(static_cast<int>(i) * 7), i);
        roomy.add_vertex(static_cast<int>(i) * 7);
        // arcs among the vertices so far, so that growth carries arcs too
        for (const auto &a : arcs)
            if (std::max(a.from, a.to) == i) {
                // An arc is added when its higher-numbered end arrives, because both ends must
                // exist: one between 3 and 7 goes in at i = 7.
                small.add_edge(a.from, a.to, a.cost, static_cast<int>(a.from + a.to));
                roomy.add_edge(a.from, a.to, a.cost, static_cast<int>(a.from + a.to));
            }
    }
    EXPECT_GE(small.capacity(), n);
    for (uint32_t v = 0; v < n; ++v) {
        EXPECT_EQ(small[v], static_cast<int>(v) * 7);
        // The vectors are compared element by element, so the order of the arcs matters as well as
        // their ends and costs.
        EXPECT_EQ(small.neighbours(v), roomy.neighbours(v)) << v;
    }
    for (const auto &a : arcs) EXPECT_EQ(*small.edge_data(a.from, a.to), static_cast<int>(a.from + a.to));
    EXPECT_EQ(small.dijkstra(0).distance, roomy.dijkstra(0).distance);
    // Holes come through a growth and are refilled lowest first.
    vardelo::graph<int> h(3, GetParam());
    for (int i = 0; i < 3; ++i) h.add_vertex(i);
    h.add_edge(0, 2, 4.0);
    h.remove_vertex(1);
    h.remove_vertex(0);
    EXPECT_EQ(h.add_vertex(10), 0u);  // the table grows here: its length is its size
    // The starting capacity of 3 has doubled, although two of the three places were holes at that
    // moment.
    EXPECT_EQ(h.capacity(), 6u);
    EXPECT_FALSE(h.has_vertex(1));
    EXPECT_EQ(h[2], 2);
    // The arc from 0 to 2 went away with the old vertex 0, and the new vertex under that number
    // must not inherit it.
    EXPECT_TRUE(h.neighbours(0).empty());
    EXPECT_EQ(h.add_vertex(11), 1u);
    // Hole 1 has just been filled and 2 is still in use, so the next free identifier is 3.
    EXPECT_EQ(h.add_vertex(12), 3u);
    EXPECT_EQ(h.vertex_count(), 4u);
}

TEST(Graph, FailedGrowthChangesNothing) {
    VT_REQUIRE_INJECTOR();
    // Four vertices fill the capacity of 4, so the fifth one added below has to grow the table.
    vardelo::graph<std::string> g(4);
    for (int i = 0; i < 4; ++i) g.add_vertex(std::to_string(i));
    // The arcs form a ring, with 3 leading back to 0, so each vertex has exactly one neighbour to
    // check after a failure.
    for (uint32_t i = 0; i < 4; ++i) g.add_edge(i, (i + 1) % 4, i + 1.0);
    const int failures = vt::for_each_allocation_failure([&](int) {
        try {
            const auto v = g.add_vertex(std::string("new"));
            // Undoes a successful addition, so the checks below expect the same four vertices
            // whether or not memory ran out.
            g.remove_vertex(v);
        } catch (const std::bad_alloc &) {
        }
        EXPECT_EQ(g.vertex_count(), 4u);
        for (uint32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(g[i], std::to_string(i));
            EXPECT_EQ(g.neighbours(i), (std::vector<vardelo::arc>{{(i + 1) % 4, i + 1.0}}));
        }
    });
    // At least one allocation must have failed, or the test would have shown nothing about failed
    // growth.
    EXPECT_GE(failures, 1);
}

// Every algorithm of the layer gives the same answer whatever ran on the graph before it (the C
// walks leave their marks on the vertices), in either order, as on a graph of its own.
TEST_P(GraphOnStore, EachAlgorithmAnswersAlikeWhateverRanBefore) {
    const uint32_t n = 60;
    // The seed is fixed, so each call builds the same graph and the answers from different graph
    // objects can be compared.
    auto fill = [&](vardelo::graph<> &g) {
        for (uint32_t i = 0; i < n; ++i) g.add_vertex();
        for (const auto &a : random_arcs(21, n, 1, false)) g.add_undirected_edge(a.from, a.to, a.cost);
    };
    using answer = std::vector<double>;
    // Ends each group with -1, which no vertex number can equal. So {0, 1}, {2} becomes 0, 1, -1,
    // 2, -1 and cannot be confused with {0}, {1, 2}.
    auto flat = [](const std::vector<std::vector<vardelo::vertex_id>> &groups) {
        answer out;
        for (const auto &g : groups) {
            out.insert(out.end(), g.begin(), g.end());
            out.push_back(-1);
        }
        return out;
    };
    // Each entry turns its result into a vector of doubles, so one comparison serves them all. The
    // sink 59 in the flow entry is n - 1 written out and must change along with n.
    const std::vector<std::function<answer(const vardelo::graph<> &)>> runs = {
        [](const vardelo::graph<> &g) { return g.dijkstra(0).distance; },
        [](const vardelo::graph<> &g) {
            const auto w = g.depth_first();
            return answer(w.order.begin(), w.order.end());
        },
        [](const vardelo::graph<> &g) {
            const auto w = g.breadth_first(0);
            return answer(w.distance.begin(), w.distance.end());
        },
        [](const vardelo::graph<> &g) { return answer{g.topological_order().has_value() ? 1.0 : 0.0}; },
        [&](const vardelo::graph<> &g) { return flat(g.connected_components()); },
        [&](const vardelo::graph<> &g) { return flat(g.strongly_connected_components()); },
        [](const vardelo::graph<> &g) { return answer{g.minimum_spanning_tree(0).weight}; },
        [](const vardelo::graph<> &g) { return answer{g.max_flow(0, 59).value}; },
        [](const vardelo::graph<> &g) {
            const auto c = g.cut_vertices();
            return answer(c.begin(), c.end());
        },
        [](const vardelo::graph<> &g) {
            answer out;
            for (const auto &[i, j] : g.bridges()) out.insert(out.end(), {double(i), double(j)});
            return out;
        },
    };
    // The reference answers come from a new graph per algorithm, on which nothing else has run.
    std::vector<answer> alone;
    for (const auto &run : runs) {
        vardelo::graph<> fresh(n, GetParam());
        fill(fresh);
        alone.push_back(run(fresh));
    }
    for (bool backwards : {false, true}) {
        vardelo::graph<> g(n, GetParam());
        fill(g);
        // In the second round even the algorithm that opens the sequence runs after the others,
        // and on a graph it has already walked itself.
        for (int round = 0; round < 2; ++round)
            for (std::size_t k = 0; k < runs.size(); ++k) {
                // With ten algorithms the backward pass starts at index 9 and ends at 0. The index
                // also selects the matching reference answer.
                const std::size_t i = backwards ? runs.size() - 1 - k : k;
                EXPECT_EQ(runs[i](g), alone[i]) << "algorithm " << i << " round " << round
                                                << (backwards ? " backwards" : "");
            }
    }
}

TEST_P(GraphOnStore, CutVerticesAndBridgesOfTwoTrianglesOnAPath) {
    // 0-1-2 triangle, 2-3 and 3-4 bridges, 4-5-6 triangle.
    vardelo::graph<> g(8, GetParam());
    for (int i = 0; i < 7; ++i) g.add_vertex();
    for (auto [a, b] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 4}})
        g.add_undirected_edge(a, b);
    // Vertex 3 counts although it lies in no triangle, because removing it separates the two. The
    // result is not sorted here, so ascending order is expected from the call.
    EXPECT_EQ(g.cut_vertices(), (std::vector<vardelo::vertex_id>{2, 3, 4}));
    auto bridges = g.bridges();
    // Sorting settles the order of the pairs but not the order within one, so the lower end must
    // already come first.
    std::ranges::sort(bridges);
    EXPECT_EQ(bridges, (std::vector<std::pair<vardelo::vertex_id, vardelo::vertex_id>>{{2, 3}, {3, 4}}));
}

}  // namespace
