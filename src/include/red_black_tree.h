/** vardelo red-black tree: a self-balancing binary search tree on the engine of
 * binary_tree_common.h. Each engine node holds a colour record with the caller's key.
 *
 * Every node starts red; the root is not recoloured black after an insertion, so a red root may
 * have red children. Below the root no red node has a red child, and every path from a node
 * down to an empty subtree passes the same number of black nodes (an empty subtree is black).
 *
 * Insertion and removal take the address of the caller's root handle; with adjust_root not 0
 * they move it up to the true root after their rotations. With adjust_root 0 the handle stays
 * where it was, unless the removal releases the very node it names (a handle left below the
 * root); it then moves to the node that took that node's place, or to the parent of a leaf.
 * The first key of a tree is given to red_black_tree_new. The walks keep the caller's handler
 * on the calling thread's handler stack user_handling_functionss when it exists (so walks may
 * nest), else in a slot of that thread.
 * @file
 */
#ifndef VARDELO_RED_BLACK_TREE_H
#define VARDELO_RED_BLACK_TREE_H

#include "binary_tree_common.h"

/**
 * @defgroup vardelo_red_black_tree Red-black tree
 * A self-balancing binary search tree on the engine (@ref vardelo_tree_engine); the library's
 * ordered map stands on it.
 *
 * Each engine node holds a colour record with the caller's key. Every node starts red and the
 * root is never blackened after an insertion, so a red root may have red children; below the
 * root no red node has a red child, and every path down to an empty subtree passes the same
 * number of black nodes. Search, insertion and removal cost O(log n); an insertion rotates at
 * most twice, a removal at most three times. Colours are read through red_black_tree_get_color,
 * so reading an absent node (an absent uncle, say) counts it black and writes a NULL_POINTER
 * report line: successful insertions and removals can write such lines. The tree owns its nodes
 * and colour records; keys stay the caller's. The caller's comparison is carried into each
 * operation (since 1.2; before, it sat in a per-thread slot), so a `compare` that itself works on
 * a red-black tree or an ordered map leaves the outer operation's order intact. Walks
 * keep their handler on the handler stack `user_handling_functionss` (vardelo_init), else in one
 * slot. Reports name `src/red_black_tree` (forwarded operations: `src/binary_tree_common`).
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/** The colour record a red-black node holds in place of the caller's key. Since: 1.0. */
typedef struct _red_black_tree_node_t {
    /** the caller's key */
    void *key;
    uint8_t color; /**< 1 red, 0 black */
} _red_black_tree_node_t;

/** Handle of a colour record. Since: 1.0. */
typedef struct _red_black_tree_node_t *red_black_tree_node_t;
/** Handle of a red-black tree (its root engine node) or of one of its nodes. Since: 1.0. */
typedef struct _bt_node_t *red_black_tree_t;

/**
 * Creates a tree of one red node holding the first key.
 *
 * @param key  the first key
 * @return the root (the caller's; release with red_black_tree_delete), or null when out of memory
 *
 * Errors: MEMORY_ALLOCATION.
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API red_black_tree_t red_black_tree_new(void *key);
/**
 * Releases every node and colour record (not the keys).
 *
 * A report line (NULL_POINTER) is written for every empty child link reached, as the engine's
 * release does: n + 1 lines for n nodes.
 *
 * @param red_black_tree  the root
 *
 * Errors: NULL_POINTER (see above).
 * Cost: O(n), O(1) extra memory. Since: 1.0.
 */
VARDELO_API void red_black_tree_delete(red_black_tree_t red_black_tree);
/**
 * Releases one node and its colour record.
 *
 * @param red_black_tree  the node
 *
 * Errors: NULL_POINTER (null node; a node without record is still released after the report).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void red_black_tree_delete_node(red_black_tree_t red_black_tree);
/**
 * Inserts `key` as a red leaf and restores the colouring.
 *
 * @param _red_black_tree  address of the caller's root handle
 * @param key              stored as given; never freed
 * @param compare          orders the caller's keys
 * @param context          handed to `compare` untouched
 * @param adjust_root      non-zero to move `*_red_black_tree` to the true root after rotations
 * @return the node now holding `key`, or null (present key: tree unchanged, no code stored;
 *         refused; out of memory)
 *
 * Errors: INVALID_INPUT (null `compare`, checked first); NULL_POINTER (null handle address or
 * tree, and the report lines of colour reads of absent nodes); MEMORY_ALLOCATION.
 * Cost: O(log n), one record allocated per call. Since: 1.0.
 */
