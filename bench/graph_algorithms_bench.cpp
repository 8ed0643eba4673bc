// Graph algorithms beside Boost.Graph: the same random graph (fixed seed) is built once per
// size in vardelo's adjacency matrix, in Boost's adjacency_matrix and in Boost's adjacency_list;
// only the algorithm itself is timed. Compare BM_vardelo_<algorithm>/N with
// BM_boost_matrix_<algorithm>/N and BM_boost_list_<algorithm>/N at the same N.
//
// Densities: shortest paths and spanning trees on graphs where each pair has an edge with
// probability 0.1 (costs 1..100); Edmonds-Karp on such a network whose every edge has a reverse
// edge; strongly connected components on a sparse graph (about 3 arcs per vertex).
#include <benchmark/benchmark.h>

#ifdef VARDELO_BENCH_HAVE_BOOST_GRAPH

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/adjacency_matrix.hpp>
#include <boost/graph/bellman_ford_shortest_paths.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <boost/graph/edmonds_karp_max_flow.hpp>
#include <boost/graph/floyd_warshall_shortest.hpp>
#include <boost/graph/kruskal_min_spanning_tree.hpp>
#include <boost/graph/prim_minimum_spanning_tree.hpp>
#include <boost/graph/strong_components.hpp>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <vector>

extern "C" {
#include <vardelo/graph.h>
#include <vardelo/graph_algorithms.h>
#include <vardelo/graph_matrix.h>
#include <vardelo/linked_list.h>
#include <vardelo/matrix.h>
#include <vardelo/pair.h>
#include <vardelo/vector.h>
}

namespace {

// In the network shape the cost serves as the capacity of the arc.
struct Arc {
    uint32_t from, to;
    double cost;
};

// Decides which pairs make_arcs tries and what it adds. Directed and sparse draw for every ordered
// pair; symmetric and network draw once per unordered pair and add both directions, symmetric with
// one shared cost, network with a separate cost each. The value also enters the seed and the cache
// key.
enum class Shape { directed, symmetric, sparse, network };

std::vector<Arc> make_arcs(uint32_t n, Shape shape) {
    // The seed depends only on n and shape, so each call with the same arguments returns the same
    // arcs. That is what gives vardelo and Boost equal graphs without sharing a list.
    std::mt19937 rng(20261221 + n + static_cast<unsigned>(shape));
    std::uniform_int_distribution<int> cost(1, 100);
    // For n = 1000 the sparse probability is 0.003 over 999 possible targets, about 3 arcs out of
    // each vertex. It must stay at or below 1, so n has to be at least 3.
    const double p = shape == Shape::sparse ? 3.0 / n : 0.1;
    std::bernoulli_distribution keep(p);
    std::vector<Arc> arcs;
    // The inner loop starts at 0 for ordered pairs and at i + 1 for unordered ones: with n = 3
    // that is 6 candidate pairs, once the diagonal is skipped, against 3.
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = shape == Shape::directed || shape == Shape::sparse ? 0 : i + 1; j < n;
             ++j) {
            // Self-loops are dropped before the draw, so the diagonal consumes no random number.
            if (i == j || !keep(rng)) continue;
            // Costs are whole numbers from 1 to 100, so none is negative, which Dijkstra's
            // algorithm relies on.
            const double c = cost(rng);
            arcs.push_back({i, j, c});
            if (shape == Shape::symmetric) arcs.push_back({j, i, c});
            // The way back gets its own draw, so a pair may have capacity 40 one way and 7 the
            // other.
            if (shape == Shape::network) arcs.push_back({j, i, static_cast<double>(cost(rng))});
        }
    return arcs;
}

// One vardelo graph per (size, shape), built on first use and kept for the whole run.
graph_t vardelo_graph(uint32_t n, Shape shape) {
    static std::map<std::pair<uint32_t, Shape>, graph_t> cache;
    // Looking up a new pair inserts a null handle, which the test below takes as "not built yet".
    // As g is a reference into the map, assigning it fills the cache entry.
    auto &g = cache[{n, shape}];
    if (g == nullptr) {
        g = graph_new(n + 1, graph_matrix_get_implementation(), nullptr, nullptr);
        // Arcs name their ends by the numbers 0 to n - 1, so all n vertices are added before the
        // first edge.
        for (uint32_t i = 0; i < n; ++i) graph_add_vertex(g, nullptr, nullptr);
        for (const Arc &a : make_arcs(n, shape))
            graph_add_edge(g, a.from, a.to, a.cost, nullptr, nullptr);
    }
    return g;
}

