/** vardelo AVL tree: a height-balanced binary search tree on the engine of binary_tree_common.h.
 * Each engine node holds a height record with the caller's key and the height of its subtree.
 *
 * After every insertion and removal the heights of the two subtrees of every node differ by at
 * most one, and every stored height is exact (an absent subtree has height 0). Both operations
 * walk from the place of the change up to the root, writing a trace line for each step and
 * each rotation. Insertion and removal take the address of the caller's root handle; with
 * adjust_root not 0 they move it up to the true root. With adjust_root 0 the handle stays
 * where it was, unless the removal releases the very node it names (a handle left below the
 * root); it then moves to the node that took that node's place, or to the parent of a leaf. avl_tree_new(NULL) makes an empty tree
 * that the first insertion fills.
 * @file
 */
#ifndef VARDELO_AVL_TREE_H
#define VARDELO_AVL_TREE_H

#include "binary_tree_common.h"

/**
 * @defgroup vardelo_avl_tree AVL tree
 * A height-balanced binary search tree on the engine (@ref vardelo_tree_engine).
 *
 * Each engine node holds a height record (avl_tree_node_t) with the caller's key and the height
 * of its subtree. After every insertion and removal the two subtree heights of every node differ
 * by at most one and every stored height is exact, so search, insertion and removal cost
 * O(log n). Both changes walk from the place of the change up to the root and write a trace line
 * for each step, each balance check and each rotation. The tree owns its nodes and records; keys
 * stay the caller's. The caller's comparison is carried into each operation (since 1.2), so a
 * comparison may itself use another AVL tree; walk handlers pass through a per-thread slot, so a
 * walk started inside a handler replaces the outer walk's handler.
 * Reports name `src/avl_tree` (forwarded operations: `src/binary_tree_common`).
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/** The height record an AVL node holds in place of the caller's key. Since: 1.0. */
typedef struct _avl_tree_node_t {
    /** the caller's key */
    void *key;
    int32_t height; /**< 1 for a node without children */
} _avl_tree_node_t;

/** Handle of a height record. Since: 1.0. */
typedef struct _avl_tree_node_t *avl_tree_node_t;
/** Handle of an AVL tree (its root engine node) or of one of its nodes. Since: 1.0. */
typedef struct _bt_node_t *avl_tree_t;

/** The handler of avl_tree_debug: each key with its stored height and its level. Since: 1.0. */
typedef void (*avl_tree_debug_handler_fn)(void *key, int32_t height, int32_t level, void *context);

/**
 * Creates a tree of one node holding `key`; avl_tree_new(NULL) makes an empty tree that the
 * first insertion fills.
 *
 * @param key  the first key, or null
 * @return the root (the caller's; release with avl_tree_delete), or null when out of memory
 *
 * Errors: MEMORY_ALLOCATION.
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API avl_tree_t avl_tree_new(void *key);
/**
 * Releases every node and record of the tree (not the keys), without report lines.
 *
 * @param avl  the root
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void avl_tree_delete(avl_tree_t avl);
/**
 * Releases one node and its record.
 *
 * @param avl  the node
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void avl_tree_delete_node(avl_tree_t avl);
/**
 * Inserts `key` and rebalances from its parent up to the root.
 *
 * Into an empty tree (made by avl_tree_new(NULL)) the key is stored in the root, without traces.
 * Otherwise each step up writes "[avl_tree_insert] moving from %p to it's parent %p", and balance
 * checks and rotations write their own trace lines.
 *
 * @param avl          address of the caller's root handle
 * @param key          stored as given, not null; never freed
 * @param compare      orders the caller's keys
 * @param context      handed to `compare` untouched
 * @param adjust_root  non-zero to move `*avl` up to the true root afterwards
 * @return the node now holding `key`, or null (present key: no report; refused; out of memory)
 *
 * Errors: NULL_POINTER (null `avl`, null `*avl`, null `key`, null `compare`, in this order);
 * MEMORY_ALLOCATION (the record or node cannot be had).
 * Cost: O(log n) comparisons, O(log n) trace lines. Since: 1.0.
 */
VARDELO_API avl_tree_t avl_tree_insert(avl_tree_t *avl, void *key, vardelo_compare_fn compare,
                                       void *context, int8_t adjust_root);
