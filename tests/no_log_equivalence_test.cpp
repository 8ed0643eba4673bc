// Operations with a direct path taken while no log stream is attached must answer exactly as
// their traced path does. The adjacency-matrix store reads and writes its cells directly when
// no log is attached and the cell lies inside the matrix, and through the matrix's own checked
// operations otherwise. Here the same randomised and adversarial operation sequences (cells
// beyond the store, identifiers of 2^31 and more, a store whose size claims more than its
// matrix holds, one edge aliased in several cells, resizes, transposes, copies) run once
// without and once with a log; results, codes, enumerations and contents must be identical.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <vardelo/edge.h>
#include <vardelo/graph.h>
#include <vardelo/graph_matrix.h>
#include <vardelo/matrix.h>
#include <vardelo/vertex.h>

#include "support.h"

namespace {

constexpr int kPool = 8;

struct Pool {
    std::vector<vertex_t> vertices;
    std::vector<edge_t> edges;
    Pool() {
        for (int i = 0; i < kPool; ++i)
            vertices.push_back(vertex_new("v", static_cast<uint32_t>(i), nullptr));
        for (int i = 0; i < kPool; ++i)
            edges.push_back(edge_new(vertices[i], vertices[(i * 3 + 1) % kPool], i, "e", nullptr));
    }
    ~Pool() {
        for (edge_t e : edges) edge_delete(e);
        for (vertex_t v : vertices) vertex_delete(v);
    }
    // Index of an edge or vertex of the pool; -1 for null, -2 for anything else.
    template <class T>
    static int64_t index_in(const std::vector<T> &items, T item) {
        if (item == nullptr) return -1;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == item) return static_cast<int64_t>(i);
        return -2;
    }
};

// One step's observable outcome: what it returned and the code it left.
struct Step {
    int op;
    int64_t result;
    int32_t code;
    bool operator==(const Step &o) const {
        return op == o.op && result == o.result && code == o.code;
    }
};

uint32_t identifier(std::mt19937 &rng, int32_t size) {
    static const uint32_t far[] = {static_cast<uint32_t>(INT32_MAX), 2147483648u, UINT32_MAX};
    std::uniform_int_distribution<int> pick(0, 9);
    if (pick(rng) == 0) return far[pick(rng) % 3];
    return std::uniform_int_distribution<uint32_t>(0, static_cast<uint32_t>(size) + 2)(rng);
}

int64_t deleted_edges;
void count_edge_delete(edge_t) {
    ++deleted_edges;
}

std::vector<int64_t> contents(void *store, const Pool &pool) {
    auto *m = static_cast<graph_matrix_t>(store);
    std::vector<int64_t> cells;
    for (int64_t k = 0; k < int64_t{m->adjacency_matrix->rows} * m->adjacency_matrix->columns; ++k)
        cells.push_back(
            Pool::index_in(pool.edges, static_cast<edge_t>(m->adjacency_matrix->data[k])));
    cells.push_back(m->size);
    return cells;
}

