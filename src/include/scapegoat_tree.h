/** vardelo scapegoat tree: a weight-balanced binary search tree on the engine of
 * binary_tree_common.h, held in a record with its root, its balance factor alpha (0.5 to 1.0)
 * and its size. After each insertion the walk from the new node to the root rotates wherever
 * one child's subtree holds more than alpha of its parent's subtree; removal does not
 * rebalance. Keys are stored in the engine nodes directly; the module keeps no state.
 * @file
 */
#ifndef VARDELO_SCAPEGOAT_TREE_H
#define VARDELO_SCAPEGOAT_TREE_H

#include "binary_tree_common.h"

/**
 * @defgroup vardelo_scapegoat_tree Scapegoat tree
 * A weight-balanced binary search tree on the engine (@ref vardelo_tree_engine), held in a record
 * with its root, its balance factor alpha (0.5 to 1.0) and its size.
 *
 * After each insertion the walk from the new node up to the root rotates wherever one child's
 * subtree holds more than alpha of its parent's subtree; removal does not rebalance. Keys are
 * stored in the engine nodes directly; the module keeps no state. The record owns its nodes;
 * keys stay the caller's. Reports name `src/scapegoat` (forwarded operations:
 * `src/binary_tree_common`).
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/** Handle of a node of a scapegoat tree (an engine node). Since: 1.0. */
typedef struct _bt_node_t *scapegoat_node_t;

/** The scapegoat tree record; callers may read its fields. Since: 1.0. */
typedef struct _scapegoat_tree_t {
    scapegoat_node_t root; /**< null when the tree is empty */
    /** the balance factor, 0.5 to 1.0 */
    double alpha;
    /** number of keys */
    int32_t size;
    int32_t max_size; /**< 0 from creation */
} _scapegoat_tree_t;

/** Handle of a scapegoat tree. Since: 1.0. */
typedef struct _scapegoat_tree_t *scapegoat_tree_t;

/**
 * Creates an empty tree with balance factor `alpha`.
 *
 * @param alpha  0.5 (strictest) to 1.0 (no rebalancing)
 * @return the tree (the caller's; release with scapegoat_tree_delete), or null when refused
 *
 * Errors: INVALID_INPUT (`alpha` below 0.5 or above 1.0); NULL_POINTER (the record cannot be
 * allocated).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API scapegoat_tree_t scapegoat_tree_new(double alpha);
/**
 * Releases every node and the record (not the keys).
 *
 * A non-empty tree's release writes the engine's report lines, one NULL_POINTER line per empty
 * child link reached.
 *
 * @param scapegoat  the tree; invalid afterwards
 *
 * Errors: NULL_POINTER (null tree; see above).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void scapegoat_tree_delete(scapegoat_tree_t scapegoat);
/**
 * Inserts `key` and rotates on the way up wherever a subtree outweighs alpha of its parent's.
 *
 * @param scapegoat  the tree
 * @param key        stored as given; never freed
 * @param compare    orders keys (not called for the first key)
 * @param context    handed to `compare` untouched
 * @return the new node, or null (present key: no report; refused; out of memory)
 *
 * Errors: NULL_POINTER (null tree; the engine's null `compare` or allocation failure);
 * MEMORY_ALLOCATION.
 * Cost: O(height) comparisons plus the rotations on the path. Since: 1.0.
 */
VARDELO_API scapegoat_node_t scapegoat_tree_insert(scapegoat_tree_t scapegoat, void *key,
                                                   vardelo_compare_fn compare, void *context);
/**
 * Removes `key` and releases its node; the tree is not rebalanced.
 *
 * @param scapegoat  the tree
 * @param key        the key to remove
 * @param compare    orders keys
 * @param context    handed to `compare` untouched
 * @return the node that moved up into the unlinked node's place, or null
 *
 * Errors: NULL_POINTER (null tree; the engine's null `compare`); EMPTY (empty tree). An absent
 * key writes three report lines (the search's NULL_POINTER, ELEMENT_NOT_FOUND, then NULL_POINTER
 * for the node not released) and leaves `vardelo_errno` at NULL_POINTER.
 * Cost: O(height). Since: 1.0.
 */
