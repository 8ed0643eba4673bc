// Stack: a thin LIFO layer over a vector whose last slot is the top. Growth, bounds and their
// reports are the vector's; the stack adds its own refusals of a null handle and an empty pop.
#include "stack.h"

#include <cstddef>

#include "internal/check.h"
#include "internal/memory.h"

static_assert(offsetof(_stack_t, data) == 0);
static_assert(sizeof(_stack_t) == sizeof(void *));

namespace {
constexpr const char kModule[] = "src/stack";
}

extern "C" {

VARDELO_API vardelo_stack_t stack_new(int32_t capacity) {
    VD_REFUSE_IF(capacity <= 0, INVALID_INPUT, nullptr);
    auto *s = vardelo::detail::new_record<_stack_t>();
    VD_REFUSE_IF(s == nullptr, NULL_POINTER, nullptr);
    s->data = vector_new(capacity);
    if (s->data == nullptr) {
        _delete(s);
        return nullptr;
    }
    return s;
}

VARDELO_API void stack_delete(vardelo_stack_t s) {
    VD_REFUSE_IF(s == nullptr, NULL_POINTER);
    vector_delete(s->data);
    _delete(s);
}

// A push with room left is stored directly; growth, bounds and their reports are the vector's.
VARDELO_API void stack_push(vardelo_stack_t s, void *x) {
    VD_REFUSE_IF(s == nullptr, NULL_POINTER);
    vector_t v = s->data;
    if (v->size < v->capacity) {
        v->data[v->size++] = x;
        return;
    }
    vector_push_back(v, x);
}

// Lowering the size by one, as vector_set_size would: the vacated slot is nulled.
VARDELO_API void stack_pop(vardelo_stack_t s) {
    VD_REFUSE_IF(s == nullptr, NULL_POINTER);
    VD_REFUSE_IF(s->data->size == 0, EMPTY);
    vector_t v = s->data;
    v->data[--v->size] = nullptr;
}

VARDELO_API void *stack_top(vardelo_stack_t s) {
    VD_REFUSE_IF(s == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(s->data->size == 0, EMPTY, nullptr);
    return s->data->data[s->data->size - 1];
}

VARDELO_API int32_t stack_is_empty(vardelo_stack_t s) {
    VD_REFUSE_IF(s == nullptr, NULL_POINTER, -1);
    return s->data->size == 0;
}

VARDELO_API int32_t stack_is_full(vardelo_stack_t s) {
    VD_REFUSE_IF(s == nullptr, NULL_POINTER, -1);
    return s->data->size == s->data->capacity;
}

VARDELO_API int32_t stack_get_size(vardelo_stack_t s) {
    VD_REFUSE_IF(s == nullptr, NULL_POINTER, -1);
    return s->data->size;
}

VARDELO_API int32_t stack_get_capacity(vardelo_stack_t s) {
    VD_REFUSE_IF(s == nullptr, NULL_POINTER, -1);
    return s->data->capacity;
}

VARDELO_API int32_t stack_get_capacity_increment(vardelo_stack_t s) {
    VD_REFUSE_IF(s == nullptr, NULL_POINTER, -1);
    return s->data->capacity_increment;
}

VARDELO_API void stack_set_capacity_increment(vardelo_stack_t s, int32_t capacity_increment) {
    VD_REFUSE_IF(s == nullptr, NULL_POINTER);
    vector_set_capacity_increment(s->data, capacity_increment);
}

// A null handle is refused like everywhere else in the stack, never dereferenced.
VARDELO_API void *stack_get_internal_representation(vardelo_stack_t s) {
    VD_REFUSE_IF(s == nullptr, NULL_POINTER, nullptr);
    return s->data;
}

VARDELO_API void stack_iterate(vardelo_stack_t s, vardelo_key_handler_fn key_handler, void *context,
                               int32_t order) {
    VD_REFUSE_IF(s == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    VD_REFUSE_SILENTLY_IF(order != -1 && order != 1, INVALID_INPUT);
    // The size is read once; every key is read through the vector, so a handler that pops
    // meets the vector's refusal instead of stale slots.
    const int32_t size = s->data->size;
    for (int32_t k = 0; k < size; ++k)
        key_handler(vector_get_key_at(s->data, order == -1 ? k : size - 1 - k), context);
}

}  // extern "C"
