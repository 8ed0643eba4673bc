// The library's adjacency lists, in what is particular to them: neighbours in increasing
// identifier order whatever the order of addition, the same graph as the adjacency matrix
// under random edits (destructor order included), cursors that survive edits, transposition,
// snapshots, graphs far beyond the matrix's 16383 vertices, the symmetry test's fast path,
// trace lines, refusals and allocation failures. A std:: model and the matrix are the oracles.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <vardelo/edge.h>
#include <vardelo/graph.h>
#include <vardelo/graph_list.h>
#include <vardelo/graph_matrix.h>
#include <vardelo/vertex.h>

#include "graph_algorithms_support.h"
#include "graph_support.h"
#include "support.h"

namespace {

using vt::K;
using vt::V;
using vt::graph::counting_edge_delete;
using vt::graph::destroyed;
using vt::graph::ptr;

constexpr uint32_t kNone = 4294967295u;

graph_implementation_t lists() {
    return graph_list_get_implementation();
}

graph_t make(graph_implementation_t table, uint32_t n, uint32_t max = 0,
             vardelo_edge_delete_fn edge_destructor = nullptr) {
    graph_t g = graph_new(max == 0 ? n : max, table, nullptr, edge_destructor);
    for (uint32_t i = 0; i < n; ++i) graph_add_vertex(g, "v", K(i));
    return g;
}

// For each vertex of the table, (far end, edge key) of every edge leaving it, in the store's
// enumeration order.
using Rows = std::vector<std::vector<std::pair<uint32_t, intptr_t>>>;

Rows rows(graph_t g) {
    Rows out(static_cast<size_t>(g->vertices->size));
    graph_implementation_t t = g->implementation;
    for (uint32_t v = 0; v < out.size(); ++v) {
        void *cursor = nullptr;
        for (edge_t e = t->first_edge(g->graph, v, &cursor); e != nullptr;
             e = t->next_edge(g->graph, v, &cursor))
            out[v].push_back({e->vertex2->identifier, V(e->key)});
    }
    return out;
}

// The pairs of a directed graph, each with its edge key.
using Pairs = std::map<std::pair<uint32_t, uint32_t>, intptr_t>;

Rows rows_of(const Pairs &pairs, uint32_t n) {
    Rows out(n);
    for (const auto &[pair, key] : pairs) out[pair.first].push_back({pair.second, key});
    return out;
}

void record_key(edge_t e, void *context) {
    static_cast<std::vector<intptr_t> *>(context)->push_back(V(e->key));
}

std::vector<intptr_t> iterated_keys(graph_t g) {
    std::vector<intptr_t> keys;
    graph_iterate_edges(g, record_key, &keys);
    return keys;
}

// Everything a caller can read of the pairs: enumeration, lookups, degrees (unless `degrees` is
// false: an in-degree makes the lists index their sources), dimension and the order of
// iterate_edges.
void expect_holds(graph_t g, const Pairs &pairs, const std::string &where, bool degrees = true) {
    const uint32_t n = static_cast<uint32_t>(g->vertices->size);
    ASSERT_EQ(rows(g), rows_of(pairs, n)) << where;
    std::vector<uint32_t> in(n, 0), out(n, 0);
    std::vector<intptr_t> keys;
    for (const auto &[pair, key] : pairs) {
        ++out[pair.first];
        ++in[pair.second];
        keys.push_back(key);
        edge_t e = graph_get_edge(g, pair.first, pair.second);
        ASSERT_NE(e, nullptr) << where;
        EXPECT_EQ(V(e->key), key) << where;
    }
    for (uint32_t v = 0; v < n && degrees; ++v) {
        EXPECT_EQ(graph_vertex_out_degree(g, v), out[v]) << where << " vertex " << v;
        EXPECT_EQ(graph_vertex_in_degree(g, v), in[v]) << where << " vertex " << v;
        EXPECT_EQ(graph_vertex_degree(g, v), out[v] + in[v]) << where << " vertex " << v;
    }
    EXPECT_EQ(graph_get_dimension(g), pairs.size()) << where;
    EXPECT_EQ(iterated_keys(g), keys) << where;
}

// Edge destructors that record the keys they get, one per store under comparison.
std::vector<intptr_t> &matrix_destroyed() {
    static std::vector<intptr_t> keys;
    return keys;
}
std::vector<intptr_t> &lists_destroyed() {
    static std::vector<intptr_t> keys;
    return keys;
}
void destroy_in_matrix(edge_t e) {
    matrix_destroyed().push_back(V(e->key));
    edge_delete(e);
}
void destroy_in_lists(edge_t e) {
    lists_destroyed().push_back(V(e->key));
    edge_delete(e);
}

TEST(GraphList, TheTableIsOneProcessWideTableWithEverySlotFilled) {
    graph_implementation_t t = lists();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(graph_list_get_implementation(), t);
    const auto *slots = reinterpret_cast<void *const *>(t);
    for (int i = 0; i < 21; ++i) EXPECT_NE(slots[i], nullptr) << "slot " << i + 1;
}

TEST(GraphList, NeighboursComeInIncreasingOrderWhateverTheOrderOfAddition) {
    for (uint32_t seed : {11u, 12u, 13u}) {
        std::mt19937 rng(seed);
        const uint32_t n = 40;
        graph_t matrix = make(graph_matrix_get_implementation(), n);
        graph_t list = make(lists(), n);
        std::vector<std::pair<uint32_t, uint32_t>> order;
        for (uint32_t i = 0; i < n; ++i)
            for (uint32_t j = 0; j < n; ++j)
                if (rng() % 5 == 0) order.push_back({i, j});  // self-loops included
        std::shuffle(order.begin(), order.end(), rng);
        // A few pairs twice: the later edge replaces the earlier one.
        for (size_t k = 0; k < order.size(); k += 7) order.push_back(order[k]);
        Pairs pairs;
        intptr_t key = 1000;
        for (auto [i, j] : order) {
            graph_add_edge(matrix, i, j, 1.0, "e", K(key));
            graph_add_edge(list, i, j, 1.0, "e", K(key));
            pairs[{i, j}] = key++;
        }
        expect_holds(list, pairs, "seed " + std::to_string(seed));
        EXPECT_EQ(rows(list), rows(matrix));
        EXPECT_EQ(iterated_keys(list), iterated_keys(matrix));
        graph_delete(matrix);
        graph_delete(list);
    }
}

// The same random edits on both stores: the lists hold what a model says and what the matrix
// holds, and the graph's edge destructor sees the same edges in the same order. With the last
// two seeds no degree is asked for, so the lists index their sources only at the first vertex
// removal or transposition, after a run of edits without the index.
TEST(GraphList, RandomEditsAgreeWithAModelAndWithTheMatrix) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        matrix_destroyed().clear();
        lists_destroyed().clear();
        std::mt19937 rng(seed);
        const uint32_t max = 48;
        graph_t matrix = make(graph_matrix_get_implementation(), 32, max, destroy_in_matrix);
        graph_t list = make(lists(), 32, max, destroy_in_lists);
        Pairs pairs;
        intptr_t key = 1000;
        for (int step = 0; step < 600; ++step) {
            const uint32_t n = static_cast<uint32_t>(list->vertices->size);
            const uint32_t a = rng() % n, b = rng() % n;
            const int what = static_cast<int>(rng() % 20);
            if (what < 10) {  // add an edge (refused at holes by both)
                graph_add_edge(matrix, a, b, 1.0, "e", K(key));
                graph_add_edge(list, a, b, 1.0, "e", K(key));
                if (graph_is_vertex(list, a) == 1 && graph_is_vertex(list, b) == 1)
                    pairs[{a, b}] = key;
                ++key;
            } else if (what < 15) {  // remove an edge
                edge_t m = graph_remove_edge(matrix, a, b);
                edge_t l = graph_remove_edge(list, a, b);
                ASSERT_EQ(m == nullptr, l == nullptr);
                if (l != nullptr) {
                    EXPECT_EQ(graph_get_edge(list, a, b), nullptr);
                    EXPECT_EQ(V(l->key), (pairs[{a, b}]));
                    EXPECT_EQ(V(m->key), V(l->key));
                    pairs.erase({a, b});
                    edge_delete(m);
                    edge_delete(l);
                }
            } else if (what < 17) {  // remove a vertex: its edges go to the destructor
                vertex_t m = graph_remove_vertex(matrix, a);
                vertex_t l = graph_remove_vertex(list, a);
                if (m != nullptr) vertex_delete(m);
                if (l != nullptr) vertex_delete(l);
                for (auto it = pairs.begin(); it != pairs.end();)
                    it = it->first.first == a || it->first.second == a ? pairs.erase(it)
                                                                       : std::next(it);
            } else if (what < 18) {  // add a vertex: both take the same slot
                EXPECT_EQ(graph_add_vertex(matrix, "v", nullptr),
                          graph_add_vertex(list, "v", nullptr));
            } else if (what < 19) {  // reverse every edge
                graph_transpose_graph(matrix);
                graph_transpose_graph(list);
                Pairs reversed;
                for (auto [pair, k] : pairs) reversed[{pair.second, pair.first}] = k;
                pairs = reversed;
            } else {  // a snapshot, every edge taken out, and the snapshot loaded back
                graph_implementation_t t = lists();
                void *snapshot = t->store(list->graph);
                ASSERT_NE(snapshot, nullptr);
                std::vector<edge_t> taken;
                for (auto [pair, k] : pairs)
                    taken.push_back(t->remove_edge(list->graph, pair.first, pair.second));
                EXPECT_EQ(t->dimension(list->graph), 0u);
                t->load(snapshot, list->graph);
                t->delete_(snapshot);
            }
            ASSERT_EQ(matrix_destroyed(), lists_destroyed()) << "seed " << seed << " step " << step;
            expect_holds(list, pairs,
                         "seed " + std::to_string(seed) + " step " + std::to_string(step),
                         seed <= 2);
            ASSERT_EQ(rows(list), rows(matrix)) << "step " << step;
            ASSERT_EQ(graph_is_undirected(list), graph_is_undirected(matrix)) << "step " << step;
        }
        graph_delete(matrix);
        graph_delete(list);
        EXPECT_EQ(matrix_destroyed(), lists_destroyed());
    }
}

