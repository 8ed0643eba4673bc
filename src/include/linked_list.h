/** vardelo singly linked list: caller-owned keys in nodes that callers see and hand back.
 *
 * Positions count from 0 at the first node. A null reference node means the back for
 * linked_list_insert_before and the front for linked_list_insert_after. Pops and removals
 * return no key: read it first. The raw setters write one field and nothing else.
 * @file
 */
#ifndef VARDELO_LINKED_LIST_H
#define VARDELO_LINKED_LIST_H

#include "common.h"
#include "iterator.h"

/**
 * @defgroup vardelo_linked_list Singly linked list
 * A list of caller-owned keys in nodes (linked_list_iterator_t) that callers walk and hand back.
 *
 * The list owns its record and its linked nodes; a node removed without release passes to the
 * caller; keys are never released or examined except through the caller's callbacks. A node's
 * key equals a searched key when `compare(node key, searched, context)` returns 0. Work at the
 * back other than a push walks from the front. No operation writes a trace line. Two successful
 * operations write one report line each as part of their work: the backward iteration and the
 * reversal (see there).
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The list record; callers may read its fields. Invariants: the nodes reachable from `begin`
 * number `size`, `end` is the last of them with a null `next`, an empty list has both ends null.
 * Since: 1.0.
 */
typedef struct _linked_list_t {
    linked_list_iterator_t begin; /**< first node; null when empty */
    linked_list_iterator_t end;   /**< last node; null when empty */
    int32_t size;                 /**< number of nodes */
} _linked_list_t;

/**
 * Handle of a singly linked list. Since: 1.0.
 */
typedef struct _linked_list_t *linked_list_t;

/**
 * Creates an empty list.
 *
 * @return the list (the caller's; release with linked_list_delete), or null when refused
 *
 * Errors: NULL_POINTER (the record cannot be allocated; MEMORY_ALLOCATION is stored first).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API linked_list_t linked_list_new(void);
/**
 * Releases every node and then the record; the keys are not touched.
 *
 * @param list  the list; invalid afterwards
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void linked_list_delete(linked_list_t list);

/**
 * Number of nodes.
 *
 * @param list  the list
 * @return the size, or -1 when refused
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t linked_list_get_size(linked_list_t list);
/**
 * Writes the size field and nothing else; the caller keeps the invariants.
 *
 * @param list  the list
 * @param size  the new value
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void linked_list_set_size(linked_list_t list, int32_t size);
/**
 * The first node (null for an empty list).
 *
 * @param list  the list
 * @return the node, still owned by the list; null when empty or refused
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API linked_list_iterator_t linked_list_get_begin(linked_list_t list);
/**
 * Writes the first-node field and nothing else; the caller keeps the invariants.
 *
 * @param list   the list
 * @param begin  the new first node
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void linked_list_set_begin(linked_list_t list, linked_list_iterator_t begin);
/**
 * The last node (null for an empty list).
 *
 * @param list  the list
 * @return the node, still owned by the list; null when empty or refused
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API linked_list_iterator_t linked_list_get_end(linked_list_t list);
/**
 * Writes the last-node field and nothing else; the caller keeps the invariants.
 *
 * @param list  the list
 * @param end   the new last node
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void linked_list_set_end(linked_list_t list, linked_list_iterator_t end);
/**
 * Whether the list holds no node.
 *
 * @param list  the list
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t linked_list_is_empty(linked_list_t list);
/**
 * The key of the first node.
 *
 * @param list  the list
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null list); INVALID_INPUT (empty list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *linked_list_get_front(linked_list_t list);
/**
 * The key of the last node.
 *
 * @param list  the list
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null list); INVALID_INPUT (empty list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *linked_list_get_back(linked_list_t list);

/**
 * The node at `position`, walking from the front.
 *
 * @param list      the list
 * @param position  0 to size - 1
 * @return the node, still owned by the list; null when refused
 *
 * Errors: NULL_POINTER (null list); INVALID_INPUT (position < 0 or >= size).
 * Cost: O(position). Since: 1.0.
 */
