// The graph core over every edge store: the adjacency matrix, the library's adjacency lists
// (every slot filled), and test-only adjacency lists with only the required slots (so that
// the core's own degree, dimension and vertex-removal paths run). Identifiers and holes, edges,
// degrees, symmetry, iteration, ownership through the caller's destructors, trace lines, refusals,
// allocation failures, and random edit sequences against a std:: model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <vardelo/graph.h>
#include <vardelo/graph_list.h>
#include <vardelo/graph_matrix.h>

#include "graph_support.h"
#include "support.h"

namespace {

using vt::K;
using vt::V;
using vt::graph::counting_edge_delete;
using vt::graph::counting_vertex_delete;
using vt::graph::destroyed;
using vt::graph::expect_live_blocks;
using vt::graph::ptr;

// The largest 32-bit value. It is what these tests expect from a refused vertex addition, size,
// dimension or degree query, and what graph_reset_vertices puts into parent_identifier.
constexpr uint32_t kNone = 4294967295u;

// The order matters: NewAllocationFailuresLeaveNothing uses the enumerator's value as an index
// into its array of expected counts, so a new or moved store needs its entry there too.
enum class Store { Matrix, LibraryLists, Lists };

// Supplies the suffix of each instantiated test name. GoogleTest accepts only letters, digits and
// underscores here, and the names must differ from one another.
std::string store_name(const testing::TestParamInfo<Store> &info) {
    switch (info.param) {
        case Store::Matrix:
            return "Matrix";
        case Store::LibraryLists:
            return "LibraryLists";
        default:
            return "TestLists";
    }
}

// A graph over the store under test, with counting destructors. Vertex keys are their
// creation numbers; edge keys are 1000 + creation numbers.
class GraphTest : public testing::TestWithParam<Store> {
protected:
    // destroyed() is shared by all tests in the process, so it is emptied first. The lists table
    // is made anew because graph_new writes a default into it, and one test depends on seeing that
    // slot still empty.
    void SetUp() override {
        destroyed().clear();
        lists_table_ = vt::graph::lists_table(false);
    }
    // Runs before the fixture's members are destroyed, so lists_table_ is still alive while graphs
    // that point at it are deleted. A test that deletes a graph itself must also take it out of
    // graphs_, or it would be deleted a second time here.
    void TearDown() override {
        for (graph_t g : graphs_) graph_delete(g);
        for (vertex_t v : loose_vertices_) vertex_delete(v);
        for (edge_t e : loose_edges_) edge_delete(e);
    }

    // Gives the same pointer at each call within a test, so a test can look at the table before
    // and after graph_new. For the test-only lists that pointer is into the fixture itself.
    graph_implementation_t table() {
        switch (GetParam()) {
            case Store::Matrix:
                return graph_matrix_get_implementation();
            case Store::LibraryLists:
                return graph_list_get_implementation();
            default:
                return &lists_table_;
        }
    }

    // Makes a graph with max slots and fills the first ones: make(4, 3) has identifiers 0, 1 and 2
    // in use and one slot left. The fixture owns the result, so callers release it early only
    // through drop() or by also editing graphs_.
    graph_t make(uint32_t max, int vertices = 0) {
        graph_t g = graph_new(max, table(), counting_vertex_delete, counting_edge_delete);
        if (g != nullptr) graphs_.push_back(g);
        for (int i = 0; i < vertices; ++i) add_vertex(g);
        return g;
    }
    // Deletes a graph made by make() now.
    void drop(graph_t g) {
        // The graph must still be registered: find would otherwise return end(), which erase does
        // not accept. Unregistering it also keeps TearDown from deleting it again.
        graphs_.erase(std::find(graphs_.begin(), graphs_.end(), g));
        graph_delete(g);
    }
    // The key counter advances even when the graph refuses the vertex, so a test that needs the
    // key reads next_vertex_key_ before the call.
    uint32_t add_vertex(graph_t g) { return graph_add_vertex(g, "v", K(next_vertex_key_++)); }
    // Returns the key whether or not the graph took the edge. Callers learn of a refusal from
    // vardelo_errno or by looking the pair up afterwards.
    intptr_t add_edge(graph_t g, uint32_t from, uint32_t to, double cost = 1.0) {
        const intptr_t key = next_edge_key_++;
        graph_add_edge(g, from, to, cost, "e", K(key));
        return key;
    }
    // Vertices and edges the graph handed over, released at the end.
    void keep(vertex_t v) {
        // Null is let through so that the result of a removal can be passed straight in, even
        // where the removal finds nothing or is refused.
        if (v != nullptr) loose_vertices_.push_back(v);
    }
    void keep(edge_t e) {
        if (e != nullptr) loose_edges_.push_back(e);
    }

    // Walks the store's table directly instead of a core function, following the cursor until it
    // yields null. The cursor is not released here: the random edit test checks that a finished
    // walk leaves no live block behind.
    std::vector<uint32_t> neighbours(graph_t g, uint32_t vertex) {
        std::vector<uint32_t> out;
        void *cursor = nullptr;
        graph_implementation_t t = g->implementation;
        for (vertex_t v = t->first_vertex(g->graph, vertex, &cursor); v != nullptr;
             v = t->next_vertex(g->graph, vertex, &cursor))
            out.push_back(v->identifier);
        return out;
    }
    // The same walk over the outgoing edges. Together with neighbours() it shows that a store's
    // vertex and edge enumerations agree in content and order.
    std::vector<intptr_t> out_edge_keys(graph_t g, uint32_t vertex) {
        std::vector<intptr_t> out;
        void *cursor = nullptr;
        graph_implementation_t t = g->implementation;
        for (edge_t e = t->first_edge(g->graph, vertex, &cursor); e != nullptr;
             e = t->next_edge(g->graph, vertex, &cursor))
            out.push_back(V(e->key));
        return out;
    }

    // Graphs over the test-only lists keep a pointer to this table, so it has to outlive them. It
    // is a member rather than a local of the test for that reason.
    _graph_implementation_t lists_table_{};
    // Graphs still owned by the fixture. One that has been deleted must not stay in here.
    std::vector<graph_t> graphs_;
    std::vector<vertex_t> loose_vertices_;
    std::vector<edge_t> loose_edges_;
    // Both counters run on across all graphs of a test, so a key found in destroyed() points to
    // one record even when the test makes several graphs.
    intptr_t next_vertex_key_ = 0;
    intptr_t next_edge_key_ = 1000;
};

// Each TEST_P below runs once per store, so its expectations must hold for all three unless it
// branches on GetParam().
INSTANTIATE_TEST_SUITE_P(Stores, GraphTest,
                         testing::Values(Store::Matrix, Store::LibraryLists, Store::Lists),
                         store_name);

TEST_P(GraphTest, NewRefusesZeroSlotsAndAMissingTableAfterItsTraceLine) {
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(graph_new(0, table(), counting_vertex_delete, nullptr), nullptr);
              }),
              INVALID_INPUT);
    // Only the first captured line is compared, which is what shows that the entry trace comes
    // before the check. The comparison covers the whole line, so with a null edge destructor it
    // must end right after those words.
    EXPECT_EQ(log.lines().front(), "[logger] [graph new] max size 0, implementation " +
                                       ptr(table()) + ", vertex destructor " +
                                       ptr(reinterpret_cast<void *>(counting_vertex_delete)) +
                                       ", edge destructor");
    EXPECT_EQ(vt::errno_after([] { EXPECT_EQ(graph_new(3, nullptr, nullptr, nullptr), nullptr); }),
              NULL_POINTER);
    // One report for each of the two refused calls, both from the graph core and none from a
    // store.
    EXPECT_EQ(log.report_modules(), std::vector<std::string>(2, "src/graph"));
}

