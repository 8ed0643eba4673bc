// The entry trace line of every graph algorithm, written before its checks, and the lines of
// the operations the algorithms call on purpose.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "graph_algorithms_support.h"
#include "support.h"

namespace {

// Renders an address with %p so that expected lines can be built as text. snprintf bounds the
// write, so a rendering longer than the buffer would be cut instead of overrunning it.
std::string p(const void *pointer) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", pointer);
    return buffer;
}

// Each case pairs a call with the line it must write first. The calls share one graph and two
// lists, so the end of every loop turn has to bring these back to their starting state before the
// next algorithm runs.
TEST(GraphAlgorithmTraces, EntryLines) {
    graph_t g = gt::make_graph(2, {{0, 1, 1}, {1, 0, 1}});
    linked_list_t a = linked_list_new(), b = linked_list_new();
    // Kruskal receives the address of this variable and stores a list in it. The expected line
    // therefore prints &tree, which is fixed, and not the list, whose address is unknown until the
    // call has run.
    linked_list_t tree = nullptr;
    uint32_t x = 0, y = 0;
    gt::OneSource one(2);
    gt::AllPairs all(2);
    // The addresses are turned into text once. That holds because the graph and both lists live
    // until the end of the test: the lists are emptied between cases, not replaced.
    const std::string G = p(g), A = p(a), B = p(b);
    struct Case {
        std::function<void()> call;
        std::string line;
    };
    // The lambdas capture by reference, so everything they use must outlive this table. The
    // articulation points line ends without the list's address, unlike those of its neighbours,
    // and is matched that way.
    const std::vector<Case> cases = {
        {[&] { graph_dfs(g, 1); }, "[graph dfs] graph " + G + ", start vertex 1"},
        {[&] { graph_bfs(g, 0); }, "[graph bfs] graph " + G + ", start vertex 0"},
        {[&] { graph_dfs_edges_classification(g); }, "[graph dfs edges classification] graph " + G},
        {[&] { graph_bfs_edges_classification(g); }, "[graph bfs edges classification] graph " + G},
        {[&] { graph_topological_sort(g, a); },
         "[graph topological sort] graph " + G + ", list " + A},
        {[&] { graph_connected_components(g, a, 3); },
         "[graph connected components] graph " + G + ", connected components " + A + ", check 3"},
        {[&] { graph_strongly_connected_components(g, a); },
         "[graph strongly connected components] graph " + G + ", list " + A},
        {[&] { graph_bipartite(g, a, b); },
         "[graph bipartite] graph " + G + ", first set " + A + ", second set " + B},
        {[&] { graph_diameter(g, &x, &y); },
         "[graph diameter] graph " + G + ", first node " + p(&x) + ", second node " + p(&y)},
        {[&] { graph_dijkstra(g, 1, one.distances, one.parents); },
         "[graph dijkstra] graph " + G + ", source 1, distances " + p(one.distances) +
             ", parents " + p(one.parents)},
        {[&] { graph_bellman_ford(g, 0, one.distances, one.parents); },
         "[graph bellman ford] graph " + G + ", source 0, distances " + p(one.distances) +
             ", parents " + p(one.parents)},
        {[&] { graph_floyd_warshall(g, all.distances, all.parents); },
         "[graph floyd warshall] graph " + G + ", distances " + p(all.distances) + ", parents " +
             p(all.parents)},
        {[&] { graph_johnson(g, all.distances, all.parents); },
         "[graph johnson] graph " + G + ", distances " + p(all.distances) + ", parents " +
             p(all.parents)},
        {[&] { graph_prim(g, 0, a); },
         "[graph prim] graph " + G + ", start vertex 0, minimum spanning tree " + A},
        {[&] { graph_kruskal(g, 1, &tree); },
         "[graph kruskal] graph " + G + ", start vertex 1, minimum spanning tree " + p(&tree)},
        {[&] { graph_articulation_points(g, a); },
         "[graph articulation points] graph " + G + ", articulation points"},
        {[&] { graph_biconex_components(g, a); },
         "[graph biconex components] graph " + G + ", biconex components " + A},
        {[&] { graph_cycles(g, a); }, "[graph cycles] graph " + G + ", cycles " + A},
        {[&] { graph_bridges(g, a); }, "[graph bridges] graph " + G + ", bridges " + A},
    };
    for (const Case &c : cases) {
        {
            // The capture lives only in this inner block, so the traces written by the clean-up
            // below do not reach it and each case starts with an empty log.
            vt::LogCapture log;
            c.call();
            // Stops the test here when nothing was logged, because front() on an empty vector is
            // undefined.
            ASSERT_FALSE(log.traces().empty()) << c.line;
            EXPECT_EQ(log.traces().front(), "[logger] " + c.line);
        }
        // Results of the calls are not of interest here.
        for (linked_list_iterator_t it = a->begin; it != nullptr; it = it->next) {
            // A key may hold a small integer stored directly in the pointer or the address of an
            // object. The bound of 4096 tells them apart: this graph's identifiers 0 and 1 fall
            // below it and are only popped, while larger values are treated as objects to delete
            // before the list drops them.
            const auto key = reinterpret_cast<uintptr_t>(it->key);
            if (key > 4096 && c.line.find("prim") != std::string::npos)
                pair_delete(static_cast<pair_t>(it->key));
            else if (key > 4096)
                linked_list_delete(static_cast<linked_list_t>(it->key));
        }
        while (a->size > 0) linked_list_pop_front(a);
        while (b->size > 0) linked_list_pop_front(b);
        // Only the Kruskal case sets the tree. Setting it back to null afterwards keeps the next
        // turn from deleting the same list again.
        if (tree != nullptr) linked_list_delete(tree);
        tree = nullptr;
        graph_reset_vertices(g);
    }
    linked_list_delete(a);
    linked_list_delete(b);
    graph_delete(g);
}

