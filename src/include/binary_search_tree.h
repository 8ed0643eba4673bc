/** vardelo binary search tree: an unbalanced search tree ordered by the caller's compare, grown
 * by insertion and shrunk by removal. Every operation is the engine's of the same meaning
 * (binary_tree_common.h), with the engine's checks and reports; the two predicates narrow the
 * engine's 1, 0 or -1 to one byte. The first key is given to binary_search_tree_new: insertion
 * into a root holding a null key does nothing.
 * @file
 */
#ifndef VARDELO_BINARY_SEARCH_TREE_H
#define VARDELO_BINARY_SEARCH_TREE_H

#include "binary_tree_common.h"

/**
 * @defgroup vardelo_binary_search_tree Binary search tree
 * An unbalanced search tree ordered by the caller's `compare`, grown by insertion and shrunk by
 * removal; its shape follows the order of insertion.
 *
 * Every operation forwards to the engine operation of the same meaning (@ref vardelo_tree_engine)
 * with its checks, codes and reports, which name `src/binary_tree_common`. The tree holds no two
 * equal keys. Nodes belong to the tree, keys to the caller; a removal hands the unlinked node to
 * the caller, who takes back its key and releases it with binary_search_tree_delete_node.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Creates a tree of one node holding the first key (a null key makes an empty node, into which
 * insertion does nothing).
 *
 * Forwards to _binary_tree_new: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param key  the key (stored as given; never freed)
 * @return the root (the caller's; release with binary_search_tree_delete), or null
 *
 * Errors: MEMORY_ALLOCATION (no report line).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API binary_search_tree_t binary_search_tree_new(void *key);
/**
 * Releases every node of the tree (not the keys).
 *
 * Forwards to _binary_tree_delete: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param bst  the root
 *
 * Errors: NULL_POINTER: one report line per empty child link reached, n + 1 in all.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void binary_search_tree_delete(binary_search_tree_t bst);
/**
 * Releases one node, such as the one a removal handed back.
 *
 * Forwards to _binary_tree_delete_node: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param node  the node
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void binary_search_tree_delete_node(binary_search_tree_node_t node);
/**
 * Inserts `key` as a new leaf; a key equal to a present one inserts nothing (no report, no code).
 *
 * Forwards to _binary_search_tree_insert: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param bst      the root
 * @param key      the key (stored as given; never freed)
 * @param compare  orders keys
 * @param context  handed to the callbacks untouched
 * @return the new node, or null when nothing was inserted
 *
 * Errors: NULL_POINTER (null `bst`, null `compare`, allocation failed).
 * Cost: O(height), two comparisons per level; the tree is not rebalanced. Since: 1.0.
 */
VARDELO_API binary_search_tree_node_t binary_search_tree_insert(binary_search_tree_t bst, void *key,
                                                                vardelo_compare_fn compare,
                                                                void *context);
/**
 * Removes `key`: unlinks its node (or its successor's, after they exchange keys) and hands it back
 * in `*freed` carrying the removed key.
 *
 * Forwards to _binary_search_tree_remove: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param bst      the root
 * @param key      the key (stored as given; never freed)
 * @param compare  orders keys
 * @param context  handed to the callbacks untouched
 * @param freed    receives the unlinked node (the caller releases it)
 * @return the child that moved up into the unlinked node's place, or null
 *
 * Errors: NULL_POINTER (null `bst` or `*bst`, null `compare`); ELEMENT_NOT_FOUND (absent key: two
 * report lines). Removing a root with one child updates `*bst` and writes one NULL_POINTER line on
 * success; removing the only node leaves `*bst` naming the node handed back, which the caller
 * releases before nulling its handle.
 * Cost: O(height). Since: 1.0.
 */
VARDELO_API binary_search_tree_node_t binary_search_tree_remove(binary_search_tree_t *bst,
                                                                void *key,
                                                                vardelo_compare_fn compare,
                                                                void *context,
                                                                binary_search_tree_t *freed);
/**
 * Removes the key of the known node `node`, calling no comparison: the same unlink, result,
 * handed-back node and report lines as binary_search_tree_remove of that key. With two children
 * `node` keeps its place and takes its successor's key, and the successor's node is handed back
 * carrying the removed key.
 *
 * Checks and reports name `src/binary_tree_common`.
 *
 * @param bst    the root
 * @param node   a node of the tree below `*bst`
 * @param freed  receives the unlinked node (the caller releases it); untouched when refused
 * @return the child that moved up into the unlinked node's place, or null
 *
 * Errors: NULL_POINTER (null `bst` or `*bst`, null `node`, null `freed`); INVALID_INPUT (`node`
 * is not reached from `*bst` by its parent links, such as a node of another tree; a node hung
 * by hand under a stale parent link or one already released is not detected). Removing a root
 * with one child updates `*bst` and writes one NULL_POINTER line on success; removing the only
 * node leaves `*bst` naming the node handed back, as binary_search_tree_remove does.
 * Cost: O(depth of `node`) to check it, O(height) for the successor; no comparison.
 * Since: 1.2.
 */
