// The adjacency-matrix store on its own: creation and its limits, cells, enumeration and
// cursors, transpose, snapshots, removal of a vertex's edges, degrees, iteration, the shared
// table, refusals and allocation failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <vardelo/graph_matrix.h>

#include "graph_support.h"
#include "support.h"

namespace {

using vt::K;
using vt::graph::expect_live_blocks;
using vt::graph::ptr;

// A store of `n` vertices with vertex records to hang edges on; edges made through add() are
// released at the end unless a test hands them elsewhere.
struct Fixture {
    // Two more vertex records are made than the store has places for, so that a test can grow the
    // store and still have ends for its new edges: a store of 3 gets records 0 to 4, and the
    // resize test later adds an edge from 4 to 3. Each record's identifier equals its index in
    // `vertices`, which lets neighbours() compare identifiers with plain vertex numbers.
    explicit Fixture(int32_t n) : store(graph_matrix_new(n)) {
        for (int32_t i = 0; i < n + 2; ++i)
            vertices.push_back(vertex_new(nullptr, uint32_t(i), nullptr));
    }
    // Deleting the store leaves the edge records alive, so they are released here afterwards, one
    // by one. The vertices go last because the edges were built on them.
    ~Fixture() {
        // A test that deletes the store itself sets the pointer to null first, and then only the
        // records are left to release.
        if (store != nullptr) graph_matrix_delete(store);
        for (edge_t e : edges) edge_delete(e);
        for (vertex_t v : vertices) vertex_delete(v);
    }
    // The key tells where the edge was first placed: from 2 to 0 gives 200, from 0 to 2 gives 2,
    // from 4 to 3 gives 403. Both numbers index `vertices` unchecked, so they must stay below n +
    // 2 even when the store itself would refuse them.
    edge_t add(uint32_t from, uint32_t to) {
        edge_t e = edge_new(vertices[from], vertices[to], 1.0, nullptr, K(100 * from + to));
        // The edge is recorded here whatever the store does with it, so one that is later
        // replaced, removed or overwritten by a load is still released by the destructor.
        edges.push_back(e);
        graph_matrix_add_edge(store, from, to, e);
        return e;
    }
    // Walks the enumeration to its end and never releases the cursor itself; the callers' block
    // counts show that the call returning null has done so.
    std::vector<uint32_t> neighbours(uint32_t vertex) {
        std::vector<uint32_t> out;
        void *cursor = nullptr;
        for (vertex_t v = graph_matrix_first_vertex(store, vertex, &cursor); v != nullptr;
             v = graph_matrix_next_vertex(store, vertex, &cursor))
            out.push_back(v->identifier);
        return out;
    }
    void *store;
    std::vector<vertex_t> vertices;
    // Each edge listed here is deleted by the destructor, so a test that lets the store destroy
    // edges must first take them off this list or they would be freed twice.
    std::vector<edge_t> edges;
};

TEST(GraphMatrixNew, NonPositiveSizeIsANullPointerRefusal) {
    for (int32_t size : {0, -4}) {
        // The capture is created anew for each size, so the report and the first line checked
        // below belong to that size alone.
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(graph_matrix_new(size), nullptr); }),
                  NULL_POINTER);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/graph_matrix"});
        // The trace line carries the refused size, which means it is written before the size is
        // checked.
        EXPECT_EQ(log.lines().front(), "[logger] [graph matrix new] size " + std::to_string(size));
    }
}

TEST(GraphMatrixNew, SizesWhoseMatrixCannotBeHadFailAndLeaveNothing) {
    // 16384^2 cells of 8 bytes are 2 GiB, beyond the capped address space.
    VT_CAP_ADDRESS_SPACE(cap);
    const long before = vt::library_live_blocks();
    // The sizes after the first are chosen for 32-bit arithmetic: 46341 squared is 2147488281,
    // just above INT32_MAX, and 65536 squared is 2^32, which would wrap to 0. A cell count
    // computed too narrowly could turn into a small request that succeeds.
    for (int32_t size : {16384, 46341, 65536, INT32_MAX}) {
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(graph_matrix_new(size), nullptr); }),
                  MEMORY_ALLOCATION)
            << size;
    }
    expect_live_blocks(before);
}

TEST(GraphMatrixNew, AllocationFailures) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    std::vector<int> reports;
    const int failures = vt::for_each_allocation_failure([&](int) {
        vt::LogCapture log;
        void *store = graph_matrix_new(3);
        // In the run where no allocation was made to fail, the store is real and has to be deleted
        // here, or the block count at the end would be off.
        if (!vt::injected_failure_happened()) {
            graph_matrix_delete(store);
            return;
        }
        EXPECT_EQ(store, nullptr);
        reports.push_back(log.reports());
    });
    // Creation makes three allocations, and each of them was made to fail once.
    EXPECT_EQ(failures, 3);
    EXPECT_EQ(reports, (std::vector<int>{1, 0, 0}));  // the record is reported, the matrix is not
    // Whatever had been allocated before the failing step must have been given back, in each of
    // the three cases.
    EXPECT_EQ(vt::library_live_blocks(), before);
}

