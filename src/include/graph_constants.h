/* vardelo graph constants: vertex colours and the edge types written by the depth-first and
 * breadth-first edge classifications. The numeric values are part of the interface. */
#ifndef VARDELO_GRAPH_CONSTANTS_H
#define VARDELO_GRAPH_CONSTANTS_H

#ifdef __cplusplus
extern "C" {
#endif

/* Traversal colour of a vertex. */
enum {
    WHITE = 0, /* not discovered */
    GRAY = 1,  /* discovered, not finished */
    BLACK = 2  /* finished */
};

/* Edge types of a depth-first classification. */
enum {
    DFS_UNKNOWN_EDGE = 0,
    DFS_TREE_EDGE = 1,
    DFS_FORWARD_EDGE = 2,
    DFS_BACK_EDGE = 3,
    DFS_CROSS_EDGE = 4
};

/* Edge types of a breadth-first classification. */
enum { BFS_UNKNOWN_EDGE = 0, BFS_TREE_EDGE = 1, BFS_BACK_EDGE = 2, BFS_CROSS_EDGE = 3 };

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_GRAPH_CONSTANTS_H */
