/** vardelo binary tree engine: nodes with a parent link and two child links, their measures,
 * walks and rotations, and the binary-search-tree search, insertion and removal on which every
 * binary tree kind of the library stands.
 *
 * A tree is its root node and every node is the root of its subtree; an empty tree is a null
 * handle. Direction codes: -1 is the left side, 1 the right side. Whenever a link operation
 * makes c a child of p it also sets c's parent to p; it never clears the parent link of a child
 * it replaces or detaches. The engine never reads, copies or frees a key.
 * @file
 */
#ifndef VARDELO_BINARY_TREE_COMMON_H
#define VARDELO_BINARY_TREE_COMMON_H

#include "common.h"

/**
 * @defgroup vardelo_tree_engine Binary tree engine
 * Nodes with a parent link and two child links, their measures, walks and rotations, and the
 * binary-search-tree search, insertion and removal on which every binary tree kind stands.
 *
 * These underscore-named operations are exported so that the tree kinds (and callers building a
 * kind of their own) can use them; ordinary callers use a tree kind's own operations. A tree is
 * its root node, every node the root of its subtree, an empty tree a null handle. Direction codes:
 * -1 the left side, 1 the right side. A link operation that makes c a child of p also sets c's
 * parent to p and never clears the parent link of a child it replaces or detaches. The engine
 * never reads, copies or frees a key; nodes come from _binary_tree_new (never from the caller's
 * own allocation, and never released with _delete) and go back through _binary_tree_delete_node
 * or _binary_tree_delete, and removal unlinks without releasing. The AVL, red-black and treap
 * trees keep each record in one block with its node (since 1.1): release their nodes through
 * the kind's own operations, and never hang a record the caller allocated into them. Nothing
 * recurses per level: walks climb back through the parent links (a child linked by hand under
 * another parent is walked from a stack that may allocate past 64 levels). Handlers
 * must not change the shape of the tree being walked. Reports name `src/binary_tree_common`.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/** The node of every binary tree kind. Since: 1.0. */
typedef struct _bt_node_t {
    /** the key of this node (the caller's, or a tree kind's wrapper record) */
    void *key;
    /** the parent node; null at the root */
    struct _bt_node_t *parent;
    /** the left child; null when absent */
    struct _bt_node_t *left;
    /** the right child; null when absent */
    struct _bt_node_t *right;
} _bt_node_t;

/** Handle of a (sub)tree: its root node. Since: 1.0. */
typedef struct _bt_node_t *_binary_tree_t;
/** Handle of a node (the same pointer as a tree). Since: 1.0. */
typedef struct _bt_node_t *_binary_tree_node_t;
/** Handle of a search-tree node. Since: 1.0. */
typedef struct _bt_node_t *_binary_search_tree_node_t;
/** Handle of a plain binary tree (binary_tree.h). Since: 1.0. */
typedef struct _bt_node_t *binary_tree_t;
/** Handle of a node of a plain binary tree. Since: 1.0. */
typedef struct _bt_node_t *binary_tree_node_t;
/** Handle of a binary search tree (its root node). Since: 1.0. */
typedef struct _bt_node_t *binary_search_tree_t;
/** Handle of a node of a binary search tree. Since: 1.0. */
typedef struct _bt_node_t *binary_search_tree_node_t;

/**
 * Allocates a lone node holding `key`, every link null.
 *
 * @param key  stored as given; never freed by the engine
 * @return the node (the caller's), or null when it cannot be allocated
 *
 * Errors: MEMORY_ALLOCATION (stored without a report line).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API _binary_tree_t _binary_tree_new(void *key);
/**
 * Makes a node holding `key` with children `left` and `right` and hangs it under `parent` on side
 * `dir`.
 *
 * The child `parent` had on that side is overwritten, not released. A `left` or `right` whose
 * parent is not `parent` makes the trace line "[_binary_tree_create_node] invalid parent pointer
 * %p for left child %p" (the same words for the right child); creation goes on.
 *
 * @param parent  the node to hang the new one under
 * @param left    the new node's left child, or null
 * @param right   the new node's right child, or null
 * @param key     stored as given
 * @param dir     -1 (left of `parent`) or 1 (right)
 * @return the new node, or null when refused
 *
 * Errors: NULL_POINTER (null `parent`, or the node cannot be allocated); INVALID_INPUT (`dir`
 * neither -1 nor 1, stored without a report line, nothing allocated).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API _binary_tree_t _binary_tree_create_node(_binary_tree_t parent, _binary_tree_t left,
                                                    _binary_tree_t right, void *key, int32_t dir);
/**
 * Clears the node's four fields and releases it; its neighbours' links are not touched.
 *
 * @param node  the node
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void _binary_tree_delete_node(_binary_tree_node_t node);
/**
 * Releases every node of the subtree, children before parents; the keys are not touched.
 *
 * A report line (NULL_POINTER) is written for every empty child link reached, so a tree of n
 * nodes gives n + 1 lines and leaves `vardelo_errno` at NULL_POINTER; a null tree gives one.
 *
 * @param tree  the subtree's root; the parent's link to it is not cleared
 *
 * Errors: NULL_POINTER (always, see above).
 * Cost: O(n), O(1) extra memory. Since: 1.0.
 */
