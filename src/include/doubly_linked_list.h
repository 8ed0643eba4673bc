/** vardelo doubly linked list: caller-owned keys in nodes that callers see and hand back; every
 * operation at either end or at a known node is constant time.
 *
 * Positions count from 0 at the first node. A null reference node means the back for
 * doubly_linked_list_insert_before and the front for doubly_linked_list_insert_after. Pops and
 * removals return no key: read it first. The raw setters write one field and nothing else.
 * @file
 */
#ifndef VARDELO_DOUBLY_LINKED_LIST_H
#define VARDELO_DOUBLY_LINKED_LIST_H

#include "common.h"
#include "iterator.h"

/**
 * @defgroup vardelo_doubly_linked_list Doubly linked list
 * A list of caller-owned keys in nodes (doubly_linked_list_iterator_t) linked both ways.
 *
 * The same operations and conventions as the singly linked list, but everything at either end or
 * at a known node is constant time, so a node is not looked for: one that plainly cannot belong
 * (without the neighbour its place needs) is refused with ELEMENT_NOT_FOUND. The list owns its
 * record and its linked nodes; a node removed without release passes to the caller; keys are
 * never released. A node's key equals a searched key when `compare(node key, searched, context)`
 * returns 0. No operation writes a trace line; a successful reversal writes report lines (see
 * there).
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The list record; callers may read its fields. Invariants: walking `next` from `begin` meets
 * `size` nodes and ends at `end`, walking `prev` from `end` meets them in reverse, and the outer
 * links of the ends are null. Since: 1.0.
 */
typedef struct _doubly_linked_list_t {
    doubly_linked_list_iterator_t begin; /**< first node; null when empty */
    doubly_linked_list_iterator_t end;   /**< last node; null when empty */
    int32_t size;                        /**< number of nodes */
} _doubly_linked_list_t;

/**
 * Handle of a doubly linked list. Since: 1.0.
 */
typedef struct _doubly_linked_list_t *doubly_linked_list_t;

/**
 * Creates an empty list.
 *
 * @return the list (the caller's; release with doubly_linked_list_delete), or null when refused
 *
 * Errors: NULL_POINTER (the record cannot be allocated; MEMORY_ALLOCATION is stored first).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API doubly_linked_list_t doubly_linked_list_new(void);
/**
 * Releases every node and then the record; the keys are not touched.
 *
 * @param list  the list; invalid afterwards
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void doubly_linked_list_delete(doubly_linked_list_t list);

/**
 * Number of nodes.
 *
 * @param list  the list
 * @return the size, or -1 when refused
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t doubly_linked_list_get_size(doubly_linked_list_t list);
/**
 * Writes the size field and nothing else; the caller keeps the invariants.
 *
 * @param list  the list
 * @param size  the new value
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void doubly_linked_list_set_size(doubly_linked_list_t list, int32_t size);
/**
 * The first node (null for an empty list).
 *
 * @param list  the list
 * @return the node, still owned by the list; null when empty or refused
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API doubly_linked_list_iterator_t doubly_linked_list_get_begin(doubly_linked_list_t list);
/**
 * Writes the first-node field and nothing else; the caller keeps the invariants.
 *
 * @param list   the list
 * @param begin  the new first node
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void doubly_linked_list_set_begin(doubly_linked_list_t list,
                                              doubly_linked_list_iterator_t begin);
/**
 * The last node (null for an empty list).
 *
 * @param list  the list
 * @return the node, still owned by the list; null when empty or refused
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API doubly_linked_list_iterator_t doubly_linked_list_get_end(doubly_linked_list_t list);
/**
 * Writes the last-node field and nothing else; the caller keeps the invariants.
 *
 * @param list  the list
 * @param end   the new last node
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void doubly_linked_list_set_end(doubly_linked_list_t list,
                                            doubly_linked_list_iterator_t end);
/**
 * Whether the list holds no node.
 *
 * @param list  the list
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t doubly_linked_list_is_empty(doubly_linked_list_t list);
/**
 * The key of the first node.
 *
 * @param list  the list
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null list); INVALID_INPUT (empty list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *doubly_linked_list_get_front(doubly_linked_list_t list);
/**
 * The key of the last node.
 *
 * @param list  the list
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null list); INVALID_INPUT (empty list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *doubly_linked_list_get_back(doubly_linked_list_t list);

/**
 * The node at `position`, walking from the nearer end.
 *
 * @param list      the list
 * @param position  0 to size - 1
 * @return the node, still owned by the list; null when refused
 *
 * Errors: NULL_POINTER (null list); INVALID_INPUT (position < 0 or >= size).
 * Cost: O(min(position, n - position)). Since: 1.0.
 */
