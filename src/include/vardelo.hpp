// vardelo for C++: typed, owning, iterable containers over the C interface.
//
// Header-only C++20 over libvardelo.so: nothing here is compiled into the shared object, which
// stays a C library built without exceptions. The rules every type below keeps:
//
// - Ownership. Each container owns exactly one C object, released by its destructor; moves are
//   noexcept and leave the source empty; copies are not offered (the C library has no clone).
//   c_handle() reaches the C object, release() gives it away.
// - Values. A trivially copyable T no wider than a pointer is carried in the C key word itself
//   (no allocation); any other T is owned by the container, one heap copy per element, destroyed
//   with the element. Map entries are always owned (a reference to std::pair<const K, V> needs
//   an object to refer to).
// - Exceptions never cross the C library. Every callback the C side receives is a noexcept
//   trampoline with a per-call record on the caller's stack: the first exception thrown by the
//   caller's comparator, hash or visitor is stored there, every later callback of that call gets
//   a neutral answer at once (so the C side sees consistent answers and ends in a defined state),
//   and the exception is rethrown once the C call has returned. Mutations that must not call the
//   caller's code (erasing a known element) replay the comparisons from the tree's own shape.
// - Errors. A refusal throws vardelo::error (a std::system_error carrying the code), a failed
//   allocation std::bad_alloc; a miss is end(), false, 0 or an empty std::optional, never an
//   exception. A successful call writes no report line and leaves vardelo_errno and the calling
//   thread's quiet-misses switch as they were.
// - Reentrancy: a callback that uses the container it was called from is undefined behaviour.
#ifndef VARDELO_HPP
#define VARDELO_HPP

#include <vardelo/vardelo.h>

#include <algorithm>
#include <cfloat>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <ranges>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

namespace vardelo {

// ============================================================================================
// Errors
// ============================================================================================

namespace detail {

class error_category_impl final : public std::error_category {
public:
    const char *name() const noexcept override { return "vardelo"; }
    std::string message(int code) const override {
        switch (code) {
            case NOT_EXCEPTION: return "no error";
            case MEMORY_ALLOCATION: return "out of memory";
            case NULL_POINTER: return "null handle or argument";
            case INVALID_INPUT: return "argument out of range";
            case FULL: return "container full";
            case EMPTY: return "container empty";
            case ELEMENT_NOT_FOUND: return "element not found";
            default: return "unknown vardelo error";
        }
    }
};

// The text of the calling thread's last refusal. Switch point: once the C library exports
// vardelo_last_error(), return its text here.
inline const char *last_error_text() noexcept { return ""; }

}  // namespace detail

/// The category of the codes the C library stores in vardelo_errno.
inline const std::error_category &error_category() noexcept {
    static const detail::error_category_impl category;
    return category;
}

/// A refusal of the C library, with its code (vardelo_errno) and the library's text.
class error : public std::system_error {
public:
    error(int code, const std::string &what)
        : std::system_error(code, vardelo::error_category(), what) {}
};

namespace detail {

[[noreturn]] inline void throw_error(int code, const char *operation) {
    if (code == MEMORY_ALLOCATION) throw std::bad_alloc();
    std::string what = operation;
    const char *text = last_error_text();
    if (text != nullptr && text[0] != '\0') {
        what += ": ";
        what += text;
    }
    throw error(code, what);
}

// Around every C call of the layer: quiet misses on (a successful call writes no report), and
// on the way out the caller's switch and code back as they were. A failing call reads the code
// it left (refusal_code) before the scope ends.
class call_scope {
public:
    call_scope() noexcept : saved_quiet_(vardelo_get_quiet_misses()), saved_code_(vardelo_errno) {
        if (saved_quiet_ == 0) vardelo_set_quiet_misses(1);
        vardelo_errno = NOT_EXCEPTION;
    }
    ~call_scope() {
        if (saved_quiet_ == 0) vardelo_set_quiet_misses(0);
        vardelo_errno = saved_code_;
    }
    call_scope(const call_scope &) = delete;
    call_scope &operator=(const call_scope &) = delete;
    static int refusal_code() noexcept {
        return vardelo_errno != NOT_EXCEPTION ? vardelo_errno : NULL_POINTER;
    }

private:
    int32_t saved_quiet_;
    int32_t saved_code_;
};

[[noreturn]] inline void throw_refusal(const char *operation) {
    throw_error(call_scope::refusal_code(), operation);
}

// ============================================================================================
// Values behind void *
// ============================================================================================

// How a T travels through a C key word. Carried: the bytes of T sit at the start of the word
// (read back in place, so iterators can hand out references into the C node). With `tagged`,
// a T narrower than the word also sets the word's last byte, so that no value is the null word
// (some tree kinds treat a null key as "no key"). Owned: the word is the address of a heap copy.
template <typename T, bool NullWordAllowed>
struct codec {
    static constexpr bool carried =
        std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(void *) &&
        alignof(T) <= alignof(void *) && (NullWordAllowed || sizeof(T) < sizeof(void *));

