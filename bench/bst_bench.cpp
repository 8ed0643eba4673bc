// Binary search trees beside std::set<void *> with a function-pointer comparator (and GLib's
// GTree when GLib is installed): insertion, search and removal of n distinct random keys, for
// every tree kind of the library, and range walks (a lower bound, then k successors).
//
//   cmake --workflow --preset bench && ./build-bench/bench/bst_bench
//
// Counters: items_per_second counts single operations; "cmp/op" is the number of comparison
// calls per operation.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#if VARDELO_BENCH_GLIB
#include <glib.h>
#endif

#include <vardelo/vardelo.h>

namespace {

// Runs one set of templated measurements over interchangeable adapters, so that unlike tree
// interfaces are timed by identical loops. An adapter's static functions turn a library's calls
// into make, insert, search, remove and destroy on a Tree handle, which build() fills from a
// shuffled key vector. The comparators in use here all go through compare_keys, which bumps this
// shared counter; a measurement must reset it after its untimed setup and let finish() divide it
// by the operation count. Because the counter is a plain global, the cases must run on one thread.
long comparisons = 0;

// Orders the pointers by the integers they carry and never dereferences them. The two tests give
// -1, 0 or 1, as for (2, 4), (4, 4) and (6, 4); a subtraction could overflow or lose its sign when
// narrowed to 32 bits.
int32_t compare_keys(void *x, void *y, void *) {
    ++comparisons;
    const auto a = reinterpret_cast<intptr_t>(x), b = reinterpret_cast<intptr_t>(y);
    return a < b ? -1 : a > b;
}

// Goes through compare_keys so that std::set's calls land in the same counter as the other trees'.
bool less_keys(void *x, void *y) {
    return compare_keys(x, y, nullptr) < 0;
}

// Gives the even numbers 2 to 2n in an order fixed by the seed, so n = 3 yields some order of 2,
// 4, 6. Two seeds with the same n give the same keys in different orders, which is why the search
// and removal lists match the tree's contents. No key is a null pointer, and the odd numbers stay
// free as absent probes.
std::vector<void *> random_keys(int64_t n, unsigned seed) {
    std::vector<intptr_t> values(static_cast<size_t>(n));
    std::iota(values.begin(), values.end(), 1);
    std::mt19937 rng(seed);
    std::shuffle(values.begin(), values.end(), rng);
    std::vector<void *> keys;
    for (intptr_t v : values) keys.push_back(reinterpret_cast<void *>(v * 2));
    return keys;
}

// ----- one adapter per kind: make an empty tree, insert, search, remove, destroy --------------

struct StdSet {
    using Tree = std::set<void *, bool (*)(void *, void *)>;
    static Tree make() { return Tree(less_keys); }
    static void insert(Tree &t, void *k) { t.insert(k); }
    static bool search(Tree &t, void *k) { return t.find(k) != t.end(); }
    static void remove(Tree &t, void *k) { t.erase(k); }
    static void destroy(Tree &) {}
};

#if VARDELO_BENCH_GLIB
// Each key is stored as its own value, so a lookup returns a non-null pointer for a key that is
// present; this relies on the keys starting at 2.
struct GTreePeer {
    using Tree = GTree *;
    static gint compare(gconstpointer x, gconstpointer y, gpointer) {
        return compare_keys(const_cast<gpointer>(x), const_cast<gpointer>(y), nullptr);
    }
    static Tree make() { return g_tree_new_with_data(compare, nullptr); }
    static void insert(Tree &t, void *k) { g_tree_insert(t, k, k); }
    static bool search(Tree &t, void *k) { return g_tree_lookup(t, k) != nullptr; }
    static void remove(Tree &t, void *k) { g_tree_remove(t, k); }
    static void destroy(Tree &t) { g_tree_destroy(t); }
};
#endif

// An empty tree is a null handle: the first insertion creates the root from its key without a
// comparison, and destroy has to check for null.
struct Bst {
    using Tree = binary_search_tree_t;
    static Tree make() { return nullptr; }
    static void insert(Tree &t, void *k) {
        if (t == nullptr)
            t = binary_search_tree_new(k);
        else
            binary_search_tree_insert(t, k, compare_keys, nullptr);
    }
    static bool search(Tree &t, void *k) {
        return binary_search_tree_search(t, k, compare_keys, nullptr) != nullptr;
    }
    static void remove(Tree &t, void *k) {
        binary_search_tree_t freed = nullptr;
        binary_search_tree_remove(&t, k, compare_keys, nullptr, &freed);
        // The removal hands the unlinked node back for the caller to delete. If the handle still
        // names that node, it is cleared first, so that a later insert or destroy does not follow
        // a freed root.
        if (freed == t) t = nullptr;
        if (freed != nullptr) binary_search_tree_delete_node(freed);
    }
    static void destroy(Tree &t) {
        if (t != nullptr) binary_search_tree_delete(t);
    }
};

// Insert and remove take the handle's address, so the library can change which node is the root;
// search takes the handle by value.
struct Avl {
    using Tree = avl_tree_t;
    static Tree make() { return avl_tree_new(nullptr); }
    static void insert(Tree &t, void *k) { avl_tree_insert(&t, k, compare_keys, nullptr, 1); }
    static bool search(Tree &t, void *k) {
        return avl_tree_search(t, k, compare_keys, nullptr) != nullptr;
    }
    static void remove(Tree &t, void *k) { avl_tree_remove(&t, k, compare_keys, nullptr, 1); }
    static void destroy(Tree &t) {
        if (t != nullptr) avl_tree_delete(t);
    }
};

struct RedBlack {
    using Tree = red_black_tree_t;
    static Tree make() { return nullptr; }
    static void insert(Tree &t, void *k) {
        if (t == nullptr)
            t = red_black_tree_new(k);
        else
            red_black_tree_insert(&t, k, compare_keys, nullptr, 1);
    }
    static bool search(Tree &t, void *k) {
        return red_black_tree_search(t, k, compare_keys, nullptr) != nullptr;
    }
    static void remove(Tree &t, void *k) { red_black_tree_remove(&t, k, compare_keys, nullptr, 1); }
    static void destroy(Tree &t) {
        if (t != nullptr) red_black_tree_delete(t);
    }
};

// Insert and remove return the new root, and it must be stored back: the old handle need not be
// the root any more. Insertion also accepts the null handle of an empty tree, so no first-key case
// is needed.
struct Splay {
    using Tree = splay_tree_t;
    static Tree make() { return nullptr; }
    static void insert(Tree &t, void *k) { t = splay_tree_insert(t, k, compare_keys, nullptr); }
    static bool search(Tree &t, void *k) {
        return splay_tree_search(t, k, compare_keys, nullptr) != nullptr;
    }
    static void remove(Tree &t, void *k) { t = splay_tree_remove(t, k, compare_keys, nullptr); }
    static void destroy(Tree &t) {
        if (t != nullptr) splay_tree_delete(t);
    }
};

struct Treap {
    using Tree = treap_tree_t;
    static Tree make() { return nullptr; }
    static void insert(Tree &t, void *k) {
        if (t == nullptr)
            t = treap_tree_new(k);
        else
            treap_tree_insert(&t, k, compare_keys, nullptr, 1);
    }
    static bool search(Tree &t, void *k) {
        return treap_tree_search(t, k, compare_keys, nullptr) != nullptr;
    }
    static void remove(Tree &t, void *k) { treap_tree_remove(&t, k, compare_keys, nullptr, 1); }
    static void destroy(Tree &t) {
        if (t != nullptr) treap_tree_delete(t);
    }
};

// The handle is created up front and stays the same through insertions and removals, so it is
// passed by value and destroyed without a null check.
struct Scapegoat {
    using Tree = scapegoat_tree_t;
    static Tree make() { return scapegoat_tree_new(0.7); }
    static void insert(Tree &t, void *k) { scapegoat_tree_insert(t, k, compare_keys, nullptr); }
    static bool search(Tree &t, void *k) {
        return scapegoat_tree_search(t, k, compare_keys, nullptr) != nullptr;
    }
    static void remove(Tree &t, void *k) { scapegoat_tree_remove(t, k, compare_keys, nullptr); }
    static void destroy(Tree &t) { scapegoat_tree_delete(t); }
};

// ----- the three measurements ----------------------------------------------------------------

template <typename Kind>
typename Kind::Tree build(const std::vector<void *> &keys) {
    // Inserts in the order of the vector and adds to the comparison counter as it goes. A caller
    // that measures something else has to reset the counter after this returns; the caller also
    // owns the tree and must destroy it.
    typename Kind::Tree t = Kind::make();
    for (void *k : keys) Kind::insert(t, k);
    return t;
}

// Expects `comparisons` to cover exactly the `ops` operations given: 10000 calls over 1000
// operations report 10 per operation.
void finish(benchmark::State &state, long ops) {
    state.SetItemsProcessed(ops);
    state.counters["cmp/op"] = static_cast<double>(comparisons) / static_cast<double>(ops);
}

template <typename Kind>
void BM_Insert(benchmark::State &state) {
    const std::vector<void *> keys = random_keys(state.range(0), 1);
    long ops = 0;
    // The benchmark library may enter this function several times while it settles on an iteration
    // count, so each entry starts counting from zero.
    comparisons = 0;
    for (auto _ : state) {
        typename Kind::Tree t = build<Kind>(keys);
        state.PauseTiming();
        // Saved around the destruction, so that comparisons made while freeing the tree, if there
        // are any, are not charged to insertion.
        const long counted = comparisons;
        Kind::destroy(t);
        comparisons = counted;
        state.ResumeTiming();
        ops += static_cast<long>(keys.size());
    }
    finish(state, ops);
}

template <typename Kind>
void BM_Search(benchmark::State &state) {
    const std::vector<void *> keys = random_keys(state.range(0), 1);
    // The same keys as in the tree, in another order, so each search is a hit and does not follow
    // the insertion order.
    const std::vector<void *> probes = random_keys(state.range(0), 2);
    typename Kind::Tree t = build<Kind>(keys);
    long ops = 0;
    // Reset after the build, which has already counted its own comparisons.
    comparisons = 0;
    for (auto _ : state) {
        // Keeps the compiler from dropping a search whose result is otherwise unused.
        for (void *k : probes) benchmark::DoNotOptimize(Kind::search(t, k));
        ops += static_cast<long>(probes.size());
    }
    finish(state, ops);
    Kind::destroy(t);
}

template <typename Kind>
void BM_Remove(benchmark::State &state) {
    const std::vector<void *> keys = random_keys(state.range(0), 1);
    const std::vector<void *> order = random_keys(state.range(0), 3);
    long ops = 0;
    // Sums the removal comparisons across iterations, because `comparisons` itself is cleared
    // after each untimed build.
    long counted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        typename Kind::Tree t = build<Kind>(keys);
        comparisons = 0;
        state.ResumeTiming();
        // `order` holds the same keys as the tree, so this pass empties it, and the next iteration
        // has to build a new one.
        for (void *k : order) Kind::remove(t, k);
        state.PauseTiming();
        counted += comparisons;
        Kind::destroy(t);
        state.ResumeTiming();
        ops += static_cast<long>(order.size());
    }
    // finish() reads the global counter, so the sum is put back there first.
    comparisons = counted;
    finish(state, ops);
}