VARDELO_API doubly_linked_list_iterator_t
doubly_linked_list_get_iterator_at(doubly_linked_list_t list, int32_t position);
/**
 * The key of the node at `position`.
 *
 * @param list      the list
 * @param position  0 to size - 1
 * @return the key, or null when refused
 *
 * Errors: those of doubly_linked_list_get_iterator_at.
 * Cost: O(min(position, n - position)). Since: 1.0.
 */
VARDELO_API void *doubly_linked_list_get_key_at(doubly_linked_list_t list, int32_t position);
/**
 * Overwrites the key of the node at `position`; the old key is not released.
 *
 * @param list      the list
 * @param position  0 to size - 1
 * @param new_key   stored as given
 *
 * Errors: those of doubly_linked_list_get_iterator_at.
 * Cost: O(min(position, n - position)). Since: 1.0.
 */
VARDELO_API void doubly_linked_list_set_key_at(doubly_linked_list_t list, int32_t position,
                                               void *new_key);
/**
 * Position of node `it`, searching from both ends at once.
 *
 * @param list  the list
 * @param it    the node looked for
 * @return its position, or -1 when it is not one of the list's nodes (no report) or refused
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(n), at most n / 2 + 1 steps of two nodes. Since: 1.0.
 */
VARDELO_API int32_t doubly_linked_list_search_iterator(doubly_linked_list_t list,
                                                       doubly_linked_list_iterator_t it);
/**
 * A node whose key k gives `compare(k, key, context) == 0`, searching from both ends at once.
 *
 * At step i the node at position i is tested, then the one at size - 1 - i, so with several equal
 * keys one near the back may be found before one near the front.
 *
 * @param list     the list
 * @param key      the key looked for
 * @param compare  equality test
 * @param context  handed to `compare` untouched
 * @return the node, or null when absent (no report) or refused
 *
 * Errors: NULL_POINTER (null list, null `compare`).
 * Cost: O(n) comparisons. Since: 1.0.
 */
VARDELO_API doubly_linked_list_iterator_t doubly_linked_list_search_key(doubly_linked_list_t list,
                                                                        void *key,
                                                                        vardelo_compare_fn compare,
                                                                        void *context);
/**
 * Whether `p` is one of the list's nodes.
 *
 * @param list  the list
 * @param p     the node looked for
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null list, null `p`).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int32_t doubly_linked_list_check(doubly_linked_list_t list,
                                             doubly_linked_list_iterator_t p);

/**
 * Appends a new node holding `key`.
 *
 * @param list  the list
 * @param key   stored as given; the list never frees it
 *
 * Errors: NULL_POINTER (null list, or the node cannot be allocated: the list is unchanged).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void doubly_linked_list_push_back(doubly_linked_list_t list, void *key);
/**
 * Inserts a new node holding `key` at the front (doubly_linked_list_insert_before at the first
 * node).
 *
 * @param list  the list
 * @param key   stored as given
 *
 * Errors: NULL_POINTER (null list, or the node cannot be allocated).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void doubly_linked_list_push_front(doubly_linked_list_t list, void *key);
/**
 * Inserts a new node holding `key` before node `it`; a null `it` appends.
 *
 * @param list  the list
 * @param it    one of the list's nodes, or null for the back (the only choice on an empty list)
 * @param key   stored as given
 *
 * Errors: NULL_POINTER (null list, node cannot be allocated); INVALID_INPUT (empty list and a
 * non-null `it`); ELEMENT_NOT_FOUND (`it` is not the first node yet has no predecessor).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void doubly_linked_list_insert_before(doubly_linked_list_t list,
                                                  doubly_linked_list_iterator_t it, void *key);
/**
 * Inserts a new node holding `key` after node `it`; a null `it` inserts at the front.
 *
 * @param list  the list
 * @param it    one of the list's nodes, or null for the front
 * @param key   stored as given
 *
 * Errors: NULL_POINTER (null list, node cannot be allocated); ELEMENT_NOT_FOUND (`it` is not the
 * last node yet has no successor). An empty list with a non-null `it` is refused without a report
 * line or code (unlike doubly_linked_list_insert_before).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void doubly_linked_list_insert_after(doubly_linked_list_t list,
                                                 doubly_linked_list_iterator_t it, void *key);
/**
 * Removes and releases the first node; its key is not returned (read it first).
 *
 * @param list  the list
 *
 * Errors: NULL_POINTER (null list); INVALID_INPUT (empty list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void doubly_linked_list_pop_front(doubly_linked_list_t list);
/**
 * Removes and releases the last node; its key is not returned (read it first).
 *
 * @param list  the list
 *
 * Errors: NULL_POINTER (null list); INVALID_INPUT (empty list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void doubly_linked_list_pop_back(doubly_linked_list_t list);
/**
 * Unlinks node `it`; releases it when `delete_iterator` is not 0, else it passes to the caller.
 *
 * The key is never released.
 *
 * @param list             the list
 * @param it               one of the list's nodes
 * @param delete_iterator  non-zero to release the node
 *
 * Errors: NULL_POINTER (null list, null `it`); EMPTY (empty list); ELEMENT_NOT_FOUND (`it` lacks
 * a neighbour its place needs, so it cannot belong to the list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void doubly_linked_list_remove_iterator(doubly_linked_list_t list,
                                                    doubly_linked_list_iterator_t it,
                                                    int32_t delete_iterator);
/**
 * Unlinks the node doubly_linked_list_search_key finds; returns it when `free` is 0, else releases
 * it.
 *
 * @param list     the list
 * @param key      the key looked for
 * @param compare  equality test, `compare(node key, key, context)`
 * @param context  handed to `compare` untouched
 * @param free     non-zero to release the node
 * @return the unlinked node (now the caller's) when `free` is 0; null when released, absent (no
 *         report) or refused
 *
 * Errors: those of doubly_linked_list_search_key and doubly_linked_list_remove_iterator.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API doubly_linked_list_iterator_t doubly_linked_list_remove_key(
    doubly_linked_list_t list, void *key, vardelo_compare_fn compare, void *context, int32_t free);

/**
 * Calls `key_handler(key, context)` on every node, `begin` to `end` along `next` (`order` 1) or
 * `end` to `begin` along `prev` (`order` -1).
 *
 * @param list         the list
 * @param key_handler  called once per key
 * @param context      handed to `key_handler` untouched
 * @param order        1 or -1
 *
 * Errors: NULL_POINTER (null list, null `key_handler`); INVALID_INPUT (another `order`, stored
 * without a report line, no handler call).
 * Cost: O(n) handler calls. Since: 1.0.
 */