VARDELO_API void _binary_tree_delete(_binary_tree_t tree);
/**
 * The node's parent (null at the root).
 *
 * @param node  the node
 * @return the parent, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API _binary_tree_t _binary_tree_get_parent(_binary_tree_t node);
/**
 * The node's left child.
 *
 * @param node  the node
 * @return the child, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API _binary_tree_t _binary_tree_get_left_child(_binary_tree_t node);
/**
 * The node's right child.
 *
 * @param node  the node
 * @return the child, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API _binary_tree_t _binary_tree_get_right_child(_binary_tree_t node);
/**
 * The node's key.
 *
 * @param node  the node
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *_binary_tree_get_key(_binary_tree_t node);
/**
 * Stores `key` in the node; the old key is not released.
 *
 * @param node  the node
 * @param key   stored as given
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void _binary_tree_set_key(_binary_tree_t node, void *key);
/**
 * Makes `child` the node's left child (and the node `child`'s parent when `child` is not null).
 *
 * @param node   the node
 * @param child  the new left child, or null; the old one is neither unlinked nor released
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void _binary_tree_set_left_child(_binary_tree_t node, _binary_tree_t child);
/**
 * Makes `child` the node's right child (and the node `child`'s parent when `child` is not null).
 *
 * @param node   the node
 * @param child  the new right child, or null; the old one is neither unlinked nor released
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void _binary_tree_set_right_child(_binary_tree_t node, _binary_tree_t child);
/**
 * Makes `node` the child of `parent` on side `dir`.
 *
 * @param node    the child
 * @param parent  the new parent
 * @param dir     -1 (left) or 1 (right)
 *
 * Errors: NULL_POINTER (null `node`, null `parent`); INVALID_INPUT (another `dir`, stored without
 * a report line).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void _binary_tree_set_parent(_binary_tree_t node, _binary_tree_t parent, int32_t dir);
/**
 * Makes `left` and `right` the two children of `parent`, links set both ways.
 *
 * @param parent  the parent
 * @param left    the new left child
 * @param right   the new right child
 *
 * Errors: NULL_POINTER (null `right`, null `left`, null `parent`, checked in this order).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void _binary_tree_join(_binary_tree_t parent, _binary_tree_t left,
                                   _binary_tree_t right);
/**
 * Detaches both children of `parent` into `*left` and `*right`; their parent links still name
 * `parent`.
 *
 * @param parent  the node
 * @param left    receives the former left child
 * @param right   receives the former right child
 *
 * Errors: NULL_POINTER (null `parent`, `left` or `right`).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void _binary_tree_split(_binary_tree_t parent, _binary_tree_t *left,
                                    _binary_tree_t *right);
/**
 * The topmost ancestor of `node` (`node` itself when it has no parent).
 *
 * @param node  the node
 * @return the root, or null when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(depth). Since: 1.0.
 */
VARDELO_API _binary_tree_t _binary_tree_get_root(_binary_tree_t node);

/**
 * Number of nodes of the subtree (0 for a null tree).
 *
 * Leaves `vardelo_errno` at NOT_EXCEPTION, whatever it held before.
 *
 * @param tree  the subtree
 *
 * Cost: O(n), O(1) extra memory. Since: 1.0.
 * @return the size
 */
VARDELO_API int32_t _binary_tree_get_size(_binary_tree_t tree);
/**
 * Height of the subtree: 0 for a null tree, 1 for a lone node.
 *
 * Leaves `vardelo_errno` at NOT_EXCEPTION, whatever it held before.
 *
 * @param tree  the subtree
 * @return the height
 *
 * Cost: O(n), O(1) extra memory. Since: 1.0.
 */
VARDELO_API int32_t _binary_tree_get_height(_binary_tree_t tree);
/**
 * Number of ancestors of `node` (0 for a root, -1 for a null node).
 *
 * Leaves `vardelo_errno` at NOT_EXCEPTION, also for a null node.
 *
 * @param node  the node
 * @return the depth
 *
 * Cost: O(depth). Since: 1.0.
 */