// The whole life of a set in one case: insert n keys, search each, remove each. Registered
// after every other case, so it runs on a heap the other trees have used; run it alone
// (--benchmark_filter=Cycle) for a fresh process.
template <typename Kind>
void BM_Cycle(benchmark::State &state) {
    const std::vector<void *> keys = random_keys(state.range(0), 1);
    const std::vector<void *> probes = random_keys(state.range(0), 2);
    const std::vector<void *> order = random_keys(state.range(0), 3);
    long ops = 0;
    comparisons = 0;
    for (auto _ : state) {
        typename Kind::Tree t = build<Kind>(keys);
        for (void *k : probes) benchmark::DoNotOptimize(Kind::search(t, k));
        for (void *k : order) Kind::remove(t, k);
        Kind::destroy(t);
        // Three operations per key: 1000 keys count 3000 per iteration, and "cmp/op" is an average
        // over insertion, search and removal. The destruction is timed but adds no operations.
        ops += 3 * static_cast<long>(keys.size());
    }
    finish(state, ops);
}

// Sizes grow tenfold from 1000 to `largest`: 1000000 gives four sizes, 10000 gives two. The last
// line has no semicolon because the use supplies it.
#define VD_TREE_BENCH(kind, largest)                                                \
    BENCHMARK_TEMPLATE(BM_Insert, kind)->RangeMultiplier(10)->Range(1000, largest); \
    BENCHMARK_TEMPLATE(BM_Search, kind)->RangeMultiplier(10)->Range(1000, largest); \
    BENCHMARK_TEMPLATE(BM_Remove, kind)->RangeMultiplier(10)->Range(1000, largest)

