/* vardelo general tree: n-ary trees in which every node is a handle of its own, with a key, a
 * parent link and an ordered collection of children. Each node chooses at creation whether it
 * keeps its children in a vector (var_children_size 0) or in a singly linked list (any other
 * value). A tree is named by its root node. Nearly every operation writes a trace line. */
#ifndef VARDELO_TREE_H
#define VARDELO_TREE_H

#include "common.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _tree_node_t {
    void *key;                   /* the caller's key */
    struct _tree_node_t *parent; /* null for a root */
    void *children;              /* vector_t when var_children_size is 0, else linked_list_t */
    int32_t var_children_size;   /* kind of the children container: 0 vector, else list */
} _tree_node_t;

typedef struct _tree_node_t *tree_t;

VARDELO_API tree_t tree_new(void *key, int32_t var_children_size);
/* Releases the node and all its descendants; the node is not detached from its parent. */
VARDELO_API void tree_delete(tree_t tree);
/* Releases this node and its children container only. */
VARDELO_API void tree_delete_node(tree_t node);

VARDELO_API void tree_add_child(tree_t node, tree_t child);
VARDELO_API void tree_set_parent(tree_t parent, tree_t child);
VARDELO_API tree_t tree_remove_child(tree_t node, int32_t index);
VARDELO_API void tree_remove_from_parent(tree_t node);

VARDELO_API tree_t tree_get_child(tree_t node, int32_t index);
VARDELO_API void *tree_get_children(tree_t node);
VARDELO_API int32_t tree_get_children_number(tree_t node);
VARDELO_API tree_t tree_get_parent(tree_t node);
VARDELO_API tree_t tree_get_root(tree_t node);
VARDELO_API void *tree_get_key(tree_t node);
VARDELO_API void tree_set_key(tree_t node, void *key);
VARDELO_API int32_t tree_get_type(tree_t tree);
/* Records a new flag of the same kind; a flag naming the other kind is refused with
 * INVALID_INPUT, since the children container is not converted. */
VARDELO_API void tree_set_type(tree_t tree, int32_t variable_children);

VARDELO_API int32_t tree_is_leaf(tree_t node);
VARDELO_API int32_t tree_is_empty(tree_t node);
VARDELO_API int32_t tree_get_size(tree_t tree);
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

#endif /* VARDELO_TREE_H */
