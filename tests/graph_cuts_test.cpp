// Cut vertices, biconnected components, cycles and bridges against the documented examples,
// Boost.Graph's articulation points and blocks, and a model of the component procedure.
#include <gtest/gtest.h>

// Boost.Graph's own iterators trip this warning inside its headers.
#if defined(__GNUC__) && !defined(__clang__)  // a GCC warning; clang has no such group
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/biconnected_components.hpp>
#include <boost/graph/connected_components.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "graph_algorithms_support.h"
#include "support.h"

namespace {

using gt::Arc;
using gt::kNone;
using Groups = std::vector<std::vector<uint32_t>>;
using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

}  // namespace

// The edge property that receives Boost's block numbers.
namespace boost {
struct edge_component_t {
    enum { num = 555 };
    // The edge kind makes Boost.Graph look this tag up among the edge properties, so that
    // boost::get can return a map indexed by edge descriptors.
    typedef edge_property_tag kind;
} edge_component;
}  // namespace boost

namespace {

using Boost =
    boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                          boost::property<boost::edge_component_t, std::size_t>>;

// Boost's answer in the form the tests compare with. The points are ascending, the blocks are
// vertex sets indexed by block number, and the bridges are (smaller, larger) pairs in ascending
// order.
struct BoostCuts {
    std::vector<uint32_t> points;
    std::vector<std::set<uint32_t>> blocks;
    Pairs bridges;
};

// Expects an undirected edge once in the list. Given in both directions it would become two
// parallel edges, its block would count two edges, and the bridge would be missed.
BoostCuts boost_cuts(uint32_t n, const std::vector<Arc> &edges) {
    Boost b(n);
    for (const Arc &e : edges) boost::add_edge(e.from, e.to, b);
    auto component = boost::get(boost::edge_component, b);
    // Writes a block number from 0 to count - 1 on the edges, which is why the number can index
    // the vectors below directly.
    const std::size_t count = boost::biconnected_components(b, component);
    BoostCuts out;
    std::vector<std::size_t> points;
    boost::articulation_points(b, std::back_inserter(points));
    for (auto p : points) out.points.push_back(static_cast<uint32_t>(p));
    std::sort(out.points.begin(), out.points.end());
    out.blocks.resize(count);
    // A block of exactly one edge is a bridge. The path 0 - 1 - 2 has two blocks of one edge,
    // hence bridges (0, 1) and (1, 2); a triangle is one block of three edges and yields none.
    std::vector<int> edges_in(count, 0);
    std::vector<std::pair<uint32_t, uint32_t>> an_edge(count);
    for (auto [it, end] = boost::edges(b); it != end; ++it) {
        const std::size_t c = component[*it];
        const uint32_t u = static_cast<uint32_t>(boost::source(*it, b));
        const uint32_t v = static_cast<uint32_t>(boost::target(*it, b));
        out.blocks[c].insert(u);
        out.blocks[c].insert(v);
        ++edges_in[c];
        // Later edges of a block overwrite earlier ones, which does no harm because the entry is
        // read just for blocks with a single edge. Ordering the ends makes the pair independent of
        // Boost's source and target.
        an_edge[c] = {std::min(u, v), std::max(u, v)};
    }
    for (std::size_t c = 0; c < count; ++c)
        if (edges_in[c] == 1) out.bridges.push_back(an_edge[c]);
    std::sort(out.bridges.begin(), out.bridges.end());
    return out;
}

// The component procedure on its own: components of the graph without the cut vertices'
// edges (depth-first trees, roots in identifier order, members ascending), each with the cut
// vertices adjacent to its own members put in front.
Groups model_components(uint32_t n, const std::vector<Arc> &edges,
                        const std::vector<uint32_t> &cuts) {
    std::vector<std::vector<bool>> adj(n, std::vector<bool>(n));
    for (const Arc &e : edges) adj[e.from][e.to] = adj[e.to][e.from] = true;
    // The full matrix is kept beside the reduced one: the walk must not cross a cut vertex, but
    // attaching the cut vertices afterwards needs their original edges.
    auto reduced = adj;
    for (uint32_t c : cuts)
        for (uint32_t i = 0; i < n; ++i) reduced[c][i] = reduced[i][c] = false;
    std::vector<bool> seen(n);
    Groups out;
    // A cut vertex has lost its edges in the reduced graph, so it comes out as a component of its
    // own. The path 0 - 1 - 2 with cut vertex 1 gives {1, 0}, {1}, {1, 2}.
    for (uint32_t r = 0; r < n; ++r) {
        if (seen[r]) continue;
        std::vector<uint32_t> members, stack{r};
        seen[r] = true;
        while (!stack.empty()) {
            const uint32_t u = stack.back();
            stack.pop_back();
            members.push_back(u);
            for (uint32_t v = 0; v < n; ++v)
                if (reduced[u][v] && !seen[v]) {
                    // Marked when pushed, not when popped, so a vertex reachable from several
                    // members is stacked once.
                    seen[v] = true;
                    stack.push_back(v);
                }
        }
        std::sort(members.begin(), members.end());
        // The loop runs over the members while k grows, so an attached cut vertex does not pull in
        // its own neighbours. Inserting at the front reverses the order of discovery: member 3
        // next to cut vertices 1 and 2 gives {2, 1, 3}. A cut vertex's own component gains
        // adjacent cut vertices too.
        std::vector<uint32_t> k = members;
        for (uint32_t x : members)
            for (uint32_t c : cuts)
                if (adj[x][c] && x != c && std::find(k.begin(), k.end(), c) == k.end())
                    k.insert(k.begin(), c);
        out.push_back(k);
    }
    return out;
}

// The calls pass null for the graph and then for the list, and must set the code and leave exactly
// one report, from the graph module.
TEST(GraphCuts, Refusals) {
    graph_t g = gt::make_graph(1, {});
    linked_list_t l = linked_list_new();
    const std::vector<std::function<void()>> calls = {
        [&] { graph_articulation_points(nullptr, l); },
        [&] { graph_articulation_points(g, nullptr); },
        [&] { graph_biconex_components(nullptr, l); },
        [&] { graph_biconex_components(g, nullptr); },
        [&] { graph_cycles(nullptr, l); },
        [&] { graph_cycles(g, nullptr); },
        [&] { graph_bridges(nullptr, l); },
        [&] { graph_bridges(g, nullptr); }};
    for (const auto &call : calls) {
        // A fresh capture for each call keeps the reports of earlier calls out of the comparison.
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(call), NULL_POINTER);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/graph"});
    }
    linked_list_delete(l);
    graph_delete(g);
}