VD_TREE_BENCH(StdSet, 1000000);
#if VARDELO_BENCH_GLIB
VD_TREE_BENCH(GTreePeer, 1000000);
#endif
VD_TREE_BENCH(RedBlack, 1000000);
VD_TREE_BENCH(Avl, 1000000);
VD_TREE_BENCH(Treap, 1000000);
VD_TREE_BENCH(Splay, 1000000);
VD_TREE_BENCH(Bst, 1000000);
// Each scapegoat insertion counts the nodes of every sibling subtree on its path: about n
// node visits per insertion, so the sizes stop at 10^4.
VD_TREE_BENCH(Scapegoat, 10000);

// The sizes are listed one by one, since 1000, 100000 and 1000000 do not form a single geometric
// range.
#define VD_CYCLE_BENCH(kind)           \
    BENCHMARK_TEMPLATE(BM_Cycle, kind) \
        ->Arg(1000)                    \
        ->Arg(100000)                  \
        ->Arg(1000000)                 \
        ->Unit(benchmark::kMillisecond)

VD_CYCLE_BENCH(StdSet);
#if VARDELO_BENCH_GLIB
VD_CYCLE_BENCH(GTreePeer);
#endif
VD_CYCLE_BENCH(RedBlack);
VD_CYCLE_BENCH(Avl);
VD_CYCLE_BENCH(Treap);