// Vertices with lists far longer and far shorter than a few entries, edges added in random
// order, many pairs more than once: with and without a log stream the lists hold the model's
// pairs and every replaced edge is destroyed once, the latest edge of its pair staying.
TEST(GraphList, LongListsAndReplacedEdgesAgreeWithAModelWithAndWithoutALog) {
    for (bool logged : {false, true}) {
        std::optional<vt::LogCapture> log;
        if (logged) log.emplace();
        destroyed().clear();
        graph_t g = make(lists(), 300, 0, counting_edge_delete);
        std::mt19937 rng(11);
        Pairs pairs;
        std::multiset<intptr_t> replaced;
        for (intptr_t key = 1; key <= 2000; ++key) {
            const uint32_t a = rng() % 4 == 0 ? rng() % 300 : rng() % 3;
            const uint32_t b = rng() % 300;
            graph_add_edge(g, a, b, 1.0, nullptr, K(key));
            if (auto it = pairs.find({a, b}); it != pairs.end()) replaced.insert(it->second);
            pairs[{a, b}] = key;
        }
        EXPECT_EQ(destroyed().edge_keys, replaced) << "logged " << logged;
        expect_holds(g, pairs, logged ? "logged" : "quiet");
        graph_delete(g);
    }
}

// Before the in-sources are indexed (no degree asked for), lists grow through every capacity
// and shrink again, one of them to 900 entries: after each removal and each addition the lists
// hold the model's pairs, lists emptied and filled again included, and so does the store
// transposed, before and after its sources are indexed.
TEST(GraphList, UnindexedListsShrinkAndGrowThroughEveryCapacity) {
    destroyed().clear();
    graph_t g = make(lists(), 1200, 0, counting_edge_delete);
    std::mt19937 rng(29);
    Pairs pairs;
    intptr_t key = 1;
    std::vector<uint32_t> far(1200);
    for (uint32_t j = 0; j < far.size(); ++j) far[j] = j;
    for (uint32_t round = 0; round < 2; ++round) {
        std::shuffle(far.begin(), far.end(), rng);
        for (uint32_t k = 0; k < 900; ++k) {  // vertex 0: 900 entries, 10800 bytes
            graph_add_edge(g, 0, far[k], 1.0, nullptr, K(key));
            pairs[{0, far[k]}] = key++;
            const uint32_t other = 1 + rng() % 40;
            graph_add_edge(g, other, far[k], 1.0, nullptr, K(key));
            pairs[{other, far[k]}] = key++;
            if (k % 97 == 0) expect_holds(g, pairs, "adding", false);
        }
        std::shuffle(far.begin(), far.begin() + 900, rng);
        for (uint32_t k = 0; k < 900; ++k) {
            edge_t e = graph_remove_edge(g, 0, far[k]);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(V(e->key), (pairs[{0, far[k]}]));
            edge_delete(e);
            pairs.erase({0, far[k]});
            if (k % 89 == 0 || k > 890) expect_holds(g, pairs, "removing", false);
        }
        for (uint32_t v = 1; v <= 40; ++v)  // short lists down to nothing, then one entry again
            for (auto it = pairs.lower_bound({v, 0}); it != pairs.end() && it->first.first == v;) {
                edge_delete(graph_remove_edge(g, v, it->first.second));
                it = pairs.erase(it);
            }
        expect_holds(g, pairs, "emptied", false);
    }
    for (uint32_t v = 0; v < 300; ++v) {
        graph_add_edge(g, v, (v * 7 + 3) % 1200, 1.0, nullptr, K(key));
        pairs[{v, (v * 7 + 3) % 1200}] = key++;
    }
    graph_transpose_graph(g);
    Pairs reversed;
    for (auto [pair, k] : pairs) reversed[{pair.second, pair.first}] = k;
    expect_holds(g, reversed, "transposed", false);
    expect_holds(g, reversed, "transposed, with degrees");  // indexes the sources
    EXPECT_TRUE(destroyed().edge_keys.empty());
    graph_delete(g);
    EXPECT_EQ(destroyed().edge_keys.size(), reversed.size());
}

// A caller may put a store of its own making under a graph; one smaller than the graph refuses
// an edge beyond it, and the graph destroys that edge, with or without a log stream.
TEST(GraphList, AStoreSmallerThanItsGraphRefusesAnEdgeBeyondIt) {
    for (bool logged : {false, true}) {
        std::optional<vt::LogCapture> log;
        if (logged) log.emplace();
        destroyed().clear();
        graph_t g = make(lists(), 10, 0, counting_edge_delete);
        void *own = g->graph;
        g->graph = lists()->new_(4);
        vardelo_errno = NOT_EXCEPTION;
        graph_add_edge(g, 1, 8, 1.0, nullptr, K(7));
        EXPECT_EQ(vardelo_errno, NULL_POINTER) << "logged " << logged;
        EXPECT_EQ(destroyed().edge_keys, std::multiset<intptr_t>{7});
        EXPECT_EQ(lists()->dimension(g->graph), 0u);
        graph_add_edge(g, 1, 3, 1.0, nullptr, K(8));
        EXPECT_EQ(lists()->dimension(g->graph), 1u);
        lists()->delete_vertex_edges(g->graph, 1, counting_edge_delete);
        lists()->delete_(g->graph);
        g->graph = own;
        graph_delete(g);
    }
}

