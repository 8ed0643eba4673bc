// One answer whatever the setting: every graph algorithm, run on the same randomised graphs
// (directed, symmetric, acyclic, with holes) with and without a log stream attached, and on
// the adjacency matrix and on an adjacency-list store, leaves the same results, return values,
// codes, vertex marks, clock, edge types and costs, and the same contents in the caller's
// containers, including adversarial ones (cells without a double, containers shorter than the
// graph, cells sharing a double, a double inside the parents matrix).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <functional>
#include <optional>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "graph_algorithms_support.h"
#include "graph_support.h"
#include "support.h"

#include <vardelo/graph_list.h>

namespace {

using gt::Arc;
using gt::kNone;

// ----- graphs ------------------------------------------------------------------------------

enum class Kind { Directed, Symmetric, Acyclic, WithHoles };

struct Shape {
    uint32_t n;
    std::vector<Arc> arcs;
    std::vector<uint32_t> holes;  // removed after the arcs are in
};

Shape random_shape(Kind kind, uint32_t seed, uint32_t n) {
    std::mt19937 rng(seed);
    Shape s{n, {}, {}};
    const double p = 0.08 + 0.04 * (seed % 4);
    switch (kind) {
        case Kind::Directed:
            s.arcs = gt::random_arcs(rng, n, p, -2, 9);
            // a few self-loops
            for (uint32_t i = 0; i < n; i += 7) s.arcs.push_back({i, i, 1});
            break;
        case Kind::Symmetric:
            s.arcs = gt::symmetric(gt::random_edges(rng, n, 2 * p, 1, 9));
            break;
        case Kind::Acyclic:
            s.arcs = gt::random_edges(rng, n, 2 * p, 0, 9);
            break;
        case Kind::WithHoles:
            s.arcs = gt::symmetric(gt::random_connected_edges(rng, n, p, 1, 9));
            s.holes = {1, n / 2, n - 2};
            break;
    }
    return s;
}

graph_t build(const Shape &s, graph_implementation_t table) {
    graph_t g = graph_new(s.n + 2, table, nullptr, nullptr);
    for (uint32_t i = 0; i < s.n; ++i) graph_add_vertex(g, nullptr, nullptr);
    for (const Arc &a : s.arcs) graph_add_edge(g, a.from, a.to, a.cost, nullptr, nullptr);
    for (uint32_t h : s.holes) vertex_delete(graph_remove_vertex(g, h));
    return g;
}

// ----- what a run leaves behind --------------------------------------------------------------

std::string hex(double d) {
    std::ostringstream out;
    out << std::hexfloat << d;
    return out.str();
}

// Every vertex's marks, every edge's cost and type, and the clock.
void describe_graph(graph_t g, std::ostream &out) {
    const auto n = static_cast<uint32_t>(g->vertices->size);
    for (uint32_t i = 0; i < n; ++i) {
        auto v = static_cast<vertex_t>(g->vertices->data[i]);
        if (v == nullptr) {
            out << "hole " << i << "\n";
            continue;
        }
        out << "v" << i << " c" << int(v->color) << " s" << int(v->visited) << " p"
            << v->parent_identifier << " t" << v->time_start << "/" << v->time_stop << " "
            << hex(v->cost) << "\n";
        for (uint32_t j = 0; j < n; ++j) {
            edge_t e = g->implementation->get_edge(g->graph, i, j);
            if (e != nullptr)
                out << " e" << i << "," << j << " " << hex(e->cost) << " " << int(e->type);
        }
        out << "\n";
    }
    out << "clock " << graph_get_current_time() << "\n";
}

void describe_ids(linked_list_t l, std::ostream &out) {
    out << "[";
    for (uint32_t id : gt::ids(l)) out << id << " ";
    out << "]";
}

void describe_groups(linked_list_t l, std::ostream &out) {
    for (const auto &group : gt::take_groups(l)) {
        out << "{";
        for (uint32_t id : group) out << id << " ";
        out << "}";
    }
    out << "\n";
}

// ----- adversarial containers -----------------------------------------------------------------

enum class Cells { Full, Short, NullCell, Shared, InsideParents };

// Distance and parent matrices of side n (n - 1 when short) over doubles held here.
struct Square {
    Square(uint32_t n, Cells cells)
        : side(cells == Cells::Short ? n - 1 : n), values(side * side + 1, -3.0) {
        distances = matrix_new(int32_t(side), int32_t(side));
        parents = matrix_new(int32_t(side), int32_t(side));
        for (uint32_t c = 0; c < side * side; ++c) distances->data[c] = &values[c];
        if (cells == Cells::NullCell) distances->data[side + 2] = nullptr;  // cell (1, 2)
        if (cells == Cells::Shared)
            distances->data[2] = distances->data[side];  // (0, 2) and (1, 0)
        if (cells == Cells::InsideParents) distances->data[3] = &parents->data[side * side - 1];
    }
    ~Square() {
        matrix_delete(distances);
        matrix_delete(parents);
    }
    void describe(std::ostream &out) const {
        for (double v : values) out << hex(v) << " ";
        out << "\n";
        for (uint32_t c = 0; c + 1 < side * side; ++c) out << gt::key_id(parents->data[c]) << " ";
        out << "\n";
    }
    uint32_t side;
    std::vector<double> values;
    matrix_t distances;
    matrix_t parents;
};

// A flow table of side n (n - 1 when short).
struct Flows {
    Flows(uint32_t n, Cells cells)
        : side(cells == Cells::Short ? n - 1 : n), values(side * side, 5.0) {
        table = matrix_new(int32_t(side), int32_t(side));
        for (uint32_t c = 0; c < side * side; ++c) table->data[c] = &values[c];
        if (cells == Cells::NullCell) table->data[1] = nullptr;
        if (cells == Cells::Shared) table->data[side + 2] = table->data[2 * side + 1];
        if (cells == Cells::InsideParents) table->data[2] = &table->data[side * side - 1];
    }
    ~Flows() { matrix_delete(table); }
    void describe(std::ostream &out) const {
        for (uint32_t c = 0; c < side * side; ++c)
            out << (c + 1 == side * side ? "-" : hex(values[c])) << " ";
        out << "\n";
    }
    uint32_t side;
    std::vector<double> values;
    matrix_t table;
};

// One-source vectors of n entries (n - 2 when short).
struct Vectors {
    Vectors(uint32_t n, Cells cells)
        : length(cells == Cells::Short ? n - 2 : n), values(length, -3.0) {
        distances = vector_new(int32_t(length));
        parents = vector_new(int32_t(length));
        for (uint32_t i = 0; i < length; ++i) {
            vector_push_back(distances, &values[i]);
            vector_push_back(parents, gt::id_key(777));
        }
        if (cells == Cells::NullCell) distances->data[2] = nullptr;
        if (cells == Cells::Shared) distances->data[3] = distances->data[1];
    }
    ~Vectors() {
        vector_delete(distances);
        vector_delete(parents);
    }
    void describe(std::ostream &out) const {
        for (double v : values) out << hex(v) << " ";
        for (uint32_t i = 0; i < length; ++i) out << gt::key_id(parents->data[i]) << " ";
        out << "\n";
    }
    uint32_t length;
    std::vector<double> values;
    vector_t distances;
    vector_t parents;
};

// ----- the algorithms ---------------------------------------------------------------------------

using Run = std::function<void(graph_t, uint32_t n, Cells, std::ostream &)>;

struct Algorithm {
    const char *name;
    Run run;
    bool containers = false;  // varies its containers over every Cells case
};

// An algorithm whose result is a list of groups.
Run groups_of(void (*f)(graph_t, linked_list_t)) {
    return [f](graph_t g, uint32_t, Cells, std::ostream &out) {
        linked_list_t l = linked_list_new();
        f(g, l);
        describe_groups(l, out);
    };
}

std::vector<Algorithm> algorithms() {
    auto walk = [](void (*f)(graph_t, uint32_t), uint32_t start) {
        return [f, start](graph_t g, uint32_t, Cells, std::ostream &) { f(g, start); };
    };
    return {
        {"dfs all", walk(graph_dfs, kNone)},
        {"dfs 0", walk(graph_dfs, 0)},
        {"bfs all", walk(graph_bfs, kNone)},
        {"bfs 3", walk(graph_bfs, 3)},
        {"dfs classes",
         [](graph_t g, uint32_t, Cells, std::ostream &) { graph_dfs_edges_classification(g); }},
        {"bfs classes",
         [](graph_t g, uint32_t, Cells, std::ostream &) { graph_bfs_edges_classification(g); }},
        {"topological",
         [](graph_t g, uint32_t, Cells, std::ostream &out) {
             linked_list_t l = linked_list_new();
             out << int(graph_topological_sort(g, l)) << " ";
             describe_ids(l, out);
             linked_list_delete(l);
         }},
        {"components",
         groups_of([](graph_t g, linked_list_t l) { graph_connected_components(g, l, 0); })},
        {"components checked",
         groups_of([](graph_t g, linked_list_t l) { graph_connected_components(g, l, 1); })},
        {"strong components", groups_of(graph_strongly_connected_components)},
        {"bipartite",
         [](graph_t g, uint32_t, Cells, std::ostream &out) {
             linked_list_t a = linked_list_new(), b = linked_list_new();
             out << graph_bipartite(g, a, b) << " ";
             describe_ids(a, out);
             describe_ids(b, out);
             linked_list_delete(a);
             linked_list_delete(b);
         }},
        {"diameter",
         [](graph_t g, uint32_t, Cells, std::ostream &out) {
             uint32_t x = 99, y = 98;
             out << graph_diameter(g, &x, &y) << " " << x << " " << y;
         }},
        {"dijkstra",
         [](graph_t g, uint32_t n, Cells cells, std::ostream &out) {
             Vectors v(n, cells);
             graph_dijkstra(g, 0, v.distances, v.parents);
             v.describe(out);
         },
         true},
        {"bellman ford",
         [](graph_t g, uint32_t n, Cells cells, std::ostream &out) {
             Vectors v(n, cells);
             out << graph_bellman_ford(g, 2, v.distances, v.parents) << " ";
             v.describe(out);
         },
         true},
        {"floyd warshall",
         [](graph_t g, uint32_t n, Cells cells, std::ostream &out) {
             Square s(n, cells);
             graph_floyd_warshall(g, s.distances, s.parents);
             s.describe(out);
         },
         true},
        {"johnson",
         [](graph_t g, uint32_t n, Cells cells, std::ostream &out) {
             Square s(n, cells);
             out << graph_johnson(g, s.distances, s.parents) << " ";
             s.describe(out);
         },
         true},
        {"prim",
         [](graph_t g, uint32_t, Cells, std::ostream &out) {
             linked_list_t l = linked_list_new();
             out << hex(graph_prim(g, 0, l)) << " ";
             for (auto [a, b] : gt::take_pairs(l)) out << a << ":" << b << " ";
         }},
        {"kruskal",
         [](graph_t g, uint32_t, Cells, std::ostream &out) {
             linked_list_t l = nullptr;
             out << hex(graph_kruskal(g, 0, &l)) << " ";
             if (l != nullptr) {
                 describe_ids(l, out);
                 linked_list_delete(l);
             }
         }},
        {"ford fulkerson",
         [](graph_t g, uint32_t n, Cells cells, std::ostream &out) {
             Flows f(n, cells);
             out << hex(graph_ford_fulkerson(g, 0, n - 1, f.table)) << " ";
             f.describe(out);
         },
         true},
        {"edmonds karp",
         [](graph_t g, uint32_t n, Cells cells, std::ostream &out) {
             Flows f(n, cells);
             out << hex(graph_edmonds_karp(g, 0, n - 3, f.table)) << " ";
             f.describe(out);
         },
         true},
        {"articulation points",
         [](graph_t g, uint32_t, Cells, std::ostream &out) {
             linked_list_t l = linked_list_new();
             graph_articulation_points(g, l);
             describe_ids(l, out);
             linked_list_delete(l);
         }},
        {"biconnected", groups_of(graph_biconex_components)},
        {"cycles", groups_of(graph_cycles)},
        {"undirected",
         [](graph_t g, uint32_t, Cells, std::ostream &out) { out << graph_is_undirected(g); }},
        {"bridges",
         [](graph_t g, uint32_t, Cells, std::ostream &out) {
             linked_list_t l = linked_list_new();
             graph_bridges(g, l);
             for (auto [a, b] : gt::take_pairs(l)) out << a << "-" << b << " ";
         }},
    };
}

// Two calls in a row on one graph (the second meets the marks the first left), each with its
// result, code and the graph's state after it.
// Something done to a built graph behind the core's back; vertices it takes out of the graph
// go into `kept`, to be deleted after the graph.
using Twist = std::function<void(graph_t, std::vector<vertex_t> &kept)>;

std::string outcome(const Shape &shape, graph_implementation_t table, const Algorithm &a,
                    Cells cells, bool with_log, const Twist &twist = nullptr) {
    graph_t g = build(shape, table);
    std::vector<vertex_t> kept;
    if (twist) twist(g, kept);
    graph_set_current_time(5);  // the clock is process-wide: each run starts from the same value
    std::ostringstream out;
    for (int round = 0; round < 2; ++round) {
        std::srand(7);  // the strongly connected components' quicksort draws from rand
        vardelo_errno = NOT_EXCEPTION;
        if (with_log) {
            vt::LogCapture log;
            a.run(g, shape.n, cells, out);
        } else {
            a.run(g, shape.n, cells, out);
        }
        out << "\ncode " << vardelo_errno << "\n";
        // The next draw shows that both paths took the same number of draws from the shared
        // generator.
        out << "next draw " << std::rand() << "\n";
        describe_graph(g, out);
    }
    graph_delete(g);
    for (vertex_t v : kept) vertex_delete(v);
    return out.str();
}

constexpr Kind kKinds[] = {Kind::Directed, Kind::Symmetric, Kind::Acyclic, Kind::WithHoles};
constexpr Cells kCells[] = {Cells::Full, Cells::Short, Cells::NullCell, Cells::Shared,
                            Cells::InsideParents};

const char *kind_name(Kind k) {
    switch (k) {
        case Kind::Directed:
            return "directed";
        case Kind::Symmetric:
            return "symmetric";
        case Kind::Acyclic:
            return "acyclic";
        default:
            return "with holes";
    }
}

// Every algorithm, graph kind, seed and container case: `compare` gets the reference, the
// traced way's outcome (the matrix store with a log attached), and must find the same
// elsewhere.
void for_every_case(const std::function<void(const Shape &, const Algorithm &, Cells,
                                             const std::string &)> &compare) {
    for (const Algorithm &a : algorithms()) {
        for (Kind kind : kKinds) {
            for (uint32_t seed = 1; seed <= 4; ++seed) {
                const Shape shape = random_shape(kind, seed, 10 + 3 * seed);
                for (Cells cells : kCells) {
                    if (!a.containers && cells != Cells::Full) continue;
                    SCOPED_TRACE(std::string(a.name) + ", " + kind_name(kind) + ", seed " +
                                 std::to_string(seed) + ", cells case " +
                                 std::to_string(int(cells)));
                    const std::string traced =
                        outcome(shape, graph_matrix_get_implementation(), a, cells, true);
                    compare(shape, a, cells, traced);
                }
            }
        }
    }
}

TEST(GraphEquivalence, ALogStreamChangesNoResult) {
    for_every_case(
        [](const Shape &shape, const Algorithm &a, Cells cells, const std::string &traced) {
            EXPECT_EQ(outcome(shape, graph_matrix_get_implementation(), a, cells, false), traced);
        });
}

TEST(GraphEquivalence, TheListStoreGivesTheMatrixResults) {
    for_every_case(
        [](const Shape &shape, const Algorithm &a, Cells cells, const std::string &plain) {
            // The log-free answer, then the traced one, on the library's adjacency lists.
            EXPECT_EQ(outcome(shape, graph_list_get_implementation(), a, cells, false), plain);
            EXPECT_EQ(outcome(shape, graph_list_get_implementation(), a, cells, true), plain);
        });
}

// A table of the caller's that holds the list store's own operations is still a caller's
// table: the log-free walks read the list store's own view only behind the library's table.
TEST(GraphEquivalence, ACopyOfTheListTableGivesTheMatrixResults) {
    _graph_implementation_t copy = *graph_list_get_implementation();
    for_every_case(
        [&](const Shape &shape, const Algorithm &a, Cells cells, const std::string &plain) {
            EXPECT_EQ(outcome(shape, &copy, a, cells, false), plain);
        });
}

vertex_t slot_vertex(graph_t g, uint32_t id) {
    return static_cast<vertex_t>(g->vertices->data[id]);
}

uint32_t table_length(graph_t g) {
    return static_cast<uint32_t>(g->vertices->size);
}

// Stores an edge under (from, to) straight into the store, joining the records given.
void store_arc(graph_t g, uint32_t from, uint32_t to, vertex_t v1, vertex_t v2) {
    g->implementation->add_edge(g->graph, from, to, edge_new(v1, v2, 1, nullptr, nullptr));
}

void delete_edge_handler(edge_t edge, void *) {
    edge_delete(edge);
}

// Stores whose view fails its checks (it cannot answer as the table's enumeration does), each
// made from a built graph: arcs into or out of a hole (the edge joins a removed vertex's
// record) or stored under an identifier past the table (the edge joins vertices of the
// table, so the traced walks enter no more records than the table holds), a vertex whose
// identifier is not its slot, and a store serving fewer identifiers than the table holds.
const std::pair<const char *, Twist> kTwists[] = {
    {"an arc into a hole",
     [](graph_t g, std::vector<vertex_t> &kept) {
         kept.push_back(graph_remove_vertex(g, 2));
         store_arc(g, 0, 2, slot_vertex(g, 0), kept.back());
     }},
    {"an arc out of a hole",
     [](graph_t g, std::vector<vertex_t> &kept) {
         kept.push_back(graph_remove_vertex(g, 3));
         store_arc(g, 3, 0, kept.back(), slot_vertex(g, 0));
     }},
    {"an arc past the table",
     [](graph_t g, std::vector<vertex_t> &) {
         store_arc(g, 1, table_length(g), slot_vertex(g, 1), slot_vertex(g, 5));
     }},
    {"an arc from past the table",
     [](graph_t g, std::vector<vertex_t> &) {
         store_arc(g, table_length(g), 1, slot_vertex(g, 5), slot_vertex(g, 1));
     }},
    {"a vertex whose identifier is not its slot",
     [](graph_t g, std::vector<vertex_t> &) { slot_vertex(g, 4)->identifier = 0; }},
    {"a store smaller than the table",
     [](graph_t g, std::vector<vertex_t> &) {
         const uint32_t small = table_length(g) - 3;
         void *old = g->graph;
         g->graph = g->implementation->new_(static_cast<int32_t>(small));
         for (uint32_t i = 0; i < small; ++i)
             for (uint32_t j = 0; j < small; ++j)
                 if (edge_t e = g->implementation->remove_edge(old, i, j))
                     g->implementation->add_edge(g->graph, i, j, e);
         g->implementation->iterate_edges(old, delete_edge_handler, nullptr);
         g->implementation->delete_(old);
     }},
};

// On such stores every algorithm that walks the graph gives without a log exactly what it
// gives with one (the traced way, which reads every far end through its edge record).
TEST(GraphEquivalence, TheListWalksTakeTheTracedWayWhereTheViewFailsItsChecks) {
    // The algorithms whose log-free way on the list store reads its view.
    const char *const walks[] = {"dfs all",           "dfs 0",
                                 "bfs all",           "bfs 3",
                                 "dfs classes",       "bfs classes",
                                 "components",        "bipartite",
                                 "strong components", "articulation points"};
    for (const Algorithm &a : algorithms()) {
        if (std::find_if(std::begin(walks), std::end(walks), [&](const char *name) {
                return std::string(name) == a.name;
            }) == std::end(walks))
            continue;
        for (const auto &[twist_name, twist] : kTwists) {
            for (Kind kind : {Kind::Directed, Kind::Symmetric, Kind::WithHoles}) {
                SCOPED_TRACE(std::string(a.name) + ", " + twist_name + ", " + kind_name(kind));
                const Shape shape = random_shape(kind, 2, 16);
                graph_implementation_t lists = graph_list_get_implementation();
                EXPECT_EQ(outcome(shape, lists, a, Cells::Full, false, twist),
                          outcome(shape, lists, a, Cells::Full, true, twist));
            }
        }
    }
}

// The first stored edge (lowest source, then lowest far end) and the slot it is stored under.
std::pair<edge_t, uint32_t> first_stored_edge(graph_t g) {
    for (uint32_t i = 0; i < table_length(g); ++i)
        for (uint32_t j = 0; j < table_length(g); ++j)
            if (edge_t e = g->implementation->get_edge(g->graph, i, j)) return {e, i};
    return {nullptr, 0};
}

// A present vertex other than `not_this`, a few slots on.
vertex_t another_vertex(graph_t g, uint32_t not_this) {
    for (uint32_t k = 3; k < 3 + table_length(g); ++k) {
        const uint32_t id = (not_this + k) % table_length(g);
        if (id != not_this && slot_vertex(g, id) != nullptr) return slot_vertex(g, id);
    }
    return nullptr;
}

// Edges a caller rewrote through the public calls, so that a stored edge's records no longer
// name the slots it is stored under.
const std::pair<const char *, Twist> kRewrites[] = {
    {"a far end rewritten",
     [](graph_t g, std::vector<vertex_t> &) {
         auto [e, from] = first_stored_edge(g);
         edge_set_vertex2(e, another_vertex(g, e->vertex2->identifier));
     }},
    {"a source rewritten",
     [](graph_t g, std::vector<vertex_t> &) {
         auto [e, from] = first_stored_edge(g);
         edge_set_vertex1(e, another_vertex(g, from));
     }},
    {"an edge switched",
     [](graph_t g, std::vector<vertex_t> &) { edge_switch_vertices(first_stored_edge(g).first); }},
    {"a far end rewritten after a first walk",
     [](graph_t g, std::vector<vertex_t> &) {
         // The store's checks passed once (and are kept); the rewrite must undo them.
         graph_dfs(g, kNone);
         graph_reset_vertices(g);
         auto [e, from] = first_stored_edge(g);
         edge_set_vertex2(e, another_vertex(g, e->vertex2->identifier));
     }},
};

// Every algorithm, on either store, gives without a log what it gives with one (the traced
// way, which takes each far end from the edge record) after such a rewrite.
TEST(GraphEquivalence, ARewrittenEdgeChangesNoAnswerOfTheLogFreeWay) {
    for (const Algorithm &a : algorithms()) {
        for (const auto &[twist_name, twist] : kRewrites) {
            for (graph_implementation_t table :
                 {graph_matrix_get_implementation(), graph_list_get_implementation()}) {
                for (Kind kind : {Kind::Directed, Kind::Symmetric, Kind::WithHoles}) {
                    SCOPED_TRACE(
                        std::string(a.name) + ", " + twist_name + ", " + kind_name(kind) +
                        (table == graph_list_get_implementation() ? ", lists" : ", matrix"));
                    const Shape shape = random_shape(kind, 2, 16);
                    EXPECT_EQ(outcome(shape, table, a, Cells::Full, false, twist),
                              outcome(shape, table, a, Cells::Full, true, twist));
                }
            }
        }
    }
}

// Sparse graphs of a few hundred vertices (deep depth-first paths, long queues, marks spread
// over several words, large groups), with holes and without: the walks over the view leave
// what the traced way leaves, on the first call and on a second that meets the marks it left.
TEST(GraphEquivalence, TheListWalksMatchTheTracedWayOnLargerSparseGraphs) {
    const char *const walks[] = {"dfs all",
                                 "dfs 0",
                                 "bfs all",
                                 "bfs 3",
                                 "components",
                                 "bipartite",
                                 "strong components",
                                 "topological",
                                 "articulation points"};
    for (const Algorithm &a : algorithms()) {
        if (std::find_if(std::begin(walks), std::end(walks), [&](const char *name) {
                return std::string(name) == a.name;
            }) == std::end(walks))
            continue;
        for (uint32_t n : {130u, 700u}) {
            for (int shape_kind = 0; shape_kind < 3; ++shape_kind) {
                SCOPED_TRACE(std::string(a.name) + ", n " + std::to_string(n) + ", shape " +
                             std::to_string(shape_kind));
                std::mt19937 rng(n + shape_kind);
                Shape shape{n, {}, {}};
                if (shape_kind == 0) shape.arcs = gt::random_arcs(rng, n, 2.5 / n, 1, 9);
                if (shape_kind == 1)
                    shape.arcs = gt::symmetric(gt::random_edges(rng, n, 1.5 / n, 1, 9));
                if (shape_kind == 2) {
                    shape.arcs = gt::random_edges(rng, n, 3.0 / n, 1, 9);  // acyclic
                    shape.holes = {1, 64, n / 2, n - 2};
                }
                graph_implementation_t lists = graph_list_get_implementation();
                EXPECT_EQ(outcome(shape, lists, a, Cells::Full, false),
                          outcome(shape, lists, a, Cells::Full, true));
            }
        }
    }
}

// A caller's own store (the test lists, with and without the optional slots) gets the same.
TEST(GraphEquivalence, ACallersStoreGivesTheMatrixResults) {
    for (bool optional_slots : {false, true}) {
        _graph_implementation_t lists = vt::graph::lists_table(optional_slots);
        for_every_case(
            [&](const Shape &shape, const Algorithm &a, Cells cells, const std::string &plain) {
                EXPECT_EQ(outcome(shape, &lists, a, cells, false), plain);
            });
    }
}

// The fault that showed the rule: a distance cell without a double once read as infinity, so
// the path 0 -> 1 -> 2 left (0, 2) unreached when the cell (0, 1) was missing. Such a cell is
// refused before anything is written, with a log or without.
TEST(GraphEquivalence, FloydWarshallRefusesACellWithoutADouble) {
    for (bool with_log : {false, true}) {
        graph_t g = gt::make_graph(3, {{0, 1, 1}, {1, 2, 1}});
        gt::AllPairs all(3);
        all.distances->data[1] = nullptr;
        std::optional<vt::LogCapture> log;
        if (with_log) log.emplace();
        EXPECT_EQ(vt::errno_after([&] { graph_floyd_warshall(g, all.distances, all.parents); }),
                  INVALID_INPUT)
            << "log " << with_log;
        EXPECT_EQ(all.distance(0, 2), -1.0) << "log " << with_log;
        EXPECT_EQ(all.parents->data[2], nullptr) << "log " << with_log;
        graph_delete(g);
    }
}

TEST(GraphEquivalence, DistancesAndParentsInOneMatrixAreRefused) {
    graph_t g = gt::make_graph(3, {{0, 1, 1}});
    gt::AllPairs all(3);
    EXPECT_EQ(vt::errno_after([&] { graph_floyd_warshall(g, all.distances, all.distances); }),
              INVALID_INPUT);
    EXPECT_EQ(
        vt::errno_after([&] { EXPECT_EQ(graph_johnson(g, all.distances, all.distances), -1); }),
        INVALID_INPUT);
    EXPECT_EQ(graph_get_size(g), 3u);
    graph_delete(g);
}

TEST(GraphEquivalence, TheExportedArticulationStepRefusesWhatItCannotFollow) {
    graph_t g = gt::make_graph(2, gt::symmetric({{0, 1, 1}}));
    uint8_t color[2] = {WHITE, WHITE}, cut[2] = {0, 0};
    uint32_t start[2] = {0, 0}, low[2] = {0, 0}, parent[2] = {kNone, kNone};
    struct Case {
        graph_t graph;
        uint32_t u;
        uint8_t *color;
        uint32_t *start;
        uint8_t *cut;
        int code;
    };
    const Case cases[] = {{nullptr, 0, color, start, cut, NULL_POINTER},
                          {g, 0, nullptr, start, cut, NULL_POINTER},
                          {g, 0, color, nullptr, cut, NULL_POINTER},
                          {g, 0, color, start, nullptr, NULL_POINTER},
                          {g, 2, color, start, cut, INVALID_INPUT},
                          {g, kNone, color, start, cut, INVALID_INPUT}};
    for (const Case &c : cases) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] {
                      EXPECT_EQ(_articulation_points_travel(c.graph, c.u, c.color, c.start, low,
                                                            parent, c.cut),
                                0u);
                  }),
                  c.code);
        EXPECT_EQ(log.reports(), 1);
    }
    EXPECT_EQ(_articulation_points_travel(g, 0, color, start, low, parent, cut), 1u);
    EXPECT_EQ(color[1], BLACK);
    graph_delete(g);
}

}  // namespace

