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

#ifndef TOUR_DOT_DIR
#define TOUR_DOT_DIR "."
#endif

FILE *tour_dot_open(const char *name) {
    char path[512];
    snprintf(path, sizeof path, "%s/%s.dot", TOUR_DOT_DIR, name);
    return fopen(path, "w");
}

void tour_dot_close(FILE *dot, const char *name) {
    if (dot == NULL) return;
    fclose(dot);
    printf("(drawn as %s.dot)\n", name);
}

int32_t tour_dot_integer(void *key, char *buffer, int32_t size, void *context) {
    (void)context;
    return (int32_t)snprintf(buffer, (size_t)size, "%ld", (long)TOUR_VALUE(key));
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
