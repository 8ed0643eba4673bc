// Edge: a plain record linking two vertices, with one accessor pair per field. An edge never
// owns its vertices, its label or its key.
#include "edge.h"

#include <cfloat>
#include <cstddef>
#include <cstdio>

#include "internal/check.h"
#include "internal/memory.h"
#include "internal/rewrites.h"

static_assert(offsetof(_edge_t, vertex1) == 0);
static_assert(offsetof(_edge_t, vertex2) == 8);
static_assert(offsetof(_edge_t, cost) == 16);
static_assert(offsetof(_edge_t, label) == 24);
static_assert(offsetof(_edge_t, type) == 32);
static_assert(offsetof(_edge_t, key) == 40);
static_assert(sizeof(_edge_t) == 48);

namespace {

constexpr const char kModule[] = "src/edge";

}  // namespace

std::atomic<uint64_t> vardelo::detail::identity_rewrites{1};

// One getter and one setter per field; a null handle is refused with NULL_POINTER. A setter of
// an end counts as an identity rewrite (internal/rewrites.h).
#define VD_EDGE_ACCESSORS(type, name, field, neutral)                           \
    VARDELO_API type edge_get_##name(edge_t edge) {                             \
        VD_REFUSE_IF(edge == nullptr, NULL_POINTER, neutral);                   \
        return edge->field;                                                     \
    }                                                                           \
    VARDELO_API void edge_set_##name(edge_t edge, type value) {                 \
        VD_REFUSE_IF(edge == nullptr, NULL_POINTER);                            \
        if constexpr (offsetof(_edge_t, field) < 16) vardelo::detail::note_rewrite(); \
        edge->field = value;                                                    \
    }

extern "C" {

VARDELO_API edge_t edge_new(vertex_t vertex1, vertex_t vertex2, double cost, const char *label,
                            void *key) {
    auto *edge = vardelo::detail::new_record<_edge_t>();
    if (edge == nullptr) return nullptr;
    *edge = _edge_t{vertex1, vertex2, cost, label, 0, key};
    return edge;
}

VARDELO_API void edge_delete(edge_t edge) {
    VD_REFUSE_IF(edge == nullptr, NULL_POINTER);
    _delete(edge);
}

VARDELO_API void edge_switch_vertices(edge_t edge) {
    VD_REFUSE_IF(edge == nullptr, NULL_POINTER);
    vardelo::detail::note_rewrite();
    vertex_t first = edge->vertex1;
    edge->vertex1 = edge->vertex2;
    edge->vertex2 = first;
}

VARDELO_API vertex_t edge_complementary_vertex(edge_t edge, vertex_t vertex) {
    VD_REFUSE_IF(edge == nullptr, NULL_POINTER, nullptr);
    if (vertex == edge->vertex1) return edge->vertex2;
    if (vertex == edge->vertex2) return edge->vertex1;
    return nullptr;
}

VD_EDGE_ACCESSORS(vertex_t, vertex1, vertex1, nullptr)
VD_EDGE_ACCESSORS(vertex_t, vertex2, vertex2, nullptr)
VD_EDGE_ACCESSORS(double, cost, cost, DBL_MAX)
VD_EDGE_ACCESSORS(const char *, label, label, nullptr)
VD_EDGE_ACCESSORS(int8_t, type, type, -1)
VD_EDGE_ACCESSORS(void *, key, key, nullptr)

VARDELO_API void edge_debug(edge_t edge, void *stream) {
    VD_REFUSE_IF(edge == nullptr, NULL_POINTER);
    VD_REFUSE_IF(stream == nullptr, NULL_POINTER);
    // The far end is read first; a null end reports through the vertex module.
    const uint32_t second = vertex_get_identifier(edge->vertex2);
    const uint32_t first = vertex_get_identifier(edge->vertex1);
    std::fprintf(static_cast<FILE *>(stream),
                 "vertex1 %u, vertex2 %u, label %s, cost %lf, type %d, key %p\n", first, second,
                 edge->label, edge->cost, int{edge->type}, edge->key);
}

}  // extern "C"
