// Sparse graphs at scale beside Boost.Graph's adjacency_list: the same random graph (fixed
// seed, 4 arcs per vertex) is built once per size in vardelo's adjacency lists and in Boost's
// adjacency_list (vecS, a double weight per edge); only the algorithm is timed, together with
// whatever each side must do to run it again (vardelo: reset the vertex marks, release the
// result lists; Boost: its colour and result maps). Compare BM_vardelo_<case>/N with
// BM_boost_<case>/N at N = 10^4, 10^5 and 10^6.
//
// Graphs: `directed` has 4 random out-arcs per vertex; `symmetric` 2 random edges per vertex
// stored both ways (4 arcs per vertex; Boost holds them as an undirectedS graph); `acyclic`
// 4 random arcs per vertex towards higher identifiers.
#include <benchmark/benchmark.h>

#ifdef VARDELO_BENCH_HAVE_BOOST_GRAPH

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/biconnected_components.hpp>
#include <boost/graph/breadth_first_search.hpp>
#include <boost/graph/connected_components.hpp>
#include <boost/graph/depth_first_search.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <boost/graph/kruskal_min_spanning_tree.hpp>
#include <boost/graph/prim_minimum_spanning_tree.hpp>
#include <boost/graph/strong_components.hpp>
#include <boost/graph/topological_sort.hpp>

#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <vector>

extern "C" {
#include <vardelo/graph.h>
#include <vardelo/graph_algorithms.h>
#include <vardelo/graph_list.h>
#include <vardelo/linked_list.h>
#include <vardelo/pair.h>
#include <vardelo/vector.h>
}

