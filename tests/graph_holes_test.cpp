// Every graph algorithm on vertex tables with holes (removed vertices), including the hole
// Johnson's auxiliary vertex leaves at the end of the table: no missing vertex is entered or
// reported, and the results are those of the graph without it.
#include <gtest/gtest.h>

#include <vector>

#include "graph_algorithms_support.h"
#include "support.h"

namespace {

using gt::Arc;
using gt::kInf;
using gt::kNone;

// Vertices 0..5 (7 slots) with vertex 2 removed: 0 - 1, 1 - 3, 3 - 4, 4 - 1 (a triangle), 5 alone.
graph_t graph_with_a_hole() {
    // The edges 2 - 0 and 2 - 3 are there to mislead: with them, 0 - 2 - 3 - 1 would be a second
    // way round, so 0 - 1 would be no bridge and vertex 1 no articulation point. The last argument
    // gives one slot more than the six vertices, which Johnson's auxiliary vertex takes later.
    graph_t g = gt::make_graph(
        6, gt::symmetric({{0, 1, 2}, {1, 3, 1}, {3, 4, 3}, {4, 1, 1}, {2, 0, 5}, {2, 3, 5}}), 7);
    // Removal only detaches the vertex and hands it back, so it has to be deleted here.
    vertex_t removed = graph_remove_vertex(g, 2);
    vertex_delete(removed);
    return g;
}

// Where no result is checked, the algorithm only has to get past the hole without touching a null
// vertex. n counts table positions with holes included, because results are indexed by identifier:
// 6 for ids 0 to 5 without 2, and 5 for four vertices plus Johnson's hole.
void run_everything(graph_t g, uint32_t n) {
    // Each walk is preceded by a reset, so that it starts without the state the one before left on
    // the vertices.
    graph_reset_vertices(g);
    graph_dfs(g, kNone);
    graph_reset_vertices(g);
    graph_bfs(g, kNone);
    graph_reset_vertices(g);
    graph_dfs_edges_classification(g);
    graph_reset_vertices(g);
    graph_bfs_edges_classification(g);

    linked_list_t l = linked_list_new();
    graph_topological_sort(g, l);
    for (uint32_t id : gt::ids(l)) EXPECT_NE(graph_get_vertex(g, id), nullptr);
    linked_list_delete(l);

    graph_reset_vertices(g);
    l = linked_list_new();
    graph_connected_components(g, l, 1);
    // take_groups uses up the list, as take_pairs does further down, so l simply gets a new one;
    // gt::ids leaves the list to be deleted by the caller.
    for (const auto &k : gt::take_groups(l))
        for (uint32_t id : k) EXPECT_NE(graph_get_vertex(g, id), nullptr);
    l = linked_list_new();
    graph_reset_vertices(g);
    graph_strongly_connected_components(g, l);
    for (const auto &k : gt::take_groups(l))
        for (uint32_t id : k) EXPECT_NE(graph_get_vertex(g, id), nullptr);
    linked_list_t a = linked_list_new(), b = linked_list_new();
    graph_reset_vertices(g);
    graph_bipartite(g, a, b);
    linked_list_delete(a);
    linked_list_delete(b);
    uint32_t x = 0, y = 0;
    graph_diameter(g, &x, &y);

    gt::OneSource one(n);
    graph_dijkstra(g, 0, one.distances, one.parents);
    graph_bellman_ford(g, 0, one.distances, one.parents);
    gt::AllPairs all(n);
    graph_floyd_warshall(g, all.distances, all.parents);

    l = linked_list_new();
    graph_prim(g, 0, l);
    gt::take_pairs(l);
    // Kruskal gets the address of a null list and supplies the list itself, unlike Prim, which
    // fills one made here.
    linked_list_t tree = nullptr;
    graph_kruskal(g, 0, &tree);
    for (uint32_t id : gt::ids(tree)) EXPECT_NE(graph_get_vertex(g, id), nullptr);
    linked_list_delete(tree);
    gt::FlowTable flow(n);
    graph_ford_fulkerson(g, 0, 1, flow.table);
    graph_edmonds_karp(g, 0, 1, flow.table);

    l = linked_list_new();
    graph_articulation_points(g, l);
    linked_list_delete(l);
    l = linked_list_new();
    graph_biconex_components(g, l);
    gt::take_groups(l);
    l = linked_list_new();
    graph_cycles(g, l);
    gt::take_groups(l);
    l = linked_list_new();
    graph_bridges(g, l);
    gt::take_pairs(l);
}

TEST(GraphHoles, EveryAlgorithmSkipsARemovedVertex) {
    graph_t g = graph_with_a_hole();
    run_everything(g, 6);

    gt::OneSource one(6);
    graph_dijkstra(g, 0, one.distances, one.parents);
    // Vertices 3 and 4 are both reached through 1, at 2 + 1 = 3. Position 2 (removed) and position
    // 5 (isolated) look alike: both stay infinite.
    EXPECT_EQ(one.values, (std::vector<double>{0, 2, kInf, 3, 3, kInf}));
    gt::AllPairs all(6);
    // Johnson runs after the other checks on distances, so the algorithms below meet two holes:
    // position 2 and the one at the end.
    ASSERT_EQ(graph_johnson(g, all.distances, all.parents), 0);
    EXPECT_EQ(all.distance(0, 4), 3.0);
    EXPECT_EQ(all.distance(0, 2), kInf);
    EXPECT_EQ(all.parent(0, 2), kNone);

    linked_list_t l = linked_list_new();
    graph_articulation_points(g, l);
    // Without vertex 1, vertex 0 is cut off from 3 and 4; the triangle 1 - 3 - 4 has no other such
    // vertex, and its edges are no bridges.
    EXPECT_EQ(gt::ids(l), (std::vector<uint32_t>{1}));
    linked_list_delete(l);
    l = linked_list_new();
    graph_reset_vertices(g);
    graph_connected_components(g, l, 0);
    EXPECT_EQ(gt::take_groups(l), (std::vector<std::vector<uint32_t>>{{0, 1, 3, 4}, {5}}));
    l = linked_list_new();
    graph_bridges(g, l);
    EXPECT_EQ(gt::take_pairs(l), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 1}}));
    linked_list_t tree = nullptr;
    graph_kruskal(g, 0, &tree);
    EXPECT_EQ(gt::ids(tree), (std::vector<uint32_t>{4, 3, 1, 0}));  // the start vertex's tree
    linked_list_delete(tree);
    graph_delete(g);
}

