// Vertex: a plain record with one accessor pair per field. The graph creates and destroys
// vertices for its callers; a vertex never owns its label or key.
#include "vertex.h"

#include <cstddef>
#include <cstdio>

#include "internal/check.h"
#include "internal/memory.h"
#include "internal/rewrites.h"

// Stores one graph vertex as a flat record and exposes its fields to C callers through getters and
// setters generated by a macro. Creation fills in the fields, the accessors then read or write one
// field at a time, and deletion releases the record alone. The assertions fix each field's offset
// and the total size, so a layout change fails at compile time.
static_assert(offsetof(_vertex_t, label) == 0);
static_assert(offsetof(_vertex_t, cost) == 8);
static_assert(offsetof(_vertex_t, identifier) == 16);
static_assert(offsetof(_vertex_t, key) == 24);
static_assert(offsetof(_vertex_t, color) == 32);
static_assert(offsetof(_vertex_t, visited) == 33);
// The two one-byte fields end at offset 34, and two bytes of padding bring this one to a multiple
// of four.
static_assert(offsetof(_vertex_t, parent_identifier) == 36);
static_assert(offsetof(_vertex_t, time_start) == 40);
static_assert(offsetof(_vertex_t, time_stop) == 44);
static_assert(sizeof(_vertex_t) == 48);

namespace {

constexpr const char kModule[] = "src/vertex";
// Marks a vertex without a parent and is also what the uint32_t getters return for a null handle,
// so a vertex given this identifier could not be told from a refusal by value alone.
constexpr uint32_t kNone = UINT32_MAX;

}  // namespace

// One getter and one setter per field; a null handle is refused with NULL_POINTER. Setting
// the identifier counts as an identity rewrite (internal/rewrites.h).
#define VD_VERTEX_ACCESSORS(type, field, neutral)                                       \
    VARDELO_API type vertex_get_##field(vertex_t vertex) {                              \
        VD_REFUSE_IF(vertex == nullptr, NULL_POINTER, neutral);                         \
        return vertex->field;                                                           \
    }                                                                                   \
    VARDELO_API void vertex_set_##field(vertex_t vertex, type field) {                  \
        VD_REFUSE_IF(vertex == nullptr, NULL_POINTER);                                  \
        if constexpr (offsetof(_vertex_t, field) == offsetof(_vertex_t, identifier))    \
            vardelo::detail::note_rewrite();                                            \
        vertex->field = field;                                                          \
    }

extern "C" {

// Label and key are kept as the pointers passed in, so both must outlive their use through the
// vertex. A new vertex is WHITE, unvisited and without a parent, with its cost and both times at
// 0.
VARDELO_API vertex_t vertex_new(const char *label, uint32_t identifier, void *key) {
    auto *vertex = vardelo::detail::new_record<_vertex_t>();
    if (vertex == nullptr) return nullptr;
    *vertex = _vertex_t{label, 0.0, identifier, key, WHITE, 0, kNone, 0, 0};
    return vertex;
}

VARDELO_API void vertex_delete(vertex_t vertex) {
    VD_REFUSE_IF(vertex == nullptr, NULL_POINTER);
    _delete(vertex);
}

// The last argument is the getter's answer for a null handle. The offset comparison is settled at
// compile time, so only vertex_set_identifier calls note_rewrite, and it does so before the field
// changes.
VD_VERTEX_ACCESSORS(const char *, label, nullptr)
VD_VERTEX_ACCESSORS(double, cost, 0.0)
VD_VERTEX_ACCESSORS(uint32_t, identifier, kNone)
VD_VERTEX_ACCESSORS(void *, key, nullptr)
VD_VERTEX_ACCESSORS(int8_t, color, -1)
VD_VERTEX_ACCESSORS(int8_t, visited, -1)
VD_VERTEX_ACCESSORS(uint32_t, parent_identifier, kNone)
VD_VERTEX_ACCESSORS(uint32_t, time_start, kNone)
VD_VERTEX_ACCESSORS(uint32_t, time_stop, kNone)

VARDELO_API void vertex_debug(vertex_t vertex, void *stream) {
    VD_REFUSE_IF(vertex == nullptr, NULL_POINTER);
    VD_REFUSE_IF(stream == nullptr, NULL_POINTER);
    // The stream must really be a FILE *, since the cast cannot check it, and the label is read as
    // a terminated string. The one-byte fields are widened to int to match %d.
    std::fprintf(static_cast<FILE *>(stream),
                 "id %u, label %s, cost %lf, key %p, color %d, visited %d, parent %u, time start "
                 "%u, time stop %u\n",
                 vertex->identifier, vertex->label, vertex->cost, vertex->key, int{vertex->color},
                 int{vertex->visited}, vertex->parent_identifier, vertex->time_start,
                 vertex->time_stop);
}

}  // extern "C"
