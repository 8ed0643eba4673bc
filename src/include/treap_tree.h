/** vardelo treap: a randomised binary search tree on the engine of binary_tree_common.h. Each
 * engine node holds a priority record with the caller's key and a priority drawn once, from 1
 * to 10000, when the key enters; the tree is in search order by key and in heap order by
 * priority (no node has a child with a smaller priority), the smallest priority at the root.
 * Insertion and removal take the address of the caller's root handle; with adjust_root not 0
 * they move it up to the true root after their rotations. With adjust_root 0 the handle stays
 * where it was, unless the removal releases the very node it names (a handle left below the
 * root); it then moves to the node that took that node's place, or to the parent of a leaf.
 * @file
 */
#ifndef VARDELO_TREAP_TREE_H
#define VARDELO_TREAP_TREE_H

#include "binary_tree_common.h"

/**
 * @defgroup vardelo_treap Treap
 * A randomised binary search tree on the engine (@ref vardelo_tree_engine).
 *
 * Each engine node holds a priority record with the caller's key and a priority drawn once from
 * _rand(), 1 to 10000, when the key enters (the library never seeds the generator). The tree is
 * in search order by key and in heap order by priority, the smallest priority at the root, so its
 * expected height is O(log n). The tree owns its nodes and records; keys stay the caller's.
 * The caller's comparison is carried into each operation (since 1.2), so a comparison may itself
 * use another treap; walk handlers pass through a per-thread slot, so a walk started inside a
 * handler replaces the outer walk's handler. Reports name
 * `src/treap_tree` (forwarded operations: `src/binary_tree_common`).
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/** The priority record a treap node holds in place of the caller's key. Since: 1.0. */
typedef struct _treap_node_t {
    /** the caller's key */
    void *key;
    uint32_t priority; /**< 1 to 10000 */
} _treap_node_t;

/** Handle of a priority record. Since: 1.0. */
typedef struct _treap_node_t *treap_node_t;
/** A second name of treap_node_t. Since: 1.0. */
typedef struct _treap_node_t *treap_node;
/** Handle of a treap (its root engine node) or of one of its nodes. Since: 1.0. */
typedef struct _bt_node_t *treap_tree_t;

/**
 * Creates a treap of one node holding the first key.
 *
 * @param key  the first key
 * @return the root (the caller's; release with treap_tree_delete), or null when out of memory
 *
 * Errors: MEMORY_ALLOCATION.
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API treap_tree_t treap_tree_new(void *key);
/**
 * Inserts `key` with a fresh random priority and rotates it up into heap order.
 *
 * @param treap        address of the caller's root handle
 * @param key          stored as given; never freed
 * @param compare      orders the caller's keys
 * @param context      handed to `compare` untouched
 * @param adjust_root  non-zero to move `*treap` to the true root after rotations
 * @return the new node, or null (present key: no code; refused; out of memory)
 *
 * Errors: INVALID_INPUT (null `compare`, checked first); NULL_POINTER (null handle address or
 * tree); MEMORY_ALLOCATION.
 * Cost: O(log n) expected. Since: 1.0.
 */
VARDELO_API treap_tree_t treap_tree_insert(treap_tree_t *treap, void *key,
                                           vardelo_compare_fn compare, void *context,
                                           int8_t adjust_root);
/**
 * Removes `key`, releasing the unlinked node and its record.
 *
 * @param treap        address of the caller's root handle; set to null when the tree empties
 * @param key          the key to remove
 * @param compare      orders the caller's keys
 * @param context      handed to `compare` untouched
 * @param adjust_root  non-zero to move `*treap` to the true root after rotations
 * @return the node that moved up into the unlinked node's place: null when that was a leaf, when
 *         the tree became empty, and when refused
 *
 * Errors: NULL_POINTER (null `treap`, null `*treap`, null `compare`); ELEMENT_NOT_FOUND (absent
 * key, after the engine search's NULL_POINTER line).
 * Cost: O(log n) expected. Since: 1.0.
 */