// An enumeration goes on after the far end it returned last, as the matrix's does, while
// edges of the enumerated vertex are added and removed between its steps.
TEST(GraphList, AnEnumerationGoesOnAfterItsLastFarEndWhileEdgesChange) {
    std::vector<std::vector<uint32_t>> seen;
    for (graph_implementation_t t : {graph_matrix_get_implementation(), lists()}) {
        graph_t g = make(t, 12);
        for (uint32_t j : {2u, 4u, 6u, 8u}) graph_add_edge(g, 0, j, 1.0, "e", nullptr);
        std::vector<uint32_t> far;
        void *cursor = nullptr;
        int step = 0;
        for (vertex_t v = t->first_vertex(g->graph, 0, &cursor); v != nullptr;
             v = t->next_vertex(g->graph, 0, &cursor), ++step) {
            far.push_back(v->identifier);
            if (step == 0) {  // at 2: remove it, add one before and one after
                edge_delete(graph_remove_edge(g, 0, 2));
                graph_add_edge(g, 0, 1, 1.0, "e", nullptr);
                graph_add_edge(g, 0, 3, 1.0, "e", nullptr);
            } else if (step == 1) {  // at 3: remove the next one and add two far ahead
                edge_delete(graph_remove_edge(g, 0, 4));
                graph_add_edge(g, 0, 11, 1.0, "e", nullptr);
                graph_add_edge(g, 0, 10, 1.0, "e", nullptr);
            }
        }
        seen.push_back(far);
        graph_delete(g);
    }
    EXPECT_EQ(seen[0], (std::vector<uint32_t>{2, 3, 6, 8, 10, 11}));
    EXPECT_EQ(seen[1], seen[0]);
}

TEST(GraphList, TransposeReversesEveryEdgeAndTwiceRestoresIt) {
    std::mt19937 rng(7);
    const uint32_t n = 30;
    graph_t g = make(lists(), n);
    Pairs pairs;
    intptr_t key = 1;
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = 0; j < n; ++j)
            if (rng() % 6 == 0) {
                graph_add_edge(g, i, j, 1.0, "e", K(key));
                pairs[{i, j}] = key++;
            }
    graph_add_edge(g, 5, 5, 1.0, "loop", K(key));
    pairs[{5, 5}] = key++;
    graph_transpose_graph(g);
    Pairs reversed;
    for (auto [pair, k] : pairs) reversed[{pair.second, pair.first}] = k;
    expect_holds(g, reversed, "once");
    for (auto [pair, k] : reversed) {
        edge_t e = graph_get_edge(g, pair.first, pair.second);
        EXPECT_EQ(e->vertex1, graph_get_vertex(g, pair.first));
        EXPECT_EQ(e->vertex2, graph_get_vertex(g, pair.second));
    }
    graph_transpose_graph(g);
    expect_holds(g, pairs, "twice");
    for (auto [pair, k] : pairs)
        EXPECT_EQ(graph_get_edge(g, pair.first, pair.second)->vertex1,
                  graph_get_vertex(g, pair.first));
    graph_delete(g);
}

TEST(GraphList, ASnapshotSharesTheEdgeRecordsAndLoadsBackIntoAStoreOfTheSameSize) {
    graph_t g = make(lists(), 4);
    graph_add_edge(g, 0, 1, 1.0, "a", K(1));
    graph_add_edge(g, 3, 0, 1.0, "b", K(2));
    graph_add_edge(g, 2, 2, 1.0, "c", K(3));
    graph_implementation_t t = lists();
    const Rows before = rows(g);
    void *snapshot = t->store(g->graph);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(t->get_edge(snapshot, 3, 0), graph_get_edge(g, 3, 0));
    std::vector<edge_t> taken = {graph_remove_edge(g, 0, 1), graph_remove_edge(g, 3, 0),
                                 graph_remove_edge(g, 2, 2)};
    EXPECT_EQ(graph_get_dimension(g), 0u);
    t->load(snapshot, g->graph);
    EXPECT_EQ(rows(g), before);
    EXPECT_EQ(graph_get_edge(g, 3, 0), taken[1]);
    EXPECT_EQ(graph_vertex_in_degree(g, 0), 1u);
    t->delete_(snapshot);  // the edges stay the graph's
    EXPECT_EQ(rows(g), before);

    void *three = t->new_(3);
    void *four = t->new_(4);
    t->add_edge(four, 0, 3, taken[0]);
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([&] { t->load(four, three); }), INVALID_INPUT);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/graph_list"});
    EXPECT_EQ(t->dimension(three), 0u);
    t->delete_(three);
    t->delete_(four);
    graph_delete(g);
}

TEST(GraphList, ResizeRaisesTheLimitAndASmallerSizeChangesNothing) {
    graph_implementation_t t = lists();
    void *s = t->new_(3);
    edge_t a = edge_new(nullptr, nullptr, 1, nullptr, K(1));
    edge_t b = edge_new(nullptr, nullptr, 2, nullptr, K(2));
    t->add_edge(s, 0, 2, a);
    t->resize(s, 2);
    EXPECT_EQ(t->get_edge(s, 0, 2), a);
    EXPECT_EQ(vt::errno_after([&] { t->add_edge(s, 4, 0, b); }), INVALID_INPUT);
    t->resize(s, 5);
    EXPECT_EQ(vt::errno_after([&] { t->add_edge(s, 4, 0, b); }), NOT_EXCEPTION);
    EXPECT_EQ(t->get_edge(s, 4, 0), b);
    EXPECT_EQ(t->get_edge(s, 0, 2), a);
    EXPECT_EQ(t->vertex_in_degree(s, 0), 1u);
    EXPECT_EQ(t->dimension(s), 2u);
    t->delete_vertex_edges(s, 0, edge_delete);  // destroys both
    EXPECT_EQ(t->dimension(s), 0u);
    t->delete_(s);
}

// 200000 junctions, far beyond the matrix's 16383: random arcs against a model, vertex
// removals, holes refilled lowest first, and every edge destroyed once at the end.
TEST(GraphList, ASparseGraphFarBeyondTheMatrixLimit) {
    const uint32_t n = 200000;
    std::mt19937 rng(2024);
    destroyed().clear();
    graph_t g = graph_new(n + 1, lists(), nullptr, counting_edge_delete);
    ASSERT_NE(g, nullptr);
    for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(graph_add_vertex(g, nullptr, nullptr), i);
    std::vector<std::map<uint32_t, intptr_t>> out(n);
    std::vector<std::set<uint32_t>> in(n);
    intptr_t key = 0;
    for (uint32_t i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k) {
            const uint32_t j = rng() % n;
            graph_add_edge(g, i, j, 1.0, nullptr, K(++key));
            out[i][j] = key;
            in[j].insert(i);
        }
    auto check = [&](const char *where) {
        uint64_t arcs = 0;
        const Rows held = rows(g);
        for (uint32_t v = 0; v < n; ++v) {
            arcs += out[v].size();
            ASSERT_EQ(held[v].size(), out[v].size()) << where << " " << v;
            ASSERT_TRUE(
                std::equal(held[v].begin(), held[v].end(), out[v].begin(),
                           [](auto a, auto b) { return a == std::pair(b.first, b.second); }))
                << where << " " << v;
            ASSERT_EQ(graph_vertex_in_degree(g, v), in[v].size()) << where << " " << v;
        }
        EXPECT_EQ(graph_get_dimension(g), arcs) << where;
    };
    check("built");
    EXPECT_EQ(graph_is_undirected(g), 0);
    std::set<uint32_t> removed;
    while (removed.size() < 1000) removed.insert(rng() % n);
    for (uint32_t v : removed) {
        vertex_delete(graph_remove_vertex(g, v));
        for (auto [t, k] : out[v]) in[t].erase(v);
        for (uint32_t s : in[v]) out[s].erase(v);
        out[v].clear();
        in[v].clear();
    }
    check("after removals");
    EXPECT_EQ(graph_get_size(g), n - 1000);
    for (uint32_t v : removed) EXPECT_EQ(graph_add_vertex(g, nullptr, nullptr), v);
    EXPECT_EQ(graph_add_vertex(g, nullptr, nullptr), n);
    EXPECT_EQ(graph_add_vertex(g, nullptr, nullptr), kNone);
    graph_delete(g);
    // Replaced, removed with their vertex or left to graph_delete: each edge exactly once.
    EXPECT_EQ(destroyed().edge_keys.size(), size_t(key));
    EXPECT_EQ(std::set<intptr_t>(destroyed().edge_keys.begin(), destroyed().edge_keys.end()).size(),
              size_t(key));
}

