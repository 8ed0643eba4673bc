// Files NetworkX wrote (tests/networkx_fixtures.py, run by CTest before this test) read with
// the library's readers on both stores, and what NetworkX computed on them compared with the
// library's Dijkstra, strongly connected components, Prim, Kruskal and maximum flow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <vardelo/graph_io.h>

#include "graph_algorithms_support.h"
#include "support.h"

namespace {

// Relative agreement: NetworkX adds real weights in another order.
void expect_close(double got, double want, const std::string &what) {
    // The bound is 1e-9 for values up to 1 and grows with larger ones: 2000 allows 2e-6. Both
    // values must be finite, since infinity minus infinity is NaN and fails the comparison;
    // unreachable vertices are therefore compared separately.
    EXPECT_LE(std::fabs(got - want), 1e-9 * std::max(1.0, std::fabs(want))) << what;
}

// Holds one graph at a time: read() replaces it, and each check works on the graph read last.
// store and directory must be set before the first read. Each check takes its arguments and
// expected results from the rest of its manifest line.
struct Reader {
    graph_implementation_t store = nullptr;
    std::string directory;
    graph_t graph = nullptr;
    uint32_t source = gt::kNone, sink = gt::kNone;
    std::string file;

    ~Reader() { release(); }
    // The pointer is cleared so that a later read or the destructor does not delete the same graph
    // again.
    void release() {
        if (graph != nullptr) graph_delete(graph);
        graph = nullptr;
    }

    // The ASSERT macros only leave this method, so the caller has to look for a fatal failure
    // before it goes on. An unknown format leaves graph null and fails at the last check.
    void read(const std::string &format, int32_t flags, const std::string &name) {
        release();
        file = name;
        FILE *in = fopen((directory + "/" + name).c_str(), "r");
        ASSERT_NE(in, nullptr) << name;
        if (format == "edgelist") graph = graph_read_edge_list(in, store, flags);
        if (format == "dimacs") graph = graph_read_dimacs(in, store, flags, &source, &sink);
        if (format == "mm") graph = graph_read_matrix_market(in, store, flags);
        fclose(in);
        ASSERT_NE(graph, nullptr) << name;
    }

    // The line holds the start, a count, then that many pairs of vertex and distance: "0 2 0 0 3
    // 1.5" says that from 0 only 0 and 3 are reached, at 0 and 1.5.
    void dijkstra(std::istringstream &line) {
        uint32_t from, count;
        line >> from >> count;
        const uint32_t n = graph_get_size(graph);
        gt::OneSource result(n);
        graph_dijkstra(graph, from, result.distances, result.parents);
        std::vector<bool> reached(n, false);
        for (uint32_t k = 0; k < count; ++k) {
            uint32_t v;
            double d;
            line >> v >> d;
            // Checked before v is used as an index into reached and the distances.
            ASSERT_LT(v, n);
            reached[v] = true;
            expect_close(result.values[v], d, file + ": distance to " + std::to_string(v));
        }
        // A vertex the line leaves out is one NetworkX did not reach, so its distance must still
        // be infinite.
        for (uint32_t v = 0; v < n; ++v)
            if (!reached[v]) {
                EXPECT_EQ(result.values[v], gt::kInf) << file << ": vertex " << v;
            }
    }

    // The line gives the number of components, then each one's size and members: "2 1 4 2 0 3"
    // means {4} and {0, 3}.
    void scc(std::istringstream &line) {
        size_t count;
        line >> count;
        std::vector<std::vector<uint32_t>> expected(count);
        for (auto &part : expected) {
            size_t size;
            line >> size;
            part.resize(size);
            for (auto &v : part) line >> v;
        }
        graph_reset_vertices(graph);
        linked_list_t parts = linked_list_new();
        graph_strongly_connected_components(graph, parts);
        auto got = gt::take_groups(parts);
        // The library's order depends on its walk, so members and then components are sorted. The
        // expected side is compared as read, so the manifest must list it in that same sorted
        // order.
        for (auto &part : got) std::sort(part.begin(), part.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected) << file;
    }

    // Prim and Kruskal may choose different trees when costs are equal, so only the total weight
    // is compared.
    void mst(std::istringstream &line) {
        double weight;
        line >> weight;
        linked_list_t tree = linked_list_new();
        expect_close(graph_prim(graph, 0, tree), weight, file + ": Prim");
        gt::take_pairs(tree);
        linked_list_t joined = nullptr;
        expect_close(graph_kruskal(graph, 0, &joined), weight, file + ": Kruskal");
        if (joined != nullptr) linked_list_delete(joined);
    }

    void maxflow(std::istringstream &line) {
        uint32_t s, t;
        double value;
        line >> s >> t >> value;
        // source and sink were filled when the DIMACS file was read; this shows that its node
        // lines came through as zero-based identifiers.
        EXPECT_EQ(source, s) << file;
        EXPECT_EQ(sink, t) << file;
        // Compared exactly, unlike the distances and tree weights.
        EXPECT_EQ(graph_max_flow(graph, s, t, nullptr, nullptr), value) << file;
    }
};

TEST(GraphFilesFromNetworkX, ReadAndComputeAsNetworkXDoes) {
    const char *directory = std::getenv("VARDELO_NETWORKX_FIXTURES");
    // A null pointer must not reach std::string, so an unset variable becomes an empty path here
    // and is tested just below.
    std::ifstream manifest(std::string(directory != nullptr ? directory : "") + "/manifest.txt");
    if (directory == nullptr || !manifest)
        GTEST_SKIP() << "the NetworkX fixtures were not written (python3 with NetworkX, Debian "
                        "python3-networkx, writes them before this test)";
    std::vector<std::string> lines;
    // The lines are kept because the whole manifest is replayed once for each store.
    for (std::string text; std::getline(manifest, text);) lines.push_back(text);
    int checks = 0;
    for (graph_implementation_t store :
         {graph_matrix_get_implementation(), graph_list_get_implementation()}) {
        Reader reader;
        reader.store = store;
        reader.directory = directory;
        for (const std::string &text : lines) {
            std::istringstream line(text);
            std::string what;
            line >> what;
            if (what == "read") {
                std::string format, name;
                int32_t flags;
                line >> format >> flags >> name;
                reader.read(format, flags, name);
                // The checks that follow would run on a null graph, so the whole test ends here.
                if (HasFatalFailure()) return;
                continue;
            }
            ++checks;
            if (what == "dijkstra") reader.dijkstra(line);
            if (what == "scc") reader.scc(line);
            if (what == "mst") reader.mst(line);
            if (what == "maxflow") reader.maxflow(line);
        }
    }
    // The count runs over both stores together and keeps an almost empty manifest from passing
    // unnoticed.
    EXPECT_GT(checks, 50);
}

}  // namespace