TEST(GraphMatrixEnumeration, NeighboursComeInIncreasingOrderAndTheCursorIsReleased) {
    Fixture f(4);
    // The edges go in as 1, 3, 2 and must come out as 1, 2, 3: the order follows the column in the
    // matrix, not the order of insertion.
    f.add(0, 1);
    f.add(0, 3);
    f.add(0, 2);
    // The count is taken after the edges exist, so that only a cursor left behind can change it.
    const long before = vt::library_live_blocks();
    EXPECT_EQ(f.neighbours(0), (std::vector<uint32_t>{1, 2, 3}));
    expect_live_blocks(before);

    std::vector<void *> keys;
    void *cursor = nullptr;
    // The edge enumeration uses the same protocol as the vertex one. The keys are 100 * 0 + to, so
    // they read as the destinations 1, 2 and 3.
    for (edge_t e = graph_matrix_first_edge(f.store, 0, &cursor); e != nullptr;
         e = graph_matrix_next_edge(f.store, 0, &cursor))
        keys.push_back(e->key);
    EXPECT_EQ(vt::values(keys), (std::vector<intptr_t>{1, 2, 3}));
    expect_live_blocks(before);
}

TEST(GraphMatrixEnumeration, NoOutgoingEdgeLeavesTheContextAlone) {
    Fixture f(3);
    // Vertex 0 has only an incoming edge and vertex 2 has none at all, so both rows are empty. An
    // enumeration that looked at columns as well would wrongly find something for vertex 0.
    f.add(1, 0);
    // This value is no real cursor, only a marker. If either call wrote to the context or tried to
    // release what it holds, the comparison below or the run itself would fail.
    void *cursor = K(77);
    const long before = vt::library_live_blocks();
    EXPECT_EQ(graph_matrix_first_vertex(f.store, 0, &cursor), nullptr);
    EXPECT_EQ(graph_matrix_first_edge(f.store, 2, &cursor), nullptr);
    EXPECT_EQ(cursor, K(77));
    expect_live_blocks(before);
}

TEST(GraphMatrixEnumeration, AnEnumerationStoppedEarlyIsReleasedByItsContextOperation) {
    Fixture f(3);
    // The self-loop puts the first hit at column 0, so the cursor must be able to hold 0 as a
    // valid position; the end of an enumeration is told by the null result, not by the cursor's
    // value.
    f.add(0, 0);
    f.add(0, 2);
    const long before = vt::library_live_blocks();
    void *vertex_cursor = nullptr;
    void *edge_cursor = nullptr;
    ASSERT_NE(graph_matrix_first_vertex(f.store, 0, &vertex_cursor), nullptr);
    ASSERT_NE(graph_matrix_first_edge(f.store, 0, &edge_cursor), nullptr);
    // The cursor points to a 32-bit number holding the column that was handed out last.
    EXPECT_EQ(*static_cast<uint32_t *>(vertex_cursor), 0u);
    // Each open enumeration owns one block. Since neither is run to its end here, the caller has
    // to release them through the matching context function.
    expect_live_blocks(before + 2);
    graph_matrix_delete_vertex_context(&vertex_cursor);
    graph_matrix_delete_edge_context(&edge_cursor);
    expect_live_blocks(before);
}

TEST(GraphMatrixEnumeration, OpenChoices) {
    Fixture f(3);
    f.add(0, 1);
    // A null context when there is a neighbour to hand out: refused, nothing allocated.
    const long before = vt::library_live_blocks();
    EXPECT_EQ(vt::errno_after(
                  [&] { EXPECT_EQ(graph_matrix_first_vertex(f.store, 0, nullptr), nullptr); }),
              NULL_POINTER);
    EXPECT_EQ(
        vt::errno_after([&] { EXPECT_EQ(graph_matrix_first_edge(f.store, 0, nullptr), nullptr); }),
        NULL_POINTER);
    expect_live_blocks(before);
    // A vertex beyond the store: every cell read is refused by the matrix, nothing is found;
    // with or without a log stream.
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(graph_matrix_vertex_out_degree(f.store, 3), 0u); }),
              INVALID_INPUT);
    // The capture starts only now, so the call above ran without a log stream and its refusals are
    // not part of the count below.
    vt::LogCapture log;
    void *cursor = nullptr;
    EXPECT_EQ(vt::errno_after(
                  [&] { EXPECT_EQ(graph_matrix_first_vertex(f.store, 5, &cursor), nullptr); }),
              INVALID_INPUT);
    // One report for each column: the scan goes on through cells (5,0), (5,1) and (5,2) although
    // each read is refused. The reports come from the matrix, since the store does not check the
    // vertex itself here.
    EXPECT_EQ(log.report_modules(), std::vector<std::string>(3, "src/matrix"));
    EXPECT_EQ(graph_matrix_vertex_out_degree(f.store, 5), 0u);
    EXPECT_EQ(graph_matrix_vertex_in_degree(f.store, 4294967295u), 0u);
}

