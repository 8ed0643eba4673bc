// Drives the graph over each edge store of the table below: vertices added and removed (holes
// included), edges added, replaced and removed, transposes, all checked against an adjacency
// model (size, dimension, edges and costs, degrees, symmetry). On hole-free graphs the
// algorithms run too and their results are checked against textbook ones computed from the
// model: breadth-first distances, depth-first times, Dijkstra, Floyd-Warshall, strongly
// connected components, topological order, maximum flow (both algorithms), Prim's weight, and
// bridges and cut vertices by brute force on a symmetric graph.
#include <algorithm>
#include <cfloat>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <vardelo/graph.h>
#include <vardelo/graph_algorithms.h>
#include <vardelo/graph_matrix.h>
#include <vardelo/linked_list.h>
#include <vardelo/matrix.h>
#include <vardelo/pair.h>
#include <vardelo/vector.h>

#include "fuzz_support.h"

using namespace fz;

namespace {

// The edge stores under test; a new store is one more line.
struct Store {
    const char *name;
    // Called once per input, when run() creates its graph, so each run asks the store for its
    // implementation afresh.
    graph_implementation_t (*implementation)(void);
};
// The fuzzer picks an entry by the flag byte modulo the table's length, so adding a line changes
// which store an existing saved input selects.
const Store stores[] = {
    {"adjacency matrix", graph_matrix_get_implementation},
};

// Stands for "no vertex" throughout: the answer of a refused insertion, a missing parent, an
// unreached node in the model, and an argument that excludes or starts at nothing.
constexpr uint32_t kNone = UINT32_MAX;
// Small graphs keep the cubic and brute-force reference checks cheap, and let short inputs fill
// the table and make holes in it.
constexpr int kMaxVertices = 10;

// Keeps only the low 32 bits of the pointer, so an identifier compares equal to kNone when those
// bits are all set, whatever the upper half of a wide pointer holds.
uint32_t id_of(void *key) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key));
}

// The reference state that each operation updates alongside the library's graph. Arcs join present
// vertices only, so removing a vertex must also erase its arcs. Slots are never given back: a
// removal leaves a false entry, because later identifiers depend on the position of the holes.
struct Model {
    std::vector<bool> present;                             // slot -> vertex there
    std::map<std::pair<uint32_t, uint32_t>, double> arcs;  // (from, to) -> cost
    uint32_t slots() const { return static_cast<uint32_t>(present.size()); }
    bool holes() const { return std::find(present.begin(), present.end(), false) != present.end(); }
    // Builds one list of (target, cost) per slot, with an empty list for a hole. The map is
    // ordered by (from, to), so the targets in each list come out ascending.
    std::vector<std::vector<std::pair<uint32_t, double>>> out() const {
        std::vector<std::vector<std::pair<uint32_t, double>>> adj(slots());
        for (auto &a : arcs) adj[a.first.first].push_back({a.first.second, a.second});
        return adj;
    }
};

// Compares everything observable about the structure with the model, pair by pair. It costs a full
// scan of the table, which is affordable because a graph has few slots, and it runs after every
// operation so that a difference is caught at the step that caused it.
void expect_core(graph_t g, const Model &m) {
    uint32_t n = 0;
    for (bool p : m.present) n += p;
    FZ_CHECK(graph_get_size(g) == n);
    FZ_CHECK(graph_get_dimension(g) == m.arcs.size());
    bool symmetric = true;
    for (uint32_t i = 0; i < m.slots(); ++i) {
        FZ_CHECK(graph_is_vertex(g, i) == (m.present[i] ? 1 : 0));
        if (!m.present[i]) continue;
        uint32_t in = 0, out = 0;
        for (uint32_t j = 0; j < m.slots(); ++j) {
            if (!m.present[j]) continue;
            auto found = m.arcs.find({i, j});
            edge_t e = graph_get_edge(g, i, j);
            // Existence is compared first: only once both sides agree may the next line read the
            // cost through `found`.
            FZ_CHECK((e != nullptr) == (found != m.arcs.end()));
            if (e) FZ_CHECK(e->cost == found->second);
            out += found != m.arcs.end();
            in += m.arcs.count({j, i});
            // Symmetry here is about arcs, not costs: each arc needs its reverse, and a self-loop
            // makes the graph count as directed. A graph without arcs stays symmetric.
            if (found != m.arcs.end() && (i == j || !m.arcs.count({j, i}))) symmetric = false;
        }
        FZ_CHECK(graph_vertex_out_degree(g, i) == out);
        FZ_CHECK(graph_vertex_in_degree(g, i) == in);
        // A self-loop counts on both sides: a vertex whose only arc is a loop has in-degree 1,
        // out-degree 1 and degree 2.
        FZ_CHECK(graph_vertex_degree(g, i) == in + out);
    }
    FZ_CHECK(graph_is_undirected(g) == (symmetric ? 1 : 0));
}