TEST(GraphHoles, JohnsonLeavesAHoleAtTheEndThatLaterAlgorithmsSkip) {
    // A path of four vertices in five slots, the fifth for the auxiliary vertex.
    graph_t g = gt::make_graph(4, gt::symmetric({{0, 1, 1}, {1, 2, 2}, {2, 3, 1}}), 5);
    gt::AllPairs all(4);
    ASSERT_EQ(graph_johnson(g, all.distances, all.parents), 0);
    // The table keeps its grown size after the auxiliary vertex is gone, so a loop up to size
    // meets a null at position 4.
    EXPECT_EQ(g->vertices->size, 5);
    EXPECT_EQ(graph_get_vertex(g, 4), nullptr);
    // 1 + 2 + 1 = 4 along the path, entering 3 from 2.
    EXPECT_EQ(all.distance(0, 3), 4.0);
    EXPECT_EQ(all.parent(0, 3), 2u);
    run_everything(g, 5);

    linked_list_t l = linked_list_new();
    graph_reset_vertices(g);
    graph_connected_components(g, l, 1);
    EXPECT_EQ(gt::take_groups(l), (std::vector<std::vector<uint32_t>>{{0, 1, 2, 3}}));
    l = linked_list_new();
    // The tree has three edges of total cost 4, yet four pairs are listed: as many as there are
    // vertices, with none for the hole.
    EXPECT_EQ(graph_prim(g, 0, l), 4.0);
    EXPECT_EQ(gt::take_pairs(l).size(), 4u);
    uint32_t x = 9, y = 9;
    // The diameter counts edges, not costs: 0 to 3 is 3 edges, though its cost is 4.
    EXPECT_EQ(graph_diameter(g, &x, &y), 3u);
    graph_delete(g);
}

}  // namespace