VARDELO_API red_black_tree_t red_black_tree_insert(red_black_tree_t *_red_black_tree, void *key,
                                                   vardelo_compare_fn compare, void *context,
                                                   int8_t adjust_root);
/**
 * Removes `key` and restores the colouring.
 *
 * Removing the last key releases the tree and sets the handle to null.
 *
 * @param red_black_tree_  address of the caller's root handle
 * @param key              the key to remove
 * @param compare          orders the caller's keys
 * @param context          handed to `compare` untouched
 * @param adjust_root      non-zero to move the handle to the true root after rotations
 * @return 1 when a key was removed and the tree still has nodes, 0 otherwise
 *
 * Errors: NULL_POINTER (null handle address, null tree, null `compare`); ELEMENT_NOT_FOUND
 * (absent key, after the engine search's NULL_POINTER line).
 * Cost: O(log n). Since: 1.0.
 */
VARDELO_API int8_t red_black_tree_remove(red_black_tree_t *red_black_tree_, void *key,
                                         vardelo_compare_fn compare, void *context,
                                         int8_t adjust_root);
/**
 * Removes the key of the known node `node` and restores the colouring, calling no comparison:
 * the same unlink, rotations, colours, released node and record, report lines and result as
 * red_black_tree_remove of that key. With two children `node` keeps its place and takes its
 * successor's key, and the successor's node is released.
 *
 * Removing the last key releases the tree and sets the handle to null.
 *
 * @param red_black_tree_  address of the caller's root handle
 * @param node             a node of the tree below `*red_black_tree_`
 * @param adjust_root      non-zero to move the handle to the true root after rotations
 * @return 1 when a key was removed and the tree still has nodes, 0 otherwise
 *
 * Errors: NULL_POINTER (null handle address, null tree, null `node`); INVALID_INPUT (`node` is
 * not reached from `*red_black_tree_` by its parent links, such as a node of another tree; a
 * node hung by hand under a stale parent link or one already released is not detected).
 * Cost: O(depth of `node`) to check it and O(log n) to remove; no comparison. Since: 1.2.
 */
VARDELO_API int8_t red_black_tree_remove_node(red_black_tree_t *red_black_tree_,
                                              red_black_tree_t node, int8_t adjust_root);
/**
 * The node holding a key equal to `key`.
 *
 * @param _red_black_tree  the root
 * @param key              the key looked for
 * @param compare          orders the caller's keys
 * @param context          handed to `compare` untouched
 * @return the node, or null
 *
 * Errors: NULL_POINTER (null tree, and an absent key: one engine report line).
 * Cost: O(log n), two comparisons per level. Since: 1.0.
 */
VARDELO_API red_black_tree_t red_black_tree_search(red_black_tree_t _red_black_tree, void *key,
                                                   vardelo_compare_fn compare, void *context);
