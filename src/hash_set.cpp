// Hash set: a vector of bucket lists, one singly linked list per bucket, made at creation and
// never resized. The caller's hash names the bucket; the caller's comparison finds a key in
// it. Keys keep their order of arrival within a bucket, and no bucket holds two equal keys.
#include "hash_set.h"

#include <cstddef>

#include "internal/check.h"
#include "internal/memory.h"

static_assert(offsetof(_hash_set_t, back_bone) == 0);
static_assert(sizeof(_hash_set_t) == sizeof(void *));

namespace {

constexpr const char kModule[] = "src/hash_set";

int32_t bucket_count(hash_set_t set) {
    return set->back_bone->size;
}

linked_list_t bucket(hash_set_t set, int32_t index) {
    return static_cast<linked_list_t>(set->back_bone->data[index]);
}

// The bucket of `key`, read through the vector, which refuses (with its report) an index
// outside the buckets and then gives null.
linked_list_t bucket_of(hash_set_t set, void *key, vardelo_hash_fn hash, void *hash_context) {
    return static_cast<linked_list_t>(vector_get_key_at(set->back_bone, hash(key, hash_context)));
}

void release_buckets(vector_t back_bone) {
    for (int32_t i = 0; i < back_bone->size; ++i)
        linked_list_delete(static_cast<linked_list_t>(back_bone->data[i]));
    vector_delete(back_bone);
}

}  // namespace

extern "C" {

// A bucket list that cannot be made releases everything made so far: null, NULL_POINTER.
VARDELO_API hash_set_t hash_set_new(int32_t size) {
    auto *set = vardelo::detail::new_record<_hash_set_t>();
    VD_REFUSE_IF(set == nullptr, INVALID_INPUT, nullptr);
    set->back_bone = vector_new(size);
    if (set->back_bone == nullptr) {
        _delete(set);
        VD_REPORT(NULL_POINTER);
        return nullptr;
    }
    for (int32_t i = 0; i < size; ++i) {
        linked_list_t list = linked_list_new();
        if (list == nullptr) {
            release_buckets(set->back_bone);
            _delete(set);
            VD_REPORT(NULL_POINTER);
            return nullptr;
        }
        vector_push_back(set->back_bone, list);  // within the capacity: never grows
    }
    return set;
}

VARDELO_API void hash_set_delete(hash_set_t hash_set) {
    VD_REFUSE_IF(hash_set == nullptr, NULL_POINTER);
    release_buckets(hash_set->back_bone);
    _delete(hash_set);
}

// Each bucket is emptied in place, which needs no allocation and so cannot fail half-way.
VARDELO_API void hash_set_clear(hash_set_t hash_set) {
    VD_REFUSE_IF(hash_set == nullptr, NULL_POINTER);
    for (int32_t i = 0; i < bucket_count(hash_set); ++i) {
        linked_list_t list = bucket(hash_set, i);
        while (list->size > 0) linked_list_pop_front(list);
    }
}

VARDELO_API int8_t hash_set_put(hash_set_t hash_set, void *key, vardelo_hash_fn hash,
                                void *hash_context, vardelo_compare_fn compare,
                                void *compare_context) {
    VD_REFUSE_IF(hash_set == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(hash == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, -1);
    linked_list_t list = bucket_of(hash_set, key, hash, hash_context);
    if (linked_list_search_key(list, key, compare, compare_context) != nullptr) return 0;
    if (list == nullptr) {
        // No bucket to store into: the list operation reports, and the key is not added.
        linked_list_push_back(list, key);
        return -1;
    }
    const int32_t before = list->size;
    linked_list_push_back(list, key);
    return list->size > before ? 1 : -1;
}

VARDELO_API int32_t hash_set_remove(hash_set_t hash_set, void *key, vardelo_hash_fn hash,
                                    void *hash_context, vardelo_compare_fn compare,
                                    void *compare_context) {
    VD_REFUSE_IF(hash_set == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(hash == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, -1);
    linked_list_t list = bucket_of(hash_set, key, hash, hash_context);
    linked_list_iterator_t node = linked_list_search_key(list, key, compare, compare_context);
    if (node == nullptr) return 0;
    linked_list_remove_iterator(list, node, 1);
    return 1;
}

VARDELO_API int8_t hash_set_contains(hash_set_t hash_set, void *key, vardelo_hash_fn hash,
                                     void *hash_context, vardelo_compare_fn compare,
                                     void *compare_context) {
    VD_REFUSE_IF(hash_set == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(hash == nullptr, NULL_POINTER, -1);
    linked_list_t list = bucket_of(hash_set, key, hash, hash_context);
    VD_REFUSE_IF(list == nullptr, ELEMENT_NOT_FOUND, 0);
    return linked_list_search_key(list, key, compare, compare_context) != nullptr;
}

VARDELO_API void hash_set_iterate(hash_set_t hash_set, vardelo_key_handler_fn key_handler,
                                  void *context) {
    VD_REFUSE_IF(hash_set == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    for (int32_t i = 0; i < bucket_count(hash_set); ++i) {
        for (linked_list_iterator_t it = bucket(hash_set, i)->begin; it != nullptr; it = it->next)
            key_handler(it->key, context);
        key_handler(nullptr, context);
    }
}

VARDELO_API int32_t hash_set_get_size(hash_set_t hash_set) {
    VD_REFUSE_IF(hash_set == nullptr, NULL_POINTER, -1);
    int64_t size = 0;
    for (int32_t i = 0; i < bucket_count(hash_set); ++i) size += bucket(hash_set, i)->size;
    return static_cast<int32_t>(size);
}

VARDELO_API int32_t hash_set_is_empty(hash_set_t hash_set) {
    VD_REFUSE_IF(hash_set == nullptr, NULL_POINTER, -1);
    for (int32_t i = 0; i < bucket_count(hash_set); ++i)
        if (bucket(hash_set, i)->size > 0) return 0;
    return 1;
}

VARDELO_API void *hash_set_get_collision_list(hash_set_t hash_set, int32_t hash_value) {
    VD_REFUSE_IF(hash_set == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(hash_value < 0, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(hash_value >= bucket_count(hash_set), INVALID_INPUT, nullptr);
    return bucket(hash_set, hash_value);
}

VARDELO_API void *hash_set_get_backbone(hash_set_t hash_set) {
    VD_REFUSE_IF(hash_set == nullptr, NULL_POINTER, nullptr);
    return hash_set->back_bone;
}

// ----- ready bucket callback (1.1) -------------------------------------------------------------

// 32-bit FNV-1a over the string's bytes, folded to 31 bits and then to the set's buckets.
VARDELO_API int32_t vardelo_hash_string(void *key, void *hash_context) {
    uint32_t hash = 2166136261u;
    if (key != nullptr)
        for (auto *c = static_cast<const unsigned char *>(key); *c != '\0'; ++c)
            hash = (hash ^ *c) * 16777619u;
    const auto folded = static_cast<int32_t>(hash & 0x7fffffffu);
    auto *set = static_cast<hash_set_t>(hash_context);
    if (set == nullptr || set->back_bone == nullptr || bucket_count(set) <= 0) return folded;
    return folded % bucket_count(set);
}

}  // extern "C"