// Without a log attached graph_is_undirected looks at the stored edges only; with one it asks
// for every pair. Both give the same answer.
TEST(GraphList, TheSymmetryTestAnswersAlikeWithAndWithoutALog) {
    std::mt19937 rng(5);
    for (int round = 0; round < 40; ++round) {
        const uint32_t n = 2 + rng() % 12;
        for (graph_implementation_t t : {graph_matrix_get_implementation(), lists()}) {
            std::mt19937 same(static_cast<uint32_t>(round));
            graph_t g = make(t, n);
            for (uint32_t i = 0; i < n; ++i)
                for (uint32_t j = i + 1; j < n; ++j)
                    if (same() % 3 == 0) {
                        graph_add_edge(g, i, j, 1.0, nullptr, nullptr);
                        if (same() % 20 != 0) graph_add_edge(g, j, i, 1.0, nullptr, nullptr);
                    }
            if (same() % 8 == 0) graph_add_edge(g, n - 1, n - 1, 1.0, nullptr, nullptr);
            if (same() % 4 == 0) vertex_delete(graph_remove_vertex(g, same() % n));
            const int32_t quiet = graph_is_undirected(g);
            int32_t traced = -1;
            {
                vt::LogCapture log;
                traced = graph_is_undirected(g);
            }
            EXPECT_EQ(quiet, traced) << "round " << round;
            graph_delete(g);
        }
    }
}

// ----- trace lines and refusals ------------------------------------------------------------

void ignore_edge(edge_t, void *) {}

TEST(GraphList, TheTracedSlotsWriteTheirLineOnEntryAndTheOthersWriteNone) {
    graph_implementation_t t = lists();
    graph_t g = make(t, 3);
    graph_add_edge(g, 0, 1, 1.0, "e", nullptr);
    graph_add_edge(g, 0, 2, 1.0, "e", nullptr);
    void *s = g->graph;
    const std::string sp = ptr(s);
    void *cursor = nullptr;
    const std::string cp = ptr(&cursor);
    edge_t spare = edge_new(nullptr, nullptr, 0, nullptr, nullptr);
    const std::string ep = ptr(spare);
    const std::vector<std::pair<std::function<void()>, std::string>> traced = {
        {[&] { t->delete_(t->new_(7)); }, "[graph list new] size 7"},
        {[&] { t->resize(s, 3); }, "[graph list resize] graph " + sp + ", new size 3"},
        {[&] { t->add_edge(s, 2, 0, spare); },
         "[graph list add edge] graph " + sp + ", source 2, destination 0, edge " + ep},
        {[&] { t->remove_edge(s, 2, 0); },
         "[graph list remove edge] graph " + sp + ", source 2, destination 0"},
        {[&] { t->get_edge(s, 0, 1); },
         "[graph list get edge] graph " + sp + ", source 0, destination 1"},
        {[&] { t->first_vertex(s, 0, &cursor); },
         "[graph list first vertex] graph " + sp + ", vertex 0, context " + cp},
        {[&] { t->next_vertex(s, 0, &cursor); },
         "[graph list next vertex] graph " + sp + ", vertex 0, context " + cp},
        {[&] { t->first_edge(s, 0, &cursor); },
         "[graph list first edge] graph " + sp + ", vertex 0, context " + cp},
        {[&] { t->next_edge(s, 0, &cursor); },
         "[graph list next edge] graph " + sp + ", vertex 0, context " + cp},
        {[&] { t->iterate_edges(s, ignore_edge, nullptr); },
         "[graph list iterate edges] graph " + sp + ", iterating function " +
             ptr(reinterpret_cast<void *>(ignore_edge)) + ", context " + ptr(nullptr)},
        {[&] { t->transpose(s); }, "[graph list transpose] graph " + sp},
        {[&] { t->vertex_degree(s, 1); }, "[graph list vertex degree] graph " + sp + ", vertex 1"},
    };
    for (const auto &[call, line] : traced) {
        vt::LogCapture log;
        call();
        ASSERT_FALSE(log.lines().empty()) << line;
        EXPECT_EQ(log.lines().front(), "[logger] " + line);
        EXPECT_EQ(log.reports(), 0) << line;
    }
    {
        vt::LogCapture log;
        void *copy = t->store(s);
        t->load(copy, s);
        t->vertex_in_degree(s, 0);
        t->vertex_out_degree(s, 0);
        t->dimension(s);
        t->first_edge(s, 0, &cursor);
        t->delete_edge_context(&cursor);
        t->first_vertex(s, 0, &cursor);
        t->delete_vertex_context(&cursor);
        void *fresh = t->new_(3);
        t->add_edge(fresh, 1, 2, edge_new(nullptr, nullptr, 0, nullptr, nullptr));
        log.clear();
        t->delete_vertex_edges(fresh, 2, edge_delete);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(t->dimension(fresh), 0u);
        t->delete_(fresh);
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{"[logger] [graph list delete] graph " + ptr(fresh)});
        t->delete_(copy);
    }
    edge_delete(spare);
    graph_delete(g);
}

TEST(GraphList, EveryRefusalReportsItsCodeAndChangesNothing) {
    graph_implementation_t t = lists();
    graph_t g = make(t, 3);
    graph_add_edge(g, 0, 1, 1.0, "e", nullptr);
    void *s = g->graph;
    edge_t spare = edge_new(nullptr, nullptr, 0, nullptr, nullptr);
    void *cursor = nullptr;
    void *null_cursor = nullptr;
    void *beyond_cursor = reinterpret_cast<void *>(uintptr_t{3} << 32 | 1);
    struct Refusal {
        const char *name;
        std::function<void()> call;
        int code;
    };
    const std::vector<Refusal> refusals = {
        {"new 0", [&] { EXPECT_EQ(t->new_(0), nullptr); }, NULL_POINTER},
        {"new negative", [&] { EXPECT_EQ(t->new_(-4), nullptr); }, NULL_POINTER},
        {"delete null", [&] { t->delete_(nullptr); }, NULL_POINTER},
        {"resize null", [&] { t->resize(nullptr, 4); }, NULL_POINTER},
        {"load null source", [&] { t->load(nullptr, s); }, NULL_POINTER},
        {"load null destination", [&] { t->load(s, nullptr); }, NULL_POINTER},
        {"store null", [&] { EXPECT_EQ(t->store(nullptr), nullptr); }, NULL_POINTER},
        {"add null", [&] { t->add_edge(nullptr, 0, 1, spare); }, NULL_POINTER},
        {"add null edge", [&] { t->add_edge(s, 0, 2, nullptr); }, NULL_POINTER},
        {"add source beyond", [&] { t->add_edge(s, 3, 1, spare); }, INVALID_INPUT},
        {"add destination beyond", [&] { t->add_edge(s, 0, kNone, spare); }, INVALID_INPUT},
        {"remove null", [&] { EXPECT_EQ(t->remove_edge(nullptr, 0, 1), nullptr); }, NULL_POINTER},
        {"remove beyond", [&] { EXPECT_EQ(t->remove_edge(s, 0, 3), nullptr); }, INVALID_INPUT},
        {"get null", [&] { EXPECT_EQ(t->get_edge(nullptr, 0, 1), nullptr); }, NULL_POINTER},
        {"get source beyond", [&] { EXPECT_EQ(t->get_edge(s, 5, 1), nullptr); }, INVALID_INPUT},
        {"get destination beyond", [&] { EXPECT_EQ(t->get_edge(s, 0, 3), nullptr); },
         INVALID_INPUT},
        {"first vertex null", [&] { EXPECT_EQ(t->first_vertex(nullptr, 0, &cursor), nullptr); },
         INVALID_INPUT},
        {"first vertex beyond", [&] { EXPECT_EQ(t->first_vertex(s, 3, &cursor), nullptr); },
         INVALID_INPUT},
        {"first edge null", [&] { EXPECT_EQ(t->first_edge(nullptr, 0, &cursor), nullptr); },
         INVALID_INPUT},
        {"first edge no context", [&] { EXPECT_EQ(t->first_edge(s, 0, nullptr), nullptr); },
         NULL_POINTER},
        {"next vertex null", [&] { EXPECT_EQ(t->next_vertex(nullptr, 0, &cursor), nullptr); },
         NULL_POINTER},
        {"next vertex beyond", [&] { EXPECT_EQ(t->next_vertex(s, 3, &cursor), nullptr); },
         NULL_POINTER},
        {"next vertex no context", [&] { EXPECT_EQ(t->next_vertex(s, 0, nullptr), nullptr); },
         NULL_POINTER},
        {"next vertex null cursor", [&] { EXPECT_EQ(t->next_vertex(s, 0, &null_cursor), nullptr); },
         NULL_POINTER},
        {"next edge cursor beyond", [&] { EXPECT_EQ(t->next_edge(s, 0, &beyond_cursor), nullptr); },
         INVALID_INPUT},
        {"vertex context null", [&] { t->delete_vertex_context(nullptr); }, NULL_POINTER},
        {"edge context null", [&] { t->delete_edge_context(nullptr); }, NULL_POINTER},
        {"iterate null", [&] { t->iterate_edges(nullptr, ignore_edge, nullptr); }, NULL_POINTER},
        {"iterate no handler", [&] { t->iterate_edges(s, nullptr, nullptr); }, NULL_POINTER},
        {"transpose null", [&] { t->transpose(nullptr); }, NULL_POINTER},
        {"degree null", [&] { EXPECT_EQ(t->vertex_degree(nullptr, 0), kNone); }, NULL_POINTER},
        {"degree beyond", [&] { EXPECT_EQ(t->vertex_degree(s, 3), kNone); }, INVALID_INPUT},
        {"in degree null", [&] { EXPECT_EQ(t->vertex_in_degree(nullptr, 0), kNone); },
         NULL_POINTER},
        {"in degree beyond", [&] { EXPECT_EQ(t->vertex_in_degree(s, 3), kNone); }, INVALID_INPUT},
        {"out degree null", [&] { EXPECT_EQ(t->vertex_out_degree(nullptr, 0), kNone); },
         NULL_POINTER},
        {"out degree beyond", [&] { EXPECT_EQ(t->vertex_out_degree(s, 3), kNone); }, INVALID_INPUT},
        {"dimension null", [&] { EXPECT_EQ(t->dimension(nullptr), kNone); }, NULL_POINTER},
        {"delete edges null", [&] { t->delete_vertex_edges(nullptr, 0, edge_delete); },
         NULL_POINTER},
        {"delete edges beyond", [&] { t->delete_vertex_edges(s, 3, edge_delete); }, NULL_POINTER},
        {"delete edges no destructor", [&] { t->delete_vertex_edges(s, 0, nullptr); },
         NULL_POINTER},
    };
    const Rows before = rows(g);
    for (const Refusal &r : refusals) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(r.call), r.code) << r.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/graph_list"}) << r.name;
        EXPECT_EQ(rows(g), before) << r.name;
        EXPECT_EQ(t->dimension(s), 1u) << r.name;
    }
    edge_delete(spare);
    graph_delete(g);
}