namespace {

// The log-free paths that can do without their scratch storage fall back to the traced way
// when it cannot be had: with any one library allocation failing, a run that ends without a
// code gives exactly the traced outcome, and no run leaks.
TEST(GraphEquivalence, AFailedScratchAllocationFallsBackToTheTracedResult) {
    VT_REQUIRE_INJECTOR();
    struct Case {
        const char *name;
        std::function<void(graph_t, linked_list_t, std::ostream &)> call;
        int kind;  // 0 identifiers, 1 lists, 2 pairs
    };
    const Case cases[] = {
        {"dfs", [](graph_t g, linked_list_t, std::ostream &) { graph_dfs(g, kNone); }, 0},
        {"bfs", [](graph_t g, linked_list_t, std::ostream &) { graph_bfs(g, 0); }, 0},
        {"topological",
         [](graph_t g, linked_list_t l, std::ostream &out) {
             out << int(graph_topological_sort(g, l)) << " ";
         },
         0},
        {"components",
         [](graph_t g, linked_list_t l, std::ostream &) { graph_connected_components(g, l, 0); },
         1},
        {"strong components",
         [](graph_t g, linked_list_t l, std::ostream &) {
             graph_strongly_connected_components(g, l);
         },
         1},
        {"articulation points",
         [](graph_t g, linked_list_t l, std::ostream &) { graph_articulation_points(g, l); }, 0},
        {"biconnected",
         [](graph_t g, linked_list_t l, std::ostream &) { graph_biconex_components(g, l); }, 1},
        {"bridges", [](graph_t g, linked_list_t l, std::ostream &) { graph_bridges(g, l); }, 2},
    };
    auto run = [](const Shape &shape, graph_implementation_t table, const Case &c, bool with_log,
                  long failing, bool *failed) {
        const long before = vt::library_live_blocks();
        graph_t g = build(shape, table);
        linked_list_t l = linked_list_new();
        graph_set_current_time(5);
        std::srand(7);
        std::ostringstream out;
        vardelo_errno = NOT_EXCEPTION;
        {
            std::optional<vt::LogCapture> log;
            if (with_log) log.emplace();
            vt::fail_nth_allocation(failing);
            c.call(g, l, out);
            *failed = vt::injected_failure_happened();
            vt::fail_nth_allocation(0);
        }
        out << "code " << vardelo_errno << "\n";
        if (c.kind == 0) describe_ids(l, out);
        for (linked_list_iterator_t it = l->begin; it != nullptr; it = it->next) {
            if (c.kind == 1) {
                describe_ids(static_cast<linked_list_t>(it->key), out);
                linked_list_delete(static_cast<linked_list_t>(it->key));
            }
            if (c.kind == 2) {
                auto p = static_cast<pair_t>(it->key);
                out << gt::key_id(p->key) << "-" << gt::key_id(p->value) << " ";
                pair_delete(p);
            }
        }
        while (l->size > 0) linked_list_pop_front(l);
        describe_graph(g, out);
        linked_list_delete(l);
        graph_delete(g);
        EXPECT_EQ(vt::library_live_blocks(), before) << "allocation " << failing;
        return out.str();
    };
    for (graph_implementation_t table :
         {graph_matrix_get_implementation(), graph_list_get_implementation()}) {
        // The dense graph has more arcs than a first copy of them has room for.
        std::mt19937 rng(11);
        const std::pair<const char *, Shape> shapes[] = {
            {kind_name(Kind::Directed), random_shape(Kind::Directed, 3, 12)},
            {kind_name(Kind::WithHoles), random_shape(Kind::WithHoles, 3, 12)},
            {"dense", Shape{12, gt::random_arcs(rng, 12, 0.8, 1, 9), {}}}};
        for (const auto &[shape_name, shape] : shapes) {
            for (const Case &c : cases) {
                SCOPED_TRACE(std::string(c.name) + ", " + shape_name +
                             (table == graph_matrix_get_implementation() ? ", matrix" : ", lists"));
                bool failed = false;
                const std::string traced = run(shape, table, c, true, 0, &failed);
                for (long k = 1; k < 5000; ++k) {
                    const std::string plain = run(shape, table, c, false, k, &failed);
                    if (!failed) break;
                    if (plain.find("code 0\n") == std::string::npos) continue;
                    EXPECT_EQ(plain, traced) << "allocation " << k << " failed";
                }
            }
        }
    }
}

}  // namespace

