/* A short tour of vardelo: each scene uses one family and prints what it did. */
#include "tour.h"

int32_t tour_compare_ints(void *x, void *y, void *context) {
    (void)context;
    return TOUR_VALUE(x) < TOUR_VALUE(y) ? -1 : TOUR_VALUE(x) > TOUR_VALUE(y);
}

void tour_print_key(void *key, void *context) {
    (void)context;
    printf(" %ld", (long)TOUR_VALUE(key));
}

int main(void) {
    printf("vardelo tour\n============\n");
    scene_core();
    scene_vector_and_stack();
    scene_linear();
    scene_sort();
    scene_graph();
    scene_graph_algorithms();
    scene_road_grid();
    scene_trees();
    scene_maps();
    printf("\nend of the tour\n");
    return 0;
}
