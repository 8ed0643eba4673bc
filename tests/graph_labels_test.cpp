// Results as arrays: graph_connected_component_labels, graph_strongly_connected_component_labels
// and graph_prim_parents against the lists of graph_connected_components,
// graph_strongly_connected_components and graph_prim on twin graphs (the same vertices, arcs
// and holes), on every store, with and without a log: the same numbers, marks, clock, codes,
// _rand draws and trace lines (the lists' own calls aside).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "graph_algorithms_support.h"
#include "support.h"

namespace {

using gt::Arc;
using gt::kNone;

// A graph description: n vertices in `slots` slots, the arcs, and the vertices removed after.
struct Shape {
    uint32_t n = 0, slots = 0;
    std::vector<Arc> arcs;
    std::vector<uint32_t> holes;
};

Shape random_shape(uint32_t seed, bool symmetric) {
    std::mt19937 rng(seed);
    Shape s;
    s.n = 2 + rng() % 60;
    s.slots = s.n + rng() % 4;
    const double p = (1.0 + rng() % 5) / s.n;
    s.arcs = symmetric ? gt::symmetric(gt::random_edges(rng, s.n, p, 1, 9))
                       : gt::random_arcs(rng, s.n, p, 1, 9);
    if (!symmetric)
        for (uint32_t i = 0; i < s.n; i += 9) s.arcs.push_back({i, i, 1});
    for (uint32_t i = 1; i < s.n; ++i)
        if (rng() % 8 == 0) s.holes.push_back(i);
    return s;
}

graph_t build(const Shape &s, graph_implementation_t store) {
    graph_t g = gt::make_graph_on(store, s.n, s.arcs, s.slots);
    for (uint32_t h : s.holes) vertex_delete(graph_remove_vertex(g, h));
    return g;
}

// The stores the calls are compared on: the library's two and a caller's copy of the lists'
// table (which the library cannot read in place).
struct Stores {
    _graph_implementation_t callers = *graph_list_get_implementation();
    std::vector<std::pair<std::string, graph_implementation_t>> all() {
        return {{"matrix", graph_matrix_get_implementation()},
                {"lists", graph_list_get_implementation()},
                {"caller's lists", &callers}};
    }
};

// The length of the vertex table (holes included).
size_t slots(graph_t g) {
    return static_cast<size_t>(g->vertices->size);
}

// Every vertex record's marks, with the clock.
std::vector<uint64_t> marks(graph_t g) {
    std::vector<uint64_t> out;
    for (uint32_t i = 0; i < slots(g); ++i) {
        vertex_t v = graph_get_vertex(g, i);
        if (v == nullptr) {
            out.push_back(kNone);
            continue;
        }
        out.insert(out.end(), {uint64_t(v->color), uint64_t(v->visited), v->parent_identifier,
                               v->time_start, v->time_stop});
    }
    out.push_back(graph_get_current_time());
    return out;
}

// The trace lines but the entry line and those of the list and pair calls made on the result,
// with the addresses (of twin graphs, of scratch) left out.
std::vector<std::string> body_traces(const vt::LogCapture &log) {
    static const std::regex address("0x[0-9a-f]+");
    std::vector<std::string> out;
    for (const std::string &line : log.traces()) {
        if (line.find("[linked list") != std::string::npos ||
            line.find("[pair") != std::string::npos)
            continue;
        out.push_back(std::regex_replace(line, address, "@"));
    }
    if (!out.empty()) out.erase(out.begin());
    return out;
}

// The labels a list of groups gives: each member its group's position, kNone elsewhere.
std::vector<uint32_t> labels_of(const std::vector<std::vector<uint32_t>> &groups, size_t length) {
    std::vector<uint32_t> labels(length, kNone);
    for (uint32_t g = 0; g < groups.size(); ++g)
        for (uint32_t v : groups[g]) labels[v] = g;
    return labels;
}

// What one call leaves: its result as an array, its return value, code, marks, the next draws
// of _rand, and the body's trace lines with a log attached.
struct Outcome {
    std::vector<uint32_t> array;
    double value = 0;
    int code = 0;
    std::vector<uint64_t> marks;
    std::vector<int32_t> draws;
    std::vector<std::string> traces;
    bool operator==(const Outcome &) const = default;
};

// Runs `call` on a fresh graph of `shape`, after seeding the generator, with or without a log;
// `call` returns the value and fills the array.
Outcome run(const Shape &shape, graph_implementation_t store, bool logged,
            const std::function<double(graph_t, std::vector<uint32_t> &)> &call) {
    graph_t g = build(shape, store);
    Outcome out;
    std::srand(1234);
    vardelo_errno = NOT_EXCEPTION;
    if (logged) {
        vt::LogCapture log;
        out.value = call(g, out.array);
        out.traces = body_traces(log);
    } else {
        out.value = call(g, out.array);
    }
    out.code = vardelo_errno;
    out.marks = marks(g);
    for (int k = 0; k < 4; ++k) out.draws.push_back(_rand());
    graph_delete(g);
    return out;
}

// The array form against the list form on random twin graphs; `length` is the array length
// handed to the array form for a graph of `slots` slots.
void compare_forms(bool symmetric,
                   const std::function<double(graph_t, std::vector<uint32_t> &)> &lists,
                   const std::function<double(graph_t, std::vector<uint32_t> &)> &array) {
    Stores stores;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const Shape shape = random_shape(seed, symmetric);
        for (const auto &[name, store] : stores.all()) {
            for (bool logged : {false, true}) {
                SCOPED_TRACE("seed " + std::to_string(seed) + ", " + name +
                             (logged ? ", log attached" : ", no log"));
                const Outcome expected = run(shape, store, logged, lists);
                const Outcome got = run(shape, store, logged, array);
                EXPECT_EQ(got.array, expected.array);
                EXPECT_EQ(std::memcmp(&got.value, &expected.value, sizeof(double)), 0)
                    << got.value << " vs " << expected.value;
                EXPECT_EQ(got.code, expected.code);
                EXPECT_EQ(got.marks, expected.marks);
                EXPECT_EQ(got.draws, expected.draws);
                EXPECT_EQ(got.traces, expected.traces);
                if (logged) {
                    EXPECT_FALSE(got.traces.empty());
                }
            }
        }
    }
}