VARDELO_API binary_search_tree_node_t binary_search_tree_remove_node(binary_search_tree_t *bst,
                                                                     binary_search_tree_node_t node,
                                                                     binary_search_tree_t *freed);
/**
 * The node holding a key equal to `key`.
 *
 * Forwards to _binary_search_tree_search: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param bst      the root
 * @param key      the key (stored as given; never freed)
 * @param compare  orders keys
 * @param context  handed to the callbacks untouched
 * @return the node, or null
 *
 * Errors: NULL_POINTER (null `bst`, null `compare`, and an absent key: one report line).
 * Cost: O(height), two comparisons per level. Since: 1.0.
 */
VARDELO_API binary_search_tree_node_t binary_search_tree_search(binary_search_tree_t bst, void *key,
                                                                vardelo_compare_fn compare,
                                                                void *context);
/**
 * The node of the least key.
 *
 * Forwards to _binary_search_tree_get_min: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param bst  the root
 * @return the node, or null
 *
 * Errors: NULL_POINTER (null `bst`).
 * Cost: O(height). Since: 1.0.
 */
VARDELO_API binary_search_tree_node_t binary_search_tree_get_min(binary_search_tree_t bst);
/**
 * The node of the greatest key.
 *
 * Forwards to _binary_search_tree_get_max: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param bst  the root
 * @return the node, or null
 *
 * Errors: NULL_POINTER (null `bst`).
 * Cost: O(height). Since: 1.0.
 */
VARDELO_API binary_search_tree_node_t binary_search_tree_get_max(binary_search_tree_t bst);
/**
 * The in-order successor of `node`.
 *
 * Forwards to _binary_search_tree_next: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param bst   the root
 * @param node  the node
 * @return the node, or null
 *
 * Errors: NULL_POINTER (null argument); INVALID_INPUT (`node` is the greatest).
 * Cost: O(height). Since: 1.0.
 */
VARDELO_API binary_search_tree_node_t binary_search_tree_next(binary_search_tree_t bst,
                                                              binary_search_tree_node_t node);
/**
 * The in-order predecessor of `node`.
 *
 * Forwards to _binary_search_tree_prev: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param bst   the root
 * @param node  the node
 * @return the node, or null
 *
 * Errors: NULL_POINTER (null argument); INVALID_INPUT (`node` is the least).
 * Cost: O(height). Since: 1.0.
 */
VARDELO_API binary_search_tree_node_t binary_search_tree_prev(binary_search_tree_t bst,
                                                              binary_search_tree_node_t node);
/**
 * Detaches both children of `parent` into `*left` and `*right`.
 *
 * Forwards to _binary_tree_split: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param parent  the parent node
 * @param left    left child, or the address receiving it
 * @param right   right child, or the address receiving it
 *
 * Errors: NULL_POINTER (a null argument).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void binary_search_tree_split(binary_search_tree_t parent, binary_search_tree_t *left,
                                          binary_search_tree_t *right);
/**
 * The right child of `node`.
 *
 * Forwards to _binary_tree_get_right_child: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param node  the node
 * @return the child, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API binary_search_tree_node_t
binary_search_tree_get_right_child(binary_search_tree_node_t node);
/**
 * The left child of `node`.
 *
 * Forwards to _binary_tree_get_left_child: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param node  the node
 * @return the child, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API binary_search_tree_node_t
binary_search_tree_get_left_child(binary_search_tree_node_t node);
/**
 * The parent of `node` (null at the root).
 *
 * Forwards to _binary_tree_get_parent: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param node  the node
 * @return the parent, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API binary_search_tree_node_t binary_search_tree_get_parent(binary_search_tree_node_t node);
/**
 * The key of `node`.
 *
 * Forwards to _binary_tree_get_key: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param node  the node
 * @return the key, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *binary_search_tree_get_key(binary_search_tree_node_t node);
/**
 * The topmost ancestor of `node`.
 *
 * Forwards to _binary_tree_get_root: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param node  the node
 * @return the root, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(depth). Since: 1.0.
 */
VARDELO_API binary_search_tree_t binary_search_tree_get_root(binary_search_tree_node_t node);
/**
 * Number of nodes (0 for a null tree); leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * Forwards to _binary_tree_get_size: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param bst  the root
 * @return the size
 *
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int32_t binary_search_tree_get_size(binary_search_tree_t bst);
/**
 * Height (0 for a null tree, 1 for a lone node); leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * Forwards to _binary_tree_get_height: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param tree  the (sub)tree: its root node
 * @return the height
 *
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int32_t binary_search_tree_get_height(binary_search_tree_t tree);
/**
 * Number of ancestors of `node` (-1 for null); leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * Forwards to _binary_tree_get_depth: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param node  the node
 * @return the depth
 *
 * Cost: O(depth). Since: 1.0.
 */