using WeightProperty = boost::property<boost::edge_weight_t, double>;
using BoostList = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS,
                                        boost::no_property, WeightProperty>;
using BoostUndirectedList = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS,
                                                  boost::no_property, WeightProperty>;
using BoostMatrix = boost::adjacency_matrix<boost::directedS, boost::no_property, WeightProperty>;
using BoostUndirectedMatrix =
    boost::adjacency_matrix<boost::undirectedS, boost::no_property, WeightProperty>;

template <typename G>
G boost_graph(uint32_t n, Shape shape) {
    G g(n);
    // Only the two undirected types match. Lists used with them must contain both directions of
    // each pair, as the symmetric shape does.
    constexpr bool undirected =
        std::is_same_v<G, BoostUndirectedList> || std::is_same_v<G, BoostUndirectedMatrix>;
    // An undirected edge already covers both directions, so only the arc with from < to is kept:
    // of 2 to 5 and 5 to 2, one edge is added. Without the test each edge would be added twice.
    for (const Arc &a : make_arcs(n, shape))
        if (!undirected || a.from < a.to) boost::add_edge(a.from, a.to, a.cost, g);
    return g;
}

// A distance vector and a parent vector of n entries for the one-source algorithms.
struct OneSource {
    explicit OneSource(uint32_t n) : values(n) {
        distances = vector_new(static_cast<int32_t>(n));
        parents = vector_new(static_cast<int32_t>(n));
        for (uint32_t i = 0; i < n; ++i) {
            // The vector holds addresses into `values`, so a distance written through entry i
            // lands in values[i].
            vector_push_back(distances, &values[i]);
            // Fills the vector to n entries, so that there is a slot for each vertex before the
            // algorithm runs.
            vector_push_back(parents, nullptr);
        }
    }
    ~OneSource() {
        vector_delete(distances);
        vector_delete(parents);
    }
    // Must not be resized after construction: growing it would move the doubles and leave
    // `distances` pointing at freed memory.
    std::vector<double> values;
    vector_t distances, parents;
};

// A square matrix of n x n cells, each pointing at a double held here.
struct DoubleMatrix {
    // The cast makes the product a size_t, so n * n is not cut to 32 bits.
    explicit DoubleMatrix(uint32_t n) : values(static_cast<size_t>(n) * n) {
        cells = matrix_new(static_cast<int32_t>(n), static_cast<int32_t>(n));
        // Ties cell c to values[c] once, for the whole life of the object; `values` must keep its
        // size for the same reason as in OneSource.
        for (size_t c = 0; c < values.size(); ++c) cells->data[c] = &values[c];
    }
    ~DoubleMatrix() { matrix_delete(cells); }
    std::vector<double> values;
    matrix_t cells;
};

// ----- Dijkstra --------------------------------------------------------------------------

void BM_vardelo_dijkstra(benchmark::State &state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    graph_t g = vardelo_graph(n, Shape::directed);
    // Result storage is set up once, outside the timed loop, and reused by each pass.
    OneSource r(n);
    for (auto _ : state) {
        graph_dijkstra(g, 0, r.distances, r.parents);
        benchmark::DoNotOptimize(r.values.data());
    }
}

template <typename G>
void BM_boost_dijkstra(benchmark::State &state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    G g = boost_graph<G>(n, Shape::directed);
    std::vector<double> d(n);
    std::vector<typename boost::graph_traits<G>::vertex_descriptor> p(n);
    for (auto _ : state) {
        // Boost initialises both maps itself in this call, so nothing has to be reset between
        // passes. The costs come from the graph's own edge_weight property.
        boost::dijkstra_shortest_paths(g, 0,
                                       boost::distance_map(d.data()).predecessor_map(p.data()));
        benchmark::DoNotOptimize(d.data());
    }
}

// ----- Bellman-Ford ----------------------------------------------------------------------