// 2147483648 is 2^31, one more than a signed 32-bit integer can hold, and therefore the smallest
// count that must be refused on this ground.
TEST_P(GraphTest, SlotCountsBeyondThirtyOneBitsAreRefusedBeforeAnyAllocation) {
    const long allocations = vt::library_allocations();
    EXPECT_EQ(vt::errno_after(
                  [&] { EXPECT_EQ(graph_new(2147483648u, table(), nullptr, nullptr), nullptr); }),
              INVALID_INPUT);
    EXPECT_EQ(
        vt::errno_after([&] { EXPECT_EQ(graph_new(kNone, table(), nullptr, nullptr), nullptr); }),
        INVALID_INPUT);
    // The allocation count is compared only where the injector is present to keep it. The error
    // codes above are checked in either case.
    if (vt::injector_available()) {
        EXPECT_EQ(vt::library_allocations(), allocations);
    }
}

TEST_P(GraphTest, NullDestructorsMeanTheRecordsOwnDestructors) {
    graph_t g = graph_new(2, table(), nullptr, nullptr);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->vertex_delete, vertex_delete);
    EXPECT_EQ(g->edge_delete, edge_delete);
    EXPECT_EQ(g->size, 2u);
    EXPECT_EQ(graph_is_empty(g), 1);
    // This graph came from graph_new directly, so the fixture does not know it and it has to be
    // deleted here.
    graph_delete(g);
}

TEST_P(GraphTest, DefaultCursorReleaseIsStoredIntoTheCallersTable) {
    // Has to be read before make(), because graph_new fills the empty slot in this very table.
    // Afterwards the slot is set for all three stores.
    const bool had_slot = table()->delete_vertex_context != nullptr;
    EXPECT_EQ(had_slot, GetParam() != Store::Lists);
    graph_t g = make(3, 3);
    ASSERT_NE(table()->delete_vertex_context, nullptr);
    // Two neighbours, so that after first_vertex the walk still has one to go and the cursor is
    // abandoned midway. A walk run to its end would not exercise the release function.
    add_edge(g, 0, 1);
    add_edge(g, 0, 2);
    const long before = vt::library_live_blocks();
    void *cursor = nullptr;
    ASSERT_NE(g->implementation->first_vertex(g->graph, 0, &cursor), nullptr);
    // Whatever the store took for the unfinished walk must be given back here, which brings the
    // live block count to its value before first_vertex.
    g->implementation->delete_vertex_context(&cursor);
    expect_live_blocks(before);
}

TEST_P(GraphTest, NewAllocationFailuresLeaveNothing) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    const int failures = vt::for_each_allocation_failure([&](int) {
        // Reset in each round, so that the check below sees a code set by this call and not one
        // left by the round before.
        vardelo_errno = NOT_EXCEPTION;
        graph_t g = graph_new(4, table(), nullptr, nullptr);
        // In the round where no failure was hit, graph_new succeeded. Its graph must be freed
        // here, or the final comparison of live blocks would count it.
        if (!vt::injected_failure_happened()) {
            graph_delete(g);
            return;
        }
        EXPECT_EQ(g, nullptr);
        EXPECT_NE(vardelo_errno, NOT_EXCEPTION);
    });
    // The record, the vertex table's two blocks, and for the matrix its record, matrix
    // record and cells; the library's lists make only their record (vertex storage comes
    // with the first edges).
    const int expected[] = {6, 4, 3};
    // The number of failures equals the number of allocations graph_new makes, since each one is
    // failed in turn. The core makes three: the matrix adds three for 6, the library's lists one
    // for 4, and the test-only lists none for 3. The index relies on the order of Store.
    EXPECT_EQ(failures, expected[static_cast<int>(GetParam())]);
    EXPECT_EQ(vt::library_live_blocks(), before);
}

TEST_P(GraphTest, VerticesTakeTheLowestHoleUntilTheTableIsFull) {
    graph_t two = make(2);
    EXPECT_EQ(add_vertex(two), 0u);
    EXPECT_EQ(add_vertex(two), 1u);
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(add_vertex(two), kNone); }), FULL);
    // Leaves a hole at 0, but the table still has length 2, equal to its slot count. Fullness goes
    // by length and not by present vertices, so the next addition is refused although a slot is
    // vacant.
    keep(graph_remove_vertex(two, 0));
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(add_vertex(two), kNone); }), FULL);

    graph_t three = make(3);
    add_vertex(three);
    add_vertex(three);
    // Here the length is 2 of 3, so the hole at 0 is filled first and only the addition after that
    // extends the table to identifier 2.
    keep(graph_remove_vertex(three, 0));
    EXPECT_EQ(add_vertex(three), 0u);
    ASSERT_NE(graph_get_vertex(three, 0), nullptr);
    EXPECT_EQ(graph_get_vertex(three, 0)->identifier, 0u);
    EXPECT_EQ(add_vertex(three), 2u);
}

TEST_P(GraphTest, RemovingAVertexDestroysItsEdgesAndHandsItOver) {
    graph_t g = make(4, 4);
    // The loop is both an incoming and an outgoing edge of vertex 1, so a removal that cleared the
    // two directions separately could destroy it twice. The multiset below would show that as a
    // repeated key.
    const intptr_t loop = add_edge(g, 1, 1);
    const intptr_t in = add_edge(g, 0, 1);
    const intptr_t out = add_edge(g, 1, 3);
    const intptr_t other = add_edge(g, 2, 3);
    vertex_t v = graph_remove_vertex(g, 1);
    keep(v);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->identifier, 1u);
    EXPECT_EQ(destroyed().edge_keys, (std::multiset<intptr_t>{loop, in, out}));
    // The vertex itself is handed to the caller, so the graph's vertex destructor must not run for
    // it.
    EXPECT_TRUE(destroyed().vertex_keys.empty());
    EXPECT_EQ(graph_get_size(g), 3u);
    // The table keeps its length of 4 with a hole at 1, while graph_get_size counts the three
    // present vertices. Identifiers of the others therefore stay valid.
    EXPECT_EQ(g->vertices->size, 4);
    EXPECT_EQ(graph_is_vertex(g, 1), 0);
    EXPECT_EQ(graph_get_dimension(g), 1u);
    EXPECT_EQ(V(graph_get_edge(g, 2, 3)->key), other);
    // A hole: null and no code.
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(graph_remove_vertex(g, 1), nullptr); }),
              NOT_EXCEPTION);
}

