/** vardelo list nodes: the nodes of the singly and the doubly linked lists, which callers see as
 * iterators. A node holds one caller-owned key and its links; the list operations (linked_list.h,
 * doubly_linked_list.h) and the queue (queue.h) build on these records and operations.
 * @file
 */
#ifndef VARDELO_ITERATOR_H
#define VARDELO_ITERATOR_H

#include "common.h"

/**
 * @defgroup vardelo_iterator List nodes
 * The nodes of the singly and doubly linked lists and of the queue, which callers see as
 * iterators.
 *
 * A node holds one caller-owned key and its links. The accessors refuse a null node with
 * NULL_POINTER (reports name `src/iterator`); join and split are the building blocks of every
 * insertion and skip null arguments without a report. Nothing here knows about lists: keeping a
 * list's ends and size right is the caller's business. Every operation is O(1).
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/**
 * A node of a singly linked list. Since: 1.0.
 */
typedef struct _linked_list_iterator_t {
    void *key;                            /**< the caller's key */
    struct _linked_list_iterator_t *next; /**< following node; null at the last node */
} _linked_list_iterator_t;

/**
 * Handle of a singly linked node (an iterator of linked_list_t). Since: 1.0.
 */
typedef struct _linked_list_iterator_t *linked_list_iterator_t;

/**
 * A node of a doubly linked list (and of the queue, which links it the other way round).
 * Since: 1.0.
 */
typedef struct _doubly_linked_list_iterator_t {
    void *key;                                   /**< the caller's key */
    struct _doubly_linked_list_iterator_t *next; /**< following node; null at the last node */
    struct _doubly_linked_list_iterator_t *prev; /**< preceding node; null at the first node */
} _doubly_linked_list_iterator_t;

/**
 * Handle of a doubly linked node (an iterator of doubly_linked_list_t and queue_t). Since: 1.0.
 */
typedef struct _doubly_linked_list_iterator_t *doubly_linked_list_iterator_t;

/* ----- singly linked nodes ----- */

/**
 * Creates a node holding `default_key` and followed by `default_next`.
 *
 * @param default_key   stored as given; the node never frees it
 * @param default_next  the successor, or null
 * @return the node (the caller's until linked into a list), or null when it cannot be allocated
 *
 * Errors: NULL_POINTER (allocation failed, after MEMORY_ALLOCATION).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API linked_list_iterator_t linked_list_iterator_new(void *default_key,
                                                            linked_list_iterator_t default_next);
/**
 * Releases the node (not its key, not its successor).
 *
 * @param it  the node; must not be linked in a list any more
 *
 * Errors: NULL_POINTER (null node, reported by _delete).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void linked_list_iterator_delete(linked_list_iterator_t it);
/**
 * The node's key.
 *
 * @param it  the node
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *linked_list_iterator_get_key(linked_list_iterator_t it);
/**
 * The node's successor (null at the last node).
 *
 * @param it  the node
 * @return the successor, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API linked_list_iterator_t linked_list_iterator_get_next(linked_list_iterator_t it);
/**
 * Overwrites the node's key; the old key is not released.
 *
 * @param it       the node
 * @param new_key  stored as given
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void linked_list_iterator_set_key(linked_list_iterator_t it, void *new_key);
/**
 * Overwrites the node's successor link and nothing else.
 *
 * @param it        the node
 * @param new_next  the new successor, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void linked_list_iterator_set_next(linked_list_iterator_t it,
                                               linked_list_iterator_t new_next);
/**
 * Links left -> middle -> right, skipping the null arguments without a report.
 *
 * @param left    its `next` becomes `middle` when given
 * @param middle  its `next` becomes `right` when given
 * @param right   the node after `middle`
 *
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void linked_list_iterator_join(linked_list_iterator_t left,
                                           linked_list_iterator_t middle,
                                           linked_list_iterator_t right);
/**
 * Undoes a join: clears `left`'s link, and `middle`'s when `right` is given.
 *
 * @param left    its `next` becomes null when given
 * @param middle  its `next` becomes null when `right` is given
 * @param right   marks that the link leaving `middle` is cut
 *
 * Errors: NULL_POINTER (`right` given without `middle`; nothing is cut).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void linked_list_iterator_split(linked_list_iterator_t left,
                                            linked_list_iterator_t middle,
                                            linked_list_iterator_t right);

/* ----- doubly linked nodes ----- */

/**
 * Creates a node holding `key` between `default_prev` and `default_next` (its links only; the
 * neighbours are not changed).
 *
 * @param key           stored as given; the node never frees it
 * @param default_prev  the predecessor, or null
 * @param default_next  the successor, or null
 * @return the node (the caller's until linked into a list), or null when it cannot be allocated
 *
 * Errors: NULL_POINTER (allocation failed, after MEMORY_ALLOCATION).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API doubly_linked_list_iterator_t
doubly_linked_list_iterator_new(void *key, doubly_linked_list_iterator_t default_prev,
                                doubly_linked_list_iterator_t default_next);
/**
 * Releases the node (not its key, not its neighbours).
 *
 * @param it  the node; must not be linked in a list any more
 *
 * Errors: NULL_POINTER (null node, reported by _delete).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void doubly_linked_list_iterator_delete(doubly_linked_list_iterator_t it);
/**
 * The node's key.
 *
 * @param it  the node
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *doubly_linked_list_iterator_get_key(doubly_linked_list_iterator_t it);
/**
 * The node's successor (null at the last node).
 *
 * @param it  the node
 * @return the successor, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API doubly_linked_list_iterator_t
doubly_linked_list_iterator_get_next(doubly_linked_list_iterator_t it);
/**
 * The node's predecessor (null at the first node).
 *
 * @param it  the node
 * @return the predecessor, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API doubly_linked_list_iterator_t
doubly_linked_list_iterator_get_prev(doubly_linked_list_iterator_t it);
/**
 * Overwrites the node's key; the old key is not released.
 *
 * @param it   the node
 * @param key  stored as given
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void doubly_linked_list_iterator_set_key(doubly_linked_list_iterator_t it, void *key);
/**
 * Overwrites the node's successor link and nothing else.
 *
 * @param it    the node
 * @param next  the new successor, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void doubly_linked_list_iterator_set_next(doubly_linked_list_iterator_t it,
                                                      doubly_linked_list_iterator_t next);
/**
 * Overwrites the node's predecessor link and nothing else.
 *
 * @param it    the node
 * @param prev  the new predecessor, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void doubly_linked_list_iterator_set_prev(doubly_linked_list_iterator_t it,
                                                      doubly_linked_list_iterator_t prev);
/**
 * Links left <-> middle <-> right, skipping the null arguments without a report.
 *
 * @param left    its `next` becomes `middle` when given
 * @param middle  its `prev` becomes `left` and its `next` `right` when given
 * @param right   its `prev` becomes `middle` when given
 *
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void doubly_linked_list_iterator_join(doubly_linked_list_iterator_t left,
                                                  doubly_linked_list_iterator_t middle,
                                                  doubly_linked_list_iterator_t right);
/**
 * Undoes a join: clears every link between the given nodes, without a report.
 *
 * @param left    its `next` becomes null when given
 * @param middle  its `next` and `prev` become null when given
 * @param right   its `prev` becomes null when given
 *
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void doubly_linked_list_iterator_spit(doubly_linked_list_iterator_t left,
                                                  doubly_linked_list_iterator_t middle,
                                                  doubly_linked_list_iterator_t right);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_ITERATOR_H */
