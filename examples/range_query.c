/* Ordered range query: the keys of a red-black tree that fall in [low, high), found with one
 * lower bound and then walked with the engine's successor, in O(log n + answers).
 *
 *     example_range_query [low high]      (default: 300 420) */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <vardelo/vardelo.h>

#define KEY(i) ((void *)(intptr_t)(i))
#define VALUE(k) ((long)(intptr_t)(k))

int main(int argc, char **argv) {
    const long low = argc > 2 ? atol(argv[1]) : 300, high = argc > 2 ? atol(argv[2]) : 420;
    red_black_tree_t tree = red_black_tree_new(KEY(0));
    red_black_tree_t node;
    long i;

    /* Multiples of 7 below 1000; the quiet switch keeps each new key's insertion silent. */
    vardelo_set_quiet_misses(1);
    for (i = 7; i < 1000; i += 7)
        red_black_tree_insert(&tree, KEY(i), vardelo_compare_integers, NULL, 1);

    printf("keys in [%ld, %ld):", low, high);
    for (node = red_black_tree_lower_bound(tree, KEY(low), vardelo_compare_integers, NULL);
         node != NULL && VALUE(red_black_tree_get_key(node)) < high;
         node = _binary_search_tree_successor(node))
        printf(" %ld", VALUE(red_black_tree_get_key(node)));
    printf("\n");

    node = red_black_tree_upper_bound(tree, KEY(high), vardelo_compare_integers, NULL);
    if (node != NULL)
        printf("first key above %ld: %ld\n", high, VALUE(red_black_tree_get_key(node)));
    else
        printf("no key above %ld\n", high);

    red_black_tree_delete(tree);
    return 0;
}