    template <typename... Args>
    static void *make(Args &&...args) {
        if constexpr (carried) {
            const T value(std::forward<Args>(args)...);
            void *word = nullptr;
            std::memcpy(static_cast<void *>(&word), &value, sizeof(T));
            if constexpr (!NullWordAllowed) {
                unsigned char tag = 1;
                std::memcpy(reinterpret_cast<unsigned char *>(&word) + sizeof(void *) - 1, &tag, 1);
            }
            return word;
        } else {
            return new T(std::forward<Args>(args)...);
        }
    }
    static void destroy(void *word) noexcept {
        if constexpr (!carried) delete static_cast<T *>(word);
    }
    // The value a word holds, read from the place the word is stored at.
    static const T &at(void *const &slot) noexcept {
        if constexpr (carried)
            return *std::launder(reinterpret_cast<const T *>(&slot));
        else
            return *static_cast<const T *>(slot);
    }
    static T &at_mutable(void *&slot) noexcept {
        if constexpr (carried)
            return *std::launder(reinterpret_cast<T *>(&slot));
        else
            return *static_cast<T *>(slot);
    }
    // The value of a word handed to a callback by value. Carried values are copied out of it
    // into `scratch`.
    static const T &of(void *word, T *scratch) noexcept {
        if constexpr (carried) {
            std::memcpy(static_cast<void *>(scratch), &word, sizeof(T));
            return *scratch;
        } else {
            (void)scratch;
            return *static_cast<const T *>(word);
        }
    }
};

// Scratch storage for a carried value decoded in a callback (no constructor runs: the bytes
// come from memcpy, and carried types are trivially copyable).
template <typename T>
struct scratch {
    alignas(T) unsigned char bytes[sizeof(T)];
    T *get() noexcept { return reinterpret_cast<T *>(bytes); }
};

// ============================================================================================
// Callbacks: the per-call record and its trampolines
// ============================================================================================

// The record one C call carries as its context. The first exception is kept; from then on every
// callback of the call returns `neutral` without running the caller's code.
struct call_record {
    std::exception_ptr failure;
    bool failed = false;
    bool saw_equal = false;
    int32_t neutral = 0;

    void fail() noexcept {
        failure = std::current_exception();
        failed = true;
    }
    // After the C call has returned: hand a stored exception to the caller.
    void rethrow_if_failed() {
        if (failed) std::rethrow_exception(failure);
    }
};

template <typename T, typename Compare, typename Codec>
struct compare_call : call_record {
    const Compare *compare;
    explicit compare_call(const Compare &c) noexcept : compare(&c) {}

    static int32_t order(const Compare &less, const T &a, const T &b) {
        if (less(a, b)) return -1;
        if (less(b, a)) return 1;
        return 0;
    }
    static int32_t trampoline(void *x, void *y, void *context) noexcept {
        auto *self = static_cast<compare_call *>(context);
        if (self->failed) [[unlikely]]
            return self->neutral;
        try {
            scratch<T> sx, sy;
            const int32_t r = order(*self->compare, Codec::of(x, sx.get()), Codec::of(y, sy.get()));
            if (r == 0) self->saw_equal = true;
            return r;
        } catch (...) {
            self->fail();
            return self->neutral;
        }
    }
};

// Comparisons without the caller's code, for erasing a node already found: the C removal
// descends from the root to that node, and every key it meets on the way is an ancestor whose
// side is known from the parent links. `words` holds the ancestors' key words from the root
// down and `signs` the sign of compare(ancestor, target).
struct replay_call {
    void *target = nullptr;
    std::vector<void *> words;
    std::vector<int8_t> signs;
    std::size_t cursor = 0;
    bool lost = false;

