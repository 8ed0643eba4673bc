/* The scenes of the tour, one per family of the library. */
#ifndef VARDELO_TOUR_H
#define VARDELO_TOUR_H

#include <stdint.h>
#include <stdio.h>

/* Integer keys travel in the pointer itself. */
#define TOUR_KEY(i) ((void *)(intptr_t)(i))
#define TOUR_VALUE(k) ((intptr_t)(k))

int32_t tour_compare_ints(void *x, void *y, void *context);
void tour_print_key(void *key, void *context);

void scene_core(void);
void scene_vector_and_stack(void);
void scene_linear(void);
void scene_sort(void);
void scene_graph(void);
void scene_graph_algorithms(void);
void scene_road_grid(void);
void scene_trees(void);
void scene_maps(void);

#endif