/**
 * Removes `key` and rebalances from the place of the removal up to the root.
 *
 * Removing the last key releases the tree and sets `*avl` to null; a null handle cannot be
 * inserted into, so start a new tree. Each step up writes "[avl_tree_remove] moving from %p to
 * it's parent %p".
 *
 * @param avl          address of the caller's root handle
 * @param key          the key to remove
 * @param compare      orders the caller's keys
 * @param context      handed to `compare` untouched
 * @param adjust_root  non-zero to move `*avl` up to the true root afterwards
 * @return 0 on success, -1 when refused
 *
 * Errors: NULL_POINTER (null `avl`, null `*avl`, null `compare`); ELEMENT_NOT_FOUND (absent key,
 * after the engine search's NULL_POINTER line: two report lines).
 * Cost: O(log n). Since: 1.0.
 */
VARDELO_API int8_t avl_tree_remove(avl_tree_t *avl, void *key, vardelo_compare_fn compare,
                                   void *context, int8_t adjust_root);
/**
 * Removes the key of the known node `node` and rebalances from the place of the removal up to
 * the root, calling no comparison: the same unlink, heights, rotations, released node and
 * record, trace lines ("[avl_tree_remove] moving from %p to it's parent %p"), report lines and
 * result as avl_tree_remove of that key. With two children `node` keeps its place and takes its
 * successor's key, and the successor's node is released.
 *
 * Removing the last key releases the tree and sets `*avl` to null.
 *
 * @param avl          address of the caller's root handle
 * @param node         a node of the tree below `*avl`
 * @param adjust_root  non-zero to move `*avl` up to the true root afterwards
 * @return 0 on success, -1 when refused
 *
 * Errors: NULL_POINTER (null `avl`, null `*avl`, null `node`); INVALID_INPUT (`node` is not
 * reached from `*avl` by its parent links, such as a node of another tree; a node hung by hand
 * under a stale parent link or one already released is not detected).
 * Cost: O(depth of `node`) to check it and O(log n) to remove; no comparison. Since: 1.2.
 */
VARDELO_API int8_t avl_tree_remove_node(avl_tree_t *avl, avl_tree_t node, int8_t adjust_root);
/**
 * The node holding a key equal to `key`.
 *
 * @param avl      the root
 * @param key      the key looked for
 * @param compare  orders the caller's keys
 * @param context  handed to `compare` untouched
 * @return the node, or null
 *
 * Errors: NULL_POINTER (null tree, null `compare`, and an absent key: one engine report line).
 * Cost: O(log n), two comparisons per level. Since: 1.0.
 */
VARDELO_API avl_tree_t avl_tree_search(avl_tree_t avl, void *key, vardelo_compare_fn compare,
                                       void *context);
/**
 * The node's height record (an avl_tree_node_t), not the caller's key.
 *
 * @param avl  the node
 * @return the record, still the tree's; null when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *avl_tree_get_key(avl_tree_t avl);
/**
 * The caller's key held by a height record.
 *
 * @param node  a height record (from avl_tree_get_key)
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null record).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *avl_tree_node_get_key(avl_tree_node_t node);
/**
 * The height stored in a height record.
 *
 * @param node  a height record (from avl_tree_get_key)
 * @return the height (1 for a node without children), or -1 when refused
 *
 * Errors: NULL_POINTER (null record).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t avl_tree_node_get_height(avl_tree_node_t node);
/**
 * The stored height of the node's subtree.
 *
 * @param avl  the node
 * @return the height, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t avl_tree_get_height(avl_tree_t avl);
/**
 * Whether the node holds no key (a tree made by avl_tree_new(NULL)).
 *
 * @param avl  the node
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int8_t avl_tree_is_empty(avl_tree_t avl);
/**
 * Whether the node has no children.
 *
 * @param avl  the node
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null node; the engine's report).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int8_t avl_tree_is_leaf(avl_tree_t avl);
/**
 * Compares two trees by shape and caller's keys, as _binary_tree_compare_trees does.
 *
 * @param avl1     first tree
 * @param avl2     second tree
 * @param compare  orders the caller's keys
 * @param context  handed to `compare` untouched
 * @return negative, zero or positive; -1 when refused
 *
 * Errors: NULL_POINTER (null `avl1`, null `avl2`, null `compare`; shapes that differ).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int8_t avl_tree_compare_trees(avl_tree_t avl1, avl_tree_t avl2,
                                          vardelo_compare_fn compare, void *context);
/**
 * The node of the greatest key.
 *
 * Forwards to _binary_search_tree_get_max: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param avl  the tree (its root) or node
 * @return the node, or null
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(height). Since: 1.0.
 */