/**
 * The caller's key held by the node.
 *
 * @param red_black_tree  the node
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *red_black_tree_get_key(red_black_tree_t red_black_tree);
/**
 * The node's colour: 1 red, 0 black; an absent node counts black.
 *
 * @param red_black_tree  the node
 * @return 1 or 0; 0 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API uint8_t red_black_tree_get_color(red_black_tree_t red_black_tree);
/**
 * Sets the node's colour (1 red, 0 black); for the tree's own balancing and its tests.
 *
 * @param red_black_tree  the node
 * @param color           1 or 0
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void _red_black_tree_set_color(red_black_tree_t red_black_tree, uint8_t color);
/**
 * Whether the node holds no key.
 *
 * @param red_black_tree  the node
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int8_t red_black_tree_is_empty(red_black_tree_t red_black_tree);
/**
 * Whether the node has no children.
 *
 * @param red_black_tree  the node
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null node; the engine's report).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int8_t red_black_tree_is_leaf(red_black_tree_t red_black_tree);
/**
 * Compares two trees by shape and caller's keys, as _binary_tree_compare_trees does.
 *
 * @param red_black_tree1  first tree
 * @param red_black_tree2  second tree
 * @param compare          orders the caller's keys
 * @param context          handed to `compare` untouched
 * @return negative, zero or positive
 *
 * Errors: NULL_POINTER (a null argument; shapes that differ).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int8_t red_black_tree_compare_trees(red_black_tree_t red_black_tree1,
                                                red_black_tree_t red_black_tree2,
                                                vardelo_compare_fn compare, void *context);
/**
 * The node of the greatest key.
 *
 * Forwards to _binary_search_tree_get_max: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param red_black_tree  the tree (its root) or node
 * @return the node, or null
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(height). Since: 1.0.
 */
VARDELO_API red_black_tree_t red_black_tree_get_max(red_black_tree_t red_black_tree);
/**
 * The node of the least key.
 *
 * Forwards to _binary_search_tree_get_min: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param red_black_tree  the tree (its root) or node
 * @return the node, or null
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(height). Since: 1.0.
 */
VARDELO_API red_black_tree_t red_black_tree_get_min(red_black_tree_t red_black_tree);
/**
 * The parent of the node (null at the root).
 *
 * Forwards to _binary_tree_get_parent: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param red_black_tree  the tree (its root) or node
 * @return the parent, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API red_black_tree_t red_black_tree_get_parent(red_black_tree_t red_black_tree);
/**
 * The left child of the node.
 *
 * Forwards to _binary_tree_get_left_child: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param red_black_tree  the tree (its root) or node
 * @return the child, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API red_black_tree_t red_black_tree_get_left_child(red_black_tree_t red_black_tree);
/**
 * The right child of the node.
 *
 * Forwards to _binary_tree_get_right_child: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param red_black_tree  the tree (its root) or node
 * @return the child, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API red_black_tree_t red_black_tree_get_right_child(red_black_tree_t red_black_tree);
/**
 * The topmost ancestor of the node.
 *
 * Forwards to _binary_tree_get_root: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param red_black_tree  the tree (its root) or node
 * @return the root, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(depth). Since: 1.0.
 */
VARDELO_API red_black_tree_t red_black_tree_get_root(red_black_tree_t red_black_tree);
/**
 * Number of ancestors of the node (-1 for null); leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * Forwards to _binary_tree_get_depth: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param red_black_tree  the tree (its root) or node
 * @return the depth
 *
 * Cost: O(depth). Since: 1.0.
 */
