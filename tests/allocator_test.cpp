// vardelo_set_allocator: every block the library makes, resizes and releases goes through the
// caller's functions. The setting is process-wide and must come before the library's first
// block, so this executable installs a counting allocator before main runs and has no other use
// of the library before it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <vardelo/vardelo.h>

#include "graph_algorithms_support.h"
#include "support.h"

namespace {

using vt::K;

// Each block carries a header with a tag, so that a block freed through the wrong function
// (ours or the C library's) is caught: ours check the tag, and the C library's free stops the
// process on a pointer 16 bytes into one of its blocks.
constexpr uint64_t kLive = 0x6c6976656d656d21;  // tag of a block handed out
constexpr uint64_t kDead = 0x646561646d656d21;  // tag once released
constexpr size_t kHeader = 16;

std::atomic<long> allocations{0}, reallocations{0}, releases{0}, live_blocks{0};
std::atomic<long> foreign_blocks{0};  // blocks handed to our realloc or free that are not ours
std::atomic<long> zero_sizes{0};

uint64_t *header_of(void *block) {
    return reinterpret_cast<uint64_t *>(static_cast<unsigned char *>(block) - kHeader);
}

void *counting_malloc(size_t size) {
    if (size == 0) ++zero_sizes;
    auto *raw = static_cast<uint64_t *>(std::malloc(size + kHeader));
    if (raw == nullptr) return nullptr;
    raw[0] = kLive;
    raw[1] = size;
    ++allocations;
    ++live_blocks;
    return reinterpret_cast<unsigned char *>(raw) + kHeader;
}

void *counting_realloc(void *block, size_t size) {
    if (size == 0) ++zero_sizes;
    if (block == nullptr || header_of(block)[0] != kLive) {
        ++foreign_blocks;
        return nullptr;
    }
    auto *raw = static_cast<uint64_t *>(std::realloc(header_of(block), size + kHeader));
    if (raw == nullptr) return nullptr;
    raw[1] = size;
    ++reallocations;
    return reinterpret_cast<unsigned char *>(raw) + kHeader;
}

void counting_free(void *block) {
    if (block == nullptr || header_of(block)[0] != kLive) {
        ++foreign_blocks;
        return;
    }
    header_of(block)[0] = kDead;
    ++releases;
    --live_blocks;
    std::free(header_of(block));
}

// Installed before main, and so before any test or fixture could reach the library.
const int32_t installed = vardelo_set_allocator(counting_malloc, counting_realloc, counting_free);

TEST(Allocator, IsInstalledBeforeTheFirstBlock) {
    EXPECT_EQ(installed, 0);
}

TEST(Allocator, IsSettledOnce) {
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([] {
                  EXPECT_EQ(vardelo_set_allocator(counting_malloc, counting_realloc, counting_free),
                            -1);
              }),
              INVALID_INPUT);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/common"});
    struct Case {
        vardelo_malloc_fn m;
        vardelo_realloc_fn r;
        vardelo_free_fn f;
    };
    for (const Case &c : {Case{nullptr, counting_realloc, counting_free},
                          Case{counting_malloc, nullptr, counting_free},
                          Case{counting_malloc, counting_realloc, nullptr}}) {
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(vardelo_set_allocator(c.m, c.r, c.f), -1); }),
                  NULL_POINTER);
    }
}

TEST(Allocator, TheMemoryWrappersGoThroughIt) {
    const long before = allocations, resized = reallocations, released = releases;
    void *block = _new(24);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(header_of(block)[0], kLive);
    EXPECT_EQ(header_of(block)[1], 24u);
    std::memset(block, 7, 24);
    block = _realloc(block, 4096);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(static_cast<unsigned char *>(block)[23], 7);
    EXPECT_EQ(header_of(block)[1], 4096u);
    void *empty = _new(0);  // asked for as one byte: a block of its own
    ASSERT_NE(empty, nullptr);
    _delete(empty);
    _delete(block);
    EXPECT_EQ(allocations - before, 2);
    EXPECT_EQ(reallocations - resized, 1);
    EXPECT_EQ(releases - released, 2);
    EXPECT_EQ(zero_sizes, 0);
}

int32_t hash_int(void *key, void *) {
    return static_cast<int32_t>(vt::V(key) % 7);
}
void *vector_key_at(void *data, int32_t index) {
    return vector_get_key_at(static_cast<vector_t>(data), index);
}
void set_vector_key_at(void *data, int32_t index, void *key) {
    vector_set_key_at(static_cast<vector_t>(data), index, key);
}
void count_key(void *, void *context) {
    ++*static_cast<int *>(context);
}

