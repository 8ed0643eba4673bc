// Vector: a contiguous array of key pointers with a size, a capacity and an arithmetic growth
// step.
//
// Invariants: 0 <= size <= capacity, capacity >= 1, capacity_increment >= 0. Slots at and above
// size are not content and are never read; the only ways into the content (pushes and
// vector_set_size) write them first. A failed growth leaves array, capacity and keys as they
// were.
#include "vector.h"

#include <cstddef>
#include <cstring>

#include "internal/check.h"
#include "internal/memory.h"

// Keeps caller-owned key pointers in one contiguous array and gives C callers insertion, removal,
// search, extremes and sorting over it. Pushes pass through make_room first, which is the one
// place the array is enlarged, and then write the new slot; removals close the gap and keep the
// array at its present capacity. Calls that look for or order keys depend on the caller's compare
// function, where a result of 0 means equal and the sign gives the order. Bad arguments are
// refused with a stored error code and a neutral return value. The assertions pin the record's
// layout, so moving or resizing a field stops the build.
static_assert(offsetof(_vector_t, capacity) == 0);
static_assert(offsetof(_vector_t, size) == 4);
static_assert(offsetof(_vector_t, capacity_increment) == 8);
static_assert(offsetof(_vector_t, data) == 16);
static_assert(sizeof(_vector_t) == 24);

namespace {

constexpr const char kModule[] = "src/vector";

using vardelo::detail::new_array;
using vardelo::detail::resize_array;

// Makes room for one more key, growing by capacity_increment when the vector is full. Reports
// FULL for a bounded vector and NULL_POINTER when the larger array cannot be had.
bool make_room(vector_t vector, VD_CALLER) {
    // Callers must load vector->data after this returns, since growing may move the array to
    // another address.
    if (vector->size < vector->capacity) return true;
    VD_REFUSE_IF_SAYING(vector->capacity_increment == 0, FULL, false,
                        "the vector is full at capacity %d and may not grow", vector->capacity);
    // The sum is taken in 64 bits because two large int32_t values could overflow. With capacity 4
    // and increment 4 the fifth push asks for 8 slots; a sum above INT32_MAX yields a null array
    // here without any allocation being tried.
    const int64_t grown = int64_t{vector->capacity} + vector->capacity_increment;
    void **data = grown > INT32_MAX ? nullptr : resize_array(vector->data, grown);
    VD_REFUSE_IF_SAYING(data == nullptr, NULL_POINTER, false,
                        grown > INT32_MAX ? "%lld slots are beyond the largest vector"
                                          : "out of memory growing to %lld slots",
                        static_cast<long long>(grown));
    // Array and capacity change only after the resize has succeeded, which is what leaves the
    // vector usable after a refusal.
    vector->data = data;
    vector->capacity = static_cast<int32_t>(grown);
    return true;
}

// Puts `key` into slot `index` (0 <= index <= size), moving the keys above it one slot up.
void insert_at(vector_t vector, int32_t index, void *key) {
    void **data = vector->data;
    // The ranges overlap, so memmove is required. With size 5 and index 2, the three keys in slots
    // 2 to 4 move to 3 to 5; with index equal to size nothing moves and this is an append. The
    // caller must have called make_room, or the last key would land past the array.
    std::memmove(data + index + 1, data + index, sizeof(void *) * size_t(vector->size - index));
    data[index] = key;
    ++vector->size;
}

// Linear scan that returns the lowest matching index, or -1 when nothing matches. The stored key
// is the first argument of compare and the sought key the second, which matters when the function
// treats them differently.
int32_t find_first(vector_t vector, void *key, vardelo_compare_fn compare, void *context) {
    for (int32_t i = 0; i < vector->size; ++i)
        if (compare(vector->data[i], key, context) == 0) return i;
    return -1;
}

// Hoare partition around the value of a random slot in [p, r), never slot r itself, so that
// p <= j < r and both parts shrink.
int32_t partition(void **data, int32_t p, int32_t r, vardelo_compare_fn compare, void *context) {
    // Slot r is excluded because a pivot there could return j == r: for the keys 1, 2 with pivot 2
    // both scans stop at slot 1, and quick_sort would recurse on the same range without end. With
    // slot 0 as pivot, j stops at 0 and the range splits. The key pointer is copied since later
    // swaps may move it out of its slot.
    void *x = data[_rand() % (r - p) + p];
    int32_t i = p - 1;
    int32_t j = r + 1;
    for (;;) {
        // Both scans also stop on keys equal to the pivot, so runs of duplicates are swapped and
        // split between the two sides. The tests on r and p keep i and j inside the range even if
        // compare is inconsistent.
        do ++i;
        while (compare(data[i], x, context) < 0 && i < r);
        do --j;
        while (compare(data[j], x, context) > 0 && j > p);
        if (i >= j) return j;
        void *t = data[i];
        data[i] = data[j];
        data[j] = t;
    }
}

// Recursion goes into the left part, the loop takes the right part; the random pivot keeps the
// expected depth logarithmic.
void quick_sort(void **data, int32_t p, int32_t r, vardelo_compare_fn compare, void *context) {
    while (p < r) {
        const int32_t q = partition(data, p, r, compare, context);
        // Slot q belongs to the left part, because this partition does not put the pivot in its
        // final place; the right part therefore begins at q + 1.
        quick_sort(data, p, q, compare, context);
        p = q + 1;
    }
}

}  // namespace

