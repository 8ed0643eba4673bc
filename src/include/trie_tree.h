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

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_TRIE_TREE_H */