// One of every container, filled, walked where that allocates, and released; a sort with a
// scratch array; graphs over both stores with the shortest paths from a vertex.
void use_every_container() {
    auto cmp = vt::compare_ints;
    vector_t v = vector_new(2);
    for (int i = 9; i > 0; --i) vector_push_back(v, K(i));
    merge_sort(v, vector_get_size(v), vector_key_at, set_vector_key_at, cmp, nullptr);
    EXPECT_EQ(vt::V(vector_get_key_at(v, 0)), 1);
    vector_delete(v);

    linked_list_t l = linked_list_new();
    doubly_linked_list_t d = doubly_linked_list_new();
    vardelo_stack_t s = stack_new(1);
    queue_t q = queue_new(1);
    heap_t h = heap_new(1);
    skip_list_t sl = skip_list_new(8);
    hash_map_t map = hash_map_new();
    hash_set_t set = hash_set_new(3);
    b_tree_t bt = b_tree_new(2);
    scapegoat_tree_t sg = scapegoat_tree_new(0.7);
    avl_tree_t avl = nullptr;
    red_black_tree_t rb = nullptr;
    treap_tree_t treap = nullptr;
    splay_tree_t splay = nullptr;
    binary_search_tree_t bst = nullptr;
    for (int i = 1; i <= 40; ++i) {
        linked_list_push_back(l, K(i));
        doubly_linked_list_push_front(d, K(i));
        stack_push(s, K(i));
        queue_push_back(q, K(i));
        heap_insert(h, K(i), cmp, nullptr);
        skip_list_insert(sl, K(i), cmp, nullptr);
        hash_map_put(map, K(i), K(-i), cmp, nullptr);
        hash_set_put(set, K(i), hash_int, nullptr, cmp, nullptr);
        b_tree_insert(bt, K(i), cmp, nullptr, 1);
        scapegoat_tree_insert(sg, K(i), cmp, nullptr);
        if (avl == nullptr) {
            avl = avl_tree_new(K(i));
            rb = red_black_tree_new(K(i));
            treap = treap_tree_new(K(i));
            splay = splay_tree_new(K(i));
            bst = binary_search_tree_new(K(i));
        } else {
            avl_tree_insert(&avl, K(i), cmp, nullptr, 1);
            red_black_tree_insert(&rb, K(i), cmp, nullptr, 1);
            treap_tree_insert(&treap, K(i), cmp, nullptr, 1);
            splay = splay_tree_insert(splay, K(i), cmp, nullptr);
            binary_search_tree_insert(bst, K(i), cmp, nullptr);
        }
    }
    int visited = 0;
    hash_map_iterate_keys(map, count_key, &visited);
    queue_iterate(q, count_key, &visited, 1);
    avl_tree_level_order(avl, count_key, &visited);
    EXPECT_EQ(visited, 120);
    linked_list_delete(l);
    doubly_linked_list_delete(d);
    stack_delete(s);
    queue_delete(q);
    heap_delete(h);
    skip_list_delete(sl);
    hash_map_delete(map);
    hash_set_delete(set);
    b_tree_delete(bt);
    scapegoat_tree_delete(sg);
    avl_tree_delete(avl);
    red_black_tree_delete(rb);
    treap_tree_delete(treap);
    splay_tree_delete(splay);
    binary_search_tree_delete(bst);

    pair_t p = pair_new(K(1), K(2));
    pair_delete(p);
    interval_tree_t it = interval_tree_new(0, 15);
    interval_tree_insert(it, 2, 9, K(1));
    interval_tree_delete(it);
    trie_tree_t trie = trie_new(nullptr);
    trie_insert(trie, "allocator", K(1));
    trie_insert(trie, "alloc", K(2));
    trie_delete(trie);
    tree_t root = tree_new(K(1), 0);
    tree_add_child(root, tree_new(K(2), 0));
    tree_add_child(root, tree_new(K(3), 0));
    tree_delete(root);
    matrix_t m = matrix_new(3, 4);
    matrix_resize(m, 5, 5);
    matrix_delete(m);
    sparse_matrix sm = sparse_matrix_new(4, 4, 2);
    sparse_matrix_delete(sm);

    for (graph_implementation_t store :
         {graph_matrix_get_implementation(), graph_list_get_implementation()}) {
        graph_t g = graph_new(16, store, nullptr, nullptr);
        for (int i = 0; i < 12; ++i) graph_add_vertex(g, "v", K(i));
        for (uint32_t i = 0; i < 11; ++i) {
            graph_add_edge(g, i, i + 1, 1.0 + i, "e", nullptr);
            graph_add_edge(g, i + 1, (i * 5) % 12, 2.0, "e", nullptr);
        }
        {
            gt::OneSource one(12);
            graph_dijkstra(g, 0, one.distances, one.parents);
            EXPECT_EQ(one.values[1], 1.0);
            EXPECT_LT(one.values[11], gt::kInf);
        }
        graph_delete(g);
    }
}

TEST(Allocator, EveryBlockOfEveryContainerComesBackThroughIt) {
    const long live = live_blocks, before = allocations;
    vardelo_set_quiet_misses(1);  // a code left behind is then a refusal
    vardelo_errno = NOT_EXCEPTION;
    use_every_container();
    EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
    vardelo_set_quiet_misses(0);
    EXPECT_GT(allocations - before, 500);
    EXPECT_GT(reallocations, 0);
    EXPECT_EQ(live_blocks, live);
    EXPECT_EQ(foreign_blocks, 0);
    EXPECT_EQ(zero_sizes, 0);
    if (vt::injector_available()) {
        // Nothing reached the C library's allocator from the library itself.
        EXPECT_EQ(vt::library_allocations(), 0);
    }
}

TEST(Allocator, TheCallerStillSeesAFailureAsMemoryAllocation) {
    // A block beyond any object fails before the caller's functions are asked.
    const long before = allocations;
    EXPECT_EQ(vt::errno_after([] { EXPECT_EQ(_new(-1), nullptr); }), MEMORY_ALLOCATION);
    EXPECT_EQ(allocations, before);
}

}  // namespace
