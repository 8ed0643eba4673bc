// Skip list: an ordered set of keys in a sorted level-0 chain with express lanes above it.
//
// The list is its head node: a null key, `level` equal to the list's maximum level and one link
// per level. Invariants: at every level the nodes are in ascending order of `compare`; the
// nodes of level i + 1 are a subset of those of level i; no two keys compare equal; every data
// node's height lies between 1 and the head's level. Heights are drawn from the shared
// generator `_rand`, one draw per odd result plus the final even one.
#include "skip_list.h"

#include <cstddef>

#include "internal/check.h"
#include "internal/memory.h"

static_assert(offsetof(_skip_list_t, key) == 0);
static_assert(offsetof(_skip_list_t, level) == sizeof(void *));
static_assert(offsetof(_skip_list_t, next) == 2 * sizeof(void *));
static_assert(sizeof(_skip_list_t) == 3 * sizeof(void *));

namespace {

constexpr const char kModule[] = "src/skip_list";

using Node = _skip_list_t;

// The predecessors of a key on every level of the head. Lists of up to kInline levels (far
// more than any list reaches in practice) keep them on the stack; taller heads borrow a scratch
// array, which may fail to come.
class Predecessors {
public:
    explicit Predecessors(int32_t levels)
        : nodes_(levels > kInline ? vardelo::detail::new_array<Node *>(levels) : inline_),
          owned_(levels > kInline) {}
    ~Predecessors() {
        if (owned_ && nodes_ != nullptr) _delete(nodes_);
    }
    Predecessors(const Predecessors &) = delete;
    Predecessors &operator=(const Predecessors &) = delete;

    explicit operator bool() const { return nodes_ != nullptr; }
    Node *&operator[](int32_t level) { return nodes_[level]; }

private:
    static constexpr int32_t kInline = 64;
    Node *inline_[kInline];
    Node **nodes_;
    bool owned_;
};

// Descends from the head's top level, moving right while the next key is below `key`; records
// the last node of each level in `predecessors` (when given) and returns the level-0 candidate.
Node *descend(Node *head, void *key, vardelo_compare_fn compare, void *context,
              Predecessors *predecessors) {
    Node *current = head;
    for (int32_t i = head->level - 1; i >= 0; --i) {
        while (current->next[i] != nullptr && compare(current->next[i]->key, key, context) < 0)
            current = current->next[i];
        if (predecessors != nullptr) (*predecessors)[i] = current;
    }
    return current->next[0];
}

bool matches(Node *candidate, void *key, vardelo_compare_fn compare, void *context) {
    return candidate != nullptr && compare(candidate->key, key, context) == 0;
}

int32_t draw_height(int32_t max_level) {
    int64_t height = 1;
    while (_rand() % 2 == 1) ++height;
    return height > max_level ? max_level : static_cast<int32_t>(height);
}

void release(Node *node) {
    _delete(node->next);
    _delete(node);
}

}  // namespace