extern "C" {

// The increment starts equal to the capacity, so vector_new(4) grows to 8, 12 and 16 slots unless
// vector_set_capacity_increment changes the step.
VARDELO_API vector_t vector_new(int32_t capacity) {
    VD_REFUSE_IF_SAYING(capacity <= 0, INVALID_INPUT, nullptr, "capacity %d is not positive",
                        capacity);
    auto *vector = vardelo::detail::new_record<_vector_t>();
    VD_REFUSE_IF(vector == nullptr, MEMORY_ALLOCATION, nullptr);
    void **data = new_array<void *>(capacity);
    if (data == nullptr) {
        // The slot array's failure is stored without a line (the allocator stored it).
        _delete(vector);
        VD_STORE_SAYING(MEMORY_ALLOCATION, "out of memory for %d slots", capacity);
        return nullptr;
    }
    // Only this first array is zeroed as a whole; slots gained by growth hold indeterminate values
    // until a push or vector_set_size writes them.
    std::memset(data, 0, sizeof(void *) * size_t(capacity));
    vector->capacity = capacity;
    vector->size = 0;
    vector->capacity_increment = capacity;
    vector->data = data;
    return vector;
}

VARDELO_API void vector_delete(vector_t vector) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER);
    // The array goes first because its address is held in the record. The keys themselves are not
    // released; they remain the caller's.
    _delete(vector->data);
    _delete(vector);
}

VARDELO_API int32_t vector_get_capacity(vector_t vector) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER, -1);
    return vector->capacity;
}

VARDELO_API int32_t vector_get_size(vector_t vector) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER, -1);
    return vector->size;
}

VARDELO_API int32_t vector_get_capacity_increment(vector_t vector) {
    // The neutral value 0 is also the increment of a bounded vector, so only the stored error code
    // tells the two apart.
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER, 0);
    return vector->capacity_increment;
}

// Hands out the live array, not a copy. The pointer may dangle after a push that grows the vector,
// and it must not be used after vector_delete.
VARDELO_API void *vector_get_internal_representation(vector_t vector) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER, nullptr);
    return vector->data;
}

VARDELO_API void vector_set_size(vector_t vector, int32_t new_size) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER);
    VD_REFUSE_IF_SAYING(new_size < 0, INVALID_INPUT, , "new_size %d is negative", new_size);
    VD_REFUSE_IF_SAYING(new_size > vector->capacity, INVALID_INPUT, ,
                        "new_size %d is beyond the capacity of %d slots", new_size,
                        vector->capacity);
    // Every slot that leaves or enters the content is nulled.
    const int32_t low = new_size < vector->size ? new_size : vector->size;
    const int32_t high = new_size < vector->size ? vector->size : new_size;
    // Shrinking from 5 to 3 and growing from 3 to 5 both give low 3 and high 5, so slots 3 and 4
    // are nulled either way. An unchanged size clears zero bytes.
    std::memset(vector->data + low, 0, sizeof(void *) * size_t(high - low));
    vector->size = new_size;
}

