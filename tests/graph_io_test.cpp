// Graph files: the edge-list, DIMACS and Matrix Market readers and writers and the undirected
// DOT output, over both library stores; malformed files give null with the line and column,
// and nothing is leaked when an allocation fails part way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <vardelo/graph_io.h>

#include "graph_algorithms_support.h"
#include "graph_support.h"
#include "support.h"

namespace {

using Arcs = std::vector<std::tuple<uint32_t, uint32_t, double>>;

// A read-only stream over `text` (released with fclose).
FILE *input(const std::string &text) {
    // fmemopen may refuse a size of zero, while /dev/null gives the end of the file at once.
    if (text.empty()) return fopen("/dev/null", "r");
    // Close a stream before the next call: when the vector grows its strings move, and a short
    // string's characters move with it.
    static std::vector<std::string> keep;  // fmemopen reads the caller's buffer
    keep.push_back(text);
    return fmemopen(keep.back().data(), keep.back().size(), "r");
}

void collect(edge_t e, void *context) {
    static_cast<Arcs *>(context)->emplace_back(e->vertex1->identifier, e->vertex2->identifier,
                                               e->cost);
}

// Sorted by tail, head and cost, because the two stores need not visit edges in the same order.
// Expected lists must be written in this order too.
Arcs arcs_of(graph_t g) {
    Arcs arcs;
    graph_iterate_edges(g, collect, &arcs);
    std::sort(arcs.begin(), arcs.end());
    return arcs;
}

std::vector<graph_implementation_t> stores() {
    return {graph_matrix_get_implementation(), graph_list_get_implementation()};
}

// The text a writer gives.
template <typename Write>
std::string written(Write write) {
    char *buffer = nullptr;
    size_t length = 0;
    FILE *out = open_memstream(&buffer, &length);
    EXPECT_EQ(write(out), 0);
    // Closing the stream brings buffer and length up to date, so the text is taken only
    // afterwards; the buffer then belongs to the caller and is freed.
    fclose(out);
    std::string text(buffer, length);
    free(buffer);
    return text;
}

enum class Format { edge_list, dimacs, matrix_market };

// Runs the reader for the format and closes the stream whether or not it succeeded. Only DIMACS
// uses source and sink; the other formats leave them as they were. The caller owns the graph,
// which is null for a rejected file.
graph_t read(Format format, const std::string &text, graph_implementation_t store,
             int32_t flags = 0, uint32_t *source = nullptr, uint32_t *sink = nullptr) {
    FILE *in = input(text);
    graph_t g = nullptr;
    switch (format) {
        case Format::edge_list:
            g = graph_read_edge_list(in, store, flags);
            break;
        case Format::dimacs:
            g = graph_read_dimacs(in, store, flags, source, sink);
            break;
        case Format::matrix_market:
            g = graph_read_matrix_market(in, store, flags);
            break;
    }
    fclose(in);
    return g;
}

// vertices is the expected size and arcs the stored edges, zero-based and sorted as arcs_of gives
// them.
struct Good {
    Format format;
    std::string text;
    uint32_t vertices;
    Arcs arcs;
};

TEST(GraphRead, WellFormedFilesGiveTheirVerticesAndEdges) {
    // An edge list has no vertex count, so the size is the highest identifier plus one: "3 1"
    // gives 4. A missing cost is 1, and a repeated pair keeps its last cost, here 7. DIMACS and
    // Matrix Market count from 1, so "a 1 2 5" is the arc 0 to 1. A 2 by 3 matrix gives 3
    // vertices, the larger side. A symmetric entry "2 1 4" is stored both ways, but the diagonal
    // "3 3 7" once.
    const std::vector<Good> cases = {
        {Format::edge_list, "0 1\n1 2 2.5\n", 3, {{0, 1, 1.0}, {1, 2, 2.5}}},
        {Format::edge_list,
         "# SNAP\n% x\n\n  0,1,3\r\n2\t0  -1e-1\n5 5",
         6,
         {{0, 1, 3.0}, {2, 0, -0.1}, {5, 5, 1.0}}},
        {Format::edge_list, "3 1 0.30000000000000004\n3 1 7\n", 4, {{3, 1, 7.0}}},
        {Format::edge_list,
         "0 1 12345678901234567890\n1 0 1e300\n",
         2,
         {{0, 1, 12345678901234567890.0}, {1, 0, 1e300}}},
        {Format::edge_list, "", 0, {}},
        {Format::edge_list, "# only comments\n", 0, {}},
        {Format::dimacs, "c x\np sp 3 2\na 1 2 5\nc y\na 3 1 0.5\n", 3, {{0, 1, 5.0}, {2, 0, 0.5}}},
        {Format::dimacs, "p max 4 1\nn 1 s\nn 4 t\na 1 4 9", 4, {{0, 3, 9.0}}},
        {Format::dimacs, "p sp 0 0\n", 0, {}},
        {Format::matrix_market,
         "%%MatrixMarket matrix coordinate real general\n% c\n2 3 2\n1 3 2.5\n2 1 -1\n",
         3,
         {{0, 2, 2.5}, {1, 0, -1.0}}},
        {Format::matrix_market,
         "%%matrixmarket MATRIX Coordinate Integer Symmetric\r\n3 3 2\r\n2 1 4\r\n3 3 7\r\n",
         3,
         {{0, 1, 4.0}, {1, 0, 4.0}, {2, 2, 7.0}}},
        {Format::matrix_market,
         "%%MatrixMarket matrix coordinate pattern general\n2 2 1\n2 1\n",
         2,
         {{1, 0, 1.0}}},
    };
    for (graph_implementation_t store : stores())
        for (const Good &c : cases) {
            SCOPED_TRACE(c.text);
            // Reset first, so that the check after the read shows that this read raised no error.
            vardelo_errno = NOT_EXCEPTION;
            graph_t g = read(c.format, c.text, store);
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
            EXPECT_EQ(graph_get_size(g), c.vertices);
            EXPECT_EQ(arcs_of(g), c.arcs);
            graph_delete(g);
        }
}

TEST(GraphRead, UndirectedFlagStoresEachEdgeBothWays) {
    for (graph_implementation_t store : stores()) {
        graph_t g = read(Format::edge_list, "0 1 2\n1 1 3\n", store, VARDELO_GRAPH_UNDIRECTED);
        // The loop 1 - 1 is its own mirror image and appears once.
        EXPECT_EQ(arcs_of(g), (Arcs{{0, 1, 2.0}, {1, 0, 2.0}, {1, 1, 3.0}}));
        graph_delete(g);
        // The pair named last keeps its cost, whichever end it names first.
        g = read(Format::edge_list, "2 0 1\n1 0 7\n0 1 5\n0 2 4\n", store,
                 VARDELO_GRAPH_UNDIRECTED);
        // "2 0 1" is followed by "0 2 4", so both directions end at 4; likewise "0 1 5" replaces
        // the 7 of "1 0 7".
        EXPECT_EQ(arcs_of(g), (Arcs{{0, 1, 5.0}, {0, 2, 4.0}, {1, 0, 5.0}, {2, 0, 4.0}}));
        graph_delete(g);
        // Without the flag no mirrored arcs appear, but a repeated pair still keeps its last cost.
        g = read(Format::edge_list, "2 1 1\n0 1 7\n2 1 3\n0 1 5\n", store);
        EXPECT_EQ(arcs_of(g), (Arcs{{0, 1, 5.0}, {2, 1, 3.0}}));
        graph_delete(g);
        // A symmetric file is already stored both ways; the flag on top of it must not change the
        // result.
        g = read(Format::matrix_market,
                 "%%MatrixMarket matrix coordinate real symmetric\n2 2 1\n2 1 5\n", store,
                 VARDELO_GRAPH_UNDIRECTED);
        EXPECT_EQ(arcs_of(g), (Arcs{{0, 1, 5.0}, {1, 0, 5.0}}));
        graph_delete(g);
    }
}

TEST(GraphRead, DimacsMaximumFlowFileNamesSourceAndSink) {
    // 7 is no vertex of the file, so a value left unwritten would show. The sink line comes first
    // in the file, so the letter and not the position decides which is which.
    uint32_t source = 7, sink = 7;
    graph_t g = read(Format::dimacs, "p max 3 1\nn 3 t\nn 2 s\na 2 3 4\n",
                     graph_list_get_implementation(), 0, &source, &sink);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(source, 1u);
    EXPECT_EQ(sink, 2u);
    graph_delete(g);
    g = read(Format::dimacs, "p sp 1 0\n", graph_list_get_implementation(), 0, &source, &sink);
    ASSERT_NE(g, nullptr);
    // A shortest-path file names no ends, and the reader must overwrite the 1 and 2 left from the
    // first read.
    EXPECT_EQ(source, gt::kNone);
    EXPECT_EQ(sink, gt::kNone);
    graph_delete(g);
}

// A file that must be refused, with the start of the message expected for it.
struct Bad {
    Format format;
    std::string text;
    std::string message;  // "line L, column C: expected ..." up to its first words
};

TEST(GraphRead, MalformedFilesGiveNullAndNameLineAndColumn) {
    const std::string mm = "%%MatrixMarket matrix coordinate real general\n";
    // Lines and columns count from 1. A bad token is reported where it starts, so 2.5x in "0 1
    // 2.5x" is at column 5; a missing one just past the text, so "0" gives column 2. A missing
    // line is reported at column 1 of the line after the last, even if that last line has no
    // newline. One comma separates, so in "0 1,,2" the second is the error. Identifier 2147483647
    // is refused since it would need 2147483648 vertices, a count the DIMACS case refuses as well.
    const std::vector<Bad> cases = {
        {Format::edge_list, "0 1\n0 x\n", "line 2, column 3: expected a vertex identifier"},
        {Format::edge_list, "0 1\n-1 2\n", "line 2, column 1: expected a vertex identifier"},
        {Format::edge_list, "2147483647 0\n", "line 1, column 1: expected a vertex identifier"},
        {Format::edge_list, "99999999999999999999999 0\n", "line 1, column 1: expected a vertex"},
        {Format::edge_list, "0\n", "line 1, column 2: expected a vertex identifier"},
        {Format::edge_list, "0 1 nan\n", "line 1, column 5: expected a finite number"},
        {Format::edge_list, "0 1 inf\n", "line 1, column 5: expected a finite number"},
        {Format::edge_list, "0 1 1e999\n", "line 1, column 5: expected a finite number"},
        {Format::edge_list, "0 1 2 3\n", "line 1, column 7: expected the end of the line"},
        {Format::edge_list, "0 1 2.5x\n", "line 1, column 5: expected a finite number"},
        {Format::edge_list, "0 1,,2\n", "line 1, column 5: expected a finite number"},
        {Format::edge_list, "01x 2\n", "line 1, column 3: expected a separator"},
        {Format::dimacs, "a 1 2 3\n", "line 1, column 1: expected the problem line first"},
        {Format::dimacs, "p sp 2 1\na 1 3 1\n", "line 2, column 5: expected a head from 1"},
        {Format::dimacs, "p sp 2 1\na 0 1 1\n", "line 2, column 3: expected a tail from 1"},
        {Format::dimacs, "p sp 2 1\na 1 2 1\na 2 1 1\n", "line 3, column 1: expected no more arc"},
        {Format::dimacs, "p sp 2 2\na 1 2 1", "line 3, column 1: expected as many arc lines"},
        {Format::dimacs, "p sp 2 0\nn 1 s\n", "line 2, column 1: expected no node line"},
        {Format::dimacs, "p max 2 0\nn 1 s\nn 2 s\n", "line 3, column 5: expected one source"},
        {Format::dimacs, "p max 2 0\nn 1 s\n", "line 3, column 1: expected the sink line"},
        {Format::dimacs, "p xx 2 0\n", "line 1, column 3: expected the problem kind"},
        {Format::dimacs, "p sp -1 0\n", "line 1, column 6: expected a vertex count"},
        {Format::dimacs, "p sp 2147483648 0\n", "line 1, column 6: expected a vertex count"},
        {Format::dimacs, "p sp 2 0\np sp 2 0\n", "line 2, column 2: expected a single problem"},
        {Format::dimacs, "x\n", "line 1, column 1: expected a line of type c, p, n or a"},
        {Format::dimacs, "", "line 1, column 1: expected the problem line"},
        {Format::matrix_market, "%%MatrixMarket matrix array real general\n",
         "line 1, column 23: expected the format \"coordinate\""},
        {Format::matrix_market, "%%MatrixMarket matrix coordinate complex general\n",
         "line 1, column 34: expected the field"},
        {Format::matrix_market, "%%MatrixMarket matrix coordinate real hermitian\n",
         "line 1, column 39: expected the symmetry"},
        {Format::matrix_market, "3 3 1\n", "line 1, column 1: expected the banner"},
        {Format::matrix_market, mm + "2 2 1\n3 1 1\n", "line 3, column 1: expected a row index"},
        {Format::matrix_market, mm + "2 2 1\n1 1\n", "line 3, column 4: expected a finite number"},
        {Format::matrix_market, mm + "2 2 2\n1 1 1\n",
         "line 4, column 1: expected as many entries"},
        {Format::matrix_market, mm + "2 2 0\n1 1 1\n",
         "line 3, column 1: expected no more entries"},
        {Format::matrix_market,
         "%%MatrixMarket matrix coordinate integer general\n2 2 1\n1 1 1.5\n",
         "line 3, column 5: expected an integer value"},
        {Format::matrix_market, "%%MatrixMarket matrix coordinate real symmetric\n2 3 0\n",
         "line 2, column 6: expected a square size"},
        {Format::matrix_market, mm, "line 2, column 1: expected the size line"},
    };
    for (graph_implementation_t store : stores())
        for (const Bad &c : cases) {
            SCOPED_TRACE(c.text);
            // Counted before the read, so that a partly built graph left behind would show at the
            // end of the case.
            const long live = vt::library_live_blocks();
            graph_t g;
            std::string log;
            {
                // The capture lasts only for this block, so its text is copied into log before the
                // block ends.
                vt::LogCapture capture;
                vardelo_errno = NOT_EXCEPTION;
                g = read(c.format, c.text, store);
                log = capture.text();
            }
            EXPECT_EQ(g, nullptr);
            EXPECT_EQ(vardelo_errno, INVALID_INPUT);
            EXPECT_NE(log.find("[graph read] " + c.message), std::string::npos) << log;
            const std::string reader = c.format == Format::edge_list ? "graph_read_edge_list"
                                       : c.format == Format::dimacs  ? "graph_read_dimacs"
                                                                     : "graph_read_matrix_market";
            // rfind with position 0 can match only at the start, so this tests for a prefix: the
            // stored error must open with the name of the reader that was called, while the log
            // line has a common tag instead.
            EXPECT_EQ(std::string(vardelo_last_error()).rfind(reader + ": " + c.message, 0), 0u)
                << vardelo_last_error();
            vt::graph::expect_live_blocks(live);
        }
}

TEST(GraphRead, LongLinesAndStreamFailures) {
    // The comment is far longer than a usual line buffer and stands both before and after the only
    // edge, so the reader must take lines of any length and carry on correctly after one.
    const std::string comment = "# " + std::string(200000, 'x') + "\n";
    graph_t g =
        read(Format::edge_list, comment + "0 1\n" + comment, graph_list_get_implementation());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(arcs_of(g), (Arcs{{0, 1, 1.0}}));
    graph_delete(g);
    // Reading from a write-only stream fails. An empty edge list is valid and gives an empty
    // graph, so a failed read must be told apart from the end of the file.
    FILE *write_only = fopen("/dev/null", "w");
    vardelo_errno = NOT_EXCEPTION;
    EXPECT_EQ(graph_read_edge_list(write_only, graph_list_get_implementation(), 0), nullptr);
    EXPECT_EQ(vardelo_errno, INVALID_INPUT);
    fclose(write_only);
    FILE *in = input("0 1\n");
    // 2 is not an accepted flag, and the call is refused even though the stream is good.
    EXPECT_EQ(graph_read_edge_list(in, graph_list_get_implementation(), 2), nullptr);
    EXPECT_EQ(vardelo_errno, INVALID_INPUT);
    EXPECT_EQ(graph_read_edge_list(nullptr, graph_list_get_implementation(), 0), nullptr);
    EXPECT_EQ(vardelo_errno, NULL_POINTER);
    // The stream is valid here, so the null store alone must cause the error.
    EXPECT_EQ(graph_read_dimacs(in, nullptr, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(vardelo_errno, NULL_POINTER);
    fclose(in);
}

// Random costs that exercise the shortest round-trip digits.
Arcs random_graph_arcs(std::mt19937 &rng, uint32_t n, int count) {
    // The map keeps one cost for each ordered pair, so the result may hold fewer than count arcs,
    // and they come out sorted by pair.
    std::uniform_int_distribution<uint32_t> vertex(0, n - 1);
    std::uniform_real_distribution<double> real(-1000.0, 1000.0);
    std::map<std::pair<uint32_t, uint32_t>, double> chosen;
    for (int k = 0; k < count; ++k) {
        // Three kinds in turn: whole numbers (k = 3 gives 3), arbitrary reals of either sign, and
        // products such as 0.1 * 17, which is 1.7000000000000002 and reads back wrongly if digits
        // are dropped.
        const double cost = k % 3 == 0 ? double(k % 100) : k % 3 == 1 ? real(rng) : 0.1 * k;
        chosen[{vertex(rng), vertex(rng)}] = cost;
    }
    Arcs arcs;
    for (auto &[pair, cost] : chosen) arcs.emplace_back(pair.first, pair.second, cost);
    return arcs;
}

TEST(GraphWrite, EveryWriterReadsBackTheSameGraph) {
    // The fixed seed repeats the same graphs on each run; the generator is not restarted between
    // stores, so each store gets a graph of its own.
    std::mt19937 rng(24);
    for (graph_implementation_t store : stores()) {
        const uint32_t n = 40;
        Arcs arcs = random_graph_arcs(rng, n, 300);
        // Needed for the edge list alone, as the other two formats write the vertex count.
        arcs.emplace_back(n - 1, n - 1, 2.0);  // the highest identifier keeps the size
        graph_t g = graph_new(n, store, nullptr, nullptr);
        for (uint32_t i = 0; i < n; ++i) graph_add_vertex(g, nullptr, nullptr);
        for (auto &[u, v, c] : arcs) graph_add_edge(g, u, v, c, nullptr, nullptr);
        // Taken from the graph rather than from arcs, which may hold 39 - 39 twice if the random
        // part drew it as well.
        const Arcs expected = arcs_of(g);
        const std::string edge_list = written([&](FILE *f) { return graph_write_edge_list(g, f); });
        const std::string dimacs =
            written([&](FILE *f) { return graph_write_dimacs(g, f, gt::kNone, gt::kNone); });
        const std::string flow = written([&](FILE *f) { return graph_write_dimacs(g, f, 3, 5); });
        const std::string market =
            written([&](FILE *f) { return graph_write_matrix_market(g, f); });
        // Twelve characters are "p sp 40 ", a count of three digits and the newline, so the graph
        // must keep between 100 and 999 edges.
        EXPECT_EQ(dimacs.substr(0, 12), "p sp 40 " + std::to_string(expected.size()) + "\n");
        // Source 3 and sink 5 are written counting from 1, as 4 and 6.
        EXPECT_NE(flow.find("n 4 s\nn 6 t\n"), std::string::npos);
        uint32_t source = 0, sink = 0;
        // The order matters: the plain DIMACS file sets source and sink to kNone, the flow file
        // after it sets them to 3 and 5, and the Matrix Market read leaves them alone, so the
        // checks after the loop see the flow file's values.
        for (auto [format, text] :
             {std::pair{Format::edge_list, edge_list}, std::pair{Format::dimacs, dimacs},
              std::pair{Format::dimacs, flow}, std::pair{Format::matrix_market, market}}) {
            graph_t back = read(format, text, store, 0, &source, &sink);
            ASSERT_NE(back, nullptr) << text;
            EXPECT_EQ(graph_get_size(back), n);
            EXPECT_EQ(arcs_of(back), expected);
            graph_delete(back);
        }
        EXPECT_EQ(source, 3u);
        EXPECT_EQ(sink, 5u);
        vardelo_errno = NOT_EXCEPTION;
        // Source and sink must be given together and must differ: one without the other is
        // refused, and so is 3 for both.
        EXPECT_EQ(graph_write_dimacs(g, stdout, 3, gt::kNone), -1);
        EXPECT_EQ(vardelo_errno, INVALID_INPUT);
        EXPECT_EQ(graph_write_dimacs(g, stdout, 3, 3), -1);
        EXPECT_EQ(graph_write_edge_list(g, nullptr), -1);
        EXPECT_EQ(vardelo_errno, NULL_POINTER);
        graph_delete(g);
    }
}

TEST(GraphWrite, UndirectedDotShowsEachSymmetricPairOnce) {
    for (graph_implementation_t store : stores()) {
        // Four slots but only three vertices are added, so the output must not show a v3.
        graph_t g = graph_new(4, store, nullptr, nullptr);
        graph_add_vertex(g, "a", nullptr);
        graph_add_vertex(g, nullptr, nullptr);
        graph_add_vertex(g, "c\"", nullptr);
        graph_add_edge(g, 0, 1, 2.0, "road", nullptr);
        // The partner of the road above with the same cost: the two are drawn as one line, which
        // keeps the label of 0 to 1, and "back" does not appear.
        graph_add_edge(g, 1, 0, 2.0, "back", nullptr);
        graph_add_edge(g, 2, 1, 1.5, nullptr, nullptr);  // no partner: shown as it is
        graph_add_edge(g, 2, 2, 3.0, nullptr, nullptr);
        const std::string text = written(
            [&](FILE *f) { return graph_write_dot_undirected(g, f, nullptr, nullptr, nullptr); });
        // A vertex without a label shows its identifier, a quote inside a label is escaped, and an
        // edge without a label shows its cost alone.
        EXPECT_EQ(text,
                  "graph G {\n"
                  "  v0 [label=\"a\"];\n"
                  "  v1 [label=\"1\"];\n"
                  "  v2 [label=\"c\\\"\"];\n"
                  "  v0 -- v1 [label=\"road 2\"];\n"
                  "  v2 -- v1 [label=\"1.5\"];\n"
                  "  v2 -- v2 [label=\"3\"];\n"
                  "}\n");
        EXPECT_EQ(graph_write_dot_undirected(nullptr, stdout, nullptr, nullptr, nullptr), -1);
        graph_delete(g);
    }
}

TEST(GraphRead, AllocationFailureLeaksNothingAndGivesNull) {
    VT_REQUIRE_INJECTOR();
    std::string edge_list;
    // 97 and 89 share no factor, so the 4200 pairs are all different and the reader has to hold
    // that many edges; the highest identifier is 96.
    for (int k = 0; k < 4200; ++k)
        edge_list += std::to_string(k % 97) + " " + std::to_string(k * 7 % 89) + " 1.5\n";
    std::string market = "%%MatrixMarket matrix coordinate real symmetric\n30 30 40\n";
    // Exactly the 40 entries the size line promises, shifted to count from 1. Both indices repeat
    // after 30, so the last ten entries name pairs already given.
    for (int k = 0; k < 40; ++k)
        market += std::to_string(k % 30 + 1) + " " + std::to_string(k * 7 % 30 + 1) + " 2\n";
    for (graph_implementation_t store : stores())
        for (const auto &[format_, text_] :
             {std::pair{Format::edge_list, edge_list}, std::pair{Format::matrix_market, market}}) {
            // plain copies: a lambda cannot capture structured bindings before clang 16
            const Format format = format_;
            const std::string &text = text_;
            // The body runs repeatedly, each time with another allocation made to fail. Everything
            // it needs is therefore set up anew inside it, including the count of live blocks.
            const int failures = vt::for_each_allocation_failure([&](int) {
                const long live = vt::library_live_blocks();
                vardelo_errno = NOT_EXCEPTION;
                graph_t g = read(format, text, store);
                // Only a run in which a failure really struck must give null; otherwise the read
                // must succeed, and its graph is deleted here.
                if (vt::injected_failure_happened()) {
                    EXPECT_EQ(g, nullptr);
                    EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
                    // The error must name the reader that was called, not some inner function
                    // where the allocation failed.
                    EXPECT_EQ(std::string(vardelo_last_error()).rfind("graph_read_", 0), 0u)
                        << vardelo_last_error();
                    EXPECT_EQ(vt::library_live_blocks(), live);
                } else {
                    ASSERT_NE(g, nullptr);
                    graph_delete(g);
                }
            });
            // Guards against a test that passes because the injector hardly reached the reader's
            // allocations.
            EXPECT_GT(failures, 3);
        }
}

}  // namespace
