// Test support for matrices and graphs: trace-line pointers, live-block checks, a second edge store
// (adjacency lists) that honours the contract of the implementation table, and counting destructors
// for vertices and edges.
//
// The lists store keeps, for each vertex, its outgoing edges ordered by far end and the set of
// vertices with an edge into it. Its cursors come from _new, so the core's default release
// (stored into a table whose delete_vertex_context slot is null) can free them. It is plain
// test code: the library never sees anything of it but the table.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <vardelo/graph.h>

#include "support.h"

namespace vt::graph {

// A pointer as the library's trace lines print it.
inline std::string ptr(const void *p) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", p);
    return buffer;
}

// Where the injector runs, the library holds exactly `expected` blocks.
inline void expect_live_blocks(long expected) {
    if (vt::injector_available()) {
        EXPECT_EQ(vt::library_live_blocks(), expected);
    }
}

struct Lists {
    std::vector<std::map<uint32_t, edge_t>> out;
    std::vector<std::set<uint32_t>> in;
    uint32_t size() const { return static_cast<uint32_t>(out.size()); }
};

inline Lists *lists(void *graph) {
    return static_cast<Lists *>(graph);
}

inline void *lists_new(int32_t size) {
    if (size <= 0) return nullptr;
    auto *store = new Lists;
    store->out.resize(size_t(size));
    store->in.resize(size_t(size));
    return store;
}

inline void lists_delete(void *graph) {
    delete lists(graph);
}

inline void lists_resize(void *graph, int32_t size) {
    if (size <= 0 || uint32_t(size) < lists(graph)->size()) return;
    lists(graph)->out.resize(size_t(size));
    lists(graph)->in.resize(size_t(size));
}

inline void lists_load(void *graph_src, void *graph_dest) {
    if (lists(graph_src)->size() == lists(graph_dest)->size())
        *lists(graph_dest) = *lists(graph_src);
}

inline void *lists_store(void *graph_src) {
    return new Lists(*lists(graph_src));
}

inline void lists_add_edge(void *graph, uint32_t src, uint32_t dest, edge_t edge) {
    Lists *store = lists(graph);
    if (edge == nullptr || src >= store->size() || dest >= store->size()) return;
    store->out[src][dest] = edge;
    store->in[dest].insert(src);
}

inline edge_t lists_get_edge(void *graph, uint32_t vertex1, uint32_t vertex2) {
    Lists *store = lists(graph);
    if (vertex1 >= store->size()) return nullptr;
    auto found = store->out[vertex1].find(vertex2);
    return found == store->out[vertex1].end() ? nullptr : found->second;
}

inline edge_t lists_remove_edge(void *graph, uint32_t vertex1, uint32_t vertex2) {
    edge_t edge = lists_get_edge(graph, vertex1, vertex2);
    if (edge != nullptr) {
        lists(graph)->out[vertex1].erase(vertex2);
        lists(graph)->in[vertex2].erase(vertex1);
    }
    return edge;
}

// The cursor holds the far end of the edge last returned.
inline edge_t lists_first_edge(void *graph, uint32_t vertex, void **context) {
    Lists *store = lists(graph);
    if (vertex >= store->size() || store->out[vertex].empty()) return nullptr;
    auto *cursor = static_cast<uint32_t *>(_new(sizeof(uint32_t)));
    if (cursor == nullptr) return nullptr;
    auto first = store->out[vertex].begin();
    *cursor = first->first;
    *context = cursor;
    return first->second;
}

inline edge_t lists_next_edge(void *graph, uint32_t vertex, void **context) {
    auto *cursor = static_cast<uint32_t *>(*context);
    const auto &row = lists(graph)->out[vertex];
    auto next = row.upper_bound(*cursor);
    if (next == row.end()) {
        _delete(cursor);
        return nullptr;
    }
    *cursor = next->first;
    return next->second;
}

inline vertex_t far_end(edge_t edge) {
    return edge == nullptr ? nullptr : edge->vertex2;
}