// Runs `steps` operations drawn from `seed` on a fresh store over a fresh pool of edges (a
// transpose turns the stored edges round) and returns what was observed.
std::vector<Step> run(uint32_t seed, int steps, std::vector<int64_t> *final_cells) {
    const Pool pool;
    std::mt19937 rng(seed);
    int32_t size = std::uniform_int_distribution<int32_t>(1, 6)(rng);
    void *store = graph_matrix_new(size);
    std::vector<void *> copies;
    std::vector<Step> out;
    auto record = [&](int op, int64_t result) {
        out.push_back({op, result, vardelo_errno});
        vardelo_errno = NOT_EXCEPTION;
    };
    vardelo_errno = NOT_EXCEPTION;
    for (int s = 0; s < steps; ++s) {
        const int op = std::uniform_int_distribution<int>(0, 13)(rng);
        const uint32_t a = identifier(rng, size), b = identifier(rng, size);
        edge_t edge = pool.edges[std::uniform_int_distribution<int>(0, kPool - 1)(rng)];
        switch (op) {
            case 0:
            case 1:  // the same edge may land in several cells
                graph_matrix_add_edge(store, a, b, edge);
                record(op, 0);
                break;
            case 2:
                record(op, Pool::index_in(pool.edges, graph_matrix_get_edge(store, a, b)));
                break;
            case 3:
                record(op, Pool::index_in(pool.edges, graph_matrix_remove_edge(store, a, b)));
                break;
            case 4: {  // a whole enumeration of neighbours, and one of edges
                void *context = nullptr;
                for (vertex_t v = graph_matrix_first_vertex(store, a, &context); v != nullptr;
                     v = graph_matrix_next_vertex(store, a, &context))
                    record(op, Pool::index_in(pool.vertices, v));
                record(op, context == nullptr ? 0 : 1);
                context = nullptr;
                for (edge_t e = graph_matrix_first_edge(store, a, &context); e != nullptr;
                     e = graph_matrix_next_edge(store, a, &context))
                    record(op, Pool::index_in(pool.edges, e));
                record(op, context == nullptr ? 0 : 1);
                break;
            }
            case 5: {  // an enumeration stopped after its first answer
                void *context = nullptr;
                record(op, Pool::index_in(pool.vertices,
                                          graph_matrix_first_vertex(store, a, &context)));
                if (context != nullptr) graph_matrix_delete_vertex_context(&context);
                break;
            }
            case 6:
                record(op, graph_matrix_vertex_degree(store, a));
                record(op, graph_matrix_vertex_in_degree(store, a));
                record(op, graph_matrix_vertex_out_degree(store, a));
                break;
            case 7:
                record(op, graph_matrix_dimension(store));
                break;
            case 8:
                graph_matrix_transpose(store);
                record(op, 0);
                break;
            case 9: {
                deleted_edges = 0;
                graph_matrix_delete_vertex_edges(store, a, count_edge_delete);
                record(op, deleted_edges);
                break;
            }
            case 10: {  // grow (or try to shrink) the store
                const int32_t to = std::uniform_int_distribution<int32_t>(-1, size + 3)(rng);
                graph_matrix_resize(store, to);
                size = static_cast<graph_matrix_t>(store)->size;
                record(op, size);
                break;
            }
            case 11: {  // a copy, and loading it back
                void *copy = graph_matrix_store(store);
                copies.push_back(copy);
                if (copy != nullptr) graph_matrix_load(copy, store);
                record(op, copy == nullptr ? -1 : 0);
                break;
            }
            case 12: {  // a store whose size claims more than its matrix holds
                static_cast<graph_matrix_t>(store)->size = size + 2;
                record(op, graph_matrix_dimension(store));
                record(op, Pool::index_in(pool.edges, graph_matrix_get_edge(store, size + 1, 0)));
                graph_matrix_add_edge(store, static_cast<uint32_t>(size), 0, edge);
                record(op, 0);
                static_cast<graph_matrix_t>(store)->size = size;
                break;
            }
            case 13: {
                std::vector<std::string> seen;
                graph_matrix_iterate_edges(
                    store,
                    [](edge_t e, void *ctx) {
                        static_cast<std::vector<std::string> *>(ctx)->push_back(
                            std::to_string(e->cost));
                    },
                    &seen);
                record(op, static_cast<int64_t>(seen.size()));
                break;
            }
        }
    }
    *final_cells = contents(store, pool);
    for (void *copy : copies)
        if (copy != nullptr) graph_matrix_delete(copy);
    graph_matrix_delete(store);
    return out;
}

TEST(NoLogEquivalence, AdjacencyMatrixStoreAnswersAlikeWithAndWithoutALog) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        std::vector<int64_t> quiet_cells, traced_cells;
        const std::vector<Step> quiet = run(seed, 60, &quiet_cells);
        std::vector<Step> traced;
        {
            vt::LogCapture log;
            traced = run(seed, 60, &traced_cells);
            ASSERT_FALSE(log.lines().empty());
        }
        ASSERT_EQ(quiet.size(), traced.size()) << "seed " << seed;
        for (size_t i = 0; i < quiet.size(); ++i)
            ASSERT_TRUE(quiet[i] == traced[i])
                << "seed " << seed << ", step " << i << ": op " << quiet[i].op << " gave "
                << quiet[i].result << " (code " << quiet[i].code << ") without a log, "
                << traced[i].result << " (code " << traced[i].code << ") with one";
        EXPECT_EQ(quiet_cells, traced_cells) << "seed " << seed;
    }
}

// The graph core over the store, with holes in its vertex table: the same answers either way.
TEST(NoLogEquivalence, GraphOverTheStoreAnswersAlikeWithAndWithoutALog) {
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        auto run_graph = [seed]() {
            std::mt19937 rng(seed);
            graph_t g = graph_new(6, graph_matrix_get_implementation(), nullptr, nullptr);
            std::vector<int64_t> out;
            vardelo_errno = NOT_EXCEPTION;
            for (int s = 0; s < 80; ++s) {
                const int op = std::uniform_int_distribution<int>(0, 6)(rng);
                const uint32_t a = identifier(rng, 6), b = identifier(rng, 6);
                switch (op) {
                    case 0:
                        out.push_back(graph_add_vertex(g, "v", nullptr));
                        break;
                    case 1:
                        graph_add_edge(g, a, b, a + b, "e", nullptr);
                        break;
                    case 2: {
                        edge_t e = graph_remove_edge(g, a, b);
                        out.push_back(e != nullptr);
                        if (e) edge_delete(e);
                        break;
                    }
                    case 3: {
                        vertex_t v = graph_remove_vertex(g, a);
                        out.push_back(v != nullptr);
                        if (v) vertex_delete(v);
                        break;
                    }
                    case 4:
                        out.push_back(graph_vertex_degree(g, a));
                        out.push_back(graph_is_edge(g, a, b));
                        break;
                    case 5:
                        out.push_back(graph_get_dimension(g));
                        out.push_back(graph_is_undirected(g));
                        break;
                    case 6:
                        graph_transpose_graph(g);
                        break;
                }
                out.push_back(vardelo_errno);
                vardelo_errno = NOT_EXCEPTION;
            }
            graph_delete(g);
            return out;
        };
        const std::vector<int64_t> quiet = run_graph();
        vt::LogCapture log;
        EXPECT_EQ(quiet, run_graph()) << "seed " << seed;
    }
}

}  // namespace