TEST_P(GraphTest, RemovingAnEdgeHandsItOverAndAnAbsentOneIsNoFailure) {
    graph_t g = make(3, 3);
    const intptr_t key = add_edge(g, 0, 2);
    edge_t e = graph_remove_edge(g, 0, 2);
    keep(e);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(V(e->key), key);
    EXPECT_EQ(graph_is_edge(g, 0, 2), 0);
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(graph_remove_edge(g, 0, 2), nullptr); }),
              NOT_EXCEPTION);
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(graph_get_edge(g, 2, 0), nullptr); }), NOT_EXCEPTION);
    // The graph is deleted inside the test so that the destructor record can be examined, and
    // graphs_ is emptied to keep TearDown off it. This works because it is the only graph in the
    // test.
    graph_delete(g);
    graphs_.clear();
    // The sole edge had been handed over before, so deleting the graph must not pass it to the
    // edge destructor.
    EXPECT_TRUE(destroyed().edge_keys.empty());
}

TEST_P(GraphTest, AnEdgeReplacedUnderItsPairIsDestroyed) {
    graph_t g = make(2, 2);
    const intptr_t first = add_edge(g, 0, 1, 1.0);
    const intptr_t second = add_edge(g, 0, 1, 2.0);
    // The old edge is destroyed as part of the second addition, not when the graph is deleted, and
    // the pair still counts as one edge in the dimension.
    EXPECT_EQ(destroyed().edge_keys, (std::multiset<intptr_t>{first}));
    EXPECT_EQ(V(graph_get_edge(g, 0, 1)->key), second);
    EXPECT_EQ(graph_get_edge(g, 0, 1)->cost, 2.0);
    EXPECT_EQ(graph_get_dimension(g), 1u);
}

TEST_P(GraphTest, AddedEdgesJoinTheVertexRecords) {
    graph_t g = make(3, 3);
    // Goes from the higher identifier to the lower, so an implementation that sorted or swapped
    // the ends would fail the two pointer checks below.
    add_edge(g, 2, 0, 4.5);
    edge_t e = graph_get_edge(g, 2, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->vertex1, graph_get_vertex(g, 2));
    EXPECT_EQ(e->vertex2, graph_get_vertex(g, 0));
    EXPECT_EQ(e->cost, 4.5);
    EXPECT_STREQ(e->label, "e");
    EXPECT_EQ(e->type, 0);
}

TEST_P(GraphTest, Symmetry) {
    graph_t none = make(3, 3);
    // With no edges there is nothing without a counterpart, so the graph counts as undirected.
    EXPECT_EQ(graph_is_undirected(none), 1);
    graph_t pair = make(3, 3);
    add_edge(pair, 0, 1);
    EXPECT_EQ(graph_is_undirected(pair), 0);
    add_edge(pair, 1, 0);
    EXPECT_EQ(graph_is_undirected(pair), 1);
    // A loop is its own reverse, yet its presence alone makes the graph count as directed. The
    // model in the random edit test follows the same rule.
    add_edge(pair, 2, 2);
    EXPECT_EQ(graph_is_undirected(pair), 0);
}

TEST_P(GraphTest, SymmetryQueriesGoThroughGetEdgeAndTraceEachOne) {
    graph_t g = make(3, 2);
    add_edge(g, 0, 1);
    add_edge(g, 1, 0);
    // Capturing starts after the edges are in, so the trace lines of the setup stay out of the
    // comparison.
    vt::LogCapture log;
    EXPECT_EQ(graph_is_undirected(g), 1);
    std::vector<std::string> core;
    // Keeps the core's lines and drops those of the matrix and list stores, whose prefixes also
    // begin with "[graph ". What remains must be the same for each store.
    for (const std::string &line : log.traces())
        if (line.rfind("[logger] [graph ", 0) == 0 &&
            line.find("[graph matrix") == std::string::npos &&
            line.find("[graph list") == std::string::npos)
            core.push_back(line);
    const std::string gp = ptr(g);
    // Fixes the order of the queries: first each vertex with itself, looking for loops, then each
    // pair in both directions. The free third slot is not queried, since the table has length 2.
    EXPECT_EQ(core,
              (std::vector<std::string>{
                  "[logger] [graph is undirected] graph " + gp,
                  "[logger] [graph get edge] graph " + gp + ", identifier1 0, identifier2 0",
                  "[logger] [graph get edge] graph " + gp + ", identifier1 1, identifier2 1",
                  "[logger] [graph get edge] graph " + gp + ", identifier1 0, identifier2 1",
                  "[logger] [graph get edge] graph " + gp + ", identifier1 1, identifier2 0"}));
}

TEST_P(GraphTest, DegreesCountASelfLoopTwice) {
    graph_t g = make(3, 3);
    add_edge(g, 1, 1);
    EXPECT_EQ(graph_vertex_degree(g, 1), 2u);
    EXPECT_EQ(graph_vertex_in_degree(g, 1), 1u);
    EXPECT_EQ(graph_vertex_out_degree(g, 1), 1u);
    add_edge(g, 0, 1);
    add_edge(g, 1, 2);
    // With edges 1-1, 0-1 and 1-2 present, vertex 1 has in-degree 2 (loop and 0-1) and out-degree
    // 2 (loop and 1-2), so the degree is 4. The dimension below still counts the loop as one edge.
    EXPECT_EQ(graph_vertex_degree(g, 1), 4u);
    EXPECT_EQ(graph_vertex_in_degree(g, 1), 2u);
    EXPECT_EQ(graph_vertex_out_degree(g, 1), 2u);
    EXPECT_EQ(graph_vertex_degree(g, 0), 1u);
    EXPECT_EQ(graph_get_dimension(g), 3u);
}

TEST_P(GraphTest, AGraphOfHolesIsNotEmptyButHasNoVertices) {
    graph_t g = make(3, 2);
    EXPECT_EQ(graph_is_empty(g), 0);
    keep(graph_remove_vertex(g, 0));
    keep(graph_remove_vertex(g, 1));
    // Emptiness asks whether the table has any length, and holes count towards it. A caller who
    // wants to know whether vertices are present needs graph_get_size.
    EXPECT_EQ(graph_is_empty(g), 0);
    EXPECT_EQ(graph_get_size(g), 0u);
}

TEST_P(GraphTest, DeleteDestroysRemainingVerticesAndEveryEdgeOnce) {
    graph_t g = make(4, 4);
    add_edge(g, 0, 1);
    add_edge(g, 3, 3);
    add_edge(g, 2, 0);
    keep(graph_remove_vertex(g, 1));  // vertex key 1, and edge 1000
    drop(g);
    // Key 1 is absent because that vertex was handed over by the removal and belongs to the
    // fixture now.
    EXPECT_EQ(destroyed().vertex_keys, (std::multiset<intptr_t>{0, 2, 3}));
    // Edge 1000 was destroyed with vertex 1 and the other two by drop(). Each key appears once,
    // the loop 3-3 included.
    EXPECT_EQ(destroyed().edge_keys, (std::multiset<intptr_t>{1000, 1001, 1002}));
}

TEST_P(GraphTest, ResetClearsTheMarksButNotTheCost) {
    graph_t g = make(3, 2);
    // Puts a hole into the table, so the reset has to pass over a slot without a record.
    keep(graph_remove_vertex(g, 1));
    vertex_t v = graph_get_vertex(g, 0);
    v->color = BLACK;
    v->visited = 1;
    v->parent_identifier = 1;
    v->time_start = 4;
    v->time_stop = 9;
    v->cost = 3.5;
    graph_reset_vertices(g);
    EXPECT_EQ(v->color, WHITE);
    EXPECT_EQ(v->visited, 0);
    EXPECT_EQ(v->parent_identifier, kNone);
    EXPECT_EQ(v->time_start, 0u);
    EXPECT_EQ(v->time_stop, 0u);
    EXPECT_EQ(v->cost, 3.5);
}