// Three entries past the table, which the array forms set to kNone.
constexpr size_t kPast = 3;

std::vector<uint32_t> filled(graph_t g) {
    return std::vector<uint32_t>(slots(g) + kPast, 77);
}

TEST(GraphLabels, ConnectedComponentsNumberTheLists) {
    compare_forms(
        true,
        [](graph_t g, std::vector<uint32_t> &out) {
            linked_list_t l = linked_list_new();
            graph_connected_components(g, l, 0);
            const auto groups = gt::take_groups(l);
            out = labels_of(groups, slots(g) + kPast);
            return double(groups.size());
        },
        [](graph_t g, std::vector<uint32_t> &out) {
            out = filled(g);
            return double(graph_connected_component_labels(g, out.data(), out.size()));
        });
}

TEST(GraphLabels, StronglyConnectedComponentsNumberTheLists) {
    compare_forms(
        false,
        [](graph_t g, std::vector<uint32_t> &out) {
            linked_list_t l = linked_list_new();
            graph_strongly_connected_components(g, l);
            const auto groups = gt::take_groups(l);
            out = labels_of(groups, slots(g) + kPast);
            return double(groups.size());
        },
        [](graph_t g, std::vector<uint32_t> &out) {
            out = filled(g);
            return double(graph_strongly_connected_component_labels(g, out.data(), out.size()));
        });
}

TEST(GraphLabels, PrimParentsAreThePairs) {
    compare_forms(
        true,
        [](graph_t g, std::vector<uint32_t> &out) {
            linked_list_t l = linked_list_new();
            const double total = graph_prim(g, 0, l);
            out.assign(slots(g) + kPast, kNone);
            for (const auto &[v, parent] : gt::take_pairs(l)) out[v] = parent;
            return total;
        },
        [](graph_t g, std::vector<uint32_t> &out) {
            out = filled(g);
            return graph_prim_parents(g, 0, out.data(), out.size());
        });
}