// ----- allocation failures ------------------------------------------------------------------

// Runs `operation` on a fresh graph made by `build` once for every allocation the operation
// makes, the k-th run failing its k-th allocation, until a run in which nothing failed;
// `check` then judges the graph, told whether the failure hit. A failed run holds exactly the
// blocks it held before, unless the operation destroys edges (`same_blocks` false).
void for_each_failure(const std::function<graph_t()> &build,
                      const std::function<void(graph_t)> &operation,
                      const std::function<void(graph_t, bool failed)> &check,
                      bool same_blocks = true) {
    for (int k = 1;; ++k) {
        graph_t g = build();
        const long blocks = vt::library_live_blocks();
        vt::fail_nth_allocation(k);
        operation(g);
        const bool failed = vt::injected_failure_happened();
        vt::fail_nth_allocation(0);
        if (failed && same_blocks) {
            EXPECT_EQ(vt::library_live_blocks(), blocks) << "allocation " << k;
        }
        check(g, failed);
        graph_delete(g);
        if (!failed) {
            EXPECT_GT(k, 1) << "the operation allocates nothing";
            return;
        }
    }
}

// A graph whose vertex 0 has four out-edges (the next one grows its lists), vertex 1 five
// in-edges, and whose store covers the first eight identifiers only. `indexed`: an in-degree
// has been asked for, so the store keeps the sources of in-edges from then on.
graph_t small_fixture(bool indexed) {
    graph_t g = make(lists(), 40, 0, counting_edge_delete);
    for (uint32_t j : {1u, 2u, 3u, 4u}) graph_add_edge(g, 0, j, 1.0, nullptr, K(j));
    for (uint32_t i : {2u, 3u, 4u, 5u}) graph_add_edge(g, i, 1, 1.0, nullptr, K(10 + i));
    if (indexed) {
        EXPECT_EQ(graph_vertex_in_degree(g, 1), 5u);
    }
    return g;
}

TEST(GraphListAllocation, AnEdgeTheListsCannotTakeIsDestroyedAndNothingChanges) {
    VT_REQUIRE_INJECTOR();
    const std::vector<std::pair<uint32_t, uint32_t>> pairs = {
        {0, 5},    // grows vertex 0's out part
        {6, 1},    // a first block for vertex 6 and (indexed) a larger in part for vertex 1
        {7, 7},    // a self-loop on a vertex without a block
        {0, 30},   // the per-vertex array grows to cover 30
        {35, 36},  // both beyond the covered identifiers
    };
    for (bool indexed : {false, true})
        for (const auto &pair : pairs) {
            // Named copies: clang 14 cannot capture structured bindings in the lambdas below.
            const auto from = pair.first, to = pair.second;
            Rows before;
            for_each_failure(
                [&] {
                    graph_t g = small_fixture(indexed);
                    before = rows(g);
                    destroyed().clear();
                    return g;
                },
                [&](graph_t g) {
                    vardelo_errno = NOT_EXCEPTION;
                    graph_add_edge(g, from, to, 1.0, nullptr, K(99));
                },
                [&](graph_t g, bool failed) {
                    if (!failed) {
                        EXPECT_NE(graph_get_edge(g, from, to), nullptr);
                        return;
                    }
                    EXPECT_EQ(vardelo_errno, NULL_POINTER) << from << "->" << to;
                    // The edge record itself, or the lists: then the new edge is destroyed.
                    EXPECT_LE(destroyed().edge_keys.size(), 1u);
                    EXPECT_EQ(destroyed().edge_keys.count(99), destroyed().edge_keys.size());
                    EXPECT_EQ(rows(g), before) << from << "->" << to;
                    EXPECT_EQ(graph_get_dimension(g), 8u);
                    EXPECT_EQ(graph_vertex_in_degree(g, to), to == 1 ? 5u : 0u)
                        << from << "->" << to;
                });
        }
}

// Building a graph edge by edge, whichever allocation fails (an edge record, the per-vertex
// array, a list's block) costs exactly the edge being added: every other edge is stored, and
// the one that could not be is destroyed if it was made.
TEST(GraphListAllocation, ABuildLosesOnlyTheEdgeWhoseStorageFailed) {
    VT_REQUIRE_INJECTOR();
    const uint32_t n = 300;
    std::vector<std::pair<uint32_t, uint32_t>> arcs;  // distinct pairs
    Pairs all;
    auto arc = [&](uint32_t from, uint32_t to) {
        if (all.emplace(std::pair{from, to}, static_cast<intptr_t>(arcs.size() + 1)).second)
            arcs.push_back({from, to});
    };
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t k = 1; k <= 4; ++k) arc(i, (i * 37 + k * k * 11) % n);
    arc(5, 5);
    for (uint32_t k = 0; k < 290; ++k) arc(7, (k * 13) % n);  // a long list
    for_each_failure(
        [&] {
            destroyed().clear();
            return make(lists(), n, 0, counting_edge_delete);
        },
        [&](graph_t g) {
            for (const auto &[from, to] : arcs)
                graph_add_edge(g, from, to, 1.0, nullptr, K(all.at({from, to})));
        },
        [&](graph_t g, bool failed) {
            Pairs held = all;
            if (failed) {
                // The latest addition of some pair is missing: it is the one that failed.
                const Rows got = rows(g);
                for (auto it = held.begin(); it != held.end(); ++it) {
                    const auto &row = got[it->first.first];
                    const bool there = std::any_of(row.begin(), row.end(), [&](const auto &e) {
                        return e.first == it->first.second && e.second == it->second;
                    });
                    if (!there) {
                        EXPECT_LE(destroyed().edge_keys.size(), 1u);
                        if (!destroyed().edge_keys.empty()) {
                            EXPECT_EQ(*destroyed().edge_keys.begin(), it->second);
                        }
                        held.erase(it);
                        break;
                    }
                }
                EXPECT_EQ(held.size() + 1, all.size());
            }
            expect_holds(g, held, failed ? "failed" : "whole", false);
        },
        false);
}