// The context must point to a std::vector<uint32_t>, as it is cast and used without a check. The
// refusal cases pass null for it, which works only because the handler must not be called there.
void record_vertex(vertex_t v, void *context) {
    static_cast<std::vector<uint32_t> *>(context)->push_back(v->identifier);
}
// The context must point to a std::vector<intptr_t>, a different type from the one record_vertex
// needs, and the cast would not notice a mix-up.
void record_edge(edge_t e, void *context) {
    static_cast<std::vector<intptr_t> *>(context)->push_back(V(e->key));
}

TEST_P(GraphTest, IterationAndTranspose) {
    graph_t g = make(4, 4);
    keep(graph_remove_vertex(g, 2));
    std::vector<uint32_t> ids;
    graph_iterate_vertices(g, record_vertex, &ids);
    EXPECT_EQ(ids, (std::vector<uint32_t>{0, 1, 3}));
    // Added first but expected last: edges are visited by source and then by target, not by age,
    // so the order is 0-1, 0-3, 3-0.
    const intptr_t a = add_edge(g, 3, 0);
    const intptr_t b = add_edge(g, 0, 1);
    const intptr_t c = add_edge(g, 0, 3);
    std::vector<intptr_t> keys;
    graph_iterate_edges(g, record_edge, &keys);
    EXPECT_EQ(keys, (std::vector<intptr_t>{b, c, a}));
    // The pairs 0-3 and 3-0 both exist, so their edges trade places. A transpose that moved one
    // after the other without care would overwrite and lose one. The keys below show that a is now
    // 0-3 and c is 3-0.
    graph_transpose_graph(g);
    EXPECT_EQ(V(graph_get_edge(g, 1, 0)->key), b);
    EXPECT_EQ(V(graph_get_edge(g, 0, 3)->key), a);
    EXPECT_EQ(V(graph_get_edge(g, 3, 0)->key), c);
    // The edge's own vertex pointers must be swapped along with its place in the store.
    EXPECT_EQ(graph_get_edge(g, 1, 0)->vertex1, graph_get_vertex(g, 1));
    EXPECT_EQ(neighbours(g, 0), (std::vector<uint32_t>{3}));
    EXPECT_EQ(neighbours(g, 1), (std::vector<uint32_t>{0}));
}

TEST_P(GraphTest, EveryOperationTracesItsEntryBeforeItsChecks) {
    graph_t g = make(3, 2);
    add_edge(g, 0, 1);
    const std::string gp = ptr(g);
    const std::string np = ptr(nullptr);
    // Function pointers have to be cast before ptr() can print them in the form the trace lines
    // use.
    auto h = reinterpret_cast<void *>(record_vertex);
    auto eh = reinterpret_cast<void *>(record_edge);
    // Each case pairs a call with its entry line; %G stands for the graph pointer and %C for the
    // context. The cases build on each other: the first adds vertex 2, which the vertex removal
    // near the end takes away, and edge 1-0 is added for the later edge removal. Reordering them
    // can change what the calls meet.
    const std::vector<std::pair<std::function<void(graph_t)>, std::string>> cases = {
        {[](graph_t x) { graph_add_vertex(x, "lbl", K(3)); },
         "[graph add vertex] graph %G, label lbl, key 0x3"},
        {[](graph_t x) { graph_get_vertex(x, 1); }, "[graph get vertex] graph %G, identifier 1"},
        {[](graph_t x) { graph_is_vertex(x, 7); }, "[graph is vertex] graph %G, identifier 7"},
        {[](graph_t x) { graph_add_edge(x, 1, 0, 2.5, "ab", K(4)); },
         "[graph add edge] graph %G, identifier1 1, identifier2 0, cost 2.500000, label ab, key "
         "0x4"},
        {[](graph_t x) { graph_get_edge(x, 0, 1); },
         "[graph get edge] graph %G, identifier1 0, identifier2 1"},
        {[](graph_t x) { graph_is_edge(x, 0, 1); },
         "[graph is edge] graph %G, identifier1 0, identifier2 1"},
        {[](graph_t x) { graph_get_size(x); }, "[graph get size] graph %G"},
        {[](graph_t x) { graph_get_dimension(x); }, "[graph get dimension] graph %G"},
        {[](graph_t x) { graph_is_empty(x); }, "[graph is empty] graph %G"},
        {[](graph_t x) { graph_vertex_degree(x, 0); },
         "[graph vertex degree] graph %G, identifier 0"},
        {[](graph_t x) { graph_vertex_in_degree(x, 0); },
         "[graph in vertex degree] graph %G, identifier 0"},
        {[](graph_t x) { graph_vertex_out_degree(x, 0); },
         "[graph out vertex degree] graph %G, identifier 0"},
        {[](graph_t x) { graph_is_undirected(x); }, "[graph is undirected] graph %G"},
        {[](graph_t x) {
             std::vector<uint32_t> ids;
             graph_iterate_vertices(x, record_vertex, &ids);
         },
         "[graph iterate vertices] graph %G, vertex handler " + ptr(h) + ", context %C"},
        {[](graph_t x) {
             std::vector<intptr_t> keys;
             graph_iterate_edges(x, record_edge, &keys);
         },
         "[graph iterate edges] graph %G, edge handler " + ptr(eh) + ", context %C"},
        {[](graph_t x) { graph_transpose_graph(x); }, "[graph transpose] graph %G"},
        {[](graph_t x) { graph_reset_vertices(x); }, "[graph reset vertices] graph %G"},
        {[this](graph_t x) { keep(graph_remove_edge(x, 1, 0)); },
         "[graph remove edge] graph %G, identifier1 1, identifier2 0"},
        {[this](graph_t x) { keep(graph_remove_vertex(x, 2)); },
         "[graph remove vertex] graph %G, vertex 2"},
        {[](graph_t x) { graph_delete(x); }, "[graph delete] graph %G"},
    };
    // The live graph goes first and then null, for which the same entry line must appear before
    // the refusal. The cast is needed because the braced list must have a single element type.
    for (graph_t target : {g, static_cast<graph_t>(nullptr)}) {
        for (const auto &[call, format] : cases) {
            // The fixture still owns the live graph and will delete it in TearDown, so deletion is
            // tried with the null pointer only.
            if (target != nullptr && format.rfind("[graph delete]", 0) == 0) continue;
            // A fresh capture for each call, so front() is the line of this call and the report
            // check counts this call alone.
            vt::LogCapture log;
            call(target);
            ASSERT_FALSE(log.lines().empty()) << format;
            std::string line = log.lines().front();
            std::string expected = "[logger] " + format;
            expected.replace(expected.find("%G"), 2, target == nullptr ? np : gp);
            if (auto at = expected.find("%C"); at != std::string::npos) {
                // The context is a local of the call: compare up to it.
                expected.erase(at);
                // Cuts the actual line to the length of the expected prefix. The min is there
                // because erase throws when the position lies past the end, which a line that is
                // too short would cause.
                line.erase(std::min(line.size(), expected.size()));
            }
            EXPECT_EQ(line, expected);
            if (target == nullptr) {
                // On null each operation must report exactly once, from the core, after its trace
                // line.
                EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/graph"}) << format;
            }
        }
    }
}

