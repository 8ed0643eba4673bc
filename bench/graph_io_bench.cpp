// Reading edge lists beside igraph's igraph_read_graph_edgelist, and a graph at the scale of one
// machine read from a file and walked.
//
// Files are generated in /tmp on first use (and kept for the next process): random directed
// graphs of n = arcs / 4 vertices, "u v" per line (what igraph reads), with a third column of
// integer weights 1 to 99 for the scale case. BM_vardelo_read/A and BM_igraph_read/A time
// opening the file and building the graph from it (into vardelo's adjacency lists; into an
// igraph_t), not its release. BM_vardelo_scale reads the weighted file of 4*10^7 arcs, then runs
// Dijkstra from vertex 0 and the strongly connected components, and reports each step's seconds
// and the process's peak resident memory (getrusage). Run each case in its own process
// (--benchmark_filter), pinned with taskset; the file must be generated once beforehand or its
// writing is timed by nobody but the first run's wall clock.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#ifdef VARDELO_BENCH_HAVE_IGRAPH
#include <igraph.h>
#endif

extern "C" {
#include <vardelo/graph.h>
#include <vardelo/graph_algorithms.h>
#include <vardelo/graph_io.h>
#include <vardelo/graph_list.h>
#include <vardelo/linked_list.h>
#include <vardelo/vector.h>
}

namespace {

// The file of `arcs` random arcs over arcs / 4 vertices, written once.
std::string edge_file(uint64_t arcs, bool weighted) {
    const std::string path =
        "/tmp/vardelo_bench_" + std::to_string(arcs) + (weighted ? "_weighted" : "") + ".edges";
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && info.st_size > 0) return path;
    const std::string partial = path + ".partial";
    FILE *out = fopen(partial.c_str(), "w");
    const uint32_t n = static_cast<uint32_t>(arcs / 4);
    std::mt19937_64 rng(20270103);
    std::vector<char> line(64);
    for (uint64_t k = 0; k < arcs; ++k) {
        // The highest identifier is named, so every reader sees n vertices.
        const uint32_t u = k == 0 ? n - 1 : static_cast<uint32_t>(rng() % n);
        const uint32_t v = static_cast<uint32_t>(rng() % n);
        if (weighted)
            fprintf(out, "%u %u %u\n", u, v, static_cast<unsigned>(rng() % 99 + 1));
        else
            fprintf(out, "%u %u\n", u, v);
    }
    fclose(out);
    rename(partial.c_str(), path.c_str());
    return path;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_vardelo_read(benchmark::State &state) {
    const std::string path = edge_file(static_cast<uint64_t>(state.range(0)), false);
    for (auto _ : state) {
        FILE *in = fopen(path.c_str(), "r");
        graph_t g = graph_read_edge_list(in, graph_list_get_implementation(), 0);
        fclose(in);
        state.PauseTiming();
        if (g == nullptr) state.SkipWithError("the reader refused the file");
        state.counters["vertices"] = g != nullptr ? graph_get_size(g) : 0;
        if (g != nullptr) graph_delete(g);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_vardelo_read)
    ->Arg(4000000)
    ->Arg(40000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

#ifdef VARDELO_BENCH_HAVE_IGRAPH
void BM_igraph_read(benchmark::State &state) {
    const std::string path = edge_file(static_cast<uint64_t>(state.range(0)), false);
    for (auto _ : state) {
        FILE *in = fopen(path.c_str(), "r");
        igraph_t g;
        const igraph_error_t result = igraph_read_graph_edgelist(&g, in, 0, IGRAPH_DIRECTED);
        fclose(in);
        state.PauseTiming();
        if (result != IGRAPH_SUCCESS) state.SkipWithError("igraph refused the file");
        state.counters["vertices"] = static_cast<double>(igraph_vcount(&g));
        igraph_destroy(&g);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_igraph_read)
    ->Arg(4000000)
    ->Arg(40000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
#endif

void release_components(linked_list_t parts) {
    for (linked_list_iterator_t it = parts->begin; it != nullptr; it = it->next)
        linked_list_delete(static_cast<linked_list_t>(it->key));
    linked_list_delete(parts);
}

void BM_vardelo_scale(benchmark::State &state) {
    const std::string path = edge_file(static_cast<uint64_t>(state.range(0)), true);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        FILE *in = fopen(path.c_str(), "r");
        graph_t g = graph_read_edge_list(in, graph_list_get_implementation(), 0);
        fclose(in);
        if (g == nullptr) {
            state.SkipWithError("the reader refused the file");
            return;
        }
        state.counters["read_s"] = seconds_since(start);
        const uint32_t n = graph_get_size(g);
        std::vector<double> distance(n);
        vector_t distances = vector_new(static_cast<int32_t>(n));
        vector_t parents = vector_new(static_cast<int32_t>(n));
        for (uint32_t i = 0; i < n; ++i) {
            vector_push_back(distances, &distance[i]);
            vector_push_back(parents, nullptr);
        }
        start = std::chrono::steady_clock::now();
        graph_dijkstra(g, 0, distances, parents);
        state.counters["dijkstra_s"] = seconds_since(start);
        start = std::chrono::steady_clock::now();
        linked_list_t parts = linked_list_new();
        graph_strongly_connected_components(g, parts);
        state.counters["scc_s"] = seconds_since(start);
        state.counters["components"] = static_cast<double>(parts->size);
        rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        state.counters["vertices"] = n;
        release_components(parts);
        vector_delete(distances);
        vector_delete(parents);
        graph_delete(g);
    }
}
BENCHMARK(BM_vardelo_scale)->Arg(40000000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
