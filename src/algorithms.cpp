// Array algorithms: binary search, filter and map over any indexable collection read through
// the caller's key_at. They keep no state, allocate nothing and never change the collection.
// Each writes its trace line on entry, before its checks.
#include "algorithms.h"

#include "internal/check.h"

namespace {
constexpr const char kModule[] = "src/algorithms";

// A callback's address, for the %p of a trace line.
template <typename Function>
void *as_pointer(Function f) {
    return reinterpret_cast<void *>(f);
}
}  // namespace

extern "C" {

// Halves inf..sup around the lower middle; among equal keys the first one the halving meets
// is returned. A miss returns -1 without a report and leaves vardelo_errno alone.
VARDELO_API int32_t binary_search(void *data, int32_t size, void *key, vardelo_key_at_fn key_at,
                                  vardelo_compare_fn compare, void *context) {
    VD_TRACE("[binary_search] data %p, size %d, key %p, key_at %p, compare %p, context %p\n", data,
             size, key, as_pointer(key_at), as_pointer(compare), context);
    VD_REFUSE_IF(data == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(size <= 0, INVALID_INPUT, -1);
    VD_REFUSE_IF(key_at == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, -1);
    int32_t inf = 0, sup = size - 1;
    while (inf <= sup) {
        const int32_t mid = inf + (sup - inf) / 2;
        const int32_t r = compare(key_at(data, mid), key, context);
        if (r == 0) return mid;
        if (r > 0)
            sup = mid - 1;
        else
            inf = mid + 1;
    }
    return -1;
}

VARDELO_API void filter(void *data, int32_t size, vardelo_key_at_fn key_at,
                        vardelo_filter_fn filter_function, vardelo_key_handler_fn then_function,
                        vardelo_key_handler_fn else_function, void *filter_context,
                        void *then_context, void *else_context) {
    VD_TRACE(
        "[filter] data %p, size %d, key_at %p, filter_function %p, then_function %p, "
        "else_function %p, filter_context %p, then_context %p, else_context %p\n",
        data, size, as_pointer(key_at), as_pointer(filter_function), as_pointer(then_function),
        as_pointer(else_function), filter_context, then_context, else_context);
    VD_REFUSE_IF(data == nullptr, NULL_POINTER);
    VD_REFUSE_IF(size <= 0, INVALID_INPUT);
    VD_REFUSE_IF(key_at == nullptr, NULL_POINTER);
    VD_REFUSE_IF(filter_function == nullptr, NULL_POINTER);
    VD_REFUSE_IF(then_function == nullptr, NULL_POINTER);
    for (int32_t i = 0; i < size; ++i) {
        void *key = key_at(data, i);
        if (filter_function(key, filter_context) != 0)
            then_function(key, then_context);
        else if (else_function != nullptr)
            else_function(key, else_context);
    }
}

VARDELO_API void map(void *data, int32_t size, vardelo_key_at_fn key_at,
                     vardelo_key_handler_fn iterate_function, void *context) {
    VD_TRACE("[map] data %p, size %d, key_at %p, iterate_function %p, context %p\n", data, size,
             as_pointer(key_at), as_pointer(iterate_function), context);
    VD_REFUSE_IF(data == nullptr, NULL_POINTER);
    VD_REFUSE_IF(size <= 0, INVALID_INPUT);
    VD_REFUSE_IF(key_at == nullptr, NULL_POINTER);
    VD_REFUSE_IF(iterate_function == nullptr, NULL_POINTER);
    for (int32_t i = 0; i < size; ++i) iterate_function(key_at(data, i), context);
}

}  // extern "C"