VARDELO_API scapegoat_node_t scapegoat_tree_remove(scapegoat_tree_t scapegoat, void *key,
                                                   vardelo_compare_fn compare, void *context);
/**
 * Removes the key of the known node `node` and releases the unlinked node, calling no
 * comparison: the same unlink, count, released node, report lines and result as
 * scapegoat_tree_remove of that key; the tree is not rebalanced. With two children `node` keeps
 * its place and takes its successor's key, and the successor's node is released.
 *
 * @param scapegoat  the tree
 * @param node       a node of the tree
 * @return the node that moved up into the unlinked node's place: null when that was a leaf, when
 *         the tree became empty, and when refused
 *
 * Errors: NULL_POINTER (null tree, null `node`); EMPTY (empty tree); INVALID_INPUT (`node` is
 * not reached from the tree's root by its parent links, such as a node of another tree; a node
 * hung by hand under a stale parent link or one already released is not detected).
 * Cost: O(depth of `node`); no comparison. Since: 1.2.
 */
VARDELO_API scapegoat_node_t scapegoat_tree_remove_node(scapegoat_tree_t scapegoat,
                                                        scapegoat_node_t node);
/**
 * The node holding a key equal to `key`.
 *
 * @param scapegoat  the tree
 * @param key        the key looked for
 * @param compare    orders keys
 * @param context    handed to `compare` untouched
 * @return the node, or null
 *
 * Errors: NULL_POINTER (null tree; the engine's: empty tree, null `compare`, absent key).
 * Cost: O(height). Since: 1.0.
 */
VARDELO_API scapegoat_node_t scapegoat_tree_search(scapegoat_tree_t scapegoat, void *key,
                                                   vardelo_compare_fn compare, void *context);
/**
 * The root node (null when the tree is empty).
 *
 * @param scapegoat  the tree
 * @return the root, or null
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API scapegoat_node_t scapegoat_tree_get_root(scapegoat_tree_t scapegoat);
/**
 * The balance factor.
 *
 * @param scapegoat  the tree
 * @return alpha, or -1.0 when refused
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API double scapegoat_tree_get_alpha(scapegoat_tree_t scapegoat);
/**
 * Number of keys.
 *
 * @param scapegoat  the tree
 * @return the size, or -1 when refused
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t scapegoat_tree_get_size(scapegoat_tree_t scapegoat);
/**
 * Whether the tree holds no key.
 *
 * @param scapegoat  the tree
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t scapegoat_tree_is_empty(scapegoat_tree_t scapegoat);
/**
 * Height of the tree (0 when empty).
 *
 * @param scapegoat  the tree
 * @return the height, or -1 when refused
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int32_t scapegoat_tree_get_height(scapegoat_tree_t scapegoat);
/**
 * The node of the greatest key.
 *
 * @param scapegoat  the tree
 * @return the node, or null when refused
 *
 * Errors: NULL_POINTER (null tree); EMPTY (empty tree).
 * Cost: O(height). Since: 1.0.
 */
VARDELO_API scapegoat_node_t scapegoat_tree_get_max(scapegoat_tree_t scapegoat);
/**
 * The node of the least key.
 *
 * @param scapegoat  the tree
 * @return the node, or null when refused
 *
 * Errors: NULL_POINTER (null tree); EMPTY (empty tree).
 * Cost: O(height). Since: 1.0.
 */