    int32_t sign_of(void *word) noexcept {
        for (std::size_t i = cursor; i < words.size(); ++i)
            if (words[i] == word) {
                cursor = i;
                return signs[i];
            }
        for (std::size_t i = 0; i < cursor; ++i)
            if (words[i] == word) return signs[i];
        lost = true;  // a key off the path: never met by the kinds the layer wraps
        return 1;
    }
    static int32_t trampoline(void *x, void *y, void *context) noexcept {
        auto *self = static_cast<replay_call *>(context);
        if (x == y) return 0;
        if (y == self->target) return self->sign_of(x);
        if (x == self->target) return -self->sign_of(y);
        self->lost = true;
        return 1;
    }
};

// ============================================================================================
// Tree walks on the engine's nodes (parent links, O(1) amortised per step)
// ============================================================================================

// Switch point: once the C library exports _binary_search_tree_successor and
// _binary_search_tree_predecessor, these two forward to them (the same walk).
inline _bt_node_t *tree_successor(_bt_node_t *node) noexcept {
    if (node->right != nullptr) {
        node = node->right;
        while (node->left != nullptr) node = node->left;
        return node;
    }
    while (node->parent != nullptr && node->parent->right == node) node = node->parent;
    return node->parent;
}
inline _bt_node_t *tree_predecessor(_bt_node_t *node) noexcept {
    if (node->left != nullptr) {
        node = node->left;
        while (node->right != nullptr) node = node->right;
        return node;
    }
    while (node->parent != nullptr && node->parent->left == node) node = node->parent;
    return node->parent;
}
inline _bt_node_t *tree_min(_bt_node_t *node) noexcept {
    if (node == nullptr) return nullptr;
    while (node->left != nullptr) node = node->left;
    return node;
}
inline _bt_node_t *tree_max(_bt_node_t *node) noexcept {
    if (node == nullptr) return nullptr;
    while (node->right != nullptr) node = node->right;
    return node;
}

// ============================================================================================
// The six binary-search-tree kinds, as one interface
// ============================================================================================
//
// Each kind says how its root is held, where a node's caller key word lives (in the node, or in
// the first field of the kind's record the node points to), and how its C calls insert, find,
// bound and remove. `null_word` says whether a null key word is an ordinary key for the kind.

struct plain_nodes {
    static void *&word_of(_bt_node_t *node) noexcept { return node->key; }
};
struct wrapped_nodes {
    // Every wrapper record (colour, height, priority) starts with the caller's key.
    static void *&word_of(_bt_node_t *node) noexcept { return *static_cast<void **>(node->key); }
};

struct red_black_kind : wrapped_nodes {
    static constexpr bool null_word = true;
    using handle = _bt_node_t *;
    static _bt_node_t *root(handle h) noexcept { return h; }
    static void destroy(handle h) noexcept {
        if (h != nullptr) red_black_tree_delete(h);
    }
    static _bt_node_t *insert(handle &h, void *w, vardelo_compare_fn c, void *ctx) {
        if (h == nullptr) return h = red_black_tree_new(w);
        return red_black_tree_insert(&h, w, c, ctx, 1);
    }
    static _bt_node_t *search(handle h, void *w, vardelo_compare_fn c, void *ctx) {
        return h == nullptr ? nullptr : red_black_tree_search(h, w, c, ctx);
    }
    static _bt_node_t *lower_bound(handle h, void *w, vardelo_compare_fn c, void *ctx) {
        return h == nullptr ? nullptr : red_black_tree_lower_bound(h, w, c, ctx);
    }
    static _bt_node_t *upper_bound(handle h, void *w, vardelo_compare_fn c, void *ctx) {
        return h == nullptr ? nullptr : red_black_tree_upper_bound(h, w, c, ctx);
    }
    static void remove(handle &h, void *w, vardelo_compare_fn c, void *ctx) {
        red_black_tree_remove(&h, w, c, ctx, 1);
    }
};

struct avl_kind : wrapped_nodes {
    static constexpr bool null_word = false;  // avl_tree_insert refuses a null key
    using handle = _bt_node_t *;
    static _bt_node_t *root(handle h) noexcept { return h; }
    static void destroy(handle h) noexcept {
        if (h != nullptr) avl_tree_delete(h);
    }
    static _bt_node_t *insert(handle &h, void *w, vardelo_compare_fn c, void *ctx) {
        if (h == nullptr) return h = avl_tree_new(w);
        return avl_tree_insert(&h, w, c, ctx, 1);
    }
    static _bt_node_t *search(handle h, void *w, vardelo_compare_fn c, void *ctx) {
        return h == nullptr ? nullptr : avl_tree_search(h, w, c, ctx);
    }
    static _bt_node_t *lower_bound(handle h, void *w, vardelo_compare_fn c, void *ctx) {
        return h == nullptr ? nullptr : avl_tree_lower_bound(h, w, c, ctx);
    }
    static _bt_node_t *upper_bound(handle h, void *w, vardelo_compare_fn c, void *ctx) {
        return h == nullptr ? nullptr : avl_tree_upper_bound(h, w, c, ctx);
    }
    static void remove(handle &h, void *w, vardelo_compare_fn c, void *ctx) {
        avl_tree_remove(&h, w, c, ctx, 1);
    }
};

struct treap_kind : wrapped_nodes {
    static constexpr bool null_word = true;
    using handle = _bt_node_t *;
    static _bt_node_t *root(handle h) noexcept { return h; }
    static void destroy(handle h) noexcept {
        if (h != nullptr) treap_tree_delete(h);
    }
    static _bt_node_t *insert(handle &h, void *w, vardelo_compare_fn c, void *ctx) {
        if (h == nullptr) return h = treap_tree_new(w);
        return treap_tree_insert(&h, w, c, ctx, 1);
    }
    static _bt_node_t *search(handle h, void *w, vardelo_compare_fn c, void *ctx) {
        return h == nullptr ? nullptr : treap_tree_search(h, w, c, ctx);
    }
    static _bt_node_t *lower_bound(handle h, void *w, vardelo_compare_fn c, void *ctx) {
        return h == nullptr ? nullptr : treap_tree_lower_bound(h, w, c, ctx);
    }
    static _bt_node_t *upper_bound(handle h, void *w, vardelo_compare_fn c, void *ctx) {
        return h == nullptr ? nullptr : treap_tree_upper_bound(h, w, c, ctx);
    }
    static void remove(handle &h, void *w, vardelo_compare_fn c, void *ctx) {
        treap_tree_remove(&h, w, c, ctx, 1);
    }
};

// The engine's removal on plain nodes: it hands the unlinked node back, and a tree of one node
// keeps naming it, so the handle is emptied here.
inline void engine_remove(_bt_node_t *&h, void *w, vardelo_compare_fn c, void *ctx) {
    _bt_node_t *freed = nullptr;
    _binary_search_tree_remove(&h, w, c, ctx, &freed);
    if (freed == h) h = nullptr;
    if (freed != nullptr) _binary_tree_delete_node(freed);
}

struct splay_kind : plain_nodes {
    static constexpr bool null_word = true;
    using handle = _bt_node_t *;
    static _bt_node_t *root(handle h) noexcept { return h; }
    static void destroy(handle h) noexcept {
        if (h != nullptr) splay_tree_delete(h);
    }
    static _bt_node_t *insert(handle &h, void *w, vardelo_compare_fn c, void *ctx) {
        // splay_tree_insert answers with the new root: the new node, or the present one splayed
        // up (the caller's record tells which, by whether a comparison answered "equal").
        _bt_node_t *r = splay_tree_insert(h, w, c, ctx);
        if (r == nullptr) return nullptr;
        h = r;
        return r;
    }
    static _bt_node_t *search(handle h, void *w, vardelo_compare_fn c, void *ctx) {
        return h == nullptr ? nullptr : splay_tree_search(h, w, c, ctx);
    }
    static _bt_node_t *lower_bound(handle h, void *w, vardelo_compare_fn c, void *ctx) {
        return h == nullptr ? nullptr : splay_tree_lower_bound(h, w, c, ctx);
    }
    static _bt_node_t *upper_bound(handle h, void *w, vardelo_compare_fn c, void *ctx) {
        return h == nullptr ? nullptr : splay_tree_upper_bound(h, w, c, ctx);
    }
    // A known node leaves through the engine's unlink (the splay would compare keys off the
    // node's path); the splay tree keeps no other invariant.
    static void remove(handle &h, void *w, vardelo_compare_fn c, void *ctx) {
        engine_remove(h, w, c, ctx);
    }
};

struct binary_search_kind : plain_nodes {
    static constexpr bool null_word = false;  // a lone root of null key reads as an empty tree
    using handle = _bt_node_t *;
    static _bt_node_t *root(handle h) noexcept { return h; }
    static void destroy(handle h) noexcept {
        if (h != nullptr) binary_search_tree_delete(h);
    }
    static _bt_node_t *insert(handle &h, void *w, vardelo_compare_fn c, void *ctx) {
        if (h == nullptr) return h = binary_search_tree_new(w);
        return binary_search_tree_insert(h, w, c, ctx);
    }
    static _bt_node_t *search(handle h, void *w, vardelo_compare_fn c, void *ctx) {
        return h == nullptr ? nullptr : binary_search_tree_search(h, w, c, ctx);
    }
    static _bt_node_t *lower_bound(handle h, void *w, vardelo_compare_fn c, void *ctx) {
        return h == nullptr ? nullptr : binary_search_tree_lower_bound(h, w, c, ctx);
    }
    static _bt_node_t *upper_bound(handle h, void *w, vardelo_compare_fn c, void *ctx) {
        return h == nullptr ? nullptr : binary_search_tree_upper_bound(h, w, c, ctx);
    }
    static void remove(handle &h, void *w, vardelo_compare_fn c, void *ctx) {
        engine_remove(h, w, c, ctx);
    }
};

struct scapegoat_kind : plain_nodes {
    static constexpr bool null_word = false;
    static constexpr double alpha = 0.7;
    using handle = scapegoat_tree_t;
    static handle make() {
        call_scope scope;
        handle h = scapegoat_tree_new(alpha);
        if (h == nullptr) throw std::bad_alloc();
        return h;
    }
    static _bt_node_t *root(handle h) noexcept { return h == nullptr ? nullptr : h->root; }
    static void destroy(handle h) noexcept {
        if (h != nullptr) scapegoat_tree_delete(h);
    }
    static _bt_node_t *insert(handle &h, void *w, vardelo_compare_fn c, void *ctx) {
        return scapegoat_tree_insert(h, w, c, ctx);
    }
    static _bt_node_t *search(handle h, void *w, vardelo_compare_fn c, void *ctx) {
        return h->root == nullptr ? nullptr : scapegoat_tree_search(h, w, c, ctx);
    }
    static _bt_node_t *lower_bound(handle h, void *w, vardelo_compare_fn c, void *ctx) {
        return h->root == nullptr ? nullptr : scapegoat_tree_lower_bound(h, w, c, ctx);
    }
    static _bt_node_t *upper_bound(handle h, void *w, vardelo_compare_fn c, void *ctx) {
        return h->root == nullptr ? nullptr : scapegoat_tree_upper_bound(h, w, c, ctx);
    }
    static void remove(handle &h, void *w, vardelo_compare_fn c, void *ctx) {
        scapegoat_tree_remove(h, w, c, ctx);
    }
};

template <typename Kind>
constexpr bool has_record_v = requires { Kind::make(); };

template <typename Kind>
typename Kind::handle empty_handle() {
    if constexpr (has_record_v<Kind>)
        return Kind::make();
    else
        return nullptr;
}

}  // namespace detail

// ============================================================================================
// tree_set: an ordered set over one of the tree kinds
// ============================================================================================

/// An ordered set of unique T (std::set's interface) over one of the library's binary search
/// trees, chosen by `Kind`; use the aliases red_black_set, avl_set, treap_set, splay_set,
/// scapegoat_set and binary_search_set.
///
/// Guarantees: lookups (find, contains, count, bounds) give the strong guarantee: a throwing
/// comparator leaves the set unchanged (a splay set's insert may restructure, never change,
/// it). insert/emplace: any exception (from T's constructor or the comparator) leaves the set
/// unchanged. erase(iterator) and clear() call no comparator and never throw; erase(key) throws
/// only what the comparator throws during its search, and then erases nothing. Iterators stay
/// valid until their element is erased, except that erasing an element with two children in the
/// tree also invalidates iterators to its successor (the C removal moves the successor's key
/// into the erased node; erase returns the valid iterator to it).
template <typename T, typename Compare, typename Kind>
class tree_set {
    using codec = detail::codec<T, Kind::null_word>;
    using call = detail::compare_call<T, Compare, codec>;
    using handle = typename Kind::handle;

public:
    using key_type = T;
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using key_compare = Compare;
    using value_compare = Compare;
    using reference = const T &;
    using const_reference = const T &;
    using c_type = handle;

