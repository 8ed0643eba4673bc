/** vardelo general tree: n-ary trees in which every node is a handle of its own, with a key, a
 * parent link and an ordered collection of children. Each node chooses at creation whether it
 * keeps its children in a vector (var_children_size 0) or in a singly linked list (any other
 * value). A tree is named by its root node. Nearly every operation writes a trace line.
 * @file
 */
#ifndef VARDELO_TREE_H
#define VARDELO_TREE_H

#include "common.h"

/**
 * @defgroup vardelo_tree General tree
 * N-ary trees in which every node is a handle of its own, with a key, a parent link and an
 * ordered collection of children.
 *
 * Each node chooses at creation whether it keeps its children in a vector of capacity 64 growing
 * by 64 (`var_children_size` 0: O(1) access by index) or in a singly linked list (any other value:
 * O(index) access). A tree is named by its root node; a node owns its children container, and the
 * release of a subtree releases its nodes, never the keys. With a log attached nearly every
 * operation writes trace lines ("[tree add child] node=\"%p\" child=\"%p\""). Nothing recurses
 * per level. Reports name `src/tree`.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/** A general tree node; callers may read its fields. Since: 1.0. */
typedef struct _tree_node_t {
    void *key;                   /**< the caller's key */
    struct _tree_node_t *parent; /**< null for a root */
    void *children;              /**< vector_t when var_children_size is 0, else linked_list_t */
    int32_t var_children_size;   /**< kind of the children container: 0 vector, else list */
} _tree_node_t;

/** Handle of a general tree (its root) or of one of its nodes. Since: 1.0. */
typedef struct _tree_node_t *tree_t;

/**
 * Creates a lone node holding `key`.
 *
 * @param key                stored as given; never freed
 * @param var_children_size  0 to keep the children in a vector, any other value for a list
 * @return the node (the caller's; release with tree_delete), or null when out of memory
 *
 * Errors: NULL_POINTER (the node cannot be allocated); MEMORY_ALLOCATION (its children
 * container cannot be had).
 * Cost: O(1) (a vector of 64 slots). Since: 1.0.
 */
VARDELO_API tree_t tree_new(void *key, int32_t var_children_size);
/**
 * Releases the node and all its descendants (not the keys); the node is not detached from its
 * parent, so detach it first (tree_remove_from_parent) unless it is a root.
 *
 * An empty entry in a children container writes a NULL_POINTER report line.
 *
 * @param tree  the subtree's root
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(n), no recursion. Since: 1.0.
 */
VARDELO_API void tree_delete(tree_t tree);
/**
 * Releases this node and its children container only; the children are not released.
 *
 * @param node  the node
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void tree_delete_node(tree_t node);

/**
 * Appends `child` to the node's children and makes the node its parent.
 *
 * The child is not detached from a former parent: detach it first.
 *
 * @param node   the parent
 * @param child  the new last child (now owned by the tree)
 *
 * Errors: NULL_POINTER (null node, null child, or the container cannot grow: the child is left as
 * it was).
 * Cost: O(1) amortised for a vector (growth by 64 slots), O(1) for a list. Since: 1.0.
 */
VARDELO_API void tree_add_child(tree_t node, tree_t child);
/**
 * Makes `parent` the parent of `child`, appending `child` to its children unless it is there.
 *
 * @param parent  the new parent
 * @param child   the child
 *
 * Errors: NULL_POINTER (null argument, or the container cannot grow).
 * Cost: O(children). Since: 1.0.
 */
VARDELO_API void tree_set_parent(tree_t parent, tree_t child);
/**
 * Detaches and returns the child at `index` (its parent link cleared).
 *
 * @param node   the parent
 * @param index  0 to the child count - 1
 * @return the detached subtree (now the caller's), or null when refused
 *
 * Errors: NULL_POINTER (null node, an empty entry); INVALID_INPUT (index out of range).
 * Cost: O(children). Since: 1.0.
 */
VARDELO_API tree_t tree_remove_child(tree_t node, int32_t index);
/**
 * Detaches the node from its parent (nothing for a root); the subtree becomes the caller's.
 *
 * @param node  the node
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(children of the parent). Since: 1.0.
 */
