// Shared helpers of the graph-algorithm tests: graphs over the adjacency matrix built from
// edge lists, random graphs with fixed seeds, result lists and distance containers read back
// into std:: values, and conversions to Boost.Graph, the independent oracle.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <memory>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include <vardelo/graph.h>
#include <vardelo/graph_algorithms.h>
#include <vardelo/graph_list.h>
#include <vardelo/graph_matrix.h>
#include <vardelo/linked_list.h>
#include <vardelo/matrix.h>
#include <vardelo/pair.h>
#include <vardelo/vector.h>

#include "support.h"

namespace gt {

constexpr uint32_t kNone = UINT32_MAX;
constexpr double kInf = DBL_MAX;

struct Arc {
    uint32_t from, to;
    double cost;
};

inline void *id_key(uint32_t id) {
    return reinterpret_cast<void *>(static_cast<uintptr_t>(id));
}
inline uint32_t key_id(void *key) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key));
}

// The store the algorithm suites build their graphs on: the adjacency matrix, or the
// adjacency lists when VARDELO_TEST_GRAPH_STORE is "list" (CTest runs the suites both ways).
inline graph_implementation_t test_store() {
    const char *store = std::getenv("VARDELO_TEST_GRAPH_STORE");
    return store != nullptr && std::string(store) == "list" ? graph_list_get_implementation()
                                                            : graph_matrix_get_implementation();
}

// A graph of `n` vertices (and `max` slots) with the given arcs, over `store`.
inline graph_t make_graph_on(graph_implementation_t store, uint32_t n, const std::vector<Arc> &arcs,
                             uint32_t max = 0) {
    graph_t g = graph_new(max == 0 ? (n == 0 ? 1 : n) : max, store, nullptr, nullptr);
    for (uint32_t i = 0; i < n; ++i) graph_add_vertex(g, nullptr, nullptr);
    for (const Arc &a : arcs) graph_add_edge(g, a.from, a.to, a.cost, nullptr, nullptr);
    return g;
}

// A graph of `n` vertices (and `max` slots) with the given arcs, over the suite's store.
inline graph_t make_graph(uint32_t n, const std::vector<Arc> &arcs, uint32_t max = 0) {
    return make_graph_on(test_store(), n, arcs, max);
}

// Runs `body` over each store the library ships, once without a log stream (`log` null) and
// once with one attached; `where` names the run for failure messages.
inline void on_each_store_with_and_without_log(
    const std::function<void(graph_implementation_t store, vt::LogCapture *log,
                             const std::string &where)> &body) {
    const std::pair<const char *, graph_implementation_t> stores[] = {
        {"matrix", graph_matrix_get_implementation()}, {"lists", graph_list_get_implementation()}};
    for (const auto &[name, store] : stores) {
        body(store, nullptr, std::string(name) + " store, no log");
        vt::LogCapture log;
        body(store, &log, std::string(name) + " store, log attached");
    }
}

// Both directions of every arc.
inline std::vector<Arc> symmetric(const std::vector<Arc> &arcs) {
    std::vector<Arc> out;
    for (const Arc &a : arcs) {
        out.push_back(a);
        out.push_back({a.to, a.from, a.cost});
    }
    return out;
}

// Random arcs without self-loops: each ordered pair with probability p, integer costs in
// [lo, hi].
inline std::vector<Arc> random_arcs(std::mt19937 &rng, uint32_t n, double p, int lo, int hi) {
    std::bernoulli_distribution keep(p);
    std::uniform_int_distribution<int> cost(lo, hi);
    std::vector<Arc> arcs;
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = 0; j < n; ++j)
            if (i != j && keep(rng)) arcs.push_back({i, j, static_cast<double>(cost(rng))});
    return arcs;
}

// Random undirected edges (i < j) with probability p, as arcs i -> j.
inline std::vector<Arc> random_edges(std::mt19937 &rng, uint32_t n, double p, int lo, int hi) {
    std::bernoulli_distribution keep(p);
    std::uniform_int_distribution<int> cost(lo, hi);
    std::vector<Arc> edges;
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = i + 1; j < n; ++j)
            if (keep(rng)) edges.push_back({i, j, static_cast<double>(cost(rng))});
    return edges;
}

// A random spanning tree plus random extra edges: a connected undirected graph.
inline std::vector<Arc> random_connected_edges(std::mt19937 &rng, uint32_t n, double p, int lo,
                                               int hi) {
    std::uniform_int_distribution<int> cost(lo, hi);
    std::set<std::pair<uint32_t, uint32_t>> have;
    std::vector<Arc> edges;
    for (uint32_t v = 1; v < n; ++v) {
        const uint32_t u = std::uniform_int_distribution<uint32_t>(0, v - 1)(rng);
        have.insert({u, v});
        edges.push_back({u, v, static_cast<double>(cost(rng))});
    }
    for (const Arc &e : random_edges(rng, n, p, lo, hi))
        if (have.insert({e.from, e.to}).second) edges.push_back(e);
    return edges;
}