VARDELO_API int32_t binary_search_tree_get_depth(binary_search_tree_node_t node);
/**
 * Whether the node has no children, as one byte.
 *
 * Forwards to _binary_tree_leaf: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param bst  the root
 * @return 1 or 0, or -1 (all bits set) when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int8_t binary_search_tree_leaf(binary_search_tree_t bst);
/**
 * Whether the node is an empty node (key and links all null), as one byte.
 *
 * Forwards to _binary_tree_is_empty: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param bst  the root
 * @return 1 or 0, or -1 (all bits set) when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int8_t binary_search_tree_empty(binary_search_tree_t bst);
/**
 * Calls `key_handler(key, context)` in preorder (node, left, right).
 *
 * Forwards to _binary_tree_preorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param tree         the (sub)tree: its root node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`); a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n), O(1) extra memory. Since: 1.0.
 */
VARDELO_API void binary_search_tree_preorder(binary_search_tree_t tree,
                                             vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, context)` in ascending key order.
 *
 * Forwards to _binary_tree_inorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param tree         the (sub)tree: its root node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`); a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n), O(1) extra memory. Since: 1.0.
 */
VARDELO_API void binary_search_tree_inorder(binary_search_tree_t tree,
                                            vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, context)` in descending key order.
 *
 * Forwards to _binary_tree_reverse_inorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param tree         the (sub)tree: its root node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`); a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n), O(1) extra memory. Since: 1.0.
 */
VARDELO_API void binary_search_tree_reverse_inorder(binary_search_tree_t tree,
                                                    vardelo_key_handler_fn key_handler,
                                                    void *context);
/**
 * Calls `key_handler(key, context)` in postorder (left, right, node).
 *
 * Forwards to _binary_tree_postorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param tree         the (sub)tree: its root node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`); a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n), O(1) extra memory. Since: 1.0.
 */
VARDELO_API void binary_search_tree_postorder(binary_search_tree_t tree,
                                              vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, context)` level by level, each level left to right.
 *
 * Forwards to _binary_tree_level_order: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param tree         the (sub)tree: its root node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`, or the work queue cannot be allocated).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void binary_search_tree_level_order(binary_search_tree_t tree,
                                                vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, level, context)` right subtree, node, left subtree, the root at level 0.
 *
 * Forwards to _binary_tree_show_indented: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param tree         the (sub)tree: its root node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`); a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n), O(1) extra memory. Since: 1.0.
 */
VARDELO_API void binary_search_tree_show_indented(binary_search_tree_t tree,
                                                  vardelo_level_handler_fn key_handler,
                                                  void *context);

/**
 * Finds the first node, in key order, whose key is not less than `key` (lower bound).
 *
 * @param bst     the root of the tree (null for an empty tree)
 * @param key     the key bounded; compared, never stored
 * @param compare the tree's order; called as compare(node's key, key, context), once per
 *                level of one descent
 * @param context handed to compare untouched
 * @return the node, or null when there is none (an empty tree included) or when refused;
 *         continue in order with binary_search_tree_next(bst, node) and binary_search_tree_prev
 * Errors: NULL_POINTER for a null compare. Finding nothing is not an error: no report,
 * no code.
 * Cost: O(height) comparisons, no allocation. Since: 1.1.
 */
VARDELO_API binary_search_tree_t binary_search_tree_lower_bound(binary_search_tree_t bst, void *key,
                                                                vardelo_compare_fn compare,
                                                                void *context);

/**
 * Finds the first node, in key order, whose key sorts after `key` (upper bound).
 *
 * @param bst     the root of the tree (null for an empty tree)
 * @param key     the key bounded; compared, never stored
 * @param compare the tree's order; called as compare(node's key, key, context), once per
 *                level of one descent
 * @param context handed to compare untouched
 * @return the node, or null when there is none (an empty tree included) or when refused;
 *         continue in order with binary_search_tree_next(bst, node) and binary_search_tree_prev
 * Errors: NULL_POINTER for a null compare. Finding nothing is not an error: no report,
 * no code.
 * Cost: O(height) comparisons, no allocation. Since: 1.1.
 */
VARDELO_API binary_search_tree_t binary_search_tree_upper_bound(binary_search_tree_t bst, void *key,
                                                                vardelo_compare_fn compare,
                                                                void *context);

/**
 * Visits the keys in ascending order, like the in-order walk, until `visitor` returns
 * non-zero.
 *
 * @param bst     the root of the tree (null for an empty tree)
 * @param visitor called as visitor(key, context) once per key until it returns non-zero
 * @param context handed to visitor untouched
 * @return 1 when the visitor stopped the walk, 0 when every key was visited (an empty tree
 *         visits nothing), -1 when refused
 * Errors: NULL_POINTER for a null visitor.
 * Cost: O(keys visited + height), no allocation, no recursion. Since: 1.1.
 */
VARDELO_API int32_t binary_search_tree_inorder_until(binary_search_tree_t bst,
                                                     vardelo_key_visitor_fn visitor, void *context);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_BINARY_SEARCH_TREE_H */