VARDELO_API void tree_remove_from_parent(tree_t node);

/**
 * The child at `index`.
 *
 * @param node   the parent
 * @param index  0 to the child count - 1
 * @return the child, or null when refused
 *
 * Errors: NULL_POINTER (null node); INVALID_INPUT (index out of range).
 * Cost: O(1) for a vector, O(index) for a list. Since: 1.0.
 */
VARDELO_API tree_t tree_get_child(tree_t node, int32_t index);
/**
 * The node's children container itself: a vector_t or a linked_list_t, as tree_get_type says.
 *
 * @param node  the node
 * @return the container, still the node's; null when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *tree_get_children(tree_t node);
/**
 * Number of children.
 *
 * @param node  the node
 * @return the count, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t tree_get_children_number(tree_t node);
/**
 * The node's parent (null for a root).
 *
 * @param node  the node
 * @return the parent, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API tree_t tree_get_parent(tree_t node);
/**
 * The topmost ancestor of the node.
 *
 * @param node  the node
 * @return the root, or null when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(depth). Since: 1.0.
 */
VARDELO_API tree_t tree_get_root(tree_t node);
/**
 * The node's key.
 *
 * @param node  the node
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *tree_get_key(tree_t node);
/**
 * Overwrites the node's key; the old key is not released.
 *
 * @param node  the node
 * @param key   stored as given
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void tree_set_key(tree_t node, void *key);
/**
 * The node's kind of children container: 0 a vector, any other value a list (the flag given to
 * tree_new).
 *
 * @param tree  the node
 * @return the flag, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t tree_get_type(tree_t tree);
/**
 * Records a new flag of the same kind; the children container is not converted.
 *
 * @param tree               the node
 * @param variable_children  a flag naming the node's current kind (0 vector, else list)
 *
 * Errors: NULL_POINTER (null node); INVALID_INPUT (a flag naming the other kind).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void tree_set_type(tree_t tree, int32_t variable_children);

/**
 * Whether the node has no children.
 *
 * @param node  the node
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t tree_is_leaf(tree_t node);
/**
 * Whether the node is a root without key and without children.
 *
 * @param node  the node
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t tree_is_empty(tree_t node);
/**
 * Number of nodes of the subtree.
 *
 * An empty entry in a children container writes a NULL_POINTER report line.
 *
 * @param tree  the subtree's root
 * @return the size, or -1 when refused
 *
 * Errors: NULL_POINTER (null node); MEMORY_ALLOCATION (the walk's path cannot grow).
 * Cost: O(n), O(height) extra memory. Since: 1.0.
 */
VARDELO_API int32_t tree_get_size(tree_t tree);
/**
 * Edges on the longest downward path (0 for a lone node).
 *
 * @param node  the subtree's root
 * @return the height, or -1 when refused
 *
 * Errors: NULL_POINTER (null node; an empty entry in a children container); MEMORY_ALLOCATION
 * (the walk's path cannot grow).
 * Cost: O(n), O(height) extra memory. Since: 1.0.
 */
VARDELO_API int32_t tree_get_height(tree_t node);

/**
 * Writes the general tree below `tree` to `stream` as a Graphviz DOT digraph: each node
 * labelled with its key and an arrow to each child in order. Writes no trace lines.
 *
 * @param tree      the subtree's root
 * @param stream    a FILE * open for writing; not closed or flushed
 * @param key_label formats a key; null labels it with the key's address
 * @param context   handed to the formatter untouched
 * @return 0 when the whole graph was written, -1 when refused or when writing failed
 * Errors: NULL_POINTER for a null tree or stream; MEMORY_ALLOCATION when a block the writer needs
 * (the walk's path, or a long label's block) cannot be had; INVALID_INPUT when the stream is in
 * error afterwards. Labels of any text are valid DOT: quotes, backslashes and line ends are
 * escaped.
 * Cost: O(n), no recursion. Since: 1.1.
 */
VARDELO_API int32_t tree_write_dot(tree_t tree, void *stream, vardelo_dot_label_fn key_label,
                                   void *context);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_TREE_H */