TEST(GraphMatrixEnumeration, CursorAllocationFailureIsReported) {
    VT_REQUIRE_INJECTOR();
    Fixture f(3);
    f.add(0, 1);
    void *cursor = K(5);
    // Armed after the fixture is complete, so the first allocation to come is the cursor's and not
    // one of the setup.
    vt::fail_nth_allocation(1);
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after(
                  [&] { EXPECT_EQ(graph_matrix_first_vertex(f.store, 0, &cursor), nullptr); }),
              MEMORY_ALLOCATION);
    // The injector is disarmed before the checks and the fixture's cleanup, which must run
    // normally.
    vt::fail_nth_allocation(0);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/graph_matrix"});
    // The context is written only once the cursor exists, so after a failure the caller's old
    // value is still there.
    EXPECT_EQ(cursor, K(5));
}

TEST(GraphMatrixCells, AddReplacesRemoveTakesOutGetReads) {
    Fixture f(3);
    edge_t first = f.add(0, 1);
    EXPECT_EQ(graph_matrix_dimension(f.store), 1u);
    // A second edge between the same two vertices takes over the cell. The count stays at 1
    // because it counts occupied cells, and the displaced edge is not destroyed by the store; the
    // fixture still holds it.
    edge_t second = f.add(0, 1);
    EXPECT_EQ(graph_matrix_dimension(f.store), 1u);
    EXPECT_EQ(graph_matrix_get_edge(f.store, 0, 1), second);
    EXPECT_NE(first, second);
    EXPECT_EQ(graph_matrix_remove_edge(f.store, 0, 1), second);
    EXPECT_EQ(graph_matrix_get_edge(f.store, 0, 1), nullptr);
    // Removing from an empty cell is no error: the result is null and the error code stays
    // NOT_EXCEPTION.
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(graph_matrix_remove_edge(f.store, 0, 1), nullptr); }),
              NOT_EXCEPTION);
    EXPECT_EQ(graph_matrix_dimension(f.store), 0u);
}

TEST(GraphMatrixCells, TraceLines) {
    Fixture f(3);
    // The edge is built by hand, before the capture starts, so that its creation stays out of the
    // lines compared below.
    edge_t e = edge_new(f.vertices[0], f.vertices[1], 1, nullptr, nullptr);
    f.edges.push_back(e);
    vt::LogCapture log;
    graph_matrix_add_edge(f.store, 0, 1, e);
    graph_matrix_get_edge(f.store, 0, 1);
    // The matrix address is taken while the store is alive, because it is still needed to check
    // the line written by the delete.
    const std::string m = ptr(static_cast<graph_matrix_t>(f.store)->adjacency_matrix);
    EXPECT_EQ(
        log.lines(),
        (std::vector<std::string>{
            "[logger] [graph matrix add edge] graph " + ptr(f.store) +
                ", source 0, destination 1, edge " + ptr(e),
            "[logger] [matrix set key at] matrix " + m + ", row 0, column 1, key " + ptr(e),
            "[logger] [graph matrix get edge] graph " + ptr(f.store) + ", source 0, destination 1",
            "[logger] [matrix get key at] matrix " + m + ", row 0, column 1"}));
    log.clear();
    graph_matrix_delete(nullptr);
    EXPECT_EQ(log.traces().size(), 0u);  // the delete line comes after its check
    void *store = f.store;
    // Cleared before the deletion so that the fixture's destructor does not delete the store a
    // second time.
    f.store = nullptr;
    graph_matrix_delete(store);
    EXPECT_EQ(log.traces(), (std::vector<std::string>{"[logger] [graph matrix delete] graph " +
                                                      ptr(store) + ", matrix " + m}));
}