VARDELO_API int32_t _binary_tree_get_depth(_binary_tree_t node);
/**
 * Whether the node has no children.
 *
 * @param node  the node
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t _binary_tree_leaf(_binary_tree_t node);
/**
 * Whether the node is an empty node: key and all three links null (a lone node with a null key).
 *
 * @param tree  the node
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t _binary_tree_is_empty(_binary_tree_t tree);
/**
 * Compares two trees by shape and keys: the left subtrees first, then the root keys, then the
 * right subtrees; the first non-zero result decides.
 *
 * Two null trees give 0 without a report; trees of equal shape with pairwise equal keys give 0.
 * Every place where exactly one of the two subtrees is empty writes a NULL_POINTER report line
 * and compares the present key with a null key (0 when `compare` is null).
 *
 * @param bt1      first tree
 * @param bt2      second tree
 * @param compare  orders keys: `compare(bt1 key, bt2 key, context)`
 * @param context  handed to `compare` untouched
 * @return negative, zero or positive
 *
 * Errors: NULL_POINTER (null `compare`: result 0; shapes that differ, see above).
 * Cost: O(n) comparisons. Since: 1.0.
 */
VARDELO_API int32_t _binary_tree_compare_trees(_binary_tree_t bt1, _binary_tree_t bt2,
                                               vardelo_compare_fn compare, void *context);

/**
 * Calls `key_handler(key, context)` on node, left subtree, right subtree.
 *
 * A completed walk (and a null tree, which visits nothing) leaves `vardelo_errno` at
 * NOT_EXCEPTION.
 *
 * @param tree         the subtree
 * @param key_handler  called once per node
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null `key_handler` on a non-empty tree).
 * Cost: O(n), O(1) extra memory. Since: 1.0.
 */
VARDELO_API void _binary_tree_preorder(_binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                       void *context);
/**
 * Calls `key_handler(key, context)` on left subtree, node, right subtree (ascending in a search
 * tree).
 *
 * A completed walk (and a null tree) leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * @param tree         the subtree
 * @param key_handler  called once per node
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null `key_handler` on a non-empty tree).
 * Cost: O(n), O(1) extra memory. Since: 1.0.
 */
VARDELO_API void _binary_tree_inorder(_binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                      void *context);
/**
 * Calls `key_handler(key, context)` on right subtree, node, left subtree (descending in a search
 * tree).
 *
 * A completed walk (and a null tree) leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * @param tree         the subtree
 * @param key_handler  called once per node
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null `key_handler` on a non-empty tree).
 * Cost: O(n), O(1) extra memory. Since: 1.0.
 */