// ----- textbook results from the model --------------------------------------------------------

std::vector<double> dijkstra(const Model &m, uint32_t s) {
    // Finds the nearest unfinished vertex by a linear scan instead of a heap, which keeps the
    // reference easy to verify. It needs non-negative costs, and run() supplies only 0 to 9.
    // Unreachable vertices keep DBL_MAX.
    const auto adj = m.out();
    std::vector<double> d(m.slots(), DBL_MAX);
    std::vector<bool> done(m.slots(), false);
    d[s] = 0;
    for (uint32_t round = 0; round < m.slots(); ++round) {
        uint32_t u = kNone;
        for (uint32_t i = 0; i < m.slots(); ++i)
            if (!done[i] && d[i] != DBL_MAX && (u == kNone || d[i] < d[u])) u = i;
        // No candidate means that whatever is left cannot be reached, so further rounds would
        // change nothing.
        if (u == kNone) break;
        done[u] = true;
        for (auto [v, c] : adj[u])
            if (v != u && d[u] + c < d[v]) d[v] = d[u] + c;
    }
    return d;
}

// Two vertices share a strong component when each can reach the other. The reachability table is
// closed by Warshall's method, then each row yields the group of its vertex unless an earlier row
// has already taken it.
std::vector<std::set<uint32_t>> scc(const Model &m) {
    const uint32_t n = m.slots();
    std::vector<std::vector<bool>> reach(n, std::vector<bool>(n, false));
    for (uint32_t i = 0; i < n; ++i) reach[i][i] = true;
    for (auto &a : m.arcs) reach[a.first.first][a.first.second] = true;
    // The intermediate vertex must be the outermost loop: after round k the table knows all paths
    // whose inner vertices are at most k. With k further in, some longer paths would be missed.
    for (uint32_t k = 0; k < n; ++k)
        for (uint32_t i = 0; i < n; ++i)
            for (uint32_t j = 0; j < n; ++j)
                if (reach[i][k] && reach[k][j]) reach[i][j] = true;
    std::vector<std::set<uint32_t>> groups;
    std::vector<bool> taken(n, false);
    for (uint32_t i = 0; i < n; ++i) {
        if (taken[i]) continue;
        std::set<uint32_t> g;
        for (uint32_t j = 0; j < n; ++j)
            if (reach[i][j] && reach[j][i]) {
                g.insert(j);
                taken[j] = true;
            }
        groups.push_back(g);
    }
    // Sorting the groups gives the partition one fixed form, so it can be compared with the
    // library's whatever order that finds them in.
    std::sort(groups.begin(), groups.end());
    return groups;
}

// Repeatedly pushes flow along a shortest path with spare capacity until none is left. The source
// and sink must differ: with s == t the search succeeds at once with an empty path, and the outer
// loop would never end. check_flows() returns early in that case.
double max_flow(const Model &m, uint32_t s, uint32_t t) {
    const uint32_t n = m.slots();
    std::vector<std::vector<double>> cap(n, std::vector<double>(n, 0));
    for (auto &a : m.arcs)
        if (a.first.first != a.first.second) cap[a.first.first][a.first.second] += a.second;
    double total = 0;
    for (;;) {
        std::vector<uint32_t> parent(n, kNone);
        // The source is its own parent, which marks it as visited and keeps the search from
        // entering it again.
        parent[s] = s;
        std::deque<uint32_t> q{s};
        while (!q.empty() && parent[t] == kNone) {
            const uint32_t u = q.front();
            q.pop_front();
            for (uint32_t v = 0; v < n; ++v)
                if (parent[v] == kNone && cap[u][v] > 0) {
                    parent[v] = u;
                    q.push_back(v);
                }
        }
        if (parent[t] == kNone) return total;
        double push = DBL_MAX;
        for (uint32_t v = t; v != s; v = parent[v]) push = std::min(push, cap[parent[v]][v]);
        // Pushing also opens the reverse direction, so a later path can undo a bad choice. With
        // capacities 5 and 3 on a two-arc path, the push is 3: the arcs keep 2 and 0, and each
        // reverse arc gains 3.
        for (uint32_t v = t; v != s; v = parent[v]) {
            cap[parent[v]][v] -= push;
            cap[v][parent[v]] += push;
        }
        total += push;
    }
}

