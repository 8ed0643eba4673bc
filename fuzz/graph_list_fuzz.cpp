// Drives two graphs, one over the adjacency lists and one over the adjacency matrix, with the
// same edits encoded in the input (edges added, replaced and removed, vertices removed and
// added, transpositions, snapshots loaded back, degree queries) and checks after every step
// that both hold the same edges in the same enumeration order and destroy the same edges in
// the same order; any divergence aborts.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <vardelo/graph.h>
#include <vardelo/graph_list.h>
#include <vardelo/graph_matrix.h>

namespace {

void check(bool ok) {
    if (!ok) abort();
}

std::vector<intptr_t> destroyed[2];
void destroy_in_lists(edge_t e) {
    destroyed[0].push_back(reinterpret_cast<intptr_t>(e->key));
    edge_delete(e);
}
void destroy_in_matrix(edge_t e) {
    destroyed[1].push_back(reinterpret_cast<intptr_t>(e->key));
    edge_delete(e);
}

// (far end, key) of every edge, vertex by vertex in enumeration order, with the degrees.
std::vector<intptr_t> contents(graph_t g) {
    std::vector<intptr_t> out;
    graph_implementation_t t = g->implementation;
    for (uint32_t v = 0; v < static_cast<uint32_t>(g->vertices->size); ++v) {
        void *cursor = nullptr;
        for (edge_t e = t->first_edge(g->graph, v, &cursor); e != nullptr;
             e = t->next_edge(g->graph, v, &cursor)) {
            out.push_back(e->vertex2->identifier);
            out.push_back(reinterpret_cast<intptr_t>(e->key));
        }
        out.push_back(-1);
    }
    out.push_back(graph_get_dimension(g));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    const uint32_t max = 2 + data[0] % 30;
    destroyed[0].clear();
    destroyed[1].clear();
    graph_t g[2] = {graph_new(max, graph_list_get_implementation(), nullptr, destroy_in_lists),
                    graph_new(max, graph_matrix_get_implementation(), nullptr, destroy_in_matrix)};
    for (graph_t x : g)
        for (uint32_t i = 0; i < max / 2; ++i) graph_add_vertex(x, nullptr, nullptr);
    intptr_t key = 0;
    for (size_t i = 1; i + 2 < size; i += 3) {
        const uint8_t op = data[i] % 8;
        const uint32_t a = data[i + 1] % max, b = data[i + 2] % max;
        ++key;
        for (graph_t x : g) {
            switch (op) {
                case 0:
                case 1:
                case 2:
                    graph_add_edge(x, a, b, 1.0, nullptr, reinterpret_cast<void *>(key));
                    break;
                case 3:
                    if (edge_t e = graph_remove_edge(x, a, b)) edge_delete(e);
                    break;
                case 4:
                    if (vertex_t v = graph_remove_vertex(x, a)) vertex_delete(v);
                    break;
                case 5:
                    graph_add_vertex(x, nullptr, nullptr);
                    break;
                case 6:
                    graph_transpose_graph(x);
                    break;
                default: {
                    graph_implementation_t t = x->implementation;
                    void *snapshot = t->store(x->graph);
                    check(snapshot != nullptr);
                    graph_remove_edge(x, a, b);   // still in the snapshot
                    t->load(snapshot, x->graph);  // and back in the graph
                    t->delete_(snapshot);
                }
            }
        }
        check(contents(g[0]) == contents(g[1]));
        check(destroyed[0] == destroyed[1]);
        check(graph_vertex_in_degree(g[0], a) == graph_vertex_in_degree(g[1], a));
        check(graph_vertex_degree(g[0], b) == graph_vertex_degree(g[1], b));
        check(graph_is_undirected(g[0]) == graph_is_undirected(g[1]));
    }
    graph_delete(g[0]);
    graph_delete(g[1]);
    check(destroyed[0] == destroyed[1]);
    return 0;
}
