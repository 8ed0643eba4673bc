/* vardelo list nodes: the nodes of the singly and the doubly linked lists, which callers see as
 * iterators. A node holds one caller-owned key and its links; the list operations (linked_list.h,
 * doubly_linked_list.h) and the queue (queue.h) build on these records and operations. */
#ifndef VARDELO_ITERATOR_H
#define VARDELO_ITERATOR_H

#include "common.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A node of a singly linked list. */
typedef struct _linked_list_iterator_t {
    void *key;                            /* the caller's key */
    struct _linked_list_iterator_t *next; /* following node; null at the last node */
} _linked_list_iterator_t;

typedef struct _linked_list_iterator_t *linked_list_iterator_t;

/* A node of a doubly linked list (and of the queue, which links it the other way round). */
typedef struct _doubly_linked_list_iterator_t {
    void *key;                                   /* the caller's key */
    struct _doubly_linked_list_iterator_t *next; /* following node; null at the last node */
    struct _doubly_linked_list_iterator_t *prev; /* preceding node; null at the first node */
} _doubly_linked_list_iterator_t;

typedef struct _doubly_linked_list_iterator_t *doubly_linked_list_iterator_t;

/* ----- singly linked nodes ----- */

/* A new node; null with NULL_POINTER when it cannot be allocated. */
VARDELO_API linked_list_iterator_t linked_list_iterator_new(void *default_key,
                                                            linked_list_iterator_t default_next);
VARDELO_API void linked_list_iterator_delete(linked_list_iterator_t it);
VARDELO_API void *linked_list_iterator_get_key(linked_list_iterator_t it);
VARDELO_API linked_list_iterator_t linked_list_iterator_get_next(linked_list_iterator_t it);
VARDELO_API void linked_list_iterator_set_key(linked_list_iterator_t it, void *new_key);
VARDELO_API void linked_list_iterator_set_next(linked_list_iterator_t it,
                                               linked_list_iterator_t new_next);
/* left -> middle -> right, skipping the null arguments. */
VARDELO_API void linked_list_iterator_join(linked_list_iterator_t left,
                                           linked_list_iterator_t middle,
                                           linked_list_iterator_t right);
/* Undoes a join: clears left's link, and middle's when right is given. */
VARDELO_API void linked_list_iterator_split(linked_list_iterator_t left,
                                            linked_list_iterator_t middle,
                                            linked_list_iterator_t right);

/* ----- doubly linked nodes ----- */

VARDELO_API doubly_linked_list_iterator_t
doubly_linked_list_iterator_new(void *key, doubly_linked_list_iterator_t default_prev,
                                doubly_linked_list_iterator_t default_next);
VARDELO_API void doubly_linked_list_iterator_delete(doubly_linked_list_iterator_t it);
VARDELO_API void *doubly_linked_list_iterator_get_key(doubly_linked_list_iterator_t it);
VARDELO_API doubly_linked_list_iterator_t
doubly_linked_list_iterator_get_next(doubly_linked_list_iterator_t it);
VARDELO_API doubly_linked_list_iterator_t
doubly_linked_list_iterator_get_prev(doubly_linked_list_iterator_t it);
VARDELO_API void doubly_linked_list_iterator_set_key(doubly_linked_list_iterator_t it, void *key);
VARDELO_API void doubly_linked_list_iterator_set_next(doubly_linked_list_iterator_t it,
                                                      doubly_linked_list_iterator_t next);
VARDELO_API void doubly_linked_list_iterator_set_prev(doubly_linked_list_iterator_t it,
                                                      doubly_linked_list_iterator_t prev);
/* left <-> middle <-> right, skipping the null arguments. */
VARDELO_API void doubly_linked_list_iterator_join(doubly_linked_list_iterator_t left,
                                                  doubly_linked_list_iterator_t middle,
                                                  doubly_linked_list_iterator_t right);
/* Undoes a join: clears every link between the given nodes. */
VARDELO_API void doubly_linked_list_iterator_spit(doubly_linked_list_iterator_t left,
                                                  doubly_linked_list_iterator_t middle,
                                                  doubly_linked_list_iterator_t right);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_ITERATOR_H */