// Components of the symmetric model without vertex `skip` and without the edge {a, b}.
int components(const Model &m, uint32_t skip, std::pair<uint32_t, uint32_t> cut) {
    const uint32_t n = m.slots();
    std::vector<int> comp(n, -1);
    int count = 0;
    for (uint32_t s = 0; s < n; ++s) {
        // Passing kNone as `skip` excludes nothing, since no slot has that number; a real vertex
        // is neither a start nor entered from a neighbour, so it is not counted as a component.
        if (s == skip || comp[s] >= 0) continue;
        comp[s] = count;
        std::vector<uint32_t> stack{s};
        while (!stack.empty()) {
            const uint32_t u = stack.back();
            stack.pop_back();
            for (auto &a : m.arcs) {
                if (a.first.first != u) continue;
                const uint32_t v = a.first.second;
                if (v == skip || comp[v] >= 0) continue;
                // An undirected edge is stored as two arcs, so the cut has to block both
                // directions or the walk would cross it from the other side.
                if ((u == cut.first && v == cut.second) || (u == cut.second && v == cut.first))
                    continue;
                comp[v] = count;
                stack.push_back(v);
            }
        }
        ++count;
    }
    return count;
}

// ----- running the algorithms -------------------------------------------------------------

struct Doubles {  // n distance doubles in a vector or an n x n matrix of them
    std::vector<double> values;
};

// The walks over a table that may hold holes: a hole is never visited and starts nothing.
void check_walks(graph_t g, const Model &m, uint32_t start) {
    const uint32_t n = m.slots();
    uint32_t present = 0;
    for (bool p : m.present) present += p;
    // Each walk leaves colours, costs and parents in the vertices, so the state is reset before
    // the next algorithm reads it.
    graph_reset_vertices(g);
    graph_bfs(g, start);
    std::vector<int> dist(n, -1);
    std::deque<uint32_t> q;
    // The start may be a hole. Then no distance is set, and the checks below demand that the
    // library visited nothing either.
    if (m.present[start]) {
        dist[start] = 0;
        q.push_back(start);
    }
    const auto adj = m.out();
    while (!q.empty()) {
        const uint32_t u = q.front();
        q.pop_front();
        for (auto [v, c] : adj[u])
            if (dist[v] < 0) {
                dist[v] = dist[u] + 1;
                q.push_back(v);
            }
    }
    for (uint32_t i = 0; i < n; ++i) {
        vertex_t v = graph_get_vertex(g, i);
        FZ_CHECK((v != nullptr) == m.present[i]);
        if (v == nullptr) continue;
        FZ_CHECK((v->visited == 1) == (dist[i] >= 0));
        // After a breadth-first walk, a vertex's cost is its number of steps from the start, not
        // the sum of the arc costs: a neighbour over an arc of cost 9 has cost 1.
        if (dist[i] >= 0) FZ_CHECK(v->cost == dist[i] && v->color == BLACK);
    }
    graph_reset_vertices(g);
    // With no start vertex given, the walk has to cover the whole graph, and the checks below
    // require each present vertex to be finished.
    graph_dfs(g, kNone);
    std::set<uint32_t> times;
    for (uint32_t i = 0; i < n; ++i) {
        vertex_t v = graph_get_vertex(g, i);
        if (v == nullptr) continue;
        // The clock ticks once on entering and once on leaving a vertex. Three vertices use the
        // times 0 to 5, so no stop may reach 6.
        FZ_CHECK(v->color == BLACK && v->time_start < v->time_stop && v->time_stop < 2 * present);
        times.insert(v->time_start);
        times.insert(v->time_stop);
        if (v->parent_identifier != kNone) {
            vertex_t p = graph_get_vertex(g, v->parent_identifier);
            FZ_CHECK(m.arcs.count({v->parent_identifier, i}) == 1);
            // A child is entered after its parent and left before it, so its interval lies
            // strictly inside. The arc check above ties the claimed parent to a real edge.
            FZ_CHECK(p->time_start < v->time_start && v->time_stop < p->time_stop);
        }
    }
    // A set drops duplicates, so this size proves that no two events share a time. Together with
    // the upper bound, each tick from 0 on is used exactly once.
    FZ_CHECK(times.size() == 2 * present);
    graph_reset_vertices(g);
    // Edge classifications: every edge gets a type of its walk's kind.
    graph_dfs_edges_classification(g);
    for (auto &a : m.arcs) {
        const int8_t type = graph_get_edge(g, a.first.first, a.first.second)->type;
        // The range test depends on the classification constants of the depth-first kinds being
        // consecutive, with the tree edge first and the cross edge last.
        FZ_CHECK(type >= DFS_TREE_EDGE && type <= DFS_CROSS_EDGE);
    }
    graph_reset_vertices(g);
    graph_bfs_edges_classification(g);
    graph_reset_vertices(g);
    uint32_t first_end = kNone, second_end = kNone;
    if (present == n) {
        const uint32_t diameter = graph_diameter(g, &first_end, &second_end);
        // Only plausibility is tested: the result is either the "none" value or a number of steps,
        // and a shortest path among n vertices has at most n - 1.
        FZ_CHECK(diameter == kNone || diameter < n);
        graph_reset_vertices(g);
    }
}

