/* vardelo B-tree: a balanced multiway search tree of caller-owned keys with a chosen minimum
 * degree t. Every node keeps its keys and its children in two vectors; a node holds at most
 * 2t - 1 keys and, the root aside, at least t - 1. Insertion splits full nodes and removal
 * repairs thin ones on a single pass from the root to a leaf. Equal keys are allowed on
 * request. */
#ifndef VARDELO_B_TREE_H
#define VARDELO_B_TREE_H

#include "common.h"
#include "vector.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _b_tree_node_t {
    struct _b_tree_node_t *parent; /* null for the root */
    vector_t children;             /* child nodes in order; empty for a leaf */
    vector_t keys;                 /* the node's keys in ascending order */
} _b_tree_node_t;

typedef struct _b_tree_node_t *b_tree_node_t;

typedef struct _b_tree_t {
    b_tree_node_t root; /* null while the tree has never held a key */
    int32_t degree;     /* minimum degree t */
    int32_t size;       /* number of keys stored */
} _b_tree_t;

typedef struct _b_tree_t *b_tree_t;

/* A new empty tree, or null: a degree below 2 (or one whose node capacities 2t do not fit 32
 * bits) is refused with INVALID_INPUT; a failed allocation stores MEMORY_ALLOCATION. */
VARDELO_API b_tree_t b_tree_new(int32_t degree);
VARDELO_API void b_tree_delete(b_tree_t b_tree);

/* The leaf that received `key`, or null when it was not inserted (an equal key is present and
 * add_if_exists is 0, or a node could not be allocated). */
VARDELO_API b_tree_node_t b_tree_insert(b_tree_t b_tree, void *key, vardelo_compare_fn compare,
                                        void *context, int8_t add_if_exists);
/* 1 removed, 0 not found, -1 refused. */
VARDELO_API int32_t b_tree_remove(b_tree_t b_tree, void *key, vardelo_compare_fn compare,
                                  void *context);
VARDELO_API b_tree_node_t b_tree_search(b_tree_t b_tree, void *key, vardelo_compare_fn compare,
                                        void *context);

VARDELO_API b_tree_node_t b_tree_get_min(b_tree_t b_tree);
VARDELO_API b_tree_node_t b_tree_get_max(b_tree_t b_tree);
VARDELO_API void *b_tree_get_min_key(b_tree_t b_tree);
VARDELO_API void *b_tree_get_max_key(b_tree_t b_tree);
VARDELO_API int32_t b_tree_get_size(b_tree_t btree);
VARDELO_API int32_t b_tree_get_height(b_tree_t b_tree);
VARDELO_API b_tree_node_t b_tree_get_root(b_tree_t b_tree);
VARDELO_API int32_t b_tree_get_degree(b_tree_t b_tree);

/* In-order over the nodes: each key goes to key_handler with its node's depth. */
VARDELO_API void b_tree_show_indented(b_tree_t b_tree, vardelo_level_handler_fn key_handler,
                                      void *context);
/* Pre-order over the nodes, one bracketed line per node written through the logger. */
VARDELO_API void b_tree_level_order(b_tree_t b_tree, vardelo_key_handler_fn key_handler,
                                    void *context);

VARDELO_API b_tree_node_t b_tree_node_get_parent(b_tree_node_t node);
VARDELO_API int32_t b_tree_node_get_depth(b_tree_node_t node);
VARDELO_API int32_t b_tree_node_get_keys_number(b_tree_node_t node);
VARDELO_API int32_t b_tree_node_get_children_number(b_tree_node_t node);
VARDELO_API void *b_tree_node_get_key(b_tree_node_t node, int32_t index);
VARDELO_API b_tree_node_t b_tree_node_get_child(b_tree_node_t node, int32_t index);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_B_TREE_H */