// Components of a symmetric graph by union-find, numbered by their least vertex (the order of
// the depth-first trees' roots).
std::vector<uint32_t> union_find_labels(uint32_t n, const std::vector<Arc> &arcs) {
    std::vector<uint32_t> up(n);
    for (uint32_t i = 0; i < n; ++i) up[i] = i;
    auto find = [&](uint32_t x) {
        while (up[x] != x) x = up[x] = up[up[x]];
        return x;
    };
    for (const Arc &a : arcs) {
        const uint32_t x = find(a.from), y = find(a.to);
        if (x != y) up[std::max(x, y)] = std::min(x, y);  // the root is the least member
    }
    std::vector<uint32_t> number(n, kNone), labels(n);
    uint32_t count = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t r = find(i);
        if (number[r] == kNone) number[r] = count++;
        labels[i] = number[r];
    }
    return labels;
}

TEST(GraphLabels, ConnectedComponentsOfLargeSparseGraphs) {
    // Small and large tables walk the lists' runs in place and from a packed copy.
    for (uint32_t n : {3000u, 50000u}) {
        SCOPED_TRACE(n);
        std::mt19937 rng(n);
        std::vector<Arc> edges;
        for (uint32_t k = 0; k < n * 6 / 10; ++k) {
            const uint32_t a = rng() % n, b = rng() % n;
            if (a != b) edges.push_back({a, b, 1});
        }
        graph_t g = gt::make_graph_on(graph_list_get_implementation(), n, gt::symmetric(edges));
        std::vector<uint32_t> labels(n, 7);
        const std::vector<uint32_t> expected = union_find_labels(n, edges);
        EXPECT_EQ(graph_connected_component_labels(g, labels.data(), n),
                  int64_t(*std::max_element(expected.begin(), expected.end())) + 1);
        EXPECT_EQ(labels, expected);
        graph_delete(g);
    }
}

TEST(GraphLabels, KnownComponents) {
    // 0-1 2 (hole 3) 4-5, directed 6 -> 7 -> 6, 7 -> 8.
    graph_t g = gt::make_graph(
        9, {{0, 1, 1}, {1, 0, 1}, {4, 5, 2}, {5, 4, 2}, {6, 7, 1}, {7, 6, 1}, {7, 8, 1}});
    vertex_delete(graph_remove_vertex(g, 3));
    std::vector<uint32_t> labels(11, 5);
    EXPECT_EQ(graph_strongly_connected_component_labels(g, labels.data(), labels.size()), 5);
    EXPECT_EQ(labels[0], labels[1]);
    EXPECT_EQ(labels[6], labels[7]);
    EXPECT_EQ(labels[4], labels[5]);
    for (uint32_t v : {3u, 9u, 10u}) EXPECT_EQ(labels[v], kNone);
    EXPECT_EQ(std::set<uint32_t>(labels.begin(), labels.end()),
              (std::set<uint32_t>{0, 1, 2, 3, 4, kNone}));
    std::vector<uint32_t> parent(9, 5);
    graph_reset_vertices(g);
    EXPECT_GE(graph_prim_parents(g, 4, parent.data(), parent.size()), DBL_MAX);
    EXPECT_EQ(parent, (std::vector<uint32_t>{kNone, 0, kNone, kNone, kNone, 4, kNone, 6, 7}));
    graph_t sym = gt::make_graph(4, gt::symmetric({{0, 2, 1}, {1, 3, 1}}));
    labels.assign(11, 5);
    EXPECT_EQ(graph_connected_component_labels(sym, labels.data(), 6), 2);
    EXPECT_EQ(std::vector<uint32_t>(labels.begin(), labels.begin() + 7),
              (std::vector<uint32_t>{0, 1, 0, 1, kNone, kNone, 5}));
    graph_delete(sym);
    graph_delete(g);
}