TEST(GraphListAllocation, FailedTransposeStoreAndLoadChangeNothing) {
    VT_REQUIRE_INJECTOR();
    Rows before;
    auto build = [&] {
        graph_t g = small_fixture(true);
        graph_add_edge(g, 3, 3, 1.0, nullptr, K(50));
        before = rows(g);
        return g;
    };
    for_each_failure(build, graph_transpose_graph, [&](graph_t g, bool failed) {
        if (!failed) return;
        EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
        EXPECT_EQ(rows(g), before);
        EXPECT_EQ(graph_get_edge(g, 0, 2)->vertex1, graph_get_vertex(g, 0));
    });
    void *copy = nullptr;
    for_each_failure(
        build, [&](graph_t g) { copy = lists()->store(g->graph); },
        [&](graph_t g, bool failed) {
            if (failed) {
                EXPECT_EQ(copy, nullptr);
                EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
            } else {
                EXPECT_EQ(lists()->dimension(copy), 9u);
                lists()->delete_(copy);
            }
            EXPECT_EQ(rows(g), before);
        });
    // A failed load leaves its destination as it was (here: empty).
    void *dest = nullptr;
    auto build_with_destination = [&] {
        graph_t g = build();
        dest = lists()->new_(40);
        return g;
    };
    for_each_failure(
        build_with_destination, [&](graph_t g) { lists()->load(g->graph, dest); },
        [&](graph_t g, bool failed) {
            EXPECT_EQ(lists()->dimension(dest), failed ? 0u : 9u);
            EXPECT_EQ(lists()->get_edge(dest, 0, 1) == nullptr, failed);
            lists()->delete_(dest);  // its edges are g's
            EXPECT_EQ(rows(g), before);
        });
}

// The sources of in-edges are indexed at the first query that needs them. When that storage
// fails, the query is answered by searching every out-list, and the removal of a vertex
// destroys the same edges in the same order.
TEST(GraphListAllocation, WithoutStorageForTheIndexQueriesSearchTheOutLists) {
    VT_REQUIRE_INJECTOR();
    Rows before;
    auto build = [&] {
        graph_t g = small_fixture(false);
        graph_add_edge(g, 1, 1, 1.0, nullptr, K(60));
        graph_add_edge(g, 1, 7, 1.0, nullptr, K(61));
        before = rows(g);
        destroyed().clear();
        return g;
    };
    for_each_failure(
        build, [&](graph_t g) { EXPECT_EQ(graph_vertex_in_degree(g, 1), 6u); },
        [&](graph_t g, bool) {
            EXPECT_EQ(rows(g), before);
            EXPECT_EQ(graph_vertex_degree(g, 1), 8u);  // indexing now, or indexed before
            EXPECT_EQ(graph_vertex_in_degree(g, 7), 1u);
        });
    std::vector<intptr_t> order;
    for_each_failure(
        build, [&](graph_t g) { vertex_delete(graph_remove_vertex(g, 1)); },
        [&](graph_t g, bool failed) {
            std::vector<intptr_t> keys(destroyed().edge_keys.begin(), destroyed().edge_keys.end());
            EXPECT_EQ(keys, (std::vector<intptr_t>{1, 12, 13, 14, 15, 60, 61})) << failed;
            EXPECT_EQ(graph_get_dimension(g), 3u);
            EXPECT_EQ(rows(g)[0],
                      (std::vector<std::pair<uint32_t, intptr_t>>{{2, 2}, {3, 3}, {4, 4}}));
        },
        false);
}

}  // namespace

// ----- The list store beside the matrix store on random graphs with holes, with and without a log,
// for the table, the store operations and every algorithm.
// Kept in a namespace of their own, apart from the helpers above.

namespace {
namespace beside_the_matrix {

struct Deletions {
    std::vector<std::string> order;
};
Deletions *g_deletions = nullptr;
void note_vertex_delete(vertex_t v) {
    if (g_deletions) g_deletions->order.push_back("v" + std::to_string(vertex_get_identifier(v)));
    vertex_delete(v);
}
void note_edge_delete(edge_t e) {
    if (g_deletions)
        g_deletions->order.push_back(
            "e" + std::to_string(vertex_get_identifier(edge_get_vertex1(e))) + "-" +
            std::to_string(vertex_get_identifier(edge_get_vertex2(e))));
    edge_delete(e);
}
void note_edge(edge_t e, void *context) {
    auto *out = static_cast<std::string *>(context);
    *out += std::to_string(vertex_get_identifier(edge_get_vertex1(e))) + ">" +
            std::to_string(vertex_get_identifier(edge_get_vertex2(e))) + ":" +
            std::to_string(edge_get_cost(e)) + " ";
}
void note_vertex(vertex_t v, void *context) {
    *static_cast<std::string *>(context) += std::to_string(vertex_get_identifier(v)) + " ";
}
void note_key(void *key, void *context) {
    *static_cast<std::string *>(context) += std::to_string(V(key)) + " ";
}

// Everything a caller reads back from a graph: vertices, edges, degrees, and the results of the
// traversals and algorithms that leave them in vertex fields or lists.
std::string observe(graph_t g, uint32_t max) {
    std::string s;
    graph_iterate_vertices(g, note_vertex, &s);
    s += "| ";
    graph_iterate_edges(g, note_edge, &s);
    s += "| " + std::to_string(graph_get_size(g)) + " " + std::to_string(graph_get_dimension(g)) +
         " " + std::to_string(graph_is_undirected(g)) + " |";
    for (uint32_t v = 0; v < max; ++v) {
        if (graph_is_vertex(g, v) != 1) continue;
        s += " " + std::to_string(graph_vertex_degree(g, v)) + "/" +
             std::to_string(graph_vertex_in_degree(g, v)) + "/" +
             std::to_string(graph_vertex_out_degree(g, v));
        for (uint32_t w = 0; w < max; ++w)
            if (graph_is_edge(g, v, w) == 1) s += "," + std::to_string(w);
    }
    // The table's neighbour and edge enumerations of every vertex, in the order they come.
    s += " nbrs:";
    for (uint32_t v = 0; v < max; ++v) {
        if (graph_is_vertex(g, v) != 1) continue;
        void *ctx = nullptr;
        s += " [" + std::to_string(v) + "]";
        for (vertex_t w = g->implementation->first_vertex(g->graph, v, &ctx); w != nullptr;
             w = g->implementation->next_vertex(g->graph, v, &ctx))
            s += std::to_string(vertex_get_identifier(w)) + ",";
        s += "/";
        for (edge_t e = g->implementation->first_edge(g->graph, v, &ctx); e != nullptr;
             e = g->implementation->next_edge(g->graph, v, &ctx))
            note_edge(e, &s);
    }
    auto vertex_fields = [&](const char *what) {
        s += std::string(" ") + what + ":";
        for (uint32_t v = 0; v < max; ++v) {
            vertex_t x = graph_get_vertex(g, v);
            if (x == nullptr) continue;
            s += " " + std::to_string(vertex_get_parent_identifier(x)) + "@" +
                 std::to_string(vertex_get_time_start(x)) + "-" +
                 std::to_string(vertex_get_time_stop(x)) + "c" +
                 std::to_string(vertex_get_color(x)) + "v" + std::to_string(vertex_get_visited(x)) +
                 "$" + std::to_string(vertex_get_cost(x));
        }
    };
    vardelo_errno = NOT_EXCEPTION;
    for (uint32_t start = 0; start < max; ++start) {
        if (graph_is_vertex(g, start) != 1) continue;
        graph_dfs(g, start);
        vertex_fields("dfs");
        graph_bfs(g, start);
        vertex_fields("bfs");
        break;
    }
    graph_dfs_edges_classification(g);
    s += " types:";
    std::string types;
    graph_iterate_edges(
        g,
        [](edge_t e, void *c) {
            *static_cast<std::string *>(c) += std::to_string(edge_get_type(e));
        },
        &types);
    s += types;
    vertex_fields("after classification");
    linked_list_t topo = linked_list_new();
    s += " topo " + std::to_string(graph_topological_sort(g, topo)) + ":";
    linked_list_iterate(topo, note_key, &s, 1);
    linked_list_delete(topo);
    vertex_fields("after topo");
    linked_list_t scc = linked_list_new();
    graph_strongly_connected_components(g, scc);
    s += " scc " + std::to_string(linked_list_get_size(scc));
    vertex_fields("after scc");
    gt::take_groups(scc);
    linked_list_t art = linked_list_new();
    graph_articulation_points(g, art);
    s += " art:";
    linked_list_iterate(art, note_key, &s, 1);
    linked_list_delete(art);
    vertex_fields("after art");
    s += " e=" + std::to_string(vardelo_errno);
    return s;
}

TEST(GraphList, ListAndMatrixAgreeOnRandomEditsWithHolesWithAndWithoutALog) {
    for (bool with_log : {false, true}) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            const uint32_t max = 4 + seed % 9;
            std::string seen[2];
            Deletions deletions[2];
            for (int store = 0; store < 2; ++store) {
                std::unique_ptr<vt::LogCapture> log;
                if (with_log) log = std::make_unique<vt::LogCapture>();
                std::mt19937 rng(seed);
                // The component sort draws its pivots from the shared generator, and ties in
                // finishing time (marks not reset) make its order depend on them.
                srand(seed);
                g_deletions = &deletions[store];
                graph_t g = graph_new(max,
                                      store == 0 ? graph_matrix_get_implementation()
                                                 : graph_list_get_implementation(),
                                      note_vertex_delete, note_edge_delete);
                std::string &s = seen[store];
                for (int step = 0; step < 120; ++step) {
                    const uint32_t a = rng() % (max + 1), b = rng() % (max + 1);
                    vardelo_errno = NOT_EXCEPTION;
                    switch (rng() % 9) {
                        case 0:
                        case 1:
                            s += std::to_string(graph_add_vertex(g, "v", nullptr));
                            break;
                        case 2:
                        case 3:
                        case 4:
                            graph_add_edge(g, a, b, 1 + rng() % 9, "e", nullptr);
                            break;
                        case 5: {
                            edge_t e = graph_remove_edge(g, a, b);
                            s += e ? "E" : "-";
                            if (e) edge_delete(e);
                        } break;
                        case 6: {
                            vertex_t v = graph_remove_vertex(g, a);
                            s += v ? "V" : "-";
                            if (v) vertex_delete(v);
                        } break;
                        case 7:
                            if (rng() % 3 == 0) graph_transpose_graph(g);
                            break;
                        case 8:
                            s += observe(g, max);
                            break;
                    }
                    s += "e" + std::to_string(vardelo_errno) + ";";
                }
                s += observe(g, max);
                graph_delete(g);
                g_deletions = nullptr;
            }
            EXPECT_EQ(seen[0], seen[1]) << "seed " << seed << (with_log ? " with a log" : "");
            EXPECT_EQ(deletions[0].order, deletions[1].order) << "seed " << seed;
        }
    }
}