struct Results {
    std::vector<uint32_t> points;
    Groups components, cycles;
    Pairs bridges;
};

// Runs the four procedures in turn on the same graph, so edges left out by the component step
// would also show in the cycles and bridges. The identifier list is deleted here; the lists handed
// to gt::take_groups and gt::take_pairs are not used again, and a new one is made for the next
// call.
Results all_four(graph_t g) {
    Results r;
    linked_list_t l = linked_list_new();
    graph_articulation_points(g, l);
    r.points = gt::ids(l);
    linked_list_delete(l);
    l = linked_list_new();
    graph_biconex_components(g, l);
    r.components = gt::take_groups(l);
    l = linked_list_new();
    graph_cycles(g, l);
    r.cycles = gt::take_groups(l);
    l = linked_list_new();
    graph_bridges(g, l);
    r.bridges = gt::take_pairs(l);
    return r;
}

TEST(GraphCuts, DocumentedPathTriangleSelfLoopAndEmptyGraph) {
    graph_t g = gt::make_graph(3, gt::symmetric({{0, 1, 1}, {1, 2, 1}}));
    Results r = all_four(g);
    EXPECT_EQ(r.points, (std::vector<uint32_t>{1}));
    EXPECT_TRUE(r.cycles.empty());
    EXPECT_EQ(r.bridges, (Pairs{{0, 1}, {1, 2}}));
    EXPECT_EQ(r.components, (Groups{{1, 0}, {1}, {1, 2}}));
    EXPECT_EQ(graph_get_dimension(g), 4u);  // restored from the snapshot
    graph_delete(g);

    g = gt::make_graph(3, gt::symmetric({{0, 1, 1}, {1, 2, 1}, {2, 0, 1}}));
    r = all_four(g);
    EXPECT_TRUE(r.points.empty());
    EXPECT_EQ(r.cycles, (Groups{{0, 1, 2}}));
    EXPECT_TRUE(r.bridges.empty());
    EXPECT_EQ(r.components, (Groups{{0, 1, 2}}));
    graph_delete(g);

    // A self-loop alone must not be reported as a cycle.
    g = gt::make_graph(1, {{0, 0, 1}});
    EXPECT_TRUE(all_four(g).cycles.empty());
    graph_delete(g);

    g = gt::make_graph(0, {});
    r = all_four(g);
    EXPECT_TRUE(r.points.empty() && r.components.empty() && r.cycles.empty() && r.bridges.empty());
    graph_delete(g);
}

