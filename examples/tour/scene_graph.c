/* Scene: a dense and a sparse matrix, then a small road map edited as a graph over the
 * adjacency-matrix store. */
#include <vardelo/vardelo.h>

#include "tour.h"

/* The order matters: added to an empty graph in this order, the towns get identifiers 0 to 4,
   which the edge calls below use as plain numbers. */
static const char *const towns[] = {"Aldor", "Brisk", "Cove", "Dunmere", "Elm"};

static void print_town(vertex_t town, void *context) {
    (void)context;
    printf(" %u:%s", vertex_get_identifier(town), vertex_get_label(town));
}

static void print_road(edge_t road, void *context) {
    (void)context;
    printf("  %s -> %s, %.0f km\n", vertex_get_label(edge_get_vertex1(road)),
           vertex_get_label(edge_get_vertex2(road)), edge_get_cost(road));
}

/* Walks the neighbours straight through the store's function table. The cursor starts as NULL and
   goes by address to both calls, which keep the position in it, so one cursor must serve the whole
   walk. */
static void print_neighbours(graph_t map, uint32_t town) {
    graph_implementation_t table = map->implementation;
    void *cursor = NULL;
    vertex_t next;
    printf("roads out of %s:", vertex_get_label(graph_get_vertex(map, town)));
    for (next = table->first_vertex(map->graph, town, &cursor); next != NULL;
         next = table->next_vertex(map->graph, town, &cursor))
        printf(" %s", vertex_get_label(next));
    printf("\n");
}

static void print_cell(void *key, int32_t row, int32_t column, void *context) {
    (void)context;
    printf(" (%d,%d)=%ld", (int)row, (int)column, (long)TOUR_VALUE(key));
}

static void *add_keys(void *x, void *y) {
    return TOUR_KEY(TOUR_VALUE(x) + TOUR_VALUE(y));
}

void scene_graph(void) {
    matrix_t grid, flipped;
    sparse_matrix sparse, doubled;
    graph_t map;
    vertex_t gone;
    size_t i;
    int32_t r, c;

    printf("\n-- matrices --\n");
    grid = matrix_new(2, 3);
    /* The key 10 * r + c shows its own place: 12 sits in row 1, column 2, and moves to row 2,
       column 1 in the transpose. */
    for (r = 0; r < 2; ++r)
        for (c = 0; c < 3; ++c) matrix_set_key_at(grid, r, c, TOUR_KEY(10 * r + c));
    flipped = matrix_transpose(grid);
    printf("a 2 x 3 matrix, row by row:");
    matrix_iterate(grid, tour_print_key, NULL);
    printf("\nits 3 x 2 transpose:      ");
    matrix_iterate(flipped, tour_print_key, NULL);
    printf("\n");
    matrix_delete(flipped);
    matrix_delete(grid);

    sparse = sparse_matrix_new(50000, 50000, 3);
    sparse_matrix_set_key_at(sparse, 49999, 0, TOUR_KEY(7));
    sparse_matrix_set_key_at(sparse, 3, 500, TOUR_KEY(2));
    doubled = sparse_matrix_sum(sparse, sparse, add_keys);
    printf("a 50000 x 50000 sparse matrix storing %d of its %d cells:",
           (int)sparse_matrix_get_not_null_keys(sparse), (int)sparse_matrix_get_size(sparse));
    sparse_matrix_iterate(sparse, print_cell, NULL);
    printf("\n");
    sparse_matrix_delete(sparse);
    /* NULL is the outcome this scene is about; the other branch only releases the result if the
       sum is built after all. */
    if (doubled == NULL)
        printf("its element-wise sum would store all 2.5 * 10^9 cells: refused (errno %d)\n",
               (int)vardelo_errno);
    else
        sparse_matrix_delete(doubled);

    printf("\n-- graph editing --\n");
    map = graph_new(8, graph_matrix_get_implementation(), NULL, NULL);
    for (i = 0; i < sizeof towns / sizeof towns[0]; ++i) graph_add_vertex(map, towns[i], NULL);
    /* Only Aldor and Brisk are joined both ways; the other three roads are one-way, which is what
       the undirected check finds. Aldor has 3 roads out and 1 in. */
    graph_add_edge(map, 0, 1, 12, "A-B", NULL);
    graph_add_edge(map, 1, 0, 12, "B-A", NULL);
    graph_add_edge(map, 0, 3, 30, "A-D", NULL);
    graph_add_edge(map, 0, 2, 7, "A-C", NULL);
    graph_add_edge(map, 3, 4, 5, "D-E", NULL);
    printf("%u towns, %u roads, two-way everywhere: %s\n", graph_get_size(map),
           graph_get_dimension(map), graph_is_undirected(map) ? "yes" : "no");
    print_neighbours(map, 0);
    printf("degree of Aldor: %u (%u out, %u in)\n", graph_vertex_degree(map, 0),
           graph_vertex_out_degree(map, 0), graph_vertex_in_degree(map, 0));

    /* Dunmere has two roads, one from Aldor and one to Elm, so the count falls from 5 to 3. The
       removed vertex is handed back, and the caller must delete it. */
    gone = graph_remove_vertex(map, 3);
    printf("Dunmere removed: its roads go with it, %u roads left\n", graph_get_dimension(map));
    vertex_delete(gone);
    /* Fairholt gets the identifier 3 that Dunmere gave up, and the edge added next relies on that
       number. */
    printf("a new town takes the free identifier %u\n", graph_add_vertex(map, "Fairholt", NULL));
    graph_add_edge(map, 3, 2, 9, "F-C", NULL);
    printf("towns:");
    graph_iterate_vertices(map, print_town, NULL);
    printf("\nroads:\n");
    graph_iterate_edges(map, print_road, NULL);
    {
        /* A NULL stream skips the writing, yet tour_dot_close is still called with it. */
        FILE *dot = tour_dot_open("graph");
        if (dot != NULL) graph_write_dot(map, dot, NULL, NULL, NULL);
        tour_dot_close(dot, "graph");
    }
    /* Works on the map itself, so the road from Fairholt to Cove is listed next as Cove to
       Fairholt. */
    graph_transpose_graph(map);
    printf("every road reversed:\n");
    graph_iterate_edges(map, print_road, NULL);
    graph_delete(map);
}