TEST(GraphLabels, Refusals) {
    graph_t g = gt::make_graph(4, {{0, 1, 1}, {1, 0, 1}});
    vertex_delete(graph_remove_vertex(g, 2));
    std::vector<uint32_t> a(4, 9);
    struct Case {
        const char *name;
        std::function<double()> call;
        int code;
    };
    const std::vector<Case> cases = {
        {"components, null graph",
         [&] { return double(graph_connected_component_labels(nullptr, a.data(), 4)); },
         NULL_POINTER},
        {"components, null labels",
         [&] { return double(graph_connected_component_labels(g, nullptr, 4)); }, NULL_POINTER},
        {"components, short labels",
         [&] { return double(graph_connected_component_labels(g, a.data(), 3)); }, INVALID_INPUT},
        {"strong components, null graph",
         [&] { return double(graph_strongly_connected_component_labels(nullptr, a.data(), 4)); },
         NULL_POINTER},
        {"strong components, null labels",
         [&] { return double(graph_strongly_connected_component_labels(g, nullptr, 4)); },
         NULL_POINTER},
        {"strong components, short labels",
         [&] { return double(graph_strongly_connected_component_labels(g, a.data(), 0)); },
         INVALID_INPUT},
        {"prim, null graph", [&] { return graph_prim_parents(nullptr, 0, a.data(), 4); },
         NULL_POINTER},
        {"prim, null parent", [&] { return graph_prim_parents(g, 0, nullptr, 4); }, NULL_POINTER},
        {"prim, short parent", [&] { return graph_prim_parents(g, 0, a.data(), 3); },
         INVALID_INPUT},
        {"prim, start a hole", [&] { return graph_prim_parents(g, 2, a.data(), 4); },
         INVALID_INPUT},
        {"prim, start past the table", [&] { return graph_prim_parents(g, 4, a.data(), 4); },
         INVALID_INPUT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = marks(g);
        double result = 0;
        const auto [code, reports] = vt::refusal([&] { result = c.call(); });
        EXPECT_EQ(result, -1.0);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(reports, 1);
        EXPECT_EQ(a, std::vector<uint32_t>(4, 9));
        EXPECT_EQ(marks(g), before);
        if (c.code == INVALID_INPUT && std::string(c.name).find("short") != std::string::npos) {
            EXPECT_NE(std::string(vardelo_last_error()).find("the graph has 4 slots"),
                      std::string::npos)
                << vardelo_last_error();
        }
    }
    graph_delete(g);
}

TEST(GraphLabels, AllocationFailuresLeaveTheArrayAndNoLeak) {
    if (!vt::injector_available()) GTEST_SKIP() << "the allocation injector is unavailable here";
    Stores stores;
    const Shape directed = random_shape(7, false), symmetric = random_shape(8, true);
    for (const auto &[name, store] : stores.all()) {
        struct Case {
            const char *name;
            const Shape &shape;
            std::function<double(graph_t, uint32_t *, size_t)> call;
        };
        const std::vector<Case> cases = {
            {"components", symmetric,
             [](graph_t g, uint32_t *a, size_t n) {
                 return double(graph_connected_component_labels(g, a, n));
             }},
            {"strong components", directed,
             [](graph_t g, uint32_t *a, size_t n) {
                 return double(graph_strongly_connected_component_labels(g, a, n));
             }},
            {"prim", symmetric,
             [](graph_t g, uint32_t *a, size_t n) { return graph_prim_parents(g, 0, a, n); }},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(name + ", " + c.name);
            graph_t g = build(c.shape, store);
            const size_t length = slots(g) + kPast;
            std::vector<uint32_t> full(length, 77);
            const double full_value = c.call(g, full.data(), length);
            ASSERT_GE(full_value, 0);
            const long before = vt::library_live_blocks();
            const int failures = vt::for_each_allocation_failure([&](int) {
                graph_reset_vertices(g);
                std::vector<uint32_t> a(length, 77);
                vardelo_errno = NOT_EXCEPTION;
                const double value = c.call(g, a.data(), length);
                if (value == -1.0) {
                    EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
                    EXPECT_EQ(a, std::vector<uint32_t>(length, 77));
                } else if (vardelo_errno == NOT_EXCEPTION) {
                    // Scratch the call can do without: the full result all the same.
                    EXPECT_EQ(value, full_value);
                    EXPECT_EQ(a, full);
                }
                EXPECT_EQ(vt::library_live_blocks(), before);
            });
            EXPECT_GT(failures, 0);
            graph_delete(g);
        }
    }
}

}  // namespace