// One refused call. The lambda checks the return value itself, the loop below compares
// vardelo_errno with the code, and the name marks the case in a failure message.
struct Refusal {
    const char *name;
    std::function<void(graph_t)> call;
    int code;
};

TEST_P(GraphTest, EveryRefusalReportsItsCodeAndChangesNothing) {
    // All cases get a graph with three slots, vertices 0 and 2, a hole at 1 and the edge 0-2. So 3
    // is the first identifier beyond the table, 1 is the hole, and an addition meets a full table
    // despite the hole. For edges, beyond gives INVALID_INPUT and a hole gives NULL_POINTER.
    const std::vector<Refusal> refusals = {
        {"delete null", [](graph_t) { graph_delete(nullptr); }, NULL_POINTER},
        {"add vertex null",
         [](graph_t) { EXPECT_EQ(graph_add_vertex(nullptr, "a", nullptr), kNone); }, NULL_POINTER},
        {"add vertex full", [](graph_t g) { EXPECT_EQ(graph_add_vertex(g, "a", nullptr), kNone); },
         FULL},
        {"remove vertex null", [](graph_t) { EXPECT_EQ(graph_remove_vertex(nullptr, 0), nullptr); },
         NULL_POINTER},
        {"remove vertex beyond", [](graph_t g) { EXPECT_EQ(graph_remove_vertex(g, 3), nullptr); },
         EMPTY},
        {"get vertex null", [](graph_t) { EXPECT_EQ(graph_get_vertex(nullptr, 0), nullptr); },
         NULL_POINTER},
        {"get vertex beyond", [](graph_t g) { EXPECT_EQ(graph_get_vertex(g, 3), nullptr); },
         INVALID_INPUT},
        {"is vertex null", [](graph_t) { EXPECT_EQ(graph_is_vertex(nullptr, 0), -1); },
         NULL_POINTER},
        {"is vertex beyond", [](graph_t g) { EXPECT_EQ(graph_is_vertex(g, 3), 0); }, INVALID_INPUT},
        {"add edge null", [](graph_t) { graph_add_edge(nullptr, 0, 1, 1, "a", nullptr); },
         NULL_POINTER},
        {"add edge first beyond", [](graph_t g) { graph_add_edge(g, 3, 1, 1, "a", nullptr); },
         INVALID_INPUT},
        {"add edge second beyond", [](graph_t g) { graph_add_edge(g, 0, 3, 1, "a", nullptr); },
         INVALID_INPUT},
        {"add edge first hole", [](graph_t g) { graph_add_edge(g, 1, 0, 1, "a", nullptr); },
         NULL_POINTER},
        {"add edge second hole", [](graph_t g) { graph_add_edge(g, 0, 1, 1, "a", nullptr); },
         NULL_POINTER},
        {"remove edge null", [](graph_t) { EXPECT_EQ(graph_remove_edge(nullptr, 0, 2), nullptr); },
         NULL_POINTER},
        {"remove edge first", [](graph_t g) { EXPECT_EQ(graph_remove_edge(g, 3, 2), nullptr); },
         INVALID_INPUT},
        {"remove edge second", [](graph_t g) { EXPECT_EQ(graph_remove_edge(g, 0, 3), nullptr); },
         INVALID_INPUT},
        {"get edge null", [](graph_t) { EXPECT_EQ(graph_get_edge(nullptr, 0, 2), nullptr); },
         NULL_POINTER},
        {"get edge first", [](graph_t g) { EXPECT_EQ(graph_get_edge(g, 9, 2), nullptr); },
         INVALID_INPUT},
        {"get edge second", [](graph_t g) { EXPECT_EQ(graph_get_edge(g, 0, kNone), nullptr); },
         INVALID_INPUT},
        {"is edge null", [](graph_t) { EXPECT_EQ(graph_is_edge(nullptr, 0, 2), -1); },
         NULL_POINTER},
        {"is edge first", [](graph_t g) { EXPECT_EQ(graph_is_edge(g, 3, 2), -1); }, INVALID_INPUT},
        {"is edge second", [](graph_t g) { EXPECT_EQ(graph_is_edge(g, 0, 3), -1); }, INVALID_INPUT},
        {"size null", [](graph_t) { EXPECT_EQ(graph_get_size(nullptr), kNone); }, NULL_POINTER},
        {"dimension null", [](graph_t) { EXPECT_EQ(graph_get_dimension(nullptr), kNone); },
         NULL_POINTER},
        {"is empty null", [](graph_t) { EXPECT_EQ(graph_is_empty(nullptr), -1); }, NULL_POINTER},
        {"degree null", [](graph_t) { EXPECT_EQ(graph_vertex_degree(nullptr, 0), kNone); },
         NULL_POINTER},
        {"degree beyond", [](graph_t g) { EXPECT_EQ(graph_vertex_degree(g, 3), kNone); },
         INVALID_INPUT},
        {"in degree null", [](graph_t) { EXPECT_EQ(graph_vertex_in_degree(nullptr, 0), kNone); },
         NULL_POINTER},
        {"in degree beyond", [](graph_t g) { EXPECT_EQ(graph_vertex_in_degree(g, 3), kNone); },
         INVALID_INPUT},
        {"out degree null", [](graph_t) { EXPECT_EQ(graph_vertex_out_degree(nullptr, 0), kNone); },
         NULL_POINTER},
        {"out degree beyond", [](graph_t g) { EXPECT_EQ(graph_vertex_out_degree(g, 3), kNone); },
         INVALID_INPUT},
        {"undirected null", [](graph_t) { EXPECT_EQ(graph_is_undirected(nullptr), -1); },
         NULL_POINTER},
        {"iterate vertices null",
         [](graph_t) { graph_iterate_vertices(nullptr, record_vertex, nullptr); }, NULL_POINTER},
        {"iterate vertices no handler",
         [](graph_t g) { graph_iterate_vertices(g, nullptr, nullptr); }, NULL_POINTER},
        {"iterate edges null", [](graph_t) { graph_iterate_edges(nullptr, record_edge, nullptr); },
         NULL_POINTER},
        {"iterate edges no handler", [](graph_t g) { graph_iterate_edges(g, nullptr, nullptr); },
         NULL_POINTER},
        {"transpose null", [](graph_t) { graph_transpose_graph(nullptr); }, NULL_POINTER},
        {"reset null", [](graph_t) { graph_reset_vertices(nullptr); }, NULL_POINTER},
    };
    // Each case gets its own graph, so a call that did change something cannot affect the next
    // case.
    for (const Refusal &r : refusals) {
        destroyed().clear();
        graph_t g = make(3, 3);
        // Done before the edge is added, so the preparation destroys no edge and the check at the
        // end concerns the refused call only.
        keep(graph_remove_vertex(g, 1));
        add_edge(g, 0, 2);
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { r.call(g); }), r.code) << r.name;
        // Exactly one report, from the core: the call must be refused before the store has
        // anything to report.
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/graph"}) << r.name;
        // From here on the state is compared with the preparation: two present vertices, one edge,
        // table length 3 and no edge destroyed.
        EXPECT_EQ(graph_get_size(g), 2u) << r.name;
        EXPECT_EQ(graph_get_dimension(g), 1u) << r.name;
        EXPECT_EQ(g->vertices->size, 3) << r.name;
        EXPECT_TRUE(destroyed().edge_keys.empty()) << r.name;
    }
}

