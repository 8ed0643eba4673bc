// Building a graph of 10^3 vertices and enumerating every vertex's neighbours, on the
// adjacency-matrix store, beside the same work on Boost.Graph's adjacency_matrix.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include <vardelo/graph.h>
#include <vardelo/graph_matrix.h>

#ifdef VARDELO_BENCH_HAVE_BOOST_GRAPH
#include <boost/graph/adjacency_matrix.hpp>
#endif

namespace {

// `degree` distinct random out-neighbours for each of `n` vertices, fixed seed.
std::vector<std::pair<uint32_t, uint32_t>> random_edges(uint32_t n, uint32_t degree) {
    // A fixed seed makes each call return the same edges for equal n and degree, so both libraries
    // build and walk the same graph.
    std::mt19937 rng(42);
    std::vector<std::pair<uint32_t, uint32_t>> edges;
    std::vector<char> used(n, 0);
    for (uint32_t u = 0; u < n; ++u) {
        // Flags are per source vertex: a target may repeat for different u, but not for the same
        // one.
        std::fill(used.begin(), used.end(), 0);
        // k advances only when a new target is found, so a repeated draw is tried again. degree
        // must not exceed n, or the loop would run out of free targets and never end.
        for (uint32_t k = 0; k < degree;) {
            const uint32_t v = rng() % n;
            if (used[v]) continue;
            used[v] = 1;
            edges.emplace_back(u, v);
            ++k;
        }
    }
    return edges;
}

graph_t build_vardelo(uint32_t n, const std::vector<std::pair<uint32_t, uint32_t>> &edges) {
    graph_t g = graph_new(n, graph_matrix_get_implementation(), nullptr, nullptr);
    // Edges refer to vertices 0 to n - 1, so all the vertices are added first.
    for (uint32_t i = 0; i < n; ++i) graph_add_vertex(g, nullptr, nullptr);
    for (auto [u, v] : edges) graph_add_edge(g, u, v, 1.0, nullptr, nullptr);
    return g;
}

uint64_t enumerate_vardelo(graph_t g, uint32_t n) {
    uint64_t sum = 0;
    // Walks through the store's own function table. The cursor carries the position between the
    // two calls, starts at null for each u, and a null vertex ends the row.
    graph_implementation_t t = g->implementation;
    for (uint32_t u = 0; u < n; ++u) {
        void *cursor = nullptr;
        for (vertex_t v = t->first_vertex(g->graph, u, &cursor); v != nullptr;
             v = t->next_vertex(g->graph, u, &cursor))
            sum += v->identifier;
    }
    // Returning the sum gives the caller a value that depends on every neighbour visited, so the
    // walk cannot be optimised away.
    return sum;
}

void BM_GraphBuild_Vardelo(benchmark::State &state) {
    const uint32_t n = 1000, degree = static_cast<uint32_t>(state.range(0));
    const auto edges = random_edges(n, degree);
    for (auto _ : state) {
        graph_t g = build_vardelo(n, edges);
        benchmark::DoNotOptimize(g);
        // Deletion is part of each timed pass, as is the destructor of the Boost graph in its
        // counterpart.
        graph_delete(g);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(edges.size()));
}

void BM_GraphNeighbours_Vardelo(benchmark::State &state) {
    const uint32_t n = 1000, degree = static_cast<uint32_t>(state.range(0));
    graph_t g = build_vardelo(n, random_edges(n, degree));
    for (auto _ : state) benchmark::DoNotOptimize(enumerate_vardelo(g, n));
    // One item is one neighbour visited: 1000 vertices of degree 100 make 100000 per pass.
    state.SetItemsProcessed(state.iterations() * int64_t{n} * degree);
    graph_delete(g);
}

#ifdef VARDELO_BENCH_HAVE_BOOST_GRAPH
// The same records as ours: each edge carries a cost; vertices carry nothing the work reads.
using BoostMatrix = boost::adjacency_matrix<boost::directedS, boost::no_property,
                                            boost::property<boost::edge_weight_t, double>>;

void BM_GraphBuild_BoostAdjacencyMatrix(benchmark::State &state) {
    const uint32_t n = 1000, degree = static_cast<uint32_t>(state.range(0));
    const auto edges = random_edges(n, degree);
    for (auto _ : state) {
        BoostMatrix g(n);
        for (auto [u, v] : edges) boost::add_edge(u, v, 1.0, g);
        // Passing the address makes the graph visible to the outside, so the edge insertions
        // cannot be dropped as unused.
        benchmark::DoNotOptimize(&g);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(edges.size()));
}

void BM_GraphNeighbours_BoostAdjacencyMatrix(benchmark::State &state) {
    const uint32_t n = 1000, degree = static_cast<uint32_t>(state.range(0));
    BoostMatrix g(n);
    for (auto [u, v] : random_edges(n, degree)) boost::add_edge(u, v, 1.0, g);
    for (auto _ : state) {
        uint64_t sum = 0;
        for (uint32_t u = 0; u < n; ++u) {
            auto [it, end] = boost::adjacent_vertices(u, g);
            // Dereferencing yields the vertex number itself, so the sum matches that of
            // enumerate_vardelo.
            for (; it != end; ++it) sum += *it;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t{n} * degree);
}
#endif

}  // namespace

// The argument is the out-degree: 10 gives 10000 edges on the 1000 vertices, 100 gives 100000.
BENCHMARK(BM_GraphBuild_Vardelo)->Arg(10)->Arg(100);
BENCHMARK(BM_GraphNeighbours_Vardelo)->Arg(10)->Arg(100);
#ifdef VARDELO_BENCH_HAVE_BOOST_GRAPH
BENCHMARK(BM_GraphBuild_BoostAdjacencyMatrix)->Arg(10)->Arg(100);
BENCHMARK(BM_GraphNeighbours_BoostAdjacencyMatrix)->Arg(10)->Arg(100);
#endif