VARDELO_API treap_tree_t treap_tree_remove(treap_tree_t *treap, void *key,
                                           vardelo_compare_fn compare, void *context,
                                           int8_t adjust_root);
/**
 * Removes the key of the known node `node`, releasing the unlinked node and its record, calling
 * no comparison: the same unlink, rotations, priorities, released node, report lines and result
 * as treap_tree_remove of that key. With two children `node` keeps its place and takes its
 * successor's key and priority, and the successor's node is released.
 *
 * @param treap        address of the caller's root handle; set to null when the tree empties
 * @param node         a node of the tree below `*treap`
 * @param adjust_root  non-zero to move `*treap` to the true root after rotations
 * @return the node that moved up into the unlinked node's place: null when that was a leaf, when
 *         the tree became empty, and when refused
 *
 * Errors: NULL_POINTER (null `treap`, null `*treap`, null `node`); INVALID_INPUT (`node` is not
 * reached from `*treap` by its parent links, such as a node of another tree; a node hung by
 * hand under a stale parent link or one already released is not detected).
 * Cost: O(depth of `node`) to check it and O(log n) expected to remove; no comparison.
 * Since: 1.2.
 */
VARDELO_API treap_tree_t treap_tree_remove_node(treap_tree_t *treap, treap_tree_t node,
                                                int8_t adjust_root);
/**
 * The node holding a key equal to `key`.
 *
 * @param treap    the root
 * @param key      the key looked for
 * @param compare  orders the caller's keys
 * @param context  handed to `compare` untouched
 * @return the node, or null
 *
 * Errors: NULL_POINTER (null tree, and an absent key: one engine report line).
 * Cost: O(log n) expected. Since: 1.0.
 */
VARDELO_API treap_tree_t treap_tree_search(treap_tree_t treap, void *key,
                                           vardelo_compare_fn compare, void *context);
/**
 * The caller's key held by the node.
 *
 * @param treap  the node
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *treap_tree_get_key(treap_tree_t treap);
/**
 * The node's priority (1 to 10000).
 *
 * @param treap  the node
 * @return the priority, or 0 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API uint32_t treap_tree_get_priority(treap_tree_t treap);
/**
 * Whether the node holds no key.
 *
 * @param treap  the node
 * @return 1 or 0; 1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int8_t treap_tree_is_empty(treap_tree_t treap);
/**
 * Whether the node has no children.
 *
 * Forwards to _binary_tree_leaf: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param treap  the tree (its root) or node
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int8_t treap_tree_is_leaf(treap_tree_t treap);
/**
 * Compares two trees by shape and caller's keys, as _binary_tree_compare_trees does.
 *
 * @param treap1   first tree
 * @param treap2   second tree
 * @param compare  orders the caller's keys
 * @param context  handed to `compare` untouched
 * @return negative, zero or positive
 *
 * Errors: NULL_POINTER (a null argument; shapes that differ).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int8_t treap_tree_compare_trees(treap_tree_t treap1, treap_tree_t treap2,
                                            vardelo_compare_fn compare, void *context);
/**
 * Releases one node and its priority record.
 *
 * @param treap  the node
 *
 * Errors: NULL_POINTER (null node; a node without record is still released after the report).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void treap_tree_delete_node(treap_tree_t treap);
/**
 * Releases every node and priority record of the subtree (not the keys).
 *
 * Children are released before parents, without recursion. Like the engine's release it writes
 * a report line for every empty child link reached, naming `src/treap_tree`.
 *
 * @param treap  the tree (its root) or node
 *
 * Errors: NULL_POINTER: one report line per empty child link reached, n + 1 in all.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void treap_tree_delete(treap_tree_t treap);
/**
 * The node of the greatest key.
 *
 * Forwards to _binary_search_tree_get_max: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param treap  the tree (its root) or node
 * @return the node, or null
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(height). Since: 1.0.
 */