// Takes the model by non-const reference because the Johnson check can append a hole to it, and
// the caller must keep seeing that change.
void check_paths(graph_t g, Model &m, uint32_t source) {
    const uint32_t n = m.slots();
    // The -1.0 can be no real distance, so a cell the library fails to write is noticed. The
    // vector below stores the addresses of these elements, so `dv` must not be resized while it is
    // in use.
    std::vector<double> dv(n, -1.0);
    vector_t distances = vector_new(static_cast<int32_t>(n)),
             parents = vector_new(static_cast<int32_t>(n));
    for (uint32_t i = 0; i < n; ++i) {
        vector_push_back(distances, &dv[i]);
        vector_push_back(parents, nullptr);
    }
    graph_dijkstra(g, source, distances, parents);
    const std::vector<double> expected = dijkstra(m, source);
    for (uint32_t i = 0; i < n; ++i) {
        // Exact comparison of doubles is sound here: costs are small whole numbers, so their sums
        // are exact.
        FZ_CHECK(dv[i] == expected[i]);
        const uint32_t p = id_of(vector_get_key_at(parents, static_cast<int32_t>(i)));
        // Several shortest paths may tie, so no particular parent is required. The arc from it
        // must exist and close the distance exactly: a parent at 3 with an arc of 4 fits a vertex
        // at 7. The source and unreachable vertices must have none.
        if (i == source || expected[i] == DBL_MAX)
            FZ_CHECK(p == kNone);
        else
            FZ_CHECK(m.arcs.count({p, i}) && expected[p] + m.arcs.at({p, i}) == expected[i]);
    }
    // Bellman-Ford on the same non-negative costs: no negative cycle, the same distances.
    for (uint32_t i = 0; i < n; ++i) dv[i] = -1.0;
    // The vectors are reused, and the refill just above keeps Dijkstra's results from passing as
    // Bellman-Ford's.
    FZ_CHECK(graph_bellman_ford(g, source, distances, parents) == 0);
    for (uint32_t i = 0; i < n; ++i) FZ_CHECK(dv[i] == expected[i]);
    vector_delete(distances);
    vector_delete(parents);

    matrix_t all = matrix_new(static_cast<int32_t>(n), static_cast<int32_t>(n));
    matrix_t all_parents = matrix_new(static_cast<int32_t>(n), static_cast<int32_t>(n));
    // The cells are laid out row by row: with n = 4, the distance from 2 to 1 is element 9. The
    // matrix holds pointers to them, so this storage must outlive the calls that write through it.
    std::vector<double> cells(n * n, -1.0);
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = 0; j < n; ++j)
            matrix_set_key_at(all, static_cast<int32_t>(i), static_cast<int32_t>(j),
                              &cells[i * n + j]);
    graph_floyd_warshall(g, all, all_parents);
    for (uint32_t i = 0; i < n; ++i) {
        // Each row of the all-pairs result must equal a single-source run of the model from that
        // row's vertex.
        const std::vector<double> row = dijkstra(m, i);
        for (uint32_t j = 0; j < n; ++j) FZ_CHECK(cells[i * n + j] == row[j]);
    }
    // Johnson needs a free slot for its auxiliary vertex; it takes the vertex out again, which
    // leaves a hole at the end of the table.
    if (m.slots() < g->size) {
        // Wipes the Floyd-Warshall results, which would otherwise satisfy the comparison below
        // even if nothing were written.
        std::fill(cells.begin(), cells.end(), -1.0);
        FZ_CHECK(graph_johnson(g, all, all_parents) == 0);
        for (uint32_t i = 0; i < n; ++i) {
            const std::vector<double> row = dijkstra(m, i);
            for (uint32_t j = 0; j < n; ++j) FZ_CHECK(cells[i * n + j] == row[j]);
        }
        // Records the slot the auxiliary vertex used, so that the model keeps predicting
        // identifiers correctly. From here on the graph has a hole, and algorithms that expect
        // full slots must not follow in the same step.
        m.present.push_back(false);
        expect_core(g, m);
    }
    matrix_delete(all);
    matrix_delete(all_parents);
}