inline vertex_t lists_first_vertex(void *graph, uint32_t vertex, void **context) {
    return far_end(lists_first_edge(graph, vertex, context));
}

inline vertex_t lists_next_vertex(void *graph, uint32_t vertex, void **context) {
    return far_end(lists_next_edge(graph, vertex, context));
}

inline void lists_delete_context(void **context) {
    _delete(*context);
}

inline void lists_iterate_edges(void *graph, vardelo_edge_handler_fn edge_handler, void *context) {
    for (const auto &row : lists(graph)->out)
        for (const auto &[far, edge] : row) edge_handler(edge, context);
}

inline void lists_transpose(void *graph) {
    Lists *store = lists(graph);
    Lists reversed;
    reversed.out.resize(store->size());
    reversed.in.resize(store->size());
    for (uint32_t i = 0; i < store->size(); ++i)
        for (const auto &[j, edge] : store->out[i]) {
            edge_switch_vertices(edge);
            reversed.out[j][i] = edge;
            reversed.in[i].insert(j);
        }
    *store = std::move(reversed);
}

inline uint32_t lists_in_degree(void *graph, uint32_t vertex) {
    return static_cast<uint32_t>(lists(graph)->in[vertex].size());
}

inline uint32_t lists_out_degree(void *graph, uint32_t vertex) {
    return static_cast<uint32_t>(lists(graph)->out[vertex].size());
}

inline uint32_t lists_degree(void *graph, uint32_t vertex) {
    return lists_in_degree(graph, vertex) + lists_out_degree(graph, vertex);
}

inline uint32_t lists_dimension(void *graph) {
    uint32_t edges = 0;
    for (const auto &row : lists(graph)->out) edges += static_cast<uint32_t>(row.size());
    return edges;
}

inline void lists_delete_vertex_edges(void *graph, uint32_t vertex,
                                      vardelo_edge_delete_fn edge_delete) {
    Lists *store = lists(graph);
    const std::set<uint32_t> sources = store->in[vertex];
    for (uint32_t source : sources) edge_delete(lists_remove_edge(graph, source, vertex));
    while (!store->out[vertex].empty())
        edge_delete(lists_remove_edge(graph, vertex, store->out[vertex].begin()->first));
}

// The lists' table with only the required slots filled (and no vertex-context release, so
// that graph_new fills in its default) or with every slot filled.
inline _graph_implementation_t lists_table(bool with_optional_slots) {
    _graph_implementation_t table = {
        lists_new,
        lists_delete,
        lists_resize,
        lists_load,
        lists_store,
        lists_add_edge,
        lists_remove_edge,
        lists_get_edge,
        lists_first_vertex,
        nullptr,
        lists_next_vertex,
        lists_first_edge,
        lists_delete_context,
        lists_next_edge,
        lists_iterate_edges,
        lists_transpose,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    if (with_optional_slots) {
        table.delete_vertex_context = lists_delete_context;
        table.vertex_degree = lists_degree;
        table.vertex_in_degree = lists_in_degree;
        table.vertex_out_degree = lists_out_degree;
        table.dimension = lists_dimension;
        table.delete_vertex_edges = lists_delete_vertex_edges;
    }
    return table;
}

// ----- counting destructors -----------------------------------------------------------------

// Every vertex and edge passed to the counting destructors, by key, before being released.
struct Destroyed {
    std::multiset<intptr_t> vertex_keys;
    std::multiset<intptr_t> edge_keys;
    void clear() {
        vertex_keys.clear();
        edge_keys.clear();
    }
};

inline Destroyed &destroyed() {
    static Destroyed record;
    return record;
}

inline void counting_vertex_delete(vertex_t vertex) {
    destroyed().vertex_keys.insert(reinterpret_cast<intptr_t>(vertex->key));
    vertex_delete(vertex);
}

inline void counting_edge_delete(edge_t edge) {
    destroyed().edge_keys.insert(reinterpret_cast<intptr_t>(edge->key));
    edge_delete(edge);
}

}  // namespace vt::graph
