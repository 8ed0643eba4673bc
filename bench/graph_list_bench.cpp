// The adjacency-list store at 10^4, 10^5 and 10^6 vertices with 4 random arcs each: building
// the graph, enumerating every vertex's neighbours and looking every arc up, beside the same
// work on Boost.Graph's adjacency_list<vecS, vecS, directedS> with a double weight per edge.
// The in-index cases time the first in-degree query on a freshly built graph, which makes the
// store index the sources of its in-edges, beside Boost filling per-vertex in-lists from its
// out-edges.
//
// The build cases time making the whole graph (vertices and arcs; its release is not timed),
// then build it once more, untimed, and report the heap the whole graph holds per arc (counter
// bytes_per_arc: chunk sizes in use, from mallinfo2, before and after; for the library the
// vertex records and table, the store and the edge records, for Boost its vertex array, out-edge
// vectors and weights). Nothing is interposed on either side's allocations, so the timings pay
// for no counting.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include <vardelo/graph.h>
#include <vardelo/graph_list.h>

#ifdef VARDELO_BENCH_HAVE_BOOST_GRAPH
#include <boost/graph/adjacency_list.hpp>
#endif

namespace {

// Times graph operations on two stores that are fed equal arcs. Each case reads its vertex count
// from state.range(0), gets its arcs from random_arcs and repeats one operation in the state loop.
// On the vardelo side vertices_only has to run before add_arcs, because arcs name their ends by
// vertex number. The enumerate and lookup cases build one graph and reuse it, while the build
// cases and the vardelo in-index case need a fresh graph per iteration.
constexpr uint32_t kDegree = 4;

// Draws kDegree targets for each source in ascending order, so n = 10000 gives 40000 pairs.
// Targets come unfiltered from 0..n-1, so a pair can repeat or be a self-loop. The fixed seed
// returns the same list for the same n, which is what lets the two stores be compared.
std::vector<std::pair<uint32_t, uint32_t>> random_arcs(uint32_t n) {
    std::mt19937 rng(42);
    std::vector<std::pair<uint32_t, uint32_t>> arcs;
    arcs.reserve(size_t{n} * kDegree);
    for (uint32_t u = 0; u < n; ++u)
        for (uint32_t k = 0; k < kDegree; ++k) arcs.emplace_back(u, rng() % n);
    return arcs;
}

// Heap in use: the sizes of the C library's chunks in use (each block's usable size and its
// header), the same count for both libraries.
int64_t heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

// What the graph `build()` makes holds on the heap, per arc; `release()` then frees it. Run
// outside the timed loop.
template <typename Build, typename Arcs, typename Release>
double heap_per_arc(Build build, Arcs arcs, Release release) {
    const int64_t before = heap_in_use();
    auto graph = build();
    const auto held = static_cast<double>(heap_in_use() - before);
    const auto count = static_cast<double>(arcs(graph));
    release(graph);
    return held / count;
}

graph_t vertices_only(uint32_t n) {
    graph_t g = graph_new(n, graph_list_get_implementation(), nullptr, nullptr);
    for (uint32_t i = 0; i < n; ++i) graph_add_vertex(g, nullptr, nullptr);
    return g;
}

void add_arcs(graph_t g, const std::vector<std::pair<uint32_t, uint32_t>> &arcs) {
    for (auto [u, v] : arcs) graph_add_edge(g, u, v, 1.0, nullptr, nullptr);
}

graph_t build_vardelo(uint32_t n, const std::vector<std::pair<uint32_t, uint32_t>> &arcs) {
    graph_t g = vertices_only(n);
    add_arcs(g, arcs);
    return g;
}

void BM_ListBuild_Vardelo(benchmark::State &state) {
    const uint32_t n = static_cast<uint32_t>(state.range(0));
    const auto arcs = random_arcs(n);
    for (auto _ : state) {
        graph_t g = build_vardelo(n, arcs);
        state.PauseTiming();
        graph_delete(g);
        state.ResumeTiming();
    }
    state.counters["bytes_per_arc"] =
        heap_per_arc([&] { return build_vardelo(n, arcs); }, graph_get_dimension, graph_delete);
}

void BM_ListEnumerate_Vardelo(benchmark::State &state) {
    const uint32_t n = static_cast<uint32_t>(state.range(0));
    graph_t g = vertices_only(n);
    add_arcs(g, random_arcs(n));
    graph_implementation_t t = g->implementation;
    for (auto _ : state) {
        uint64_t sum = 0;
        for (uint32_t u = 0; u < n; ++u) {
            // The cursor carries the position from first_vertex to next_vertex, so each source
            // starts with a new one. A null vertex ends the walk.
            void *cursor = nullptr;
            for (vertex_t v = t->first_vertex(g->graph, u, &cursor); v != nullptr;
                 v = t->next_vertex(g->graph, u, &cursor))
                sum += v->identifier;
        }
        benchmark::DoNotOptimize(sum);
    }
    graph_delete(g);
}

void BM_ListLookup_Vardelo(benchmark::State &state) {
    const uint32_t n = static_cast<uint32_t>(state.range(0));
    const auto arcs = random_arcs(n);
    graph_t g = vertices_only(n);
    add_arcs(g, arcs);
    for (auto _ : state) {
        uint64_t found = 0;
        // Asks for the same pairs that add_arcs was given, in the same order, so this measures
        // lookups of present arcs and not misses.
        for (auto [u, v] : arcs) found += graph_get_edge(g, u, v) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    graph_delete(g);
}

void BM_ListInIndex_Vardelo(benchmark::State &state) {
    const uint32_t n = static_cast<uint32_t>(state.range(0));
    const auto arcs = random_arcs(n);
    for (auto _ : state) {
        state.PauseTiming();
        // Rebuilt in each iteration because only the first in-degree query on a graph pays for the
        // index; a repeat on the same graph would time something else.
        graph_t g = vertices_only(n);
        add_arcs(g, arcs);
        state.ResumeTiming();
        benchmark::DoNotOptimize(graph_vertex_in_degree(g, 0));
        state.PauseTiming();
        graph_delete(g);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ListInIndex_Vardelo)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListBuild_Vardelo)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListEnumerate_Vardelo)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListLookup_Vardelo)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