void check_order(graph_t g, const Model &m) {
    const uint32_t n = m.slots();
    linked_list_t components_list = linked_list_new();
    graph_strongly_connected_components(g, components_list);
    std::vector<std::set<uint32_t>> groups;
    for (auto it = components_list->begin; it; it = it->next) {
        auto inner = static_cast<linked_list_t>(it->key);
        std::set<uint32_t> group;
        for (auto jt = inner->begin; jt; jt = jt->next) group.insert(id_of(jt->key));
        groups.push_back(group);
        // The outer list's keys are lists of their own, so each one is deleted after its members
        // are copied out, and before the list that leads to it.
        linked_list_delete(inner);
    }
    linked_list_delete(components_list);
    std::sort(groups.begin(), groups.end());
    FZ_CHECK(groups == scc(m));
    graph_reset_vertices(g);

    bool acyclic = true;
    // The groups have just been shown to match the model, so they can decide acyclicity: no
    // component has two members. Self-loops need their own test, since a vertex with a loop is
    // still a component of one.
    for (auto &group : groups) acyclic &= group.size() == 1;
    for (auto &a : m.arcs) acyclic &= a.first.first != a.first.second;
    linked_list_t order = linked_list_new();
    const int8_t sorted = graph_topological_sort(g, order);
    FZ_CHECK(sorted == (acyclic ? 0 : -1));
    if (acyclic) {
        // Any valid order is accepted, not one in particular: the list must have n entries, and
        // each arc must lead to a later position.
        std::vector<uint32_t> position(n, kNone);
        uint32_t k = 0;
        for (auto it = order->begin; it; it = it->next) position[id_of(it->key)] = k++;
        FZ_CHECK(k == n);
        for (auto &a : m.arcs) FZ_CHECK(position[a.first.first] < position[a.first.second]);
    }
    linked_list_delete(order);
    graph_reset_vertices(g);
}

void check_flows(graph_t g, const Model &m, uint32_t s, uint32_t t) {
    const uint32_t n = m.slots();
    // Besides having no meaningful flow, equal ends would keep the model's max_flow() from
    // returning.
    if (s == t) return;
    const double expected = max_flow(m, s, t);
    using Flow = double (*)(graph_t, uint32_t, uint32_t, matrix_t);
    // Both algorithms share a signature, so one loop runs them against the same expected value,
    // each with a fresh matrix and with the vertices reset afterwards.
    for (Flow flow : {graph_ford_fulkerson, graph_edmonds_karp}) {
        matrix_t cells = matrix_new(static_cast<int32_t>(n), static_cast<int32_t>(n));
        std::vector<double> values(n * n, -1.0);
        for (uint32_t i = 0; i < n; ++i)
            for (uint32_t j = 0; j < n; ++j)
                matrix_set_key_at(cells, static_cast<int32_t>(i), static_cast<int32_t>(j),
                                  &values[i * n + j]);
        FZ_CHECK(flow(g, s, t, cells) == expected);
        matrix_delete(cells);
        graph_reset_vertices(g);
    }
}