TEST_P(GraphTest, AddAllocationFailuresChangeNothing) {
    VT_REQUIRE_INJECTOR();
    // One slot is left free, so the addition below fails for want of memory and is not turned away
    // earlier with FULL.
    graph_t g = make(3, 2);
    add_edge(g, 0, 1);
    const long before = vt::library_live_blocks();
    // Makes the next library allocation fail. It is armed again before the edge addition, and each
    // time the test confirms that the failure was really hit.
    vt::fail_nth_allocation(1);
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(add_vertex(g), kNone); }), NULL_POINTER);
    EXPECT_TRUE(vt::injected_failure_happened());
    vt::fail_nth_allocation(1);
    // The pair 0-1 is already taken by edge 1000. The failed replacement must leave that edge in
    // place and not destroyed, which the last two checks confirm.
    EXPECT_EQ(vt::errno_after([&] { add_edge(g, 0, 1); }), NULL_POINTER);
    EXPECT_TRUE(vt::injected_failure_happened());
    vt::fail_nth_allocation(0);
    expect_live_blocks(before);
    EXPECT_EQ(g->vertices->size, 2);
    EXPECT_EQ(V(graph_get_edge(g, 0, 1)->key), 1000);
    EXPECT_TRUE(destroyed().edge_keys.empty());
}

// ----- random edit sequences against a model -------------------------------------------------

struct Model {
    std::vector<bool> present;                                // the vertex table; false for a hole
    std::map<std::pair<uint32_t, uint32_t>, intptr_t> edges;  // pair -> edge key
};

