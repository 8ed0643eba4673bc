// Dijkstra's shortest paths beside Boost.Graph's dijkstra_shortest_paths (adjacency_list, vecS,
// a double weight per edge) and LEMON's Dijkstra (ListDigraph with a double ArcMap), on two
// kinds of graph built once per size and kept for the run:
//   random/N  N vertices, 4 random out-arcs per vertex, costs 1..100 (the `directed` graph of
//             graph_sparse_bench.cpp, same seed);
//   grid/K    a K x K road grid (K^2 junctions), an arc each way between neighbours, each arc
//             its own cost 1..100 (fixed seed).
// Source 0 everywhere. Only the search is timed; each side keeps its result storage between
// runs (vardelo: the caller's two vectors; Boost: two arrays; LEMON: the Dijkstra object and
// its maps). Every case checks its distances against Boost's once before timing. Compare
// BM_<peer>_<graph>/N; run each case in its own process (--benchmark_filter), pinned with
// taskset.
#include <benchmark/benchmark.h>

#ifdef VARDELO_BENCH_HAVE_BOOST_GRAPH

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#ifdef VARDELO_BENCH_HAVE_LEMON
#include <lemon/dijkstra.h>
#include <lemon/list_graph.h>
#endif

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <vector>

extern "C" {
#include <vardelo/graph.h>
#include <vardelo/graph_algorithms.h>
#include <vardelo/graph_list.h>
#include <vardelo/vector.h>
}

namespace {

struct Arc {
    uint32_t from, to;
    double cost;
};

enum class Shape { random, grid };

struct Graph {
    uint32_t n = 0;
    std::vector<Arc> arcs;
};

// The random graph: distinct arcs, no self-loops.
Graph random_graph(uint32_t n) {
    Graph g{n, {}};
    std::mt19937 rng(20261221 + n);
    std::uniform_int_distribution<int> cost(1, 100);
    std::set<std::pair<uint32_t, uint32_t>> seen;
    for (uint32_t i = 0; i < n; ++i) {
        for (int k = 0; k < 4; ++k) {
            const uint32_t j = std::uniform_int_distribution<uint32_t>(0, n - 1)(rng);
            if (j == i || !seen.insert({i, j}).second) continue;
            g.arcs.push_back({i, j, static_cast<double>(cost(rng))});
        }
    }
    return g;
}

// The grid: junction (r, c) is r * side + c; its arcs go right, left, down, up.
Graph grid_graph(uint32_t side) {
    Graph g{side * side, {}};
    std::mt19937 rng(20270103 + side);
    std::uniform_int_distribution<int> cost(1, 100);
    for (uint32_t r = 0; r < side; ++r) {
        for (uint32_t c = 0; c < side; ++c) {
            const uint32_t u = r * side + c;
            auto arc = [&](uint32_t v) {
                g.arcs.push_back({u, v, static_cast<double>(cost(rng))});
            };
            if (c + 1 < side) arc(u + 1);
            if (c > 0) arc(u - 1);
            if (r + 1 < side) arc(u + side);
            if (r > 0) arc(u - side);
        }
    }
    return g;
}

const Graph &graph_of(Shape shape, uint32_t size) {
    static std::map<std::pair<Shape, uint32_t>, Graph> cache;
    auto found = cache.find({shape, size});
    if (found == cache.end())
        found = cache
                    .emplace(std::pair{shape, size},
                             shape == Shape::random ? random_graph(size) : grid_graph(size))
                    .first;
    return found->second;
}

using BoostGraph =
    boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                          boost::property<boost::edge_weight_t, double>>;

const BoostGraph &boost_graph(Shape shape, uint32_t size) {
    static std::map<std::pair<Shape, uint32_t>, BoostGraph> cache;
    auto found = cache.find({shape, size});
    if (found == cache.end()) {
        const Graph &g = graph_of(shape, size);
        BoostGraph b(g.n);
        for (const Arc &a : g.arcs) boost::add_edge(a.from, a.to, a.cost, b);
        found = cache.emplace(std::pair{shape, size}, std::move(b)).first;
    }
    return found->second;
}

// Boost's distances from 0: what every case must find.
const std::vector<double> &expected(Shape shape, uint32_t size) {
    static std::map<std::pair<Shape, uint32_t>, std::vector<double>> cache;
    auto &d = cache[{shape, size}];
    if (d.empty()) {
        const BoostGraph &g = boost_graph(shape, size);
        d.resize(boost::num_vertices(g));
        boost::dijkstra_shortest_paths(g, 0, boost::distance_map(d.data()));
    }
    return d;
}

// Compares `distance(i)` with Boost's for every vertex; false (and the run is marked) on a
// difference. Unreached vertices: Boost leaves the largest double, as vardelo does.
template <typename Distance>
bool check(benchmark::State &state, Shape shape, uint32_t size, Distance distance) {
    const std::vector<double> &d = expected(shape, size);
    for (uint32_t i = 0; i < d.size(); ++i) {
        if (distance(i) != d[i]) {
            std::fprintf(stderr, "vertex %u: distance %g, Boost's %g\n", i, distance(i), d[i]);
            state.SkipWithError("distances differ from Boost's");
            return false;
        }
    }
    return true;
}

uint32_t size_of(const benchmark::State &state) {
    return static_cast<uint32_t>(state.range(0));
}

graph_t vardelo_graph(Shape shape, uint32_t size) {
    static std::map<std::pair<Shape, uint32_t>, graph_t> cache;
    graph_t &v = cache[{shape, size}];
    if (v != nullptr) return v;
    const Graph &g = graph_of(shape, size);
    v = graph_new(g.n, graph_list_get_implementation(), nullptr, nullptr);
    for (uint32_t i = 0; i < g.n; ++i) graph_add_vertex(v, nullptr, nullptr);
    for (const Arc &a : g.arcs) graph_add_edge(v, a.from, a.to, a.cost, nullptr, nullptr);
    return v;
}

void vardelo_dijkstra(benchmark::State &state, Shape shape) {
    const uint32_t size = size_of(state);
    graph_t g = vardelo_graph(shape, size);
    const uint32_t n = graph_of(shape, size).n;
    std::vector<double> values(n);
    vector_t distances = vector_new(static_cast<int32_t>(n));
    vector_t parents = vector_new(static_cast<int32_t>(n));
    for (uint32_t i = 0; i < n; ++i) {
        vector_push_back(distances, &values[i]);
        vector_push_back(parents, nullptr);
    }
    graph_dijkstra(g, 0, distances, parents);
    if (check(state, shape, size, [&](uint32_t i) { return values[i]; })) {
        for (auto _ : state) {
            graph_dijkstra(g, 0, distances, parents);
            benchmark::DoNotOptimize(values.data());
        }
    }
    vector_delete(distances);
    vector_delete(parents);
}

void boost_dijkstra(benchmark::State &state, Shape shape) {
    const uint32_t size = size_of(state);
    const BoostGraph &g = boost_graph(shape, size);
    std::vector<double> d(boost::num_vertices(g));
    std::vector<std::size_t> p(d.size());
    auto run = [&] {
        boost::dijkstra_shortest_paths(g, 0,
                                       boost::distance_map(d.data()).predecessor_map(p.data()));
    };
    run();
    if (!check(state, shape, size, [&](uint32_t i) { return d[i]; })) return;
    for (auto _ : state) {
        run();
        benchmark::DoNotOptimize(d.data());
    }
}

void BM_vardelo_random(benchmark::State &state) {
    vardelo_dijkstra(state, Shape::random);
}
void BM_boost_random(benchmark::State &state) {
    boost_dijkstra(state, Shape::random);
}
void BM_vardelo_grid(benchmark::State &state) {
    vardelo_dijkstra(state, Shape::grid);
}
void BM_boost_grid(benchmark::State &state) {
    boost_dijkstra(state, Shape::grid);
}

BENCHMARK(BM_vardelo_random)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_boost_random)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vardelo_grid)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_boost_grid)->Arg(1000)->Unit(benchmark::kMillisecond);