    /// Bidirectional iterator; end() knows its set, so --end() reaches the greatest element.
    class const_iterator {
    public:
        using iterator_concept = std::bidirectional_iterator_tag;
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = const T &;
        using pointer = const T *;

        const_iterator() = default;
        reference operator*() const noexcept { return codec::at(Kind::word_of(node_)); }
        pointer operator->() const noexcept { return std::addressof(**this); }
        const_iterator &operator++() noexcept {
            node_ = detail::tree_successor(node_);
            return *this;
        }
        const_iterator operator++(int) noexcept {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        const_iterator &operator--() noexcept {
            node_ = node_ == nullptr ? detail::tree_max(Kind::root(owner_->handle_))
                                     : detail::tree_predecessor(node_);
            return *this;
        }
        const_iterator operator--(int) noexcept {
            const_iterator old = *this;
            --*this;
            return old;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b) noexcept {
            return a.node_ == b.node_;
        }
        /// The C node (null at the end).
        _bt_node_t *c_node() const noexcept { return node_; }

    private:
        friend class tree_set;
        const_iterator(_bt_node_t *node, const tree_set *owner) noexcept
            : node_(node), owner_(owner) {}
        _bt_node_t *node_ = nullptr;
        const tree_set *owner_ = nullptr;
    };
    using iterator = const_iterator;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = reverse_iterator;

