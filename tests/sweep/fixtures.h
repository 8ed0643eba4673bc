// Small, valid objects of every handle type of the public headers, for the hostile-argument
// sweep: each fx_<type>() returns a fresh object (never released: every case runs in a child
// process that ends without cleanup), and each harmless_<callback type> is a callback that
// does nothing and is safe whatever it is handed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <vardelo/vardelo.h>

namespace sweep {

// Builds the arguments of the sweep out of small pieces. K turns an integer into a pointer-sized
// key that is compared but not dereferenced here, and containers are filled with such keys or with
// pointers to zeroed doubles. Larger fixtures are made from smaller ones: entry, node and cursor
// builders first make a whole container and hand back a part of it, which stays valid because
// nothing frees the rest. The fx_empty_ builders give the same handle types at their smallest, and
// holder puts a handle into heap memory for functions that take its address. The builders keep no
// state of their own between calls.
inline void *K(intptr_t v) {
    return reinterpret_cast<void *>(v);
}

// ----- harmless callbacks ------------------------------------------------------------------

inline int32_t harmless_vardelo_compare_fn(void *x, void *y, void *) {
    // Compares the pointers themselves, so keys made by K sort by their integers and nothing is
    // read through them: K(1) against K(2) gives -1, and equal keys give 0.
    return x < y ? -1 : (x > y ? 1 : 0);
}
inline void harmless_vardelo_key_handler_fn(void *, void *) {}
inline void harmless_vardelo_level_handler_fn(void *, int32_t, void *) {}
inline void harmless_vardelo_entry_handler_fn(void *, void *, void *) {}
inline void harmless_avl_tree_debug_handler_fn(void *, int32_t, int32_t, void *) {}
// Gives null for each position, so an algorithm that reads its keys through this callback sees
// nothing but null keys.
inline void *harmless_vardelo_key_at_fn(void *, int32_t) {
    return nullptr;
}
inline void harmless_vardelo_set_key_at_fn(void *, int32_t, void *) {}
inline int32_t harmless_vardelo_filter_fn(void *, void *) {
    return 1;
}
// The same hash for each key, so two keys put with this callback collide and only the comparison
// can tell them apart.
inline int32_t harmless_vardelo_hash_fn(void *, void *) {
    return 0;
}
inline uint64_t harmless_vardelo_hash64_fn(void *, void *) {
    return 0;
}
inline void *harmless_vardelo_key_combine_fn(void *, void *) {
    return nullptr;
}
inline void harmless_vardelo_key_free_fn(void *) {}
// Not a stub, unlike most callbacks here: this one and the realloc and free callbacks below go to
// the C library, so a block from one can be resized or released by the others.
inline void *harmless_vardelo_malloc_fn(size_t size) {
    return malloc(size);
}
inline void *harmless_vardelo_realloc_fn(void *block, size_t size) {
    return realloc(block, size);
}
inline void harmless_vardelo_free_fn(void *block) {
    free(block);
}
inline int32_t harmless_vardelo_key_visitor_fn(void *, void *) {
    return 0;
}
// Writes a short label, as snprintf would.
inline int32_t harmless_vardelo_dot_label_fn(void *, char *buffer, int32_t size, void *) {
    // Both checks come before the write, so a null buffer or a size of zero or less is left alone.
    // Otherwise the label is the empty string, whose length is the 0 returned below.
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    return 0;
}
inline void *harmless_vardelo_key_scale_fn(void *, void *) {
    return nullptr;
}
inline void harmless_vardelo_sparse_key_handler_fn(void *, int32_t, int32_t, void *) {}
inline void harmless_vardelo_vertex_delete_fn(vertex_t) {}
inline void harmless_vardelo_edge_delete_fn(edge_t) {}
inline void harmless_vardelo_vertex_handler_fn(vertex_t, void *) {}
inline void harmless_vardelo_edge_handler_fn(edge_t, void *) {}
inline void harmless_vardelo_flow_visit_fn(edge_t, double, void *) {}
inline void harmless_vardelo_edge_fields_fn(vertex_t, vertex_t, double, const char *, void *,
                                            int8_t) {}

// ----- plain memory ------------------------------------------------------------------------

// A zeroed block, usable as an opaque key, a node-sized record or a context.
inline void *fx_block() {
    // Code that reads fields within these 256 bytes finds zero counts and null pointers, not
    // leftovers of an earlier allocation.
    return calloc(1, 256);
}
// A block from the library's allocator (for _delete and _realloc).
inline void *fx_library_block() {
    // Must come from _new and not from calloc, because the block is meant for the functions that
    // pair with that allocator.
    return _new(16);
}
inline FILE *fx_stream() {
    return fopen("/dev/null", "w");
}
inline void **fx_key_array() {
    // Sixteen null slots. A count passed along with this array, or with the integer arrays below,
    // has to stay within 16 elements to remain in bounds.
    return static_cast<void **>(calloc(16, sizeof(void *)));
}
inline uint32_t *fx_uint32_array() {
    return static_cast<uint32_t *>(calloc(16, sizeof(uint32_t)));
}
inline int32_t *fx_int32_array() {
    return static_cast<int32_t *>(calloc(16, sizeof(int32_t)));
}
inline uint8_t *fx_uint8_array() {
    return static_cast<uint8_t *>(calloc(16, 1));
}
// Doubles that distance and flow containers point at.
inline double *fx_double() {
    // All bits zero reads as 0.0, so the value is defined before a function first writes to it.
    return static_cast<double *>(calloc(1, sizeof(double)));
}

// ----- containers --------------------------------------------------------------------------

inline vector_t fx_vector_t() {
    // Room for eight with four keys pushed: positions 0 to 3 hold keys, and position 4 is the
    // first one refused as not below the size.
    vector_t v = vector_new(8);
    for (int i = 0; i < 4; ++i) vector_push_back(v, fx_double());
    return v;
}
inline vardelo_stack_t fx_vardelo_stack_t() {
    vardelo_stack_t s = stack_new(4);
    stack_push(s, K(1));
    stack_push(s, K(2));
    return s;
}
inline linked_list_t fx_linked_list_t() {
    linked_list_t l = linked_list_new();
    for (int i = 1; i <= 3; ++i) linked_list_push_back(l, K(i));
    return l;
}
inline linked_list_iterator_t fx_linked_list_iterator_t() {
    // Made directly around key 1 with a null link, so it belongs to no list; the doubly linked one
    // below has two null links.
    return linked_list_iterator_new(K(1), nullptr);
}
inline doubly_linked_list_t fx_doubly_linked_list_t() {
    doubly_linked_list_t l = doubly_linked_list_new();
    for (int i = 1; i <= 3; ++i) doubly_linked_list_push_back(l, K(i));
    return l;
}
inline doubly_linked_list_iterator_t fx_doubly_linked_list_iterator_t() {
    return doubly_linked_list_iterator_new(K(1), nullptr, nullptr);
}
inline queue_t fx_queue_t() {
    queue_t q = queue_new(4);
    queue_push_back(q, K(1));
    queue_push_back(q, K(2));
    return q;
}
inline heap_t fx_heap_t() {
    heap_t h = heap_new(4);
    // The larger key goes in first, so the second insert has to bring 1 above 2 for the heap to
    // give 1 as its minimum.
    heap_insert(h, K(2), harmless_vardelo_compare_fn, nullptr);
    heap_insert(h, K(1), harmless_vardelo_compare_fn, nullptr);
    return h;
}
inline pair_t fx_pair_t() {
    return pair_new(K(1), K(2));
}
inline skip_list_t fx_skip_list_t() {
    skip_list_t s = skip_list_new(4);
    skip_list_insert(s, K(1), harmless_vardelo_compare_fn, nullptr);
    skip_list_insert(s, K(2), harmless_vardelo_compare_fn, nullptr);
    return s;
}

// ----- binary trees ------------------------------------------------------------------------

// Engine trees holding the keys themselves: 2 at the root, 1 and 3 below.
inline _bt_node_t *fx_engine_tree() {
    // The first key becomes the root, so the order matters: starting from 2, key 1 goes to the
    // left and 3 to the right. Starting from 1 would make a chain of the same keys, as a plain
    // search tree does not rebalance.
    _bt_node_t *t = binary_search_tree_new(K(2));
    binary_search_tree_insert(t, K(1), harmless_vardelo_compare_fn, nullptr);
    binary_search_tree_insert(t, K(3), harmless_vardelo_compare_fn, nullptr);
    return t;
}
// This function and the eight after it differ only in the handle type they return. Each call
// builds a tree of its own, so a tree fixture and a node fixture passed to the same call share no
// nodes.
inline _binary_tree_t fx__binary_tree_t() {
    return fx_engine_tree();
}
inline _binary_tree_node_t fx__binary_tree_node_t() {
    return fx_engine_tree();
}
inline _binary_search_tree_node_t fx__binary_search_tree_node_t() {
    return fx_engine_tree();
}
inline binary_tree_t fx_binary_tree_t() {
    return fx_engine_tree();
}
inline binary_tree_node_t fx_binary_tree_node_t() {
    return fx_engine_tree();
}
inline binary_search_tree_t fx_binary_search_tree_t() {
    return fx_engine_tree();
}
inline binary_search_tree_node_t fx_binary_search_tree_node_t() {
    return fx_engine_tree();
}
// Built with plain search tree inserts, so no splay operation has touched it yet: the root is 2,
// not the key inserted last.
inline splay_tree_t fx_splay_tree_t() {
    return fx_engine_tree();
}
inline scapegoat_node_t fx_scapegoat_node_t() {
    return fx_engine_tree();
}

inline avl_tree_t fx_avl_tree_t() {
    // The inserts take the address of the handle, since rebalancing may put another node at the
    // root. That is why t is returned after the last insert and not copied earlier.
    avl_tree_t t = avl_tree_new(K(2));
    avl_tree_insert(&t, K(1), harmless_vardelo_compare_fn, nullptr, 1);
    avl_tree_insert(&t, K(3), harmless_vardelo_compare_fn, nullptr, 1);
    return t;
}
inline avl_tree_node_t fx_avl_tree_node_t() {
    // The key field of the handle holds the AVL node record, not the caller's key, hence the step
    // through key and the cast.
    return static_cast<avl_tree_node_t>(fx_avl_tree_t()->key);
}
inline red_black_tree_t fx_red_black_tree_t() {
    red_black_tree_t t = red_black_tree_new(K(2));
    red_black_tree_insert(&t, K(1), harmless_vardelo_compare_fn, nullptr, 1);
    red_black_tree_insert(&t, K(3), harmless_vardelo_compare_fn, nullptr, 1);
    return t;
}
inline treap_tree_t fx_treap_tree_t() {
    // The same keys as in the AVL and red-black trees, but the treap's shape follows the random
    // generator, so a case must not count on 2 being at the root.
    treap_tree_t t = treap_tree_new(K(2));
    treap_tree_insert(&t, K(1), harmless_vardelo_compare_fn, nullptr, 1);
    treap_tree_insert(&t, K(3), harmless_vardelo_compare_fn, nullptr, 1);
    return t;
}
inline scapegoat_tree_t fx_scapegoat_tree_t() {
    // Unlike the trees above, this one starts without a key and its handle goes to the insert by
    // value, so the loop adds all of 1, 2 and 3.
    scapegoat_tree_t t = scapegoat_tree_new(0.75);
    for (int i = 1; i <= 3; ++i)
        scapegoat_tree_insert(t, K(i), harmless_vardelo_compare_fn, nullptr);
    return t;
}

// ----- keyed collections and special trees -------------------------------------------------

inline hash_map_t fx_hash_map_t() {
    hash_map_t m = hash_map_new();
    // Ordered by the comparison alone, with no hash callback: key 1 leads to 10 and key 2 to 20.
    hash_map_put(m, K(1), K(10), harmless_vardelo_compare_fn, nullptr);
    hash_map_put(m, K(2), K(20), harmless_vardelo_compare_fn, nullptr);
    return m;
}
// An entry of a map of two entries (the map lives on; the case runs in a child process).
inline hash_map_entry_t fx_hash_map_entry_t() {
    return hash_map_first(fx_hash_map_t());
}
inline hash_set_t fx_hash_set_t() {
    hash_set_t s = hash_set_new(4);
    hash_set_put(s, K(1), harmless_vardelo_hash_fn, nullptr, harmless_vardelo_compare_fn, nullptr);
    return s;
}
inline hash_table_t fx_hash_table_t() {
    // The hash and the comparison are given once, at creation, so the puts below pass only key and
    // value. Key 3, for example, leads to 30.
    hash_table_t t = hash_table_new(hash_table_hash_integer, vardelo_compare_integers, nullptr);
    for (int i = 1; i <= 3; ++i) hash_table_put(t, K(i), K(10 * i));
    return t;
}
// A cursor standing on an entry of a table of its own.
inline hash_table_cursor_t *fx_hash_table_cursor() {
    // The cursor is a plain struct in the caller's memory, set up in steps: init ties it to a
    // table, and only the call of next moves it onto an entry. Without that last step it would
    // stand on none.
    auto *cursor = static_cast<hash_table_cursor_t *>(calloc(1, sizeof(hash_table_cursor_t)));
    hash_table_cursor_init(cursor, fx_hash_table_t());
    hash_table_cursor_next(cursor, nullptr, nullptr);
    return cursor;
}
inline b_tree_t fx_b_tree_t() {
    b_tree_t t = b_tree_new(2);
    for (int i = 1; i <= 6; ++i) b_tree_insert(t, K(i), harmless_vardelo_compare_fn, nullptr, 0);
    return t;
}
inline b_tree_node_t fx_b_tree_node_t() {
    return b_tree_get_root(fx_b_tree_t());
}
inline b_tree_cursor_t fx_b_tree_cursor_t() {
    b_tree_cursor_t c = b_tree_cursor_new(fx_b_tree_t());
    // Moves the new cursor to the smallest of the keys 1 to 6, so that a case receives it standing
    // on a key.
    b_tree_cursor_first(c);
    return c;
}
inline interval_tree_t fx_interval_tree_t() {
    // The inserted interval 2 to 5 lies inside the range 0 to 7 that the tree covers.
    interval_tree_t t = interval_tree_new(0, 7);
    interval_tree_insert(t, 2, 5, K(1));
    return t;
}
inline interval_tree_node_t fx_interval_tree_node_t() {
    return interval_tree_node_new(0, 3, K(1));
}
inline trie_tree_t fx_trie_tree_t() {
    trie_tree_t t = trie_new(nullptr);
    // Both words begin with "a", so the trie shares that letter and branches after it, into "b"
    // and "c".
    trie_insert(t, "ab", K(1));
    trie_insert(t, "ac", K(2));
    return t;
}
inline tree_t fx_tree_t() {
    // A chain of three, 1 above 2 above 3, so the middle node has both a parent and a child.
    tree_t root = tree_new(K(1), 0), child = tree_new(K(2), 1), grandchild = tree_new(K(3), 0);
    tree_add_child(root, child);
    tree_add_child(child, grandchild);
    return root;
}

// ----- matrices and graphs -----------------------------------------------------------------

// 4 x 4, every cell pointing at a double of its own (so graph algorithms may write there).
inline matrix_t fx_matrix_t() {
    matrix_t m = matrix_new(4, 4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) matrix_set_key_at(m, i, j, fx_double());
    return m;
}
inline sparse_matrix fx_sparse_matrix() {
    // Only the first column is set, in rows 0 and 1; the two cells of column 1 remain without a
    // key.
    sparse_matrix m = sparse_matrix_new(2, 2, 4);
    sparse_matrix_set_key_at(m, 0, 0, K(1));
    sparse_matrix_set_key_at(m, 1, 0, K(2));
    return m;
}
inline vertex_t fx_vertex_t() {
    return vertex_new("v", 0, K(1));
}
inline edge_t fx_edge_t() {
    // Two calls give the edge two separate end vertices, although both carry the same label and
    // key. Neither has been added to a graph.
    return edge_new(fx_vertex_t(), fx_vertex_t(), 1.0, "e", K(1));
}
inline graph_implementation_t fx_graph_implementation_t() {
    return graph_matrix_get_implementation();
}
// Three vertices (room for four) with the edges 0 <-> 1 and 1 <-> 2.
inline graph_t fx_graph_t() {
    // An undirected link is stored as two edges of equal cost, 1.0 between 0 and 1 and 2.0 between
    // 1 and 2. Index 3 is within the room of the graph but has no vertex.
    graph_t g = graph_new(4, graph_matrix_get_implementation(), nullptr, nullptr);
    for (int i = 0; i < 3; ++i) graph_add_vertex(g, "v", nullptr);
    graph_add_edge(g, 0, 1, 1.0, "e", nullptr);
    graph_add_edge(g, 1, 0, 1.0, "e", nullptr);
    graph_add_edge(g, 1, 2, 2.0, "e", nullptr);
    graph_add_edge(g, 2, 1, 2.0, "e", nullptr);
    return g;
}
// An adjacency-matrix store of three vertices holding one edge.
inline void *fx_matrix_store() {
    // The edge is filed under 0 and 1, while its own end vertices are fresh objects that the store
    // was never given.
    void *store = graph_matrix_new(3);
    graph_matrix_add_edge(store, 0, 1, fx_edge_t());
    return store;
}

// ----- empty forms ------------------------------------------------------------------------
// Each container as it is before its first key (or its smallest shape): an operation must
// treat it as documented, never read a key or node that is not there.

inline vector_t fx_empty_vector_t() {
    return vector_new(1);
}
inline vardelo_stack_t fx_empty_vardelo_stack_t() {
    return stack_new(1);
}
inline linked_list_t fx_empty_linked_list_t() {
    return linked_list_new();
}
inline doubly_linked_list_t fx_empty_doubly_linked_list_t() {
    return doubly_linked_list_new();
}
inline queue_t fx_empty_queue_t() {
    return queue_new(1);
}
inline heap_t fx_empty_heap_t() {
    return heap_new(1);
}
inline skip_list_t fx_empty_skip_list_t() {
    return skip_list_new(1);
}
inline avl_tree_t fx_empty_avl_tree_t() {
    // The constructor always takes a first key, so a null key stands for the tree that has none
    // yet.
    return avl_tree_new(nullptr);
}
inline scapegoat_tree_t fx_empty_scapegoat_tree_t() {
    return scapegoat_tree_new(0.75);
}
inline hash_map_t fx_empty_hash_map_t() {
    return hash_map_new();
}
inline hash_set_t fx_empty_hash_set_t() {
    return hash_set_new(1);
}
inline hash_table_t fx_empty_hash_table_t() {
    // Both callbacks are still given, because the table keeps them from creation and a first put
    // has no way to supply them.
    return hash_table_new(hash_table_hash_integer, vardelo_compare_integers, nullptr);
}
inline b_tree_t fx_empty_b_tree_t() {
    return b_tree_new(2);
}
inline interval_tree_t fx_empty_interval_tree_t() {
    return interval_tree_new(0, 0);
}
inline trie_tree_t fx_empty_trie_tree_t() {
    return trie_new(nullptr);
}
inline tree_t fx_empty_tree_t() {
    // A tree is never less than one node, so its smallest form is a lone node with a null key.
    return tree_new(nullptr, 0);
}
inline matrix_t fx_empty_matrix_t() {
    return matrix_new(1, 1);
}
inline sparse_matrix fx_empty_sparse_matrix() {
    return sparse_matrix_new(0, 0, 0);
}
inline graph_t fx_empty_graph_t() {
    return graph_new(1, graph_matrix_get_implementation(), nullptr, nullptr);
}

// The address of a fresh handle variable holding a valid object.
template <class T>
T *holder(T value) {
    // The slot is on the heap so that its address outlives this call, as &value would not. No
    // constructor runs on the zeroed memory, so T has to be a plain type such as a pointer handle.
    T *slot = static_cast<T *>(calloc(1, sizeof(T)));
    *slot = value;
    return slot;
}

}  // namespace sweep
