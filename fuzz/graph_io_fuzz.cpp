// Feeds the graph-file readers arbitrary text: edge lists, DIMACS and Matrix Market files over
// both library stores, with and without the undirected flag. A refused file must give null with
// INVALID_INPUT (or MEMORY_ALLOCATION) and leak nothing; a graph read is written back with the
// same format's writer and read again, which must give the same vertex count (edge lists: at
// most it) and the same edges with the same costs. Maximum-flow files also run graph_max_flow,
// whose value must not depend on whether the flows are visited.
//
// The first byte: bit 0 attaches a log, bits 1-2 choose the format, bit 3 the store, bit 4 the
// undirected flag. Files naming an identifier or count from 512 to 2^31 are skipped: they are
// valid and would only make the fuzzer build (and trace) adjacency matrices of 512^2 cells and
// more.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include <vardelo/graph.h>
#include <vardelo/graph_algorithms.h>
#include <vardelo/graph_io.h>
#include <vardelo/graph_list.h>
#include <vardelo/graph_matrix.h>

#include "fuzz_support.h"

using namespace fz;

namespace {

using Arcs = std::vector<std::tuple<uint32_t, uint32_t, double>>;

void collect(edge_t e, void *context) {
    static_cast<Arcs *>(context)->emplace_back(e->vertex1->identifier, e->vertex2->identifier,
                                               e->cost);
}

Arcs arcs_of(graph_t g) {
    Arcs arcs;
    graph_iterate_edges(g, collect, &arcs);
    std::sort(arcs.begin(), arcs.end());
    return arcs;
}

// True when a whole integer word of the text lies in [512, 2^31).
bool names_a_large_graph(const std::string &text) {
    for (size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9' ||
            (i > 0 && strchr(" \t\r\v\f,\n", text[i - 1]) == nullptr)) {
            ++i;
            continue;
        }
        size_t j = i;
        unsigned long long v = 0;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            if (v < (1ull << 40)) v = v * 10 + unsigned(text[j] - '0');
            ++j;
        }
        if (v >= 512 && v < (1ull << 31)) return true;
        i = j;
    }
    return false;
}

graph_t read(int format, const std::string &text, graph_implementation_t store, int32_t flags,
             uint32_t *source, uint32_t *sink) {
    FILE *in = text.empty() ? fopen("/dev/null", "r")
                            : fmemopen(const_cast<char *>(text.data()), text.size(), "r");
    graph_t g = nullptr;
    if (format == 0) g = graph_read_edge_list(in, store, flags);
    if (format == 1) g = graph_read_dimacs(in, store, flags, source, sink);
    if (format == 2) g = graph_read_matrix_market(in, store, flags);
    fclose(in);
    return g;
}

std::string write(int format, graph_t g, uint32_t source, uint32_t sink) {
    char *buffer = nullptr;
    size_t length = 0;
    FILE *out = open_memstream(&buffer, &length);
    int32_t result = -1;
    if (format == 0) result = graph_write_edge_list(g, out);
    if (format == 1) result = graph_write_dimacs(g, out, source, sink);
    if (format == 2) result = graph_write_matrix_market(g, out);
    fclose(out);
    FZ_CHECK(result == 0);
    std::string text(buffer, length);
    free(buffer);
    return text;
}

void count_flow(edge_t, double flow, void *context) {
    FZ_CHECK(flow > 0.0);
    ++*static_cast<long *>(context);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    if (names_a_large_graph(text)) return 0;
    Log log(flags & 1);
    const int format = (flags >> 1) & 3;
    if (format == 3) return 0;
    graph_implementation_t store =
        (flags & 8) != 0 ? graph_list_get_implementation() : graph_matrix_get_implementation();
    const int32_t read_flags = (flags & 16) != 0 ? VARDELO_GRAPH_UNDIRECTED : 0;
    uint32_t source = 12345, sink = 12345;
    vardelo_errno = NOT_EXCEPTION;
    graph_t g = read(format, text, store, read_flags, &source, &sink);
    if (g == nullptr) {
        FZ_CHECK(vardelo_errno == INVALID_INPUT || vardelo_errno == MEMORY_ALLOCATION);
        FZ_CHECK(source == 12345 && sink == 12345);
        return 0;
    }
    const Arcs arcs = arcs_of(g);
    for (auto &[u, v, c] : arcs) {
        FZ_CHECK(u < g->size && v < g->size);
        FZ_CHECK(c - c == 0.0);
    }
    if (format != 1) source = sink = UINT32_MAX;
    const std::string again = write(format, g, source, sink);
    uint32_t source2 = 0, sink2 = 0;
    graph_t back = read(format, again, store, 0, &source2, &sink2);
    FZ_CHECK(back != nullptr);
    FZ_CHECK(format == 0 ? back->size <= g->size : back->size == g->size);
    FZ_CHECK(arcs_of(back) == arcs);
    if (format == 1) FZ_CHECK(source2 == source && sink2 == sink);
    graph_delete(back);
    if (format == 1 && source != UINT32_MAX) {
        const double value = graph_max_flow(g, source, sink, nullptr, nullptr);
        long visited = 0;
        const double again_value = graph_max_flow(g, source, sink, count_flow, &visited);
        FZ_CHECK(value == again_value);
        const bool negative =
            std::any_of(arcs.begin(), arcs.end(), [](auto &a) { return std::get<2>(a) < 0.0; });
        FZ_CHECK(negative ? value == -1.0 : value >= 0.0);
    }
    graph_delete(g);
    return 0;
}
