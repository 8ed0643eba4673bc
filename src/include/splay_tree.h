/** vardelo splay tree: a self-adjusting binary search tree on the engine of
 * binary_tree_common.h. Insertion and removal first splay the tree around the key (top-down),
 * bringing the node with that key, or the last node met on the way to it, to the root; they
 * return the new root, which the caller keeps as its handle. Search does not restructure.
 * Keys are stored in the engine nodes directly and the module keeps no state, so its
 * operations may nest inside callbacks. Every parent link names the node's actual parent and
 * the root's parent is null after every operation.
 * @file
 */
#ifndef VARDELO_SPLAY_TREE_H
#define VARDELO_SPLAY_TREE_H

#include "binary_tree_common.h"

/**
 * @defgroup vardelo_splay_tree Splay tree
 * A self-adjusting binary search tree on the engine (@ref vardelo_tree_engine).
 *
 * Insertion and removal first splay the tree top-down around the key, bringing the node with that
 * key, or the last node met on the way to it, to the root; they return the new root, which the
 * caller keeps as its handle. Search does not restructure. Keys are stored in the engine nodes
 * directly and the module keeps no state, so its operations may nest inside callbacks. Every
 * parent link names the node's actual parent and the root's parent is null after every
 * operation. Insertion and removal cost O(log n) amortised, O(n) worst. Nodes belong to the tree,
 * keys to the caller. Reports name `src/splay_tree` (forwarded operations:
 * `src/binary_tree_common`).
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/** Handle of a splay tree (its root engine node) or of one of its nodes. Since: 1.0. */
typedef struct _bt_node_t *splay_tree_t;

/**
 * Creates a tree of one node holding `key`.
 *
 * @param key  the first key
 * @return the root (the caller's; release with splay_tree_delete), or null when out of memory
 *
 * Errors: MEMORY_ALLOCATION.
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API splay_tree_t splay_tree_new(void *key);
/**
 * Splays the tree around `key` and, when absent, makes it the new root.
 *
 * @param _splay_tree  the root; a null tree gives a tree of one node
 * @param key          stored as given; never freed
 * @param compare      orders keys
 * @param context      handed to `compare` untouched
 * @return the new root (a present key is left splayed to the root, nothing inserted), or null
 *         when refused
 *
 * Errors: NULL_POINTER (null `compare`); MEMORY_ALLOCATION (the node cannot be allocated).
 * Cost: O(log n) amortised. Since: 1.0.
 */
VARDELO_API splay_tree_t splay_tree_insert(splay_tree_t _splay_tree, void *key,
                                           vardelo_compare_fn compare, void *context);
/**
 * Splays the tree around `key` and, when present, removes and releases its node.
 *
 * An absent key is not an error: the splayed tree is returned without a report.
 *
 * @param _splay_tree  the root
 * @param key          the key to remove
 * @param compare      orders keys
 * @param context      handed to `compare` untouched
 * @return the new root (null when the tree became empty), or null when refused
 *
 * Errors: NULL_POINTER (null tree, null `compare`).
 * Cost: O(log n) amortised. Since: 1.0.
 */
VARDELO_API splay_tree_t splay_tree_remove(splay_tree_t _splay_tree, void *key,
                                           vardelo_compare_fn compare, void *context);
/**
 * Removes and releases the known node `node`, calling no comparison: the same two splays, node
 * moves, release, report lines and result as splay_tree_remove of its key. The path from the
 * root to `node` is read from the parent links and stands in for the comparisons; the splays
 * then rotate and relink exactly as the removal by key does.
 *
 * @param _splay_tree  the root
 * @param node         a node of the tree below `_splay_tree`
 * @return the new root (null when the tree became empty), or null when refused (the tree is
 *         then unchanged and its root stays `_splay_tree`)
 *
 * Errors: NULL_POINTER (null tree, null `node`); INVALID_INPUT (`node` is not reached from
 * `_splay_tree` by its parent links, such as a node of another tree; a node hung by hand under
 * a stale parent link or one already released is not detected).
 * Cost: O(depth of `node`) to check it and O(log n) amortised to remove; no comparison.
 * Since: 1.2.
 */
VARDELO_API splay_tree_t splay_tree_remove_node(splay_tree_t _splay_tree, splay_tree_t node);
/**
 * The node holding a key equal to `key`; the tree is not restructured.
 *
 * Forwards to _binary_search_tree_search: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param splay_tree  the tree (its root) or node
 * @param key         the key (stored as given; never freed)
 * @param compare     orders keys
 * @param context     handed to the callbacks untouched
 * @return the node, or null
 *
 * Errors: NULL_POINTER (null tree, null `compare`, and an absent key: one report line).
 * Cost: O(height), two comparisons per level. Since: 1.0.
 */