TEST(GraphCuts, BiconnectedComponentsDoNotDependOnMarksLeftByEarlierWalks) {
    graph_t g = gt::make_graph(3, gt::symmetric({{0, 1, 1}, {1, 2, 1}}));
    graph_dfs(g, 0);  // every vertex BLACK and visited
    const Groups first = all_four(g).components;
    EXPECT_EQ(first, (Groups{{1, 0}, {1}, {1, 2}}));
    // This second run meets whatever marks the four calls before it left, rather than those of the
    // plain walk.
    EXPECT_EQ(all_four(g).components, first);
    graph_delete(g);
}

TEST(GraphCuts, RootWithOneChildIsNoCutVertex) {
    // 0 - 1 - 2 - 0 plus 2 - 3: the root 0 has one depth-first child although low[1] >= start[0].
    graph_t g = gt::make_graph(4, gt::symmetric({{0, 1, 1}, {1, 2, 1}, {2, 0, 1}, {2, 3, 1}}));
    // Removing 2 separates 3 from the triangle. Applying the low test to the root as well would
    // wrongly add 0.
    EXPECT_EQ(all_four(g).points, (std::vector<uint32_t>{2}));
    graph_delete(g);
}

TEST(GraphCuts, MatchBoostOnRandomSymmetricGraphs) {
    std::mt19937 rng(44);
    for (int round = 0; round < 60; ++round) {
        const uint32_t n = 1 + rng() % 22;
        const auto edges = gt::random_edges(rng, n, 2.2 / n, 1, 1);
        graph_t g = gt::make_graph(n, gt::symmetric(edges));
        const Results r = all_four(g);
        // Boost receives the edges before they are doubled by gt::symmetric, since its graph is
        // already undirected.
        const BoostCuts b = boost_cuts(n, edges);
        EXPECT_EQ(r.points, b.points);
        EXPECT_EQ(r.bridges, b.bridges);
        // The model is fed Boost's cut vertices, not the library's, so a wrong set in r.points
        // cannot cancel out in this comparison.
        EXPECT_EQ(r.components, model_components(n, edges, b.points));
        // A component holding a vertex that cuts nothing lies inside one of Boost's blocks.
        std::set<uint32_t> cut(b.points.begin(), b.points.end());
        for (const auto &k : r.components) {
            // Components made up of cut vertices alone may span blocks. On the path 0 - 1 - 2 - 3
            // - 4 the component of 2 is {3, 1, 2}, while the blocks are {1, 2} and {2, 3}.
            if (std::all_of(k.begin(), k.end(), [&](uint32_t v) { return cut.count(v) > 0; }))
                continue;
            if (k.size() == 1) continue;  // an isolated vertex is in no block
            // std::includes needs sorted ranges, and k has its cut vertices in front, so it is
            // copied into a set first.
            const std::set<uint32_t> members(k.begin(), k.end());
            EXPECT_TRUE(
                std::any_of(b.blocks.begin(), b.blocks.end(), [&](const std::set<uint32_t> &blk) {
                    return std::includes(blk.begin(), blk.end(), members.begin(), members.end());
                }));
        }
        // One cycle per back edge: m - n + (number of connected components), each a closed walk
        // of at least three distinct vertices along edges of the graph.
        Boost bg(n);
        for (const Arc &e : edges) boost::add_edge(e.from, e.to, bg);
        std::vector<int> comp(n);
        const int c = n == 0 ? 0 : boost::connected_components(bg, comp.data());
        // A triangle with one edge hanging off it has 4 edges, 4 vertices and 1 component, so 4 -
        // 4 + 1 = 1 cycle. A forest gives 0.
        EXPECT_EQ(static_cast<int>(r.cycles.size()),
                  static_cast<int>(edges.size()) - static_cast<int>(n) + c);
        for (const auto &cycle : r.cycles) {
            ASSERT_GE(cycle.size(), 3u);
            EXPECT_EQ(std::set<uint32_t>(cycle.begin(), cycle.end()).size(), cycle.size());
            // The modulus closes the walk: for {0, 1, 2} the pairs checked are 0-1, 1-2 and 2-0.
            for (size_t k = 0; k < cycle.size(); ++k)
                EXPECT_NE(graph_get_edge(g, cycle[k], cycle[(k + 1) % cycle.size()]), nullptr);
        }
        graph_delete(g);
    }
}