// Applies the same random edits to the graph and to a simple model and compares everything
// observable after each step. The model's map is sorted by source and then target, which is also
// the order the stores must enumerate in, so whole sequences can be compared and not just sets.
TEST_P(GraphTest, RandomEditSequencesAgreeWithAModel) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        destroyed().clear();
        std::mt19937 rng(seed);
        // Gives 7, 10 and 13 slots for the three seeds, small enough for the table to fill up and
        // for pairs to repeat often.
        const uint32_t max = 4 + seed * 3;
        graph_t g = make(max);
        Model model;
        // Holds keys the graph itself must destroy: replaced edges and edges of removed vertices.
        // Edges handed over by graph_remove_edge stay out of it, because the test frees them with
        // edge_delete, which does not record.
        std::multiset<intptr_t> expect_destroyed_edges;
        std::multiset<intptr_t> handed_vertices;
        std::multiset<intptr_t> created_edges;
        // Key of the vertex last placed in each slot. The entry of a removed vertex goes stale
        // until the hole is filled again, so it is read only where model.present is true.
        std::map<uint32_t, intptr_t> vertex_keys;
        auto pick = [&](uint32_t bound) { return bound == 0 ? 0u : uint32_t(rng() % bound); };
        for (int step = 0; step < 500; ++step) {
            const uint32_t length = uint32_t(model.present.size());
            // The bound is length + 1, so now and then an identifier equals length, the first one
            // beyond the table.
            const uint32_t a = pick(length + 1), b = pick(length + 1);
            // Of ten outcomes two add a vertex, one removes a vertex, four add an edge, two remove
            // an edge and one transposes, which lets edges build up between removals.
            switch (rng() % 10) {
                case 0:
                case 1: {  // add a vertex
                    // Read before the call, since add_vertex advances the counter.
                    const intptr_t key = next_vertex_key_;
                    const uint32_t id = add_vertex(g);
                    // Compares the table's length, not the number of present vertices, so a table
                    // with holes can be full as well.
                    if (length >= max) {
                        EXPECT_EQ(id, kNone);
                        break;
                    }
                    // The scan ends at the first hole, or at length if there is none. With present
                    // = {true, false, true} it gives 1, and with {true, true} it gives 2, a new
                    // slot at the end.
                    uint32_t hole = 0;
                    while (hole < length && model.present[hole]) ++hole;
                    // An assertion that stops the test, since a wrong identifier would put the
                    // model out of step and make all later mismatches meaningless.
                    ASSERT_EQ(id, hole);
                    if (hole == length) model.present.push_back(true);
                    model.present[hole] = true;
                    vertex_keys[hole] = key;
                    break;
                }
                case 2: {  // remove a vertex
                    vertex_t v = graph_remove_vertex(g, a);
                    if (a >= length) {
                        EXPECT_EQ(v, nullptr);
                        break;
                    }
                    if (model.present[a]) {
                        ASSERT_NE(v, nullptr);
                        EXPECT_EQ(v->identifier, a);
                        EXPECT_EQ(V(v->key), vertex_keys[a]);
                        handed_vertices.insert(V(v->key));
                        // Freed with the plain destructor and not the counting one, so
                        // destroyed().vertex_keys holds only what the graph destroys on its own.
                        vertex_delete(v);
                    } else {
                        EXPECT_EQ(v, nullptr);
                    }
                    // The slot stays in the model as a hole, because the table does not shrink. If
                    // it was a hole already, no edge touches it and the loop below finds nothing.
                    model.present[a] = false;
                    for (auto it = model.edges.begin(); it != model.edges.end();) {
                        if (it->first.first == a || it->first.second == a) {
                            // Copied before the erase, which ends the life of the map node. Erase
                            // returns the next iterator, so the loop advances by itself only in
                            // the other branch.
                            expect_destroyed_edges.insert(it->second);
                            it = model.edges.erase(it);
                        } else {
                            ++it;
                        }
                    }
                    break;
                }
                case 3:
                case 4:
                case 5:
                case 6: {  // add an edge
                    if (a >= length || b >= length) break;
                    const intptr_t key = next_edge_key_;
                    // Cleared so that the code checked below can only come from this addition.
                    // With a hole at either end the edge must be refused with NULL_POINTER, and
                    // the model stays as it is.
                    vardelo_errno = NOT_EXCEPTION;
                    add_edge(g, a, b, double(step));
                    if (!model.present[a] || !model.present[b]) {
                        EXPECT_EQ(vardelo_errno, NULL_POINTER);
                        break;
                    }
                    created_edges.insert(key);
                    auto found = model.edges.find({a, b});
                    // An edge already under this pair is destroyed by the graph during the
                    // addition, so its key is expected now, before the model takes the new one.
                    if (found != model.edges.end()) expect_destroyed_edges.insert(found->second);
                    model.edges[{a, b}] = key;
                    break;
                }
                case 7:
                case 8: {  // remove an edge
                    if (a >= length || b >= length) break;
                    // Both identifiers are within the table here but may be holes. The model has
                    // no edge at a hole, so null is expected just as for an absent pair.
                    edge_t e = graph_remove_edge(g, a, b);
                    auto found = model.edges.find({a, b});
                    if (found == model.edges.end()) {
                        EXPECT_EQ(e, nullptr);
                        break;
                    }
                    ASSERT_NE(e, nullptr);
                    EXPECT_EQ(V(e->key), found->second);
                    edge_delete(e);
                    model.edges.erase(found);
                    break;
                }
                default: {  // reverse every edge
                    graph_transpose_graph(g);
                    // Built as a separate map because 0-1 and 1-0 may both be present, and
                    // changing them in place would overwrite one with the other.
                    std::map<std::pair<uint32_t, uint32_t>, intptr_t> reversed;
                    for (auto [pair, key] : model.edges) reversed[{pair.second, pair.first}] = key;
                    model.edges = reversed;
                }
            }
            // Checked after each step, so an edge destroyed too early, too late or twice is pinned
            // to the edit that caused it.
            ASSERT_EQ(destroyed().edge_keys, expect_destroyed_edges) << "step " << step;

            // Identifiers, holes and counts.
            const uint32_t n = uint32_t(model.present.size());
            ASSERT_EQ(uint32_t(g->vertices->size), n);
            EXPECT_EQ(graph_get_size(g),
                      uint32_t(std::count(model.present.begin(), model.present.end(), true)));
            EXPECT_EQ(graph_is_empty(g), n == 0 ? 1 : 0);
            EXPECT_EQ(graph_get_dimension(g), uint32_t(model.edges.size()));
            // Starts true, so a graph without edges counts as undirected. A loop or an edge
            // without its reverse turns it false.
            bool symmetric = true;
            for (auto [pair, key] : model.edges)
                symmetric = symmetric && pair.first != pair.second &&
                            model.edges.count({pair.second, pair.first}) == 1;
            EXPECT_EQ(graph_is_undirected(g), symmetric ? 1 : 0) << "step " << step;
            // A store may build an index at its first degree query, to keep it from then on;
            // after that, queries and enumerations hold no block.
            if (n > 0) graph_vertex_degree(g, 0);
            const long blocks = vt::library_live_blocks();
            for (uint32_t i = 0; i < n; ++i) {
                EXPECT_EQ(graph_is_vertex(g, i), model.present[i] ? 1 : 0);
                vertex_t v = graph_get_vertex(g, i);
                if (model.present[i]) {
                    ASSERT_NE(v, nullptr);
                    EXPECT_EQ(v->identifier, i);
                } else {
                    EXPECT_EQ(v, nullptr);
                }
                // Filled in map order, so for one source the targets ascend. The store's
                // enumerations must give the same sequence.
                std::vector<uint32_t> far;
                std::vector<intptr_t> keys;
                uint32_t in = 0;
                for (auto [pair, key] : model.edges) {
                    if (pair.first == i) {
                        far.push_back(pair.second);
                        keys.push_back(key);
                    }
                    in += pair.second == i;
                }
                EXPECT_EQ(graph_vertex_out_degree(g, i), uint32_t(far.size()));
                EXPECT_EQ(graph_vertex_in_degree(g, i), in);
                // A loop at i is in far and in the in-count as well, so it adds two here.
                EXPECT_EQ(graph_vertex_degree(g, i), uint32_t(far.size()) + in);
                EXPECT_EQ(neighbours(g, i), far) << "step " << step << " vertex " << i;
                EXPECT_EQ(out_edge_keys(g, i), keys);
                for (auto [pair, key] : model.edges) {
                    if (pair.first != i) continue;
                    edge_t e = graph_get_edge(g, pair.first, pair.second);
                    ASSERT_NE(e, nullptr);
                    EXPECT_EQ(e->vertex1, graph_get_vertex(g, pair.first));
                    EXPECT_EQ(e->vertex2, graph_get_vertex(g, pair.second));
                }
                // An enumeration stopped after its first neighbour, released by the caller.
                if (!far.empty()) {
                    void *cursor = nullptr;
                    ASSERT_NE(g->implementation->first_edge(g->graph, i, &cursor), nullptr);
                    // The walk was left midway, so its cursor must be released explicitly. The
                    // block comparison after the loop fails if anything of it remains.
                    g->implementation->delete_edge_context(&cursor);
                }
            }
            expect_live_blocks(blocks);
            std::vector<intptr_t> all;
            graph_iterate_edges(g, record_edge, &all);
            std::vector<intptr_t> expected;
            // The map's order by source and then target is the order graph_iterate_edges must
            // follow over the whole graph.
            for (auto [pair, key] : model.edges) expected.push_back(key);
            EXPECT_EQ(all, expected);
        }
        // Ownership: every edge is destroyed exactly once, by the graph or by us, and every
        // vertex still in the table goes to the vertex destructor once.
        drop(g);
        // Edges still in the model were destroyed by the deletion just above, so they join the
        // keys expected from replacements and vertex removals.
        for (auto [pair, key] : model.edges) expect_destroyed_edges.insert(key);
        EXPECT_EQ(destroyed().edge_keys, expect_destroyed_edges);
        std::multiset<intptr_t> remaining;
        for (uint32_t i = 0; i < model.present.size(); ++i)
            if (model.present[i]) remaining.insert(vertex_keys[i]);
        // destroyed() was cleared at the start of this seed, so it holds only the vertices
        // destroyed by drop(). Vertices removed earlier were freed by the test and must not
        // appear.
        EXPECT_EQ(destroyed().vertex_keys, remaining);
    }
}

// Long runs of additions and removals: every addition takes the lowest hole while the table is
// shorter than its slot count (a std::set of holes is the model), and the size counts the
// present vertices.
TEST(GraphVertexTable, AdditionsTakeTheLowestHoleThroughLongEditRuns) {
    std::mt19937 rng(99);
    const uint32_t max = 12000;  // reached after about 36000 steps
    graph_t g = graph_new(max, graph_list_get_implementation(), nullptr, nullptr);
    std::set<uint32_t> holes;
    uint32_t length = 0;
    for (int step = 0; step < 40000; ++step) {
        // Two of three steps add, so the table keeps growing in spite of the removals and their
        // holes.
        if (rng() % 3 != 0) {
            const uint32_t id = graph_add_vertex(g, nullptr, nullptr);
            if (length >= max) {
                ASSERT_EQ(id, kNone);
            } else if (holes.empty()) {
                // GoogleTest evaluates the argument once, so the increment happens exactly once.
                // The new vertex goes to the old length and the table grows by one.
                ASSERT_EQ(id, length++);
            } else {
                ASSERT_EQ(id, *holes.begin()) << "step " << step;
                holes.erase(holes.begin());
            }
        } else if (length > 0) {
            // May pick a slot that is already a hole. The removal must then return null, and
            // inserting the identifier again leaves the set unchanged.
            const uint32_t id = rng() % length;
            vertex_t v = graph_remove_vertex(g, id);
            ASSERT_EQ(v == nullptr, holes.count(id) == 1);
            if (v != nullptr) vertex_delete(v);
            holes.insert(id);
        }
        ASSERT_EQ(graph_get_size(g), length - holes.size());
    }
    // Shows that the run really reached the full table, without which the refusal branch above
    // would not have been exercised.
    EXPECT_EQ(length, max);
    graph_delete(g);
}

