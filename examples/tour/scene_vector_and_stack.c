/* Scene: a vector that grows, is searched and sorted, and a stack on top of one. */
#include <vardelo/vardelo.h>

#include "tour.h"

void scene_vector_and_stack(void) {
    static const int keys[] = {42, 7, 19, 3, 88, 23, 7};
    vector_t v;
    vardelo_stack_t s;
    size_t i;
    intptr_t top;

    printf("\n-- vector --\n");
    /* Seven keys go into a vector made for two, so the pushes have to enlarge it along the way. */
    v = vector_new(2);
    for (i = 0; i < sizeof keys / sizeof keys[0]; ++i) vector_push_back(v, TOUR_KEY(keys[i]));
    printf("pushed %d keys into a vector of capacity 2: capacity now %d\n", (int)vector_get_size(v),
           (int)vector_get_capacity(v));
    /* The search runs before the sort and so reports insertion order: the 7s are at indexes 1 and
       6, and the first wins. The minimum is 3 and the maximum 88. */
    printf("first 7 at index %d; min %ld, max %ld\n",
           (int)vector_search(v, TOUR_KEY(7), tour_compare_ints, NULL),
           (long)TOUR_VALUE(vector_min(v, tour_compare_ints, NULL)),
           (long)TOUR_VALUE(vector_max(v, tour_compare_ints, NULL)));
    vector_sort(v, tour_compare_ints, NULL);
    printf("sorted:");
    vector_iterate(v, tour_print_key, NULL);
    printf("\n");
    vector_delete(v);

    printf("\n-- stack --\n");
    s = stack_new(4);
    /* The fifth push goes past the 4 given to stack_new. The keys are 10 to 50, with 50 on top. */
    for (i = 1; i <= 5; ++i) stack_push(s, TOUR_KEY(i * 10));
    printf("top to bottom:");
    stack_iterate(s, tour_print_key, NULL, 1);
    /* The key is read before the pop takes it off the stack; being a plain integer, it stays valid
       afterwards. */
    top = TOUR_VALUE(stack_top(s));
    stack_pop(s);
    printf("\npopping %ld leaves %d keys\n", (long)top, (int)stack_get_size(s));
    stack_delete(s);
}