// Expects a hole-free symmetric graph without loops. run() keeps to that by calling it only for
// undirected inputs, where arcs are added and removed in pairs and loops are refused.
void check_undirected(graph_t g, const Model &m, uint32_t start) {
    const uint32_t n = m.slots();
    // Prim's weight is the weight of a minimum spanning tree of the start's component.
    linked_list_t tree = linked_list_new();
    const double weight = graph_prim(g, start, tree);
    // The tree's keys are pairs that must be freed one by one before the list, which is the only
    // way to reach them.
    for (auto it = tree->begin; it; it = it->next) pair_delete(static_cast<pair_t>(it->key));
    linked_list_delete(tree);
    graph_reset_vertices(g);
    std::vector<bool> in(n, false);
    in[start] = true;
    double expected = 0;
    // Grows the tree by the cheapest arc leaving it, scanning all arcs each time. Ties may give a
    // different tree than the library's but not a different weight, so only weights are compared.
    for (;;) {
        double best = DBL_MAX;
        uint32_t next = kNone;
        for (auto &a : m.arcs)
            if (in[a.first.first] && !in[a.first.second] && a.second < best) {
                best = a.second;
                next = a.first.second;
            }
        if (next == kNone) break;
        in[next] = true;
        expected += best;
    }
    // A vertex the tree never reaches adds infinity.
    if (std::find(in.begin(), in.end(), false) == in.end())
        FZ_CHECK(weight == expected);
    else
        FZ_CHECK(weight >= DBL_MAX);

    // The undamaged component count, the baseline for the cut-vertex and bridge tests further
    // down.
    const int whole = components(m, kNone, {kNone, kNone});

    // Kruskal's forest weighs what a minimum spanning forest weighs (Prim's per component).
    linked_list_t joined = nullptr;
    const double forest = graph_kruskal(g, start, &joined);
    if (joined != nullptr) linked_list_delete(joined);
    graph_reset_vertices(g);
    double expected_forest = 0;
    {
        // Starts a new tree at each vertex not reached so far and adds up the arcs taken. An
        // isolated vertex contributes nothing.
        std::vector<bool> reached(n, false);
        for (uint32_t s = 0; s < n; ++s) {
            if (reached[s]) continue;
            reached[s] = true;
            for (;;) {
                double best = DBL_MAX;
                uint32_t next = kNone;
                for (auto &a : m.arcs)
                    if (reached[a.first.first] && !reached[a.first.second] && a.second < best) {
                        best = a.second;
                        next = a.first.second;
                    }
                if (next == kNone) break;
                reached[next] = true;
                expected_forest += best;
            }
        }
    }
    FZ_CHECK(forest == expected_forest);

    // Connected components: the same partition as the model's.
    linked_list_t groups_list = linked_list_new();
    graph_connected_components(g, groups_list, 1);
    std::vector<std::set<uint32_t>> groups;
    for (auto it = groups_list->begin; it; it = it->next) {
        auto inner = static_cast<linked_list_t>(it->key);
        std::set<uint32_t> group;
        for (auto jt = inner->begin; jt; jt = jt->next) group.insert(id_of(jt->key));
        groups.push_back(group);
        linked_list_delete(inner);
    }
    linked_list_delete(groups_list);
    graph_reset_vertices(g);
    FZ_CHECK(static_cast<int>(groups.size()) == whole);
    std::sort(groups.begin(), groups.end());
    FZ_CHECK(groups == scc(m));  // on a symmetric graph the strong components are the components

    // Two-colouring: 0 exactly when no odd cycle, and then every edge crosses the sets.
    linked_list_t first = linked_list_new(), second = linked_list_new();
    const int32_t bipartite = graph_bipartite(g, first, second);
    graph_reset_vertices(g);
    std::vector<int> side(n, -1);
    // Colours each component from its lowest vertex, giving neighbours opposite sides. In a
    // triangle, 0 gets side 0, 1 and 2 both get side 1, and the edge between them then shows the
    // odd cycle.
    bool two_colourable = true;
    for (uint32_t s = 0; s < n; ++s) {
        if (side[s] >= 0) continue;
        side[s] = 0;
        std::deque<uint32_t> q{s};
        while (!q.empty()) {
            const uint32_t u = q.front();
            q.pop_front();
            for (auto &a : m.arcs) {
                if (a.first.first != u) continue;
                const uint32_t v = a.first.second;
                if (side[v] < 0) {
                    side[v] = 1 - side[u];
                    q.push_back(v);
                } else if (side[v] == side[u]) {
                    two_colourable = false;
                }
            }
        }
    }
    FZ_CHECK(bipartite == (two_colourable ? 0 : 1));
    if (bipartite == 0) {
        // The library may swap the two sets within a component, so sides are not compared with the
        // model's; only the ends of each arc must differ. Testing the sender for presence is
        // enough, as each arc also exists reversed.
        std::vector<int> got(n, -1);
        for (auto it = first->begin; it; it = it->next) got[id_of(it->key)] = 0;
        for (auto it = second->begin; it; it = it->next) got[id_of(it->key)] = 1;
        for (auto &a : m.arcs)
            FZ_CHECK(got[a.first.first] >= 0 && got[a.first.first] != got[a.first.second]);
    }
    linked_list_delete(first);
    linked_list_delete(second);

    // Biconnected components and cycles: run for their traces, leaks and memory safety.
    linked_list_t biconnected = linked_list_new();
    graph_biconex_components(g, biconnected);
    for (auto it = biconnected->begin; it; it = it->next)
        linked_list_delete(static_cast<linked_list_t>(it->key));
    linked_list_delete(biconnected);
    graph_reset_vertices(g);
    linked_list_t points = linked_list_new();
    graph_articulation_points(g, points);
    std::set<uint32_t> got_points;
    for (auto it = points->begin; it; it = it->next) got_points.insert(id_of(it->key));
    linked_list_delete(points);
    graph_reset_vertices(g);
    std::set<uint32_t> expected_points;
    // A cut vertex leaves more components behind than there were. In the path 0-1-2, dropping 1
    // turns one component into two, while dropping an end leaves one. Dropping an isolated vertex
    // lowers the count, so it never qualifies.
    for (uint32_t v = 0; v < n; ++v)
        if (components(m, v, {kNone, kNone}) > whole) expected_points.insert(v);
    FZ_CHECK(got_points == expected_points);

    linked_list_t bridges = linked_list_new();
    graph_bridges(g, bridges);
    std::set<std::pair<uint32_t, uint32_t>> got_bridges, expected_bridges;
    for (auto it = bridges->begin; it; it = it->next) {
        auto p = static_cast<pair_t>(it->key);
        got_bridges.insert({id_of(p->key), id_of(p->value)});
        pair_delete(p);
    }
    linked_list_delete(bridges);
    graph_reset_vertices(g);
    // Taking only arcs from the lower to the higher identifier tests each edge once. The sets are
    // compared as ordered pairs, so the library must also report the lower end first.
    for (auto &a : m.arcs)
        if (a.first.first < a.first.second && components(m, kNone, a.first) > whole)
            expected_bridges.insert(a.first);
    FZ_CHECK(got_bridges == expected_bridges);
}