// Shows that an enumeration resumes one column after the last hit. The first call reads columns 0
// and 1 and stops at the edge to 1, the next reads only column 2, and the last reads column 3 and
// ends. Four cells, four reads.
TEST(GraphMatrixEnumeration, EveryCellOfTheScanIsReadOnce) {
    Fixture f(4);
    f.add(0, 1);
    f.add(0, 2);
    const std::string s = ptr(f.store);
    const std::string m = ptr(static_cast<graph_matrix_t>(f.store)->adjacency_matrix);
    const auto read = [&](int column) {
        return "[logger] [matrix get key at] matrix " + m + ", row 0, column " +
               std::to_string(column);
    };
    void *cursor = nullptr;
    // The trace prints the address of the caller's variable, not of the cursor block it will point
    // to, so the text can be prepared before the first call.
    const std::string c = ptr(&cursor);
    vt::LogCapture log;
    ASSERT_EQ(graph_matrix_first_vertex(f.store, 0, &cursor), f.vertices[1]);
    // The edge function continues a cursor opened by the vertex function: both kinds share one
    // cursor format, and either may take the next step.
    ASSERT_EQ(graph_matrix_next_edge(f.store, 0, &cursor), f.edges[1]);
    ASSERT_EQ(graph_matrix_next_vertex(f.store, 0, &cursor), nullptr);
    EXPECT_EQ(
        log.lines(),
        (std::vector<std::string>{
            "[logger] [graph matrix first vertex] graph " + s + ", vertex 0, context " + c, read(0),
            read(1), "[logger] [graph matrix next edge] graph " + s + ", vertex 0, context " + c,
            read(2), "[logger] [graph matrix next vertex] graph " + s + ", vertex 0, context " + c,
            read(3)}));
}

TEST(GraphMatrixTranspose, ReversesEveryEdgeAndTwiceRestores) {
    Fixture f(3);
    edge_t a = f.add(0, 1);
    edge_t b = f.add(1, 0);
    edge_t c = f.add(1, 2);
    edge_t loop = f.add(2, 2);
    // Transposing swaps the cells across the diagonal and also the two ends stored in each edge
    // record, so matrix and edges keep agreeing.
    graph_matrix_transpose(f.store);
    EXPECT_EQ(graph_matrix_get_edge(f.store, 1, 0), a);
    EXPECT_EQ(graph_matrix_get_edge(f.store, 0, 1), b);
    EXPECT_EQ(graph_matrix_get_edge(f.store, 2, 1), c);
    // The edge from 1 to 2 has moved to (2,1), and as nothing ran from 2 to 1 before, its old cell
    // is now empty.
    EXPECT_EQ(graph_matrix_get_edge(f.store, 1, 2), nullptr);
    EXPECT_EQ(graph_matrix_get_edge(f.store, 2, 2), loop);
    EXPECT_EQ(a->vertex1, f.vertices[1]);
    EXPECT_EQ(a->vertex2, f.vertices[0]);
    EXPECT_EQ(loop->vertex1, f.vertices[2]);
    graph_matrix_transpose(f.store);
    EXPECT_EQ(graph_matrix_get_edge(f.store, 0, 1), a);
    EXPECT_EQ(graph_matrix_get_edge(f.store, 1, 0), b);
    EXPECT_EQ(graph_matrix_get_edge(f.store, 1, 2), c);
    EXPECT_EQ(a->vertex1, f.vertices[0]);
    EXPECT_EQ(c->vertex2, f.vertices[2]);
}

TEST(GraphMatrixSnapshot, StoreAndLoadRestoreEveryCell) {
    Fixture f(3);
    edge_t a = f.add(0, 1);
    edge_t b = f.add(2, 0);
    // The snapshot is a store of its own but holds the same edge pointers, not copies: the
    // comparisons after the load are by address. Deleting it therefore leaves the edges alone.
    void *snapshot = graph_matrix_store(f.store);
    ASSERT_NE(snapshot, nullptr);
    graph_matrix_remove_edge(f.store, 0, 1);
    graph_matrix_remove_edge(f.store, 2, 0);
    // This cell was empty when the snapshot was taken, so the load must clear it and not merely
    // add what was there before.
    f.add(1, 1);
    // The source comes first and the destination second.
    graph_matrix_load(snapshot, f.store);
    EXPECT_EQ(graph_matrix_get_edge(f.store, 0, 1), a);
    EXPECT_EQ(graph_matrix_get_edge(f.store, 2, 0), b);
    EXPECT_EQ(graph_matrix_get_edge(f.store, 1, 1), nullptr);  // null cells are copied too
    EXPECT_EQ(graph_matrix_dimension(f.store), 2u);

    void *bigger = graph_matrix_new(4);
    // Loading needs matching sizes. A source of 3 is refused by a destination of 4 even though its
    // cells would fit, and the destination stays empty.
    EXPECT_EQ(vt::errno_after([&] { graph_matrix_load(f.store, bigger); }), INVALID_INPUT);
    EXPECT_EQ(graph_matrix_dimension(bigger), 0u);
    graph_matrix_delete(bigger);
    graph_matrix_delete(snapshot);
}