VARDELO_API void doubly_linked_list_iterate(doubly_linked_list_t list,
                                            vardelo_key_handler_fn key_handler, void *context,
                                            int8_t order);
/**
 * Sorts the keys ascending with a bubble sort that exchanges keys between adjacent nodes.
 *
 * Stable (equal keys are never exchanged). Nodes are never relinked: node handles stay valid
 * but may carry other keys afterwards. An empty list is left alone without a report.
 *
 * @param list     the list
 * @param compare  orders keys: `compare(key, next key, context)` > 0 exchanges them
 * @param context  handed to `compare` untouched
 *
 * Errors: NULL_POINTER (null list or null `compare`).
 * Cost: O(n^2) comparisons worst, O(n) on a sorted list. Since: 1.0.
 */
VARDELO_API void doubly_linked_list_sort(doubly_linked_list_t list, vardelo_compare_fn compare,
                                         void *context);
/**
 * A new list holding the keys of `list1` and `list2`, merged by `compare`.
 *
 * While both have keys, the key of `list1` is taken when `compare(list1 key, list2 key, context)`
 * is negative, otherwise the key of `list2`, so equal keys come from `list2` first; then the rest
 * of `list1`, then the rest of `list2`. The inputs are not changed.
 *
 * @param list1    first list
 * @param list2    second list
 * @param compare  orders keys
 * @param context  handed to `compare` untouched
 * @return the new list (the caller's, shares the keys), or null when refused
 *
 * Errors: NULL_POINTER (null `list1`, null `list2`, null `compare`, or a node cannot be
 * allocated).
 * Cost: O(n1 + n2). Since: 1.0.
 */
VARDELO_API doubly_linked_list_t doubly_linked_list_merge(doubly_linked_list_t list1,
                                                          doubly_linked_list_t list2,
                                                          vardelo_compare_fn compare,
                                                          void *context);
/**
 * Moves every node of `list2` into `list1` after node `it` (to the front when `it` is null) and
 * releases `list2`'s record.
 *
 * @param list1  the receiving list
 * @param list2  the donor list; its handle is invalid afterwards (its nodes belong to `list1`)
 * @param it     one of `list1`'s nodes, or null for the front
 *
 * Errors: NULL_POINTER (null `list1`, null `list2`, or `it` is not the last node yet has no
 * successor: nothing moved and `list2` kept).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void doubly_linked_list_spice(doubly_linked_list_t list1, doubly_linked_list_t list2,
                                          doubly_linked_list_iterator_t it);
/**
 * Reverses the order of the nodes (each node exchanges its links, the ends change places).
 *
 * A successful reversal also writes one NULL_POINTER report line of the node module
 * (`src/iterator`), two for an empty list, and so leaves `vardelo_errno` at NULL_POINTER.
 *
 * @param list  the list
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void doubly_linked_list_reverse(doubly_linked_list_t list);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_DOUBLY_LINKED_LIST_H */