VARDELO_API splay_tree_t splay_tree_search(splay_tree_t splay_tree, void *key,
                                           vardelo_compare_fn compare, void *context);
/**
 * The node's key.
 *
 * @param splay_tree  the node
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *splay_tree_get_key(splay_tree_t splay_tree);
/**
 * Whether the node has no key, parent or children.
 *
 * A null handle writes four NULL_POINTER report lines (parent, both children and key are asked
 * of it) and gives 1.
 *
 * @param splay_tree  the node
 * @return 1 or 0
 *
 * Errors: NULL_POINTER (null handle, see above).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t splay_tree_is_empty(splay_tree_t splay_tree);
/**
 * Releases one node (not its key).
 *
 * @param splay_tree  the node
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void splay_tree_delete_node(splay_tree_t splay_tree);
/**
 * Releases every node of the tree (not the keys).
 *
 * Children are released before parents, without recursion. Like the engine's release it writes
 * a report line for every empty child link reached, naming `src/splay_tree`.
 *
 * @param splay_tree  the tree (its root) or node
 *
 * Errors: NULL_POINTER: one report line per empty child link reached, n + 1 in all.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void splay_tree_delete(splay_tree_t splay_tree);
/**
 * The node of the greatest key.
 *
 * Forwards to _binary_search_tree_get_max: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param splay_tree  the tree (its root) or node
 * @return the node, or null
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(height). Since: 1.0.
 */
VARDELO_API splay_tree_t splay_tree_get_max(splay_tree_t splay_tree);
/**
 * The node of the least key.
 *
 * Forwards to _binary_search_tree_get_min: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param splay_tree  the tree (its root) or node
 * @return the node, or null
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(height). Since: 1.0.
 */
VARDELO_API splay_tree_t splay_tree_get_min(splay_tree_t splay_tree);
/**
 * The parent of the node (null at the root).
 *
 * Forwards to _binary_tree_get_parent: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param splay_tree  the tree (its root) or node
 * @return the parent, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API splay_tree_t splay_tree_get_parent(splay_tree_t splay_tree);
/**
 * The left child of the node.
 *
 * Forwards to _binary_tree_get_left_child: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param splay_tree  the tree (its root) or node
 * @return the child, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API splay_tree_t splay_tree_get_left_child(splay_tree_t splay_tree);
/**
 * The right child of the node.
 *
 * Forwards to _binary_tree_get_right_child: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param splay_tree  the tree (its root) or node
 * @return the child, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API splay_tree_t splay_tree_get_right_child(splay_tree_t splay_tree);
/**
 * The topmost ancestor of the node.
 *
 * Forwards to _binary_tree_get_root: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param splay_tree  the tree (its root) or node
 * @return the root, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(depth). Since: 1.0.
 */
VARDELO_API splay_tree_t splay_tree_get_root(splay_tree_t splay_tree);
/**
 * Number of ancestors of the node (-1 for null); leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * Forwards to _binary_tree_get_depth: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param splay_tree  the tree (its root) or node
 * @return the depth
 *
 * Cost: O(depth). Since: 1.0.
 */