VARDELO_API linked_list_iterator_t linked_list_get_iterator_at(linked_list_t list,
                                                               int32_t position);
/**
 * The key of the node at `position`.
 *
 * @param list      the list
 * @param position  0 to size - 1
 * @return the key, or null when refused
 *
 * Errors: those of linked_list_get_iterator_at.
 * Cost: O(position). Since: 1.0.
 */
VARDELO_API void *linked_list_get_key_at(linked_list_t list, int32_t position);
/**
 * Overwrites the key of the node at `position`; the old key is not released.
 *
 * @param list      the list
 * @param position  0 to size - 1
 * @param new_key   stored as given
 *
 * Errors: those of linked_list_get_iterator_at.
 * Cost: O(position). Since: 1.0.
 */
VARDELO_API void linked_list_set_key_at(linked_list_t list, int32_t position, void *new_key);
/**
 * Position of node `it` in the list.
 *
 * @param list  the list
 * @param it    the node looked for
 * @return its position, or -1 when it is not one of the list's nodes (no report) or refused
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int32_t linked_list_search_iterator(linked_list_t list, linked_list_iterator_t it);
/**
 * The first node whose key k gives `compare(k, key, context) == 0`.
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
VARDELO_API linked_list_iterator_t linked_list_search_key(linked_list_t list, void *key,
                                                          vardelo_compare_fn compare,
                                                          void *context);
/**
 * The node before `p`: null for the first node, the last node for a null `p`.
 *
 * @param list  the list
 * @param p     one of the list's nodes, or null
 * @return the predecessor, or null
 *
 * Errors: NULL_POINTER (null list); ELEMENT_NOT_FOUND (`p` is not one of the list's nodes).
 * Cost: O(n): walks from the front. Since: 1.0.
 */
VARDELO_API linked_list_iterator_t linked_list_iterator_get_prev(linked_list_t list,
                                                                 linked_list_iterator_t p);
/**
 * Whether `p` is one of the list's nodes.
 *
 * @param list  the list
 * @param p     the node looked for
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int32_t linked_list_check(linked_list_t list, linked_list_iterator_t p);

/**
 * Appends a new node holding `key`.
 *
 * @param list  the list
 * @param key   stored as given; the list never frees it
 *
 * Errors: NULL_POINTER (null list, or the node cannot be allocated: the list is unchanged).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void linked_list_push_back(linked_list_t list, void *key);
/**
 * Inserts a new node holding `key` at the front.
 *
 * @param list  the list
 * @param key   stored as given
 *
 * Errors: NULL_POINTER (null list, or the node cannot be allocated).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void linked_list_push_front(linked_list_t list, void *key);
/**
 * Inserts a new node holding `key` before node `it`; a null `it` appends.
 *
 * @param list  the list
 * @param it    one of the list's nodes, or null for the back (the only choice on an empty list)
 * @param key   stored as given
 *
 * Errors: NULL_POINTER (null list, node cannot be allocated); INVALID_INPUT (empty list and a
 * non-null `it`); ELEMENT_NOT_FOUND (`it` is not one of the list's nodes). Nothing changes then.
 * Cost: O(1) before the first node, else O(n) (the predecessor is found from the front).
 * Since: 1.0.
 */
VARDELO_API void linked_list_insert_before(linked_list_t list, linked_list_iterator_t it,
                                           void *key);
/**
 * Inserts a new node holding `key` after node `it`; a null `it` inserts at the front.
 *
 * @param list  the list
 * @param it    one of the list's nodes, or null for the front
 * @param key   stored as given
 *
 * Errors: NULL_POINTER (null list, node cannot be allocated); INVALID_INPUT (empty list and a
 * non-null `it`).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void linked_list_insert_after(linked_list_t list, linked_list_iterator_t it, void *key);
/**
 * Removes and releases the first node; its key is not returned (read it first).
 *
 * @param list  the list
 *
 * Errors: NULL_POINTER (null list); INVALID_INPUT (empty list).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void linked_list_pop_front(linked_list_t list);
/**
 * Removes and releases the last node; its key is not returned (read it first).
 *
 * @param list  the list
 *
 * Errors: NULL_POINTER (null list); INVALID_INPUT (empty list).
 * Cost: O(n): the new last node is found from the front. Since: 1.0.
 */
