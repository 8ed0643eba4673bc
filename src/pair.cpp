// Pair: a record of two caller-owned pointers. The pair owns neither member.
#include "pair.h"

#include <cstddef>

#include "internal/check.h"
#include "internal/memory.h"

// Small heap records are created, read, updated and released here, with a null handle refused
// before any access. The key must stay first, because the red-black tree's map entries embed this
// record and measure their reach to its first pointer.
static_assert(offsetof(_pair_t, key) == 0);
static_assert(offsetof(_pair_t, value) == sizeof(void *));
static_assert(sizeof(_pair_t) == 2 * sizeof(void *));

namespace {
constexpr const char kModule[] = "src/pair";
}

extern "C" {

VARDELO_API pair_t pair_new(void *key, void *value) {
    auto *pair = vardelo::detail::new_record<_pair_t>();
    VD_REFUSE_IF(pair == nullptr, NULL_POINTER, nullptr);
    pair->key = key;
    pair->value = value;
    return pair;
}

// Frees the record alone; whatever key and value point to stays alive.
VARDELO_API void pair_delete(pair_t pair) {
    VD_REFUSE_IF(pair == nullptr, NULL_POINTER);
    pair->key = nullptr;
    pair->value = nullptr;
    _delete(pair);
}

VARDELO_API void *pair_get_key(pair_t pair) {
    VD_REFUSE_IF(pair == nullptr, NULL_POINTER, nullptr);
    // Null may be a stored key as well as a refusal.
    return pair->key;
}

VARDELO_API void *pair_get_value(pair_t pair) {
    VD_REFUSE_IF(pair == nullptr, NULL_POINTER, nullptr);
    return pair->value;
}

VARDELO_API void pair_set_key(pair_t pair, void *key) {
    VD_REFUSE_IF(pair == nullptr, NULL_POINTER);
    // The previous key is overwritten without being released.
    pair->key = key;
}

VARDELO_API void pair_set_value(pair_t pair, void *value) {
    VD_REFUSE_IF(pair == nullptr, NULL_POINTER);
    pair->value = value;
}

}  // extern "C"