void BM_vardelo_bellman_ford(benchmark::State &state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    graph_t g = vardelo_graph(n, Shape::directed);
    OneSource r(n);
    for (auto _ : state) benchmark::DoNotOptimize(graph_bellman_ford(g, 0, r.distances, r.parents));
}

template <typename G>
void BM_boost_bellman_ford(benchmark::State &state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    G g = boost_graph<G>(n, Shape::directed);
    std::vector<double> d(n);
    std::vector<std::size_t> p(n);
    for (auto _ : state) {
        // No root vertex is passed to Boost's Bellman-Ford, so it leaves the maps as they are and
        // the caller must prepare them: every distance at the maximum, the source at 0, each
        // vertex its own parent. This is repeated in each pass, since the last one left final
        // distances behind, and it is part of the measured time.
        std::fill(d.begin(), d.end(), std::numeric_limits<double>::max());
        d[0] = 0;
        for (std::size_t i = 0; i < n; ++i) p[i] = i;
        benchmark::DoNotOptimize(
            boost::bellman_ford_shortest_paths(g, n,
                                               boost::weight_map(boost::get(boost::edge_weight, g))
                                                   .distance_map(d.data())
                                                   .predecessor_map(p.data())));
    }
}

// ----- Floyd-Warshall --------------------------------------------------------------------

void BM_vardelo_floyd_warshall(benchmark::State &state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    graph_t g = vardelo_graph(n, Shape::directed);
    DoubleMatrix d(n);
    // A plain handle without a wrapper, so it is deleted by hand after the loop, while `d` cleans
    // up in its destructor.
    matrix_t parents = matrix_new(static_cast<int32_t>(n), static_cast<int32_t>(n));
    for (auto _ : state) {
        graph_floyd_warshall(g, d.cells, parents);
        benchmark::DoNotOptimize(d.values.data());
    }
    matrix_delete(parents);
}

template <typename G>
void BM_boost_floyd_warshall(benchmark::State &state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    G g = boost_graph<G>(n, Shape::directed);
    std::vector<std::vector<double>> d(n, std::vector<double>(n));
    for (auto _ : state) {
        // Boost sets up the distance matrix itself on each call. It is given distances only,
        // whereas the vardelo call also takes a parent matrix.
        boost::floyd_warshall_all_pairs_shortest_paths(g, d);
        benchmark::DoNotOptimize(d.data());
    }
}

// ----- Prim and Kruskal ------------------------------------------------------------------

void delete_pairs(linked_list_t list) {
    // The pairs are freed first, while the list nodes are still there to walk; deleting the list
    // first would lose the only way to reach them.
    for (linked_list_iterator_t it = list->begin; it != nullptr; it = it->next)
        pair_delete(static_cast<pair_t>(it->key));
    linked_list_delete(list);
}

void BM_vardelo_prim(benchmark::State &state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    graph_t g = vardelo_graph(n, Shape::symmetric);
    for (auto _ : state) {
        // A new list per pass, so edges of an earlier tree do not pile up. Creating and freeing it
        // counts towards the time.
        linked_list_t tree = linked_list_new();
        benchmark::DoNotOptimize(graph_prim(g, 0, tree));
        delete_pairs(tree);
    }
}

template <typename G>
void BM_boost_prim(benchmark::State &state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    G g = boost_graph<G>(n, Shape::symmetric);
    std::vector<typename boost::graph_traits<G>::vertex_descriptor> p(n);
    for (auto _ : state) {
        // The tree comes back as one predecessor per vertex, overwritten in each pass, so there is
        // no list to build or free.
        boost::prim_minimum_spanning_tree(g, p.data());
        benchmark::DoNotOptimize(p.data());
    }
}

void BM_vardelo_kruskal(benchmark::State &state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    graph_t g = vardelo_graph(n, Shape::symmetric);
    for (auto _ : state) {
        // Unlike graph_prim, which is handed a ready list, graph_kruskal gets the address of a
        // null handle and delivers the list through it.
        linked_list_t tree = nullptr;
        benchmark::DoNotOptimize(graph_kruskal(g, 0, &tree));
        linked_list_delete(tree);
    }
}

