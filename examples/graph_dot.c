/* A small road map drawn with Graphviz: writes the graph in DOT to standard output, with the
 * towns' names and the roads' lengths as labels.
 *
 *     example_graph_dot | dot -Tsvg -o roads.svg */
#include <stdio.h>

#include <vardelo/vardelo.h>

/* Edge labels: the road's length in km (the default would be its label and cost). */
static int32_t road_label(void *item, char *buffer, int32_t size, void *context) {
    edge_t road = (edge_t)item;
    (void)context;
    return (int32_t)snprintf(buffer, (size_t)size, "%g km", edge_get_cost(road));
}

int main(void) {
    static const char *const towns[] = {"Aldor", "Brenn", "Calder \"Old Town\"", "Dunmere"};
    graph_t map = graph_new(4, graph_matrix_get_implementation(), NULL, NULL);
    unsigned i;
    int32_t written;
    if (map == NULL) return 1;
    for (i = 0; i < 4; ++i) graph_add_vertex(map, towns[i], NULL);
    graph_add_edge(map, 0, 1, 12, "A-B", NULL);
    graph_add_edge(map, 1, 2, 7, "B-C", NULL);
    graph_add_edge(map, 0, 3, 30, "A-D", NULL);
    graph_add_edge(map, 3, 2, 9.5, "D-C", NULL);
    written = graph_write_dot(map, stdout, NULL, road_label, NULL);
    graph_delete(map);
    return written == 0 ? 0 : 1;
}