// The only edge is 1 -> 0, so the two vertices form two components of one vertex each. Visiting a
// component of one vertex moves the clock by two, which gives the reading pairs 0 to 2 and 2 to 4.
// The filter keeps both the set and the get lines, because both tags end in "current time]".
TEST(GraphAlgorithmTraces, StronglyConnectedComponentsReadTheClockAroundEachVisit) {
    graph_t g = gt::make_graph(2, {{1, 0, 1}});
    linked_list_t out = linked_list_new();
    vt::LogCapture log;
    graph_strongly_connected_components(g, out);
    std::vector<std::string> clock;
    for (const std::string &line : log.traces())
        if (line.find("current time]") != std::string::npos) clock.push_back(line);
    // graph_dfs resets the clock, the second pass sets it to 0, then two readings per component.
    EXPECT_EQ(clock, (std::vector<std::string>{
                         "[logger] [graph set current time] time 0",
                         "[logger] [graph set current time] time 0",
                         "[logger] [graph get current time] time 0",
                         "[logger] [graph get current time] time 2",
                         "[logger] [graph get current time] time 2",
                         "[logger] [graph get current time] time 4",
                     }));
    // No delete follows for the list itself, so the test counts on take_groups to release it
    // together with its groups.
    gt::take_groups(out);
    graph_delete(g);
}

// The calls of the graph core a traced way makes, one line each, pointers shown as P: the
// topological sort's pair tests (a pass tests each vertex against the vertices not yet
// placed), the symmetry test's pair tests, the bridges' cycles and the biconnected
// components' removal of the cut vertex's edges (the store's own lines and the walks'
// enumerations left out).
std::string core_calls(const std::function<void(graph_t)> &call, graph_t g) {
    std::string text;
    {
        // The capture ends with this block, while the text is declared outside it and survives to
        // be returned.
        vt::LogCapture log;
        call(g);
        for (const std::string &line : log.traces()) {
            // rfind with position 0 can match only at the start of the line, so it works as a
            // prefix test. Lines of the graph core pass, and those tagged as matrix or list are
            // dropped, which makes the result the same for either store.
            if (line.rfind("[logger] [graph ", 0) != 0 ||
                line.rfind("[logger] [graph matrix ", 0) == 0 ||
                line.rfind("[logger] [graph list ", 0) == 0)
                continue;
            // The first nine characters are "[logger] ". Addresses change from run to run, so each
            // becomes P: "[logger] [graph bridges] graph 0x5a10, bridges 0x5b20" turns into
            // "[graph bridges] graph P, bridges P". Plain decimal identifiers have no 0x and stay
            // readable.
            text += std::regex_replace(line.substr(9), std::regex("0x[0-9a-f]+"), "P") + "\n";
        }
    }
    return text;
}

