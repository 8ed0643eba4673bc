/* vardelo trie: maps words of the letters 'a' to 'z' to caller-owned keys. Every node has
 * exactly 26 child slots, one per letter; a word is the path of its letters from the node the
 * caller names as root, and its key sits in the node where the path ends. */
#ifndef VARDELO_TRIE_TREE_H
#define VARDELO_TRIE_TREE_H

#include "common.h"
#include "vector.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _trie_tree_t {
    void *key;                   /* key of the word ending here; null when none does */
    struct _trie_tree_t *parent; /* null for a root */
    vector_t children;           /* 26 slots: slot i is the child for letter 'a' + i, or null */
} _trie_tree_t;

typedef struct _trie_tree_t *trie_tree_t;

VARDELO_API trie_tree_t trie_new(void *key);
/* Releases the node and every node below it; the node stays in its parent's slot. */
VARDELO_API void trie_delete(trie_tree_t trie);

/* The node of the word, now holding `key`; null for an empty word, a letter outside 'a' to 'z'
 * (nodes made before it stay) or a node that could not be allocated. */
VARDELO_API trie_tree_t trie_insert(trie_tree_t _trie, const char *suffix, void *key);
VARDELO_API void *trie_search(trie_tree_t trie, const char *suffix);
/* Clears the word's key and releases every node left without key and children on the way up;
 * the root is never released. */
VARDELO_API void trie_remove(trie_tree_t _trie, const char *suffix);

/* Each walk hands over only the keys that are not null. */
VARDELO_API void trie_preorder(trie_tree_t trie, vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void trie_postorder(trie_tree_t trie, vardelo_key_handler_fn key_handler,
                                void *context);
VARDELO_API void trie_level_order(trie_tree_t trie, vardelo_key_handler_fn key_handler,
                                  void *context);

VARDELO_API void *trie_get_key(trie_tree_t trie);
VARDELO_API trie_tree_t trie_get_parent(trie_tree_t trie);
VARDELO_API vector_t trie_get_children(trie_tree_t trie);
VARDELO_API trie_tree_t trie_get_child(trie_tree_t trie, int8_t index);
VARDELO_API int8_t trie_get_children_number(trie_tree_t trie);
VARDELO_API int8_t trie_children_number(trie_tree_t trie);
VARDELO_API int8_t trie_is_leaf(trie_tree_t trie);
VARDELO_API int8_t trie_is_empty(trie_tree_t trie);

/**
 * Writes the trie below `trie` to `stream` as a Graphviz DOT digraph: a node that holds a key
 * is labelled with it, the others are points, and each arrow carries its letter.
 *
 * @param trie      the node to start from (usually the root)
 * @param stream    a FILE * open for writing; not closed or flushed
 * @param key_label formats a key; null labels it with the key's address
 * @param context   handed to the formatter untouched
 * @return 0 when the whole graph was written, -1 when refused or when writing failed
 * Errors: NULL_POINTER for a null trie or stream; MEMORY_ALLOCATION when a block the writer needs
 * (a long label's block) cannot be had; INVALID_INPUT when the stream is in error afterwards.
 * Labels of any text are valid DOT: quotes, backslashes and line ends are escaped.
 * Cost: O(n), no recursion. Since: 1.1.
 */
VARDELO_API int32_t trie_write_dot(trie_tree_t trie, void *stream, vardelo_dot_label_fn key_label,
                                   void *context);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_TRIE_TREE_H */