TEST(GraphMatrixSnapshot, AllocationFailures) {
    VT_REQUIRE_INJECTOR();
    Fixture f(3);
    f.add(0, 1);
    const long before = vt::library_live_blocks();
    const int failures = vt::for_each_allocation_failure([&](int) {
        void *snapshot = graph_matrix_store(f.store);
        if (!vt::injected_failure_happened()) {
            graph_matrix_delete(snapshot);
            return;
        }
        EXPECT_EQ(snapshot, nullptr);
    });
    // A snapshot makes as many allocations as creating a store does, and a failure at any of the
    // three yields null with nothing left behind.
    EXPECT_EQ(failures, 3);
    EXPECT_EQ(vt::library_live_blocks(), before);
}

TEST(GraphMatrixVertexEdges, RemovesEveryEdgeAtTheVertexOnceEach) {
    Fixture f(3);
    edge_t loop = f.add(1, 1);
    edge_t in = f.add(0, 1);
    edge_t out = f.add(1, 2);
    edge_t other = f.add(0, 2);
    // The callback below destroys the other three edges, so the fixture may keep only the one that
    // survives.
    f.edges = {other};
    // Static because the callback is passed as a plain function pointer with no context argument,
    // so its lambda cannot capture anything. It outlives the test body and is therefore cleared
    // before use.
    static std::vector<edge_t> destroyed;
    destroyed.clear();
    graph_matrix_delete_vertex_edges(f.store, 1, [](edge_t e) {
        destroyed.push_back(e);
        edge_delete(e);
    });
    // The self-loop lies in both row 1 and column 1, yet it must be handed over once; a second
    // call would free it twice. The edge from 0 to 2 does not touch vertex 1 and stays.
    EXPECT_EQ(destroyed, (std::vector<edge_t>{in, loop, out}));
    EXPECT_EQ(graph_matrix_vertex_degree(f.store, 1), 0u);
    EXPECT_EQ(graph_matrix_get_edge(f.store, 0, 2), other);
}

TEST(GraphMatrixDegrees, SelfLoopCountsTwice) {
    Fixture f(3);
    f.add(1, 1);
    f.add(0, 1);
    f.add(1, 2);
    f.add(2, 1);
    // Vertex 1 has out-edges to 1 and 2 and in-edges from 0, 1 and 2, so its degree is 2 + 3 = 5,
    // although the store holds only 4 edges.
    EXPECT_EQ(graph_matrix_vertex_degree(f.store, 1), 5u);
    EXPECT_EQ(graph_matrix_vertex_in_degree(f.store, 1), 3u);
    EXPECT_EQ(graph_matrix_vertex_out_degree(f.store, 1), 2u);
    EXPECT_EQ(graph_matrix_vertex_degree(f.store, 0), 1u);
    EXPECT_EQ(graph_matrix_dimension(f.store), 4u);
}

TEST(GraphMatrixResize, GrowsKeepingEdgesAndNeverShrinks) {
    Fixture f(3);
    edge_t a = f.add(2, 0);
    graph_matrix_resize(f.store, 5);
    EXPECT_EQ(static_cast<graph_matrix_t>(f.store)->size, 5);
    EXPECT_EQ(graph_matrix_get_edge(f.store, 2, 0), a);
    // Vertices 3 and 4 exist only since the growth; their records come from the two spares of the
    // fixture.
    f.add(4, 3);
    EXPECT_EQ(graph_matrix_vertex_out_degree(f.store, 4), 1u);
    // A smaller size is ignored, so the edge from 4 to 3 is not cut off.
    graph_matrix_resize(f.store, 2);
    EXPECT_EQ(static_cast<graph_matrix_t>(f.store)->size, 5);
    EXPECT_EQ(graph_matrix_dimension(f.store), 2u);
    // A growth the matrix cannot make (12.8 GB, beyond the capped address space) leaves the
    // store's size as it was.
    if (vt::AddressSpaceCap::available()) {
        vt::AddressSpaceCap cap;
        ASSERT_TRUE(cap.active());
        // 40000 squared times 8 bytes is 12.8 GB. The failed growth shows up as NULL_POINTER here,
        // whereas a failed creation gives MEMORY_ALLOCATION.
        EXPECT_EQ(vt::errno_after([&] { graph_matrix_resize(f.store, 40000); }), NULL_POINTER);
        EXPECT_EQ(static_cast<graph_matrix_t>(f.store)->size, 5);
    }
    // Tested inside a condition so that the checks above and below do not depend on the injector.
    if (vt::injector_available()) {
        vt::fail_nth_allocation(1);
        EXPECT_EQ(vt::errno_after([&] { graph_matrix_resize(f.store, 6); }), NULL_POINTER);
        EXPECT_TRUE(vt::injected_failure_happened());
        vt::fail_nth_allocation(0);
        EXPECT_EQ(static_cast<graph_matrix_t>(f.store)->size, 5);
    }
    // The edge added after the first growth is still in place after the ignored shrink and any
    // failed growths; its key is 100 * 4 + 3.
    EXPECT_EQ(graph_matrix_get_edge(f.store, 4, 3)->key, K(403));
}