VARDELO_API scapegoat_node_t scapegoat_tree_get_min(scapegoat_tree_t scapegoat);
/**
 * Compares two trees by shape and keys, as _binary_tree_compare_trees does on their roots.
 *
 * @param scapegoat1  first tree
 * @param scapegoat2  second tree
 * @param compare     orders keys
 * @param context     handed to `compare` untouched
 * @return negative, zero or positive; -1 when refused
 *
 * Errors: NULL_POINTER (null `scapegoat1`, null `scapegoat2`; the engine's).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int32_t scapegoat_tree_compare_trees(scapegoat_tree_t scapegoat1,
                                                 scapegoat_tree_t scapegoat2,
                                                 vardelo_compare_fn compare, void *context);
/**
 * Calls `key_handler(key, context)` in preorder (node, left, right).
 *
 * Forwards to _binary_tree_preorder on the root: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param scapegoat    the tree record (or, for node operations, the node)
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null tree, null `key_handler`); EMPTY (empty tree).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void scapegoat_tree_preorder(scapegoat_tree_t scapegoat,
                                         vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, context)` in ascending key order.
 *
 * Forwards to _binary_tree_inorder on the root: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param scapegoat    the tree record (or, for node operations, the node)
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null tree, null `key_handler`); EMPTY (empty tree).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void scapegoat_tree_inorder(scapegoat_tree_t scapegoat,
                                        vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, context)` in descending key order.
 *
 * Forwards to _binary_tree_reverse_inorder on the root: the same checks, codes and report lines
 * (naming
 * `src/binary_tree_common`).
 *
 * @param scapegoat    the tree record (or, for node operations, the node)
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null tree, null `key_handler`); EMPTY (empty tree).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void scapegoat_tree_reverse_inorder(scapegoat_tree_t scapegoat,
                                                vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, context)` in postorder (left, right, node).
 *
 * Forwards to _binary_tree_postorder on the root: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param scapegoat    the tree record (or, for node operations, the node)
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null tree, null `key_handler`); EMPTY (empty tree).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void scapegoat_tree_postorder(scapegoat_tree_t scapegoat,
                                          vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, context)` level by level, each level left to right.
 *
 * Forwards to _binary_tree_level_order on the root: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param scapegoat    the tree record (or, for node operations, the node)
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null tree, null `key_handler`); EMPTY (empty tree).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void scapegoat_tree_level_order(scapegoat_tree_t scapegoat,
                                            vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, level, context)` right subtree, node, left subtree, the root at level 0.
 *
 * Forwards to _binary_tree_show_indented on the root: the same checks, codes and report lines
 * (naming
 * `src/binary_tree_common`).
 *
 * @param scapegoat    the tree record (or, for node operations, the node)
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null tree, null `key_handler`); EMPTY (empty tree).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void scapegoat_tree_show_indented(scapegoat_tree_t scapegoat,
                                              vardelo_level_handler_fn key_handler, void *context);

/**
 * The key of the node.
 *
 * Forwards to _binary_tree_get_key: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param scapegoat  the tree record (or, for node operations, the node)
 * @return the key, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *scapegoat_tree_get_key(scapegoat_node_t scapegoat);
/**
 * The parent of the node (null at the root).
 *
 * Forwards to _binary_tree_get_parent: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param scapegoat  the tree record (or, for node operations, the node)
 * @return the parent, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API scapegoat_node_t scapegoat_tree_get_parent(scapegoat_node_t scapegoat);
/**
 * The left child of the node.
 *
 * Forwards to _binary_tree_get_left_child: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param scapegoat  the tree record (or, for node operations, the node)
 * @return the child, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API scapegoat_node_t scapegoat_tree_get_left_child(scapegoat_node_t scapegoat);
/**
 * The right child of the node.
 *
 * Forwards to _binary_tree_get_right_child: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param scapegoat  the tree record (or, for node operations, the node)
 * @return the child, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API scapegoat_node_t scapegoat_tree_get_right_child(scapegoat_node_t scapegoat);
/**
 * The topmost ancestor of the node.
 *
 * Forwards to _binary_tree_get_root: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param scapegoat  the tree record (or, for node operations, the node)
 * @return the root, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(depth). Since: 1.0.
 */
VARDELO_API scapegoat_node_t scapegoat_tree_get_node_root(scapegoat_node_t scapegoat);
/**
 * Number of ancestors of the node (-1 for null); leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * Forwards to _binary_tree_get_depth: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param scapegoat  the tree record (or, for node operations, the node)
 * @return the depth
 *
 * Cost: O(depth). Since: 1.0.
 */
VARDELO_API int32_t scapegoat_tree_get_depth(scapegoat_node_t scapegoat);
/**
 * Height of the node's subtree (0 for null); leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * Forwards to _binary_tree_get_height: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param scapegoat  the tree record (or, for node operations, the node)
 * @return the height
 *
 * Cost: O(subtree size). Since: 1.0.
 */