// ----- range walks: a lower bound, then k steps in key order ----------------------------------
//
// Each walk adapter names the kind that builds its tree.

struct StdSetRange {
    using Kind = StdSet;
    // Sums up to k keys starting at the first one not below `from`, stopping early at the end of
    // the set. With keys 2, 4, 6, 8, from = 3 and k = 2 the result is 4 + 6 = 10. Returning the
    // sum makes the key reads part of the result, so they cannot be optimised away.
    static intptr_t walk(Kind::Tree &t, void *from, int64_t k) {
        intptr_t sum = 0;
        auto it = t.lower_bound(from);
        for (int64_t i = 0; i < k && it != t.end(); ++i, ++it)
            sum += reinterpret_cast<intptr_t>(*it);
        return sum;
    }
};

// The trees step with the engine's successor; `key_of` reads the caller's key of a node the
// kind's documented way.
template <typename TreeKind,
          _bt_node_t *(*lower_bound)(_bt_node_t *, void *, vardelo_compare_fn, void *),
          void *(*key_of)(_bt_node_t *)>
struct TreeRange {
    using Kind = TreeKind;
    // The functions are template arguments, so each instance has its calls fixed at compile time.
    // The successor step is given no comparator, hence the comparisons counted come from the lower
    // bound and do not grow with k.
    static intptr_t walk(typename Kind::Tree &t, void *from, int64_t k) {
        intptr_t sum = 0;
        _bt_node_t *n = lower_bound(t, from, compare_keys, nullptr);
        for (int64_t i = 0; i < k && n != nullptr; ++i, n = _binary_search_tree_successor(n))
            sum += reinterpret_cast<intptr_t>(key_of(n));
        return sum;
    }
};