// Edges of one vertex enumerated while edges elsewhere change: both stores hand out the same
// records in the same order, and the table's delete_vertex_edges calls the destructor in the
// same order.
TEST(GraphList, TableEnumerationAndVertexEdgeReleaseAgree) {
    graph_implementation_t stores[2] = {graph_matrix_get_implementation(),
                                        graph_list_get_implementation()};
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::string seen[2];
        Deletions deletions[2];
        for (int i = 0; i < 2; ++i) {
            std::mt19937 rng(seed);
            srand(seed);
            const uint32_t max = 9;
            graph_t g = graph_new(max, stores[i], note_vertex_delete, note_edge_delete);
            for (uint32_t v = 0; v < max; ++v) graph_add_vertex(g, "v", nullptr);
            for (int k = 0; k < 40; ++k)
                graph_add_edge(g, rng() % max, rng() % max, 1 + rng() % 5, "e", nullptr);
            for (uint32_t hole : {2u, 5u}) {
                vertex_t v = graph_remove_vertex(g, hole);
                if (v) vertex_delete(v);
            }
            void *store = g->graph;
            for (uint32_t v = 0; v < max; ++v) {
                if (graph_is_vertex(g, v) != 1) continue;
                void *ctx = nullptr;
                for (edge_t e = g->implementation->first_edge(store, v, &ctx); e != nullptr;
                     e = g->implementation->next_edge(store, v, &ctx)) {
                    note_edge(e, &seen[i]);
                    // Change an edge that is not the vertex's own while the walk is under way.
                    const uint32_t x = (v + 3) % max, y = (v + 4) % max;
                    if (graph_is_vertex(g, x) == 1 && graph_is_vertex(g, y) == 1 &&
                        graph_is_edge(g, x, y) != 1)
                        graph_add_edge(g, x, y, 7, "late", nullptr);
                }
                seen[i] += "; ";
            }
            g_deletions = &deletions[i];
            ASSERT_NE(g->implementation->delete_vertex_edges, nullptr);
            g->implementation->delete_vertex_edges(store, 3, note_edge_delete);
            g_deletions = nullptr;
            seen[i] += observe(g, max);
            graph_delete(g);
        }
        EXPECT_EQ(seen[0], seen[1]) << "seed " << seed;
        EXPECT_EQ(deletions[0].order, deletions[1].order) << "seed " << seed;
    }
}

// The table alone: a snapshot taken with `store` and put back with `load` restores the edges pair
// for pair after further edits, `resize` keeps every edge and admits the new identifiers, and the
// two stores list the same edges in the same order throughout.
TEST(GraphList, StoreLoadResizeAndTransposeAgreeOnTheTable) {
    constexpr uint32_t kSmall = 7, kLarge = 13;
    std::vector<vertex_t> vertices;
    for (uint32_t v = 0; v < kLarge; ++v) vertices.push_back(vertex_new("v", v, nullptr));
    for (unsigned seed = 1; seed <= 10; ++seed) {
        std::string seen[2];
        std::vector<edge_t> made;
        for (int i = 0; i < 2; ++i) {
            graph_implementation_t t =
                i == 0 ? graph_matrix_get_implementation() : graph_list_get_implementation();
            std::mt19937 rng(seed);
            void *a = t->new_(kSmall);
            ASSERT_NE(a, nullptr);
            auto list = [&](void *store) {
                std::string out;
                t->iterate_edges(store, note_edge, &out);
                out += "#" + std::to_string(t->dimension ? t->dimension(store) : 0);
                for (uint32_t v = 0; v < kSmall; ++v)
                    if (t->vertex_degree) out += "," + std::to_string(t->vertex_degree(store, v));
                return out + "\n";
            };
            auto add = [&](uint32_t n) {
                const uint32_t x = rng() % n, y = rng() % n;
                edge_t e = edge_new(vertices[x], vertices[y], 1 + rng() % 9, "e", nullptr);
                made.push_back(e);
                t->add_edge(a, x, y, e);
            };
            for (int k = 0; k < 20; ++k) add(kSmall);
            seen[i] += list(a);
            void *snapshot = t->store(a);
            ASSERT_NE(snapshot, nullptr);
            for (int k = 0; k < 10; ++k) {
                add(kSmall);
                t->remove_edge(a, rng() % kSmall, rng() % kSmall);
            }
            seen[i] += list(a);
            t->load(snapshot, a);
            seen[i] += list(a);
            EXPECT_EQ(list(a), list(snapshot)) << "seed " << seed;
            t->transpose(a);
            seen[i] += list(a);
            t->resize(a, kLarge);
            for (int k = 0; k < 10; ++k) add(kLarge);
            seen[i] += list(a);
            t->delete_(snapshot);
            t->delete_(a);
        }
        EXPECT_EQ(seen[0], seen[1]) << "seed " << seed;
        for (edge_t e : made) edge_delete(e);
    }
    for (vertex_t v : vertices) vertex_delete(v);
}