VARDELO_API int32_t splay_tree_get_depth(splay_tree_t splay_tree);
/**
 * Height of the subtree (0 for a null tree); leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * Forwards to _binary_tree_get_height: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param splay_tree  the tree (its root) or node
 * @return the height
 *
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int32_t splay_tree_get_height(splay_tree_t splay_tree);
/**
 * Number of nodes (0 for a null tree); leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * Forwards to _binary_tree_get_size: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param splay_tree  the tree (its root) or node
 * @return the size
 *
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int32_t splay_tree_get_size(splay_tree_t splay_tree);
/**
 * Whether the node has no children.
 *
 * Forwards to _binary_tree_leaf: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param splay_tree  the tree (its root) or node
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t splay_tree_is_leaf(splay_tree_t splay_tree);
/**
 * Compares two trees by shape and keys (left subtrees, root keys, right subtrees).
 *
 * Forwards to _binary_tree_compare_trees: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param splay_tree1  first tree
 * @param splay_tree2  second tree
 * @param compare      orders keys
 * @param context      handed to the callbacks untouched
 * @return negative, zero or positive
 *
 * Errors: NULL_POINTER (null `compare`; a report line per place where the shapes differ).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int32_t splay_tree_compare_trees(splay_tree_t splay_tree1, splay_tree_t splay_tree2,
                                             vardelo_compare_fn compare, void *context);
/**
 * Calls `key_handler(key, context)` with the caller's keys in preorder (node, left, right). The
 * keys are stored directly, so walks may nest.
 *
 * Forwards to _binary_tree_preorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param splay_tree   the tree (its root) or node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`; with a null handler slot each visit is a report line);
 * a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void splay_tree_preorder(splay_tree_t splay_tree, vardelo_key_handler_fn key_handler,
                                     void *context);
/**
 * Calls `key_handler(key, context)` with the caller's keys in ascending key order. The keys are
 * stored directly, so walks may nest.
 *
 * Forwards to _binary_tree_inorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param splay_tree   the tree (its root) or node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`; with a null handler slot each visit is a report line);
 * a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void splay_tree_inorder(splay_tree_t splay_tree, vardelo_key_handler_fn key_handler,
                                    void *context);
/**
 * Calls `key_handler(key, context)` with the caller's keys in descending key order. The keys are
 * stored directly, so walks may nest.
 *
 * Forwards to _binary_tree_reverse_inorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param splay_tree   the tree (its root) or node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`; with a null handler slot each visit is a report line);
 * a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void splay_tree_reverse_inorder(splay_tree_t splay_tree,
                                            vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, context)` with the caller's keys in postorder (left, right, node). The
 * keys are stored directly, so walks may nest.
 *
 * Forwards to _binary_tree_postorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param splay_tree   the tree (its root) or node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`; with a null handler slot each visit is a report line);
 * a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void splay_tree_postorder(splay_tree_t splay_tree, vardelo_key_handler_fn key_handler,
                                      void *context);
/**
 * Calls `key_handler(key, context)` with the caller's keys level by level, each level left to
 * right. The keys are stored directly, so walks may nest.
 *
 * Forwards to _binary_tree_level_order: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param splay_tree   the tree (its root) or node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`; with a null handler slot each visit is a report line).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void splay_tree_level_order(splay_tree_t splay_tree, vardelo_key_handler_fn key_handler,
                                        void *context);
/**
 * Calls `key_handler(key, level, context)` with the caller's keys, right subtree, node, left
 * subtree, the root at level 0. The keys are stored directly, so walks may nest.
 *
 * Forwards to _binary_tree_show_indented: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param splay_tree   the tree (its root) or node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`); a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void splay_tree_show_indented(splay_tree_t splay_tree,
                                          vardelo_level_handler_fn key_handler, void *context);

/**
 * Finds the first node, in key order, whose key is not less than `key` (lower bound).
 *
 * @param tree    the root of the tree (null for an empty tree)
 * @param key     the key bounded; compared, never stored
 * @param compare the tree's order; called as compare(node's key, key, context), once per
 *                level of one descent
 * @param context handed to compare untouched
 * @return the node, or null when there is none (an empty tree included) or when refused;
 *         continue in order with _binary_search_tree_next(tree, node) and
 *         _binary_search_tree_prev
 * Errors: NULL_POINTER for a null compare. Finding nothing is not an error: no report,
 * no code.
 * Cost: O(height) comparisons: a bound does not splay, so the tree and its root
 *       stay as they were (a caller that wants the node at the root splays it with a search-
 *       and-insert of its own), no allocation. Since: 1.1.
 */
VARDELO_API splay_tree_t splay_tree_lower_bound(splay_tree_t tree, void *key,
                                                vardelo_compare_fn compare, void *context);

/**
 * Finds the first node, in key order, whose key sorts after `key` (upper bound).
 *
 * @param tree    the root of the tree (null for an empty tree)
 * @param key     the key bounded; compared, never stored
 * @param compare the tree's order; called as compare(node's key, key, context), once per
 *                level of one descent
 * @param context handed to compare untouched
 * @return the node, or null when there is none (an empty tree included) or when refused;
 *         continue in order with _binary_search_tree_next(tree, node) and
 *         _binary_search_tree_prev
 * Errors: NULL_POINTER for a null compare. Finding nothing is not an error: no report,
 * no code.
 * Cost: O(height) comparisons: a bound does not splay, so the tree and its root
 *       stay as they were (a caller that wants the node at the root splays it with a search-
 *       and-insert of its own), no allocation. Since: 1.1.
 */
VARDELO_API splay_tree_t splay_tree_upper_bound(splay_tree_t tree, void *key,
                                                vardelo_compare_fn compare, void *context);

/**
 * Visits the keys in ascending order, like the in-order walk, until `visitor` returns
 * non-zero.
 *
 * @param tree    the root of the tree (null for an empty tree)
 * @param visitor called as visitor(key, context) once per key until it returns non-zero
 * @param context handed to visitor untouched
 * @return 1 when the visitor stopped the walk, 0 when every key was visited (an empty tree
 *         visits nothing), -1 when refused
 * Errors: NULL_POINTER for a null visitor.
 * Cost: O(keys visited + height), no allocation, no recursion. Since: 1.1.
 */
VARDELO_API int32_t splay_tree_inorder_until(splay_tree_t tree, vardelo_key_visitor_fn visitor,
                                             void *context);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_SPLAY_TREE_H */