// Whatever addresses the vertex records get (runs of neighbouring blocks, blocks of the
// caller's in between, a removed vertex's block given again to the next one), an edge joins
// exactly the records in its two slots, and an edge to a hole is refused.
TEST(GraphVertexTable, EdgesJoinTheRecordsInTheirSlotsWhereverTheRecordsLie) {
    for (uint32_t seed : {5u, 6u, 7u}) {
        std::mt19937 rng(seed);
        const uint32_t max = 1500;
        graph_t g = graph_new(max, graph_list_get_implementation(), nullptr, nullptr);
        std::vector<void *> noise;   // the caller's own blocks, taken between additions
        std::vector<vertex_t> kept;  // removed vertices whose blocks stay taken
        uint32_t length = 0;
        for (int step = 0; step < 12000; ++step) {
            // Six of sixteen outcomes add a vertex, two remove one and eight add an edge. While
            // the table is empty, only the additions have any effect.
            const uint32_t action = rng() % 16;
            if (action < 6) {
                // A quarter of the additions are preceded by a block of 16 to 95 bytes, and some
                // of these are freed again, so vertex records do not simply lie one after another.
                if (rng() % 4 == 0) noise.push_back(std::malloc(16 + rng() % 80));
                if (rng() % 8 == 0 && !noise.empty()) {
                    std::free(noise.back());
                    noise.pop_back();
                }
                // Read from the table rather than counted, because an addition that fills a hole
                // leaves the length unchanged.
                if (graph_add_vertex(g, nullptr, nullptr) != kNone) length = g->vertices->size;
            } else if (action < 8 && length > 0) {
                vertex_t v = graph_remove_vertex(g, rng() % length);
                if (v == nullptr) continue;
                if (rng() % 2 == 0)
                    vertex_delete(v);  // its block may well come back for the next vertex
                else
                    kept.push_back(v);
            } else if (length > 0) {
                const uint32_t a = rng() % length, b = rng() % length;
                // Looked up before the edge is added, so these are the records in the slots at
                // that moment. Null marks a hole, for which the addition must be refused.
                vertex_t from = graph_get_vertex(g, a), to = graph_get_vertex(g, b);
                vardelo_errno = NOT_EXCEPTION;
                graph_add_edge(g, a, b, 1.0, nullptr, nullptr);
                if (from == nullptr || to == nullptr) {
                    ASSERT_EQ(vardelo_errno, NULL_POINTER) << "step " << step;
                    continue;
                }
                edge_t e = graph_get_edge(g, a, b);
                ASSERT_NE(e, nullptr);
                // Compares addresses and not identifiers: a stale pointer to a removed record
                // could still show the right identifier.
                ASSERT_EQ(e->vertex1, from) << "step " << step << ", edge " << a << "-" << b;
                ASSERT_EQ(e->vertex2, to) << "step " << step << ", edge " << a << "-" << b;
            }
        }
        // Confirms that the run grew the table to its full slot count.
        EXPECT_EQ(length, max);
        graph_delete(g);
        // These vertices were handed over by removals, so the graph no longer frees them and the
        // test has to.
        for (vertex_t v : kept) vertex_delete(v);
        for (void *block : noise) std::free(block);
    }
}

// graph_delete hands every edge to the edge destructor in the store's iteration order and then
// every remaining vertex in slot order, with a log stream attached or not.
std::vector<std::string> &destructor_calls() {
    static std::vector<std::string> calls;
    return calls;
}

TEST(GraphDelete, EdgesGoInIterationOrderThenVerticesInSlotOrderWithOrWithoutALog) {
    // Writes the same "e" plus key as the edge destructor below, so the sequence seen by
    // graph_iterate_edges can serve directly as the expected order of destruction.
    auto record_edge = [](edge_t e, void *) {
        destructor_calls().push_back("e" + std::to_string(V(e->key)));
    };
    for (graph_implementation_t table :
         {graph_list_get_implementation(), graph_matrix_get_implementation()}) {
        for (bool with_log : {false, true}) {
            std::mt19937 rng(17);
            graph_t g = graph_new(
                60, table,
                [](vertex_t v) {
                    // The key is read before the record is deleted; the other way round would use
                    // freed memory.
                    destructor_calls().push_back("v" + std::to_string(V(v->key)));
                    vertex_delete(v);
                },
                [](edge_t e) {
                    destructor_calls().push_back("e" + std::to_string(V(e->key)));
                    edge_delete(e);
                });
            // Fills 50 of the 60 slots with keys equal to the identifiers, so "v7" in the record
            // stands for the vertex in slot 7.
            for (intptr_t i = 0; i < 50; ++i) graph_add_vertex(g, nullptr, K(i));
            // Pairs may repeat, in which case the earlier edge is replaced. The expectation is
            // later read back from the graph, so it does not matter which pairs come up.
            for (intptr_t k = 0; k < 300; ++k)
                graph_add_edge(g, rng() % 50, rng() % 50, 1.0, nullptr, K(1000 + k));
            // Leaves holes near the start, in the middle and in the last used slot, which the
            // deletion has to pass over.
            for (uint32_t id : {3u, 17u, 49u}) vertex_delete(graph_remove_vertex(g, id));
            // Discards what replaced edges and the edges of the removed vertices have already
            // recorded.
            destructor_calls().clear();
            graph_iterate_edges(g, record_edge, nullptr);
            std::vector<std::string> expected = destructor_calls();
            // Appends the remaining vertices by ascending slot after all edges. Holes give null
            // and are skipped, which leaves 47 entries.
            for (uint32_t i = 0; i < 50; ++i)
                if (vertex_t v = graph_get_vertex(g, i))
                    expected.push_back("v" + std::to_string(V(v->key)));
            destructor_calls().clear();
            {
                // An optional, so that the capture exists only in the second round, covers the
                // deletion alone and ends with this block before the comparison.
                std::optional<vt::LogCapture> log;
                if (with_log) log.emplace();
                graph_delete(g);
            }
            EXPECT_EQ(destructor_calls(), expected) << "log " << with_log;
        }
    }
}

// ----- the adjacency matrix's own limits ---------------------------------------------------

TEST(GraphOverMatrix, SlotCountsWhoseMatrixCannotBeHadAreRefusedAndLeaveNothing) {
    // 16384^2 cells of 8 bytes are 2 GiB, beyond the capped address space.
    VT_CAP_ADDRESS_SPACE(cap);
    const long before = vt::library_live_blocks();
    // Each value strains a different limit: 46341 is the smallest number whose square exceeds 2^31
    // - 1, 65536 squared is 2^32 and would wrap to 0 in 32 bits, and 2147483647 is the largest
    // count that graph_new does not refuse outright. All must fail as a missing matrix, with
    // NULL_POINTER.
    for (uint32_t max : {16384u, 46341u, 65536u, 2147483647u}) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] {
                      EXPECT_EQ(graph_new(max, graph_matrix_get_implementation(), nullptr, nullptr),
                                nullptr);
                  }),
                  NULL_POINTER)
            << max;
        // Looks at the last report only, because the matrix may report its own failure first. The
        // core has to add its report after that.
        EXPECT_EQ(log.report_modules().back(), "src/graph") << max;
    }
    expect_live_blocks(before);
}

}  // namespace