    tree_set() : tree_set(Compare()) {}
    explicit tree_set(const Compare &compare)
        : compare_(compare), handle_(detail::empty_handle<Kind>()) {}
    tree_set(std::initializer_list<T> values, const Compare &compare = Compare())
        : tree_set(compare) {
        insert(values.begin(), values.end());
    }
    template <std::input_iterator It, std::sentinel_for<It> S>
    tree_set(It first, S last, const Compare &compare = Compare()) : tree_set(compare) {
        insert(std::move(first), std::move(last));
    }
    tree_set(const tree_set &) = delete;
    tree_set &operator=(const tree_set &) = delete;
    /// Takes the other set's tree and a copy of its comparator; the other set is left empty.
    tree_set(tree_set &&other) noexcept
        : compare_(other.compare_), handle_(std::exchange(other.handle_, nullptr)),
          size_(std::exchange(other.size_, 0)) {}
    tree_set &operator=(tree_set &&other) noexcept {
        if (this != &other) {
            destroy_all();
            compare_ = other.compare_;
            handle_ = std::exchange(other.handle_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    ~tree_set() { destroy_all(); }
    void swap(tree_set &other) noexcept {
        std::swap(compare_, other.compare_);
        std::swap(handle_, other.handle_);
        std::swap(size_, other.size_);
    }
    friend void swap(tree_set &a, tree_set &b) noexcept { a.swap(b); }

    // ----- iteration -----------------------------------------------------------------------
    iterator begin() const noexcept { return {detail::tree_min(root()), this}; }
    iterator end() const noexcept { return {nullptr, this}; }
    iterator cbegin() const noexcept { return begin(); }
    iterator cend() const noexcept { return end(); }
    reverse_iterator rbegin() const noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() const noexcept { return reverse_iterator(begin()); }

    /// O(1): the layer counts its elements.
    size_type size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    size_type max_size() const noexcept { return std::numeric_limits<int32_t>::max(); }
    key_compare key_comp() const { return compare_; }
    value_compare value_comp() const { return compare_; }

    // ----- lookups (strong guarantee) ------------------------------------------------------
    iterator find(const T &key) const { return {locate(key, Kind::search), this}; }
    bool contains(const T &key) const { return locate(key, Kind::search) != nullptr; }
    size_type count(const T &key) const { return contains(key) ? 1 : 0; }
    iterator lower_bound(const T &key) const { return {locate(key, Kind::lower_bound), this}; }
    iterator upper_bound(const T &key) const { return {locate(key, Kind::upper_bound), this}; }
    std::pair<iterator, iterator> equal_range(const T &key) const {
        iterator first = lower_bound(key);
        if (first == end() || (compare_)(key, *first)) return {first, first};
        return {first, std::next(first)};
    }

    // ----- insertion (no effect on any exception) ------------------------------------------
    std::pair<iterator, bool> insert(const T &value) { return emplace(value); }
    std::pair<iterator, bool> insert(T &&value) { return emplace(std::move(value)); }
    iterator insert(const_iterator, const T &value) { return emplace(value).first; }
    template <std::input_iterator It, std::sentinel_for<It> S>
    void insert(It first, S last) {
        for (; first != last; ++first) emplace(*first);
    }
    void insert(std::initializer_list<T> values) { insert(values.begin(), values.end()); }

    template <typename... Args>
    std::pair<iterator, bool> emplace(Args &&...args) {
        ensure_record();
        void *word = codec::make(std::forward<Args>(args)...);  // may throw: nothing touched
        call record(compare_);
        _bt_node_t *node = nullptr;
        int code = NOT_EXCEPTION;
        {
            detail::call_scope scope;
            node = Kind::insert(handle_, word, &call::trampoline, &record);
            if (node == nullptr) code = vardelo_errno;
        }
        if (record.failed) {
            // From the failure on every comparison answered "equal": the C insertion stopped
            // as it does for a present key and linked nothing.
            codec::destroy(word);
            record.rethrow_if_failed();
        }
        if (node != nullptr && !record.saw_equal) {
            ++size_;
            return {iterator(node, this), true};
        }
        if (!record.saw_equal) {
            codec::destroy(word);
            detail::throw_error(code == NOT_EXCEPTION ? NULL_POINTER : code, "insert");
        }
        // Present. A splay insertion leaves the present node at the root and returns it; the
        // other kinds return nothing, and a search finds the node.
        if (node != nullptr) {
            codec::destroy(word);
            return {iterator(node, this), false};
        }
        struct release_word {
            void *word;
            ~release_word() { codec::destroy(word); }
        } guard{word};
        return {find(codec::at(guard.word)), false};
    }

    // ----- erasure -------------------------------------------------------------------------
    /// Erases the element at `pos` without calling the comparator; returns the iterator to the
    /// element after it. Never throws.
    iterator erase(const_iterator pos) noexcept {
        _bt_node_t *node = pos.node_;
        _bt_node_t *next = detail::tree_successor(node);
        const bool two_children = node->left != nullptr && node->right != nullptr;
        void *word = Kind::word_of(node);
        remove_node(node, word);
        --size_;
        codec::destroy(word);
        // With two children the C removal moved the successor's key into `node`.
        return iterator(two_children ? node : next, this);
    }
    iterator erase(const_iterator first, const_iterator last) noexcept {
        while (first != last) first = erase(first);
        return iterator(last.node_, this);
    }
    /// Erases the element equal to `key`; 1 when there was one, else 0. Throws only what the
    /// comparator throws, and then erases nothing.
    size_type erase(const T &key) {
        _bt_node_t *node = locate(key, Kind::search);
        if (node == nullptr) return 0;
        erase(iterator(node, this));
        return 1;
    }
    /// Releases every element and the tree. Never throws.
    void clear() noexcept {
        destroy_all();
        handle_ = nullptr;
        if constexpr (detail::has_record_v<Kind>) {
            try {
                handle_ = Kind::make();
            } catch (...) {
                // Out of memory for the empty record: the set stays empty with no record and
                // makes one at the next insertion.
            }
        }
    }

    // ----- interop -------------------------------------------------------------------------
    /// The C tree (its root node; for the scapegoat kind its record). Keys are this set's words.
    handle c_handle() const noexcept { return handle_; }
    /// Gives the C tree away; the set is left empty. Owned values stay allocated: the caller
    /// then owns them through the tree's keys.
    handle release() noexcept {
        size_ = 0;
        return std::exchange(handle_, nullptr);
    }

    /// Checks the tree's order and parent links and that size() counts its nodes; for tests.
    bool check_invariants() const {
        std::size_t n = 0;
        _bt_node_t *r = root();
        if (r != nullptr && r->parent != nullptr) return false;
        const T *previous = nullptr;
        for (_bt_node_t *x = detail::tree_min(r); x != nullptr; x = detail::tree_successor(x)) {
            if (x->left != nullptr && x->left->parent != x) return false;
            if (x->right != nullptr && x->right->parent != x) return false;
            const T &value = codec::at(Kind::word_of(x));
            if (previous != nullptr && !(compare_)(*previous, value)) return false;
            previous = &value;
            ++n;
        }
        return n == size_;
    }

private:
    _bt_node_t *root() const noexcept { return Kind::root(handle_); }

    void ensure_record() {
        if constexpr (detail::has_record_v<Kind>)
            if (handle_ == nullptr) handle_ = Kind::make();
    }

    template <typename Descent>
    _bt_node_t *locate(const T &key, Descent descent) const {
        if (root() == nullptr) return nullptr;
        // The probe is the caller's key: carried values travel as their word, owned ones as
        // the key's address (the trampoline reads both the same way).
        void *probe;
        if constexpr (codec::carried)
            probe = codec::make(key);
        else
            probe = const_cast<T *>(std::addressof(key));
        call record(compare_);
        _bt_node_t *node;
        {
            detail::call_scope scope;
            node = descent(handle_, probe, &call::trampoline, &record);
        }
        record.rethrow_if_failed();
        return node;
    }

    // The C removal of a node already found, with comparisons replayed from its ancestors.
    void remove_node(_bt_node_t *node, void *word) noexcept {
        detail::replay_call replay;
        replay.target = word;
        try {
            for (_bt_node_t *child = node, *up = node->parent; up != nullptr;
                 child = up, up = up->parent) {
                replay.words.push_back(Kind::word_of(up));
                replay.signs.push_back(up->left == child ? 1 : -1);
            }
        } catch (...) {
            std::terminate();  // out of memory for the path of a removal that cannot fail
        }
        std::reverse(replay.words.begin(), replay.words.end());
        std::reverse(replay.signs.begin(), replay.signs.end());
        detail::call_scope scope;
        Kind::remove(handle_, word, &detail::replay_call::trampoline, &replay);
    }

    void destroy_all() noexcept {
        if (handle_ == nullptr) return;
        if constexpr (!codec::carried)
            for (_bt_node_t *x = detail::tree_min(root()); x != nullptr;
                 x = detail::tree_successor(x))
                codec::destroy(Kind::word_of(x));
        detail::call_scope scope;
        Kind::destroy(handle_);
        handle_ = nullptr;
        size_ = 0;
    }

    [[no_unique_address]] Compare compare_;
    handle handle_ = nullptr;
    std::size_t size_ = 0;
};

/// An ordered set on the red-black tree.
template <typename T, typename Compare = std::less<T>>
using red_black_set = tree_set<T, Compare, detail::red_black_kind>;
/// An ordered set on the AVL tree.
template <typename T, typename Compare = std::less<T>>
using avl_set = tree_set<T, Compare, detail::avl_kind>;
/// An ordered set on the treap.
template <typename T, typename Compare = std::less<T>>
using treap_set = tree_set<T, Compare, detail::treap_kind>;
/// An ordered set on the splay tree (insertions splay; lookups do not restructure).
template <typename T, typename Compare = std::less<T>>
using splay_set = tree_set<T, Compare, detail::splay_kind>;
/// An ordered set on the scapegoat tree (alpha 0.7).
template <typename T, typename Compare = std::less<T>>
using scapegoat_set = tree_set<T, Compare, detail::scapegoat_kind>;
/// An ordered set on the plain (unbalanced) binary search tree.
template <typename T, typename Compare = std::less<T>>
using binary_search_set = tree_set<T, Compare, detail::binary_search_kind>;

}  // namespace vardelo

#endif  // VARDELO_HPP
