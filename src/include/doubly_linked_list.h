/* vardelo doubly linked list: caller-owned keys in nodes that callers see and hand back; every
 * operation at either end or at a known node is constant time.
 *
 * Positions count from 0 at the first node. A null reference node means the back for
 * doubly_linked_list_insert_before and the front for doubly_linked_list_insert_after. Pops and
 * removals return no key: read it first. The raw setters write one field and nothing else. */
#ifndef VARDELO_DOUBLY_LINKED_LIST_H
#define VARDELO_DOUBLY_LINKED_LIST_H

#include "common.h"
#include "iterator.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _doubly_linked_list_t {
    doubly_linked_list_iterator_t begin; /* first node; null when empty */
    doubly_linked_list_iterator_t end;   /* last node; null when empty */
    int32_t size;                        /* number of nodes */
} _doubly_linked_list_t;

typedef struct _doubly_linked_list_t *doubly_linked_list_t;

VARDELO_API doubly_linked_list_t doubly_linked_list_new(void);
VARDELO_API void doubly_linked_list_delete(doubly_linked_list_t list);

VARDELO_API int32_t doubly_linked_list_get_size(doubly_linked_list_t list);
VARDELO_API void doubly_linked_list_set_size(doubly_linked_list_t list, int32_t size);
VARDELO_API doubly_linked_list_iterator_t doubly_linked_list_get_begin(doubly_linked_list_t list);
VARDELO_API void doubly_linked_list_set_begin(doubly_linked_list_t list,
                                              doubly_linked_list_iterator_t begin);
VARDELO_API doubly_linked_list_iterator_t doubly_linked_list_get_end(doubly_linked_list_t list);
VARDELO_API void doubly_linked_list_set_end(doubly_linked_list_t list,
                                            doubly_linked_list_iterator_t end);
VARDELO_API int32_t doubly_linked_list_is_empty(doubly_linked_list_t list);
VARDELO_API void *doubly_linked_list_get_front(doubly_linked_list_t list);
VARDELO_API void *doubly_linked_list_get_back(doubly_linked_list_t list);

VARDELO_API doubly_linked_list_iterator_t
doubly_linked_list_get_iterator_at(doubly_linked_list_t list, int32_t position);
VARDELO_API void *doubly_linked_list_get_key_at(doubly_linked_list_t list, int32_t position);
VARDELO_API void doubly_linked_list_set_key_at(doubly_linked_list_t list, int32_t position,
                                               void *new_key);
/* Position of node `it`, else -1. */
VARDELO_API int32_t doubly_linked_list_search_iterator(doubly_linked_list_t list,
                                                       doubly_linked_list_iterator_t it);
/* A node whose key k gives compare(k, key, context) == 0, else null. The list is searched from
 * both ends at once, so with several equal keys one near the back may be found first. */
VARDELO_API doubly_linked_list_iterator_t doubly_linked_list_search_key(doubly_linked_list_t list,
                                                                        void *key,
                                                                        vardelo_compare_fn compare,
                                                                        void *context);
/* 1 when p is one of the list's nodes, else 0. */
VARDELO_API int32_t doubly_linked_list_check(doubly_linked_list_t list,
                                             doubly_linked_list_iterator_t p);

VARDELO_API void doubly_linked_list_push_back(doubly_linked_list_t list, void *key);
VARDELO_API void doubly_linked_list_push_front(doubly_linked_list_t list, void *key);
VARDELO_API void doubly_linked_list_insert_before(doubly_linked_list_t list,
                                                  doubly_linked_list_iterator_t it, void *key);
VARDELO_API void doubly_linked_list_insert_after(doubly_linked_list_t list,
                                                 doubly_linked_list_iterator_t it, void *key);
VARDELO_API void doubly_linked_list_pop_front(doubly_linked_list_t list);
VARDELO_API void doubly_linked_list_pop_back(doubly_linked_list_t list);
/* Unlinks `it`; releases it when `delete_iterator` is not 0, else it passes to the caller. */
VARDELO_API void doubly_linked_list_remove_iterator(doubly_linked_list_t list,
                                                    doubly_linked_list_iterator_t it,
                                                    int32_t delete_iterator);
/* Unlinks the node doubly_linked_list_search_key finds; returns it when `free` is 0, else
 * releases it. */
VARDELO_API doubly_linked_list_iterator_t doubly_linked_list_remove_key(
    doubly_linked_list_t list, void *key, vardelo_compare_fn compare, void *context, int32_t free);

/* order 1: begin to end along next; order -1: end to begin along prev. */
VARDELO_API void doubly_linked_list_iterate(doubly_linked_list_t list,
                                            vardelo_key_handler_fn key_handler, void *context,
                                            int8_t order);
/* Stable ascending sort that exchanges keys between nodes and never relinks them. */
VARDELO_API void doubly_linked_list_sort(doubly_linked_list_t list, vardelo_compare_fn compare,
                                         void *context);
/* A new list with the keys of both, merged (equal keys from list2 first). */
VARDELO_API doubly_linked_list_t doubly_linked_list_merge(doubly_linked_list_t list1,
                                                          doubly_linked_list_t list2,
                                                          vardelo_compare_fn compare,
                                                          void *context);
/* Moves every node of list2 into list1 after `it` (to the front when `it` is null) and
 * releases list2's record. */
VARDELO_API void doubly_linked_list_spice(doubly_linked_list_t list1, doubly_linked_list_t list2,
                                          doubly_linked_list_iterator_t it);
VARDELO_API void doubly_linked_list_reverse(doubly_linked_list_t list);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_DOUBLY_LINKED_LIST_H */