// Interprets the rest of the input as operations, applying each to the library's graph and to the
// model, then comparing the two. The capacity, 1 to 10, is fixed at the start, as is the choice of
// directed or undirected.
void run(Input &in, const Store &store) {
    const uint32_t max = 1 + in.below(kMaxVertices);
    graph_t g = graph_new(max, store.implementation(), nullptr, nullptr);
    FZ_CHECK(g != nullptr);
    Model m;
    const bool undirected = in.flag();  // every edge stored both ways
    while (!in.done()) {
        // The operation, both vertices and the cost are read even when a case ignores them, so
        // each step starts with four bytes and keeps its alignment. If the input ends midway, the
        // remaining reads give 0.
        const uint8_t op = in.byte() % 8;
        const uint32_t a = in.below(max + 1), b = in.below(max + 1);  // max itself is no vertex
        const double cost = static_cast<double>(in.below(10));
        // The range test comes first because a vertex number may lie beyond the slots used so far,
        // where `present` has no element to read.
        const bool va = a < m.slots() && m.present[a], vb = b < m.slots() && m.present[b];
        switch (op) {
            case 0: {
                // The identifier is checked against the model as it was before the insertion, so
                // the model is updated only afterwards. With slots 0 and 2 filled, 1 empty and
                // room left, the next vertex must be 1.
                const uint32_t id = graph_add_vertex(g, nullptr, nullptr);
                // the lowest hole while the table is shorter than max; a full table refuses
                auto hole = std::find(m.present.begin(), m.present.end(), false);
                if (m.slots() == max) {
                    FZ_CHECK(id == kNone);
                } else if (hole != m.present.end()) {
                    FZ_CHECK(id == static_cast<uint32_t>(hole - m.present.begin()));
                    *hole = true;
                } else {
                    FZ_CHECK(id == m.slots());
                    m.present.push_back(true);
                }
                break;
            }
            case 1:
            case 2:
                // A loop cannot be stored as two opposite arcs and would make the graph
                // asymmetric, so undirected inputs refuse it. Leaving the switch still leads to
                // the comparison at the end of the step.
                if (!va || !vb || (undirected && a == b)) break;
                graph_add_edge(g, a, b, cost, nullptr, nullptr);
                // Assignment either inserts the arc or overwrites its cost, which mirrors the
                // replacement of an existing edge: the number of arcs must not grow then.
                m.arcs[{a, b}] = cost;
                if (undirected) {
                    graph_add_edge(g, b, a, cost, nullptr, nullptr);
                    m.arcs[{b, a}] = cost;
                }
                break;
            case 3: {
                if (!va || !vb) break;
                // A removed edge is handed back to the caller, who has to delete it; a null result
                // means there was no such arc, which the model must confirm.
                edge_t e = graph_remove_edge(g, a, b);
                FZ_CHECK((e != nullptr) == (m.arcs.count({a, b}) == 1));
                if (e) edge_delete(e);
                m.arcs.erase({a, b});
                if (undirected && a != b) {
                    e = graph_remove_edge(g, b, a);
                    if (e) edge_delete(e);
                    m.arcs.erase({b, a});
                }
                break;
            }
            case 4: {
                // Only a quarter of the byte values carry the removal out, so that graphs have a
                // chance to grow. That extra byte is read only when `a` lies within the slots. A
                // hole is allowed as the target and must give null.
                if (a >= m.slots() || in.byte() % 4 != 0) break;
                vertex_t v = graph_remove_vertex(g, a);
                FZ_CHECK((v != nullptr) == va);
                if (v) vertex_delete(v);
                m.present[a] = false;
                // Erasing returns the next position, so the loop continues from there; advancing
                // the erased iterator would be invalid. Arcs in both directions go, and a loop is
                // a single entry.
                for (auto it = m.arcs.begin(); it != m.arcs.end();)
                    it = it->first.first == a || it->first.second == a ? m.arcs.erase(it)
                                                                       : std::next(it);
                break;
            }
            case 5: {
                graph_transpose_graph(g);
                // Reversing the keys in place is impossible in a map, so a new one is built. Costs
                // stay with their arcs.
                std::map<std::pair<uint32_t, uint32_t>, double> t;
                for (auto &e : m.arcs) t[{e.first.second, e.first.first}] = e.second;
                m.arcs = t;
                break;
            }
            case 6:
            case 7:
                if (m.slots() == 0) break;
                // The remainder turns any byte into a valid slot, though it may be a hole, which
                // the walks can handle and the later checks cannot.
                check_walks(g, m, a % m.slots());
                if (m.holes()) break;  // the other algorithms expect a vertex in every slot
                check_order(g, m);
                check_flows(g, m, a % m.slots(), b % m.slots());
                if (undirected) check_undirected(g, m, a % m.slots());
                check_paths(g, m, a % m.slots());  // last: Johnson may leave a hole
                break;
        }
        // Runs even when the step was skipped, so a rejected operation or a read-only algorithm is
        // also shown to have left the structure unchanged.
        expect_core(g, m);
    }
    graph_delete(g);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in(data, size);
    // The low bit switches logging and the higher bits choose the store. A byte of 3 turns the log
    // on and leaves 1 for the choice, which the modulo maps to entry 0 while the table has one
    // line.
    const uint8_t flags = in.byte();
    // Lives until the function returns, so the log is still attached while run() deletes its
    // graph, and is closed before the next input.
    Log log(flags & 1);
    run(in, stores[(flags >> 1) % (sizeof stores / sizeof stores[0])]);
    return 0;
}