VARDELO_API void vector_set_capacity_increment(vector_t vector, int32_t new_capacity_increment) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER);
    VD_REFUSE_IF_SAYING(new_capacity_increment < 0, NULL_POINTER, ,
                        "new_capacity_increment %d is negative", new_capacity_increment);
    // Capacity stays as it is; the new step takes effect at the next push into a full vector. Zero
    // makes the vector bounded, and such a push is then refused with FULL.
    vector->capacity_increment = new_capacity_increment;
}

VARDELO_API void *vector_get_key_at(vector_t vector, int32_t position) {
    VD_REFUSE_IF(vector == nullptr, INVALID_INPUT, nullptr);
    VD_REFUSE_IF_SAYING(position < 0, INVALID_INPUT, nullptr, "position %d is negative", position);
    VD_REFUSE_IF_SAYING(position >= vector->size, INVALID_INPUT, nullptr,
                        "position %d is not below the size %d", position, vector->size);
    // A stored null key looks the same as a refusal, so callers that keep null keys must check the
    // error code.
    return vector->data[position];
}

VARDELO_API void vector_set_key_at(vector_t vector, int32_t position, void *key) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER);
    VD_REFUSE_IF_SAYING(position < 0, INVALID_INPUT, , "position %d is negative", position);
    VD_REFUSE_IF_SAYING(position >= vector->size, INVALID_INPUT, ,
                        "position %d is not below the size %d", position, vector->size);
    vector->data[position] = key;
}

VARDELO_API void vector_swap(vector_t vector, int32_t index1, int32_t index2) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER);
    VD_REFUSE_IF_SAYING(index1 < 0, INVALID_INPUT, , "index1 %d is negative", index1);
    VD_REFUSE_IF_SAYING(index1 >= vector->size, INVALID_INPUT, ,
                        "index1 %d is not below the size %d", index1, vector->size);
    VD_REFUSE_IF_SAYING(index2 < 0, INVALID_INPUT, , "index2 %d is negative", index2);
    VD_REFUSE_IF_SAYING(index2 >= vector->size, INVALID_INPUT, ,
                        "index2 %d is not below the size %d", index2, vector->size);
    void *t = vector->data[index1];
    vector->data[index1] = vector->data[index2];
    vector->data[index2] = t;
}

VARDELO_API void vector_clear(vector_t vector) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER);
    std::memset(vector->data, 0, sizeof(void *) * size_t(vector->size));
    vector->size = 0;
}

VARDELO_API void vector_push_back(vector_t vector, void *key) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER);
    if (!make_room(vector)) return;
    vector->data[vector->size++] = key;
}

VARDELO_API void vector_push_front(vector_t vector, void *key) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER);
    if (!make_room(vector)) return;
    insert_at(vector, 0, key);
}

VARDELO_API void vector_push_before(vector_t vector, void *key, void *another_key,
                                    vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER);
    // The search runs before any growth, and its index stays valid afterwards because growing
    // keeps the order of the keys. When another_key is absent, the new key goes to the front.
    const int32_t index = find_first(vector, another_key, compare, context);
    if (index < 0) {
        vector_push_front(vector, key);
        return;
    }
    if (!make_room(vector)) return;
    insert_at(vector, index, key);
}

VARDELO_API void vector_push_after(vector_t vector, void *E, void *F, vardelo_compare_fn compare,
                                   void *context) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER);
    const int32_t index = find_first(vector, F, compare, context);
    if (index < 0) {
        vector_push_back(vector, E);
        return;
    }
    if (!make_room(vector)) return;
    // A match in the last slot gives index + 1 == size, which insert_at handles as an append.
    insert_at(vector, index + 1, E);
}