VARDELO_API treap_tree_t treap_tree_get_max(treap_tree_t treap);
/**
 * The node of the least key.
 *
 * Forwards to _binary_search_tree_get_min: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param treap  the tree (its root) or node
 * @return the node, or null
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(height). Since: 1.0.
 */
VARDELO_API treap_tree_t treap_tree_get_min(treap_tree_t treap);
/**
 * The parent of the node (null at the root).
 *
 * Forwards to _binary_tree_get_parent: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param treap  the tree (its root) or node
 * @return the parent, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API treap_tree_t treap_tree_get_parent(treap_tree_t treap);
/**
 * The left child of the node.
 *
 * Forwards to _binary_tree_get_left_child: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param treap  the tree (its root) or node
 * @return the child, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API treap_tree_t treap_tree_get_left_child(treap_tree_t treap);
/**
 * The right child of the node.
 *
 * Forwards to _binary_tree_get_right_child: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param treap  the tree (its root) or node
 * @return the child, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API treap_tree_t treap_tree_get_right_child(treap_tree_t treap);
/**
 * The topmost ancestor of the node.
 *
 * Forwards to _binary_tree_get_root: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param treap  the tree (its root) or node
 * @return the root, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(depth). Since: 1.0.
 */
VARDELO_API treap_tree_t treap_tree_get_root(treap_tree_t treap);
/**
 * Number of ancestors of the node (-1 for null); leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * Forwards to _binary_tree_get_depth: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param treap  the tree (its root) or node
 * @return the depth
 *
 * Cost: O(depth). Since: 1.0.
 */
VARDELO_API int32_t treap_tree_get_depth(treap_tree_t treap);
/**
 * Height of the subtree (0 for a null tree); leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * Forwards to _binary_tree_get_height: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param treap  the tree (its root) or node
 * @return the height
 *
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int32_t treap_tree_get_height(treap_tree_t treap);
/**
 * Number of nodes (0 for a null tree); leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * Forwards to _binary_tree_get_size: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param treap  the tree (its root) or node
 * @return the size
 *
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int32_t treap_tree_get_size(treap_tree_t treap);
/**
 * Calls `key_handler(key, context)` with the caller's keys in preorder (node, left, right). Not
 * re-entrant: the handler sits in a module-wide slot, so a walk started inside a handler replaces
 * the outer walk's handler.
 *
 * Forwards to _binary_tree_preorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param treap        the tree (its root) or node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`; with a null handler slot each visit is a report line);
 * a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void treap_tree_preorder(treap_tree_t treap, vardelo_key_handler_fn key_handler,
                                     void *context);
/**
 * Calls `key_handler(key, context)` with the caller's keys in ascending key order. Not re-entrant:
 * the handler sits in a module-wide slot, so a walk started inside a handler replaces the outer
 * walk's handler.
 *
 * Forwards to _binary_tree_inorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param treap        the tree (its root) or node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`; with a null handler slot each visit is a report line);
 * a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void treap_tree_inorder(treap_tree_t treap, vardelo_key_handler_fn key_handler,
                                    void *context);
/**
 * Calls `key_handler(key, context)` with the caller's keys in descending key order. Not
 * re-entrant: the handler sits in a module-wide slot, so a walk started inside a handler replaces
 * the outer walk's handler.
 *
 * Forwards to _binary_tree_reverse_inorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param treap        the tree (its root) or node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`; with a null handler slot each visit is a report line);
 * a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void treap_tree_reverse_inorder(treap_tree_t treap, vardelo_key_handler_fn key_handler,
                                            void *context);
/**
 * Calls `key_handler(key, context)` with the caller's keys in postorder (left, right, node). Not
 * re-entrant: the handler sits in a module-wide slot, so a walk started inside a handler replaces
 * the outer walk's handler.
 *
 * Forwards to _binary_tree_postorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param treap        the tree (its root) or node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`; with a null handler slot each visit is a report line);
 * a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void treap_tree_postorder(treap_tree_t treap, vardelo_key_handler_fn key_handler,
                                      void *context);
/**
 * Calls `key_handler(key, context)` with the caller's keys level by level, each level left to
 * right. Not re-entrant: the handler sits in a module-wide slot, so a walk started inside a
 * handler replaces the outer walk's handler.
 *
 * Forwards to _binary_tree_level_order: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param treap        the tree (its root) or node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`; with a null handler slot each visit is a report line).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void treap_tree_level_order(treap_tree_t treap, vardelo_key_handler_fn key_handler,
                                        void *context);
/**
 * Calls `key_handler(key, level, context)` with the caller's keys, right subtree, node, left
 * subtree, the root at level 0. Not re-entrant: the handler sits in a module-wide slot, so a walk
 * started inside a handler replaces the outer walk's handler.
 *
 * Forwards to _binary_tree_show_indented: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param treap        the tree (its root) or node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`); a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void treap_tree_show_indented(treap_tree_t treap, vardelo_level_handler_fn key_handler,
                                          void *context);

/**
 * Finds the first node, in key order, whose key is not less than `key` (lower bound).
 *
 * @param treap   the root of the tree (null for an empty tree)
 * @param key     the key bounded; compared, never stored
 * @param compare the tree's order; called as compare(node's key, key, context), once per
 *                level of one descent
 * @param context handed to compare untouched
 * @return the node, or null when there is none (an empty tree included) or when refused;
 *         continue in order with _binary_search_tree_next(treap, node) and
 *         _binary_search_tree_prev
 * Errors: NULL_POINTER for a null compare. Finding nothing is not an error: no report,
 * no code.
 * Cost: O(log n) expected comparisons, no allocation. Since: 1.1.
 */