#ifdef VARDELO_BENCH_HAVE_LEMON

struct LemonGraph {
    lemon::ListDigraph digraph;
    lemon::ListDigraph::ArcMap<double> cost{digraph};
    std::vector<lemon::ListDigraph::Node> nodes;
};

LemonGraph &lemon_graph(Shape shape, uint32_t size) {
    static std::map<std::pair<Shape, uint32_t>, LemonGraph> cache;
    auto found = cache.find({shape, size});
    if (found != cache.end()) return found->second;
    LemonGraph &l = cache[{shape, size}];
    const Graph &g = graph_of(shape, size);
    l.digraph.reserveNode(static_cast<int>(g.n));
    l.digraph.reserveArc(static_cast<int>(g.arcs.size()));
    for (uint32_t i = 0; i < g.n; ++i) l.nodes.push_back(l.digraph.addNode());
    for (const Arc &a : g.arcs) l.cost[l.digraph.addArc(l.nodes[a.from], l.nodes[a.to])] = a.cost;
    return l;
}

void lemon_dijkstra(benchmark::State &state, Shape shape) {
    const uint32_t size = size_of(state);
    LemonGraph &l = lemon_graph(shape, size);
    lemon::Dijkstra<lemon::ListDigraph, lemon::ListDigraph::ArcMap<double>> dijkstra(l.digraph,
                                                                                     l.cost);
    dijkstra.run(l.nodes[0]);
    const bool same = check(state, shape, size, [&](uint32_t i) {
        return dijkstra.reached(l.nodes[i]) ? dijkstra.dist(l.nodes[i]) : DBL_MAX;
    });
    if (!same) return;
    for (auto _ : state) {
        dijkstra.run(l.nodes[0]);
        benchmark::DoNotOptimize(&dijkstra);
    }
}

void BM_lemon_random(benchmark::State &state) {
    lemon_dijkstra(state, Shape::random);
}
void BM_lemon_grid(benchmark::State &state) {
    lemon_dijkstra(state, Shape::grid);
}

BENCHMARK(BM_lemon_random)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lemon_grid)->Arg(1000)->Unit(benchmark::kMillisecond);

#endif  // VARDELO_BENCH_HAVE_LEMON

}  // namespace

#endif  // VARDELO_BENCH_HAVE_BOOST_GRAPH
