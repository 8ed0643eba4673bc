// The C++ layer against the direct C calls doing the same work, beside std::set and std::map:
// insert, search and remove of n shuffled integer keys on three tree kinds and the splay tree
// (the removal alone on the scapegoat tree, at 10^3), the ordered map and
// (where the C library has it) the hash table, at n = 10^3 and 10^6; Dijkstra on a sparse random graph of 10^5 vertices (list store).
// Compare BM_cpp_<case>/N with BM_c_<case>/N (the goal: at most 1.05x).
//
// Both sides compare through a function pointer the library calls (the C side with a plain C
// comparator, the layer with its trampoline around std::less<int>), and both run with quiet
// misses on.
#include <benchmark/benchmark.h>

#include <vardelo/vardelo.hpp>

#include <map>
#include <random>
#include <set>
#include <unordered_map>
#include <vector>

#include "bench_keys.h"

namespace {

using bench::K;
using bench::shuffled;

// Times the same workloads through thin wrappers that share one interface: insert, contains and
// erase on an intptr_t key. The benchmark templates accept a wrapper over C calls, over the C++
// layer or over a standard container, and a macro registers the paired names. The Dijkstra pair
// stands apart and builds its graphs from one seeded arc list, so both sides solve the same
// problem. The object defined here makes its library call during static initialisation, so the
// setting is in place before a benchmark run from main starts.
struct quiet {
    quiet() { vardelo_set_quiet_misses(1); }
} const quiet_misses;

// ----- the three tree kinds, through C -----------------------------------------------------

struct c_red_black {
    // Null stands for the empty tree; the first key creates the root. The object owns what hangs
    // from it and frees it in the destructor, so it must not be copied: two destructors would
    // delete the same root.
    red_black_tree_t root = nullptr;
    void insert(intptr_t k) {
        if (root == nullptr)
            root = red_black_tree_new(K(k));
        else
            red_black_tree_insert(&root, K(k), bench::compare_ints, nullptr, 1);
    }
    bool contains(intptr_t k) const {
        return red_black_tree_search(root, K(k), bench::compare_ints, nullptr) != nullptr;
    }
    void erase(intptr_t k) { red_black_tree_remove(&root, K(k), bench::compare_ints, nullptr, 1); }
    ~c_red_black() {
        if (root != nullptr) red_black_tree_delete(root);
    }
};
struct c_avl {
    // Starts null and takes its root from the first key, so the destructor needs the null check
    // for a tree that never received one.
    avl_tree_t root = nullptr;
    void insert(intptr_t k) {
        if (root == nullptr)
            root = avl_tree_new(K(k));
        else
            avl_tree_insert(&root, K(k), bench::compare_ints, nullptr, 1);
    }
    bool contains(intptr_t k) const {
        return avl_tree_search(root, K(k), bench::compare_ints, nullptr) != nullptr;
    }
    void erase(intptr_t k) { avl_tree_remove(&root, K(k), bench::compare_ints, nullptr, 1); }
    ~c_avl() {
        if (root != nullptr) avl_tree_delete(root);
    }
};
struct c_treap {
    // Passed by address to insert and remove, which may put another node at the root.
    treap_tree_t root = nullptr;
    void insert(intptr_t k) {
        if (root == nullptr)
            root = treap_tree_new(K(k));
        else
            treap_tree_insert(&root, K(k), bench::compare_ints, nullptr, 1);
    }
    bool contains(intptr_t k) const {
        return treap_tree_search(root, K(k), bench::compare_ints, nullptr) != nullptr;
    }
    void erase(intptr_t k) { treap_tree_remove(&root, K(k), bench::compare_ints, nullptr, 1); }
    ~c_treap() {
        if (root != nullptr) treap_tree_delete(root);
    }
};
struct c_splay {
    splay_tree_t root = nullptr;
    // The returned root replaces the old one; dropping it would leave the member pointing at a
    // node that need not be the root.
    void insert(intptr_t k) { root = splay_tree_insert(root, K(k), bench::compare_ints, nullptr); }
    bool contains(intptr_t k) const {
        return splay_tree_search(root, K(k), bench::compare_ints, nullptr) != nullptr;
    }
    void erase(intptr_t k) { root = splay_tree_remove(root, K(k), bench::compare_ints, nullptr); }
    ~c_splay() {
        if (root != nullptr) splay_tree_delete(root);
    }
};
struct c_scapegoat {
    // Created with the object and never null, so neither the first insertion nor the destructor is
    // a special case.
    scapegoat_tree_t tree = scapegoat_tree_new(0.7);  // the layer's alpha
    void insert(intptr_t k) { scapegoat_tree_insert(tree, K(k), bench::compare_ints, nullptr); }
    bool contains(intptr_t k) const {
        return scapegoat_tree_search(tree, K(k), bench::compare_ints, nullptr) != nullptr;
    }
    void erase(intptr_t k) { scapegoat_tree_remove(tree, K(k), bench::compare_ints, nullptr); }
    ~c_scapegoat() { scapegoat_tree_delete(tree); }
};
struct c_map {
    hash_map_t map = hash_map_new();
    void insert(intptr_t k) { hash_map_put(map, K(k), K(k), bench::compare_ints, nullptr); }
    bool contains(intptr_t k) const {
        // The result 1 means the key was found; the value is not wanted, so null is passed in its
        // place.
        return hash_map_get(map, K(k), bench::compare_ints, nullptr, nullptr) == 1;
    }
    void erase(intptr_t k) { hash_map_remove_key(map, K(k), bench::compare_ints, nullptr); }
    ~c_map() { hash_map_delete(map); }
};

// ----- the same through the layer, and the standard containers -------------------------------

template <typename Set>
struct cpp_set {
    Set set;
    // The wrapped containers hold int, so the key is narrowed here. The benchmarks' largest key is
    // 1000000, which fits.
    void insert(intptr_t k) { set.insert(static_cast<int>(k)); }
    bool contains(intptr_t k) const { return set.contains(static_cast<int>(k)); }
    void erase(intptr_t k) { set.erase(static_cast<int>(k)); }
};
template <typename Map>
struct cpp_map {
    Map map;
    // try_emplace leaves an existing entry unchanged; the keys are distinct, so each call here
    // inserts. Key and value are equal, as in the C map wrapper.
    void insert(intptr_t k) { map.try_emplace(static_cast<int>(k), static_cast<int>(k)); }
    bool contains(intptr_t k) const { return map.contains(static_cast<int>(k)); }
    void erase(intptr_t k) { map.erase(static_cast<int>(k)); }
};

using cpp_red_black = cpp_set<vardelo::red_black_set<int>>;
using cpp_avl = cpp_set<vardelo::avl_set<int>>;
using cpp_treap = cpp_set<vardelo::treap_set<int>>;
using cpp_splay = cpp_set<vardelo::splay_set<int>>;
using cpp_scapegoat = cpp_set<vardelo::scapegoat_set<int>>;
using cpp_ordered_map = cpp_map<vardelo::ordered_map<int, int>>;
using std_set = cpp_set<std::set<int>>;
using std_map = cpp_map<std::map<int, int>>;

template <typename C>
void BM_insert(benchmark::State &state) {
    const auto keys = shuffled(state.range(0));
    for (auto _ : state) {
        // Constructing the container is timed along with the insertions, while its release is kept
        // outside. It lives on the heap so that `delete` can fall between the pause and the
        // resume.
        auto *c = new C;
        for (intptr_t k : keys) c->insert(k);
        state.PauseTiming();
        delete c;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
template <typename C>
void BM_search(benchmark::State &state) {
    const auto keys = shuffled(state.range(0));
    // Another seed permutes the same numbers 1 to n, so each probe is present but arrives in an
    // order unrelated to insertion.
    const auto probes = shuffled(state.range(0), 11);
    C c;
    for (intptr_t k : keys) c.insert(k);
    for (auto _ : state)
        for (intptr_t k : probes) benchmark::DoNotOptimize(c.contains(k));
    // Each iteration makes one pass over n probes, so items are iterations times n.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
template <typename C>
void BM_remove(benchmark::State &state) {
    const auto keys = shuffled(state.range(0));
    const auto order = shuffled(state.range(0), 13);
    for (auto _ : state) {
        state.PauseTiming();
        auto *c = new C;
        // Rebuilt for each iteration with the clock stopped, because the timed loop below erases
        // every key.
        for (intptr_t k : keys) c->insert(k);
        state.ResumeTiming();
        for (intptr_t k : order) c->erase(k);
        state.PauseTiming();
        delete c;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Registers insert, search and remove for both types at two sizes, which makes twelve runs. `name`
// is turned into text and joined to its neighbours: red_black gives BM_c_red_black_insert and
// BM_cpp_red_black_insert. The two prefixes must keep matching names, since the results are
// compared pair by pair.
#define VARDELO_CPP_LAYER_CASES(name, c_type, cpp_type)                                     \
    BENCHMARK_TEMPLATE(BM_insert, c_type)->Name("BM_c_" #name "_insert")->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond); \
    BENCHMARK_TEMPLATE(BM_insert, cpp_type)->Name("BM_cpp_" #name "_insert")->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond); \
    BENCHMARK_TEMPLATE(BM_search, c_type)->Name("BM_c_" #name "_search")->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond); \
    BENCHMARK_TEMPLATE(BM_search, cpp_type)->Name("BM_cpp_" #name "_search")->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond); \
    BENCHMARK_TEMPLATE(BM_remove, c_type)->Name("BM_c_" #name "_remove")->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond); \
    BENCHMARK_TEMPLATE(BM_remove, cpp_type)->Name("BM_cpp_" #name "_remove")->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond)

VARDELO_CPP_LAYER_CASES(red_black, c_red_black, cpp_red_black);
VARDELO_CPP_LAYER_CASES(avl, c_avl, cpp_avl);
VARDELO_CPP_LAYER_CASES(treap, c_treap, cpp_treap);
VARDELO_CPP_LAYER_CASES(splay, c_splay, cpp_splay);
// The scapegoat insertion counts the sibling subtrees up to the root, linear in n per key, and
// every timed removal needs a fresh tree: 10^3 keys only.
BENCHMARK_TEMPLATE(BM_remove, c_scapegoat)->Name("BM_c_scapegoat_remove")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_remove, cpp_scapegoat)->Name("BM_cpp_scapegoat_remove")->Arg(1000)->Unit(benchmark::kMicrosecond);
VARDELO_CPP_LAYER_CASES(map, c_map, cpp_ordered_map);
// The same type fills both places, so the BM_c_ and BM_cpp_ results run identical code and differ
// by measurement variation alone.
VARDELO_CPP_LAYER_CASES(std_set, std_set, std_set);
VARDELO_CPP_LAYER_CASES(std_map, std_map, std_map);

// The open-addressing hash table.
uint64_t hash_ints(void *key, void *) {
    // Unsigned arithmetic wraps modulo 2^64, and the multiplier is odd, so distinct keys keep
    // distinct products. The shift then folds high bits into the low ones without merging two
    // values.
    uint64_t x = static_cast<uint64_t>(bench::V(key)) * 0x9E3779B97F4A7C15ull;
    return x ^ (x >> 29);
}
struct c_hash_table {
    // The hash and comparison functions are fixed at creation, which is why the calls below pass
    // just keys and values.
    hash_table_t table = hash_table_new(hash_ints, bench::compare_ints, nullptr);
    void insert(intptr_t k) { hash_table_put(table, K(k), K(k)); }
    bool contains(intptr_t k) const {
        void *value = nullptr;
        return hash_table_get(table, K(k), &value) == 1;
    }
    void erase(intptr_t k) {
        void *value = nullptr;
        hash_table_remove(table, K(k), &value);
    }
    ~c_hash_table() { hash_table_delete(table); }
};
using cpp_hash_table = cpp_map<vardelo::hash_table<int, int>>;
using std_unordered_map = cpp_map<std::unordered_map<int, int>>;
VARDELO_CPP_LAYER_CASES(hash_table, c_hash_table, cpp_hash_table);
VARDELO_CPP_LAYER_CASES(std_unordered_map, std_unordered_map, std_unordered_map);

// ----- Dijkstra ------------------------------------------------------------------------------

struct arcs_of_graph {
    uint32_t from, to;
    double cost;
};
// Builds 3n arcs: one from each vertex to the next, and two to random targets. For n = 4 the first
// kind forms the ring 0, 1, 2, 3, 0, so vertex 0 reaches them all. A random target may equal its
// source; the callers skip those arcs. n must be at least 1, as n - 1 is the top of the range.
std::vector<arcs_of_graph> sparse_arcs(uint32_t n) {
    std::mt19937 rng(20270103);
    std::uniform_int_distribution<uint32_t> vertex(0, n - 1);
    std::uniform_int_distribution<int> cost(1, 100);
    std::vector<arcs_of_graph> arcs;
    for (uint32_t u = 0; u < n; ++u) {
        arcs.push_back({u, (u + 1) % n, static_cast<double>(cost(rng))});  // strongly connected
        // Braced initialisers are evaluated left to right, so the target is drawn before the cost
        // and the sequence is the same for both graphs.
        for (int j = 0; j < 2; ++j) arcs.push_back({u, vertex(rng), static_cast<double>(cost(rng))});
    }
    return arcs;
}

// Builds the graph for a size once and keeps it for the process, so repeated entries into the
// benchmark reuse it. References into a std::map stay valid when other sizes are added later.
vardelo::graph<> &layer_graph(uint32_t n) {
    static std::map<uint32_t, vardelo::graph<>> cache;
    auto found = cache.find(n);
    if (found != cache.end()) return found->second;
    vardelo::graph<> g(n);
    for (uint32_t i = 0; i < n; ++i) g.add_vertex();
    for (const auto &a : sparse_arcs(n))
        if (a.from != a.to) g.add_edge(a.from, a.to, a.cost);
    return cache.emplace(n, std::move(g)).first->second;
}

void BM_c_dijkstra(benchmark::State &state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    graph_t g = graph_new(n, graph_list_get_implementation(), nullptr, nullptr);
    // The vertices must exist before the arcs that name them by index.
    for (uint32_t i = 0; i < n; ++i) graph_add_vertex(g, nullptr, nullptr);
    for (const auto &a : sparse_arcs(n))
        if (a.from != a.to) graph_add_edge(g, a.from, a.to, a.cost, nullptr, nullptr);
    // The caller's result storage, made for each run as the layer makes its own.
    for (auto _ : state) {
        // Owns the doubles that `distances` points to. It is sized before their addresses are
        // taken and must not be resized while that vector is in use.
        std::vector<double> values(n);
        vector_t distances = vector_new(static_cast<int32_t>(n));
        vector_t parents = vector_new(static_cast<int32_t>(n));
        for (uint32_t i = 0; i < n; ++i) {
            vector_push_back(distances, &values[i]);
            // Gives `parents` one null slot per vertex, so both vectors have n entries when the
            // search starts.
            vector_push_back(parents, nullptr);
        }
        graph_dijkstra(g, 0, distances, parents);
        benchmark::DoNotOptimize(values.data());
        vector_delete(distances);
        vector_delete(parents);
    }
    graph_delete(g);
}
void BM_cpp_dijkstra(benchmark::State &state) {
    const auto &g = layer_graph(static_cast<uint32_t>(state.range(0)));
    // The returned result is a temporary, so making it and releasing it are both timed, matching
    // the storage set up and freed inside the C loop.
    for (auto _ : state) benchmark::DoNotOptimize(g.dijkstra(0));
}
BENCHMARK(BM_c_dijkstra)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cpp_dijkstra)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