// Out-neighbours of every vertex in increasing order, as the adjacency matrix yields them.
inline std::vector<std::vector<uint32_t>> adjacency(uint32_t n, const std::vector<Arc> &arcs) {
    std::vector<std::set<uint32_t>> sets(n);
    for (const Arc &a : arcs) sets[a.from].insert(a.to);
    std::vector<std::vector<uint32_t>> adj(n);
    for (uint32_t i = 0; i < n; ++i) adj[i].assign(sets[i].begin(), sets[i].end());
    return adj;
}

// ----- result lists ----------------------------------------------------------------------

inline std::vector<uint32_t> ids(linked_list_t list) {
    std::vector<uint32_t> out;
    for (linked_list_iterator_t it = list->begin; it != nullptr; it = it->next)
        out.push_back(key_id(it->key));
    return out;
}

// A list of lists of identifiers, read and then deleted (inner lists too).
inline std::vector<std::vector<uint32_t>> take_groups(linked_list_t list) {
    std::vector<std::vector<uint32_t>> out;
    for (linked_list_iterator_t it = list->begin; it != nullptr; it = it->next) {
        auto inner = static_cast<linked_list_t>(it->key);
        out.push_back(ids(inner));
        linked_list_delete(inner);
    }
    linked_list_delete(list);
    return out;
}

// A list of pairs of identifiers, read and then deleted (pairs too).
inline std::vector<std::pair<uint32_t, uint32_t>> take_pairs(linked_list_t list) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (linked_list_iterator_t it = list->begin; it != nullptr; it = it->next) {
        auto p = static_cast<pair_t>(it->key);
        out.push_back({key_id(p->key), key_id(p->value)});
        pair_delete(p);
    }
    linked_list_delete(list);
    return out;
}

// ----- distance containers ---------------------------------------------------------------

// A distance vector and a parent vector of n entries; the doubles live here.
struct OneSource {
    explicit OneSource(uint32_t n) : values(n, -1.0) {
        distances = vector_new(static_cast<int32_t>(n == 0 ? 1 : n));
        parents = vector_new(static_cast<int32_t>(n == 0 ? 1 : n));
        for (uint32_t i = 0; i < n; ++i) {
            vector_push_back(distances, &values[i]);
            vector_push_back(parents, id_key(12345));
        }
    }
    ~OneSource() {
        vector_delete(distances);
        vector_delete(parents);
    }
    uint32_t parent(uint32_t i) const { return key_id(parents->data[i]); }
    std::vector<double> values;
    vector_t distances;
    vector_t parents;
};

// Square distance and parent matrices of side n; the doubles live here.
struct AllPairs {
    explicit AllPairs(uint32_t n) : n(n), values(static_cast<size_t>(n) * n, -1.0) {
        distances = matrix_new(static_cast<int32_t>(n), static_cast<int32_t>(n));
        parents = matrix_new(static_cast<int32_t>(n), static_cast<int32_t>(n));
        for (uint32_t i = 0; i < n; ++i)
            for (uint32_t j = 0; j < n; ++j)
                distances->data[static_cast<size_t>(i) * n + j] =
                    &values[static_cast<size_t>(i) * n + j];
    }
    ~AllPairs() {
        matrix_delete(distances);
        matrix_delete(parents);
    }
    double distance(uint32_t i, uint32_t j) const { return values[static_cast<size_t>(i) * n + j]; }
    uint32_t parent(uint32_t i, uint32_t j) const {
        return key_id(parents->data[static_cast<size_t>(i) * n + j]);
    }
    uint32_t n;
    std::vector<double> values;
    matrix_t distances;
    matrix_t parents;
};

// A square flow matrix of side n whose cells point to doubles held here.
struct FlowTable {
    explicit FlowTable(uint32_t n, uint32_t columns = 0)
        : rows(n),
          columns(columns == 0 ? n : columns),
          values(static_cast<size_t>(n) * this->columns, 7.0) {
        table = matrix_new(static_cast<int32_t>(rows), static_cast<int32_t>(this->columns));
        for (size_t c = 0; c < values.size(); ++c) table->data[c] = &values[c];
    }
    ~FlowTable() { matrix_delete(table); }
    double at(uint32_t i, uint32_t j) const { return values[static_cast<size_t>(i) * columns + j]; }
    uint32_t rows, columns;
    std::vector<double> values;
    matrix_t table;
};

}  // namespace gt