namespace {

// Without a log the library's lists are read in place. An edge whose end a caller rewrote
// (its record now names another vertex than the slot it is stored under) is still taken to
// join the vertices its record names, as the enumeration hands it to the traced path.
TEST(GraphEquivalenceInPlace, AnEdgeWhoseFarEndWasRewrittenGoesWhereItsRecordSays) {
    auto outcome = [](bool with_log) {
        const Shape shape{
            5, gt::symmetric({{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {0, 4, 10}}), {}};
        graph_t g = build(shape, graph_list_get_implementation());
        edge_set_vertex2(graph_get_edge(g, 0, 1), graph_get_vertex(g, 3));
        edge_set_vertex2(graph_get_edge(g, 2, 1), graph_get_vertex(g, 4));
        edge_set_vertex1(graph_get_edge(g, 3, 4), graph_get_vertex(g, 1));
        std::ostringstream out;
        std::optional<vt::LogCapture> log;
        if (with_log) log.emplace();
        Vectors v(5, Cells::Full);
        graph_dijkstra(g, 0, v.distances, v.parents);
        v.describe(out);
        linked_list_t l = linked_list_new();
        out << hex(graph_prim(g, 0, l)) << " ";
        for (auto [a, b] : gt::take_pairs(l)) out << a << ":" << b << " ";
        linked_list_t tree = nullptr;
        out << hex(graph_kruskal(g, 0, &tree)) << " ";
        describe_ids(tree, out);
        linked_list_delete(tree);
        log.reset();
        graph_delete(g);
        return out.str();
    };
    const std::string traced = outcome(true);
    EXPECT_EQ(outcome(false), traced);
    // The rewritten edge took vertex 3 to distance 1 from 0.
    EXPECT_NE(traced.find(hex(1.0)), std::string::npos);
}

}  // namespace
