/** vardelo trie: maps words of the letters 'a' to 'z' to caller-owned keys. Every node has
 * exactly 26 child slots, one per letter; a word is the path of its letters from the node the
 * caller names as root, and its key sits in the node where the path ends.
 * @file
 */
#ifndef VARDELO_TRIE_TREE_H
#define VARDELO_TRIE_TREE_H

#include "common.h"
#include "vector.h"

/**
 * @defgroup vardelo_trie Trie
 * Maps words of the letters 'a' to 'z' to caller-owned keys.
 *
 * Every node has exactly 26 child slots (a vector, @ref vardelo_vector), one per letter; a word is
 * the path of its letters from the node the caller names as root, and its key sits in the node
 * where the path ends. Insertion, search and removal cost O(length of the word); storage is 26
 * slots per node. Nothing recurses per letter. The trie owns its nodes; keys stay the caller's.
 * The walks and the release write a report line for each empty slot they pass, as the
 * recursive formulation of those walks did (see each). Reports name `src/trie_tree`.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/** A trie node; callers may read its fields. Since: 1.0. */
typedef struct _trie_tree_t {
    void *key;                   /**< key of the word ending here; null when none does */
    struct _trie_tree_t *parent; /**< null for a root */
    vector_t children;           /**< 26 slots: slot i is the child for letter 'a' + i, or null */
} _trie_tree_t;

/** Handle of a trie (its root node) or of one of its nodes. Since: 1.0. */
typedef struct _trie_tree_t *trie_tree_t;

/**
 * Creates a root node holding `key` (the key of the empty word), with 26 empty slots.
 *
 * @param key  stored as given, or null
 * @return the node (the caller's; release with trie_delete), or null when out of memory
 *
 * Errors: MEMORY_ALLOCATION (the node or its slot vector cannot be had).
 * Cost: O(26). Since: 1.0.
 */
VARDELO_API trie_tree_t trie_new(void *key);
/**
 * Releases the node and every node below it (not the keys); the node stays in its parent's
 * slot, so delete a root, not an inner node.
 *
 * Each empty slot passed writes an INVALID_INPUT report line, so a release leaves
 * `vardelo_errno` at INVALID_INPUT.
 *
 * @param trie  the node
 *
 * Errors: INVALID_INPUT (null node; see above).
 * Cost: O(26 x nodes). Since: 1.0.
 */
VARDELO_API void trie_delete(trie_tree_t trie);

/**
 * Stores `key` in the node of the word `suffix`, making the missing nodes on its path.
 *
 * @param _trie   the root
 * @param suffix  the word, letters 'a' to 'z' only, not empty
 * @param key     stored as given; the word's previous key is overwritten, not released
 * @return the word's node, or null when refused (nodes made before a bad letter stay) or out of
 *         memory
 *
 * Errors: NULL_POINTER (null root, null word); INVALID_INPUT (empty word, a letter outside 'a'
 * to 'z'); MEMORY_ALLOCATION (a node cannot be had).
 * Cost: O(length). Since: 1.0.
 */
VARDELO_API trie_tree_t trie_insert(trie_tree_t _trie, const char *suffix, void *key);
/**
 * The key of the word `suffix`.
 *
 * An absent word is reported (NULL_POINTER, one line) and gives null.
 *
 * @param trie    the root
 * @param suffix  the word
 * @return the key, or null (absent, no key, refused)
 *
 * Errors: NULL_POINTER (null root, null word, absent word); INVALID_INPUT (a letter outside 'a'
 * to 'z', from the slot vector).
 * Cost: O(length). Since: 1.0.
 */
VARDELO_API void *trie_search(trie_tree_t trie, const char *suffix);
/**
 * Clears the word's key (not released) and releases every node left without key and children on
 * the way up; the root is never released.
 *
 * @param _trie   the root
 * @param suffix  the word
 *
 * Errors: NULL_POINTER (null root, null word, absent word).
 * Cost: O(26 * length). Since: 1.0.
 */
VARDELO_API void trie_remove(trie_tree_t _trie, const char *suffix);

/**
 * Calls `key_handler(key, context)` on every non-null key, node before its children, children
 * in letter order.
 *
 * Each empty slot passed writes a NULL_POINTER report line (26 per leaf), so a walk leaves
 * `vardelo_errno` at NULL_POINTER.
 *
 * @param trie         the root
 * @param key_handler  called once per stored key
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null root, null `key_handler`; see above).
 * Cost: O(26 x nodes). Since: 1.0.
 */
VARDELO_API void trie_preorder(trie_tree_t trie, vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, context)` on every non-null key, children (in letter order) before
 * their node.
 *
 * Each empty slot passed writes a NULL_POINTER report line, as trie_preorder.
 *
 * @param trie         the root
 * @param key_handler  called once per stored key
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null root, null `key_handler`; see above).
 * Cost: O(26 x nodes). Since: 1.0.
 */
VARDELO_API void trie_postorder(trie_tree_t trie, vardelo_key_handler_fn key_handler,
                                void *context);
/**
 * Calls `key_handler(key, context)` on every non-null key, level by level, in letter order.
 *
 * @param trie         the root
 * @param key_handler  called once per stored key
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null root, null `key_handler`, the queue cannot be allocated).
 * Cost: O(26 x nodes). Since: 1.0.
 */
VARDELO_API void trie_level_order(trie_tree_t trie, vardelo_key_handler_fn key_handler,
                                  void *context);

/**
 * The node's key (null when no word ends here).
 *
 * @param trie  the node
 * @return the key, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *trie_get_key(trie_tree_t trie);
/**
 * The node's parent (null for a root).
 *
 * @param trie  the node
 * @return the parent, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API trie_tree_t trie_get_parent(trie_tree_t trie);
/**
 * The node's vector of 26 child slots itself (not a copy).
 *
 * @param trie  the node
 * @return the vector, still the node's; null when refused
 *
 * Errors: INVALID_INPUT (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API vector_t trie_get_children(trie_tree_t trie);
/**
 * The child for letter 'a' + `index` (null when absent).
 *
 * @param trie   the node
 * @param index  0 to 25
 * @return the child, or null
 *
 * Errors: INVALID_INPUT (null node, index out of range).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API trie_tree_t trie_get_child(trie_tree_t trie, int8_t index);
/**
 * Number of child slots (always 26), not the number of children present.
 *
 * @param trie  the node
 * @return 26, or -1 when refused
 *
 * Errors: INVALID_INPUT (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int8_t trie_get_children_number(trie_tree_t trie);
/**
 * Number of children present.
 *
 * @param trie  the node
 * @return the count, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(26). Since: 1.0.
 */
VARDELO_API int8_t trie_children_number(trie_tree_t trie);
/**
 * Whether the node has no child.
 *
 * @param trie  the node
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(26). Since: 1.0.
 */
VARDELO_API int8_t trie_is_leaf(trie_tree_t trie);
/**
 * Whether the node is a root without children.
 *
 * @param trie  the node
 * @return 1 or 0, or -1 when refused
 *
 * Errors: INVALID_INPUT (null node).
 * Cost: O(26). Since: 1.0.
 */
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

/** @} */

#endif /* VARDELO_TRIE_TREE_H */