namespace {

// Passed to graph_dfs where graph_bfs gets a start vertex. The graphs here have at most 1,000,000
// vertices, so no identifier equals it.
constexpr uint32_t kNone = UINT32_MAX;

// One generated arc. Both libraries' graphs are filled from the same cached list of these; for the
// symmetric shape an entry stands for an edge in both directions.
struct Arc {
    uint32_t from, to;
    double cost;
};

enum class Shape { directed, symmetric, acyclic };

// Distinct arcs, no self-loops, costs 1..100.
const std::vector<Arc> &arcs(uint32_t n, Shape shape) {
    static std::map<std::pair<uint32_t, Shape>, std::vector<Arc>> cache;
    auto &out = cache[{n, shape}];
    // An empty list means not generated yet. References handed out earlier stay valid when other
    // keys are added, since std::map does not move its values.
    if (!out.empty()) return out;
    // Adding the shape to the seed gives the three shapes different random sequences at the same
    // n.
    std::mt19937 rng(20261221 + n + static_cast<unsigned>(shape));
    std::uniform_int_distribution<int> cost(1, 100);
    std::set<std::pair<uint32_t, uint32_t>> seen;
    // Two draws suffice for the symmetric shape because each edge is later stored from both ends.
    const int per_vertex = shape == Shape::symmetric ? 2 : 4;
    for (uint32_t i = 0; i < n; ++i) {
        for (int k = 0; k < per_vertex; ++k) {
            // Arcs of the acyclic shape start at i and end at i + 1 or above, so no path can
            // return to its start.
            const uint32_t lo = shape == Shape::acyclic ? i + 1 : 0;
            // Reached only for the last vertex of the acyclic shape, where lo equals n; the
            // distribution below requires lo <= n - 1.
            if (lo >= n) break;
            const uint32_t j = std::uniform_int_distribution<uint32_t>(lo, n - 1)(rng);
            // A self-loop or a duplicate uses up its draw and is not retried, so a vertex may get
            // fewer arcs than per_vertex. In the acyclic shape vertex n - 2 can only draw n - 1,
            // so its four draws leave one arc.
            if (j == i) continue;
            // Puts the smaller end first, so drawing 7 from 3 and 3 from 7 gives the same key (3,
            // 7) and the edge is listed once.
            const uint32_t a = shape == Shape::symmetric ? std::min(i, j) : i;
            const uint32_t b = shape == Shape::symmetric ? std::max(i, j) : j;
            if (!seen.insert({a, b}).second) continue;
            out.push_back({a, b, static_cast<double>(cost(rng))});
        }
    }
    return out;
}

// Adds the vertices first because arcs refer to them by index. The symmetric shape gets a second
// arc with the same cost in the other direction. The caller owns the graph: the build case deletes
// it, while vardelo_graph keeps it.
graph_t build_vardelo(uint32_t n, Shape shape) {
    graph_t g = graph_new(n, graph_list_get_implementation(), nullptr, nullptr);
    for (uint32_t i = 0; i < n; ++i) graph_add_vertex(g, nullptr, nullptr);
    for (const Arc &a : arcs(n, shape)) {
        graph_add_edge(g, a.from, a.to, a.cost, nullptr, nullptr);
        if (shape == Shape::symmetric) graph_add_edge(g, a.to, a.from, a.cost, nullptr, nullptr);
    }
    return g;
}

// One vardelo graph per (size, shape), built on first use and kept for the whole run.
graph_t vardelo_graph(uint32_t n, Shape shape) {
    static std::map<std::pair<uint32_t, Shape>, graph_t> cache;
    auto &g = cache[{n, shape}];
    if (g == nullptr) g = build_vardelo(n, shape);
    return g;
}

using WeightProperty = boost::property<boost::edge_weight_t, double>;
using BoostDirected = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS,
                                            boost::no_property, WeightProperty>;
using BoostUndirected = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS,
                                              boost::no_property, WeightProperty>;

// Adds each listed arc once, for the symmetric shape too, so that shape has to be paired with
// BoostUndirected, which makes the edge visible from both ends.
template <typename G>
G build_boost(uint32_t n, Shape shape) {
    G g(n);
    for (const Arc &a : arcs(n, shape)) boost::add_edge(a.from, a.to, a.cost, g);
    return g;
}

// Each graph type G has its own static cache, because the function is a template. The reference
// stays valid while other sizes are added.
template <typename G>
const G &boost_graph(uint32_t n, Shape shape) {
    static std::map<std::pair<uint32_t, Shape>, G> cache;
    auto found = cache.find({n, shape});
    if (found == cache.end())
        found = cache.emplace(std::pair{n, shape}, build_boost<G>(n, shape)).first;
    return found->second;
}

// Releases a list whose keys are themselves lists. The inner lists go first, while the outer nodes
// that lead to them still exist. This runs inside the timed loops.
void delete_groups(linked_list_t groups) {
    for (linked_list_iterator_t it = groups->begin; it != nullptr; it = it->next)
        linked_list_delete(static_cast<linked_list_t>(it->key));
    linked_list_delete(groups);
}

// Same order as delete_groups, for a list whose keys are pairs.
void delete_pairs(linked_list_t pairs) {
    for (linked_list_iterator_t it = pairs->begin; it != nullptr; it = it->next)
        pair_delete(static_cast<pair_t>(it->key));
    linked_list_delete(pairs);
}

uint32_t size_of(const benchmark::State &state) {
    return static_cast<uint32_t>(state.range(0));
}

// ----- build (and release) -------------------------------------------------------------

void BM_vardelo_build(benchmark::State &state) {
    const uint32_t n = size_of(state);
    // Fills the arc cache before timing starts; otherwise the first iteration would also pay for
    // the random generation.
    arcs(n, Shape::directed);
    for (auto _ : state) graph_delete(build_vardelo(n, Shape::directed));
}

void BM_boost_build(benchmark::State &state) {
    const uint32_t n = size_of(state);
    arcs(n, Shape::directed);
    // The graph is a temporary that dies at the end of the statement, so its release is timed, as
    // graph_delete is on the vardelo side.
    for (auto _ : state) benchmark::DoNotOptimize(build_boost<BoostDirected>(n, Shape::directed));
}

// ----- walks ---------------------------------------------------------------------------

void BM_vardelo_bfs(benchmark::State &state) {
    graph_t g = vardelo_graph(size_of(state), Shape::directed);
    for (auto _ : state) {
        // Needed in each iteration: the marks left by one walk would otherwise still be set when
        // the next one starts.
        graph_reset_vertices(g);
        graph_bfs(g, 0);
    }
}

void BM_boost_bfs(benchmark::State &state) {
    const uint32_t n = size_of(state);
    const auto &g = boost_graph<BoostDirected>(n, Shape::directed);
    std::vector<boost::default_color_type> color(n);
    std::vector<uint32_t> distance(n);
    for (auto _ : state) {
        // Boost resets the colours itself at the start of a run. Distances are written only on
        // tree edges, as the parent's plus one, so the source keeps the 0 the vector was created
        // with: along 0->5->9 the values are 0, 1 and 2.
        boost::breadth_first_search(g, 0,
                                    boost::color_map(color.data())
                                        .visitor(boost::make_bfs_visitor(boost::record_distances(
                                            distance.data(), boost::on_tree_edge()))));
        benchmark::DoNotOptimize(distance.data());
    }
}

void BM_vardelo_dfs(benchmark::State &state) {
    graph_t g = vardelo_graph(size_of(state), Shape::directed);
    for (auto _ : state) {
        graph_reset_vertices(g);
        graph_dfs(g, kNone);
    }
}

// Covers the whole graph, not just what vertex 0 reaches: Boost starts a new tree from each vertex
// still unvisited.
void BM_boost_dfs(benchmark::State &state) {
    const uint32_t n = size_of(state);
    const auto &g = boost_graph<BoostDirected>(n, Shape::directed);
    std::vector<boost::default_color_type> color(n);
    std::vector<uint32_t> discover(n), finish(n);
    for (auto _ : state) {
        // Both stampers hold a reference to this counter and raise it before storing, so it must
        // outlive the search and restart at zero each time. For the single arc 0->1, discovery
        // gives 1 and 2, and finishing gives 3 for vertex 1 and 4 for vertex 0. A run ends at 2n,
        // well within 32 bits.
        uint32_t time = 0;
        boost::depth_first_search(
            g, boost::visitor(
                   boost::make_dfs_visitor(std::make_pair(
                       boost::stamp_times(discover.data(), time, boost::on_discover_vertex()),
                       boost::stamp_times(finish.data(), time, boost::on_finish_vertex()))))
                   .color_map(color.data()));
        benchmark::DoNotOptimize(finish.data());
    }
}

// ----- shortest paths ------------------------------------------------------------------

void BM_vardelo_dijkstra(benchmark::State &state) {
    const uint32_t n = size_of(state);
    graph_t g = vardelo_graph(n, Shape::directed);
    std::vector<double> values(n);
    vector_t distances = vector_new(static_cast<int32_t>(n));
    vector_t parents = vector_new(static_cast<int32_t>(n));
    for (uint32_t i = 0; i < n; ++i) {
        vector_push_back(distances, &values[i]);
        vector_push_back(parents, nullptr);
    }
    for (auto _ : state) {
        graph_dijkstra(g, 0, distances, parents);
        benchmark::DoNotOptimize(values.data());
    }
    // Releases only the two containers; the doubles belong to `values`.
    vector_delete(distances);
    vector_delete(parents);
}

// The distance and predecessor arrays are allocated once, outside the timing, to match the reused
// vectors of the vardelo case.
void BM_boost_dijkstra(benchmark::State &state) {
    const uint32_t n = size_of(state);
    const auto &g = boost_graph<BoostDirected>(n, Shape::directed);
    std::vector<double> d(n);
    std::vector<std::size_t> p(n);
    for (auto _ : state) {
        boost::dijkstra_shortest_paths(g, 0,
                                       boost::distance_map(d.data()).predecessor_map(p.data()));
        benchmark::DoNotOptimize(d.data());
    }
}

// ----- connectivity --------------------------------------------------------------------

void BM_vardelo_strong_components(benchmark::State &state) {
    graph_t g = vardelo_graph(size_of(state), Shape::directed);
    for (auto _ : state) {
        graph_reset_vertices(g);
        linked_list_t groups = linked_list_new();
        graph_strongly_connected_components(g, groups);
        delete_groups(groups);
    }
}

// Writes one label per vertex into an array reused between iterations, so there is no result list
// to release. The array's length is passed along with it.
void BM_vardelo_strong_components_labels(benchmark::State &state) {
    const uint32_t n = size_of(state);
    graph_t g = vardelo_graph(n, Shape::directed);
    std::vector<uint32_t> labels(n);
    for (auto _ : state) {
        graph_reset_vertices(g);
        benchmark::DoNotOptimize(
            graph_strongly_connected_component_labels(g, labels.data(), labels.size()));
    }
}

void BM_boost_strong_components(benchmark::State &state) {
    const uint32_t n = size_of(state);
    const auto &g = boost_graph<BoostDirected>(n, Shape::directed);
    std::vector<std::size_t> component(n);
    for (auto _ : state) benchmark::DoNotOptimize(boost::strong_components(g, component.data()));
}

// Uses the acyclic shape because a topological order exists only without cycles. The keys of
// `order` are not released one by one, unlike those of the component groups.
void BM_vardelo_topological_sort(benchmark::State &state) {
    graph_t g = vardelo_graph(size_of(state), Shape::acyclic);
    for (auto _ : state) {
        linked_list_t order = linked_list_new();
        benchmark::DoNotOptimize(graph_topological_sort(g, order));
        linked_list_delete(order);
    }
}

// Boost appends vertices in reverse topological order, so the arc 0->1 yields 1, 0; the result is
// left that way. clear() keeps the reserved capacity, so later iterations do not allocate for the
// output.
void BM_boost_topological_sort(benchmark::State &state) {
    const uint32_t n = size_of(state);
    const auto &g = boost_graph<BoostDirected>(n, Shape::acyclic);
    std::vector<boost::default_color_type> color(n);
    std::vector<std::size_t> order;
    order.reserve(n);
    for (auto _ : state) {
        order.clear();
        boost::topological_sort(g, std::back_inserter(order), boost::color_map(color.data()));
        benchmark::DoNotOptimize(order.data());
    }
}

// Runs on the symmetric graph, where each edge can be followed from either end.
void BM_vardelo_connected_components(benchmark::State &state) {
    graph_t g = vardelo_graph(size_of(state), Shape::symmetric);
    for (auto _ : state) {
        graph_reset_vertices(g);
        linked_list_t groups = linked_list_new();
        graph_connected_components(g, groups, 0);
        delete_groups(groups);
    }
}

void BM_vardelo_connected_components_labels(benchmark::State &state) {
    const uint32_t n = size_of(state);
    graph_t g = vardelo_graph(n, Shape::symmetric);
    std::vector<uint32_t> labels(n);
    for (auto _ : state) {
        graph_reset_vertices(g);
        benchmark::DoNotOptimize(graph_connected_component_labels(g, labels.data(), labels.size()));
    }
}

// The undirected Boost graph holds the same edges as vardelo's symmetric one, each added once. The
// component and colour arrays are reused between iterations.
void BM_boost_connected_components(benchmark::State &state) {
    const uint32_t n = size_of(state);
    const auto &g = boost_graph<BoostUndirected>(n, Shape::symmetric);
    std::vector<std::size_t> component(n);
    std::vector<boost::default_color_type> color(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            boost::connected_components(g, component.data(), boost::color_map(color.data())));
}

// ----- spanning trees ------------------------------------------------------------------

void BM_vardelo_prim(benchmark::State &state) {
    graph_t g = vardelo_graph(size_of(state), Shape::symmetric);
    for (auto _ : state) {
        linked_list_t tree = linked_list_new();
        benchmark::DoNotOptimize(graph_prim(g, 0, tree));
        delete_pairs(tree);
    }
}

// Array form of the tree, one entry per vertex, reused between iterations so that no pairs have to
// be released.
void BM_vardelo_prim_parents(benchmark::State &state) {
    const uint32_t n = size_of(state);
    graph_t g = vardelo_graph(n, Shape::symmetric);
    std::vector<uint32_t> parent(n);
    for (auto _ : state) {
        benchmark::DoNotOptimize(graph_prim_parents(g, 0, parent.data(), parent.size()));
        benchmark::DoNotOptimize(parent.data());
    }
}

// With no root given, Boost grows the tree from the first vertex, which is 0, the start the
// vardelo cases pass.
void BM_boost_prim(benchmark::State &state) {
    const uint32_t n = size_of(state);
    const auto &g = boost_graph<BoostUndirected>(n, Shape::symmetric);
    std::vector<std::size_t> parent(n);
    for (auto _ : state) {
        boost::prim_minimum_spanning_tree(g, parent.data());
        benchmark::DoNotOptimize(parent.data());
    }
}

void BM_vardelo_kruskal(benchmark::State &state) {
    graph_t g = vardelo_graph(size_of(state), Shape::symmetric);
    for (auto _ : state) {
        // Starts as null and is passed by address, unlike the Prim case, which creates the list
        // itself. The list has to be released in each iteration, before the pointer is lost.
        linked_list_t tree = nullptr;
        benchmark::DoNotOptimize(graph_kruskal(g, 0, &tree));
        linked_list_delete(tree);
    }
}

void BM_boost_kruskal(benchmark::State &state) {
    const uint32_t n = size_of(state);
    const auto &g = boost_graph<BoostUndirected>(n, Shape::symmetric);
    using Edge = boost::graph_traits<BoostUndirected>::edge_descriptor;
    std::vector<Edge> tree;
    // A spanning forest has at most n - 1 edges, so the reserved space is enough and the output
    // never reallocates.
    tree.reserve(n);
    for (auto _ : state) {
        tree.clear();
        boost::kruskal_minimum_spanning_tree(g, std::back_inserter(tree));
        benchmark::DoNotOptimize(tree.data());
    }
}

// ----- cut vertices --------------------------------------------------------------------

void BM_vardelo_articulation_points(benchmark::State &state) {
    graph_t g = vardelo_graph(size_of(state), Shape::symmetric);
    for (auto _ : state) {
        linked_list_t cuts = linked_list_new();
        graph_articulation_points(g, cuts);
        linked_list_delete(cuts);
    }
}

void BM_boost_articulation_points(benchmark::State &state) {
    const uint32_t n = size_of(state);
    const auto &g = boost_graph<BoostUndirected>(n, Shape::symmetric);
    std::vector<std::size_t> cuts;
    // There cannot be more cut vertices than vertices, so n slots are enough.
    cuts.reserve(n);
    for (auto _ : state) {
        cuts.clear();
        boost::articulation_points(g, std::back_inserter(cuts));
        benchmark::DoNotOptimize(cuts.data());
    }
}

// Pastes the name into both prefixes, so BM_vardelo_<name> and BM_boost_<name> must both exist.
// The last registration has no semicolon; the line using the macro supplies it.
#define SPARSE_PAIR(name)                \
    BENCHMARK(BM_vardelo_##name)         \
        ->Arg(10000)                     \
        ->Arg(100000)                    \
        ->Arg(1000000)                   \
        ->Unit(benchmark::kMillisecond); \
    BENCHMARK(BM_boost_##name)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)

SPARSE_PAIR(build);
SPARSE_PAIR(bfs);
SPARSE_PAIR(dfs);
SPARSE_PAIR(dijkstra);
SPARSE_PAIR(strong_components);
SPARSE_PAIR(topological_sort);
SPARSE_PAIR(connected_components);
SPARSE_PAIR(prim);
SPARSE_PAIR(kruskal);
SPARSE_PAIR(articulation_points);

// The array forms of the same results, beside the same Boost cases.
#define SPARSE_ALONE(name)       \
    BENCHMARK(BM_vardelo_##name) \
        ->Arg(10000)             \
        ->Arg(100000)            \
        ->Arg(1000000)           \
        ->Unit(benchmark::kMillisecond)
// These three names have no Boost function of their own, so SPARSE_PAIR would not compile for
// them. Read strong_components_labels against BM_boost_strong_components, for example, and
// prim_parents against BM_boost_prim.
SPARSE_ALONE(strong_components_labels);
SPARSE_ALONE(connected_components_labels);
SPARSE_ALONE(prim_parents);

}  // namespace

#endif  // VARDELO_BENCH_HAVE_BOOST_GRAPH