VARDELO_API avl_tree_t avl_tree_get_max(avl_tree_t avl);
/**
 * The node of the least key.
 *
 * Forwards to _binary_search_tree_get_min: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param avl  the tree (its root) or node
 * @return the node, or null
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(height). Since: 1.0.
 */
VARDELO_API avl_tree_t avl_tree_get_min(avl_tree_t avl);
/**
 * The parent of the node (null at the root).
 *
 * Forwards to _binary_tree_get_parent: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param avl  the tree (its root) or node
 * @return the parent, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API avl_tree_t avl_tree_get_parent(avl_tree_t avl);
/**
 * The left child of the node.
 *
 * Forwards to _binary_tree_get_left_child: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param avl  the tree (its root) or node
 * @return the child, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API avl_tree_t avl_tree_get_left_child(avl_tree_t avl);
/**
 * The right child of the node.
 *
 * Forwards to _binary_tree_get_right_child: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param avl  the tree (its root) or node
 * @return the child, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API avl_tree_t avl_tree_get_right_child(avl_tree_t avl);
/**
 * The topmost ancestor of the node.
 *
 * Forwards to _binary_tree_get_root: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param avl  the tree (its root) or node
 * @return the root, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(depth). Since: 1.0.
 */
VARDELO_API avl_tree_t avl_tree_get_root(avl_tree_t avl);
/**
 * Number of ancestors of the node (-1 for null); leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * Forwards to _binary_tree_get_depth: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param avl  the tree (its root) or node
 * @return the depth
 *
 * Cost: O(depth). Since: 1.0.
 */
VARDELO_API int32_t avl_tree_get_depth(avl_tree_t avl);
/**
 * Number of nodes (0 for a null tree); leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * Forwards to _binary_tree_get_size: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param avl  the tree (its root) or node
 * @return the size
 *
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int32_t avl_tree_get_size(avl_tree_t avl);
/**
 * Calls `key_handler(key, context)` with the caller's keys in preorder (node, left, right). Not
 * re-entrant: the handler sits in a module-wide slot, so a walk started inside a handler replaces
 * the outer walk's handler.
 *
 * Forwards to _binary_tree_preorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param avl          the tree (its root) or node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`; with a null handler slot each visit is a report line);
 * a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void avl_tree_preorder(avl_tree_t avl, vardelo_key_handler_fn key_handler,
                                   void *context);
/**
 * Calls `key_handler(key, context)` with the caller's keys in ascending key order. Not re-entrant:
 * the handler sits in a module-wide slot, so a walk started inside a handler replaces the outer
 * walk's handler.
 *
 * Forwards to _binary_tree_inorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param avl          the tree (its root) or node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`; with a null handler slot each visit is a report line);
 * a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void avl_tree_inorder(avl_tree_t avl, vardelo_key_handler_fn key_handler,
                                  void *context);
/**
 * Calls `key_handler(key, context)` with the caller's keys in descending key order. Not
 * re-entrant: the handler sits in a module-wide slot, so a walk started inside a handler replaces
 * the outer walk's handler.
 *
 * Forwards to _binary_tree_reverse_inorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param avl          the tree (its root) or node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`; with a null handler slot each visit is a report line);
 * a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void avl_tree_reverse_inorder(avl_tree_t avl, vardelo_key_handler_fn key_handler,
                                          void *context);
/**
 * Calls `key_handler(key, context)` with the caller's keys in postorder (left, right, node). Not
 * re-entrant: the handler sits in a module-wide slot, so a walk started inside a handler replaces
 * the outer walk's handler.
 *
 * Forwards to _binary_tree_postorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param avl          the tree (its root) or node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`; with a null handler slot each visit is a report line);
 * a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void avl_tree_postorder(avl_tree_t avl, vardelo_key_handler_fn key_handler,
                                    void *context);
/**
 * Calls `key_handler(key, context)` with the caller's keys level by level, each level left to
 * right. Not re-entrant: the handler sits in a module-wide slot, so a walk started inside a
 * handler replaces the outer walk's handler.
 *
 * Forwards to _binary_tree_level_order: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param avl          the tree (its root) or node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`; with a null handler slot each visit is a report line).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void avl_tree_level_order(avl_tree_t avl, vardelo_key_handler_fn key_handler,
                                      void *context);
/**
 * Calls `key_handler(key, level, context)` with the caller's keys, right subtree, node, left
 * subtree, the root at level 0. Not re-entrant: the handler sits in a module-wide slot, so a walk
 * started inside a handler replaces the outer walk's handler.
 *
 * Forwards to _binary_tree_show_indented: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param avl          the tree (its root) or node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`); a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void avl_tree_show_indented(avl_tree_t avl, vardelo_level_handler_fn key_handler,
                                        void *context);
/**
 * Calls `key_handler(key, height, level, context)` right subtree, node, left subtree from level
 * 0, with each caller's key and its stored height.
 *
 * A completed walk leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * @param avl          the root
 * @param key_handler  called once per node
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null `key_handler` at a present node).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void avl_tree_debug(avl_tree_t avl, avl_tree_debug_handler_fn key_handler,
                                void *context);

/**
 * Finds the first node, in key order, whose key is not less than `key` (lower bound).
 *
 * @param avl     the root of the tree (null for an empty tree)
 * @param key     the key bounded; compared, never stored
 * @param compare the tree's order; called as compare(node's key, key, context), once per
 *                level of one descent
 * @param context handed to compare untouched
 * @return the node, or null when there is none (an empty tree included) or when refused;
 *         continue in order with _binary_search_tree_next(avl, node) and
 *         _binary_search_tree_prev
 * Errors: NULL_POINTER for a null compare. Finding nothing is not an error: no report,
 * no code.
 * Cost: O(log n) comparisons, no allocation. Since: 1.1.
 */