// The context must point to a vector of intptr_t. It is dereferenced for each edge, so a null
// context works only where the call is refused before reaching an edge.
void record_edge(edge_t e, void *context) {
    static_cast<std::vector<intptr_t> *>(context)->push_back(vt::V(e->key));
}

// Kept outside the test because this form of iteration passes no context to its callback. Whoever
// uses it must clear it first.
std::vector<std::tuple<uint32_t, uint32_t, double, intptr_t, int>> fields_seen;
void record_fields(vertex_t a, vertex_t b, double cost, const char *, void *key, int8_t type) {
    fields_seen.emplace_back(a->identifier, b->identifier, cost, vt::V(key), type);
}

TEST(GraphMatrixIterate, VisitsRowByRow) {
    Fixture f(3);
    // The edges are added out of order on purpose: by rows, and by columns within a row, the keys
    // must come out as 1, 2, 101, 200.
    f.add(2, 0);
    f.add(0, 2);
    f.add(1, 1);
    // One edge gets a type other than 0, to show that the type of each edge reaches the callback;
    // the last edge visited still reports 0.
    f.add(0, 1)->type = 3;
    std::vector<intptr_t> keys;
    graph_matrix_iterate_edges(f.store, record_edge, &keys);
    EXPECT_EQ(keys, (std::vector<intptr_t>{1, 2, 101, 200}));
    fields_seen.clear();
    graph_matrix_iterate(f.store, record_fields);
    ASSERT_EQ(fields_seen.size(), 4u);
    EXPECT_EQ(fields_seen[0], std::make_tuple(0u, 1u, 1.0, intptr_t{1}, 3));
    EXPECT_EQ(fields_seen[3], std::make_tuple(2u, 0u, 1.0, intptr_t{200}, 0));
}

TEST(GraphMatrixIterate, NullCallbackIsRefusedAtTheFirstEdge) {
    Fixture f(3);
    // In an empty store the callback is never needed, so a null one passes without error. It is
    // looked at only when there is an edge to hand over.
    EXPECT_EQ(vt::errno_after([&] { graph_matrix_iterate_edges(f.store, nullptr, nullptr); }),
              NOT_EXCEPTION);
    EXPECT_EQ(vt::errno_after([&] { graph_matrix_iterate(f.store, nullptr); }), NOT_EXCEPTION);
    f.add(1, 2);
    f.add(2, 2);
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([&] { graph_matrix_iterate_edges(f.store, nullptr, nullptr); }),
              NULL_POINTER);
    EXPECT_EQ(vt::errno_after([&] { graph_matrix_iterate(f.store, nullptr); }), NULL_POINTER);
    // One report for each of the two calls although the store holds two edges: the iteration stops
    // at the first refusal.
    EXPECT_EQ(log.report_modules(), std::vector<std::string>(2, "src/graph_matrix"));
}

TEST(GraphMatrixTable, OneTableWhoseSlotsAreTheStoreOperations) {
    graph_implementation_t t = graph_matrix_get_implementation();
    EXPECT_EQ(graph_matrix_get_implementation(), t);
    // Reads the table as 21 consecutive pointers, which relies on it holding nothing but function
    // pointers. Adding or moving a slot means changing this number or the list below, whose order
    // is the layout of the table. graph_matrix_iterate has no slot.
    const std::vector<void *> slots(reinterpret_cast<void **>(t),
                                    reinterpret_cast<void **>(t) + 21);
    const std::vector<void *> expected = {
        reinterpret_cast<void *>(graph_matrix_new),
        reinterpret_cast<void *>(graph_matrix_delete),
        reinterpret_cast<void *>(graph_matrix_resize),
        reinterpret_cast<void *>(graph_matrix_load),
        reinterpret_cast<void *>(graph_matrix_store),
        reinterpret_cast<void *>(graph_matrix_add_edge),
        reinterpret_cast<void *>(graph_matrix_remove_edge),
        reinterpret_cast<void *>(graph_matrix_get_edge),
        reinterpret_cast<void *>(graph_matrix_first_vertex),
        reinterpret_cast<void *>(graph_matrix_delete_vertex_context),
        reinterpret_cast<void *>(graph_matrix_next_vertex),
        reinterpret_cast<void *>(graph_matrix_first_edge),
        reinterpret_cast<void *>(graph_matrix_delete_edge_context),
        reinterpret_cast<void *>(graph_matrix_next_edge),
        reinterpret_cast<void *>(graph_matrix_iterate_edges),
        reinterpret_cast<void *>(graph_matrix_transpose),
        reinterpret_cast<void *>(graph_matrix_vertex_degree),
        reinterpret_cast<void *>(graph_matrix_vertex_in_degree),
        reinterpret_cast<void *>(graph_matrix_vertex_out_degree),
        reinterpret_cast<void *>(graph_matrix_dimension),
        reinterpret_cast<void *>(graph_matrix_delete_vertex_edges),
    };
    EXPECT_EQ(slots, expected);
    // The comparison above goes by position only; these two check that the named members lie where
    // expected.
    EXPECT_EQ(reinterpret_cast<void *>(t->new_), reinterpret_cast<void *>(graph_matrix_new));
    EXPECT_EQ(reinterpret_cast<void *>(t->delete_), reinterpret_cast<void *>(graph_matrix_delete));
}