VARDELO_API void *vector_pop_back(vector_t vector) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF_SAYING(vector->size <= 0, NULL_POINTER, nullptr, "the vector is empty");
    return vector->data[--vector->size];
}

VARDELO_API void *vector_pop_front(vector_t vector) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER, nullptr);
    // On an empty vector, index 0 is not below size 0, so the removal is refused with
    // ELEMENT_NOT_FOUND.
    return vector_remove_key_at(vector, 0);
}

VARDELO_API void *vector_remove_key_at(vector_t vector, int32_t index) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF_SAYING(index < 0, ELEMENT_NOT_FOUND, nullptr, "index %d is negative", index);
    VD_REFUSE_IF_SAYING(index >= vector->size, ELEMENT_NOT_FOUND, nullptr,
                        "index %d is not below the size %d", index, vector->size);
    void **data = vector->data;
    void *key = data[index];
    // Closes the gap while keeping the order: with size 5 and index 1, three keys move down. The
    // key is read beforehand because its slot is overwritten.
    std::memmove(data + index, data + index + 1, sizeof(void *) * size_t(vector->size - index - 1));
    --vector->size;
    return key;
}

VARDELO_API void *vector_remove_key(vector_t vector, void *key, vardelo_compare_fn compare,
                                    void *context) {
    // A key that is not found gives index -1, which vector_remove_key_at refuses with
    // ELEMENT_NOT_FOUND.
    return vector_remove_key_at(vector, vector_search(vector, key, compare, context));
}

VARDELO_API int32_t vector_search(vector_t vector, void *key, vardelo_compare_fn compare,
                                  void *context) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, -1);
    return find_first(vector, key, compare, context);
}

VARDELO_API int8_t vector_is_empty(vector_t vector) {
    // The -1 for a null vector counts as true in C, so a plain truth test takes it for an empty
    // vector.
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER, -1);
    return vector->size == 0;
}

VARDELO_API int8_t vector_is_full(vector_t vector) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER, -1);
    return vector->size == vector->capacity;
}

VARDELO_API void vector_iterate(vector_t vector, vardelo_key_handler_fn key_handler,
                                void *context) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    // The size is read again before every step: a handler that pushes or pops changes the walk.
    for (int32_t i = 0; i < vector->size; ++i) key_handler(vector->data[i], context);
}

namespace {
// The extreme of the keys: key i replaces the best when compare(best, key i) has `sign`, so
// ties keep the earliest.
void *extreme(vector_t vector, vardelo_compare_fn compare, void *context, int sign) {
    // Needs at least one key; vector_min and vector_max refuse an empty vector before calling.
    void *best = vector->data[0];
    for (int32_t i = 1; i < vector->size; ++i) {
        const int32_t c = compare(best, vector->data[i], context);
        // For the minimum, sign is +1: with best 5 and key 3, compare is positive and 3 takes
        // over. The maximum passes -1 and replaces on a negative result.
        if ((sign < 0 && c < 0) || (sign > 0 && c > 0)) best = vector->data[i];
    }
    return best;
}
}  // namespace

VARDELO_API void *vector_min(vector_t vector, vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF_SAYING(vector->size <= 0, EMPTY, nullptr, "the vector is empty");
    return extreme(vector, compare, context, +1);
}

VARDELO_API void *vector_max(vector_t vector, vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF_SAYING(vector->size <= 0, EMPTY, nullptr, "the vector is empty");
    return extreme(vector, compare, context, -1);
}

VARDELO_API void vector_sort(vector_t vector, vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(vector == nullptr, NULL_POINTER);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER);
    VD_REFUSE_IF_SAYING(vector->size <= 0, INVALID_INPUT, , "the vector is empty");
    // Both bounds are inclusive, so a single key gives the range 0 to 0 and returns at once. The
    // sort is not stable: keys that compare equal may change their order.
    quick_sort(vector->data, 0, vector->size - 1, compare, context);
}

}  // extern "C"
