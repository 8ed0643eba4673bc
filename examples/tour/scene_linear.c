/* Scene: the linear containers - lists with visible nodes, a queue, a heap, a pair and a skip
 * list. */
#include <stdlib.h>

#include <vardelo/vardelo.h>

#include "tour.h"

void scene_linear(void) {
    static const int keys[] = {42, 7, 19, 3, 88, 23};
    size_t i;
    linked_list_t list;
    doubly_linked_list_t dlist;
    doubly_linked_list_iterator_t node;
    queue_t queue;
    heap_t heap;
    pair_t pair;
    skip_list_t skip;
    int32_t first, again;

    printf("\n-- singly linked list --\n");
    list = linked_list_new();
    for (i = 0; i < sizeof keys / sizeof keys[0]; ++i)
        linked_list_push_back(list, TOUR_KEY(keys[i]));
    /* Positions count from 0, so iterator 1 is the node holding 7 and the list becomes 42, 7, 8,
       19, 3, 88, 23. */
    linked_list_insert_after(list, linked_list_get_iterator_at(list, 1), TOUR_KEY(8));
    printf("with 8 after the second node:");
    linked_list_iterate(list, tour_print_key, NULL, 1);
    linked_list_sort(list, tour_compare_ints, NULL);
    printf("\nsorted (keys exchanged, nodes kept):");
    linked_list_iterate(list, tour_print_key, NULL, 1);
    printf("\n");
    linked_list_delete(list);

    printf("\n-- doubly linked list --\n");
    dlist = doubly_linked_list_new();
    /* Pushing at the front reverses the array to 23, 88, 3, 19, 7, 42, so the later walk with
       direction -1 prints the keys in array order. */
    for (i = 0; i < sizeof keys / sizeof keys[0]; ++i)
        doubly_linked_list_push_front(dlist, TOUR_KEY(keys[i]));
    node = doubly_linked_list_search_key(dlist, TOUR_KEY(19), tour_compare_ints, NULL);
    printf("19 found at position %d; back to front:",
           (int)doubly_linked_list_search_iterator(dlist, node));
    doubly_linked_list_iterate(dlist, tour_print_key, NULL, -1);
    /* Uses the node the search returned, so the key need not be looked up again; the node is not
       used after this. */
    doubly_linked_list_remove_iterator(dlist, node, 1);
    printf("\nwithout it, %d keys, front %ld, back %ld\n", (int)doubly_linked_list_get_size(dlist),
           (long)TOUR_VALUE(doubly_linked_list_get_front(dlist)),
           (long)TOUR_VALUE(doubly_linked_list_get_back(dlist)));
    doubly_linked_list_delete(dlist);

    printf("\n-- queue --\n");
    queue = queue_new(2);
    /* Five keys go into a queue created with capacity 2, so it has to grow. The push at the front
       puts 0 ahead of 1 to 4. */
    for (i = 1; i <= 4; ++i) queue_push_back(queue, TOUR_KEY(i));
    queue_push_front(queue, TOUR_KEY(0));
    printf("front to back:");
    queue_iterate(queue, tour_print_key, NULL, 1);
    printf("\ncapacity followed the size to %d; serving:", (int)queue_get_capacity(queue));
    while (queue_is_empty(queue) == 0) {
        printf(" %ld", (long)TOUR_VALUE(queue_get_front(queue)));
        queue_pop_front(queue);
    }
    printf("\n");
    queue_delete(queue);

    printf("\n-- heap --\n");
    heap = heap_new(4);
    for (i = 0; i < sizeof keys / sizeof keys[0]; ++i)
        heap_insert(heap, TOUR_KEY(keys[i]), tour_compare_ints, NULL);
    /* The new key 1 is smaller than all the others, so it comes out first and the loop below
       prints 1, 3, 7, 19, 23, 42. */
    heap_change_key_by_value(heap, TOUR_KEY(88), TOUR_KEY(1), tour_compare_ints, NULL);
    printf("88 lowered to 1; least first:");
    while (heap_is_empty(heap) == 0) {
        /* The least key is read before it is removed, and the emptiness test guards both calls. */
        printf(" %ld", (long)TOUR_VALUE(heap_get_min_key(heap)));
        heap_remove_min_key(heap, tour_compare_ints, NULL);
    }
    printf("\n");
    heap_delete(heap);

    printf("\n-- pair --\n");
    pair = pair_new(TOUR_KEY(1), TOUR_KEY(2));
    pair_set_value(pair, TOUR_KEY(20));
    printf("(%ld, %ld)\n", (long)TOUR_VALUE(pair_get_key(pair)),
           (long)TOUR_VALUE(pair_get_value(pair)));
    pair_delete(pair);

    printf("\n-- skip list --\n");
    /* A fixed seed makes rand() repeat its sequence, so levels drawn from it stay the same from
       run to run on one C library. */
    srand(2026);
    skip = skip_list_new(4);
    for (i = 0; i < sizeof keys / sizeof keys[0]; ++i)
        skip_list_insert(skip, TOUR_KEY(keys[i]), tour_compare_ints, NULL);
    /* 7 is already among the keys, and a NULL result is how the insertion reports that it added
       nothing. */
    printf("a second 7 is %s\n",
           skip_list_insert(skip, TOUR_KEY(7), tour_compare_ints, NULL) == NULL ? "refused"
                                                                                : "inserted");
    printf("level 0:");
    skip_list_iterate(skip, tour_print_key, NULL);
    printf("\nlevel 1:");
    skip_list_iterate_level(skip, 1, tour_print_key, NULL);
    /* The two removals are separate statements because C does not fix the order in which function
       arguments are evaluated; inside the printf the second could run first and swap the results. */
    first = skip_list_remove(skip, TOUR_KEY(19), tour_compare_ints, NULL);
    again = skip_list_remove(skip, TOUR_KEY(19), tour_compare_ints, NULL);
    printf("\nremoving 19 gives %d, removing it again %d\n", (int)first, (int)again);
    skip_list_delete(skip);
}