extern "C" {

VARDELO_API skip_list_t skip_list_new(int32_t max_level) {
    VD_REFUSE_IF(max_level <= 0, INVALID_INPUT, nullptr);
    auto *node = vardelo::detail::new_record<Node>();
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    node->next = vardelo::detail::new_array<Node *>(max_level);
    if (node->next == nullptr) {
        _delete(node);
        vardelo_errno = NULL_POINTER;
        return nullptr;
    }
    for (int32_t i = 0; i < max_level; ++i) node->next[i] = nullptr;
    node->key = nullptr;
    node->level = max_level;
    return node;
}

VARDELO_API void skip_list_delete(skip_list_t skip_list) {
    VD_REFUSE_IF(skip_list == nullptr, NULL_POINTER);
    for (Node *node = skip_list; node != nullptr;) {
        Node *following = node->next[0];
        release(node);
        node = following;
    }
}

VARDELO_API skip_list_t skip_list_insert(skip_list_t skip_list, void *key,
                                         vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(skip_list == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    Predecessors predecessors(skip_list->level);
    VD_REFUSE_IF(!predecessors, NULL_POINTER, nullptr);
    Node *candidate = descend(skip_list, key, compare, context, &predecessors);
    if (matches(candidate, key, compare, context)) return nullptr;
    const int32_t height = draw_height(skip_list->level);
    Node *node = skip_list_new(height);
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    node->key = key;
    for (int32_t i = 0; i < height; ++i) {
        node->next[i] = predecessors[i]->next[i];
        predecessors[i]->next[i] = node;
    }
    return node;
}

VARDELO_API skip_list_t skip_list_search(skip_list_t skip_list, void *key,
                                         vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(skip_list == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    Node *candidate = descend(skip_list, key, compare, context, nullptr);
    return matches(candidate, key, compare, context) ? candidate : nullptr;
}

VARDELO_API int32_t skip_list_remove(skip_list_t skip_list, void *key, vardelo_compare_fn compare,
                                     void *context) {
    VD_REFUSE_IF(skip_list == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, -1);
    Predecessors predecessors(skip_list->level);
    VD_REFUSE_IF(!predecessors, NULL_POINTER, -1);
    Node *candidate = descend(skip_list, key, compare, context, &predecessors);
    if (!matches(candidate, key, compare, context)) return 0;
    for (int32_t i = 0; i < candidate->level; ++i) predecessors[i]->next[i] = candidate->next[i];
    skip_list_node_delete(candidate);
    return 1;
}

VARDELO_API void skip_list_iterate(skip_list_t skip_list_, vardelo_key_handler_fn key_handler,
                                   void *context) {
    VD_REFUSE_IF(skip_list_ == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    for (Node *node = skip_list_->next[0]; node != nullptr; node = node->next[0])
        key_handler(node->key, context);
}

VARDELO_API void skip_list_iterate_level(skip_list_t skip_list_, int32_t level,
                                         vardelo_key_handler_fn key_handler, void *context) {
    VD_REFUSE_IF(skip_list_ == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    VD_REFUSE_IF(level < 0, INVALID_INPUT);
    VD_REFUSE_IF(level >= skip_list_->level, INVALID_INPUT);
    for (Node *node = skip_list_->next[level]; node != nullptr; node = node->next[level])
        key_handler(node->key, context);
}

VARDELO_API void skip_list_node_delete(skip_list_t skip_list) {
    VD_REFUSE_IF(skip_list == nullptr, NULL_POINTER);
    for (int32_t i = 0; i < skip_list->level; ++i) skip_list->next[i] = nullptr;
    skip_list->level = 0;
    skip_list->key = nullptr;
    release(skip_list);
}

VARDELO_API void *skip_list_node_get_key(skip_list_t skip_list) {
    VD_REFUSE_IF(skip_list == nullptr, NULL_POINTER, nullptr);
    return skip_list->key;
}

VARDELO_API void skip_list_node_set_key(skip_list_t skip_list, void *key) {
    VD_REFUSE_IF(skip_list == nullptr, NULL_POINTER);
    skip_list->key = key;
}

VARDELO_API int32_t skip_list_node_get_level(skip_list_t skip_list) {
    VD_REFUSE_IF(skip_list == nullptr, NULL_POINTER, -1);
    return skip_list->level;
}

VARDELO_API void *skip_list_node_get_next(skip_list_t skip_list) {
    VD_REFUSE_IF(skip_list == nullptr, NULL_POINTER, nullptr);
    return skip_list->next;
}

VARDELO_API void *skip_list_node_get_next_level(skip_list_t skip_list, int32_t level) {
    VD_REFUSE_IF(skip_list == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(level < 0, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(level >= skip_list->level, INVALID_INPUT, nullptr);
    return skip_list->next[level];
}

// ----- bounds (1.1) ----------------------------------------------------------------------------

// The level-0 node after the last node whose key sorts below `key` (lower bound) or not after
// it (upper bound): the express lanes take the descent there in O(log n) expected steps.
}  // extern "C"

namespace {
Node *first_after(Node *head, void *key, vardelo_compare_fn compare, void *context, bool upper) {
    Node *current = head;
    for (int32_t i = head->level - 1; i >= 0; --i) {
        for (Node *next = current->next[i]; next != nullptr; next = current->next[i]) {
            const int32_t order = compare(next->key, key, context);
            if (order > 0 || (order == 0 && !upper)) break;
            current = next;
        }
    }
    return current->next[0];
}
}  // namespace

extern "C" {

VARDELO_API skip_list_t skip_list_lower_bound(skip_list_t skip_list, void *key,
                                              vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(skip_list == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    return first_after(skip_list, key, compare, context, false);
}

VARDELO_API skip_list_t skip_list_upper_bound(skip_list_t skip_list, void *key,
                                              vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(skip_list == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    return first_after(skip_list, key, compare, context, true);
}

}  // extern "C"