TEST(GraphCuts, AllocationFailuresLeakNothingAndRestoreTheGraph) {
    VT_REQUIRE_INJECTOR();
    // A triangle with a tail has cut vertices 2 and 3, a cycle and two bridges, so all four
    // procedures have results to allocate and the component step has edges to take out and put
    // back.
    graph_t g =
        gt::make_graph(5, gt::symmetric({{0, 1, 1}, {1, 2, 1}, {2, 0, 1}, {2, 3, 1}, {3, 4, 1}}));
    linked_list_t l = linked_list_new();
    // Counted with the graph and the empty list already alive, so a round must empty the list
    // before it compares against this number.
    const long before = vt::library_live_blocks();
    struct Case {
        std::function<void()> call;
        int kind;  // 0 identifiers, 1 lists, 2 pairs
        // Scratch storage the call can do without: its failure ends in the full result.
        bool absorbs = false;
    };
    const std::vector<Case> cases = {{[&] { graph_articulation_points(g, l); }, 0, true},
                                     {[&] { graph_biconex_components(g, l); }, 1, true},
                                     {[&] { graph_cycles(g, l); }, 1},
                                     {[&] { graph_bridges(g, l); }, 2}};
    for (const Case &c : cases) {
        int32_t full_size = 0;
        // A run without injected failures gives the size to expect. The list is then drained so
        // that the rounds below start from an empty one.
        if (c.absorbs) {
            c.call();
            full_size = l->size;
            // The kind test in the loop condition skips the loop for identifiers, whose keys are
            // not lists to delete.
            for (linked_list_iterator_t it = l->begin; it != nullptr && c.kind == 1; it = it->next)
                linked_list_delete(static_cast<linked_list_t>(it->key));
            while (l->size > 0) linked_list_pop_front(l);
        }
        vt::for_each_allocation_failure([&](int) {
            // Cleared in each round, because the checks below would otherwise read a code left by
            // the previous one.
            vardelo_errno = NOT_EXCEPTION;
            c.call();
            // A failed neighbour cursor reads as a vertex without neighbours, so a failure may
            // end in a smaller result; it never leaks or leaves cut edges out of the graph.
            if (vt::injected_failure_happened() && !c.absorbs) {
                EXPECT_NE(vardelo_errno, NOT_EXCEPTION);
            }
            // An absorbing call may still end with a code, and then its size is left unchecked;
            // without a code nothing may be missing.
            if (c.absorbs && vardelo_errno == NOT_EXCEPTION) {
                EXPECT_EQ(l->size, full_size);
            }
            // A failed call can leave a partial result, so whatever the keys own is released here
            // before the nodes are popped and the live blocks are counted.
            for (linked_list_iterator_t it = l->begin; it != nullptr; it = it->next) {
                if (c.kind == 1) linked_list_delete(static_cast<linked_list_t>(it->key));
                if (c.kind == 2) pair_delete(static_cast<pair_t>(it->key));
            }
            while (l->size > 0) linked_list_pop_front(l);
            // Five undirected edges are stored as ten arcs; a lower number would mean that edges
            // taken out for the component step were not put back.
            EXPECT_EQ(graph_get_dimension(g), 10u);
            EXPECT_EQ(vt::library_live_blocks(), before);
        });
    }
    linked_list_delete(l);
    graph_delete(g);
}

}  // namespace
