/* vardelo singly linked list: caller-owned keys in nodes that callers see and hand back.
 *
 * Positions count from 0 at the first node. A null reference node means the back for
 * linked_list_insert_before and the front for linked_list_insert_after. Pops and removals
 * return no key: read it first. The raw setters write one field and nothing else. */
#ifndef VARDELO_LINKED_LIST_H
#define VARDELO_LINKED_LIST_H

#include "common.h"
#include "iterator.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _linked_list_t {
    linked_list_iterator_t begin; /* first node; null when empty */
    linked_list_iterator_t end;   /* last node; null when empty */
    int32_t size;                 /* number of nodes */
} _linked_list_t;

typedef struct _linked_list_t *linked_list_t;

VARDELO_API linked_list_t linked_list_new(void);
VARDELO_API void linked_list_delete(linked_list_t list);

VARDELO_API int32_t linked_list_get_size(linked_list_t list);
VARDELO_API void linked_list_set_size(linked_list_t list, int32_t size);
VARDELO_API linked_list_iterator_t linked_list_get_begin(linked_list_t list);
VARDELO_API void linked_list_set_begin(linked_list_t list, linked_list_iterator_t begin);
VARDELO_API linked_list_iterator_t linked_list_get_end(linked_list_t list);
VARDELO_API void linked_list_set_end(linked_list_t list, linked_list_iterator_t end);
VARDELO_API int32_t linked_list_is_empty(linked_list_t list);
VARDELO_API void *linked_list_get_front(linked_list_t list);
VARDELO_API void *linked_list_get_back(linked_list_t list);

VARDELO_API linked_list_iterator_t linked_list_get_iterator_at(linked_list_t list,
                                                               int32_t position);
VARDELO_API void *linked_list_get_key_at(linked_list_t list, int32_t position);
VARDELO_API void linked_list_set_key_at(linked_list_t list, int32_t position, void *new_key);
/* Position of node `it`, else -1. */
VARDELO_API int32_t linked_list_search_iterator(linked_list_t list, linked_list_iterator_t it);
/* First node whose key k gives compare(k, key, context) == 0, else null. */
VARDELO_API linked_list_iterator_t linked_list_search_key(linked_list_t list, void *key,
                                                          vardelo_compare_fn compare,
                                                          void *context);
/* The node before p (null for the first node; the last node for a null p). */
VARDELO_API linked_list_iterator_t linked_list_iterator_get_prev(linked_list_t list,
                                                                 linked_list_iterator_t p);
/* 1 when p is one of the list's nodes, else 0. */
VARDELO_API int32_t linked_list_check(linked_list_t list, linked_list_iterator_t p);

VARDELO_API void linked_list_push_back(linked_list_t list, void *key);
VARDELO_API void linked_list_push_front(linked_list_t list, void *key);
VARDELO_API void linked_list_insert_before(linked_list_t list, linked_list_iterator_t it,
                                           void *key);
VARDELO_API void linked_list_insert_after(linked_list_t list, linked_list_iterator_t it, void *key);
VARDELO_API void linked_list_pop_front(linked_list_t list);
VARDELO_API void linked_list_pop_back(linked_list_t list);
/* Unlinks `it`; releases it when `free` is not 0, else it passes to the caller. */
VARDELO_API void linked_list_remove_iterator(linked_list_t list, linked_list_iterator_t it,
                                             int32_t free);
/* Unlinks the first node with an equal key; returns it when `free` is 0, else releases it. */
VARDELO_API linked_list_iterator_t linked_list_remove_key(linked_list_t list, void *key,
                                                          vardelo_compare_fn compare, void *context,
                                                          int32_t free);

/* order 1: front to back; order -1: back to front. */
VARDELO_API void linked_list_iterate(linked_list_t list, vardelo_key_handler_fn key_handler,
                                     void *context, int8_t order);
/* Stable ascending sort that exchanges keys between nodes and never relinks them. */
VARDELO_API void linked_list_sort(linked_list_t list, vardelo_compare_fn compare, void *context);
/* A new list with the keys of both, merged (equal keys from L2 first). */
VARDELO_API linked_list_t linked_list_merge(linked_list_t L1, linked_list_t L2,
                                            vardelo_compare_fn compare, void *context);
/* Moves every node of list2 into list1 after `it` (to the front when `it` is null) and
 * releases list2's record. */
VARDELO_API void linked_list_spice(linked_list_t list1, linked_list_t list2,
                                   linked_list_iterator_t it);
VARDELO_API void linked_list_reverse(linked_list_t list);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_LINKED_LIST_H */