// An AVL node's `key` points to a record of the tree's own, and the caller's key is one step
// further inside it.
void *avl_key(_bt_node_t *n) {
    return static_cast<avl_tree_node_t>(n->key)->key;
}

using RedBlackRange = TreeRange<RedBlack, red_black_tree_lower_bound, red_black_tree_get_key>;
using AvlRange = TreeRange<Avl, avl_tree_lower_bound, avl_key>;

// The ordered map, keys mapped to themselves, walked with its entry handles.
struct OrderedMap {
    using Tree = hash_map_t;
    // Has no search or remove, so it serves build() and the range walks but cannot be passed to
    // VD_TREE_BENCH.
    static Tree make() { return hash_map_new(); }
    static void insert(Tree &t, void *k) { hash_map_put(t, k, k, compare_keys, nullptr); }
    static void destroy(Tree &t) { hash_map_delete(t); }
};

struct MapRange {
    using Kind = OrderedMap;
    // Follows entry handles instead of nodes; a null handle marks the end of the map, as a null
    // node does for the trees.
    static intptr_t walk(Kind::Tree &t, void *from, int64_t k) {
        intptr_t sum = 0;
        hash_map_entry_t e = hash_map_lower_bound(t, from, compare_keys, nullptr);
        for (int64_t i = 0; i < k && e != nullptr; ++i, e = hash_map_entry_next(e))
            sum += reinterpret_cast<intptr_t>(hash_map_entry_get_key(e));
        return sum;
    }
};

// 10^5 range queries over 10^6 keys: each a lower bound at a random probe (present or not, as
// the keys are even and the probes any integer), then the next `k` keys in order.
template <typename Range>
void BM_RangeWalk(benchmark::State &state) {
    using Kind = typename Range::Kind;
    // The benchmark argument is the walk length here, not the number of keys, which is fixed
    // below.
    const int64_t k = state.range(0);
    const std::vector<void *> keys = random_keys(1000000, 1);
    std::vector<void *> probes;
    std::mt19937 rng(4);
    // The upper limit equals the largest key, 2 * 1000000, so each probe has a lower bound. A walk
    // near the top may still be shorter than k: a probe of 1999999 finds the single key 2000000.
    std::uniform_int_distribution<intptr_t> probe(1, 2000000);
    for (int i = 0; i < 100000; ++i) probes.push_back(reinterpret_cast<void *>(probe(rng)));
    typename Kind::Tree t = build<Kind>(keys);
    long ops = 0;
    comparisons = 0;
    for (auto _ : state) {
        for (void *p : probes) benchmark::DoNotOptimize(Range::walk(t, p, k));
        // Counts queries, not keys visited, so the rates for k = 10 and k = 100 are walks per
        // second.
        ops += static_cast<long>(probes.size());
    }
    finish(state, ops);
    Kind::destroy(t);
}

#define VD_RANGE_BENCH(range) \
    BENCHMARK_TEMPLATE(BM_RangeWalk, range)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)

VD_RANGE_BENCH(StdSetRange);
VD_RANGE_BENCH(RedBlackRange);
VD_RANGE_BENCH(AvlRange);
VD_RANGE_BENCH(MapRange);

}  // namespace
