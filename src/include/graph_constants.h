/** vardelo graph constants: vertex colours and the edge types written by the depth-first and
 * breadth-first edge classifications. The numeric values are part of the interface.
 * @file
 */
#ifndef VARDELO_GRAPH_CONSTANTS_H
#define VARDELO_GRAPH_CONSTANTS_H

/**
 * @defgroup vardelo_graph_constants Graph constants
 * Vertex colours and the edge types written by the depth-first and breadth-first edge
 * classifications (@ref vardelo_graph_algorithms). The numeric values are part of the interface.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/** Traversal colour of a vertex (vertex_get_color). Since: 1.0. */
enum {
    WHITE = 0, /**< not discovered */
    GRAY = 1,  /**< discovered, not finished */
    BLACK = 2  /**< finished */
};

/** Edge types of a depth-first classification (edge_get_type). Since: 1.0. */
enum {
    DFS_UNKNOWN_EDGE = 0, /**< not classified */
    DFS_TREE_EDGE = 1,    /**< an edge of the depth-first forest */
    DFS_FORWARD_EDGE = 2, /**< to a finished descendant */
    DFS_BACK_EDGE = 3,    /**< to an ancestor: closes a cycle */
    DFS_CROSS_EDGE = 4    /**< to another branch or tree */
};

/**
 * Edge types of a breadth-first classification (edge_get_type): unknown, an edge of the
 * breadth-first tree, an edge to an ancestor, any other edge. Since: 1.0.
 */
enum { BFS_UNKNOWN_EDGE = 0, BFS_TREE_EDGE = 1, BFS_BACK_EDGE = 2, BFS_CROSS_EDGE = 3 };

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_GRAPH_CONSTANTS_H */