VARDELO_API void _binary_tree_reverse_inorder(_binary_tree_t tree,
                                              vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, context)` on left subtree, right subtree, node.
 *
 * A completed walk (and a null tree) leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * @param tree         the subtree
 * @param key_handler  called once per node
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null `key_handler` on a non-empty tree).
 * Cost: O(n), O(1) extra memory. Since: 1.0.
 */
VARDELO_API void _binary_tree_postorder(_binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                        void *context);
/**
 * Calls `key_handler(key, context)` level by level from the root, each level left to right.
 *
 * @param tree         the subtree; a null tree visits nothing
 * @param key_handler  called once per node
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null `key_handler`, or the work queue cannot be allocated).
 * Cost: O(n); a queue of at most two levels' nodes. Since: 1.0.
 */
VARDELO_API void _binary_tree_level_order(_binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                          void *context);
/**
 * Calls `key_handler(key, level, context)` on right subtree, node, left subtree, the subtree's
 * root at `level` and each child one level deeper.
 *
 * A handler that indents by the level prints the tree turned a quarter to the left. A completed
 * walk leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * @param tree         the subtree
 * @param key_handler  the level handler, called once per node
 * @param context      handed to `key_handler` untouched
 * @param level        the level of `tree` (the tree kinds start at 0)
 *
 * Errors: NULL_POINTER (null `key_handler` on a non-empty tree).
 * Cost: O(n), O(1) extra memory. Since: 1.0.
 */
VARDELO_API void _binary_tree_show_indented(_binary_tree_t tree,
                                            vardelo_level_handler_fn key_handler, void *context,
                                            int32_t level);

/**
 * Rotates `x` left: its right child takes its place and `x` becomes that child's left child.
 *
 * The link from `x`'s parent is kept right; rotating the root returns a node whose parent is
 * null, which the caller makes its new root.
 *
 * @param x  the node to rotate; must have a right child
 * @return the node that took `x`'s place; `x` itself (unchanged) or null when refused
 *
 * Errors: NULL_POINTER (null `x`, or no right child).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API _binary_search_tree_node_t
_self_balanced_binary_search_tree_rotate_left(_binary_search_tree_node_t x);
/**
 * Rotates `x` right: its left child takes its place and `x` becomes that child's right child.
 *
 * The link from `x`'s parent is kept right; rotating the root returns a node whose parent is
 * null, which the caller makes its new root.
 *
 * @param x  the node to rotate; must have a left child
 * @return the node that took `x`'s place; `x` itself (unchanged) or null when refused
 *
 * Errors: NULL_POINTER (null `x`, or no left child).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API _binary_search_tree_node_t
_self_balanced_binary_search_tree_rotate_right(_binary_search_tree_node_t x);
/**
 * Right rotation of `x`'s right child, then left rotation of `x`.
 *
 * @param x  the node to rotate
 * @return the new root of the subtree, or null when refused
 *
 * Errors: INVALID_INPUT (null `x`, not NULL_POINTER); the single rotations' own refusals.
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API _binary_search_tree_node_t
_self_balanced_binary_search_tree_rotate_left_double(_binary_search_tree_node_t x);
/**
 * Left rotation of `x`'s left child, then right rotation of `x`.
 *
 * @param x  the node to rotate
 * @return the new root of the subtree, or null when refused
 *
 * Errors: INVALID_INPUT (null `x`, not NULL_POINTER); the single rotations' own refusals.
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API _binary_search_tree_node_t
_self_balanced_binary_search_tree_rotate_right_double(_binary_search_tree_node_t x);

/**
 * The node whose key compares equal to `key`, descending from `bst`.
 *
 * At each node `compare(node key, key, context)` is asked for equality, then
 * `compare(key, node key, context)` for the side. An absent key is a refusal: one NULL_POINTER
 * report line where the descent falls off the tree.
 *
 * @param bst      the root
 * @param key      the key looked for
 * @param compare  orders keys
 * @param context  handed to `compare` untouched
 * @return the node, or null when absent or refused
 *
 * Errors: NULL_POINTER (null `bst`, null `compare`, absent key).
 * Cost: O(height), two comparisons per level. Since: 1.0.
 */
VARDELO_API _binary_search_tree_node_t _binary_search_tree_search(binary_search_tree_t bst,
                                                                  void *key,
                                                                  vardelo_compare_fn compare,
                                                                  void *context);
/**
 * Inserts `key` as a new leaf and returns it (its parent link leads back up the insertion path).
 *
 * A key equal to a present one, or an empty root node (see _binary_tree_is_empty), inserts
 * nothing and returns null without a report or code.
 *
 * @param bst      the root
 * @param key      stored as given
 * @param compare  orders keys; `compare(key, node key, context)` twice per level
 * @param context  handed to `compare` untouched
 * @return the new leaf, or null when nothing was inserted
 *
 * Errors: NULL_POINTER (null `bst`, null `compare`, the node cannot be allocated).
 * Cost: O(height), two comparisons per level. Since: 1.0.
 */
VARDELO_API _binary_search_tree_node_t _binary_search_tree_insert(binary_search_tree_t bst,
                                                                  void *key,
                                                                  vardelo_compare_fn compare,
                                                                  void *context);
/**
 * Unlinks the node holding `key` (or, when it has two children, its in-order successor after the
 * two exchange keys) and hands it back in `*my_deleted`; nothing is released.
 *
 * The unlinked node keeps its own links as they were and carries the removed key, so the caller
 * can rebalance from its parent. Removing a root with one child makes that child the root
 * (`*bst` updated) and writes one NULL_POINTER report line on success; removing the only node
 * leaves `*bst` naming it. An absent key writes two lines (NULL_POINTER from the search, then
 * ELEMENT_NOT_FOUND) and sets `*my_deleted` to null.
 *
 * @param bst         address of the caller's root handle
 * @param key         the key to remove
 * @param compare     orders keys
 * @param context     handed to `compare` untouched
 * @param my_deleted  receives the unlinked node (the caller releases it); written unchecked
 * @return the child that moved up into the unlinked node's place, or null
 *
 * Errors: NULL_POINTER (null `bst`, null `*bst`, null `compare`: `*my_deleted` not written);
 * ELEMENT_NOT_FOUND (absent key).
 * Cost: O(height). Since: 1.0.
 */
VARDELO_API _binary_search_tree_node_t _binary_search_tree_remove(binary_search_tree_t *bst,
                                                                  void *key,
                                                                  vardelo_compare_fn compare,
                                                                  void *context,
                                                                  binary_search_tree_t *my_deleted);
/**
 * The leftmost node below `bst` (`bst` itself when it has no left child).
 *
 * @param bst  the root
 * @return the node, or null when refused
 *
 * Errors: NULL_POINTER (null `bst`).
 * Cost: O(height). Since: 1.0.
 */
VARDELO_API _binary_search_tree_node_t _binary_search_tree_get_min(binary_search_tree_t bst);
/**
 * The rightmost node below `bst`.
 *
 * @param bst  the root
 * @return the node, or null when refused
 *
 * Errors: NULL_POINTER (null `bst`).
 * Cost: O(height). Since: 1.0.
 */
VARDELO_API _binary_search_tree_node_t _binary_search_tree_get_max(binary_search_tree_t bst);
/**
 * The in-order successor of `node` within the tree `bst`.
 *
 * @param bst   the root
 * @param node  one of the tree's nodes
 * @return the successor; null when refused, and with quiet misses on also at the greatest node
 *
 * Errors: NULL_POINTER (null `bst`, null `node`); INVALID_INPUT (`node` is the greatest node;
 * since 1.2, with quiet misses on, that is a success instead: null, no report and no code).
 * Cost: O(height): each call descends from `bst` to find the greatest node; a walk uses
 * _binary_search_tree_successor. Since: 1.0.
 */
VARDELO_API _binary_search_tree_node_t _binary_search_tree_next(binary_search_tree_t bst,
                                                                _binary_search_tree_node_t node);
/**
 * The in-order predecessor of `node` within the tree `bst`.
 *
 * @param bst   the root
 * @param node  one of the tree's nodes
 * @return the predecessor; null when refused, and with quiet misses on also at the smallest node
 *
 * Errors: NULL_POINTER (null `bst`, null `node`); INVALID_INPUT (`node` is the smallest node;
 * since 1.2, with quiet misses on, that is a success instead: null, no report and no code).
 * Cost: O(height); a walk uses _binary_search_tree_predecessor. Since: 1.0.
 */
VARDELO_API _binary_search_tree_node_t _binary_search_tree_prev(binary_search_tree_t bst,
                                                                _binary_search_tree_node_t node);
/**
 * The in-order successor of `node` in the tree it belongs to, found through the parent links
 * alone: the next node in key order, or null after the greatest one.
 *
 * Serves the nodes of every binary-search-tree kind, since they all are engine nodes with exact
 * parent links: the plain binary search tree, the splay tree, the scapegoat tree (its nodes
 * under scapegoat->root), the AVL, red-black and treap trees. Start from a bound or from the
 * smallest node (`*_get_min`, `*_lower_bound`) and step until null. How a node's key is read
 * differs by kind:
 *
 * - binary search, splay and scapegoat trees: `n->key` (or _binary_tree_get_key(n)) is the
 *   caller's key;
 * - AVL tree: `n->key` is the height record, the caller's key is
 *   avl_tree_node_get_key(avl_tree_get_key(n)) (or `((avl_tree_node_t)n->key)->key`);
 * - red-black tree: `n->key` is the colour record, the caller's key is red_black_tree_get_key(n);
 * - treap: `n->key` is the priority record, the caller's key is treap_tree_get_key(n).
 *
 * The ordered map's entries are walked with hash_map_entry_next instead. A node must not be
 * stepped from after the tree changed shape around it (an insertion or removal may rotate it
 * or release it); a splay tree's search does not change its shape, its insertion and removal
 * do.
 *
 * @param node  a node of a search tree
 * @return the successor, or null after the greatest node (no report, no code)
 *
 * Errors: NULL_POINTER (null `node`).
 * Cost: O(1) amortised over a walk (each link is followed at most twice from the smallest node
 * to the greatest), O(height) for one step; no comparison, no allocation. Since: 1.2.
 */
VARDELO_API _binary_search_tree_node_t
_binary_search_tree_successor(_binary_search_tree_node_t node);
/**
 * The in-order predecessor of `node` in the tree it belongs to, through the parent links alone:
 * the mirror of _binary_search_tree_successor, for the same kinds and with the same key reading.
 *
 * @param node  a node of a search tree
 * @return the predecessor, or null before the smallest node (no report, no code)
 *
 * Errors: NULL_POINTER (null `node`).
 * Cost: O(1) amortised over a walk, O(height) for one step. Since: 1.2.
 */
VARDELO_API _binary_search_tree_node_t
_binary_search_tree_predecessor(_binary_search_tree_node_t node);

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

/** @} */

#endif /* VARDELO_BINARY_TREE_COMMON_H */
