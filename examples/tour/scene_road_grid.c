/* Scene: a road grid of 100000 junctions on the adjacency-list store, one shortest route across
 * it (Dijkstra) and the time it took. The adjacency matrix stops at 16383 vertices; the lists
 * hold any sparse graph that fits in memory. */
#include <time.h>

#include <vardelo/vardelo.h>

#include "tour.h"

enum { ROWS = 250, COLUMNS = 400, JUNCTIONS = ROWS * COLUMNS };

/* Road lengths of 1 to 9 (hundreds of metres), the same on every run. */
static uint32_t road_seed = 12345u;
static double road_length(void) {
    road_seed = road_seed * 1103515245u + 12345u;
    return (double)(1 + (road_seed >> 16) % 9);
}

static uint32_t junction(uint32_t row, uint32_t column) {
    return row * COLUMNS + column;
}

static void add_road(graph_t g, uint32_t a, uint32_t b) {
    double length = road_length();
    graph_add_edge(g, a, b, length, NULL, NULL);
    graph_add_edge(g, b, a, length, NULL, NULL);
}

static graph_t make_grid(void) {
    graph_t g = graph_new(JUNCTIONS, graph_list_get_implementation(), NULL, NULL);
    uint32_t row, column, i;
    if (g == NULL) return NULL;
    for (i = 0; i < JUNCTIONS; ++i) graph_add_vertex(g, NULL, NULL);
    for (row = 0; row < ROWS; ++row)
        for (column = 0; column < COLUMNS; ++column) {
            if (column + 1 < COLUMNS) add_road(g, junction(row, column), junction(row, column + 1));
            if (row + 1 < ROWS) add_road(g, junction(row, column), junction(row + 1, column));
        }
    return g;
}

/* Prints the route from `from` to `to` by its turns, the junctions where it changes direction:
 * the first and last few of them. */
static void print_route(vector_t parents, uint32_t from, uint32_t to) {
    static uint32_t route[JUNCTIONS], turns[JUNCTIONS];
    uint32_t count = 0, turn_count = 0, at = to, k;
    int32_t last_step = 0;
    while (at != from && at != UINT32_MAX && count < JUNCTIONS - 1) {
        route[count++] = at;
        at = (uint32_t)(uintptr_t)vector_get_key_at(parents, (int32_t)at);
    }
    route[count++] = from;
    /* route[] runs backwards from `to`; walk it forwards. */
    for (k = count; k-- > 0;) {
        int32_t step = k > 0 ? (int32_t)route[k - 1] - (int32_t)route[k] : 0;
        if (k == count - 1 || k == 0 || step != last_step) turns[turn_count++] = route[k];
        last_step = step;
    }
    printf("  %u junctions, %u turns:", count, turn_count - 2);
    for (k = 0; k < turn_count; ++k) {
        if (k == 6 && turn_count > 12) {
            printf(" ...");
            k = turn_count - 6;
        }
        printf(" (%u,%u)", turns[k] / COLUMNS, turns[k] % COLUMNS);
    }
    printf("\n");
}

void scene_road_grid(void) {
    static double hundreds_of_metres[JUNCTIONS];
    vector_t distances = vector_new(JUNCTIONS), parents = vector_new(JUNCTIONS);
    const uint32_t from = junction(0, 0), to = junction(ROWS - 1, COLUMNS - 1);
    clock_t start, built;
    graph_t g;
    uint32_t i;
    printf("\n-- a road grid of %d junctions on adjacency lists --\n", JUNCTIONS);
    start = clock();
    g = make_grid();
    built = clock();
    if (g == NULL || distances == NULL || parents == NULL) {
        printf("  not enough memory\n");
        graph_delete(g);
        vector_delete(distances);
        vector_delete(parents);
        return;
    }
    for (i = 0; i < JUNCTIONS; ++i) {
        vector_push_back(distances, &hundreds_of_metres[i]);
        vector_push_back(parents, NULL);
    }
    printf("  %u junctions and %u one-way roads built in %.0f ms\n", graph_get_size(g),
           graph_get_dimension(g), 1000.0 * (double)(built - start) / CLOCKS_PER_SEC);
    start = clock();
    graph_dijkstra(g, from, distances, parents);
    printf("  shortest route from corner (0,0) to corner (%d,%d): %.1f km, found in %.0f ms\n",
           ROWS - 1, COLUMNS - 1, hundreds_of_metres[to] / 10.0,
           1000.0 * (double)(clock() - start) / CLOCKS_PER_SEC);
    print_route(parents, from, to);
    vector_delete(distances);
    vector_delete(parents);
    graph_delete(g);
}