template <typename G>
void BM_boost_kruskal(benchmark::State &state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    G g = boost_graph<G>(n, Shape::symmetric);
    std::vector<typename boost::graph_traits<G>::edge_descriptor> tree;
    for (auto _ : state) {
        // The output is appended, so without this the edges of earlier passes would pile up. clear
        // keeps the capacity, which spares later passes the reallocation.
        tree.clear();
        boost::kruskal_minimum_spanning_tree(g, std::back_inserter(tree));
        benchmark::DoNotOptimize(tree.data());
    }
}

// ----- Edmonds-Karp ----------------------------------------------------------------------

void BM_vardelo_edmonds_karp(benchmark::State &state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    graph_t g = vardelo_graph(n, Shape::network);
    // One cell per ordered pair of vertices for the flow. Source is vertex 0 and sink n - 1, so n
    // must be at least 2.
    DoubleMatrix flow(n);
    for (auto _ : state) benchmark::DoNotOptimize(graph_edmonds_karp(g, 0, n - 1, flow.cells));
}

void BM_boost_list_edmonds_karp(benchmark::State &state) {
    using Traits = boost::adjacency_list_traits<boost::vecS, boost::vecS, boost::directedS>;
    using Net = boost::adjacency_list<
        boost::vecS, boost::vecS, boost::directedS, boost::no_property,
        boost::property<
            boost::edge_capacity_t, double,
            boost::property<boost::edge_residual_capacity_t, double,
                            boost::property<boost::edge_reverse_t, Traits::edge_descriptor>>>>;
    const auto n = static_cast<uint32_t>(state.range(0));
    Net net(n);
    auto capacity = boost::get(boost::edge_capacity, net);
    auto reverse = boost::get(boost::edge_reverse, net);
    // Every arc of the network comes with its reverse arc, so each pair is one Boost edge pair.
    std::map<std::pair<uint32_t, uint32_t>, double> cap;
    // Indexed by ordered pair, so that the capacity of the opposite arc can be looked up while a
    // pair is being added.
    for (const Arc &a : make_arcs(n, Shape::network)) cap[{a.from, a.to}] = a.cost;
    for (const auto &[pair, c] : cap) {
        // Each pair is handled once, from its smaller end. With 2 to 5 at 40 and 5 to 2 at 7, the
        // first entry adds both edges and the second is skipped.
        if (pair.first > pair.second) continue;
        auto e1 = boost::add_edge(pair.first, pair.second, net).first;
        auto e2 = boost::add_edge(pair.second, pair.first, net).first;
        capacity[e1] = c;
        capacity[e2] = cap[{pair.second, pair.first}];
        // Boost's algorithm needs each edge to name its opposite, and the link must hold both
        // ways, because flow pushed along one edge raises the residual capacity of the other.
        reverse[e1] = e2;
        reverse[e2] = e1;
    }
    // The call starts by copying the capacities into the residual capacities, so the same network
    // can be solved again in each pass.
    for (auto _ : state) benchmark::DoNotOptimize(boost::edmonds_karp_max_flow(net, 0, n - 1));
}

// ----- strongly connected components -----------------------------------------------------

void BM_vardelo_strongly_connected_components(benchmark::State &state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    graph_t g = vardelo_graph(n, Shape::sparse);
    for (auto _ : state) {
        // The graph comes from the cache and is used again by each pass, so its vertices are reset
        // before every run. The reset is inside the timed loop.
        graph_reset_vertices(g);
        linked_list_t out = linked_list_new();
        graph_strongly_connected_components(g, out);
        // `out` is a list of lists, one per component: the inner lists go first, then the outer
        // one that leads to them.
        for (linked_list_iterator_t it = out->begin; it != nullptr; it = it->next)
            linked_list_delete(static_cast<linked_list_t>(it->key));
        linked_list_delete(out);
    }
}