#ifdef VARDELO_BENCH_HAVE_BOOST_GRAPH
using BoostGraph =
    boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                          boost::property<boost::edge_weight_t, double>>;

BoostGraph *build_boost(uint32_t n, const std::vector<std::pair<uint32_t, uint32_t>> &arcs) {
    auto *g = new BoostGraph(n);
    for (auto [u, v] : arcs) boost::add_edge(u, v, 1.0, *g);
    return g;
}

void BM_ListBuild_Boost(benchmark::State &state) {
    const uint32_t n = static_cast<uint32_t>(state.range(0));
    const auto arcs = random_arcs(n);
    for (auto _ : state) {
        BoostGraph *g = build_boost(n, arcs);
        state.PauseTiming();
        delete g;
        state.ResumeTiming();
    }
    state.counters["bytes_per_arc"] = heap_per_arc(
        [&] { return build_boost(n, arcs); }, [](BoostGraph *g) { return boost::num_edges(*g); },
        [](BoostGraph *g) { delete g; });
}

void BM_ListEnumerate_Boost(benchmark::State &state) {
    const uint32_t n = static_cast<uint32_t>(state.range(0));
    BoostGraph g(n);
    for (auto [u, v] : random_arcs(n)) boost::add_edge(u, v, 1.0, g);
    for (auto _ : state) {
        uint64_t sum = 0;
        for (uint32_t u = 0; u < n; ++u)
            for (auto [a, b] = boost::adjacent_vertices(u, g); a != b; ++a) sum += *a;
        benchmark::DoNotOptimize(sum);
    }
}

void BM_ListLookup_Boost(benchmark::State &state) {
    const uint32_t n = static_cast<uint32_t>(state.range(0));
    const auto arcs = random_arcs(n);
    BoostGraph g(n);
    for (auto [u, v] : arcs) boost::add_edge(u, v, 1.0, g);
    for (auto _ : state) {
        uint64_t found = 0;
        // The second member is true when the arc exists, so it adds 1 per hit. With vecS and
        // directedS the call scans the out-edges of u, which number 4 here.
        for (auto [u, v] : arcs) found += boost::edge(u, v, g).second;
        benchmark::DoNotOptimize(found);
    }
}

void BM_ListInIndex_Boost(benchmark::State &state) {
    const uint32_t n = static_cast<uint32_t>(state.range(0));
    BoostGraph g(n);
    for (auto [u, v] : random_arcs(n)) boost::add_edge(u, v, 1.0, g);
    for (auto _ : state) {
        // New empty lists in each iteration put the growth of the inner vectors into the timed
        // work. The graph is only read, so one build before the loop is enough.
        std::vector<std::vector<uint32_t>> sources(n);
        for (uint32_t u = 0; u < n; ++u)
            for (auto [a, b] = boost::adjacent_vertices(u, g); a != b; ++a)
                sources[*a].push_back(u);
        benchmark::DoNotOptimize(sources.data());
        state.PauseTiming();
        // Frees the inner lists while the clock is stopped, so that only filling them is measured.
        sources = {};
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ListInIndex_Boost)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListBuild_Boost)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListEnumerate_Boost)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListLookup_Boost)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
