/* vardelo binary tree engine: nodes with a parent link and two child links, their measures,
 * walks and rotations, and the binary-search-tree search, insertion and removal on which every
 * binary tree kind of the library stands.
 *
 * A tree is its root node and every node is the root of its subtree; an empty tree is a null
 * handle. Direction codes: -1 is the left side, 1 the right side. Whenever a link operation
 * makes c a child of p it also sets c's parent to p; it never clears the parent link of a child
 * it replaces or detaches. The engine never reads, copies or frees a key. */
#ifndef VARDELO_BINARY_TREE_COMMON_H
#define VARDELO_BINARY_TREE_COMMON_H

#include "common.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _bt_node_t {
    void *key;
    struct _bt_node_t *parent;
    struct _bt_node_t *left;
    struct _bt_node_t *right;
} _bt_node_t;

typedef struct _bt_node_t *_binary_tree_t;
typedef struct _bt_node_t *_binary_tree_node_t;
typedef struct _bt_node_t *_binary_search_tree_node_t;
typedef struct _bt_node_t *binary_tree_t;
typedef struct _bt_node_t *binary_tree_node_t;
typedef struct _bt_node_t *binary_search_tree_t;
typedef struct _bt_node_t *binary_search_tree_node_t;

/* Node life and links. */
VARDELO_API _binary_tree_t _binary_tree_new(void *key);
VARDELO_API _binary_tree_t _binary_tree_create_node(_binary_tree_t parent, _binary_tree_t left,
                                                    _binary_tree_t right, void *key, int32_t dir);
VARDELO_API void _binary_tree_delete_node(_binary_tree_node_t node);
/* Releases every node of the subtree; a report line for every empty child link reached. */
VARDELO_API void _binary_tree_delete(_binary_tree_t tree);
VARDELO_API _binary_tree_t _binary_tree_get_parent(_binary_tree_t node);
VARDELO_API _binary_tree_t _binary_tree_get_left_child(_binary_tree_t node);
VARDELO_API _binary_tree_t _binary_tree_get_right_child(_binary_tree_t node);
VARDELO_API void *_binary_tree_get_key(_binary_tree_t node);
VARDELO_API void _binary_tree_set_key(_binary_tree_t node, void *key);
VARDELO_API void _binary_tree_set_left_child(_binary_tree_t node, _binary_tree_t child);
VARDELO_API void _binary_tree_set_right_child(_binary_tree_t node, _binary_tree_t child);
VARDELO_API void _binary_tree_set_parent(_binary_tree_t node, _binary_tree_t parent, int32_t dir);
VARDELO_API void _binary_tree_join(_binary_tree_t parent, _binary_tree_t left,
                                   _binary_tree_t right);
VARDELO_API void _binary_tree_split(_binary_tree_t parent, _binary_tree_t *left,
                                    _binary_tree_t *right);
VARDELO_API _binary_tree_t _binary_tree_get_root(_binary_tree_t node);

/* Measures and predicates. The measures leave vardelo_errno at NOT_EXCEPTION. */
VARDELO_API int32_t _binary_tree_get_size(_binary_tree_t tree);
VARDELO_API int32_t _binary_tree_get_height(_binary_tree_t tree);
VARDELO_API int32_t _binary_tree_get_depth(_binary_tree_t node);
VARDELO_API int32_t _binary_tree_leaf(_binary_tree_t node);
VARDELO_API int32_t _binary_tree_is_empty(_binary_tree_t tree);
VARDELO_API int32_t _binary_tree_compare_trees(_binary_tree_t bt1, _binary_tree_t bt2,
                                               vardelo_compare_fn compare, void *context);

/* Walks. */
VARDELO_API void _binary_tree_preorder(_binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                       void *context);
VARDELO_API void _binary_tree_inorder(_binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                      void *context);
VARDELO_API void _binary_tree_reverse_inorder(_binary_tree_t tree,
                                              vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void _binary_tree_postorder(_binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                        void *context);
VARDELO_API void _binary_tree_level_order(_binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                          void *context);
/* Right subtree, node, left subtree; the handler receives each node's level. */
VARDELO_API void _binary_tree_show_indented(_binary_tree_t tree,
                                            vardelo_level_handler_fn key_handler, void *context,
                                            int32_t level);

/* Rotations: each returns the node that took x's place. */
VARDELO_API _binary_search_tree_node_t
_self_balanced_binary_search_tree_rotate_left(_binary_search_tree_node_t x);
VARDELO_API _binary_search_tree_node_t
_self_balanced_binary_search_tree_rotate_right(_binary_search_tree_node_t x);
VARDELO_API _binary_search_tree_node_t
_self_balanced_binary_search_tree_rotate_left_double(_binary_search_tree_node_t x);
VARDELO_API _binary_search_tree_node_t
_self_balanced_binary_search_tree_rotate_right_double(_binary_search_tree_node_t x);

/* Binary-search-tree operations. */
VARDELO_API _binary_search_tree_node_t _binary_search_tree_search(binary_search_tree_t bst,
                                                                  void *key,
                                                                  vardelo_compare_fn compare,
                                                                  void *context);
VARDELO_API _binary_search_tree_node_t _binary_search_tree_insert(binary_search_tree_t bst,
                                                                  void *key,
                                                                  vardelo_compare_fn compare,
                                                                  void *context);
/* Unlinks the node holding key (or its in-order successor, after exchanging their keys) and
 * hands it back in *my_deleted; returns the child that moved up into its place. */
VARDELO_API _binary_search_tree_node_t _binary_search_tree_remove(binary_search_tree_t *bst,
                                                                  void *key,
                                                                  vardelo_compare_fn compare,
                                                                  void *context,
                                                                  binary_search_tree_t *my_deleted);
VARDELO_API _binary_search_tree_node_t _binary_search_tree_get_min(binary_search_tree_t bst);
VARDELO_API _binary_search_tree_node_t _binary_search_tree_get_max(binary_search_tree_t bst);
VARDELO_API _binary_search_tree_node_t _binary_search_tree_next(binary_search_tree_t bst,
                                                                _binary_search_tree_node_t node);
VARDELO_API _binary_search_tree_node_t _binary_search_tree_prev(binary_search_tree_t bst,
                                                                _binary_search_tree_node_t node);

/**
 * Writes the tree of engine nodes below `tree` to `stream` as a Graphviz DOT digraph (render with
 * `dot -Tsvg`). Each node is labelled with its key; an arrow goes to each child, left before right.
 *
 * @param tree      the root (null: an empty digraph); any engine tree whose keys are the
 *                  caller's own (plain, binary search, splay, scapegoat); the AVL, red-black
 *                  and treap kinds have writers of their own that show their records
 * @param stream    a FILE * open for writing; not closed or flushed
 * @param key_label formats a node's key; null labels each node with the key's address
 * @param context   handed to the formatter untouched
 * @return 0 when the whole graph was written, -1 when refused or when writing failed
 * Errors: NULL_POINTER for a null stream; MEMORY_ALLOCATION when the block for a long label
 * cannot be had (that label is left short, the rest is written); INVALID_INPUT when the stream
 * is in error afterwards. Labels of any text are valid DOT: quotes, backslashes and line ends
 * are escaped.
 * Cost: O(n) and one block per label longer than 255 bytes; no recursion per level. Since: 1.1.
 */
VARDELO_API int32_t _binary_tree_write_dot(_binary_tree_t tree, void *stream,
                                           vardelo_dot_label_fn key_label, void *context);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_BINARY_TREE_COMMON_H */