template <typename G>
void BM_boost_strongly_connected_components(benchmark::State &state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    G g = boost_graph<G>(n, Shape::sparse);
    std::vector<std::size_t> component(n);
    // Work arrays handed to Boost through the named parameters, so they are allocated once and not
    // in each call.
    std::vector<std::size_t> root(n), time(n);
    std::vector<boost::default_color_type> color(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(boost::strong_components(
            g, component.data(),
            boost::root_map(root.data()).discover_time_map(time.data()).color_map(color.data())));
}

// Begins with an arrow, so it is written straight after BENCHMARK(...) or ->Name(...). SIZES(100,
// 500) registers two cases, N = 100 and N = 500, reported in milliseconds.
#define SIZES(...) ->ArgsProduct({{__VA_ARGS__}})->Unit(benchmark::kMillisecond)

BENCHMARK(BM_vardelo_dijkstra) SIZES(100, 500, 1000, 2000);
// The explicit name replaces the template spelling, so that rows read BM_boost_matrix_dijkstra/N
// beside BM_vardelo_dijkstra/N.
BENCHMARK(BM_boost_dijkstra<BoostMatrix>)
    ->Name("BM_boost_matrix_dijkstra") SIZES(100, 500, 1000, 2000);
BENCHMARK(BM_boost_dijkstra<BoostList>)->Name("BM_boost_list_dijkstra") SIZES(100, 500, 1000, 2000);

// Work can grow as vertices times arcs: at 500 vertices there are about 25000 arcs and up to 499
// rounds over them, so the sizes end there.
BENCHMARK(BM_vardelo_bellman_ford) SIZES(100, 250, 500);
BENCHMARK(BM_boost_bellman_ford<BoostMatrix>)
    ->Name("BM_boost_matrix_bellman_ford") SIZES(100, 250, 500);
BENCHMARK(BM_boost_bellman_ford<BoostList>)
    ->Name("BM_boost_list_bellman_ford") SIZES(100, 250, 500);

// The work is cubic: 500 vertices take 125 million inner steps, and 2000 would take 64 times as
// many.
BENCHMARK(BM_vardelo_floyd_warshall) SIZES(100, 250, 500);
BENCHMARK(BM_boost_floyd_warshall<BoostMatrix>)
    ->Name("BM_boost_matrix_floyd_warshall") SIZES(100, 250, 500);
BENCHMARK(BM_boost_floyd_warshall<BoostList>)
    ->Name("BM_boost_list_floyd_warshall") SIZES(100, 250, 500);

BENCHMARK(BM_vardelo_prim) SIZES(100, 500, 1000, 2000);
// The spanning-tree cases use the undirected Boost types, for which boost_graph keeps one edge per
// symmetric pair.
BENCHMARK(BM_boost_prim<BoostUndirectedMatrix>)
    ->Name("BM_boost_matrix_prim") SIZES(100, 500, 1000, 2000);
BENCHMARK(BM_boost_prim<BoostUndirectedList>)
    ->Name("BM_boost_list_prim") SIZES(100, 500, 1000, 2000);

BENCHMARK(BM_vardelo_kruskal) SIZES(100, 500, 1000, 2000);
BENCHMARK(BM_boost_kruskal<BoostUndirectedMatrix>)
    ->Name("BM_boost_matrix_kruskal") SIZES(100, 500, 1000, 2000);
BENCHMARK(BM_boost_kruskal<BoostUndirectedList>)
    ->Name("BM_boost_list_kruskal") SIZES(100, 500, 1000, 2000);

// Sizes must match those of the Boost row below, as for the other groups, or there is no common N
// to compare.
BENCHMARK(BM_vardelo_edmonds_karp) SIZES(100, 500, 1000);
BENCHMARK(BM_boost_list_edmonds_karp) SIZES(100, 500, 1000);

BENCHMARK(BM_vardelo_strongly_connected_components) SIZES(100, 500, 1000, 2000);
BENCHMARK(BM_boost_strongly_connected_components<BoostMatrix>)
    ->Name("BM_boost_matrix_strongly_connected_components") SIZES(100, 500, 1000, 2000);
BENCHMARK(BM_boost_strongly_connected_components<BoostList>)
    ->Name("BM_boost_list_strongly_connected_components") SIZES(100, 500, 1000, 2000);

}  // namespace

#else

// Without Boost.Graph there is no peer to stand beside.
static void BM_graph_algorithms_need_boost_graph(benchmark::State &state) {
    // Reports the case as failed with this message, so the output says why the comparisons are
    // absent; the loop after it then makes no passes.
    state.SkipWithError("Boost.Graph (libboost-graph-dev) is not installed");
    for (auto _ : state) {
    }
}
BENCHMARK(BM_graph_algorithms_need_boost_graph);

#endif
