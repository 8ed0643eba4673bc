/* Scene: the same keys in four binary search trees, and what each kind makes of them. */
#include <vardelo/vardelo.h>

#include "tour.h"

/* The `%*s` prints an empty string padded to 4 * level columns, after four fixed blanks. A key at
   level 2 therefore starts after 12 blanks, and one at level 0 after 4. */
static void print_indented(void *key, int32_t level, void *context) {
    (void)context;
    printf("    %*s%ld\n", (int)(4 * level), "", (long)TOUR_VALUE(key));
}

void scene_trees(void) {
    static const int keys[] = {50, 20, 70, 10, 30, 60, 80, 25, 35, 5};
    const int n = (int)(sizeof keys / sizeof keys[0]);
    binary_search_tree_t bst;
    binary_search_tree_t freed = NULL;
    avl_tree_t avl;
    red_black_tree_t rb;
    /* An empty splay tree is simply NULL, unlike the other three trees, which are created around a
       first key. */
    splay_tree_t splay = NULL;
    int i;

    printf("\n-- binary search trees --\n");
    bst = binary_search_tree_new(TOUR_KEY(keys[0]));
    avl = avl_tree_new(TOUR_KEY(keys[0]));
    rb = red_black_tree_new(TOUR_KEY(keys[0]));
    for (i = 0; i < n; ++i) {
        /* The first key is already in the three trees built by their constructors, so only the
           splay tree takes it in this loop; inserting it again elsewhere would present a
           duplicate. */
        if (i > 0) {
            binary_search_tree_insert(bst, TOUR_KEY(keys[i]), tour_compare_ints, NULL);
            avl_tree_insert(&avl, TOUR_KEY(keys[i]), tour_compare_ints, NULL, 1);
            red_black_tree_insert(&rb, TOUR_KEY(keys[i]), tour_compare_ints, NULL, 1);
        }
        /* Splaying moves the touched key to the root, so the returned handle must replace the old
           one. The AVL and red-black calls take the handle's address instead, as rebalancing can
           also change their root. */
        splay = splay_tree_insert(splay, TOUR_KEY(keys[i]), tour_compare_ints, NULL);
    }
    printf("in order:");
    binary_search_tree_inorder(bst, tour_print_key, NULL);
    printf("\nheights: plain %d, AVL %d, red-black %d, splay %d\n",
           (int)binary_search_tree_get_height(bst), (int)avl_tree_get_height(avl),
           (int)red_black_tree_get_height(rb), (int)splay_tree_get_height(splay));
    printf("the AVL tree, turned a quarter to the left:\n");
    avl_tree_show_indented(avl, print_indented, NULL);

    /* The removed node is handed back through `freed` and is deleted separately on the next line.
       The address of `bst` is passed because a removal can replace the root. */
    binary_search_tree_remove(&bst, TOUR_KEY(20), tour_compare_ints, NULL, &freed);
    binary_search_tree_delete_node(freed);
    avl_tree_remove(&avl, TOUR_KEY(20), tour_compare_ints, NULL, 1);
    red_black_tree_remove(&rb, TOUR_KEY(20), tour_compare_ints, NULL, 1);
    /* The handle has to be reassigned again here, since the root read below and the final delete
       both start from it. */
    splay = splay_tree_remove(splay, TOUR_KEY(20), tour_compare_ints, NULL);
    printf("after removing 20, level order of the red-black tree:");
    red_black_tree_level_order(rb, tour_print_key, NULL);
    printf("\nthe splay tree's root is now %ld (the neighbour the removal splayed up)\n",
           (long)TOUR_VALUE(splay_tree_get_key(splay)));
    {
        FILE *dot;
        /* A failed open skips only the writing; the close call still runs, with NULL. The same
           pattern repeats for each tree, reusing one variable. */
        if ((dot = tour_dot_open("binary_search_tree")) != NULL)
            _binary_tree_write_dot(bst, dot, tour_dot_integer, NULL);
        tour_dot_close(dot, "binary_search_tree");
        if ((dot = tour_dot_open("avl_tree")) != NULL)
            avl_tree_write_dot(avl, dot, tour_dot_integer, NULL);
        tour_dot_close(dot, "avl_tree");
        if ((dot = tour_dot_open("red_black_tree")) != NULL)
            red_black_tree_write_dot(rb, dot, tour_dot_integer, NULL);
        tour_dot_close(dot, "red_black_tree");
        if ((dot = tour_dot_open("splay_tree")) != NULL)
            _binary_tree_write_dot(splay, dot, tour_dot_integer, NULL);
        tour_dot_close(dot, "splay_tree");
    }

    /* The trees are deleted only after the DOT output has read them, and through the handles
       updated by the removals. */
    binary_search_tree_delete(bst);
    avl_tree_delete(avl);
    red_black_tree_delete(rb);
    splay_tree_delete(splay);
}