VARDELO_API void linked_list_pop_back(linked_list_t list);
/**
 * Unlinks node `it`; releases it when `free` is not 0, else it passes to the caller.
 *
 * The key is never released. On a one-node list with a node other than its own, the message
 * "[linked list] inconsistent state on (file, line) src/linked_list <line>" goes to standard
 * error (not the log; no code) and nothing changes.
 *
 * @param list  the list
 * @param it    one of the list's nodes
 * @param free  non-zero to release the node
 *
 * Errors: NULL_POINTER (null list, null `it`); EMPTY (empty list); ELEMENT_NOT_FOUND (`it` is
 * not one of the list's nodes).
 * Cost: O(1) for the first node, else O(n). Since: 1.0.
 */
VARDELO_API void linked_list_remove_iterator(linked_list_t list, linked_list_iterator_t it,
                                             int32_t free);
/**
 * Unlinks the first node with a key equal to `key`; returns it when `free` is 0, else releases it.
 *
 * @param list     the list
 * @param key      the key looked for
 * @param compare  equality test, `compare(node key, key, context)`
 * @param context  handed to `compare` untouched
 * @param free     non-zero to release the node
 * @return the unlinked node (now the caller's) when `free` is 0; null when released, absent (no
 *         report) or refused
 *
 * Errors: those of linked_list_search_key and linked_list_remove_iterator.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API linked_list_iterator_t linked_list_remove_key(linked_list_t list, void *key,
                                                          vardelo_compare_fn compare, void *context,
                                                          int32_t free);

/**
 * Calls `key_handler(key, context)` on every node, front to back (`order` 1) or back to front
 * (`order` -1).
 *
 * Backward iteration ends, after every handler call, with one NULL_POINTER report line of the
 * list module (also on an empty list), so it leaves `vardelo_errno` at NULL_POINTER on success.
 * It needs no recursion per node.
 *
 * @param list         the list
 * @param key_handler  called once per key
 * @param context      handed to `key_handler` untouched
 * @param order        1 or -1
 *
 * Errors: NULL_POINTER (null list, null `key_handler`); INVALID_INPUT (another `order`, stored
 * without a report line, no handler call).
 * Cost: O(n) handler calls; backward about 2n node steps. Since: 1.0.
 */
VARDELO_API void linked_list_iterate(linked_list_t list, vardelo_key_handler_fn key_handler,
                                     void *context, int8_t order);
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
VARDELO_API void linked_list_sort(linked_list_t list, vardelo_compare_fn compare, void *context);
/**
 * A new list holding the keys of `L1` and `L2`, merged by `compare`.
 *
 * While both have keys, the key of `L1` is taken when `compare(L1 key, L2 key, context)` is
 * negative, otherwise the key of `L2`, so equal keys come from `L2` first; then the rest of `L1`,
 * then the rest of `L2`. The inputs are not changed.
 *
 * @param L1       first list
 * @param L2       second list
 * @param compare  orders keys
 * @param context  handed to `compare` untouched
 * @return the new list (the caller's, shares the keys), or null when refused
 *
 * Errors: NULL_POINTER (null `L1`, null `L2`, null `compare`, or a node cannot be allocated).
 * Cost: O(n1 + n2). Since: 1.0.
 */
VARDELO_API linked_list_t linked_list_merge(linked_list_t L1, linked_list_t L2,
                                            vardelo_compare_fn compare, void *context);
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
VARDELO_API void linked_list_spice(linked_list_t list1, linked_list_t list2,
                                   linked_list_iterator_t it);
/**
 * Reverses the order of the nodes, without recursion.
 *
 * Each reversal, of any length, also writes one NULL_POINTER report line of the node module
 * (`src/iterator`) and so leaves `vardelo_errno` at NULL_POINTER on success.
 *
 * @param list  the list
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void linked_list_reverse(linked_list_t list);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_LINKED_LIST_H */