// One row of the refusal table: a label for failure messages, a call made against a fresh fixture,
// and the error code it must leave.
struct Refusal {
    const char *name;
    std::function<void(Fixture &)> call;
    int code;
};

TEST(GraphMatrixChecks, EveryRefusalReportsItsCodeAndChangesNothing) {
    // The codes are not uniform. An end outside the store gives INVALID_INPUT for add, remove and
    // get, but a vertex outside it gives NULL_POINTER for the next functions and for
    // delete_vertex_edges. Degree and dimension answer 4294967295 for a null store, so that the
    // failure cannot be taken for a count of 0.
    const std::vector<Refusal> refusals = {
        {"delete null", [](Fixture &) { graph_matrix_delete(nullptr); }, NULL_POINTER},
        {"resize null", [](Fixture &) { graph_matrix_resize(nullptr, 4); }, NULL_POINTER},
        {"transpose null", [](Fixture &) { graph_matrix_transpose(nullptr); }, NULL_POINTER},
        {"load null source", [](Fixture &f) { graph_matrix_load(nullptr, f.store); }, NULL_POINTER},
        {"load null destination", [](Fixture &f) { graph_matrix_load(f.store, nullptr); },
         NULL_POINTER},
        {"store null", [](Fixture &) { EXPECT_EQ(graph_matrix_store(nullptr), nullptr); },
         NULL_POINTER},
        {"add null", [](Fixture &f) { graph_matrix_add_edge(nullptr, 0, 1, f.edges[0]); },
         NULL_POINTER},
        {"add null edge", [](Fixture &f) { graph_matrix_add_edge(f.store, 0, 1, nullptr); },
         NULL_POINTER},
        {"add source", [](Fixture &f) { graph_matrix_add_edge(f.store, 3, 1, f.edges[0]); },
         INVALID_INPUT},
        {"add destination", [](Fixture &f) { graph_matrix_add_edge(f.store, 0, 3, f.edges[0]); },
         INVALID_INPUT},
        {"remove null",
         [](Fixture &) { EXPECT_EQ(graph_matrix_remove_edge(nullptr, 0, 1), nullptr); },
         NULL_POINTER},
        {"remove first",
         [](Fixture &f) { EXPECT_EQ(graph_matrix_remove_edge(f.store, 3, 1), nullptr); },
         INVALID_INPUT},
        {"remove second",
         [](Fixture &f) { EXPECT_EQ(graph_matrix_remove_edge(f.store, 0, 9), nullptr); },
         INVALID_INPUT},
        {"get null", [](Fixture &) { EXPECT_EQ(graph_matrix_get_edge(nullptr, 0, 1), nullptr); },
         NULL_POINTER},
        {"get first", [](Fixture &f) { EXPECT_EQ(graph_matrix_get_edge(f.store, 3, 1), nullptr); },
         INVALID_INPUT},
        {"get second", [](Fixture &f) { EXPECT_EQ(graph_matrix_get_edge(f.store, 0, 3), nullptr); },
         INVALID_INPUT},
        {"first vertex null",
         [](Fixture &) {
             // Opening an enumeration on a null store gives INVALID_INPUT, unlike the next
             // functions, which answer NULL_POINTER.
             void *c;
             EXPECT_EQ(graph_matrix_first_vertex(nullptr, 0, &c), nullptr);
         },
         INVALID_INPUT},
        {"first edge null",
         [](Fixture &) {
             void *c;
             EXPECT_EQ(graph_matrix_first_edge(nullptr, 0, &c), nullptr);
         },
         INVALID_INPUT},
        {"next vertex null",
         [](Fixture &) {
             void *c = nullptr;
             EXPECT_EQ(graph_matrix_next_vertex(nullptr, 0, &c), nullptr);
         },
         NULL_POINTER},
        {"next vertex beyond",
         [](Fixture &) {
             // The cursor is a local variable here and in the similar cases below. This works only
             // because a refused call does not release the cursor, which would free stack memory.
             uint32_t v = 0;
             void *c = &v;
             EXPECT_EQ(graph_matrix_next_vertex(nullptr, 3, &c), nullptr);
         },
         NULL_POINTER},
        {"next vertex vertex",
         [](Fixture &f) {
             uint32_t v = 0;
             void *c = &v;
             EXPECT_EQ(graph_matrix_next_vertex(f.store, 3, &c), nullptr);
         },
         NULL_POINTER},
        {"next vertex no context",
         [](Fixture &f) { EXPECT_EQ(graph_matrix_next_vertex(f.store, 0, nullptr), nullptr); },
         NULL_POINTER},
        {"next vertex null cursor",
         [](Fixture &f) {
             // The context itself is given, but no enumeration was opened on it, so it holds null.
             void *c = nullptr;
             EXPECT_EQ(graph_matrix_next_vertex(f.store, 0, &c), nullptr);
         },
         NULL_POINTER},
        {"next vertex cursor",
         [](Fixture &f) {
             // Valid columns are 0 to 2, so 3 is the smallest position that a cursor for this
             // store cannot hold.
             uint32_t v = 3;
             void *c = &v;
             EXPECT_EQ(graph_matrix_next_vertex(f.store, 0, &c), nullptr);
         },
         INVALID_INPUT},
        {"next edge null",
         [](Fixture &) {
             void *c = nullptr;
             EXPECT_EQ(graph_matrix_next_edge(nullptr, 0, &c), nullptr);
         },
         NULL_POINTER},
        {"next edge vertex",
         [](Fixture &f) {
             uint32_t v = 0;
             void *c = &v;
             EXPECT_EQ(graph_matrix_next_edge(f.store, 7, &c), nullptr);
         },
         NULL_POINTER},
        {"next edge no context",
         [](Fixture &f) { EXPECT_EQ(graph_matrix_next_edge(f.store, 0, nullptr), nullptr); },
         NULL_POINTER},
        {"next edge cursor",
         [](Fixture &f) {
             uint32_t v = 5;
             void *c = &v;
             EXPECT_EQ(graph_matrix_next_edge(f.store, 0, &c), nullptr);
         },
         INVALID_INPUT},
        {"vertex context null", [](Fixture &) { graph_matrix_delete_vertex_context(nullptr); },
         NULL_POINTER},
        {"edge context null", [](Fixture &) { graph_matrix_delete_edge_context(nullptr); },
         NULL_POINTER},
        {"iterate edges null",
         [](Fixture &) { graph_matrix_iterate_edges(nullptr, record_edge, nullptr); },
         NULL_POINTER},
        {"iterate null", [](Fixture &) { graph_matrix_iterate(nullptr, record_fields); },
         NULL_POINTER},
        {"degree null",
         [](Fixture &) { EXPECT_EQ(graph_matrix_vertex_degree(nullptr, 0), 4294967295u); },
         NULL_POINTER},
        {"in degree null",
         [](Fixture &) { EXPECT_EQ(graph_matrix_vertex_in_degree(nullptr, 0), 4294967295u); },
         NULL_POINTER},
        {"out degree null",
         [](Fixture &) { EXPECT_EQ(graph_matrix_vertex_out_degree(nullptr, 0), 4294967295u); },
         NULL_POINTER},
        {"dimension null",
         [](Fixture &) { EXPECT_EQ(graph_matrix_dimension(nullptr), 4294967295u); }, NULL_POINTER},
        {"vertex edges null",
         [](Fixture &) { graph_matrix_delete_vertex_edges(nullptr, 0, edge_delete); },
         NULL_POINTER},
        {"vertex edges vertex",
         [](Fixture &f) { graph_matrix_delete_vertex_edges(f.store, 3, edge_delete); },
         NULL_POINTER},
        {"vertex edges destructor",
         [](Fixture &f) { graph_matrix_delete_vertex_edges(f.store, 0, nullptr); }, NULL_POINTER},
    };
    for (const Refusal &r : refusals) {
        // Each refusal gets its own fixture, so a call that did change something could not affect
        // the next one. The calls rely on its size of 3 and on edges[0] being the edge from 0 to
        // 1.
        Fixture f(3);
        f.add(0, 1);
        f.add(1, 2);
        void *bigger = graph_matrix_new(4);
        // Started after the setup, so the single report expected below can only come from the call
        // under test.
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { r.call(f); }), r.code) << r.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/graph_matrix"}) << r.name;
        // Both edges and the count are checked again after the call: a refusal must not have
        // replaced, moved or dropped a cell.
        EXPECT_EQ(graph_matrix_get_edge(f.store, 0, 1), f.edges[0]) << r.name;
        EXPECT_EQ(graph_matrix_get_edge(f.store, 1, 2), f.edges[1]) << r.name;
        EXPECT_EQ(graph_matrix_dimension(f.store), 2u) << r.name;
        graph_matrix_delete(bigger);
    }
}

}  // namespace
