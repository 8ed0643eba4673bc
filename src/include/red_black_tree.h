/* vardelo red-black tree: a self-balancing binary search tree on the engine of
 * binary_tree_common.h. Each engine node holds a colour record with the caller's key.
 *
 * Every node starts red; the root is not recoloured black after an insertion, so a red root may
 * have red children. Below the root no red node has a red child, and every path from a node
 * down to an empty subtree passes the same number of black nodes (an empty subtree is black).
 *
 * Insertion and removal take the address of the caller's root handle; with adjust_root not 0
 * they move it up to the true root after their rotations. The first key of a tree is given to
 * red_black_tree_new. The walks keep the caller's handler on the calling thread's handler stack
 * user_handling_functionss when it exists (so walks may nest), else in a slot of that thread. */
#ifndef VARDELO_RED_BLACK_TREE_H
#define VARDELO_RED_BLACK_TREE_H

#include "binary_tree_common.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _red_black_tree_node_t {
    void *key;
    uint8_t color; /* 1 red, 0 black */
} _red_black_tree_node_t;

typedef struct _red_black_tree_node_t *red_black_tree_node_t;
typedef struct _bt_node_t *red_black_tree_t;

VARDELO_API red_black_tree_t red_black_tree_new(void *key);
/* Releases every node and colour record; a report line for every empty child link reached. */
VARDELO_API void red_black_tree_delete(red_black_tree_t red_black_tree);
VARDELO_API void red_black_tree_delete_node(red_black_tree_t red_black_tree);
/* The node now holding key, or null (key present, empty tree, refused, no memory). */
VARDELO_API red_black_tree_t red_black_tree_insert(red_black_tree_t *_red_black_tree, void *key,
                                                   vardelo_compare_fn compare, void *context,
                                                   int8_t adjust_root);
/* 1 when a key was removed and the tree still has nodes, 0 otherwise (the handle is set to
 * null when the last key goes). */
VARDELO_API int8_t red_black_tree_remove(red_black_tree_t *red_black_tree_, void *key,
                                         vardelo_compare_fn compare, void *context,
                                         int8_t adjust_root);
VARDELO_API red_black_tree_t red_black_tree_search(red_black_tree_t _red_black_tree, void *key,
                                                   vardelo_compare_fn compare, void *context);
VARDELO_API void *red_black_tree_get_key(red_black_tree_t red_black_tree);
VARDELO_API uint8_t red_black_tree_get_color(red_black_tree_t red_black_tree);
VARDELO_API void _red_black_tree_set_color(red_black_tree_t red_black_tree, uint8_t color);
VARDELO_API int8_t red_black_tree_is_empty(red_black_tree_t red_black_tree);
VARDELO_API int8_t red_black_tree_is_leaf(red_black_tree_t red_black_tree);
VARDELO_API int8_t red_black_tree_compare_trees(red_black_tree_t red_black_tree1,
                                                red_black_tree_t red_black_tree2,
                                                vardelo_compare_fn compare, void *context);
VARDELO_API red_black_tree_t red_black_tree_get_max(red_black_tree_t red_black_tree);
VARDELO_API red_black_tree_t red_black_tree_get_min(red_black_tree_t red_black_tree);
VARDELO_API red_black_tree_t red_black_tree_get_parent(red_black_tree_t red_black_tree);
VARDELO_API red_black_tree_t red_black_tree_get_left_child(red_black_tree_t red_black_tree);
VARDELO_API red_black_tree_t red_black_tree_get_right_child(red_black_tree_t red_black_tree);
VARDELO_API red_black_tree_t red_black_tree_get_root(red_black_tree_t red_black_tree);
VARDELO_API int32_t red_black_tree_get_depth(red_black_tree_t red_black_tree);
VARDELO_API int32_t red_black_tree_get_height(red_black_tree_t red_black_tree);
VARDELO_API int32_t red_black_tree_get_size(red_black_tree_t red_black_tree);
VARDELO_API void red_black_tree_preorder(red_black_tree_t red_black_tree,
                                         vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void red_black_tree_inorder(red_black_tree_t red_black_tree,
                                        vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void red_black_tree_reverse_inorder(red_black_tree_t red_black_tree,
                                                vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void red_black_tree_postorder(red_black_tree_t red_black_tree,
                                          vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void red_black_tree_level_order(red_black_tree_t red_black_tree,
                                            vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void red_black_tree_show_indented(red_black_tree_t red_black_tree,
                                              vardelo_level_handler_fn key_handler, void *context);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_RED_BLACK_TREE_H */