VARDELO_API avl_tree_t avl_tree_lower_bound(avl_tree_t avl, void *key, vardelo_compare_fn compare,
                                            void *context);

/**
 * Finds the first node, in key order, whose key sorts after `key` (upper bound).
 *
 * @param avl     the root of the tree (null for an empty tree)
 * @param key     the key bounded; compared, never stored
 * @param compare the tree's order; called as compare(node's key, key, context), once per
 *                level of one descent
 * @param context handed to compare untouched
 * @return the node, or null when there is none (an empty tree included) or when refused;
 *         continue in order with _binary_search_tree_next(avl, node) and
 *         _binary_search_tree_prev
 * Errors: NULL_POINTER for a null compare. Finding nothing is not an error: no report,
 * no code.
 * Cost: O(log n) comparisons, no allocation. Since: 1.1.
 */
VARDELO_API avl_tree_t avl_tree_upper_bound(avl_tree_t avl, void *key, vardelo_compare_fn compare,
                                            void *context);

/**
 * Visits the keys in ascending order, like the in-order walk, until `visitor` returns
 * non-zero. The visitor receives the caller's keys directly: no module slot is used, so walks may
 * nest.
 *
 * @param avl     the root of the tree (null for an empty tree)
 * @param visitor called as visitor(key, context) once per key until it returns non-zero
 * @param context handed to visitor untouched
 * @return 1 when the visitor stopped the walk, 0 when every key was visited (an empty tree
 *         visits nothing), -1 when refused
 * Errors: NULL_POINTER for a null visitor.
 * Cost: O(keys visited + height), no allocation, no recursion. Since: 1.1.
 */
VARDELO_API int32_t avl_tree_inorder_until(avl_tree_t avl, vardelo_key_visitor_fn visitor,
                                           void *context);

/**
 * Writes the AVL tree to `stream` as a Graphviz DOT digraph (render with `dot -Tsvg`):
 * each node labelled with its key and, on a second line, its height (h=...). An arrow goes
 * from each node to each child, left before right.
 *
 * @param avl       the root (null: an empty digraph)
 * @param stream    a FILE * open for writing; not closed or flushed
 * @param key_label formats the caller's key of a node; null labels it with the key's address
 * @param context   handed to the formatter untouched
 * @return 0 when the whole graph was written, -1 when refused or when writing failed
 * Errors: NULL_POINTER for a null stream; MEMORY_ALLOCATION when the block for a long label
 * cannot be had (that label is left short, the rest is written); INVALID_INPUT when the stream
 * is in error afterwards. Labels of any text are valid DOT: quotes, backslashes and line ends
 * are escaped.
 * Cost: O(n) and one block per label longer than 255 bytes; no recursion per level. Since: 1.1.
 */
VARDELO_API int32_t avl_tree_write_dot(avl_tree_t avl, void *stream, vardelo_dot_label_fn key_label,
                                       void *context);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_AVL_TREE_H */