template <class T>
std::string str(const std::vector<T> &v) {
    std::string out = "[";
    for (const T &x : v) out += std::to_string(x) + ",";
    return out + "]";
}
std::string str(const std::vector<std::vector<uint32_t>> &groups) {
    std::string out;
    for (const auto &g : groups) out += str(g);
    return out;
}
std::string str(const std::vector<std::pair<uint32_t, uint32_t>> &pairs) {
    std::string out;
    for (const auto &p : pairs)
        out += std::to_string(p.first) + ":" + std::to_string(p.second) + ",";
    return out;
}

// A graph of `slots` slots with holes at 1 and slots / 2, and the given arcs among the others.
graph_t graph_with_holes(graph_implementation_t store, uint32_t slots,
                         const std::vector<gt::Arc> &arcs) {
    graph_t g = graph_new(slots, store, nullptr, nullptr);
    for (uint32_t i = 0; i < slots; ++i) graph_add_vertex(g, "v", nullptr);
    for (uint32_t hole : {1u, slots / 2}) {
        vertex_t v = graph_remove_vertex(g, hole);
        if (v) vertex_delete(v);
    }
    for (const gt::Arc &a : arcs)
        if (a.from != 1 && a.to != 1 && a.from != slots / 2 && a.to != slots / 2)
            graph_add_edge(g, a.from, a.to, a.cost, "e", nullptr);
    return g;
}

std::string marks(graph_t g) {
    std::string out;
    for (uint32_t v = 0; v < g->size; ++v) {
        vertex_t x = graph_get_vertex(g, v);
        if (x == nullptr) continue;
        out += std::to_string(vertex_get_parent_identifier(x)) + "@" +
               std::to_string(vertex_get_time_start(x)) + "-" +
               std::to_string(vertex_get_time_stop(x)) + "c" + std::to_string(vertex_get_color(x)) +
               "$" + std::to_string(vertex_get_cost(x)) + " ";
    }
    std::string types;
    graph_iterate_edges(
        g,
        [](edge_t e, void *c) {
            *static_cast<std::string *>(c) += std::to_string(edge_get_type(e));
        },
        &types);
    return out + "t" + types;
}

// Runs algorithm `which` on a fresh graph and returns what it handed back and left in the marks.
std::string run_algorithm(int which, graph_implementation_t store, uint32_t slots,
                          const std::vector<gt::Arc> &arcs) {
    graph_t g = graph_with_holes(store, slots, arcs);
    const uint32_t s0 = 0, s1 = slots - 1;
    std::string out = std::to_string(which) + ": ";
    vardelo_errno = NOT_EXCEPTION;
    switch (which) {
        case 0:
            graph_dfs(g, s0);
            break;
        case 1:
            graph_bfs(g, s1);
            break;
        case 2:
            graph_dfs_edges_classification(g);
            break;
        case 3:
            graph_bfs_edges_classification(g);
            break;
        case 4: {
            linked_list_t l = linked_list_new();
            out += std::to_string(graph_topological_sort(g, l));
            out += str(gt::ids(l));
            linked_list_delete(l);
        } break;
        case 5: {
            linked_list_t l = linked_list_new();
            graph_connected_components(g, l, 0);
            out += str(gt::take_groups(l));
        } break;
        case 6: {
            linked_list_t l = linked_list_new();
            graph_strongly_connected_components(g, l);
            out += str(gt::take_groups(l));
        } break;
        case 7: {
            linked_list_t a = linked_list_new(), b = linked_list_new();
            out += std::to_string(graph_bipartite(g, a, b));
            out += str(gt::ids(a)) + str(gt::ids(b));
            linked_list_delete(a);
            linked_list_delete(b);
        } break;
        case 8: {
            uint32_t x = 0, y = 0;
            out += std::to_string(graph_diameter(g, &x, &y));
            out += " " + std::to_string(x) + " " + std::to_string(y);
        } break;
        case 9:
        case 10: {
            gt::OneSource r(slots);
            if (which == 9)
                graph_dijkstra(g, s0, r.distances, r.parents);
            else
                out += std::to_string(graph_bellman_ford(g, s0, r.distances, r.parents));
            out += str(r.values);
            for (uint32_t i = 0; i < slots; ++i) out += std::to_string(r.parent(i)) + ",";
        } break;
        case 11:
        case 12: {
            gt::AllPairs r(slots);
            if (which == 11)
                graph_floyd_warshall(g, r.distances, r.parents);
            else
                out += std::to_string(graph_johnson(g, r.distances, r.parents));
            out += str(r.values);
            for (uint32_t i = 0; i < slots; ++i)
                for (uint32_t j = 0; j < slots; ++j) out += std::to_string(r.parent(i, j)) + ",";
        } break;
        case 13: {
            linked_list_t l = linked_list_new();
            out += std::to_string(graph_prim(g, s0, l));
            out += str(gt::take_pairs(l));
        } break;
        case 14: {
            linked_list_t l = nullptr;
            out += std::to_string(graph_kruskal(g, s0, &l));
            if (l) {
                out += str(gt::ids(l));
                linked_list_delete(l);
            }
        } break;
        case 15:
        case 16: {
            gt::FlowTable f(slots);
            out += std::to_string(which == 15 ? graph_ford_fulkerson(g, s0, s1, f.table)
                                              : graph_edmonds_karp(g, s0, s1, f.table));
            out += str(f.values);
        } break;
        case 17: {
            linked_list_t l = linked_list_new();
            graph_articulation_points(g, l);
            out += str(gt::ids(l));
            linked_list_delete(l);
        } break;
        case 18: {
            linked_list_t l = linked_list_new();
            graph_biconex_components(g, l);
            out += str(gt::take_groups(l));
        } break;
        case 19: {
            linked_list_t l = linked_list_new();
            graph_cycles(g, l);
            out += str(gt::take_groups(l));
        } break;
        case 20: {
            linked_list_t l = linked_list_new();
            graph_bridges(g, l);
            out += str(gt::take_pairs(l));
        } break;
    }
    out += " e=" + std::to_string(vardelo_errno) + " " + marks(g);
    graph_delete(g);
    return out;
}

// The report and trace lines of the graph core and the algorithms; the stores' own lines
// (the matrix and its dense matrix trace every cell) are left out.
std::vector<std::string> algorithm_lines(const vt::LogCapture &log) {
    static const std::regex address("0x[0-9a-f]+");
    std::vector<std::string> out;
    for (const std::string &line : log.lines())
        if (line.find("matrix") == std::string::npos &&
            line.find("[graph list") == std::string::npos &&
            line.find("src/graph_list") == std::string::npos)
            out.push_back(std::regex_replace(line, address, "ADDR"));
    return out;
}

TEST(GraphList, EveryAlgorithmGivesTheSameResultsOnBothStores) {
    for (bool with_log : {false, true}) {
        for (unsigned seed = 1; seed <= 10; ++seed) {
            std::mt19937 rng(seed);
            const uint32_t slots = 5 + seed % 6;
            const bool undirected = seed % 2 == 0;
            std::vector<gt::Arc> arcs =
                undirected ? gt::symmetric(gt::random_edges(rng, slots, 0.35, 1, 9))
                           : gt::random_arcs(rng, slots, 0.25, -2, 9);
            if (!undirected)
                for (gt::Arc &a : arcs) a.cost = std::abs(a.cost) + (seed % 3 == 0 ? -1 : 0);
            for (int which = 0; which <= 20; ++which) {
                std::string result[2];
                std::vector<std::string> lines[2];
                for (int i = 0; i < 2; ++i) {
                    std::unique_ptr<vt::LogCapture> log;
                    if (with_log) log = std::make_unique<vt::LogCapture>();
                    srand(seed);
                    result[i] = run_algorithm(which,
                                              i == 0 ? graph_matrix_get_implementation()
                                                     : graph_list_get_implementation(),
                                              slots, arcs);
                    if (log) lines[i] = algorithm_lines(*log);
                }
                EXPECT_EQ(result[0], result[1])
                    << "algorithm " << which << " seed " << seed << (with_log ? " with a log" : "");
                EXPECT_EQ(lines[0], lines[1]) << "algorithm " << which << " seed " << seed;
            }
        }
    }
}

}  // namespace beside_the_matrix
}  // namespace