TEST(GraphAlgorithmTraces, TheTracedWaysMakeTheCallsTheirLinesShow) {
    // Adapts an algorithm that fills a list of groups to the one-argument form core_calls takes,
    // and hands the groups over for release afterwards.
    auto keep_groups = [](graph_t g, void (*f)(graph_t, linked_list_t)) {
        linked_list_t out = linked_list_new();
        f(g, out);
        gt::take_groups(out);
    };
    // 0 -> 1 -> 2 and 0 -> 2.
    graph_t dag = gt::make_graph(3, {{0, 1, 1}, {1, 2, 1}, {0, 2, 1}});
    // Vertex 0 is tested against 0, 1 and 2, has no incoming edge and is placed. Vertex 1 is then
    // tested only against 1 and 2, and vertex 2 only against itself, so there are 3 + 2 + 1 = 6
    // tests. The keys are plain identifiers, so deleting the list is enough.
    EXPECT_EQ(core_calls(
                  [](graph_t g) {
                      linked_list_t order = linked_list_new();
                      graph_topological_sort(g, order);
                      linked_list_delete(order);
                  },
                  dag),
              "[graph topological sort] graph P, list P\n"
              "[graph is edge] graph P, identifier1 0, identifier2 0\n"
              "[graph is edge] graph P, identifier1 1, identifier2 0\n"
              "[graph is edge] graph P, identifier1 2, identifier2 0\n"
              "[graph is edge] graph P, identifier1 1, identifier2 1\n"
              "[graph is edge] graph P, identifier1 2, identifier2 1\n"
              "[graph is edge] graph P, identifier1 2, identifier2 2\n"
              "[graph reset vertices] graph P\n");
    graph_delete(dag);
    // The path 0 - 1 - 2, both ways: vertex 1 cuts it, both pairs are bridges.
    graph_t path = gt::make_graph(3, {{0, 1, 1}, {1, 0, 1}, {1, 2, 1}, {2, 1, 1}});
    // The diagonal is read first, one lookup per vertex, then each pair in both directions: 3 + 2
    // * 3 = 9 lookups. The answer itself is dropped, since only the calls are compared.
    EXPECT_EQ(core_calls([](graph_t g) { graph_is_undirected(g); }, path),
              "[graph is undirected] graph P\n"
              "[graph get edge] graph P, identifier1 0, identifier2 0\n"
              "[graph get edge] graph P, identifier1 1, identifier2 1\n"
              "[graph get edge] graph P, identifier1 2, identifier2 2\n"
              "[graph get edge] graph P, identifier1 0, identifier2 1\n"
              "[graph get edge] graph P, identifier1 1, identifier2 0\n"
              "[graph get edge] graph P, identifier1 0, identifier2 2\n"
              "[graph get edge] graph P, identifier1 2, identifier2 0\n"
              "[graph get edge] graph P, identifier1 1, identifier2 2\n"
              "[graph get edge] graph P, identifier1 2, identifier2 1\n");
    EXPECT_EQ(core_calls(
                  [](graph_t g) {
                      linked_list_t out = linked_list_new();
                      graph_bridges(g, out);
                      gt::take_pairs(out);
                  },
                  path),
              "[graph bridges] graph P, bridges P\n"
              "[graph cycles] graph P, cycles P\n");
    // For the cut vertex 1, each identifier from 0 to 2 has both directions removed, so the pair
    // 1, 1 appears twice. No line shows an edge being put back, so this call belongs last among
    // those on the path.
    EXPECT_EQ(core_calls([&](graph_t g) { keep_groups(g, graph_biconex_components); }, path),
              "[graph biconex components] graph P, biconex components P\n"
              "[graph articulation points] graph P, articulation points\n"
              "[graph remove edge] graph P, identifier1 1, identifier2 0\n"
              "[graph remove edge] graph P, identifier1 0, identifier2 1\n"
              "[graph remove edge] graph P, identifier1 1, identifier2 1\n"
              "[graph remove edge] graph P, identifier1 1, identifier2 1\n"
              "[graph remove edge] graph P, identifier1 1, identifier2 2\n"
              "[graph remove edge] graph P, identifier1 2, identifier2 1\n"
              "[graph connected components] graph P, connected components P, check 0\n"
              "[graph set current time] time 0\n");
    graph_delete(path);
}

}  // namespace