VARDELO_API int32_t scapegoat_tree_get_node_height(scapegoat_node_t scapegoat);
/**
 * Whether the node has no children.
 *
 * Forwards to _binary_tree_leaf: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param scapegoat  the tree record (or, for node operations, the node)
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t scapegoat_tree_is_leaf(scapegoat_node_t scapegoat);
/**
 * Releases one node (not its key); its neighbours' links are not touched.
 *
 * Forwards to _binary_tree_delete_node: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param scapegoat  the tree record (or, for node operations, the node)
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void scapegoat_tree_delete_node(scapegoat_node_t scapegoat);

/**
 * Finds the first node, in key order, whose key is not less than `key` (lower bound).
 *
 * @param scapegoat the tree's record
 * @param key       the key bounded; compared, never stored
 * @param compare   the tree's order; called as compare(node's key, key, context), once per
 *                  level of one descent
 * @param context   handed to compare untouched
 * @return the node, or null when there is none (an empty tree included) or when refused;
 *         continue in order with _binary_search_tree_next(scapegoat->root, node) and
 *         _binary_search_tree_prev
 * Errors: NULL_POINTER for a null tree or compare. Finding nothing is not an error.
 * Cost: O(log n) comparisons (the tree's height is logarithmic), no allocation. Since: 1.1.
 */
VARDELO_API scapegoat_node_t scapegoat_tree_lower_bound(scapegoat_tree_t scapegoat, void *key,
                                                        vardelo_compare_fn compare, void *context);

/**
 * Finds the first node, in key order, whose key sorts after `key` (upper bound).
 *
 * @param scapegoat the tree's record
 * @param key       the key bounded; compared, never stored
 * @param compare   the tree's order; called as compare(node's key, key, context), once per
 *                  level of one descent
 * @param context   handed to compare untouched
 * @return the node, or null when there is none (an empty tree included) or when refused;
 *         continue in order with _binary_search_tree_next(scapegoat->root, node) and
 *         _binary_search_tree_prev
 * Errors: NULL_POINTER for a null tree or compare. Finding nothing is not an error.
 * Cost: O(log n) comparisons (the tree's height is logarithmic), no allocation. Since: 1.1.
 */
VARDELO_API scapegoat_node_t scapegoat_tree_upper_bound(scapegoat_tree_t scapegoat, void *key,
                                                        vardelo_compare_fn compare, void *context);

/**
 * Visits the keys in ascending order until `visitor` returns non-zero.
 *
 * @param scapegoat the tree's record
 * @param visitor   called as visitor(key, context) once per key until it returns non-zero
 * @param context   handed to visitor untouched
 * @return 1 when the visitor stopped the walk, 0 when every key was visited, -1 when refused
 * Errors: NULL_POINTER for a null tree or visitor.
 * Cost: O(keys visited + height), no allocation, no recursion. Since: 1.1.
 */
VARDELO_API int32_t scapegoat_tree_inorder_until(scapegoat_tree_t scapegoat,
                                                 vardelo_key_visitor_fn visitor, void *context);

/**
 * Writes the scapegoat tree to `stream` as a Graphviz DOT digraph (render with `dot -Tsvg`),
 * each node labelled with its key and an arrow to each child, left before right.
 *
 * @param scapegoat the tree's record
 * @param stream    a FILE * open for writing; not closed or flushed
 * @param key_label formats a key; null labels it with the key's address
 * @param context   handed to the formatter untouched
 * @return 0 when the whole graph was written, -1 when refused or when writing failed
 * Errors: NULL_POINTER for a null stream or a null tree; MEMORY_ALLOCATION when the block for a
 * long label cannot be had (that label is left short, the rest is written); INVALID_INPUT when the
 * stream is in error afterwards. Labels of any text are valid DOT: quotes, backslashes and line
 * ends are escaped. Cost: O(n) and one block per label longer than 255 bytes; no recursion per
 * level. Since: 1.1.
 */
VARDELO_API int32_t scapegoat_tree_write_dot(scapegoat_tree_t scapegoat, void *stream,
                                             vardelo_dot_label_fn key_label, void *context);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_SCAPEGOAT_TREE_H */