VARDELO_API treap_tree_t treap_tree_lower_bound(treap_tree_t treap, void *key,
                                                vardelo_compare_fn compare, void *context);

/**
 * Finds the first node, in key order, whose key sorts after `key` (upper bound).
 *
 * @param treap   the root of the tree (null for an empty tree)
 * @param key     the key bounded; compared, never stored
 * @param compare the tree's order; called as compare(node's key, key, context), once per
 *                level of one descent
 * @param context handed to compare untouched
 * @return the node, or null when there is none (an empty tree included) or when refused;
 *         continue in order with _binary_search_tree_next(treap, node) and
 *         _binary_search_tree_prev
 * Errors: NULL_POINTER for a null compare. Finding nothing is not an error: no report,
 * no code.
 * Cost: O(log n) expected comparisons, no allocation. Since: 1.1.
 */
VARDELO_API treap_tree_t treap_tree_upper_bound(treap_tree_t treap, void *key,
                                                vardelo_compare_fn compare, void *context);

/**
 * Visits the keys in ascending order, like the in-order walk, until `visitor` returns
 * non-zero. The visitor receives the caller's keys directly: no module slot is used, so walks may
 * nest.
 *
 * @param treap   the root of the tree (null for an empty tree)
 * @param visitor called as visitor(key, context) once per key until it returns non-zero
 * @param context handed to visitor untouched
 * @return 1 when the visitor stopped the walk, 0 when every key was visited (an empty tree
 *         visits nothing), -1 when refused
 * Errors: NULL_POINTER for a null visitor.
 * Cost: O(keys visited + height), no allocation, no recursion. Since: 1.1.
 */
VARDELO_API int32_t treap_tree_inorder_until(treap_tree_t treap, vardelo_key_visitor_fn visitor,
                                             void *context);

/**
 * Writes the treap to `stream` as a Graphviz DOT digraph (render with `dot -Tsvg`):
 * each node labelled with its key and, on a second line, its priority
 * (p=...). An arrow goes from each node to each child, left before right.
 *
 * @param treap     the root (null: an empty digraph)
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
VARDELO_API int32_t treap_tree_write_dot(treap_tree_t treap, void *stream,
                                         vardelo_dot_label_fn key_label, void *context);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_TREAP_TREE_H */
