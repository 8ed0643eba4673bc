// Maximum flow beside LEMON's Preflow (ListDigraph and StaticDigraph) and Boost.Graph's
// push_relabel_max_flow (adjacency_list, vecS, reverse edges of capacity 0), on the same random
// graph: n vertices, 4n distinct arcs without self-loops, capacities 1 to 99 (fixed seed),
// source 0, sink n - 1. Only the algorithm is timed. vardelo's `flow` case completes the flow
// and visits every edge carrying some (what Preflow::run and Boost compute); `value` stops at
// the value (Preflow::runMinCut). Every case checks its value against Boost's once. Compare
// BM_<peer>_<case>/N at N = 10^4, 10^5, 10^6; run each case in its own process
// (--benchmark_filter), pinned with taskset.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <vector>

#ifdef VARDELO_BENCH_HAVE_BOOST_GRAPH
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/push_relabel_max_flow.hpp>
#endif
#ifdef VARDELO_BENCH_HAVE_LEMON
#include <lemon/list_graph.h>
#include <lemon/preflow.h>
#include <lemon/static_graph.h>
#endif

extern "C" {
#include <vardelo/graph.h>
#include <vardelo/graph_algorithms.h>
#include <vardelo/graph_list.h>
}

namespace {

// One arc of the generated input. The vardelo, Boost and LEMON builders read the same cached list
// of these, and `cost` serves as the arc's capacity.
struct Arc {
    uint32_t from, to;
    int cost;
};

// Draws random pairs until 4n distinct ones are kept, then caches the list per n. The loop can
// only end when n(n - 1) >= 4n, so a non-zero n must be at least 5: five vertices allow 5 * 4 = 20
// arcs, exactly the 20 wanted. The returned reference stays valid because std::map does not move
// its values when other sizes are added.
const std::vector<Arc> &arcs(uint32_t n) {
    static std::map<uint32_t, std::vector<Arc>> cache;
    auto &out = cache[n];
    if (!out.empty()) return out;
    std::mt19937 rng(20270103 + n);
    std::uniform_int_distribution<uint32_t> vertex(0, n - 1);
    std::uniform_int_distribution<int> cost(1, 99);
    std::set<std::pair<uint32_t, uint32_t>> seen;
    while (out.size() < 4ull * n) {
        const uint32_t u = vertex(rng), v = vertex(rng);
        // Rejected pairs are dropped before a cost is drawn. The key is ordered, so 3->7 and 7->3
        // count as different arcs and may both be present.
        if (u == v || !seen.insert({u, v}).second) continue;
        out.push_back({u, v, cost(rng)});
    }
    return out;
}

uint32_t size_of(const benchmark::State &state) {
    return static_cast<uint32_t>(state.range(0));
}

// Declared ahead of check(); which of the two definitions below is compiled depends on whether
// Boost.Graph is available.
long expected_value(uint32_t n);

// Called after the timed loop, so finding the reference value costs no measured time. Exact
// comparison of doubles works because the capacities are small integers, whose sums a double holds
// without rounding.
void check(benchmark::State &state, double value) {
    if (value != static_cast<double>(expected_value(size_of(state)))) {
        std::fprintf(stderr, "value %.0f differs from Boost's %ld\n", value,
                     expected_value(size_of(state)));
        state.SkipWithError("wrong value");
    }
}

// A null entry in the map means the graph for this n is still to be built. Arcs name their ends by
// index, so the n vertices have to be added before the first edge. The graph is kept until the
// process ends.
graph_t vardelo_graph(uint32_t n) {
    static std::map<uint32_t, graph_t> cache;
    graph_t &g = cache[n];
    if (g != nullptr) return g;
    g = graph_new(n, graph_list_get_implementation(), nullptr, nullptr);
    for (uint32_t i = 0; i < n; ++i) graph_add_vertex(g, nullptr, nullptr);
    for (const Arc &a : arcs(n)) graph_add_edge(g, a.from, a.to, a.cost, nullptr, nullptr);
    return g;
}

// Flow callback: `context` must point to a long, which goes up by one per call; the edge and its
// amount are ignored.
void count_flow(edge_t, double, void *context) {
    ++*static_cast<long *>(context);
}

void BM_vardelo_flow(benchmark::State &state) {
    const uint32_t n = size_of(state);
    graph_t g = vardelo_graph(n);
    double value = 0;
    for (auto _ : state) {
        // Declared inside the loop so that each iteration counts from zero.
        long edges = 0;
        value = graph_max_flow(g, 0, n - 1, count_flow, &edges);
        benchmark::DoNotOptimize(edges);
    }
    check(state, value);
}

void BM_vardelo_value(benchmark::State &state) {
    const uint32_t n = size_of(state);
    graph_t g = vardelo_graph(n);
    double value = 0;
    for (auto _ : state) value = graph_max_flow(g, 0, n - 1, nullptr, nullptr);
    check(state, value);
}

#ifdef VARDELO_BENCH_HAVE_BOOST_GRAPH
using Traits = boost::adjacency_list_traits<boost::vecS, boost::vecS, boost::directedS>;
using BoostFlowGraph = boost::adjacency_list<
    boost::vecS, boost::vecS, boost::directedS, boost::no_property,
    boost::property<
        boost::edge_capacity_t, long,
        boost::property<boost::edge_residual_capacity_t, long,
                        boost::property<boost::edge_reverse_t, Traits::edge_descriptor>>>>;

// Fills the graph in place inside the map, because the edge_reverse property stores descriptors
// that refer to this object's own edges; a copy would keep pointing at the old ones. The result is
// not const since the algorithm writes the residual capacities stored in it.
BoostFlowGraph &boost_graph(uint32_t n) {
    static std::map<uint32_t, BoostFlowGraph> cache;
    auto found = cache.find(n);
    if (found != cache.end()) return found->second;
    BoostFlowGraph &g = cache[n];
    for (uint32_t i = 0; i < n; ++i) add_vertex(g);
    auto capacity = get(boost::edge_capacity, g);
    auto reverse = get(boost::edge_reverse, g);
    for (const Arc &a : arcs(n)) {
        // vecS keeps parallel edges, so each arc gets a partner of its own. Arcs 3->7 of capacity
        // 20 and 7->3 of capacity 5 become four edges: 3->7 (20), 7->3 (0), 7->3 (5) and 3->7 (0).
        auto e = add_edge(a.from, a.to, g).first;
        auto r = add_edge(a.to, a.from, g).first;
        capacity[e] = a.cost;
        capacity[r] = 0;
        // push_relabel_max_flow needs the links in both directions: the reverse of an edge's
        // reverse must be the edge itself.
        reverse[e] = r;
        reverse[r] = e;
    }
    return g;
}

// Solves once per n and remembers the value, so repeated calls of a case for the same size do not
// solve again.
long expected_value(uint32_t n) {
    static std::map<uint32_t, long> cache;
    auto found = cache.find(n);
    if (found != cache.end()) return found->second;
    return cache[n] = boost::push_relabel_max_flow(boost_graph(n), 0, n - 1);
}

void BM_boost_flow(benchmark::State &state) {
    const uint32_t n = size_of(state);
    BoostFlowGraph &g = boost_graph(n);
    long value = 0;
    for (auto _ : state) value = boost::push_relabel_max_flow(g, 0, n - 1);
    check(state, static_cast<double>(value));
}
BENCHMARK(BM_boost_flow)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
#else
// Without Boost the reference is vardelo's own value-only run, solved again on each call.
long expected_value(uint32_t n) {
    return static_cast<long>(graph_max_flow(vardelo_graph(n), 0, n - 1, nullptr, nullptr));
}
#endif

#ifdef VARDELO_BENCH_HAVE_LEMON
// `graph` must stay declared before `capacity`, whose initializer attaches the map to it. LEMON
// digraphs cannot be copied, so the caches below hold pointers to networks on the heap.
template <typename Digraph>
struct LemonNetwork {
    Digraph graph;
    typename Digraph::template ArcMap<long> capacity{graph};
    std::vector<typename Digraph::Node> nodes;
};

LemonNetwork<lemon::ListDigraph> &lemon_list(uint32_t n) {
    static std::map<uint32_t, LemonNetwork<lemon::ListDigraph> *> cache;
    auto *&net = cache[n];
    if (net != nullptr) return *net;
    net = new LemonNetwork<lemon::ListDigraph>;
    net->graph.reserveNode(static_cast<int>(n));
    net->graph.reserveArc(static_cast<int>(4 * n));
    for (uint32_t i = 0; i < n; ++i) net->nodes.push_back(net->graph.addNode());
    // The attached arc map grows with the graph, so a capacity can be stored for an arc as soon as
    // addArc returns it.
    for (const Arc &a : arcs(n))
        net->capacity[net->graph.addArc(net->nodes[a.from], net->nodes[a.to])] = a.cost;
    return *net;
}

LemonNetwork<lemon::StaticDigraph> &lemon_static(uint32_t n) {
    static std::map<uint32_t, LemonNetwork<lemon::StaticDigraph> *> cache;
    auto *&net = cache[n];
    if (net != nullptr) return *net;
    net = new LemonNetwork<lemon::StaticDigraph>;
    // StaticDigraph takes its arcs sorted by source.
    std::vector<std::pair<int, int>> list;
    std::vector<int> cost;
    std::vector<size_t> order(arcs(n).size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    // Sorts indices rather than arcs, so ends and costs are later read in the same order. Sources
    // 5, 2, 5 give the order 1, 0, 2; stability keeps the two arcs from 5 as generated.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return arcs(n)[a].from < arcs(n)[b].from; });
    for (size_t k : order) {
        list.push_back({static_cast<int>(arcs(n)[k].from), static_cast<int>(arcs(n)[k].to)});
        cost.push_back(arcs(n)[k].cost);
    }
    net->graph.build(static_cast<int>(n), list.begin(), list.end());
    // Capacities come after build(), which creates the arcs; arc k is the k-th entry of the sorted
    // list, and so matches cost[k].
    for (size_t k = 0; k < list.size(); ++k)
        net->capacity[net->graph.arc(static_cast<int>(k))] = cost[k];
    for (uint32_t i = 0; i < n; ++i) net->nodes.push_back(net->graph.node(static_cast<int>(i)));
    return *net;
}

template <typename Network>
void lemon_case(benchmark::State &state, Network &net, bool full) {
    const uint32_t n = size_of(state);
    long value = 0;
    for (auto _ : state) {
        // Constructed in each iteration, so setting up and releasing the solver's working storage
        // is part of the measured time.
        lemon::Preflow<decltype(net.graph), decltype(net.capacity)> preflow(
            net.graph, net.capacity, net.nodes[0], net.nodes[n - 1]);
        if (full)
            preflow.run();
        else
            preflow.runMinCut();
        value = preflow.flowValue();
    }
    check(state, static_cast<double>(value));
}

void BM_lemon_list_flow(benchmark::State &state) {
    lemon_case(state, lemon_list(size_of(state)), true);
}
void BM_lemon_list_value(benchmark::State &state) {
    lemon_case(state, lemon_list(size_of(state)), false);
}
void BM_lemon_static_flow(benchmark::State &state) {
    lemon_case(state, lemon_static(size_of(state)), true);
}
void BM_lemon_static_value(benchmark::State &state) {
    lemon_case(state, lemon_static(size_of(state)), false);
}
BENCHMARK(BM_lemon_list_flow)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lemon_list_value)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lemon_static_flow)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lemon_static_value)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_vardelo_flow)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vardelo_value)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
