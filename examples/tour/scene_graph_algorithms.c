/* Scene: shortest paths, a minimum spanning tree and a maximum flow on a small map of towns. */
#include <float.h>

#include <vardelo/vardelo.h>

#include "tour.h"

/* An enum constant, because C wants a constant expression for the size of a file-scope array. */
enum { TOWNS = 6 };

static const char *const town_names[TOWNS] = {"Arden",   "Brill", "Corfe",
                                              "Dunmore", "Elgin", "Fenwick"};

/* Roads (both ways) with their length in kilometres, which is also their capacity. */
static const struct {
    /* Both are positions in town_names, which are also the vertex identifiers in the graph. */
    uint32_t a, b;
    double km;
} roads[] = {{0, 1, 7},  {0, 2, 9}, {0, 5, 14}, {1, 2, 10}, {1, 3, 15},
             {2, 3, 11}, {2, 5, 2}, {3, 4, 6},  {4, 5, 9}};

static graph_t make_map(void) {
    graph_t g = graph_new(TOWNS, graph_matrix_get_implementation(), NULL, NULL);
    size_t r;
    uint32_t i;
    for (i = 0; i < TOWNS; ++i) graph_add_vertex(g, (char *)town_names[i], NULL);
    /* The graph's edges are directed, so each road is added once per direction: 9 roads become 18
       edges. */
    for (r = 0; r < sizeof roads / sizeof roads[0]; ++r) {
        graph_add_edge(g, roads[r].a, roads[r].b, roads[r].km, NULL, NULL);
        graph_add_edge(g, roads[r].b, roads[r].a, roads[r].km, NULL, NULL);
    }
    return g;
}

static void shortest_paths(graph_t g) {
    double km[TOWNS];
    vector_t distances = vector_new(TOWNS), parents = vector_new(TOWNS);
    uint32_t i;
    /* Each entry of distances points to an element of km, so the algorithm's results land in that
       local array and are read from there. */
    for (i = 0; i < TOWNS; ++i) {
        vector_push_back(distances, &km[i]);
        vector_push_back(parents, NULL);
    }
    graph_dijkstra(g, 0, distances, parents);
    printf("shortest roads from %s (Dijkstra):\n", town_names[0]);
    /* Starts at 1 because no road arrives at the source. Parents come back as identifiers stored
       in pointers: Elgin is reached by 9 + 2 + 9 = 20 km, arriving from Fenwick. */
    for (i = 1; i < TOWNS; ++i) {
        uint32_t via = (uint32_t)(uintptr_t)vector_get_key_at(parents, (int32_t)i);
        printf("  %-8s %5.1f km, arriving from %s\n", town_names[i], km[i], town_names[via]);
    }
    vector_delete(distances);
    vector_delete(parents);
}

static void spanning_tree(graph_t g) {
    linked_list_t tree = linked_list_new();
    linked_list_iterator_t it;
    double total = graph_prim(g, 0, tree);
    printf("cheapest network joining every town (Prim): %.1f km\n", total);
    for (it = tree->begin; it != NULL; it = it->next) {
        pair_t link = (pair_t)it->key;
        uint32_t town = (uint32_t)(uintptr_t)link->key, parent = (uint32_t)(uintptr_t)link->value;
        /* A parent of UINT32_MAX marks the town the tree starts from, which has no link to print;
           its pair is still released. */
        if (parent != UINT32_MAX) printf("  %s - %s\n", town_names[parent], town_names[town]);
        pair_delete(link);
    }
    linked_list_delete(tree);
    {
        linked_list_t joined = NULL;
        printf("the same weight by Kruskal: %.1f km\n", graph_kruskal(g, 0, &joined));
        linked_list_delete(joined);
    }
}

static void maximum_flow(graph_t g) {
    double flow[TOWNS * TOWNS];
    matrix_t table = matrix_new(TOWNS, TOWNS);
    uint32_t i, j;
    /* The matrix cells point into flow, row by row, so the flow from i to j is read at flow[i *
       TOWNS + j]. */
    for (i = 0; i < TOWNS * TOWNS; ++i) table->data[i] = &flow[i];
    /* The roads into Elgin carry 6 and 9, so the flow cannot exceed 15; 9 through Fenwick and 6
       through Brill and Dunmore reach it. */
    printf("most traffic from %s to %s (Edmonds-Karp): %.1f\n", town_names[0], town_names[4],
           graph_edmonds_karp(g, 0, 4, table));
    for (i = 0; i < TOWNS; ++i)
        for (j = 0; j < TOWNS; ++j)
            if (flow[i * TOWNS + j] > 0)
                printf("  %s -> %s: %.1f\n", town_names[i], town_names[j], flow[i * TOWNS + j]);
    matrix_delete(table);
}

void scene_graph_algorithms(void) {
    graph_t g;
    printf("\n-- graph algorithms --\n");
    g = make_map();
    {
        FILE *dot = tour_dot_open("road_map");
        if (dot != NULL) graph_write_dot(g, dot, NULL, NULL, NULL);
        tour_dot_close(dot, "road_map");
    }
    shortest_paths(g);
    spanning_tree(g);
    maximum_flow(g);
    graph_delete(g);
}