VARDELO_API int32_t red_black_tree_get_depth(red_black_tree_t red_black_tree);
/**
 * Height of the subtree (0 for a null tree); leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * Forwards to _binary_tree_get_height: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param red_black_tree  the tree (its root) or node
 * @return the height
 *
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int32_t red_black_tree_get_height(red_black_tree_t red_black_tree);
/**
 * Number of nodes (0 for a null tree); leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * Forwards to _binary_tree_get_size: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param red_black_tree  the tree (its root) or node
 * @return the size
 *
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int32_t red_black_tree_get_size(red_black_tree_t red_black_tree);
/**
 * Calls `key_handler(key, context)` with the caller's keys in preorder (node, left, right). Walks
 * nest (a handler may walk another tree) while the handler stack of vardelo_init exists; without
 * it, the rest of an outer walk reports NULL_POINTER once per visit.
 *
 * Forwards to _binary_tree_preorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param red_black_tree  the tree (its root) or node
 * @param key_handler     called once per node
 * @param context         handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`; with a null handler slot each visit is a report line);
 * a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void red_black_tree_preorder(red_black_tree_t red_black_tree,
                                         vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, context)` with the caller's keys in ascending key order. Walks nest (a
 * handler may walk another tree) while the handler stack of vardelo_init exists; without it, the
 * rest of an outer walk reports NULL_POINTER once per visit.
 *
 * Forwards to _binary_tree_inorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param red_black_tree  the tree (its root) or node
 * @param key_handler     called once per node
 * @param context         handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`; with a null handler slot each visit is a report line);
 * a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void red_black_tree_inorder(red_black_tree_t red_black_tree,
                                        vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, context)` with the caller's keys in descending key order. Walks nest (a
 * handler may walk another tree) while the handler stack of vardelo_init exists; without it, the
 * rest of an outer walk reports NULL_POINTER once per visit.
 *
 * Forwards to _binary_tree_reverse_inorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param red_black_tree  the tree (its root) or node
 * @param key_handler     called once per node
 * @param context         handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`; with a null handler slot each visit is a report line);
 * a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void red_black_tree_reverse_inorder(red_black_tree_t red_black_tree,
                                                vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, context)` with the caller's keys in postorder (left, right, node). Walks
 * nest (a handler may walk another tree) while the handler stack of vardelo_init exists; without
 * it, the rest of an outer walk reports NULL_POINTER once per visit.
 *
 * Forwards to _binary_tree_postorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param red_black_tree  the tree (its root) or node
 * @param key_handler     called once per node
 * @param context         handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`; with a null handler slot each visit is a report line);
 * a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void red_black_tree_postorder(red_black_tree_t red_black_tree,
                                          vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, context)` with the caller's keys level by level, each level left to
 * right. Walks nest (a handler may walk another tree) while the handler stack of vardelo_init
 * exists; without it, the rest of an outer walk reports NULL_POINTER once per visit.
 *
 * Forwards to _binary_tree_level_order: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param red_black_tree  the tree (its root) or node
 * @param key_handler     called once per node
 * @param context         handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`; with a null handler slot each visit is a report line).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void red_black_tree_level_order(red_black_tree_t red_black_tree,
                                            vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, level, context)` with the caller's keys, right subtree, node, left
 * subtree, the root at level 0. This walk does not nest.
 *
 * Forwards to _binary_tree_show_indented: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param red_black_tree  the tree (its root) or node
 * @param key_handler     called once per node
 * @param context         handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`); a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void red_black_tree_show_indented(red_black_tree_t red_black_tree,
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
 * Cost: O(log n) comparisons, no allocation. Since: 1.1.
 */
VARDELO_API red_black_tree_t red_black_tree_lower_bound(red_black_tree_t tree, void *key,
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
 * Cost: O(log n) comparisons, no allocation. Since: 1.1.
 */
VARDELO_API red_black_tree_t red_black_tree_upper_bound(red_black_tree_t tree, void *key,
                                                        vardelo_compare_fn compare, void *context);

/**
 * Visits the keys in ascending order, like the in-order walk, until `visitor` returns
 * non-zero. The visitor receives the caller's keys directly, without the handler stack, so walks
 * may nest.
 *
 * @param tree    the root of the tree (null for an empty tree)
 * @param visitor called as visitor(key, context) once per key until it returns non-zero
 * @param context handed to visitor untouched
 * @return 1 when the visitor stopped the walk, 0 when every key was visited (an empty tree
 *         visits nothing), -1 when refused
 * Errors: NULL_POINTER for a null visitor.
 * Cost: O(keys visited + height), no allocation, no recursion. Since: 1.1.
 */
VARDELO_API int32_t red_black_tree_inorder_until(red_black_tree_t tree,
                                                 vardelo_key_visitor_fn visitor, void *context);

/**
 * Writes the red-black tree to `stream` as a Graphviz DOT digraph (render with `dot -Tsvg`):
 * each node labelled with its key and filled with its colour. An arrow goes from each node to
 * each child, left before right.
 *
 * @param tree      the root (null: an empty digraph)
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
VARDELO_API int32_t red_black_tree_write_dot(red_black_tree_t tree, void *stream,
                                             vardelo_dot_label_fn key_label, void *context);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_RED_BLACK_TREE_H */
