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
//   caller's code (erasing a known element) remove the node itself (the C library's
//   *_remove_node calls and the ordered map's hash_map_remove_entry).
// - Errors. A refusal throws vardelo::error (a std::system_error carrying the code), a failed
//   allocation std::bad_alloc; a miss is end(), false, 0 or an empty std::optional, never an
//   exception. A successful call writes no report line and leaves vardelo_errno and the calling
//   thread's quiet-misses switch as they were.
// - Reentrancy: a callback that uses the container it was called from is undefined behaviour.
#ifndef VARDELO_HPP
#define VARDELO_HPP

// C++ code names the stack handle vardelo_stack_t: the C headers' second name stack_t would
// collide with <signal.h>'s, which the standard library headers may bring in.
#ifndef VARDELO_NO_STACK_T
#define VARDELO_NO_STACK_T
#endif
#include <vardelo/vardelo.h>

#include <algorithm>
#include <bit>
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
#include <string_view>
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

// The text of the calling thread's last refusal (the C library's own words for it).
inline const char *last_error_text() noexcept { return vardelo_last_error(); }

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

// `with_text`: the failing C call stored its code just now, so the thread's message is its own
// (a code the layer chose itself has no message of the call's).
[[noreturn]] inline void throw_error(int code, const char *operation, bool with_text = true) {
    if (code == MEMORY_ALLOCATION) throw std::bad_alloc();
    std::string what = operation;
    const char *text = with_text ? last_error_text() : nullptr;
    if (text != nullptr && text[0] != '\0') {
        what += ": ";
        what += text;
    }
    throw error(code, what);
}

// Around every C call of the layer: quiet misses on (a successful call writes no report), and
// on the way out the caller's switch and code back as they were. A failing call reads the code
// it left (refusal_code) before the scope ends.
// The thread's code is reached once per scope (each access to the library's thread-local
// variable from outside it is a TLS lookup call).
class call_scope {
public:
    call_scope() noexcept
        : code_(&vardelo_errno), saved_quiet_(vardelo_get_quiet_misses()), saved_code_(*code_) {
        if (saved_quiet_ == 0) vardelo_set_quiet_misses(1);
        *code_ = NOT_EXCEPTION;
    }
    ~call_scope() {
        if (saved_quiet_ == 0) vardelo_set_quiet_misses(0);
        *code_ = saved_code_;
    }
    call_scope(const call_scope &) = delete;
    call_scope &operator=(const call_scope &) = delete;
    static int refusal_code() noexcept {
        return vardelo_errno != NOT_EXCEPTION ? vardelo_errno : NULL_POINTER;
    }

private:
    int32_t *code_;
    int32_t saved_quiet_;
    int32_t saved_code_;
};

[[noreturn]] inline void throw_refusal(const char *operation) {
    throw_error(call_scope::refusal_code(), operation, vardelo_errno != NOT_EXCEPTION);
}

// What a C writer (which takes a FILE *) writes, as a string: `write(stream)` runs over an
// in-memory stream and must not throw.
template <typename Write>
std::string captured_output(Write write) {
    char *text = nullptr;
    std::size_t length = 0;
    FILE *stream = open_memstream(&text, &length);
    if (stream == nullptr) throw std::bad_alloc();
    write(stream);
    std::fclose(stream);
    std::unique_ptr<char, decltype(&std::free)> hold(text, &std::free);
    return std::string(text, length);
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
    // The value a probe names: a carried word holds it, an owned probe points at it.
    static const T &of_probe(void *const &probe) noexcept { return at(probe); }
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

// Hands a new element's word to a C push whose only failure is memory: the push runs in a call
// scope, and a size that did not grow means the word was not taken (and is released here).
template <typename Codec, typename Size, typename Push, typename... Args>
void push_new(Size size, Push push, Args &&...args) {
    void *word = Codec::make(std::forward<Args>(args)...);
    const auto before = size();
    {
        call_scope scope;
        push(word);
    }
    if (size() == before) {
        Codec::destroy(word);
        throw std::bad_alloc();
    }
}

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

// The standard orders on scalars, which cannot throw (their call operators are not declared
// noexcept).
template <typename T, typename Compare>
constexpr bool standard_scalar_order_v =
    std::is_scalar_v<T> &&
    (std::is_same_v<Compare, std::less<T>> || std::is_same_v<Compare, std::greater<T>> ||
     std::is_same_v<Compare, std::less<>> || std::is_same_v<Compare, std::greater<>>);

// `TrackEqual`: the record notes in `saw_equal` whether a comparison answered "equal" (for a
// call whose result does not tell). An order that cannot throw runs without the failure checks.
template <typename T, typename Compare, typename Codec, bool TrackEqual = true>
struct compare_call : call_record {
    const Compare *compare;
    explicit compare_call(const Compare &c) noexcept : compare(&c) {}
    static constexpr bool cannot_throw =
        standard_scalar_order_v<T, Compare> ||
        std::is_nothrow_invocable_r_v<bool, const Compare &, const T &, const T &>;

    // A stateless order on scalars is cheap to ask twice: both answers, then a sign without a
    // branch (keys in random order make the branches of "less? greater?" unpredictable).
    static int32_t order(const Compare &less, const T &a, const T &b) {
        if constexpr (std::is_scalar_v<T> && std::is_empty_v<Compare>) {
            return static_cast<int32_t>(less(b, a)) - static_cast<int32_t>(less(a, b));
        } else {
            if (less(a, b)) return -1;
            if (less(b, a)) return 1;
            return 0;
        }
    }
    static int32_t trampoline(void *x, void *y, void *context) noexcept {
        auto *self = static_cast<compare_call *>(context);
        if constexpr (cannot_throw) {
            scratch<T> sx, sy;
            const int32_t r = order(*self->compare, Codec::of(x, sx.get()), Codec::of(y, sy.get()));
            if constexpr (TrackEqual)
                if (r == 0) self->saw_equal = true;
            return r;
        }
        if (self->failed) [[unlikely]]
            return self->neutral;
        try {
            scratch<T> sx, sy;
            const int32_t r = order(*self->compare, Codec::of(x, sx.get()), Codec::of(y, sy.get()));
            if constexpr (TrackEqual)
                if (r == 0) self->saw_equal = true;
            return r;
        } catch (...) {
            self->fail();
            return self->neutral;
        }
    }
};

// ============================================================================================
// Tree walks on the engine's nodes (parent links, O(1) amortised per step)
// ============================================================================================

// In-order steps through the C library's parent-link walk (no comparison, O(1) amortised).
inline _bt_node_t *tree_successor(_bt_node_t *node) noexcept {
    return _binary_search_tree_successor(node);
}
inline _bt_node_t *tree_predecessor(_bt_node_t *node) noexcept {
    return _binary_search_tree_predecessor(node);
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

// `moves_successor_key`: the removal of a node with two children keeps that node in place with
// its successor's key (or record) and releases the successor's node instead; the splay tree
// says otherwise.
struct plain_nodes {
    static constexpr bool moves_successor_key = true;
    static void *&word_of(_bt_node_t *node) noexcept { return node->key; }
};
struct wrapped_nodes {
    static constexpr bool moves_successor_key = true;
    // Every wrapper record (colour, height, priority) starts with the caller's key.
    static void *&word_of(_bt_node_t *node) noexcept { return *static_cast<void **>(node->key); }
};

// `answers_present_node`: the insertion returns the present node for a present key (the splay
// tree); the other kinds return null then, and a node only when they linked one.
struct red_black_kind : wrapped_nodes {
    static constexpr bool null_word = true;
    static constexpr bool answers_present_node = false;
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
    static void remove_node(handle &h, _bt_node_t *node) noexcept {
        red_black_tree_remove_node(&h, node, 1);
    }
};

struct avl_kind : wrapped_nodes {
    static constexpr bool null_word = false;  // avl_tree_insert refuses a null key
    static constexpr bool answers_present_node = false;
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
    static void remove_node(handle &h, _bt_node_t *node) noexcept {
        avl_tree_remove_node(&h, node, 1);
    }
};

struct treap_kind : wrapped_nodes {
    static constexpr bool null_word = true;
    static constexpr bool answers_present_node = false;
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
    static void remove_node(handle &h, _bt_node_t *node) noexcept {
        treap_tree_remove_node(&h, node, 1);
    }
};

// The engine's removal on plain nodes: it hands the unlinked node back, and a tree of one node
// keeps naming it, so the handle is emptied here.
inline void release_unlinked(_bt_node_t *&h, _bt_node_t *freed) noexcept {
    if (freed == h) h = nullptr;
    if (freed != nullptr) _binary_tree_delete_node(freed);
}

struct splay_kind : plain_nodes {
    static constexpr bool null_word = true;
    static constexpr bool answers_present_node = true;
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
    // Splays the node up and releases it (its predecessor rises): no key moves.
    static constexpr bool moves_successor_key = false;
    static void remove_node(handle &h, _bt_node_t *node) noexcept {
        h = splay_tree_remove_node(h, node);
    }
    // The removal by key, which writes nothing for an absent key: the same splays as
    // remove_node of the key's node, and the record's saw_equal tells whether it was present.
    static void remove_quietly(handle &h, void *w, vardelo_compare_fn c, void *ctx) {
        h = splay_tree_remove(h, w, c, ctx);
    }
};

struct binary_search_kind : plain_nodes {
    static constexpr bool null_word = false;  // a lone root of null key reads as an empty tree
    static constexpr bool answers_present_node = false;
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
    static void remove_node(handle &h, _bt_node_t *node) noexcept {
        _bt_node_t *freed = nullptr;
        binary_search_tree_remove_node(&h, node, &freed);
        release_unlinked(h, freed);
    }
};

struct scapegoat_kind : plain_nodes {
    static constexpr bool null_word = false;
    static constexpr bool answers_present_node = false;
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
    static void remove_node(handle &h, _bt_node_t *node) noexcept {
        scapegoat_tree_remove_node(h, node);
    }
};

template <typename Kind>
constexpr bool has_record_v = requires { Kind::make(); };

// Whether the kind's C removal by key is silent about an absent key (the splay tree).
template <typename Kind>
constexpr bool removes_quietly_v =
    requires(typename Kind::handle h, void *w) { Kind::remove_quietly(h, w, nullptr, nullptr); };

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
/// comparator leaves the set unchanged (a splay set's insert, and its erase of an absent key,
/// may restructure, never change, it). insert/emplace: any exception (from T's constructor or the comparator) leaves the set
/// unchanged. erase(iterator) and clear() call no comparator and never throw; erase(key) throws
/// only what the comparator throws during its search, and then erases nothing. Iterators stay
/// valid until their element is erased, except that erasing an element with two children in the
/// tree also invalidates iterators to its successor (the C removal moves the successor's key
/// into the erased node; erase returns the valid iterator to it), in every kind but the splay
/// set, whose removal releases the erased element's own node.
template <typename T, typename Compare, typename Kind>
class tree_set {
    using codec = detail::codec<T, Kind::null_word>;
    // Only a splay insertion needs to know whether a comparison answered "equal": the other
    // kinds' insertions return a node exactly when they linked one.
    using call = detail::compare_call<T, Compare, codec, Kind::answers_present_node>;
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
    iterator find(const T &key) const { return {locate_equal(key), this}; }
    bool contains(const T &key) const { return locate_equal(key) != nullptr; }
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
        {
            detail::call_scope scope;
            node = Kind::insert(handle_, word, &call::trampoline, &record);
        }
        if (record.failed) {
            // From the failure on every comparison answered "equal". The C descent stops at
            // the next level on that answer, but a side question answered "equal" may already
            // have sent it to an empty child, where the key was linked out of order: such a
            // node leaves again by its position, without comparisons.
            if (node != nullptr && !Kind::answers_present_node) remove_node(node);
            codec::destroy(word);
            record.rethrow_if_failed();
        }
        bool linked = node != nullptr;
        if constexpr (Kind::answers_present_node) linked = linked && !record.saw_equal;
        if (linked) {
            ++size_;
            return {iterator(node, this), true};
        }
        struct release_word {
            void *word;
            ~release_word() { codec::destroy(word); }
        } guard{word};
        // Present, or refused: with the layer's valid arguments the C insertion refuses only for
        // memory (some kinds report it as NULL_POINTER). A splay insertion returns the present
        // node (splayed to the root); the other kinds return null for both, and a search tells.
        if constexpr (Kind::answers_present_node) {
            if (!record.saw_equal) throw std::bad_alloc();
            if (node != nullptr) return {iterator(node, this), false};
        }
        iterator present = find(codec::at(guard.word));
        if (present == end()) throw std::bad_alloc();
        return {present, false};
    }

    // ----- erasure -------------------------------------------------------------------------
    /// Erases the element at `pos` without calling the comparator; returns the iterator to the
    /// element after it. Never throws.
    iterator erase(const_iterator pos) noexcept {
        _bt_node_t *node = pos.node_;
        _bt_node_t *next = detail::tree_successor(node);
        const bool two_children =
            Kind::moves_successor_key && node->left != nullptr && node->right != nullptr;
        void *word = Kind::word_of(node);
        remove_node(node);
        --size_;
        codec::destroy(word);
        // With two children the C removal moved the successor's key into `node` (not the
        // splay tree's, which releases `node` itself).
        return iterator(two_children ? node : next, this);
    }
    /// Erases [first, last). Counted first: erasing the element before `last` may move
    /// `last`'s key into another node.
    iterator erase(const_iterator first, const_iterator last) noexcept {
        std::size_t count = 0;
        for (const_iterator it = first; it != last; ++it) ++count;
        while (count-- > 0) first = erase(first);
        return first;
    }
    /// Erases the element equal to `key`; 1 when there was one, else 0. Throws only what the
    /// comparator throws, and then erases nothing. The C removal reports an absent key
    /// whatever the quiet-misses switch says, so the element is found first (one descent with
    /// the comparator) and then removed by the node itself, calling no comparator (a splay set
    /// splays the node up as it removes it). A splay set of pointer-carried values under an
    /// order that cannot throw (std::less on a scalar, a noexcept comparator) makes the C
    /// removal by key instead, which leaves the same tree with one descent fewer (and, for an
    /// absent key, splays the tree around it: the elements stay as they were).
    size_type erase(const T &key) {
        // A splay set of carried values under an order that cannot throw removes in one call:
        // the C removal by key restructures exactly as the removal of the node found would,
        // and there is no value to release and no exception to undo.
        if constexpr (detail::removes_quietly_v<Kind> && codec::carried && call::cannot_throw &&
                      Kind::answers_present_node) {
            if (root() == nullptr) return 0;
            void *probe = codec::make(key);
            call record(compare_);
            {
                detail::call_scope scope;
                Kind::remove_quietly(handle_, probe, &call::trampoline, &record);
            }
            if (!record.saw_equal) return 0;
            --size_;
            return 1;
        }
        _bt_node_t *node = locate_equal(key);
        if (node == nullptr) return 0;
        void *word = Kind::word_of(node);
        remove_node(node);
        --size_;
        codec::destroy(word);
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

    // One descent of the C bounds (which write no report and store no code, so the call needs
    // no scope): one comparison per level.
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
        _bt_node_t *node = descent(handle_, probe, &call::trampoline, &record);
        record.rethrow_if_failed();
        return node;
    }
    // Below this size a lookup takes the C bound (one comparison per level, no call scope) and
    // checks the bound for equality; above it the C search, which stops at the node it finds
    // instead of descending to a leaf: in a tree larger than the caches that saves the misses
    // of the levels below (bench/cpp_layer_bench.cpp, BM_cpp_red_black_search at 10^3 and 10^6).
    static constexpr std::size_t bound_lookup_limit = 16384;

    // The node equal to `key`. The C search's miss writes its report line unless quiet misses
    // are on, hence the call scope.
    _bt_node_t *locate_equal(const T &key) const {
        if (size_ <= bound_lookup_limit) {
            _bt_node_t *node = locate(key, Kind::lower_bound);
            if (node == nullptr || compare_(key, codec::at(Kind::word_of(node)))) return nullptr;
            return node;
        }
        if (root() == nullptr) return nullptr;
        void *probe;
        if constexpr (codec::carried)
            probe = codec::make(key);
        else
            probe = const_cast<T *>(std::addressof(key));
        call record(compare_);
        _bt_node_t *node;
        {
            detail::call_scope scope;
            node = Kind::search(handle_, probe, &call::trampoline, &record);
        }
        record.rethrow_if_failed();
        return node;
    }

    // The C removal of a node already found, by the node itself: no comparison.
    void remove_node(_bt_node_t *node) noexcept {
        detail::call_scope scope;
        Kind::remove_node(handle_, node);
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

// ============================================================================================
// skip_list_set: an ordered set over the skip list
// ============================================================================================

/// An ordered set of unique T over the library's skip list, with forward iterators in key order.
/// Guarantees: lookups strong; insert: any exception leaves the set unchanged; erase(key) and
/// erase(iterator) (which compares, as the C removal finds the node by key) throw only what the
/// comparator throws, and then erase nothing; clear() never throws.
template <typename T, typename Compare = std::less<T>>
class skip_list_set {
    using codec = detail::codec<T, true>;
    using call = detail::compare_call<T, Compare, codec>;
    static constexpr int32_t max_level = 32;

public:
    using key_type = T;
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using key_compare = Compare;
    using reference = const T &;
    using const_reference = const T &;
    using c_type = skip_list_t;

    class const_iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = const T &;
        using pointer = const T *;

        const_iterator() = default;
        reference operator*() const noexcept { return codec::at(node_->key); }
        pointer operator->() const noexcept { return std::addressof(**this); }
        const_iterator &operator++() noexcept {
            node_ = node_->next[0];
            return *this;
        }
        const_iterator operator++(int) noexcept {
            const_iterator old = *this;
            node_ = node_->next[0];
            return old;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b) noexcept {
            return a.node_ == b.node_;
        }

    private:
        friend class skip_list_set;
        explicit const_iterator(skip_list_t node) noexcept : node_(node) {}
        skip_list_t node_ = nullptr;
    };
    using iterator = const_iterator;

    skip_list_set() : skip_list_set(Compare()) {}
    explicit skip_list_set(const Compare &compare) : compare_(compare), list_(make()) {}
    skip_list_set(std::initializer_list<T> values) : skip_list_set() {
        for (const T &v : values) insert(v);
    }
    skip_list_set(const skip_list_set &) = delete;
    skip_list_set &operator=(const skip_list_set &) = delete;
    skip_list_set(skip_list_set &&other) noexcept
        : compare_(other.compare_), list_(std::exchange(other.list_, nullptr)),
          size_(std::exchange(other.size_, 0)) {}
    skip_list_set &operator=(skip_list_set &&other) noexcept {
        if (this != &other) {
            destroy_all();
            compare_ = other.compare_;
            list_ = std::exchange(other.list_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    ~skip_list_set() { destroy_all(); }
    void swap(skip_list_set &other) noexcept {
        std::swap(compare_, other.compare_);
        std::swap(list_, other.list_);
        std::swap(size_, other.size_);
    }

    iterator begin() const noexcept { return iterator(list_ == nullptr ? nullptr : list_->next[0]); }
    iterator end() const noexcept { return iterator(nullptr); }
    size_type size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }

    iterator lower_bound(const T &key) const { return iterator(bound(key, false)); }
    iterator upper_bound(const T &key) const { return iterator(bound(key, true)); }
    iterator find(const T &key) const {
        skip_list_t node = bound(key, false);
        return iterator(node != nullptr && !compare_(key, codec::at(node->key)) ? node : nullptr);
    }
    bool contains(const T &key) const { return find(key) != end(); }

    std::pair<iterator, bool> insert(const T &value) {
        if (list_ == nullptr) list_ = make();
        if (iterator present = find(value); present != end()) return {present, false};
        void *word = codec::make(value);
        call record(compare_);  // neutral "equal": the C insertion takes the key as present
        skip_list_t node;
        {
            detail::call_scope scope;
            node = skip_list_insert(list_, word, &call::trampoline, &record);
        }
        if (record.failed) {
            // A descent cut short by the neutral answer may have linked the key out of order:
            // such a node leaves again by its links, without comparisons.
            if (node != nullptr) unlink(node);
            codec::destroy(word);
            record.rethrow_if_failed();
        }
        if (node == nullptr) {
            codec::destroy(word);
            throw std::bad_alloc();  // absent (found above), so the node could not be had
        }
        ++size_;
        return {iterator(node), true};
    }
    size_type erase(const T &key) {
        if (list_ == nullptr) return 0;
        void *probe = codec::carried ? codec::make(key) : const_cast<T *>(std::addressof(key));
        return remove_word(probe, nullptr);
    }
    iterator erase(const_iterator pos) {
        skip_list_t next = pos.node_->next[0];
        remove_word(pos.node_->key, pos.node_->key);
        return iterator(next);
    }
    void clear() noexcept {
        destroy_all();
        try {
            list_ = make();
        } catch (...) {
            // made again at the next insertion
        }
    }

    skip_list_t c_handle() const noexcept { return list_; }
    skip_list_t release() noexcept {
        size_ = 0;
        return std::exchange(list_, nullptr);
    }

    /// Checks that every level is in order and that size() counts the elements; for tests.
    bool check_invariants() const {
        if (list_ == nullptr) return size_ == 0;
        std::size_t n = 0;
        for (skip_list_t x = list_->next[0]; x != nullptr; x = x->next[0]) ++n;
        for (int32_t i = 0; i < list_->level; ++i)
            for (skip_list_t x = list_->next[i]; x != nullptr && x->next[i] != nullptr; x = x->next[i])
                if (!compare_(codec::at(x->key), codec::at(x->next[i]->key))) return false;
        return n == size_;
    }

private:
    static skip_list_t make() {
        detail::call_scope scope;
        skip_list_t l = skip_list_new(max_level);
        if (l == nullptr) throw std::bad_alloc();
        return l;
    }
    skip_list_t bound(const T &key, bool upper) const {
        if (list_ == nullptr) return nullptr;
        void *probe = codec::carried ? codec::make(key) : const_cast<T *>(std::addressof(key));
        call record(compare_);
        skip_list_t node = upper ? skip_list_upper_bound(list_, probe, &call::trampoline, &record)
                                 : skip_list_lower_bound(list_, probe, &call::trampoline, &record);
        record.rethrow_if_failed();
        return node;
    }
    // Removes the element equal to `probe` (known to be stored as `stored` when not null).
    size_type remove_word(void *probe, void *stored) {
        void *word = stored;
        if (word == nullptr) {
            skip_list_t node = bound(codec::of_probe(probe), false);
            if (node == nullptr || compare_(codec::of_probe(probe), codec::at(node->key))) return 0;
            word = node->key;
        }
        call record(compare_);
        record.neutral = 1;  // "not equal": nothing matches, nothing is removed
        int32_t r;
        {
            detail::call_scope scope;
            r = skip_list_remove(list_, word, &call::trampoline, &record);
        }
        record.rethrow_if_failed();
        if (r != 1) return 0;
        codec::destroy(word);
        --size_;
        return 1;
    }
    // Unlinks `node` level by level by pointer identity (exceptional paths only: O(n)).
    void unlink(skip_list_t node) noexcept {
        for (int32_t i = 0; i < node->level; ++i) {
            skip_list_t p = list_;
            while (p->next[i] != nullptr && p->next[i] != node) p = p->next[i];
            if (p->next[i] == node) p->next[i] = node->next[i];
        }
        detail::call_scope scope;
        skip_list_node_delete(node);
    }
    void destroy_all() noexcept {
        if (list_ == nullptr) return;
        if constexpr (!codec::carried)
            for (skip_list_t n = list_->next[0]; n != nullptr; n = n->next[0]) codec::destroy(n->key);
        detail::call_scope scope;
        skip_list_delete(list_);
        list_ = nullptr;
        size_ = 0;
    }

    [[no_unique_address]] Compare compare_;
    skip_list_t list_ = nullptr;
    std::size_t size_ = 0;
};

// ============================================================================================
// b_tree_set: an ordered set over the B-tree
// ============================================================================================

namespace detail {

// In-order steps over the B-tree's nodes by their public fields (parent links; a child's index
// is found in its parent's slots): O(1) amortised over a walk, like b_tree_cursor_next. The
// iterator does not hold a b_tree_cursor_t: a cursor is an allocation of its own with no copy
// (an iterator is copied freely and must not fail), and it hands out its key by value, where an
// iterator's reference must name the stored word itself.
struct b_tree_position {
    b_tree_node_t node = nullptr;
    int32_t index = 0;
};
inline b_tree_node_t b_tree_child(b_tree_node_t n, int32_t i) noexcept {
    return static_cast<b_tree_node_t>(n->children->data[i]);
}
inline bool b_tree_leaf(b_tree_node_t n) noexcept { return n->children->size == 0; }
inline b_tree_position b_tree_first(b_tree_node_t root) noexcept {
    if (root == nullptr || (b_tree_leaf(root) && root->keys->size == 0)) return {};
    while (!b_tree_leaf(root)) root = b_tree_child(root, 0);
    return {root, 0};
}
inline b_tree_position b_tree_last(b_tree_node_t root) noexcept {
    if (root == nullptr || (b_tree_leaf(root) && root->keys->size == 0)) return {};
    while (!b_tree_leaf(root)) root = b_tree_child(root, root->children->size - 1);
    return {root, root->keys->size - 1};
}
inline int32_t b_tree_slot_in_parent(b_tree_node_t n) noexcept {
    int32_t i = 0;
    while (b_tree_child(n->parent, i) != n) ++i;
    return i;
}
inline b_tree_position b_tree_next(b_tree_position p) noexcept {
    if (!b_tree_leaf(p.node)) {
        b_tree_node_t n = b_tree_child(p.node, p.index + 1);
        while (!b_tree_leaf(n)) n = b_tree_child(n, 0);
        return {n, 0};
    }
    if (p.index + 1 < p.node->keys->size) return {p.node, p.index + 1};
    for (b_tree_node_t n = p.node; n->parent != nullptr; n = n->parent) {
        const int32_t i = b_tree_slot_in_parent(n);
        if (i < n->parent->keys->size) return {n->parent, i};
    }
    return {};
}
inline b_tree_position b_tree_prev(b_tree_position p) noexcept {
    if (!b_tree_leaf(p.node)) {
        b_tree_node_t n = b_tree_child(p.node, p.index);
        while (!b_tree_leaf(n)) n = b_tree_child(n, n->children->size - 1);
        return {n, n->keys->size - 1};
    }
    if (p.index > 0) return {p.node, p.index - 1};
    for (b_tree_node_t n = p.node; n->parent != nullptr; n = n->parent) {
        const int32_t i = b_tree_slot_in_parent(n);
        if (i > 0) return {n->parent, i - 1};
    }
    return {};
}

// Callback-free comparisons by in-order rank, for taking out a key that a failed comparison
// left out of order (an exceptional path: O(n) to rank the keys).
struct rank_call {
    std::vector<std::pair<void *, std::size_t>> ranks;  // sorted by word
    std::size_t rank_of(void *w) const noexcept {
        auto it = std::lower_bound(ranks.begin(), ranks.end(), std::pair<void *, std::size_t>(w, 0),
                                   [](const auto &a, const auto &b) { return std::less<void *>()(a.first, b.first); });
        return it != ranks.end() && it->first == w ? it->second : 0;
    }
    static int32_t trampoline(void *x, void *y, void *context) noexcept {
        auto *self = static_cast<rank_call *>(context);
        const std::size_t a = self->rank_of(x), b = self->rank_of(y);
        return a < b ? -1 : a > b ? 1 : 0;
    }
};

}  // namespace detail

/// An ordered set of unique T over the library's B-tree (minimum degree `Degree`), with
/// bidirectional iterators. Guarantees: lookups strong; insert: any exception leaves the
/// contents unchanged; erase(key) and erase(iterator) (which compares, as the C removal finds
/// the key by comparisons) throw only what the comparator throws, with the basic guarantee:
/// the element is then erased or not, every other element is there once (the tree is rebuilt
/// from its keys if the removal was cut short); clear() never throws. Any insertion or removal invalidates all iterators (keys move between
/// nodes).
template <typename T, typename Compare = std::less<T>, int32_t Degree = 16>
class b_tree_set {
    // The C bound answers with the stored key word, null for "none": no value may be the null
    // word.
    using codec = detail::codec<T, false>;
    using call = detail::compare_call<T, Compare, codec>;

public:
    using key_type = T;
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using key_compare = Compare;
    using reference = const T &;
    using const_reference = const T &;
    using c_type = b_tree_t;

    class const_iterator {
    public:
        using iterator_concept = std::bidirectional_iterator_tag;
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = const T &;
        using pointer = const T *;

        const_iterator() = default;
        reference operator*() const noexcept { return codec::at(at_.node->keys->data[at_.index]); }
        pointer operator->() const noexcept { return std::addressof(**this); }
        const_iterator &operator++() noexcept {
            at_ = detail::b_tree_next(at_);
            return *this;
        }
        const_iterator operator++(int) noexcept {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        const_iterator &operator--() noexcept {
            at_ = at_.node == nullptr ? detail::b_tree_last(owner_->tree_->root) : detail::b_tree_prev(at_);
            return *this;
        }
        const_iterator operator--(int) noexcept {
            const_iterator old = *this;
            --*this;
            return old;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b) noexcept {
            return a.at_.node == b.at_.node && a.at_.index == b.at_.index;
        }

    private:
        friend class b_tree_set;
        const_iterator(detail::b_tree_position at, const b_tree_set *owner) noexcept : at_(at), owner_(owner) {}
        detail::b_tree_position at_;
        const b_tree_set *owner_ = nullptr;
    };
    using iterator = const_iterator;
    using reverse_iterator = std::reverse_iterator<iterator>;

    b_tree_set() : b_tree_set(Compare()) {}
    explicit b_tree_set(const Compare &compare) : compare_(compare), tree_(make()) {}
    b_tree_set(std::initializer_list<T> values) : b_tree_set() {
        for (const T &v : values) insert(v);
    }
    b_tree_set(const b_tree_set &) = delete;
    b_tree_set &operator=(const b_tree_set &) = delete;
    b_tree_set(b_tree_set &&other) noexcept : compare_(other.compare_), tree_(std::exchange(other.tree_, nullptr)) {}
    b_tree_set &operator=(b_tree_set &&other) noexcept {
        if (this != &other) {
            destroy_all();
            compare_ = other.compare_;
            tree_ = std::exchange(other.tree_, nullptr);
        }
        return *this;
    }
    ~b_tree_set() { destroy_all(); }
    void swap(b_tree_set &other) noexcept {
        std::swap(compare_, other.compare_);
        std::swap(tree_, other.tree_);
    }

    iterator begin() const noexcept { return {detail::b_tree_first(root()), this}; }
    iterator end() const noexcept { return {{}, this}; }
    reverse_iterator rbegin() const noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() const noexcept { return reverse_iterator(begin()); }
    size_type size() const noexcept { return tree_ == nullptr ? 0 : static_cast<size_type>(tree_->size); }
    bool empty() const noexcept { return size() == 0; }

    iterator lower_bound(const T &key) const { return {locate(key), this}; }
    iterator find(const T &key) const {
        iterator it = lower_bound(key);
        return it != end() && !compare_(key, *it) ? it : end();
    }
    bool contains(const T &key) const { return find(key) != end(); }

    std::pair<iterator, bool> insert(const T &value) {
        if (tree_ == nullptr) tree_ = make();
        if (iterator present = find(value); present != end()) return {present, false};
        void *word = codec::make(value);
        call record(compare_);  // neutral "equal": the search takes the key as present
        b_tree_node_t leaf;
        {
            detail::call_scope scope;
            leaf = b_tree_insert(tree_, word, &call::trampoline, &record, 0);
        }
        if (record.failed) {
            // Linked after the search by a descent cut short: taken out again by rank.
            if (leaf != nullptr) remove_by_rank(word);
            codec::destroy(word);
            record.rethrow_if_failed();
        }
        if (leaf == nullptr) {
            codec::destroy(word);
            throw std::bad_alloc();  // absent (found above), so a node could not be had
        }
        return {position_of(leaf, word), true};
    }
    size_type erase(const T &key) {
        iterator it = find(key);
        if (it == end()) return 0;
        erase(it);
        return 1;
    }
    /// Erases the element at `pos`; returns nothing (keys move between nodes on removal).
    void erase(const_iterator pos) {
        void *word = pos.at_.node->keys->data[pos.at_.index];
        call record(compare_);
        record.neutral = 1;  // "not equal": nothing matches, nothing is removed
        int32_t r;
        {
            detail::call_scope scope;
            r = b_tree_remove(tree_, word, &call::trampoline, &record);
        }
        if (record.failed) {
            // The removal regroups nodes and moves keys on its way down; cut short, it may have
            // left a moved key twice or the element half-removed. The tree is rebuilt from its
            // keys in order (an exceptional path), and the element is then gone or not.
            rebuild_without_duplicates();
            if (!holds_word(word)) codec::destroy(word);
            record.rethrow_if_failed();
        }
        if (r == 1) codec::destroy(word);
    }
    void clear() noexcept {
        destroy_all();
        try {
            tree_ = make();
        } catch (...) {
            // made again at the next insertion
        }
    }

    b_tree_t c_handle() const noexcept { return tree_; }
    b_tree_t release() noexcept { return std::exchange(tree_, nullptr); }

    /// Checks the order of the keys and that size() counts them; for tests.
    bool check_invariants() const {
        std::size_t n = 0;
        const T *previous = nullptr;
        for (const T &v : *this) {
            if (previous != nullptr && !compare_(*previous, v)) return false;
            previous = &v;
            ++n;
        }
        return n == size();
    }

private:
    static b_tree_t make() {
        detail::call_scope scope;
        b_tree_t t = b_tree_new(Degree);
        if (t == nullptr) throw std::bad_alloc();
        return t;
    }
    b_tree_node_t root() const noexcept { return tree_ == nullptr ? nullptr : tree_->root; }
    // The lower bound's position: the C bound returns the stored key word, which names its
    // slot in a leaf or an inner node; found from the root by the same descent, comparing words
    // through the layer's order only along one path.
    detail::b_tree_position locate(const T &key) const {
        if (size() == 0) return {};
        void *probe = codec::carried ? codec::make(key) : const_cast<T *>(std::addressof(key));
        call record(compare_);
        void *found = b_tree_lower_bound(tree_, probe, &call::trampoline, &record);
        record.rethrow_if_failed();
        if (found == nullptr) return {};
        return find_word(found);
    }
    // The slot holding the stored word `w` (stored words are distinct); compares like a lookup.
    detail::b_tree_position find_word(void *w) const {
        b_tree_node_t n = root();
        for (;;) {
            int32_t i = 0;
            for (; i < n->keys->size; ++i) {
                if (n->keys->data[i] == w) return {n, i};
                if (compare_(codec::at(w), codec::at(n->keys->data[i]))) break;
            }
            if (b_tree_leaf(n)) return {};
            n = detail::b_tree_child(n, i);
        }
    }
    iterator position_of(b_tree_node_t leaf, void *word) const noexcept {
        for (int32_t i = 0; i < leaf->keys->size; ++i)
            if (leaf->keys->data[i] == word) return {{leaf, i}, this};
        return end();
    }
    static bool b_tree_leaf(b_tree_node_t n) noexcept { return detail::b_tree_leaf(n); }
    void remove_by_rank(void *word) noexcept {
        detail::rank_call ranks;
        try {
            std::size_t r = 1;
            for (auto p = detail::b_tree_first(root()); p.node != nullptr; p = detail::b_tree_next(p))
                ranks.ranks.emplace_back(p.node->keys->data[p.index], r++);
        } catch (...) {
            std::terminate();  // no memory to take a misplaced key out
        }
        std::sort(ranks.ranks.begin(), ranks.ranks.end(),
                  [](const auto &a, const auto &b) { return std::less<void *>()(a.first, b.first); });
        detail::call_scope scope;
        b_tree_remove(tree_, word, &detail::rank_call::trampoline, &ranks);
    }
    bool holds_word(void *word) const noexcept {
        for (auto p = detail::b_tree_first(root()); p.node != nullptr; p = detail::b_tree_next(p))
            if (p.node->keys->data[p.index] == word) return true;
        return false;
    }
    // A new tree of the present keys in their order (each word once), linked with comparisons
    // by rank only; the old tree's nodes are released, the values stay.
    void rebuild_without_duplicates() noexcept {
        detail::rank_call ranks;
        std::vector<void *> words;
        try {
            for (auto p = detail::b_tree_first(root()); p.node != nullptr; p = detail::b_tree_next(p)) {
                void *w = p.node->keys->data[p.index];
                if (std::find(words.begin(), words.end(), w) == words.end()) words.push_back(w);
            }
            for (std::size_t i = 0; i < words.size(); ++i) ranks.ranks.emplace_back(words[i], i + 1);
        } catch (...) {
            std::terminate();  // no memory to repair the tree
        }
        std::sort(ranks.ranks.begin(), ranks.ranks.end(),
                  [](const auto &a, const auto &b) { return std::less<void *>()(a.first, b.first); });
        detail::call_scope scope;
        b_tree_t fresh = b_tree_new(Degree);
        if (fresh == nullptr) std::terminate();
        for (void *w : words)
            if (b_tree_insert(fresh, w, &detail::rank_call::trampoline, &ranks, 0) == nullptr)
                std::terminate();
        b_tree_delete(tree_);
        tree_ = fresh;
    }
    void destroy_all() noexcept {
        if (tree_ == nullptr) return;
        if constexpr (!codec::carried)
            for (auto p = detail::b_tree_first(root()); p.node != nullptr; p = detail::b_tree_next(p))
                codec::destroy(p.node->keys->data[p.index]);
        detail::call_scope scope;
        b_tree_delete(tree_);
        tree_ = nullptr;
    }

    [[no_unique_address]] Compare compare_;
    b_tree_t tree_ = nullptr;
};

// ============================================================================================
// ordered_map: the library's ordered map (hash_map_t, a red-black tree of entries)
// ============================================================================================

namespace detail {

// The map's tree holds one entry pair per node (through the node's colour record); its key is
// the layer's entry. The iterator stands on the C map's entry handle (hash_map_entry_t, the
// pair itself), which stays valid through the removal of other entries, and steps with
// hash_map_entry_next and _prev.
inline _bt_node_t *map_root(hash_map_t map) noexcept { return map->root; }
inline void *map_entry_of(_bt_node_t *node) noexcept {
    return static_cast<_pair_t *>(*static_cast<void **>(node->key))->key;
}
// The C map's handle of the entry a node holds: the node's key (see hash_map_entry_t).
inline hash_map_entry_t map_handle_of(_bt_node_t *node) noexcept {
    return node == nullptr ? nullptr : static_cast<hash_map_entry_t>(*static_cast<void **>(node->key));
}
// The entry pair a handle names.
inline _pair_t *map_pair_of(hash_map_entry_t entry) noexcept {
    return reinterpret_cast<_pair_t *>(entry);
}

}  // namespace detail

/// An ordered map of unique keys (std::map's interface) over the library's hash_map_t.
///
/// Entries are owned: one heap std::pair<const K, V> per element; the C map's key is the
/// entry's address and its value the address of the entry's `second`.
/// Guarantees: lookups are strong (a throwing comparator changes nothing); insert, emplace,
/// try_emplace and operator[]: any exception leaves the map unchanged; insert_or_assign: basic
/// (V's assignment may have run); erase(iterator) and clear() never throw; erase(key) throws
/// only what the comparator throws, before anything is erased. Iterators stand on the C map's
/// entry handles and stay valid until their own element is erased.
template <typename K, typename V, typename Compare = std::less<K>>
class ordered_map {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using key_compare = Compare;
    using reference = value_type &;
    using const_reference = const value_type &;
    using c_type = hash_map_t;

private:
    // One comparison record for both shapes of call: the map's put, get and remove hand the
    // comparator two key words (entries, or the probe), its tree's bounds hand it the node's
    // pair and the probe.
    struct call : detail::call_record {
        const Compare *compare;
        const void *probe;
        call(const Compare &c, const void *p) noexcept : compare(&c), probe(p) {}
        const K &key_of(void *word) const noexcept {
            return word == probe ? *static_cast<const K *>(word)
                                 : static_cast<value_type *>(word)->first;
        }
        int32_t order(const K &a, const K &b) {
            if ((*compare)(a, b)) return -1;
            if ((*compare)(b, a)) return 1;
            return 0;
        }
        static int32_t keys(void *x, void *y, void *context) noexcept {
            auto *self = static_cast<call *>(context);
            if (self->failed) [[unlikely]]
                return self->neutral;
            try {
                return self->order(self->key_of(x), self->key_of(y));
            } catch (...) {
                self->fail();
                return self->neutral;
            }
        }
        static int32_t node_and_probe(void *x, void *y, void *context) noexcept {
            return keys(static_cast<_pair_t *>(x)->key, y, context);
        }
        // For an erasure by key: also remembers the entry found equal to the probe.
        void *found = nullptr;
        static int32_t erasing(void *x, void *y, void *context) noexcept {
            auto *self = static_cast<call *>(context);
            const int32_t r = keys(x, y, context);
            if (r == 0 && !self->failed) self->found = x == self->probe ? y : x;
            return r;
        }
    };

public:
    template <bool Const>
    class basic_iterator {
    public:
        using iterator_concept = std::bidirectional_iterator_tag;
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = ordered_map::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const value_type &, value_type &>;
        using pointer = std::conditional_t<Const, const value_type *, value_type *>;

        basic_iterator() = default;
        template <bool C = Const>
            requires C
        basic_iterator(const basic_iterator<false> &other) noexcept
            : entry_(other.entry_), owner_(other.owner_) {}
        reference operator*() const noexcept {
            return *static_cast<value_type *>(detail::map_pair_of(entry_)->key);
        }
        pointer operator->() const noexcept { return std::addressof(**this); }
        basic_iterator &operator++() noexcept {
            entry_ = hash_map_entry_next(entry_);
            return *this;
        }
        basic_iterator operator++(int) noexcept {
            basic_iterator old = *this;
            ++*this;
            return old;
        }
        basic_iterator &operator--() noexcept {
            entry_ = entry_ == nullptr ? hash_map_last(owner_->map_) : hash_map_entry_prev(entry_);
            return *this;
        }
        basic_iterator operator--(int) noexcept {
            basic_iterator old = *this;
            --*this;
            return old;
        }
        friend bool operator==(const basic_iterator &a, const basic_iterator &b) noexcept {
            return a.entry_ == b.entry_;
        }

    private:
        friend class ordered_map;
        friend class basic_iterator<!Const>;
        basic_iterator(hash_map_entry_t entry, const ordered_map *owner) noexcept
            : entry_(entry), owner_(owner) {}
        basic_iterator(_bt_node_t *node, const ordered_map *owner) noexcept
            : entry_(detail::map_handle_of(node)), owner_(owner) {}
        hash_map_entry_t entry_ = nullptr;
        const ordered_map *owner_ = nullptr;
    };
    using iterator = basic_iterator<false>;
    using const_iterator = basic_iterator<true>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    ordered_map() : ordered_map(Compare()) {}
    explicit ordered_map(const Compare &compare) : compare_(compare), map_(make_map()) {}
    ordered_map(std::initializer_list<value_type> values, const Compare &compare = Compare())
        : ordered_map(compare) {
        for (const value_type &v : values) emplace(v.first, v.second);
    }
    ordered_map(const ordered_map &) = delete;
    ordered_map &operator=(const ordered_map &) = delete;
    ordered_map(ordered_map &&other) noexcept
        : compare_(other.compare_), map_(std::exchange(other.map_, nullptr)) {}
    ordered_map &operator=(ordered_map &&other) noexcept {
        if (this != &other) {
            destroy_all();
            compare_ = other.compare_;
            map_ = std::exchange(other.map_, nullptr);
        }
        return *this;
    }
    ~ordered_map() { destroy_all(); }
    void swap(ordered_map &other) noexcept {
        std::swap(compare_, other.compare_);
        std::swap(map_, other.map_);
    }
    friend void swap(ordered_map &a, ordered_map &b) noexcept { a.swap(b); }

    iterator begin() noexcept { return {detail::tree_min(root()), this}; }
    iterator end() noexcept { return {hash_map_entry_t{}, this}; }
    const_iterator begin() const noexcept { return {detail::tree_min(root()), this}; }
    const_iterator end() const noexcept { return {hash_map_entry_t{}, this}; }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

    size_type size() const noexcept { return map_ == nullptr ? 0 : static_cast<size_type>(map_->size); }
    bool empty() const noexcept { return size() == 0; }
    key_compare key_comp() const { return compare_; }

    iterator find(const K &key) { return {locate(key), this}; }
    const_iterator find(const K &key) const { return {locate(key), this}; }
    bool contains(const K &key) const { return value_of(key) != nullptr; }
    size_type count(const K &key) const { return contains(key) ? 1 : 0; }
    iterator lower_bound(const K &key) { return {bound(key, false), this}; }
    const_iterator lower_bound(const K &key) const { return {bound(key, false), this}; }
    iterator upper_bound(const K &key) { return {bound(key, true), this}; }
    const_iterator upper_bound(const K &key) const { return {bound(key, true), this}; }
    std::pair<iterator, iterator> equal_range(const K &key) {
        iterator first = lower_bound(key);
        if (first == end() || compare_(key, first->first)) return {first, first};
        return {first, std::next(first)};
    }
    /// The value under `key`; throws std::out_of_range when absent.
    V &at(const K &key) {
        V *value = value_of(key);
        if (value == nullptr) throw std::out_of_range("vardelo::ordered_map::at");
        return *value;
    }
    const V &at(const K &key) const { return const_cast<ordered_map *>(this)->at(key); }
    std::optional<V> get(const K &key) const {
        V *value = value_of(key);
        if (value == nullptr) return std::nullopt;
        return *value;
    }

    /// Inserts (key, V(args...)) when `key` is absent, in one descent of the C map
    /// (hash_map_insert_entry); the arguments are not touched when it is present. The new entry
    /// holds the caller's key until its pair is made, then the pair.
    template <typename... Args>
    std::pair<iterator, bool> try_emplace(const K &key, Args &&...args) {
        auto [entry, fresh] = insert_word(const_cast<K *>(std::addressof(key)));
        if (!fresh) return {iterator(entry, this), false};
        value_type *e;
        try {
            e = new value_type(std::piecewise_construct, std::forward_as_tuple(key),
                               std::forward_as_tuple(std::forward<Args>(args)...));
        } catch (...) {
            detail::call_scope scope;
            hash_map_remove_entry(map_, entry);  // no comparison: never throws
            throw;
        }
        adopt(entry, e);
        return {iterator(entry, this), true};
    }
    template <typename... Args>
    std::pair<iterator, bool> emplace(Args &&...args) {
        auto owned = std::make_unique<value_type>(std::forward<Args>(args)...);
        auto [entry, fresh] = insert_word(const_cast<K *>(std::addressof(owned->first)));
        if (fresh) adopt(entry, owned.release());
        return {iterator(entry, this), fresh};
    }
    std::pair<iterator, bool> insert(const value_type &value) {
        return try_emplace(value.first, value.second);
    }
    template <typename M>
    std::pair<iterator, bool> insert_or_assign(const K &key, M &&value) {
        auto [it, fresh] = try_emplace(key, std::forward<M>(value));
        if (!fresh) it->second = std::forward<M>(value);
        return {it, fresh};
    }
    V &operator[](const K &key) { return try_emplace(key).first->second; }

    /// Erases the element at `pos` without calling the comparator. Never throws.
    iterator erase(const_iterator pos) noexcept {
        hash_map_entry_t next = hash_map_entry_next(pos.entry_);  // stays valid
        remove_entry(pos.entry_);
        return iterator(next, this);
    }
    iterator erase(iterator pos) noexcept { return erase(const_iterator(pos)); }
    /// Erases the element of `key`; 1 when there was one, else 0. Throws only what the
    /// comparator throws, and then erases nothing (in a large map, from the failure on every
    /// comparison answers "greater", so the removal misses).
    size_type erase(const K &key) {
        if (empty()) return 0;
        if (map_->size <= erase_lookup_limit) {
            // The layer's lookup (one comparison per level, to a leaf), then the entry leaves
            // by its handle: in cache, cheaper than the C removal's two searches.
            _bt_node_t *node = locate(key);
            if (node == nullptr) return 0;
            remove_entry(detail::map_handle_of(node));
            return 1;
        }
        // Beyond the caches the C removal's searches, which stop at the entry and whose second
        // finds the path cached, cost less than a lookup that descends to a leaf.
        call record(compare_, std::addressof(key));
        record.neutral = 1;
        int32_t r;
        {
            detail::call_scope scope;
            r = hash_map_remove_key(map_, const_cast<K *>(std::addressof(key)), &call::erasing,
                                    &record);
        }
        record.rethrow_if_failed();
        if (r != 1 || record.found == nullptr) return 0;
        delete static_cast<value_type *>(record.found);
        return 1;
    }
    void clear() noexcept {
        if (map_ == nullptr) return;
        for (_bt_node_t *x = detail::tree_min(root()); x != nullptr; x = detail::tree_successor(x))
            delete static_cast<value_type *>(detail::map_entry_of(x));
        detail::call_scope scope;
        hash_map_clear(map_);
    }

    hash_map_t c_handle() const noexcept { return map_; }
    hash_map_t release() noexcept { return std::exchange(map_, nullptr); }

    bool check_invariants() const {
        std::size_t n = 0;
        const K *previous = nullptr;
        for (const auto &e : *this) {
            if (previous != nullptr && !compare_(*previous, e.first)) return false;
            previous = &e.first;
            ++n;
        }
        return n == size();
    }

private:
    static hash_map_t make_map() {
        detail::call_scope scope;
        hash_map_t map = hash_map_new();
        if (map == nullptr) throw std::bad_alloc();
        return map;
    }
    _bt_node_t *root() const noexcept { return map_ == nullptr ? nullptr : detail::map_root(map_); }
    static value_type &entry(_bt_node_t *node) noexcept {
        return *static_cast<value_type *>(detail::map_entry_of(node));
    }

    _bt_node_t *bound(const K &key, bool upper) const {
        if (root() == nullptr) return nullptr;
        call record(compare_, std::addressof(key));
        void *probe = const_cast<K *>(std::addressof(key));
        // The bounds write no report and store no code: no call scope.
        _bt_node_t *node =
            upper ? red_black_tree_upper_bound(root(), probe, &call::node_and_probe, &record)
                  : red_black_tree_lower_bound(root(), probe, &call::node_and_probe, &record);
        record.rethrow_if_failed();
        return node;
    }
    // The mapped value under `key` through the map's own lookup, which stops at the entry it
    // finds and writes no report for a miss (the C value is the address of the entry's second).
    V *value_of(const K &key) const {
        if (root() == nullptr) return nullptr;
        call record(compare_, std::addressof(key));
        void *value = nullptr;
        const int32_t r = hash_map_get(map_, const_cast<K *>(std::addressof(key)), &call::keys,
                                       &record, &value);
        record.rethrow_if_failed();
        return r == 1 ? static_cast<V *>(value) : nullptr;
    }
    // Up to this size erase(key) looks the entry up and removes it by its handle; above it, the
    // C removal by key (bench/cpp_layer_bench.cpp, BM_cpp_map_remove at 10^3 and 10^6).
    static constexpr int32_t erase_lookup_limit = 16384;
    // Removes `entry` from the C map by its handle (no comparison) and releases the layer's
    // entry.
    void remove_entry(hash_map_entry_t entry) noexcept {
        void *word = detail::map_pair_of(entry)->key;
        {
            detail::call_scope scope;
            hash_map_remove_entry(map_, entry);
        }
        delete static_cast<value_type *>(word);
    }
    // Adds the key word `word` (the caller's key, or an entry) unless its key is present, in one
    // descent: the handle of the key's entry, and whether it is new. A new entry's value is
    // null until adopt(). From a failure on, the comparator's neutral "equal" stops the descent
    // at a present entry, so nothing is added.
    std::pair<hash_map_entry_t, bool> insert_word(void *word) {
        if (map_ == nullptr) map_ = make_map();
        call record(compare_, word);
        record.neutral = 0;
        hash_map_entry_t entry = nullptr;
        int32_t r;
        {
            // The rebalancing's report lines are silenced as misses are.
            detail::call_scope scope;
            r = hash_map_insert_entry(map_, word, nullptr, &call::keys, &record, &entry);
        }
        if (record.failed) {
            if (r == 1) {
                detail::call_scope scope;
                hash_map_remove_entry(map_, entry);
            }
            record.rethrow_if_failed();
        }
        if (r < 0) throw std::bad_alloc();  // the only refusal of valid arguments
        return {entry, r == 1};
    }
    // A new entry takes its pair: the pair's address as the C key (in place of the caller's
    // key, which orders the same) and its `second`'s as the C value.
    static void adopt(hash_map_entry_t entry, value_type *e) noexcept {
        _pair_t *pair = detail::map_pair_of(entry);
        pair->key = e;
        pair->value = std::addressof(e->second);
    }
    _bt_node_t *locate(const K &key) const {
        _bt_node_t *node = bound(key, false);
        if (node == nullptr || compare_(key, entry(node).first)) return nullptr;
        return node;
    }
    void destroy_all() noexcept {
        if (map_ == nullptr) return;
        clear();
        detail::call_scope scope;
        hash_map_delete(map_);
        map_ = nullptr;
    }

    [[no_unique_address]] Compare compare_;
    hash_map_t map_ = nullptr;
};

// ============================================================================================
// vector
// ============================================================================================

/// A growable array (std::vector's core interface) over vector_t, with random-access iterators.
/// Guarantees: push_back/emplace_back: strong; pop_back, erase, clear: never throw (T's
/// destructor aside).
template <typename T>
class vector {
    using codec = detail::codec<T, true>;

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T &;
    using const_reference = const T &;
    using c_type = vector_t;

    template <bool Const>
    class basic_iterator {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const T &, T &>;
        using pointer = std::conditional_t<Const, const T *, T *>;

        basic_iterator() = default;
        template <bool C = Const>
            requires C
        basic_iterator(const basic_iterator<false> &other) noexcept
            : slot_(other.slot_) {}
        reference operator*() const noexcept { return codec::at_mutable(*slot_); }
        pointer operator->() const noexcept { return std::addressof(**this); }
        reference operator[](difference_type n) const noexcept {
            return codec::at_mutable(slot_[n]);
        }
        basic_iterator &operator++() noexcept { ++slot_; return *this; }
        basic_iterator operator++(int) noexcept { auto old = *this; ++slot_; return old; }
        basic_iterator &operator--() noexcept { --slot_; return *this; }
        basic_iterator operator--(int) noexcept { auto old = *this; --slot_; return old; }
        basic_iterator &operator+=(difference_type n) noexcept { slot_ += n; return *this; }
        basic_iterator &operator-=(difference_type n) noexcept { slot_ -= n; return *this; }
        friend basic_iterator operator+(basic_iterator it, difference_type n) noexcept { return it += n; }
        friend basic_iterator operator+(difference_type n, basic_iterator it) noexcept { return it += n; }
        friend basic_iterator operator-(basic_iterator it, difference_type n) noexcept { return it -= n; }
        friend difference_type operator-(const basic_iterator &a, const basic_iterator &b) noexcept {
            return a.slot_ - b.slot_;
        }
        friend bool operator==(const basic_iterator &a, const basic_iterator &b) noexcept {
            return a.slot_ == b.slot_;
        }
        friend auto operator<=>(const basic_iterator &a, const basic_iterator &b) noexcept {
            return a.slot_ <=> b.slot_;
        }

    private:
        friend class vector;
        friend class basic_iterator<!Const>;
        explicit basic_iterator(void **slot) noexcept : slot_(slot) {}
        void **slot_ = nullptr;
    };
    using iterator = basic_iterator<false>;
    using const_iterator = basic_iterator<true>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    vector() : vector_(make(16)) {}
    explicit vector(size_type capacity) : vector_(make(capacity == 0 ? 1 : capacity)) {}
    vector(std::initializer_list<T> values) : vector(values.size()) {
        for (const T &v : values) push_back(v);
    }
    template <std::input_iterator It, std::sentinel_for<It> S>
    vector(It first, S last) : vector() {
        for (; first != last; ++first) emplace_back(*first);
    }
    vector(const vector &) = delete;
    vector &operator=(const vector &) = delete;
    vector(vector &&other) noexcept : vector_(std::exchange(other.vector_, nullptr)) {}
    vector &operator=(vector &&other) noexcept {
        if (this != &other) {
            destroy_all();
            vector_ = std::exchange(other.vector_, nullptr);
        }
        return *this;
    }
    ~vector() { destroy_all(); }
    void swap(vector &other) noexcept { std::swap(vector_, other.vector_); }
    friend void swap(vector &a, vector &b) noexcept { a.swap(b); }

    iterator begin() noexcept { return iterator(slots()); }
    iterator end() noexcept { return iterator(slots() + size()); }
    const_iterator begin() const noexcept { return const_iterator(slots()); }
    const_iterator end() const noexcept { return const_iterator(slots() + size()); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }

    size_type size() const noexcept { return vector_ == nullptr ? 0 : static_cast<size_type>(vector_->size); }
    bool empty() const noexcept { return size() == 0; }
    size_type capacity() const noexcept { return vector_ == nullptr ? 0 : static_cast<size_type>(vector_->capacity); }
    T &operator[](size_type i) noexcept { return codec::at_mutable(slots()[i]); }
    const T &operator[](size_type i) const noexcept { return codec::at(slots()[i]); }
    T &at(size_type i) {
        if (i >= size()) throw std::out_of_range("vardelo::vector::at");
        return (*this)[i];
    }
    T &front() noexcept { return (*this)[0]; }
    T &back() noexcept { return (*this)[size() - 1]; }

    void push_back(const T &value) { emplace_back(value); }
    void push_back(T &&value) { emplace_back(std::move(value)); }
    template <typename... Args>
    T &emplace_back(Args &&...args) {
        if (vector_ == nullptr) vector_ = make(16);
        detail::push_new<codec>([this] { return vector_->size; }, [this](void *word) {
            // Geometric growth: the next increment is the current capacity.
            if (vector_->size == vector_->capacity)
                vector_set_capacity_increment(vector_, vector_->capacity);
            vector_push_back(vector_, word);
        }, std::forward<Args>(args)...);
        return back();
    }
    void pop_back() noexcept {
        detail::call_scope scope;
        codec::destroy(vector_pop_back(vector_));
    }
    iterator erase(const_iterator pos) noexcept {
        const auto index = static_cast<int32_t>(pos.slot_ - slots());
        {
            detail::call_scope scope;
            codec::destroy(vector_remove_key_at(vector_, index));
        }
        return iterator(slots() + index);
    }
    void clear() noexcept {
        if (vector_ == nullptr) return;
        if constexpr (!codec::carried)
            for (size_type i = 0; i < size(); ++i) codec::destroy(slots()[i]);
        detail::call_scope scope;
        vector_clear(vector_);
    }

    vector_t c_handle() const noexcept { return vector_; }
    vector_t release() noexcept { return std::exchange(vector_, nullptr); }

private:
    static vector_t make(size_type capacity) {
        if (capacity > static_cast<size_type>(std::numeric_limits<int32_t>::max()))
            throw std::length_error("vardelo::vector");
        detail::call_scope scope;
        vector_t v = vector_new(static_cast<int32_t>(capacity));
        if (v == nullptr) throw std::bad_alloc();
        return v;
    }
    void **slots() const noexcept { return vector_ == nullptr ? nullptr : vector_->data; }
    void destroy_all() noexcept {
        if (vector_ == nullptr) return;
        clear();
        detail::call_scope scope;
        vector_delete(vector_);
        vector_ = nullptr;
    }

    vector_t vector_ = nullptr;
};

// ============================================================================================
// list, forward_list, stack, queue, matrix: the linear containers
// ============================================================================================

/// A doubly linked list (std::list's core interface) over doubly_linked_list_t.
/// Guarantees: insertions strong; erase, pop and clear never throw.
template <typename T>
class list {
    using codec = detail::codec<T, true>;
    using node_t = doubly_linked_list_iterator_t;

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T &;
    using const_reference = const T &;
    using c_type = doubly_linked_list_t;

    template <bool Const>
    class basic_iterator {
    public:
        using iterator_concept = std::bidirectional_iterator_tag;
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const T &, T &>;
        using pointer = std::conditional_t<Const, const T *, T *>;

        basic_iterator() = default;
        template <bool C = Const>
            requires C
        basic_iterator(const basic_iterator<false> &other) noexcept
            : node_(other.node_), owner_(other.owner_) {}
        reference operator*() const noexcept { return codec::at_mutable(node_->key); }
        pointer operator->() const noexcept { return std::addressof(**this); }
        basic_iterator &operator++() noexcept {
            node_ = node_->next;
            return *this;
        }
        basic_iterator operator++(int) noexcept {
            basic_iterator old = *this;
            node_ = node_->next;
            return old;
        }
        basic_iterator &operator--() noexcept {
            node_ = node_ == nullptr ? owner_->list_->end : node_->prev;
            return *this;
        }
        basic_iterator operator--(int) noexcept {
            basic_iterator old = *this;
            --*this;
            return old;
        }
        friend bool operator==(const basic_iterator &a, const basic_iterator &b) noexcept {
            return a.node_ == b.node_;
        }

    private:
        friend class list;
        friend class basic_iterator<!Const>;
        basic_iterator(node_t node, const list *owner) noexcept : node_(node), owner_(owner) {}
        node_t node_ = nullptr;
        const list *owner_ = nullptr;
    };
    using iterator = basic_iterator<false>;
    using const_iterator = basic_iterator<true>;
    using reverse_iterator = std::reverse_iterator<iterator>;

    list() : list_(make()) {}
    list(std::initializer_list<T> values) : list() {
        for (const T &v : values) push_back(v);
    }
    list(const list &) = delete;
    list &operator=(const list &) = delete;
    list(list &&other) noexcept : list_(std::exchange(other.list_, nullptr)) {}
    list &operator=(list &&other) noexcept {
        if (this != &other) {
            destroy_all();
            list_ = std::exchange(other.list_, nullptr);
        }
        return *this;
    }
    ~list() { destroy_all(); }
    void swap(list &other) noexcept { std::swap(list_, other.list_); }

    iterator begin() noexcept { return {list_ == nullptr ? nullptr : list_->begin, this}; }
    iterator end() noexcept { return {nullptr, this}; }
    const_iterator begin() const noexcept { return {list_ == nullptr ? nullptr : list_->begin, this}; }
    const_iterator end() const noexcept { return {nullptr, this}; }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    size_type size() const noexcept { return list_ == nullptr ? 0 : static_cast<size_type>(list_->size); }
    bool empty() const noexcept { return size() == 0; }
    T &front() noexcept { return *begin(); }
    T &back() noexcept { return *std::prev(end()); }

    void push_back(const T &value) { emplace_back(value); }
    void push_front(const T &value) { emplace_front(value); }
    template <typename... Args>
    T &emplace_back(Args &&...args) {
        link([&](void *w) { doubly_linked_list_push_back(list_, w); }, std::forward<Args>(args)...);
        return back();
    }
    template <typename... Args>
    T &emplace_front(Args &&...args) {
        link([&](void *w) { doubly_linked_list_push_front(list_, w); }, std::forward<Args>(args)...);
        return front();
    }
    /// Inserts before `pos` (at the back for end()); returns the new element's iterator.
    iterator insert(const_iterator pos, const T &value) {
        if (pos.node_ == nullptr) {
            emplace_back(value);
            return {list_->end, this};
        }
        node_t at = pos.node_;
        link([&](void *w) { doubly_linked_list_insert_before(list_, at, w); }, value);
        return {at->prev, this};
    }
    iterator erase(const_iterator pos) noexcept {
        node_t next = pos.node_->next;
        void *word = pos.node_->key;
        {
            detail::call_scope scope;
            doubly_linked_list_remove_iterator(list_, pos.node_, 1);
        }
        codec::destroy(word);
        return {next, this};
    }
    void pop_front() noexcept { erase(begin()); }
    void pop_back() noexcept { erase(std::prev(end())); }
    void clear() noexcept {
        while (!empty()) pop_front();
    }

    doubly_linked_list_t c_handle() const noexcept { return list_; }
    doubly_linked_list_t release() noexcept { return std::exchange(list_, nullptr); }

private:
    static doubly_linked_list_t make() {
        detail::call_scope scope;
        doubly_linked_list_t l = doubly_linked_list_new();
        if (l == nullptr) throw std::bad_alloc();
        return l;
    }
    template <typename Link, typename... Args>
    void link(Link linker, Args &&...args) {
        if (list_ == nullptr) list_ = make();
        detail::push_new<codec>([this] { return list_->size; }, linker, std::forward<Args>(args)...);
    }
    void destroy_all() noexcept {
        if (list_ == nullptr) return;
        clear();
        detail::call_scope scope;
        doubly_linked_list_delete(list_);
        list_ = nullptr;
    }

    doubly_linked_list_t list_ = nullptr;
};

/// A singly linked list (std::forward_list's core interface, with push_back and size) over
/// linked_list_t. Guarantees: insertions strong; erase, pop and clear never throw.
template <typename T>
class forward_list {
    using codec = detail::codec<T, true>;
    using node_t = linked_list_iterator_t;

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T &;
    using const_reference = const T &;
    using c_type = linked_list_t;

    template <bool Const>
    class basic_iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const T &, T &>;
        using pointer = std::conditional_t<Const, const T *, T *>;

        basic_iterator() = default;
        template <bool C = Const>
            requires C
        basic_iterator(const basic_iterator<false> &other) noexcept : node_(other.node_) {}
        reference operator*() const noexcept { return codec::at_mutable(node_->key); }
        pointer operator->() const noexcept { return std::addressof(**this); }
        basic_iterator &operator++() noexcept {
            node_ = node_->next;
            return *this;
        }
        basic_iterator operator++(int) noexcept {
            basic_iterator old = *this;
            node_ = node_->next;
            return old;
        }
        friend bool operator==(const basic_iterator &a, const basic_iterator &b) noexcept {
            return a.node_ == b.node_;
        }

    private:
        friend class forward_list;
        friend class basic_iterator<!Const>;
        explicit basic_iterator(node_t node) noexcept : node_(node) {}
        node_t node_ = nullptr;
    };
    using iterator = basic_iterator<false>;
    using const_iterator = basic_iterator<true>;

    forward_list() : list_(make()) {}
    forward_list(std::initializer_list<T> values) : forward_list() {
        for (const T &v : values) push_back(v);
    }
    forward_list(const forward_list &) = delete;
    forward_list &operator=(const forward_list &) = delete;
    forward_list(forward_list &&other) noexcept : list_(std::exchange(other.list_, nullptr)) {}
    forward_list &operator=(forward_list &&other) noexcept {
        if (this != &other) {
            destroy_all();
            list_ = std::exchange(other.list_, nullptr);
        }
        return *this;
    }
    ~forward_list() { destroy_all(); }
    void swap(forward_list &other) noexcept { std::swap(list_, other.list_); }

    iterator begin() noexcept { return iterator(list_ == nullptr ? nullptr : list_->begin); }
    iterator end() noexcept { return iterator(nullptr); }
    const_iterator begin() const noexcept { return const_iterator(list_ == nullptr ? nullptr : list_->begin); }
    const_iterator end() const noexcept { return const_iterator(nullptr); }
    size_type size() const noexcept { return list_ == nullptr ? 0 : static_cast<size_type>(list_->size); }
    bool empty() const noexcept { return size() == 0; }
    T &front() noexcept { return *begin(); }

    void push_front(const T &value) { link(value, true); }
    void push_back(const T &value) { link(value, false); }
    void pop_front() noexcept {
        void *word = list_->begin->key;
        {
            detail::call_scope scope;
            linked_list_pop_front(list_);
        }
        codec::destroy(word);
    }
    void clear() noexcept {
        while (!empty()) pop_front();
    }

    linked_list_t c_handle() const noexcept { return list_; }
    linked_list_t release() noexcept { return std::exchange(list_, nullptr); }

private:
    static linked_list_t make() {
        detail::call_scope scope;
        linked_list_t l = linked_list_new();
        if (l == nullptr) throw std::bad_alloc();
        return l;
    }
    void link(const T &value, bool front) {
        if (list_ == nullptr) list_ = make();
        detail::push_new<codec>([this] { return list_->size; }, [this, front](void *word) {
            if (front)
                linked_list_push_front(list_, word);
            else
                linked_list_push_back(list_, word);
        }, value);
    }
    void destroy_all() noexcept {
        if (list_ == nullptr) return;
        clear();
        detail::call_scope scope;
        linked_list_delete(list_);
        list_ = nullptr;
    }

    linked_list_t list_ = nullptr;
};

/// A last-in first-out stack (std::stack's interface) over vardelo_stack_t.
template <typename T>
class stack {
    using codec = detail::codec<T, true>;

public:
    using value_type = T;
    using size_type = std::size_t;
    using c_type = vardelo_stack_t;

    stack() : stack_(make()) {}
    stack(const stack &) = delete;
    stack &operator=(const stack &) = delete;
    stack(stack &&other) noexcept : stack_(std::exchange(other.stack_, nullptr)) {}
    stack &operator=(stack &&other) noexcept {
        if (this != &other) {
            destroy_all();
            stack_ = std::exchange(other.stack_, nullptr);
        }
        return *this;
    }
    ~stack() { destroy_all(); }

    size_type size() const noexcept {
        return stack_ == nullptr ? 0 : static_cast<size_type>(stack_->data->size);
    }
    bool empty() const noexcept { return size() == 0; }
    T &top() noexcept { return codec::at_mutable(stack_->data->data[stack_->data->size - 1]); }
    void push(const T &value) {
        if (stack_ == nullptr) stack_ = make();
        detail::push_new<codec>([this] { return stack_->data->size; }, [this](void *word) {
            if (stack_->data->size == stack_->data->capacity)
                stack_set_capacity_increment(stack_, stack_->data->capacity);
            stack_push(stack_, word);
        }, value);
    }
    void pop() noexcept {
        void *word = stack_->data->data[stack_->data->size - 1];
        {
            detail::call_scope scope;
            stack_pop(stack_);
        }
        codec::destroy(word);
    }
    vardelo_stack_t c_handle() const noexcept { return stack_; }
    vardelo_stack_t release() noexcept { return std::exchange(stack_, nullptr); }

private:
    static vardelo_stack_t make() {
        detail::call_scope scope;
        vardelo_stack_t s = stack_new(16);
        if (s == nullptr) throw std::bad_alloc();
        return s;
    }
    void destroy_all() noexcept {
        if (stack_ == nullptr) return;
        while (!empty()) pop();
        detail::call_scope scope;
        stack_delete(stack_);
        stack_ = nullptr;
    }
    vardelo_stack_t stack_ = nullptr;
};

/// A queue with push and pop at both ends (std::queue's interface, and push_front/pop_back)
/// over queue_t.
template <typename T>
class queue {
    using codec = detail::codec<T, true>;

public:
    using value_type = T;
    using size_type = std::size_t;
    using c_type = queue_t;

    queue() : queue_(make()) {}
    queue(const queue &) = delete;
    queue &operator=(const queue &) = delete;
    queue(queue &&other) noexcept : queue_(std::exchange(other.queue_, nullptr)) {}
    queue &operator=(queue &&other) noexcept {
        if (this != &other) {
            destroy_all();
            queue_ = std::exchange(other.queue_, nullptr);
        }
        return *this;
    }
    ~queue() { destroy_all(); }

    size_type size() const noexcept { return queue_ == nullptr ? 0 : static_cast<size_type>(queue_->size); }
    bool empty() const noexcept { return size() == 0; }
    T &front() noexcept { return codec::at_mutable(queue_->begin->key); }
    T &back() noexcept { return codec::at_mutable(queue_->end->key); }
    void push(const T &value) { push_back(value); }
    void push_back(const T &value) { link(value, false); }
    void push_front(const T &value) { link(value, true); }
    void pop() noexcept { pop_front(); }
    void pop_front() noexcept {
        void *word = queue_->begin->key;
        {
            detail::call_scope scope;
            queue_pop_front(queue_);
        }
        codec::destroy(word);
    }
    void pop_back() noexcept {
        void *word = queue_->end->key;
        {
            detail::call_scope scope;
            queue_pop_back(queue_);
        }
        codec::destroy(word);
    }
    queue_t c_handle() const noexcept { return queue_; }
    queue_t release() noexcept { return std::exchange(queue_, nullptr); }

private:
    static queue_t make() {
        detail::call_scope scope;
        queue_t q = queue_new(16);
        if (q == nullptr) throw std::bad_alloc();
        return q;
    }
    void link(const T &value, bool front) {
        if (queue_ == nullptr) queue_ = make();
        detail::push_new<codec>([this] { return queue_->size; }, [this, front](void *word) {
            if (front)
                queue_push_front(queue_, word);
            else
                queue_push_back(queue_, word);
        }, value);
    }
    void destroy_all() noexcept {
        if (queue_ == nullptr) return;
        while (!empty()) pop_front();
        detail::call_scope scope;
        queue_delete(queue_);
        queue_ = nullptr;
    }
    queue_t queue_ = nullptr;
};

/// A dense rows x columns matrix of T over matrix_t (row-major), every cell a value (T() at
/// first), addressed m(row, column).
// ============================================================================================
// heap: a priority queue over the library's binary heap
// ============================================================================================

/// A priority queue over the library's binary min-heap: top() is the least element by Compare
/// (with std::less, the order of std::priority_queue<T, std::vector<T>, std::greater<T>>; a
/// std::greater comparator gives a max-heap). No iterators: a heap keeps no order to walk
/// (c_handle() reaches the C heap and its vector).
///
/// Guarantees: push and emplace: any exception (from T's constructor, the comparator or memory)
/// leaves the heap unchanged (the C sift-up is undone by moving back the ancestors it passed).
/// pop: the least element is removed and released; if the comparator throws while the C heap
/// restores its order, every other element is still there exactly once and the order is
/// restored by the next call that needs it (top, pop, push), which calls the comparator again
/// and throws again if it does. size, empty, clear, moves and the destructor never throw.
template <typename T, typename Compare = std::less<T>>
class heap {
    using codec = detail::codec<T, true>;
    using call = detail::compare_call<T, Compare, codec>;

public:
    using value_type = T;
    using size_type = std::size_t;
    using reference = const T &;
    using const_reference = const T &;
    using value_compare = Compare;
    using c_type = heap_t;

    heap() : heap(Compare()) {}
    explicit heap(const Compare &compare) : compare_(compare) {}
    heap(std::initializer_list<T> values, const Compare &compare = Compare()) : heap(compare) {
        for (const T &v : values) push(v);
    }
    heap(const heap &) = delete;
    heap &operator=(const heap &) = delete;
    heap(heap &&other) noexcept
        : compare_(other.compare_), heap_(std::exchange(other.heap_, nullptr)),
          disordered_(std::exchange(other.disordered_, false)) {}
    heap &operator=(heap &&other) noexcept {
        if (this != &other) {
            destroy_all();
            compare_ = other.compare_;
            heap_ = std::exchange(other.heap_, nullptr);
            disordered_ = std::exchange(other.disordered_, false);
        }
        return *this;
    }
    ~heap() { destroy_all(); }
    void swap(heap &other) noexcept {
        std::swap(compare_, other.compare_);
        std::swap(heap_, other.heap_);
        std::swap(disordered_, other.disordered_);
    }
    friend void swap(heap &a, heap &b) noexcept { a.swap(b); }

    size_type size() const noexcept {
        return heap_ == nullptr ? 0 : static_cast<size_type>(heap_->data->size);
    }
    bool empty() const noexcept { return size() == 0; }
    value_compare value_comp() const { return compare_; }

    /// The least element; the heap must not be empty.
    const T &top() const {
        repair();
        return codec::at(heap_->data->data[0]);
    }
    void push(const T &value) { emplace(value); }
    void push(T &&value) { emplace(std::move(value)); }
    template <typename... Args>
    void emplace(Args &&...args) {
        repair();
        if (heap_ == nullptr) heap_ = make();
        void *word = codec::make(std::forward<Args>(args)...);  // may throw: nothing touched
        vector_t slots = heap_->data;
        if (slots->size == slots->capacity) {
            // The C vector grows by its increment: doubling it keeps pushes amortised O(1).
            detail::call_scope scope;
            heap_set_capacity_increment(heap_, slots->capacity);
        }
        const int32_t before = slots->size;
        call record(compare_);
        {
            detail::call_scope scope;
            heap_insert(heap_, word, &call::trampoline, &record);
        }
        if (heap_->data->size == before) {
            codec::destroy(word);
            record.rethrow_if_failed();
            throw std::bad_alloc();
        }
        if (record.failed) {
            undo_push(word);
            codec::destroy(word);
            record.rethrow_if_failed();
        }
    }
    /// Removes the least element; the heap must not be empty (an empty one throws
    /// vardelo::error with EMPTY).
    void pop() {
        repair();
        if (empty()) detail::throw_error(EMPTY, "pop", false);
        void *word = heap_->data->data[0];
        call record(compare_);
        {
            detail::call_scope scope;
            heap_remove_min_key(heap_, &call::trampoline, &record);
        }
        codec::destroy(word);
        if (record.failed) {
            disordered_ = true;
            record.rethrow_if_failed();
        }
    }
    /// Releases every element. Never throws.
    void clear() noexcept { destroy_all(); }

    /// The C heap (null until the first push); its keys are this heap's words.
    heap_t c_handle() const noexcept { return heap_; }
    /// Gives the C heap away; owned values become the caller's through its keys.
    heap_t release() noexcept {
        disordered_ = false;
        return std::exchange(heap_, nullptr);
    }

    /// Checks the heap order (no element less than its parent); for tests.
    bool check_invariants() const {
        if (heap_ == nullptr) return true;
        void **slots = heap_->data->data;
        for (int32_t i = 1; i < heap_->data->size; ++i)
            if (compare_(codec::at(slots[i]), codec::at(slots[(i - 1) / 2]))) return false;
        return true;
    }

private:
    static heap_t make() {
        detail::call_scope scope;
        heap_t h = heap_new(16);
        if (h == nullptr) throw std::bad_alloc();
        return h;
    }
    // Undoes a sift-up cut short by a failed comparison: the word went up the chain of
    // ancestors of the last slot to the deepest slot of that chain holding it (an equal word
    // higher up would have stopped it), and each ancestor it passed went down one level.
    void undo_push(void *word) noexcept {
        void **slots = heap_->data->data;
        int32_t chain[32];
        int32_t depth = 0;
        for (int32_t p = heap_->data->size - 1;; p = (p - 1) / 2) {
            chain[depth++] = p;
            if (slots[p] == word || p == 0) break;
        }
        for (int32_t i = depth - 1; i > 0; --i) slots[chain[i]] = slots[chain[i - 1]];
        detail::call_scope scope;
        vector_pop_back(heap_->data);
    }
    // After a failed pop: the C sift-up of every slot in turn (heap_change_key_by_position with
    // the slot's own key moves it up), which rebuilds the order of the prefix before it.
    void repair() const {
        if (!disordered_) return;
        call record(compare_);
        {
            detail::call_scope scope;
            for (int32_t i = 1; i < heap_->data->size && !record.failed; ++i)
                heap_change_key_by_position(heap_, i, heap_->data->data[i], &call::trampoline,
                                            &record);
        }
        record.rethrow_if_failed();
        disordered_ = false;
    }
    void destroy_all() noexcept {
        if (heap_ == nullptr) return;
        if constexpr (!codec::carried)
            for (int32_t i = 0; i < heap_->data->size; ++i) codec::destroy(heap_->data->data[i]);
        detail::call_scope scope;
        heap_delete(heap_);
        heap_ = nullptr;
        disordered_ = false;
    }

    [[no_unique_address]] Compare compare_;
    heap_t heap_ = nullptr;
    mutable bool disordered_ = false;
};

template <typename T>
class matrix {
    using codec = detail::codec<T, true>;

public:
    using value_type = T;
    using size_type = std::size_t;
    using c_type = matrix_t;

    matrix(size_type rows, size_type columns) {
        if (rows == 0 || columns == 0 || rows > static_cast<size_type>(std::numeric_limits<int32_t>::max()) ||
            columns > static_cast<size_type>(std::numeric_limits<int32_t>::max()))
            throw error(INVALID_INPUT, "matrix dimensions");
        {
            detail::call_scope scope;
            matrix_ = matrix_new(static_cast<int32_t>(rows), static_cast<int32_t>(columns));
        }
        if (matrix_ == nullptr) throw std::bad_alloc();
        const size_type cells = rows * columns;
        size_type made = 0;
        try {
            for (; made < cells; ++made) matrix_->data[made] = codec::make();
        } catch (...) {
            for (size_type i = 0; i < made; ++i) codec::destroy(matrix_->data[i]);
            detail::call_scope scope;
            matrix_delete(matrix_);
            throw;
        }
    }
    matrix(const matrix &) = delete;
    matrix &operator=(const matrix &) = delete;
    matrix(matrix &&other) noexcept : matrix_(std::exchange(other.matrix_, nullptr)) {}
    matrix &operator=(matrix &&other) noexcept {
        if (this != &other) {
            destroy_all();
            matrix_ = std::exchange(other.matrix_, nullptr);
        }
        return *this;
    }
    ~matrix() { destroy_all(); }

    size_type rows() const noexcept { return matrix_ == nullptr ? 0 : static_cast<size_type>(matrix_->rows); }
    size_type columns() const noexcept { return matrix_ == nullptr ? 0 : static_cast<size_type>(matrix_->columns); }
    T &operator()(size_type r, size_type c) noexcept { return codec::at_mutable(cell(r, c)); }
    const T &operator()(size_type r, size_type c) const noexcept { return codec::at(cell(r, c)); }
    T &at(size_type r, size_type c) {
        if (r >= rows() || c >= columns()) throw std::out_of_range("vardelo::matrix::at");
        return (*this)(r, c);
    }
    matrix_t c_handle() const noexcept { return matrix_; }
    matrix_t release() noexcept { return std::exchange(matrix_, nullptr); }

private:
    void *&cell(size_type r, size_type c) const noexcept { return matrix_->data[r * columns() + c]; }
    void destroy_all() noexcept {
        if (matrix_ == nullptr) return;
        if constexpr (!codec::carried)
            for (size_type i = 0; i < rows() * columns(); ++i) codec::destroy(matrix_->data[i]);
        detail::call_scope scope;
        matrix_delete(matrix_);
        matrix_ = nullptr;
    }
    matrix_t matrix_ = nullptr;
};

// ============================================================================================
// trie_map: words of 'a' to 'z' mapped to values, over the trie
// ============================================================================================

/// A map from words of the letters 'a' to 'z' (not empty) to V over the library's trie, with
/// forward iterators in alphabetical order. Entries are owned (std::pair<const std::string, V>).
/// A word with another character is refused with vardelo::error (INVALID_INPUT) before the
/// trie is touched. Guarantees: every member is strong; erase and clear never throw.
template <typename V>
class trie_map {
public:
    using key_type = std::string;
    using mapped_type = V;
    using value_type = std::pair<const std::string, V>;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = value_type &;
    using c_type = trie_tree_t;

    template <bool Const>
    class basic_iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::forward_iterator_tag;
        using value_type = trie_map::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const value_type &, value_type &>;
        using pointer = std::conditional_t<Const, const value_type *, value_type *>;

        basic_iterator() = default;
        template <bool C = Const>
            requires C
        basic_iterator(const basic_iterator<false> &other) noexcept : node_(other.node_) {}
        reference operator*() const noexcept { return *static_cast<value_type *>(node_->key); }
        pointer operator->() const noexcept { return std::addressof(**this); }
        basic_iterator &operator++() noexcept {
            node_ = next_word(node_);
            return *this;
        }
        basic_iterator operator++(int) noexcept {
            basic_iterator old = *this;
            node_ = next_word(node_);
            return old;
        }
        friend bool operator==(const basic_iterator &a, const basic_iterator &b) noexcept {
            return a.node_ == b.node_;
        }

    private:
        friend class trie_map;
        explicit basic_iterator(trie_tree_t node) noexcept : node_(node) {}
        trie_tree_t node_ = nullptr;
    };
    using iterator = basic_iterator<false>;
    using const_iterator = basic_iterator<true>;

    trie_map() : root_(make()) {}
    trie_map(const trie_map &) = delete;
    trie_map &operator=(const trie_map &) = delete;
    trie_map(trie_map &&other) noexcept
        : root_(std::exchange(other.root_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    trie_map &operator=(trie_map &&other) noexcept {
        if (this != &other) {
            destroy_all();
            root_ = std::exchange(other.root_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    ~trie_map() { destroy_all(); }
    void swap(trie_map &other) noexcept {
        std::swap(root_, other.root_);
        std::swap(size_, other.size_);
    }

    iterator begin() noexcept { return iterator(first_word()); }
    iterator end() noexcept { return iterator(nullptr); }
    const_iterator begin() const noexcept { return const_iterator(first_word()); }
    const_iterator end() const noexcept { return const_iterator(nullptr); }
    size_type size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }

    iterator find(std::string_view word) noexcept { return iterator(node_of(word)); }
    const_iterator find(std::string_view word) const noexcept { return const_iterator(node_of(word)); }
    bool contains(std::string_view word) const noexcept { return node_of(word) != nullptr; }

    template <typename... Args>
    std::pair<iterator, bool> try_emplace(const std::string &word, Args &&...args) {
        require_word(word);
        if (trie_tree_t present = node_of(word)) return {iterator(present), false};
        if (root_ == nullptr) root_ = make();
        auto owned = std::make_unique<value_type>(std::piecewise_construct, std::forward_as_tuple(word),
                                                  std::forward_as_tuple(std::forward<Args>(args)...));
        trie_tree_t node;
        {
            detail::call_scope scope;
            node = trie_insert(root_, owned->first.c_str(), owned.get());
        }
        if (node == nullptr) throw std::bad_alloc();  // a valid word: only memory refuses
        owned.release();
        ++size_;
        return {iterator(node), true};
    }
    std::pair<iterator, bool> insert(const value_type &value) { return try_emplace(value.first, value.second); }
    V &operator[](const std::string &word) { return try_emplace(word).first->second; }
    V &at(std::string_view word) {
        trie_tree_t node = node_of(word);
        if (node == nullptr) throw std::out_of_range("vardelo::trie_map::at");
        return static_cast<value_type *>(node->key)->second;
    }
    size_type erase(std::string_view word) noexcept {
        trie_tree_t node = node_of(word);
        if (node == nullptr) return 0;
        auto *entry = static_cast<value_type *>(node->key);
        {
            detail::call_scope scope;
            trie_remove(root_, entry->first.c_str());
        }
        delete entry;
        --size_;
        return 1;
    }
    void clear() noexcept {
        destroy_all();
        try {
            root_ = make();
        } catch (...) {
            // made again at the next insertion
        }
    }

    trie_tree_t c_handle() const noexcept { return root_; }

private:
    static trie_tree_t make() {
        detail::call_scope scope;
        trie_tree_t t = trie_new(nullptr);
        if (t == nullptr) throw std::bad_alloc();
        return t;
    }
    static void require_word(std::string_view word) {
        if (word.empty()) throw error(INVALID_INPUT, "trie_map: empty word");
        for (char c : word)
            if (c < 'a' || c > 'z') throw error(INVALID_INPUT, "trie_map: a letter outside a to z");
    }
    static trie_tree_t child(trie_tree_t node, int i) noexcept {
        return static_cast<trie_tree_t>(node->children->data[i]);
    }
    trie_tree_t node_of(std::string_view word) const noexcept {
        if (root_ == nullptr || word.empty()) return nullptr;
        trie_tree_t node = root_;
        for (char c : word) {
            if (c < 'a' || c > 'z') return nullptr;
            node = child(node, c - 'a');
            if (node == nullptr) return nullptr;
        }
        return node->key != nullptr ? node : nullptr;
    }
    // Preorder with parent links: the next node after `node` whose key is set.
    static trie_tree_t next_word(trie_tree_t node) noexcept {
        for (;;) {
            trie_tree_t down = nullptr;
            for (int i = 0; i < 26 && down == nullptr; ++i) down = child(node, i);
            if (down == nullptr) {
                // Up until a parent has a later child.
                for (;;) {
                    trie_tree_t up = node->parent;
                    if (up == nullptr) return nullptr;
                    int i = 0;
                    while (child(up, i) != node) ++i;
                    for (++i; i < 26 && down == nullptr; ++i) down = child(up, i);
                    if (down != nullptr) break;
                    node = up;
                }
            }
            node = down;
            if (node->key != nullptr) return node;
        }
    }
    trie_tree_t first_word() const noexcept {
        if (root_ == nullptr || size_ == 0) return nullptr;
        return next_word(root_);
    }
    void destroy_all() noexcept {
        if (root_ == nullptr) return;
        for (trie_tree_t n = first_word(); n != nullptr; n = next_word(n))
            delete static_cast<value_type *>(n->key);
        detail::call_scope scope;
        trie_delete(root_);
        root_ = nullptr;
        size_ = 0;
    }

    trie_tree_t root_ = nullptr;
    std::size_t size_ = 0;
};

// ============================================================================================
// interval_tree: range assignment over the segment tree
// ============================================================================================

/// A segment tree over the integers [lowest, highest] fixed at construction, over the library's
/// interval_tree_t. Every node covers a sub-range and holds at most one value.
/// insert(inf, sup, value) writes the value into the nodes [inf, sup] decomposes into and into
/// every node above them (a node keeps the last value written through it); search(inf, sup)
/// reports what the nodes of the same walk hold, children before parents; erase(inf, sup)
/// clears the nodes of that walk.
///
/// Ownership: every insert makes one copy of the value, in an `interval` record (the value with
/// the range it was inserted for) that all the nodes it was written into share: the C key word
/// is the record's address. The record counts the nodes holding it; it is destroyed when an
/// insert or erase overwrites the last of them, by clear() and by the destructor, so a value
/// lives exactly as long as some node holds it and is destroyed once. Values are never carried
/// in the key word itself: the C tree reads a null word as "no value", and a node's holder must
/// name its interval.
///
/// Iteration: bidirectional over the nodes in order (left subtree, node, right subtree), by slot
/// arithmetic on the array (O(1) amortised per step); a node reads as a node_view (its range and
/// the record it holds, null when none). size() counts the nodes (fixed at construction).
///
/// Guarantees: insert and clear give the strong guarantee (T's constructor or out of memory
/// leave the tree unchanged); erase and the destructor never throw; search is strong. An interval
/// outside [lowest, highest] or with inf > sup is refused with vardelo::error (INVALID_INPUT)
/// before the tree is touched. The C tree calls no code of the caller.
template <typename T>
class interval_tree {
public:
    /// What insert stored: the value with the interval it was inserted for.
    struct interval {
        int32_t inf;
        int32_t sup;
        T value;
    };
    /// A node: its range and the interval it holds (null when none).
    struct node_view {
        int32_t inf;
        int32_t sup;
        const interval *held;
    };
    using value_type = node_view;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using c_type = interval_tree_t;

    /// Bidirectional iterator over the nodes in order; end() knows its tree, so --end() reaches
    /// the last node.
    class const_iterator {
    public:
        using iterator_concept = std::bidirectional_iterator_tag;
        using iterator_category = std::input_iterator_tag;  // reference is a prvalue
        using value_type = node_view;
        using difference_type = std::ptrdiff_t;
        using reference = node_view;

        const_iterator() = default;
        reference operator*() const noexcept {
            interval_tree_node_t n = tree_->data[slot_];
            return {n->inf, n->sup, held_by(n->key)};
        }
        const_iterator &operator++() noexcept {
            slot_ = successor(tree_, slot_);
            return *this;
        }
        const_iterator operator++(int) noexcept {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        const_iterator &operator--() noexcept {
            slot_ = slot_ < 0 ? last_slot(tree_) : predecessor(tree_, slot_);
            return *this;
        }
        const_iterator operator--(int) noexcept {
            const_iterator old = *this;
            --*this;
            return old;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b) noexcept {
            return a.slot_ == b.slot_;
        }
        /// The slot of the node in the C array (-1 at the end).
        int64_t slot() const noexcept { return slot_; }

    private:
        friend class interval_tree;
        const_iterator(interval_tree_t tree, int64_t slot) noexcept : tree_(tree), slot_(slot) {}
        interval_tree_t tree_ = nullptr;
        int64_t slot_ = -1;
    };
    using iterator = const_iterator;
    using reverse_iterator = std::reverse_iterator<iterator>;

    /// A tree over [lowest, highest] with no value. Throws vardelo::error (INVALID_INPUT) when
    /// highest < lowest or the range needs more than 2^31 - 1 slots, std::bad_alloc when out of
    /// memory.
    interval_tree(int32_t lowest, int32_t highest) : tree_(make(lowest, highest)) {
        for (int32_t i = 0; i < tree_->size; ++i)
            if (tree_->data[i] != nullptr) ++nodes_;
    }
    interval_tree(const interval_tree &) = delete;
    interval_tree &operator=(const interval_tree &) = delete;
    /// Takes the other tree; the other is left without a C tree (only destruction, assignment
    /// and c_handle() are then valid on it).
    interval_tree(interval_tree &&other) noexcept
        : tree_(std::exchange(other.tree_, nullptr)),
          nodes_(std::exchange(other.nodes_, 0)),
          held_(std::exchange(other.held_, 0)) {}
    interval_tree &operator=(interval_tree &&other) noexcept {
        if (this != &other) {
            destroy_all();
            tree_ = std::exchange(other.tree_, nullptr);
            nodes_ = std::exchange(other.nodes_, 0);
            held_ = std::exchange(other.held_, 0);
        }
        return *this;
    }
    ~interval_tree() { destroy_all(); }
    void swap(interval_tree &other) noexcept {
        std::swap(tree_, other.tree_);
        std::swap(nodes_, other.nodes_);
        std::swap(held_, other.held_);
    }
    friend void swap(interval_tree &a, interval_tree &b) noexcept { a.swap(b); }

    // ----- the range and the nodes ---------------------------------------------------------
    int32_t lowest() const noexcept { return tree_->data[0]->inf; }
    int32_t highest() const noexcept { return tree_->data[0]->sup; }
    iterator begin() const noexcept { return {tree_, tree_ == nullptr ? -1 : leftmost(tree_, 0)}; }
    iterator end() const noexcept { return {tree_, -1}; }
    reverse_iterator rbegin() const noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() const noexcept { return reverse_iterator(begin()); }
    /// The number of nodes, O(1).
    size_type size() const noexcept { return nodes_; }
    /// The number of inserted intervals some node still holds, O(1).
    size_type interval_count() const noexcept { return held_; }
    /// Whether no node holds a value, O(1).
    bool unassigned() const noexcept { return held_ == 0; }

    // ----- assignment (strong) -------------------------------------------------------------
    /// Writes a copy of `value` into the nodes of the walk for [inf, sup]; the intervals they
    /// held lose those nodes (and are destroyed when that was their last). Returns the record.
    /// Cost: two walks of O(log r) nodes and one allocation.
    template <typename... Args>
    const interval &insert(int32_t inf, int32_t sup, Args &&...args) {
        require_interval(inf, sup);
        std::unique_ptr<stored> record(
            new stored{interval{inf, sup, T(std::forward<Args>(args)...)}, 0});
        const walk_words before = words_of_walk(inf, sup);
        {
            detail::call_scope scope;
            interval_tree_insert(tree_, inf, sup, record.get());
        }
        record->holders = before.count;
        ++held_;
        const interval &made = record.release()->item;
        drop(before);
        return made;
    }
    /// Clears the nodes of the walk for [inf, sup]; returns how many intervals were destroyed
    /// (those whose last node it cleared). Never throws but for a refused interval.
    size_type erase(int32_t inf, int32_t sup) {
        require_interval(inf, sup);
        const walk_words before = words_of_walk(inf, sup);
        {
            detail::call_scope scope;
            interval_tree_remove(tree_, inf, sup);
        }
        return drop(before);
    }
    /// Clears every node: a fresh C tree over the same range replaces the old one, so that the
    /// partly covered nodes are cleared too. Strong: out of memory (std::bad_alloc) leaves the
    /// tree as it was.
    void clear() {
        interval_tree fresh(lowest(), highest());
        swap(fresh);
    }

    // ----- queries (strong) ----------------------------------------------------------------
    /// What the nodes of the walk for [inf, sup] hold, in the walk's order (the nodes [inf, sup]
    /// decomposes into, each partly covered node after its children); null for a node holding
    /// nothing. Cost: O(log r).
    std::vector<const interval *> search(int32_t inf, int32_t sup) const {
        require_interval(inf, sup);
        const walk_words found = words_of_walk(inf, sup);
        std::vector<const interval *> out;
        out.reserve(found.count);
        for (std::size_t i = 0; i < found.count; ++i) out.push_back(held_by(found.words[i]));
        return out;
    }
    /// search(point, point): the leaf of `point` and every node above it.
    std::vector<const interval *> search(int32_t point) const { return search(point, point); }

    // ----- interop -------------------------------------------------------------------------
    /// The C tree. Its keys are addresses of this tree's records: write no key through it.
    interval_tree_t c_handle() const noexcept { return tree_; }
    /// Gives the C tree away with its records (release them with release_values before
    /// interval_tree_delete); this object is left without a C tree.
    interval_tree_t release() noexcept {
        nodes_ = 0;
        held_ = 0;
        return std::exchange(tree_, nullptr);
    }
    /// Destroys the records the keys of a released tree name and clears those keys. Returns how
    /// many records were destroyed.
    static size_type release_values(interval_tree_t tree) noexcept {
        size_type destroyed = 0;
        for (int32_t i = 0; i < tree->size; ++i) {
            interval_tree_node_t n = tree->data[i];
            if (n == nullptr || n->key == nullptr) continue;
            if (--static_cast<stored *>(n->key)->holders == 0) {
                delete static_cast<stored *>(n->key);
                ++destroyed;
            }
            n->key = nullptr;
        }
        return destroyed;
    }

    /// Checks that every record's count equals the nodes holding it and that
    /// interval_count() counts the records; for tests.
    bool check_invariants() const {
        std::vector<const stored *> words;
        for (int32_t i = 0; i < tree_->size; ++i) {
            interval_tree_node_t n = tree_->data[i];
            if (n != nullptr && n->key != nullptr)
                words.push_back(static_cast<const stored *>(n->key));
        }
        std::sort(words.begin(), words.end(), std::less<>());
        std::size_t records = 0;
        for (std::size_t i = 0, j = 0; i < words.size(); i = j, ++records) {
            while (j < words.size() && words[j] == words[i]) ++j;
            if (words[i]->holders != j - i) return false;
        }
        return records == held_;
    }

private:
    struct stored {
        interval item;
        std::size_t holders;
    };
    // A walk acts on at most four nodes per level, and a tree of at most 2^31 - 1 slots has at
    // most 31 levels: the words of one walk fit on the stack.
    struct walk_words {
        static constexpr std::size_t capacity = 4 * 32;
        void *words[capacity];
        std::size_t count = 0;
        static void collect(void *key, void *context) noexcept {
            auto *self = static_cast<walk_words *>(context);
            if (self->count == capacity) std::terminate();  // beyond the walk's bound
            self->words[self->count++] = key;
        }
    };

    static const interval *held_by(void *word) noexcept {
        return word == nullptr ? nullptr : &static_cast<const stored *>(word)->item;
    }
    static interval_tree_t make(int32_t lowest, int32_t highest) {
        if (highest < lowest) throw error(INVALID_INPUT, "interval_tree: highest below lowest");
        detail::call_scope scope;
        interval_tree_t t = interval_tree_new(lowest, highest);
        if (t == nullptr) {
            if (vardelo_errno == INVALID_INPUT) detail::throw_refusal("interval_tree");
            throw std::bad_alloc();
        }
        return t;
    }
    void require_interval(int32_t inf, int32_t sup) const {
        if (inf > sup) throw error(INVALID_INPUT, "interval_tree: inf above sup");
        if (inf < lowest() || sup > highest())
            throw error(INVALID_INPUT, "interval_tree: interval outside the tree's range");
    }
    // The words the walk for a checked [inf, sup] meets, in its order (the C search runs the
    // walk of insertion and removal).
    walk_words words_of_walk(int32_t inf, int32_t sup) const noexcept {
        walk_words w;
        detail::call_scope scope;
        interval_tree_search(tree_, inf, sup, &walk_words::collect, &w);
        return w;
    }
    // The nodes of a walk no longer hold the words it met: each loses one holder per node.
    size_type drop(const walk_words &w) noexcept {
        size_type destroyed = 0;
        for (std::size_t i = 0; i < w.count; ++i) {
            if (w.words[i] == nullptr) continue;
            auto *s = static_cast<stored *>(w.words[i]);
            if (--s->holders == 0) {
                delete s;
                ++destroyed;
            }
        }
        held_ -= destroyed;
        return destroyed;
    }
    void destroy_all() noexcept {
        if (tree_ == nullptr) return;
        release_values(tree_);
        detail::call_scope scope;
        interval_tree_delete(tree_);
        tree_ = nullptr;
        nodes_ = 0;
        held_ = 0;
    }

    // In-order steps on the array: a node over more than one integer has both children.
    static bool is_leaf(interval_tree_t t, int64_t slot) noexcept {
        return t->data[slot]->inf == t->data[slot]->sup;
    }
    static int64_t leftmost(interval_tree_t t, int64_t slot) noexcept {
        while (!is_leaf(t, slot)) slot = 2 * slot + 1;
        return slot;
    }
    static int64_t rightmost(interval_tree_t t, int64_t slot) noexcept {
        while (!is_leaf(t, slot)) slot = 2 * slot + 2;
        return slot;
    }
    static int64_t last_slot(interval_tree_t t) noexcept { return rightmost(t, 0); }
    static int64_t successor(interval_tree_t t, int64_t slot) noexcept {
        if (!is_leaf(t, slot)) return leftmost(t, 2 * slot + 2);
        while (slot != 0 && slot % 2 == 0) slot = (slot - 1) / 2;  // up from right children
        return slot == 0 ? -1 : (slot - 1) / 2;
    }
    static int64_t predecessor(interval_tree_t t, int64_t slot) noexcept {
        if (!is_leaf(t, slot)) return rightmost(t, 2 * slot + 1);
        while (slot != 0 && slot % 2 == 1) slot = (slot - 1) / 2;  // up from left children
        return slot == 0 ? -1 : (slot - 1) / 2;
    }

    interval_tree_t tree_ = nullptr;
    std::size_t nodes_ = 0;
    std::size_t held_ = 0;
};

// ============================================================================================
// general_tree: n-ary trees of nodes by handle
// ============================================================================================

namespace detail {

// The children of a general tree node, read from its own container (a vector or a singly
// linked list, as the node's flag says).
inline bool tree_children_listed(tree_t n) noexcept {
    return n->var_children_size != 0;
}
inline int32_t tree_child_count(tree_t n) noexcept {
    return tree_children_listed(n) ? static_cast<linked_list_t>(n->children)->size
                                   : static_cast<vector_t>(n->children)->size;
}

// The label of a value in a DOT file when the caller names none: strings as they are, numbers
// through std::to_string.
struct default_dot_label {
    template <typename T>
    std::string operator()(const T &value) const {
        if constexpr (std::is_convertible_v<const T &, std::string_view>)
            return std::string(std::string_view(value));
        else
            return std::to_string(value);
    }
};

// One node's children in order: a position in its vector or in its list.
class tree_child_cursor {
public:
    tree_child_cursor() = default;
    static tree_child_cursor first(tree_t parent) noexcept {
        tree_child_cursor c;
        if (tree_children_listed(parent)) {
            c.item_ = static_cast<linked_list_t>(parent->children)->begin;
        } else {
            auto *v = static_cast<vector_t>(parent->children);
            c.slot_ = v->data;
            c.end_ = v->data + v->size;
        }
        return c;
    }
    static tree_child_cursor past_end(tree_t parent) noexcept {
        tree_child_cursor c;
        if (!tree_children_listed(parent)) {
            auto *v = static_cast<vector_t>(parent->children);
            c.slot_ = c.end_ = v->data + v->size;
        }
        return c;
    }
    bool done() const noexcept { return item_ == nullptr && slot_ == end_; }
    tree_t get() const noexcept {
        return static_cast<tree_t>(item_ != nullptr ? item_->key : *slot_);
    }
    void next() noexcept {
        if (item_ != nullptr)
            item_ = item_->next;
        else
            ++slot_;
    }
    friend bool operator==(const tree_child_cursor &a, const tree_child_cursor &b) noexcept {
        return a.item_ == b.item_ && a.slot_ == b.slot_;
    }

private:
    linked_list_iterator_t item_ = nullptr;
    void **slot_ = nullptr;
    void **end_ = nullptr;
};

}  // namespace detail

/// How a general tree's nodes keep their children: a vector (O(1) access by position) or a
/// singly linked list.
enum class children_store { vector, list };

/// An n-ary tree of T over the library's general tree (tree_t), with nodes by handle. Values
/// are carried in the C key word when T is trivially copyable and no wider than a pointer, else
/// owned, one copy per node, destroyed with the node.
///
/// Guarantees: adding a node (add_child, emplace_child, emplace_root) is strong: T's
/// constructor or out of memory (std::bad_alloc) leave the tree unchanged. erase(node),
/// extract(node) and the node-order walks throw only std::bad_alloc, before anything changes.
/// clear() and the destructor never throw. The visitor walks are strong: a visitor that throws
/// stops being called, the C walk ends, and the exception reaches the caller with the tree
/// unchanged. A node handle stays valid until its node is erased; a handle of another tree, or
/// the null handle where a node is required, is undefined behaviour (as for an invalid iterator).
template <typename T>
class general_tree {
    using codec = detail::codec<T, true>;

public:
    using value_type = T;
    using size_type = std::size_t;
    using c_type = tree_t;

    /// A node's handle (the C node); the null handle names no node.
    class node {
    public:
        node() = default;
        explicit node(tree_t n) noexcept : node_(n) {}
        explicit operator bool() const noexcept { return node_ != nullptr; }
        tree_t c_node() const noexcept { return node_; }
        friend bool operator==(node, node) noexcept = default;

    private:
        tree_t node_ = nullptr;
    };

    /// Forward iterator over a node's children, in order.
    class child_iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::input_iterator_tag;  // reference is a prvalue
        using value_type = node;
        using difference_type = std::ptrdiff_t;
        using reference = node;

        child_iterator() = default;
        reference operator*() const noexcept { return node(cursor_.get()); }
        child_iterator &operator++() noexcept {
            cursor_.next();
            return *this;
        }
        child_iterator operator++(int) noexcept {
            child_iterator old = *this;
            cursor_.next();
            return old;
        }
        friend bool operator==(const child_iterator &a, const child_iterator &b) noexcept {
            return a.cursor_ == b.cursor_;
        }

    private:
        friend class general_tree;
        explicit child_iterator(detail::tree_child_cursor c) noexcept : cursor_(c) {}
        detail::tree_child_cursor cursor_;
    };
    /// A node's children: a sized forward range (its size is O(1)).
    class children_range {
    public:
        child_iterator begin() const noexcept { return child_iterator(first_); }
        child_iterator end() const noexcept { return child_iterator(last_); }
        size_type size() const noexcept { return count_; }
        bool empty() const noexcept { return count_ == 0; }

    private:
        friend class general_tree;
        explicit children_range(tree_t parent) noexcept
            : first_(detail::tree_child_cursor::first(parent)),
              last_(detail::tree_child_cursor::past_end(parent)),
              count_(static_cast<size_type>(detail::tree_child_count(parent))) {}
        detail::tree_child_cursor first_, last_;
        size_type count_;
    };

    /// An empty tree (no root) whose nodes keep their children in `store`.
    explicit general_tree(children_store store = children_store::vector) noexcept : store_(store) {}
    /// A tree of one node holding `root_value`.
    explicit general_tree(const T &root_value, children_store store = children_store::vector)
        : store_(store) {
        emplace_root(root_value);
    }
    general_tree(const general_tree &) = delete;
    general_tree &operator=(const general_tree &) = delete;
    general_tree(general_tree &&other) noexcept
        : store_(other.store_),
          root_(std::exchange(other.root_, nullptr)),
          size_(std::exchange(other.size_, 0)) {}
    general_tree &operator=(general_tree &&other) noexcept {
        if (this != &other) {
            destroy_all();
            store_ = other.store_;
            root_ = std::exchange(other.root_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    ~general_tree() { destroy_all(); }
    void swap(general_tree &other) noexcept {
        std::swap(store_, other.store_);
        std::swap(root_, other.root_);
        std::swap(size_, other.size_);
    }
    friend void swap(general_tree &a, general_tree &b) noexcept { a.swap(b); }

    // ----- shape (never throw) -------------------------------------------------------------
    /// The root, or the null handle when the tree is empty.
    node root() const noexcept { return node(root_); }
    /// The number of nodes, O(1) (the layer counts them).
    size_type size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    children_store store() const noexcept { return store_; }
    /// The node's parent; the null handle for the root.
    node parent(node n) const noexcept { return node(n.c_node()->parent); }
    children_range children(node n) const noexcept { return children_range(n.c_node()); }
    size_type child_count(node n) const noexcept {
        return static_cast<size_type>(detail::tree_child_count(n.c_node()));
    }
    bool is_leaf(node n) const noexcept { return child_count(n) == 0; }
    /// The child at `index`: O(1) in a vector, O(index) in a list. Throws vardelo::error
    /// (INVALID_INPUT) when index >= child_count(n).
    node child(node n, size_type index) const {
        if (index >= child_count(n)) throw error(INVALID_INPUT, "general_tree: child index");
        detail::call_scope scope;
        return node(tree_get_child(n.c_node(), static_cast<int32_t>(index)));
    }
    /// Edges from the root down to `n`, O(depth).
    size_type depth(node n) const noexcept {
        size_type d = 0;
        for (tree_t x = n.c_node()->parent; x != nullptr; x = x->parent) ++d;
        return d;
    }
    /// Edges on the longest downward path from `n` (0 for a leaf); the C walk, O(subtree)
    /// with O(height) memory: std::bad_alloc when that cannot be had.
    size_type height(node n) const { return counted(tree_get_height, n); }
    /// height(root()); 0 for an empty tree.
    size_type height() const { return root_ == nullptr ? 0 : height(root()); }
    /// Nodes in the subtree of `n` (the C count, O(subtree)).
    size_type subtree_size(node n) const { return counted(tree_get_size, n); }

    // ----- values --------------------------------------------------------------------------
    T &value(node n) noexcept { return codec::at_mutable(n.c_node()->key); }
    const T &value(node n) const noexcept { return codec::at(n.c_node()->key); }

    // ----- adding nodes (strong) -----------------------------------------------------------
    /// Makes the root of an empty tree; throws vardelo::error (INVALID_INPUT) when there is one.
    template <typename... Args>
    node emplace_root(Args &&...args) {
        if (root_ != nullptr) throw error(INVALID_INPUT, "general_tree: the tree has a root");
        root_ = make_node(std::forward<Args>(args)...);
        size_ = 1;
        return node(root_);
    }
    /// Appends a new last child holding `value` to `parent`.
    node add_child(node parent, const T &value) { return emplace_child(parent, value); }
    node add_child(node parent, T &&value) { return emplace_child(parent, std::move(value)); }
    template <typename... Args>
    node emplace_child(node parent, Args &&...args) {
        tree_t n = make_node(std::forward<Args>(args)...);
        link(parent.c_node(), n, [n] {
            codec::destroy(n->key);
            detail::call_scope scope;
            tree_delete_node(n);
        });
        ++size_;
        return node(n);
    }
    /// Appends the other tree's root (with its subtree) as the last child of `parent`; the other
    /// tree is left empty. Strong: out of memory leaves both trees as they were; attaching a
    /// tree to itself is refused with vardelo::error (INVALID_INPUT).
    void attach(node parent, general_tree &&other) {
        if (&other == this) throw error(INVALID_INPUT, "general_tree: attach to itself");
        if (other.root_ == nullptr) return;
        link(parent.c_node(), other.root_, [] {});
        size_ += std::exchange(other.size_, 0);
        other.root_ = nullptr;
    }

    // ----- removing nodes ------------------------------------------------------------------
    /// Erases `n` with its subtree (the whole tree for the root). Throws only std::bad_alloc
    /// (the list of the subtree's nodes), before anything changes.
    void erase(node n) {
        if (n.c_node() == root_) {
            clear();
            return;
        }
        const size_type count = subtree_size(n);
        {
            detail::call_scope scope;
            tree_remove_from_parent(n.c_node());
        }
        destroy_subtree(n.c_node());
        size_ -= count;
    }
    /// Detaches `n` with its subtree and returns it as a tree of its own (the whole tree for
    /// the root). Throws only std::bad_alloc, before anything changes.
    general_tree extract(node n) {
        if (n.c_node() == root_) return std::move(*this);
        const size_type count = subtree_size(n);
        {
            detail::call_scope scope;
            tree_remove_from_parent(n.c_node());
        }
        size_ -= count;
        general_tree out(store_);
        out.root_ = n.c_node();
        out.size_ = count;
        return out;
    }
    /// Releases every node. Never throws.
    void clear() noexcept { destroy_all(); }

    // ----- walks ---------------------------------------------------------------------------
    /// The C depth-first walk: `visit(const T&)` for each node, a node before its children's
    /// subtrees in order. Strong (read only); a visitor's exception ends the calls to it and is
    /// rethrown after the walk; std::bad_alloc when the walk's path cannot grow.
    template <typename Visit>
    void for_each_preorder(Visit &&visit) const {
        run_walk(tree_dfs_iterate, visit);
    }
    /// The C breadth-first walk: level by level, each node's children in order. As
    /// for_each_preorder.
    template <typename Visit>
    void for_each_level_order(Visit &&visit) const {
        run_walk(tree_bfs_iterate, visit);
    }
    /// The nodes below `from` (the root when null) in preorder, postorder (a node after its
    /// children's subtrees) or level order; O(n), no recursion, std::bad_alloc alone.
    std::vector<node> preorder(node from = node()) const { return depth_first(from, false); }
    std::vector<node> postorder(node from = node()) const { return depth_first(from, true); }
    std::vector<node> level_order(node from = node()) const {
        std::vector<node> out;
        tree_t start = from ? from.c_node() : root_;
        if (start == nullptr) return out;
        out.push_back(node(start));
        for (std::size_t i = 0; i < out.size(); ++i)
            for (auto c = detail::tree_child_cursor::first(out[i].c_node()); !c.done(); c.next())
                out.push_back(node(c.get()));
        return out;
    }

    // ----- output --------------------------------------------------------------------------
    /// Writes the tree as a Graphviz DOT digraph (the C writer: each node labelled, an arrow to
    /// each child in order). `label(const T&)` gives a node's label as text (by default the
    /// value itself for strings, std::to_string for numbers); any text is escaped by the C
    /// writer. Strong: nothing is written to `out` when `label` throws (its exception is
    /// rethrown after the C call; it is not called again in that call) or when the writer fails
    /// (vardelo::error, std::bad_alloc for memory).
    template <typename Label = detail::default_dot_label>
    void write_dot(std::ostream &out, Label label = Label()) const {
        struct call : detail::call_record {
            Label *label;
            const void *last_word = nullptr;
            std::string text;
            static int32_t trampoline(void *key, char *buffer, int32_t size,
                                      void *context) noexcept {
                auto *self = static_cast<call *>(context);
                if (self->failed) [[unlikely]]
                    return 0;
                try {
                    // A long label is asked for twice (the second time with room for it).
                    if (self->last_word != key || self->text.empty()) {
                        detail::scratch<T> s;
                        self->text = std::string((*self->label)(codec::of(key, s.get())));
                        self->last_word = key;
                    }
                } catch (...) {
                    self->fail();
                    return 0;
                }
                const std::size_t n = self->text.size();
                if (size > 0) {
                    const std::size_t room = std::min(n, static_cast<std::size_t>(size) - 1);
                    std::memcpy(buffer, self->text.data(), room);
                    buffer[room] = '\0';
                }
                return static_cast<int32_t>(
                    std::min<std::size_t>(n, std::numeric_limits<int32_t>::max()));
            }
        } record;
        record.label = &label;
        if (root_ == nullptr) {  // the C writer's frame around no node
            out << "digraph tree {\n  graph [ordering=out];\n}\n";
            return;
        }
        int32_t r = 0, code = NOT_EXCEPTION;
        const std::string text = detail::captured_output([&](FILE *stream) noexcept {
            detail::call_scope scope;
            r = tree_write_dot(root_, stream, &call::trampoline, &record);
            code = vardelo_errno;
        });
        record.rethrow_if_failed();
        if (r != 0) {
            if (code == MEMORY_ALLOCATION) throw std::bad_alloc();
            throw error(code == NOT_EXCEPTION ? INVALID_INPUT : code, "general_tree::write_dot");
        }
        out << text;
    }

    // ----- interop -------------------------------------------------------------------------
    /// The root's C node (null for an empty tree). Keys are this tree's words.
    tree_t c_handle() const noexcept { return root_; }
    /// Gives the C tree away; owned values stay allocated, the caller then owns them through
    /// the keys. The tree is left empty.
    tree_t release() noexcept {
        size_ = 0;
        return std::exchange(root_, nullptr);
    }

    /// Checks the parent links and that size() counts the nodes; for tests.
    bool check_invariants() const {
        if (root_ == nullptr) return size_ == 0;
        if (root_->parent != nullptr) return false;
        std::size_t n = 0;
        for (node x : preorder()) {
            ++n;
            for (auto c = detail::tree_child_cursor::first(x.c_node()); !c.done(); c.next())
                if (c.get() == nullptr || c.get()->parent != x.c_node()) return false;
        }
        return n == size_;
    }

private:
    template <typename Visit>
    struct visit_call : detail::call_record {
        Visit *visit;
        static void trampoline(void *key, void *context) noexcept {
            auto *self = static_cast<visit_call *>(context);
            if (self->failed) [[unlikely]]
                return;
            try {
                detail::scratch<T> s;
                (*self->visit)(codec::of(key, s.get()));
            } catch (...) {
                self->fail();
            }
        }
    };
    template <typename Walk, typename Visit>
    void run_walk(Walk walk, Visit &visit) const {
        if (root_ == nullptr) return;
        visit_call<std::remove_reference_t<Visit>> record;
        record.visit = &visit;
        int32_t code;
        {
            detail::call_scope scope;
            walk(root_, &decltype(record)::trampoline, &record);
            code = vardelo_errno;
        }
        record.rethrow_if_failed();
        if (code != NOT_EXCEPTION) throw std::bad_alloc();  // the walk's storage
    }
    size_type counted(int32_t (*count)(tree_t), node n) const {
        int32_t r;
        {
            detail::call_scope scope;
            r = count(n.c_node());
        }
        if (r < 0) throw std::bad_alloc();  // a valid node: only the walk's path can fail
        return static_cast<size_type>(r);
    }
    std::vector<node> depth_first(node from, bool post) const {
        std::vector<node> out;
        tree_t start = from ? from.c_node() : root_;
        if (start == nullptr) return out;
        std::vector<std::pair<tree_t, detail::tree_child_cursor>> path;
        path.emplace_back(start, detail::tree_child_cursor::first(start));
        if (!post) out.push_back(node(start));
        while (!path.empty()) {
            auto &[x, cursor] = path.back();
            if (cursor.done()) {
                if (post) out.push_back(node(x));
                path.pop_back();
                continue;
            }
            tree_t c = cursor.get();
            cursor.next();
            if (!post) out.push_back(node(c));
            path.emplace_back(c, detail::tree_child_cursor::first(c));
        }
        return out;
    }
    template <typename... Args>
    tree_t make_node(Args &&...args) {
        void *word = codec::make(std::forward<Args>(args)...);  // may throw: nothing touched
        tree_t n;
        {
            detail::call_scope scope;
            n = tree_new(word, store_ == children_store::list ? 1 : 0);
        }
        if (n == nullptr) {
            codec::destroy(word);
            throw std::bad_alloc();
        }
        return n;
    }
    // The C append; its only failure is a container that cannot grow, seen as an unchanged
    // count. `undo` then releases what the caller made for it.
    template <typename Undo>
    static void link(tree_t parent, tree_t child, Undo undo) {
        const int32_t before = detail::tree_child_count(parent);
        {
            detail::call_scope scope;
            tree_add_child(parent, child);
        }
        if (detail::tree_child_count(parent) == before) {
            child->parent = nullptr;
            undo();
            throw std::bad_alloc();
        }
    }
    // Releases a detached subtree without memory of its own: down to a last child (a list's
    // first), which is then a leaf whose value is destroyed and which is cut off (the vector's
    // last entry, the list's first: O(1) each) and released.
    static void destroy_subtree(tree_t top) noexcept {
        detail::call_scope scope;
        if constexpr (codec::carried) {
            tree_delete(top);
        } else {
            tree_t x = top;
            while (x != nullptr) {
                const int32_t k = detail::tree_child_count(x);
                if (k > 0) {
                    x = detail::tree_children_listed(x)
                            ? static_cast<tree_t>(
                                  static_cast<linked_list_t>(x->children)->begin->key)
                            : static_cast<tree_t>(static_cast<vector_t>(x->children)->data[k - 1]);
                    continue;
                }
                tree_t up = x == top ? nullptr : x->parent;
                codec::destroy(x->key);
                if (up != nullptr)
                    tree_remove_child(up, detail::tree_children_listed(up)
                                              ? 0
                                              : detail::tree_child_count(up) - 1);
                tree_delete_node(x);
                x = up;
            }
        }
    }
    void destroy_all() noexcept {
        if (root_ == nullptr) return;
        destroy_subtree(root_);
        root_ = nullptr;
        size_ = 0;
    }

    children_store store_ = children_store::vector;
    tree_t root_ = nullptr;
    std::size_t size_ = 0;
};

// ============================================================================================
// sparse_matrix: a coordinate list of typed cells
// ============================================================================================

namespace detail {

// An owned value behind a key word, whatever its size (a null word is "no value").
template <typename T>
struct owned_codec {
    static constexpr bool carried = false;
    template <typename... Args>
    static void *make(Args &&...args) {
        return new T(std::forward<Args>(args)...);
    }
    static void destroy(void *word) noexcept { delete static_cast<T *>(word); }
    static const T &at(void *const &slot) noexcept { return *static_cast<const T *>(slot); }
    static const T &of(void *word, T *) noexcept { return *static_cast<const T *>(word); }
};

// The sparse matrix's arithmetic callbacks get no context: the record of the running call is
// reached through this thread's pointer, set for the call.
struct sparse_call : call_record {
    const void *functions = nullptr;
};
inline thread_local sparse_call *current_sparse_call = nullptr;
class sparse_call_scope {
public:
    explicit sparse_call_scope(sparse_call *call) noexcept
        : previous_(std::exchange(current_sparse_call, call)) {}
    ~sparse_call_scope() { current_sparse_call = previous_; }
    sparse_call_scope(const sparse_call_scope &) = delete;
    sparse_call_scope &operator=(const sparse_call_scope &) = delete;

private:
    sparse_call *previous_;
};

}  // namespace detail

/// A rows x columns matrix of T over the library's sparse matrix (a coordinate list with a
/// capacity fixed at construction). A cell never set reads as T{}; a cell once set stays stored
/// (setting T{} keeps it). An arithmetic, enumeration or pointer T no wider than a pointer is
/// carried in the key word (its all-zero word is T{}, which is also what the C side hands the
/// callbacks for a cell not stored); any other T is owned, one copy per stored cell, destroyed
/// with the matrix.
///
/// Iteration: random access over the stored cells in the order they were first set; a cell
/// reads as an `element` (row, column and a reference to the value).
///
/// Guarantees: every member is strong. set() refuses a new cell of a full matrix with
/// vardelo::error (FULL); a row or column out of range, and shapes that do not fit an
/// operation, are refused with vardelo::error (INVALID_INPUT); all before the C side is called. The
/// arithmetic (sum, product, scale) runs the caller's functions from the C loops: the first
/// exception ends the calls to them, the partial result is released, and the exception
/// reaches the caller; the operands never change.
template <typename T = double>
class sparse_matrix {
    using codec = std::conditional_t<(std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                                      std::is_pointer_v<T>)&&detail::codec<T, true>::carried,
                                     detail::codec<T, true>, detail::owned_codec<T>>;

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using c_type = ::sparse_matrix;

    /// A stored cell.
    struct element {
        size_type row;
        size_type column;
        const T &value;
    };

    /// Random-access iterator over the stored cells, in entry order.
    class const_iterator {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::input_iterator_tag;  // reference is a prvalue
        using value_type = element;
        using difference_type = std::ptrdiff_t;
        using reference = element;

        const_iterator() = default;
        reference operator*() const noexcept { return (*this)[0]; }
        reference operator[](difference_type k) const noexcept {
            const int32_t i = static_cast<int32_t>(index_ + k);
            return {static_cast<size_type>(m_->rows[i]), static_cast<size_type>(m_->columns[i]),
                    codec::at(m_->keys[i])};
        }
        const_iterator &operator++() noexcept { return *this += 1; }
        const_iterator operator++(int) noexcept {
            const_iterator old = *this;
            ++index_;
            return old;
        }
        const_iterator &operator--() noexcept { return *this -= 1; }
        const_iterator operator--(int) noexcept {
            const_iterator old = *this;
            --index_;
            return old;
        }
        const_iterator &operator+=(difference_type k) noexcept {
            index_ += k;
            return *this;
        }
        const_iterator &operator-=(difference_type k) noexcept {
            index_ -= k;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type k) noexcept {
            return it += k;
        }
        friend const_iterator operator+(difference_type k, const_iterator it) noexcept {
            return it += k;
        }
        friend const_iterator operator-(const_iterator it, difference_type k) noexcept {
            return it -= k;
        }
        friend difference_type operator-(const const_iterator &a,
                                         const const_iterator &b) noexcept {
            return a.index_ - b.index_;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b) noexcept {
            return a.index_ == b.index_;
        }
        friend auto operator<=>(const const_iterator &a, const const_iterator &b) noexcept {
            return a.index_ <=> b.index_;
        }

    private:
        friend class sparse_matrix;
        const_iterator(::sparse_matrix m, difference_type index) noexcept : m_(m), index_(index) {}
        ::sparse_matrix m_ = nullptr;
        difference_type index_ = 0;
    };
    using iterator = const_iterator;

    /// An empty rows x columns matrix with room for `capacity` stored cells. Throws
    /// vardelo::error (INVALID_INPUT) for a count beyond 2^31 - 1, std::bad_alloc when out of
    /// memory.
    sparse_matrix(size_type rows, size_type columns, size_type capacity) {
        constexpr auto limit = static_cast<size_type>(std::numeric_limits<int32_t>::max());
        if (rows > limit || columns > limit || capacity > limit)
            throw error(INVALID_INPUT, "sparse_matrix dimensions");
        detail::call_scope scope;
        matrix_ = sparse_matrix_new(static_cast<int32_t>(rows), static_cast<int32_t>(columns),
                                    static_cast<int32_t>(capacity));
        if (matrix_ == nullptr) throw std::bad_alloc();
    }
    sparse_matrix(const sparse_matrix &) = delete;
    sparse_matrix &operator=(const sparse_matrix &) = delete;
    /// Takes the other matrix; the other is left without a C matrix (only destruction,
    /// assignment and c_handle() are then valid on it).
    sparse_matrix(sparse_matrix &&other) noexcept
        : matrix_(std::exchange(other.matrix_, nullptr)) {}
    sparse_matrix &operator=(sparse_matrix &&other) noexcept {
        if (this != &other) {
            destroy_all();
            matrix_ = std::exchange(other.matrix_, nullptr);
        }
        return *this;
    }
    ~sparse_matrix() { destroy_all(); }
    void swap(sparse_matrix &other) noexcept { std::swap(matrix_, other.matrix_); }
    friend void swap(sparse_matrix &a, sparse_matrix &b) noexcept { a.swap(b); }

    // ----- shape (never throw) -------------------------------------------------------------
    size_type rows() const noexcept { return static_cast<size_type>(matrix_->rows_number); }
    size_type columns() const noexcept { return static_cast<size_type>(matrix_->columns_number); }
    size_type capacity() const noexcept { return static_cast<size_type>(matrix_->size); }
    /// The stored cells (those set to T{} included), O(1).
    size_type size() const noexcept { return static_cast<size_type>(matrix_->not_null); }
    bool empty() const noexcept { return size() == 0; }
    bool full() const noexcept { return size() == capacity(); }
    iterator begin() const noexcept { return {matrix_, 0}; }
    iterator end() const noexcept { return {matrix_, static_cast<difference_type>(size())}; }

    // ----- cells ---------------------------------------------------------------------------
    /// The value of a cell, T{} when it is not stored. O(stored cells).
    T get(size_type row, size_type column) const {
        require_cell(row, column);
        void *word;
        {
            detail::call_scope scope;
            word = sparse_matrix_get_key_at(matrix_, static_cast<int32_t>(row),
                                            static_cast<int32_t>(column));
        }
        return value_of(word);
    }
    T operator()(size_type row, size_type column) const { return get(row, column); }
    /// Whether the cell is stored (set at least once). O(stored cells).
    bool contains(size_type row, size_type column) const noexcept {
        if (row >= rows() || column >= columns()) return false;
        const auto r = static_cast<int32_t>(row), c = static_cast<int32_t>(column);
        for (int32_t i = 0; i < matrix_->not_null; ++i)
            if (matrix_->rows[i] == r && matrix_->columns[i] == c) return true;
        return false;
    }
    /// Stores a copy of `value` in the cell (replacing and destroying its value when stored).
    /// Throws vardelo::error (FULL) for a new cell of a full matrix. O(stored cells).
    template <typename... Args>
    void set(size_type row, size_type column, Args &&...args) {
        require_cell(row, column);
        if (full() && !contains(row, column))
            throw error(FULL, "sparse_matrix::set: a new cell of a full matrix");
        const auto r = static_cast<int32_t>(row), c = static_cast<int32_t>(column);
        void *word = codec::make(std::forward<Args>(args)...);  // may throw: nothing touched
        void *old;
        {
            detail::call_scope scope;
            old = sparse_matrix_get_key_at(matrix_, r, c);
            sparse_matrix_set_key_at(matrix_, r, c, word);  // a stored cell, or room for one
        }
        if (old != nullptr) codec::destroy(old);
    }
    /// The C enumeration: `visit(row, column, const T&)` for each stored cell in entry order.
    /// Strong; a visitor's exception ends the calls to it and is rethrown after the C call.
    template <typename Visit>
    void for_each(Visit &&visit) const {
        struct call : detail::call_record {
            std::remove_reference_t<Visit> *visit;
            static void trampoline(void *key, int32_t row, int32_t column, void *context) noexcept {
                auto *self = static_cast<call *>(context);
                if (self->failed) [[unlikely]]
                    return;
                try {
                    detail::scratch<T> s;
                    (*self->visit)(static_cast<size_type>(row), static_cast<size_type>(column),
                                   codec::of(key, s.get()));
                } catch (...) {
                    self->fail();
                }
            }
        } record;
        record.visit = &visit;
        {
            detail::call_scope scope;
            sparse_matrix_iterate(matrix_, &call::trampoline, &record);
        }
        record.rethrow_if_failed();
    }

    // ----- arithmetic (strong; new matrices) -----------------------------------------------
    /// The element-wise combination op(a(i, j), b(i, j)) over every cell (cells not stored read
    /// as T{}); every cell of the result is stored. Throws vardelo::error (INVALID_INPUT) when
    /// the shapes differ. O(rows * columns * (stored cells of both)).
    template <typename Op = std::plus<>>
    sparse_matrix sum(const sparse_matrix &other, Op op = Op()) const {
        if (rows() != other.rows() || columns() != other.columns())
            throw error(INVALID_INPUT, "sparse_matrix::sum: shapes differ");
        require_cells(rows(), columns());
        combine_call<Op> record(op);
        return run(
            [&] {
                return sparse_matrix_sum(matrix_, other.matrix_, &combine_call<Op>::trampoline);
            },
            record);
    }
    /// The product with the caller's addition and multiplication (defaults + and *): cell
    /// (r, c) is the sum over k of times(a(r, k), b(k, c)), starting from T{}; every cell of the
    /// result is stored. Throws vardelo::error (INVALID_INPUT) when columns() != other.rows().
    template <typename Plus = std::plus<>, typename Times = std::multiplies<>>
    sparse_matrix multiply(const sparse_matrix &other, Plus plus = Plus(),
                           Times times = Times()) const {
        if (columns() != other.rows())
            throw error(INVALID_INPUT, "sparse_matrix::multiply: inner sizes differ");
        require_cells(rows(), other.columns());
        combine_call<Plus> adding(plus);
        combine_call<Times> multiplying(times);
        // One record for the exception: the addition's; the multiplication reports into it.
        multiplying.shared = &adding;
        return run(
            [&] {
                // The C loop names no context: the product's callbacks find their records through
                // the thread's pointer, the addition's first and the multiplication's beside it.
                return sparse_matrix_multiply(matrix_, other.matrix_,
                                              &combine_call<Plus>::trampoline,
                                              &combine_call<Times>::second_trampoline, &free_word);
            },
            adding, &multiplying);
    }
    /// A copy whose stored values are f(value, scalar) (default *); cells not stored stay so.
    template <typename Scalar, typename F = std::multiplies<>>
    sparse_matrix scale(const Scalar &scalar, F f = F()) const {
        scale_call<Scalar, F> record(f, scalar);
        return made(
            [&] {
                return sparse_matrix_scalar_multiply(matrix_, &record,
                                                     &scale_call<Scalar, F>::trampoline);
            },
            record);
    }
    /// A copy with the same stored cells, each value copied.
    sparse_matrix clone() const {
        if constexpr (codec::carried) {
            detail::call_scope scope;
            ::sparse_matrix m = sparse_matrix_clone(matrix_);
            if (m == nullptr) throw std::bad_alloc();
            return sparse_matrix(m);
        } else {
            copy_call record;
            return made(
                [&] {
                    return sparse_matrix_scalar_multiply(matrix_, &record, &copy_call::trampoline);
                },
                record);
        }
    }
    /// The transpose: a columns x rows matrix with the stored cells mirrored, in the same
    /// entry order, each value copied.
    sparse_matrix transpose() const {
        sparse_matrix copy = clone();
        ::sparse_matrix m;
        {
            detail::call_scope scope;
            m = sparse_matrix_transpose(copy.matrix_);
            if (m == nullptr) throw std::bad_alloc();
            // The transpose shares the copy's values: the copy's record goes, its values stay.
            sparse_matrix_delete(std::exchange(copy.matrix_, nullptr));
        }
        return sparse_matrix(m);
    }

    // ----- interop -------------------------------------------------------------------------
    /// The C matrix. Its keys are this matrix's words.
    ::sparse_matrix c_handle() const noexcept { return matrix_; }
    /// Gives the C matrix away; owned values stay allocated, the caller then owns them through
    /// the keys. This object is left without a C matrix.
    ::sparse_matrix release() noexcept { return std::exchange(matrix_, nullptr); }

private:
    explicit sparse_matrix(::sparse_matrix m) noexcept : matrix_(m) {}

    static T value_of(void *word) {
        if (word == nullptr) return T{};
        detail::scratch<T> s;
        return codec::of(word, s.get());
    }
    void require_cell(size_type row, size_type column) const {
        if (row >= rows() || column >= columns())
            throw error(INVALID_INPUT, "sparse_matrix: cell out of range");
    }
    // The results of sum and multiply store every cell: their count must fit the C capacity.
    static void require_cells(size_type rows, size_type columns) {
        if (columns != 0 &&
            rows > static_cast<size_type>(std::numeric_limits<int32_t>::max()) / columns)
            throw std::bad_alloc();
    }

    // A callback's answer as a new word: the caller's code runs once the call has not failed.
    template <typename Make>
    static void *answer(detail::call_record &record, Make make) noexcept {
        if (record.failed) [[unlikely]]
            return nullptr;
        try {
            return codec::make(make());
        } catch (...) {
            record.fail();
            return nullptr;
        }
    }
    template <typename Op>
    struct combine_call : detail::sparse_call {
        Op *op;
        detail::call_record *shared = this;
        explicit combine_call(Op &o) noexcept : op(&o) {}
        void *combine(void *x, void *y) noexcept {
            return answer(*shared, [&] { return (*op)(value_of(x), value_of(y)); });
        }
        static void *trampoline(void *x, void *y) noexcept {
            return static_cast<combine_call *>(detail::current_sparse_call)->combine(x, y);
        }
        static void *second_trampoline(void *x, void *y) noexcept {
            auto *first = detail::current_sparse_call;
            return static_cast<combine_call *>(const_cast<void *>(first->functions))->combine(x, y);
        }
    };
    template <typename Scalar, typename F>
    struct scale_call : detail::call_record {
        F *f;
        const Scalar *scalar;
        scale_call(F &fn, const Scalar &s) noexcept : f(&fn), scalar(&s) {}
        static void *trampoline(void *key, void *context) noexcept {
            auto *self = static_cast<scale_call *>(context);
            return answer(*self, [&] { return (*self->f)(value_of(key), *self->scalar); });
        }
    };
    struct copy_call : detail::call_record {
        static void *trampoline(void *key, void *context) noexcept {
            auto *self = static_cast<copy_call *>(context);
            return answer(*self, [&]() -> const T & { return codec::at(key); });
        }
    };
    static void free_word(void *word) noexcept {
        if (word != nullptr) codec::destroy(word);
    }

    // Runs a C operation whose callbacks find `record` through the thread's pointer.
    template <typename Operation>
    static sparse_matrix run(Operation operation, detail::sparse_call &record,
                             const void *second = nullptr) {
        record.functions = second;
        detail::sparse_call_scope reach(&record);
        return made(operation, record);
    }
    template <typename Operation>
    static sparse_matrix made(Operation operation, detail::call_record &record) {
        ::sparse_matrix m;
        {
            detail::call_scope scope;
            m = operation();
        }
        return adopt(m, record);
    }
    // A result made by the caller's functions: released, with its values, when one of them
    // threw (every later callback answered null); std::bad_alloc when none could be made.
    static sparse_matrix adopt(::sparse_matrix m, detail::call_record &record) {
        if (m == nullptr) {
            record.rethrow_if_failed();
            throw std::bad_alloc();
        }
        sparse_matrix out(m);
        record.rethrow_if_failed();  // `out` releases the partial result
        return out;
    }
    void destroy_all() noexcept {
        if (matrix_ == nullptr) return;
        if constexpr (!codec::carried)
            for (int32_t i = 0; i < matrix_->not_null; ++i) free_word(matrix_->keys[i]);
        detail::call_scope scope;
        sparse_matrix_delete(matrix_);
        matrix_ = nullptr;
    }

    ::sparse_matrix matrix_ = nullptr;
};

// ============================================================================================
// graph
// ============================================================================================

/// The identifier of a graph's vertex (its slot in the vertex table).
using vertex_id = uint32_t;
/// "No vertex": the parent of a source or of an unreached vertex.
inline constexpr vertex_id no_vertex = std::numeric_limits<uint32_t>::max();

/// Which edge store a graph uses: adjacency lists (sparse graphs) or the adjacency matrix.
enum class graph_store { list, matrix };

/// Distances and parents from one source; unreached vertices have an infinite distance and
/// no_vertex as parent. Indexed by vertex identifier.
struct shortest_paths {
    std::vector<double> distance;
    std::vector<vertex_id> parent;
    /// The vertices from the source to `target`, empty when `target` is unreached.
    std::vector<vertex_id> path_to(vertex_id target) const {
        std::vector<vertex_id> path;
        if (target >= distance.size() || distance[target] == std::numeric_limits<double>::infinity())
            return path;
        for (vertex_id v = target; v != no_vertex; v = parent[v]) path.push_back(v);
        std::reverse(path.begin(), path.end());
        return path;
    }
};

/// One stored edge, as a neighbour range shows it.
struct arc {
    vertex_id target;
    double cost;
    friend bool operator==(const arc &, const arc &) = default;
};

/// A walk's results, indexed by vertex identifier: the order vertices were discovered in,
/// their parents (no_vertex for roots and unreached vertices), discovery and finishing times
/// on the walk's clock, and (breadth-first) the distance in edges (-1 when unreached).
struct walk {
    std::vector<vertex_id> order;
    std::vector<vertex_id> parent;
    std::vector<uint32_t> discovered;
    std::vector<uint32_t> finished;
    std::vector<int64_t> distance;
    std::vector<bool> reached;
};

/// A maximum flow: its value and the flow on every arc that carries some, in the store's order.
struct max_flow_result {
    /// One arc with positive flow (at most its cost).
    struct arc_flow {
        vertex_id from;
        vertex_id to;
        double flow;
    };
    double value = 0;
    std::vector<arc_flow> flows;
    /// Net flow from u to v: the flow on u -> v less the flow on v -> u (O(flows)).
    double flow(vertex_id u, vertex_id v) const noexcept {
        double net = 0;
        for (const arc_flow &a : flows) {
            if (a.from == u && a.to == v) net += a.flow;
            if (a.from == v && a.to == u) net -= a.flow;
        }
        return net;
    }
};

/// A minimum spanning tree: its edges (parent, vertex, cost) and its total weight.
struct spanning_tree {
    std::vector<std::pair<vertex_id, vertex_id>> edges;
    double weight = 0;
};

namespace detail {

template <typename Data>
struct graph_data {
    static void *make(const Data &d) { return new Data(d); }
    static void destroy(void *p) noexcept { delete static_cast<Data *>(p); }
};
template <>
struct graph_data<void> {
    static void destroy(void *) noexcept {}
};

// The identifiers of a result list (stored in the key words), released with the list.
inline std::vector<vertex_id> take_identifiers(linked_list_t list) {
    std::vector<vertex_id> out;
    for (linked_list_iterator_t n = list->begin; n != nullptr; n = n->next)
        out.push_back(static_cast<vertex_id>(reinterpret_cast<uintptr_t>(n->key)));
    return out;
}

class list_holder {
public:
    list_holder() {
        call_scope scope;
        list_ = linked_list_new();
        if (list_ == nullptr) throw std::bad_alloc();
    }
    ~list_holder() {
        call_scope scope;
        linked_list_delete(list_);
    }
    list_holder(const list_holder &) = delete;
    list_holder &operator=(const list_holder &) = delete;
    linked_list_t get() const noexcept { return list_; }

private:
    linked_list_t list_;
};

}  // namespace detail

/// A directed graph over the library's graph_t, on the list store by default; its table starts
/// with room for `capacity` vertices and doubles when full. Vertices and edges may carry data (owned, one copy each). An undirected edge is
/// the two arcs add_undirected_edge stores. The algorithms return standard containers.
/// Guarantees: every member gives the strong guarantee; out of memory throws std::bad_alloc; a
/// refusal (an absent vertex) throws vardelo::error before anything changes.
template <typename VertexData = void, typename EdgeData = void>
class graph {
public:
    using c_type = graph_t;

    explicit graph(uint32_t capacity = 1024, graph_store store = graph_store::list) {
        if (capacity == 0 || capacity > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
            throw error(INVALID_INPUT, "graph capacity");
        detail::call_scope scope;
        graph_ = graph_new(capacity,
                           store == graph_store::list ? graph_list_get_implementation()
                                                      : graph_matrix_get_implementation(),
                           &delete_vertex, &delete_edge);
        if (graph_ == nullptr) throw std::bad_alloc();
    }
    graph(const graph &) = delete;
    graph &operator=(const graph &) = delete;
    graph(graph &&other) noexcept : graph_(std::exchange(other.graph_, nullptr)) {}
    graph &operator=(graph &&other) noexcept {
        if (this != &other) {
            destroy();
            graph_ = std::exchange(other.graph_, nullptr);
        }
        return *this;
    }
    ~graph() { destroy(); }
    void swap(graph &other) noexcept { std::swap(graph_, other.graph_); }

    /// Vertices the table holds before it grows (it doubles when full; c_handle() changes then).
    uint32_t capacity() const noexcept { return graph_->size; }
    /// Number of present vertices.
    std::size_t vertex_count() const noexcept {
        std::size_t n = 0;
        for (uint32_t i = 0; i < slots(); ++i) n += vertex_at(i) != nullptr;
        return n;
    }
    /// Identifiers run below slots(); removed vertices leave holes that add_vertex refills.
    uint32_t slots() const noexcept { return static_cast<uint32_t>(graph_->vertices->size); }
    bool has_vertex(vertex_id v) const noexcept { return v < slots() && vertex_at(v) != nullptr; }

    vertex_id add_vertex()
        requires std::is_void_v<VertexData>
    {
        return add_vertex_with(nullptr);
    }
    template <typename D = VertexData>
        requires(!std::is_void_v<D>)
    vertex_id add_vertex(const D &data) {
        std::unique_ptr<D> owned(new D(data));
        vertex_id v = add_vertex_with(owned.get());
        owned.release();
        return v;
    }
    template <typename D = VertexData>
        requires(!std::is_void_v<D>)
    D &operator[](vertex_id v) {
        require_vertex(v);
        return *static_cast<D *>(vertex_at(v)->key);
    }
    /// Removes a vertex and its edges.
    void remove_vertex(vertex_id v) {
        require_vertex(v);
        detail::call_scope scope;
        vertex_t removed = graph_remove_vertex(graph_, v);
        if (removed != nullptr) delete_vertex(removed);
    }

    /// Stores the arc u -> v (replacing an arc already stored under that pair).
    void add_edge(vertex_id u, vertex_id v, double cost = 1.0)
        requires std::is_void_v<EdgeData>
    {
        add_edge_with(u, v, cost, nullptr);
    }
    template <typename D = EdgeData>
        requires(!std::is_void_v<D>)
    void add_edge(vertex_id u, vertex_id v, double cost, const D &data) {
        std::unique_ptr<D> owned(new D(data));
        add_edge_with(u, v, cost, owned.get());
        owned.release();
    }
    /// Stores u -> v and v -> u with the same cost.
    void add_undirected_edge(vertex_id u, vertex_id v, double cost = 1.0)
        requires std::is_void_v<EdgeData>
    {
        add_edge(u, v, cost);
        if (u != v) add_edge(v, u, cost);
    }
    bool has_edge(vertex_id u, vertex_id v) const noexcept { return edge_at(u, v) != nullptr; }
    /// The cost of u -> v, empty when there is no such arc.
    std::optional<double> edge_cost(vertex_id u, vertex_id v) const noexcept {
        edge_t e = edge_at(u, v);
        if (e == nullptr) return std::nullopt;
        return e->cost;
    }
    template <typename D = EdgeData>
        requires(!std::is_void_v<D>)
    D *edge_data(vertex_id u, vertex_id v) noexcept {
        edge_t e = edge_at(u, v);
        return e == nullptr ? nullptr : static_cast<D *>(e->key);
    }
    /// Removes u -> v; false when there was none.
    bool remove_edge(vertex_id u, vertex_id v) {
        if (!has_edge(u, v)) return false;
        detail::call_scope scope;
        edge_t e = graph_remove_edge(graph_, u, v);
        if (e != nullptr) delete_edge(e);
        return true;
    }
    /// The arcs leaving `u`, in the store's order.
    std::vector<arc> neighbours(vertex_id u) const {
        require_vertex(u);
        std::vector<arc> out;
        detail::call_scope scope;
        graph_implementation_t impl = graph_->implementation;
        // The store releases its cursor when the enumeration reaches the end; only one that
        // stops early (a failed push_back) is released here.
        void *cursor = nullptr;
        edge_t e = impl->first_edge(graph_->graph, u, &cursor);
        try {
            for (; e != nullptr; e = impl->next_edge(graph_->graph, u, &cursor))
                out.push_back({e->vertex2->identifier, e->cost});
        } catch (...) {
            impl->delete_edge_context(&cursor);
            throw;
        }
        return out;
    }

    /// Dijkstra from `source` (non-negative costs).
    shortest_paths dijkstra(vertex_id source) const {
        require_vertex(source);
        return one_source(source, [](graph_t g, uint32_t s, vector_t d, vector_t p) {
            graph_dijkstra(g, s, d, p);
            return 0;
        }).value();
    }
    /// Bellman-Ford from `source` (any costs); empty when a negative cycle is reachable.
    std::optional<shortest_paths> bellman_ford(vertex_id source) const {
        require_vertex(source);
        return one_source(source, [](graph_t g, uint32_t s, vector_t d, vector_t p) {
            return graph_bellman_ford(g, s, d, p);
        });
    }
    /// A topological order of the vertices; empty when the graph has a cycle.
    std::optional<std::vector<vertex_id>> topological_order() const {
        detail::list_holder order;
        int8_t r;
        {
            detail::call_scope scope;
            r = graph_topological_sort(graph_, order.get());
            if (r != 0 && vardelo_errno != NOT_EXCEPTION) detail::throw_refusal("topological_order");
        }
        if (r != 0) return std::nullopt;
        return detail::take_identifiers(order.get());
    }
    /// The depth-first trees of the graph (for a symmetric graph, its connected components),
    /// each as increasing identifiers.
    std::vector<std::vector<vertex_id>> connected_components() const {
        return components(graph_connected_component_labels);
    }
    std::vector<std::vector<vertex_id>> strongly_connected_components() const {
        return components(graph_strongly_connected_component_labels);
    }
    /// Prim's minimum spanning tree from `start` (for graphs stored symmetrically).
    spanning_tree minimum_spanning_tree(vertex_id start = 0) const {
        require_vertex(start);
        std::vector<uint32_t> parent(slots());
        spanning_tree out;
        {
            detail::call_scope scope;
            out.weight = graph_prim_parents(graph_, start, parent.data(), parent.size());
            if (out.weight < 0) detail::throw_refusal("minimum_spanning_tree");
        }
        for (uint32_t v = 0; v < parent.size(); ++v)
            if (parent[v] != no_vertex) out.edges.emplace_back(parent[v], v);
        return out;
    }
    /// Depth-first walk from `start`, or over every vertex (a forest) with no_vertex.
    walk depth_first(vertex_id start = no_vertex) const { return run_walk(start, false); }
    /// Breadth-first walk from `start`, or over every vertex with no_vertex.
    walk breadth_first(vertex_id start = no_vertex) const { return run_walk(start, true); }
    /// Maximum flow from `source` to `sink` (push-relabel, graph_max_flow), edge costs as
    /// capacities: O(V + E) memory. Strong guarantee; an equal source and sink, a negative or
    /// non-finite cost throw vardelo::error.
    max_flow_result max_flow(vertex_id source, vertex_id sink) const {
        require_vertex(source);
        require_vertex(sink);
        max_flow_result out;
        {
            detail::call_scope scope;
            // Room for every arc up front: the visitor runs inside the C call and must not throw.
            out.flows.reserve(graph_get_dimension(graph_));
            out.value = graph_max_flow(graph_, source, sink, &record_flow, &out.flows);
            if (vardelo_errno != NOT_EXCEPTION) detail::throw_refusal("max_flow");
        }
        return out;
    }
    /// The cut vertices (for graphs stored symmetrically), increasing.
    std::vector<vertex_id> cut_vertices() const {
        detail::list_holder points;
        {
            detail::call_scope scope;
            graph_articulation_points(graph_, points.get());
            if (vardelo_errno != NOT_EXCEPTION) detail::throw_refusal("cut_vertices");
        }
        return detail::take_identifiers(points.get());
    }
    /// The bridges (for graphs stored symmetrically) as pairs (i, j), i < j.
    std::vector<std::pair<vertex_id, vertex_id>> bridges() const {
        detail::list_holder pairs;
        std::vector<std::pair<vertex_id, vertex_id>> out;
        detail::call_scope scope;
        graph_bridges(graph_, pairs.get());
        const int code = vardelo_errno;
        for (linked_list_iterator_t n = pairs.get()->begin; n != nullptr; n = n->next) {
            auto *p = static_cast<_pair_t *>(n->key);
            out.emplace_back(static_cast<vertex_id>(reinterpret_cast<uintptr_t>(p->key)),
                             static_cast<vertex_id>(reinterpret_cast<uintptr_t>(p->value)));
            pair_delete(p);
        }
        if (code != NOT_EXCEPTION) detail::throw_error(code, "bridges");
        return out;
    }
    /// Writes the graph as a Graphviz DOT digraph.
    void write_dot(std::ostream &out) const {
        int32_t r = 0;
        const std::string text = detail::captured_output([&](FILE *stream) noexcept {
            detail::call_scope scope;
            r = graph_write_dot(graph_, stream, nullptr, nullptr, nullptr);
        });
        if (r != 0) throw error(INVALID_INPUT, "write_dot");
        out << text;
    }

    graph_t c_handle() const noexcept { return graph_; }
    graph_t release() noexcept { return std::exchange(graph_, nullptr); }

private:
    static void delete_vertex(vertex_t v) {
        detail::graph_data<VertexData>::destroy(v->key);
        vertex_delete(v);
    }
    static void delete_edge(edge_t e) {
        detail::graph_data<EdgeData>::destroy(e->key);
        edge_delete(e);
    }
    vertex_t vertex_at(uint32_t i) const noexcept {
        return static_cast<vertex_t>(graph_->vertices->data[i]);
    }
    edge_t edge_at(vertex_id u, vertex_id v) const noexcept {
        if (!has_vertex(u) || !has_vertex(v)) return nullptr;
        detail::call_scope scope;
        return graph_get_edge(graph_, u, v);
    }
    void require_vertex(vertex_id v) const {
        if (!has_vertex(v)) throw error(INVALID_INPUT, "no such vertex");
    }
    static void record_flow(edge_t e, double flow, void *context) noexcept {
        auto *flows = static_cast<std::vector<max_flow_result::arc_flow> *>(context);
        flows->push_back({e->vertex1->identifier, e->vertex2->identifier, flow});
    }
    vertex_id add_vertex_with(void *key) {
        // The C table refuses once its length reaches its size, holes or not.
        if (slots() == capacity() && capacity() < max_capacity) grow();
        detail::call_scope scope;
        const uint32_t v = graph_add_vertex(graph_, nullptr, key);
        // With a table that has room, a refusal means the vertex record could not be made.
        if (v == no_vertex && vardelo_errno == NULL_POINTER) throw std::bad_alloc();
        if (v == no_vertex) detail::throw_refusal("add_vertex");
        return v;
    }
    void add_edge_with(vertex_id u, vertex_id v, double cost, void *key) {
        require_vertex(u);
        require_vertex(v);
        detail::call_scope scope;
        graph_add_edge(graph_, u, v, cost, nullptr, key);
        if (vardelo_errno != NOT_EXCEPTION) detail::throw_refusal("add_edge");
    }
    walk run_walk(vertex_id start, bool breadth) const {
        if (start != no_vertex) require_vertex(start);
        const uint32_t n = slots();
        walk out;
        {
            detail::call_scope scope;
            graph_reset_vertices(graph_);
            if (breadth)
                graph_bfs(graph_, start);
            else
                graph_dfs(graph_, start);
            if (vardelo_errno != NOT_EXCEPTION) detail::throw_refusal("walk");
        }
        out.parent.assign(n, no_vertex);
        out.discovered.assign(n, 0);
        out.finished.assign(n, 0);
        out.distance.assign(n, -1);
        out.reached.assign(n, false);
        for (uint32_t i = 0; i < n; ++i) {
            vertex_t v = vertex_at(i);
            if (v == nullptr || v->visited == 0) continue;
            out.reached[i] = true;
            out.parent[i] = v->parent_identifier;
            out.discovered[i] = v->time_start;
            out.finished[i] = v->time_stop;
            if (breadth) out.distance[i] = static_cast<int64_t>(v->cost);
            out.order.push_back(i);
        }
        std::ranges::sort(out.order, [&](vertex_id a, vertex_id b) {
            return out.discovered[a] < out.discovered[b];
        });
        detail::call_scope scope;
        graph_reset_vertices(graph_);
        return out;
    }
    template <typename Run>
    std::optional<shortest_paths> one_source(vertex_id source, Run run) const {
        const uint32_t n = slots();
        shortest_paths out;
        out.distance.assign(n, 0.0);
        // The result vectors the C call writes through: n slots each, filled in place (the
        // record's slots and size are public).
        vardelo::vector<void *> holder_d(n), holder_p(n);
        for (uint32_t i = 0; i < n; ++i) {
            holder_d.c_handle()->data[i] = &out.distance[i];
            holder_p.c_handle()->data[i] = nullptr;
        }
        holder_d.c_handle()->size = static_cast<int32_t>(n);
        holder_p.c_handle()->size = static_cast<int32_t>(n);
        int32_t r;
        {
            detail::call_scope scope;
            r = run(graph_, source, holder_d.c_handle(), holder_p.c_handle());
            if (vardelo_errno != NOT_EXCEPTION) detail::throw_refusal("shortest paths");
        }
        if (r != 0) return std::nullopt;
        out.parent.resize(n);
        for (uint32_t i = 0; i < n; ++i) {
            out.parent[i] = static_cast<vertex_id>(
                reinterpret_cast<uintptr_t>(holder_p.c_handle()->data[i]));
            if (out.distance[i] == DBL_MAX) {
                out.distance[i] = std::numeric_limits<double>::infinity();
                out.parent[i] = no_vertex;
            }
        }
        return out;
    }
    template <typename Run>
    std::vector<std::vector<vertex_id>> components(Run run) const {
        // The groups come as a number per slot, in the order the lists would give them.
        // The C walks start from the vertex marks as they find them: fresh marks before, and
        // fresh marks left behind, so that no call of the layer depends on an earlier one.
        std::vector<uint32_t> labels(slots());
        int64_t count;
        {
            detail::call_scope scope;
            graph_reset_vertices(graph_);
            count = run(graph_, labels.data(), labels.size());
            const int code = vardelo_errno;
            graph_reset_vertices(graph_);
            vardelo_errno = code;
            if (count < 0 || code != NOT_EXCEPTION) detail::throw_refusal("components");
        }
        std::vector<std::vector<vertex_id>> out(static_cast<size_t>(count));
        for (uint32_t v = 0; v < labels.size(); ++v)
            if (labels[v] != no_vertex) out[labels[v]].push_back(v);
        return out;
    }
    static constexpr uint32_t max_capacity = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
    // A full table (its length at its size): the vertices, holes and arcs move into a table
    // twice as large on the same store (identifiers, store order, costs, labels and data
    // unchanged; O(slots + arcs), and O(slots) per hole), then the old records are
    // released without their data. Strong guarantee: on failure the new table's records are
    // released the same way and the graph is as it was.
    void grow() {
        const uint32_t n = slots();
        const uint32_t larger = capacity() > max_capacity / 2 ? max_capacity : 2 * capacity();
        detail::call_scope scope;
        graph_t bigger = graph_new(larger, graph_->implementation, nullptr, nullptr);
        if (bigger == nullptr) throw std::bad_alloc();
        // Every slot is appended (a placeholder where the old table has a hole), then the
        // placeholders are taken out again, before any arc is stored.
        bool ok = true;
        for (uint32_t i = 0; ok && i < n; ++i) {
            vertex_t v = vertex_at(i);
            ok = graph_add_vertex(bigger, v == nullptr ? nullptr : v->label,
                                  v == nullptr ? nullptr : v->key) == i;
        }
        for (uint32_t i = 0; ok && i < n; ++i)
            if (vertex_at(i) == nullptr) vertex_delete(graph_remove_vertex(bigger, i));
        const _graph_implementation_t *impl = graph_->implementation;
        for (uint32_t u = 0; ok && u < n; ++u) {
            void *cursor = nullptr;
            for (edge_t e = impl->first_edge(graph_->graph, u, &cursor); e != nullptr;
                 e = impl->next_edge(graph_->graph, u, &cursor)) {
                graph_add_edge(bigger, u, e->vertex2->identifier, e->cost, e->label, e->key);
                if (vardelo_errno != NOT_EXCEPTION) {
                    ok = false;
                    impl->delete_edge_context(&cursor);
                    break;
                }
            }
        }
        graph_t spent = ok ? graph_ : bigger;
        spent->vertex_delete = &vertex_delete;
        spent->edge_delete = &edge_delete;
        graph_delete(spent);
        if (!ok) throw std::bad_alloc();
        bigger->vertex_delete = &delete_vertex;
        bigger->edge_delete = &delete_edge;
        graph_ = bigger;
    }
    void destroy() noexcept {
        if (graph_ == nullptr) return;
        detail::call_scope scope;
        graph_delete(graph_);
        graph_ = nullptr;
    }

    graph_t graph_ = nullptr;
};

// ============================================================================================
// hash_set: the library's chained hash set (hash_set_t)
// ============================================================================================

namespace detail {

template <typename T, typename Hash, typename Equal, typename Codec>
struct hash_call : call_record {
    const Hash *hash;
    const Equal *equal;
    int32_t buckets;
    hash_call(const Hash &h, const Equal &e, int32_t n) noexcept : hash(&h), equal(&e), buckets(n) {}

    static int32_t bucket(void *key, void *context) noexcept {
        auto *self = static_cast<hash_call *>(context);
        if (self->failed) [[unlikely]]
            return 0;
        try {
            scratch<T> s;
            const std::size_t h = (*self->hash)(Codec::of(key, s.get()));
            return static_cast<int32_t>(h % static_cast<std::size_t>(self->buckets));
        } catch (...) {
            self->fail();
            return 0;
        }
    }
    static int32_t compare(void *x, void *y, void *context) noexcept {
        auto *self = static_cast<hash_call *>(context);
        if (self->failed) [[unlikely]]
            return self->neutral;
        try {
            scratch<T> sx, sy;
            return (*self->equal)(Codec::of(x, sx.get()), Codec::of(y, sy.get())) ? 0 : 1;
        } catch (...) {
            self->fail();
            return self->neutral;
        }
    }
};

// Callback-free answers for a word known to be stored in bucket `bucket`.
struct known_word {
    int32_t bucket;
    static int32_t hash(void *, void *context) noexcept { return static_cast<known_word *>(context)->bucket; }
    static int32_t same(void *x, void *y, void *) noexcept { return x == y ? 0 : 1; }
};

}  // namespace detail

/// An unordered set of unique T over hash_set_t (chained buckets). The layer keeps the load at
/// most 2 by rebuilding the C set with twice the buckets (the hash is called again for every
/// element; a throwing hash leaves the old set in place).
/// Guarantees: lookups strong; insert: any exception leaves the set unchanged; erase(key): no
/// effect on an exception; erase(iterator) and clear() never throw. Iterators are forward
/// iterators, invalidated by an insertion that rebuilds the buckets.
template <typename T, typename Hash = std::hash<T>, typename Equal = std::equal_to<T>>
class hash_set {
    using codec = detail::codec<T, true>;
    using call = detail::hash_call<T, Hash, Equal, codec>;

public:
    using key_type = T;
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using hasher = Hash;
    using key_equal = Equal;
    using reference = const T &;
    using const_reference = const T &;
    using c_type = hash_set_t;

    class const_iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = const T &;
        using pointer = const T *;

        const_iterator() = default;
        reference operator*() const noexcept { return codec::at(node_->key); }
        pointer operator->() const noexcept { return std::addressof(**this); }
        const_iterator &operator++() noexcept {
            node_ = node_->next;
            if (node_ == nullptr) settle(bucket_ + 1);
            return *this;
        }
        const_iterator operator++(int) noexcept {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b) noexcept {
            return a.node_ == b.node_;
        }

    private:
        friend class hash_set;
        const_iterator(hash_set_t set, int32_t bucket, linked_list_iterator_t node) noexcept
            : set_(set), bucket_(bucket), node_(node) {}
        // Moves to the first node of the first non-empty bucket from `b` on.
        void settle(int32_t b) noexcept {
            node_ = nullptr;
            for (bucket_ = b; set_ != nullptr && bucket_ < set_->back_bone->size; ++bucket_) {
                auto *list = static_cast<linked_list_t>(set_->back_bone->data[bucket_]);
                if (list->begin != nullptr) {
                    node_ = list->begin;
                    return;
                }
            }
        }
        hash_set_t set_ = nullptr;
        int32_t bucket_ = 0;
        linked_list_iterator_t node_ = nullptr;
    };
    using iterator = const_iterator;

    hash_set() : hash_set(64) {}
    explicit hash_set(size_type buckets, const Hash &hash = Hash(), const Equal &equal = Equal())
        : hash_(hash), equal_(equal), set_(make(buckets)) {}
    hash_set(std::initializer_list<T> values) : hash_set() {
        for (const T &v : values) insert(v);
    }
    hash_set(const hash_set &) = delete;
    hash_set &operator=(const hash_set &) = delete;
    hash_set(hash_set &&other) noexcept
        : hash_(other.hash_), equal_(other.equal_), set_(std::exchange(other.set_, nullptr)),
          size_(std::exchange(other.size_, 0)) {}
    hash_set &operator=(hash_set &&other) noexcept {
        if (this != &other) {
            destroy_all();
            hash_ = other.hash_;
            equal_ = other.equal_;
            set_ = std::exchange(other.set_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    ~hash_set() { destroy_all(); }
    void swap(hash_set &other) noexcept {
        std::swap(hash_, other.hash_);
        std::swap(equal_, other.equal_);
        std::swap(set_, other.set_);
        std::swap(size_, other.size_);
    }

    iterator begin() const noexcept {
        iterator it(set_, 0, nullptr);
        it.settle(0);
        return it;
    }
    iterator end() const noexcept { return iterator(set_, bucket_count(), nullptr); }
    size_type size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    int32_t bucket_count() const noexcept { return set_ == nullptr ? 0 : set_->back_bone->size; }

    iterator find(const T &key) const {
        if (set_ == nullptr) return end();
        void *probe = probe_of(key);
        call record(hash_, equal_, bucket_count());
        record.neutral = 1;
        int32_t b;
        {
            detail::call_scope scope;
            b = call::bucket(probe, &record);
        }
        record.rethrow_if_failed();
        auto *list = static_cast<linked_list_t>(set_->back_bone->data[b]);
        for (linked_list_iterator_t n = list->begin; n != nullptr; n = n->next)
            if (equal_(codec::at(n->key), key)) return iterator(set_, b, n);
        return end();
    }
    bool contains(const T &key) const { return find(key) != end(); }
    size_type count(const T &key) const { return contains(key) ? 1 : 0; }

    std::pair<iterator, bool> insert(const T &value) { return emplace(value); }
    template <typename... Args>
    std::pair<iterator, bool> emplace(Args &&...args) {
        if (set_ == nullptr) set_ = make(64);
        void *word = codec::make(std::forward<Args>(args)...);
        struct guard_t {
            void *word;
            bool keep = false;
            ~guard_t() {
                if (!keep) codec::destroy(word);
            }
        } guard{word};
        iterator present = find(codec::at(guard.word));
        if (present != end()) return {present, false};
        if (size_ + 1 > 2 * static_cast<size_type>(bucket_count())) rebuild(2 * static_cast<size_type>(bucket_count()));
        call record(hash_, equal_, bucket_count());
        record.neutral = 0;  // "present": nothing is added
        int8_t r;
        {
            detail::call_scope scope;
            r = hash_set_put(set_, word, &call::bucket, &record, &call::compare, &record);
        }
        if (record.failed) {
            // A hash that failed answered bucket 0, where the key may have been added: take
            // it out again without calling the caller's code.
            if (r == 1) unlink_known(word, 0);
            record.rethrow_if_failed();
        }
        if (r != 1) {
            throw std::bad_alloc();  // the node of the bucket list could not be had
        }
        guard.keep = true;
        ++size_;
        return {find_stored(word), true};
    }
    size_type erase(const T &key) {
        iterator it = find(key);
        if (it == end()) return 0;
        erase(it);
        return 1;
    }
    iterator erase(const_iterator pos) noexcept {
        const_iterator next = std::next(pos);
        void *word = pos.node_->key;
        // The iterator after `pos` stays valid: only pos's node is unlinked.
        unlink_known(word, pos.bucket_);
        codec::destroy(word);
        --size_;
        return next;
    }
    void clear() noexcept {
        if (set_ == nullptr) return;
        destroy_words();
        detail::call_scope scope;
        hash_set_clear(set_);
        size_ = 0;
    }

    hash_set_t c_handle() const noexcept { return set_; }
    hash_set_t release() noexcept {
        size_ = 0;
        return std::exchange(set_, nullptr);
    }

private:
    static void *probe_of(const T &key) {
        if constexpr (codec::carried)
            return codec::make(key);
        else
            return const_cast<T *>(std::addressof(key));
    }
    static hash_set_t make(size_type buckets) {
        if (buckets == 0) buckets = 1;
        if (buckets > static_cast<size_type>(std::numeric_limits<int32_t>::max() / 2))
            throw std::length_error("vardelo::hash_set");
        detail::call_scope scope;
        hash_set_t s = hash_set_new(static_cast<int32_t>(buckets));
        if (s == nullptr) throw std::bad_alloc();
        return s;
    }
    iterator find_stored(void *word) const noexcept {
        for (int32_t b = 0; b < bucket_count(); ++b)
            for (linked_list_iterator_t n = static_cast<linked_list_t>(set_->back_bone->data[b])->begin;
                 n != nullptr; n = n->next)
                if (n->key == word) return iterator(set_, b, n);
        return end();
    }
    void unlink_known(void *word, int32_t bucket) noexcept {
        detail::known_word known{bucket};
        detail::call_scope scope;
        hash_set_remove(set_, word, &detail::known_word::hash, &known, &detail::known_word::same,
                        nullptr);
    }
    // A larger C set with every word re-hashed into it; the old one is released only when the
    // whole rebuild succeeded.
    void rebuild(size_type buckets) {
        hash_set_t bigger = make(buckets);
        call record(hash_, equal_, static_cast<int32_t>(buckets));
        for (auto it = begin(); it != end(); ++it) {
            int8_t r;
            {
                detail::call_scope scope;
                const int32_t b = call::bucket(it.node_->key, &record);
                detail::known_word known{b};
                r = record.failed ? 0
                                  : hash_set_put(bigger, it.node_->key, &detail::known_word::hash,
                                                 &known, &detail::known_word::same, nullptr);
            }
            if (r != 1) {
                detail::call_scope scope;
                hash_set_delete(bigger);
                record.rethrow_if_failed();
                throw std::bad_alloc();
            }
        }
        detail::call_scope scope;
        hash_set_delete(set_);
        set_ = bigger;
    }
    void destroy_words() noexcept {
        if constexpr (!codec::carried)
            for (auto it = begin(); it != end(); ++it) codec::destroy(it.node_->key);
    }
    void destroy_all() noexcept {
        if (set_ == nullptr) return;
        destroy_words();
        detail::call_scope scope;
        hash_set_delete(set_);
        set_ = nullptr;
        size_ = 0;
    }

    [[no_unique_address]] Hash hash_;
    [[no_unique_address]] Equal equal_;
    hash_set_t set_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace vardelo

// ============================================================================================
// hash_table: the open-addressing hash table (<vardelo/hash_table.h>, from the 1.2 C interface)
// ============================================================================================
#include <vardelo/hash_table.h>
// Kept for code written against the layer's first releases, which tested for the section.
#define VARDELO_HPP_HAS_HASH_TABLE 1

namespace vardelo {
namespace detail {

// The table keeps its callbacks and their context for life, so the context is a heap record
// beside the C table (stable across moves) holding the hash and equality; the per-call record
// (exception slot, probe) is reached through a thread_local pointer set for the call, so that
// concurrent const lookups on one table never share it. Each operation is one C call that
// hashes its key (an insertion leaves a cursor on the key's entry, a lookup places one there).
struct table_call : call_record {
    const void *probe = nullptr;      // the key word of the operation's key
    const void *probe_key = nullptr;  // that key (a new entry's slot holds none yet)
};
inline thread_local table_call *current_table_call = nullptr;

class table_call_scope {
public:
    explicit table_call_scope(table_call &record) noexcept : saved_(current_table_call) {
        current_table_call = &record;
    }
    ~table_call_scope() { current_table_call = saved_; }
    table_call_scope(const table_call_scope &) = delete;
    table_call_scope &operator=(const table_call_scope &) = delete;

private:
    table_call *saved_;
};

// Storage for the elements of a hash table: slots in chunks that never move (chunk k holds
// 16 << k of them), so that references to elements stay valid while the C table moves its
// entries, and no element costs an allocation of its own. A slot is named by its number, which
// the table carries as its value word (numbers below 2^32 keep the C table's narrow slots).
// Freed slot numbers go on a stack of their own, so that an erasure writes nothing into the
// erased element's memory (which a large table has out of cache): entry j of the stack lives
// in chunk place_of(j), behind its slots, so the stack grows with the chunks and never moves.
// For elements with a destructor a bit per slot says which slots hold one, so that they are
// destroyed without the table (after release()).
template <typename T>
class slot_pool {
    static constexpr unsigned first_shift = 4;
    static constexpr std::size_t first_chunk = std::size_t{1} << first_shift;
    // Fewer than 2^32 slots in all, so that a slot number takes 32 bits on the stack.
    static constexpr unsigned max_chunks = 28;
    static constexpr bool tracked = !std::is_trivially_destructible_v<T>;
    struct alignas(alignof(T) > alignof(std::size_t) ? alignof(T) : alignof(std::size_t)) slot {
        unsigned char bytes[sizeof(T) > sizeof(std::size_t) ? sizeof(T) : sizeof(std::size_t)];
    };
    struct place {
        unsigned chunk;
        std::size_t offset;
    };
    static place place_of(std::size_t i) noexcept {
        const auto chunk = static_cast<unsigned>(std::bit_width((i >> first_shift) + 1) - 1);
        return {chunk, i + first_chunk - (first_chunk << chunk)};
    }
    static std::size_t chunk_size(unsigned chunk) noexcept { return first_chunk << chunk; }
    uint32_t *stack_of(unsigned chunk) const noexcept {
        return reinterpret_cast<uint32_t *>(chunks_[chunk] + chunk_size(chunk));
    }
    uint64_t *bits_of(unsigned chunk) const noexcept {
        return reinterpret_cast<uint64_t *>(stack_of(chunk) + chunk_size(chunk));
    }
    uint32_t &stack_entry(std::size_t j) const noexcept {
        const place p = place_of(j);
        return stack_of(p.chunk)[p.offset];
    }

public:
    static constexpr std::size_t max_slots = first_chunk * ((std::size_t{1} << max_chunks) - 1);

    slot_pool() = default;
    slot_pool(const slot_pool &) = delete;
    slot_pool &operator=(const slot_pool &) = delete;
    ~slot_pool() {
        clear();
        for (unsigned k = 0; k < chunk_count_; ++k)
            ::operator delete(chunks_[k], std::align_val_t(alignof(slot)));
    }

    void *raw(std::size_t i) const noexcept {
        const place p = place_of(i);
        return chunks_[p.chunk] + p.offset;
    }
    T *at(std::size_t i) const noexcept { return std::launder(static_cast<T *>(raw(i))); }

    /// A free slot's number; the slot holds no element until construct(). Throws
    /// std::bad_alloc (nothing changed) when a new chunk cannot be had.
    std::size_t acquire() {
        if (freed_count_ != 0) return stack_entry(--freed_count_);
        if (next_ == capacity_) grow();
        return next_++;
    }
    /// Hands an acquired slot that holds no element back.
    void give_back(std::size_t i) noexcept {
        stack_entry(freed_count_++) = static_cast<uint32_t>(i);
    }
    template <typename... Args>
    T *construct(std::size_t i, Args &&...args) {
        T *element = ::new (raw(i)) T(std::forward<Args>(args)...);
        if constexpr (tracked) mark(i, true);
        return element;
    }
    /// Destroys the element of slot `i` and frees the slot.
    void destroy(std::size_t i) noexcept {
        at(i)->~T();
        if constexpr (tracked) mark(i, false);
        give_back(i);
    }
    /// Destroys every element; the chunks stay for the elements to come.
    void clear() noexcept {
        if constexpr (tracked)
            for (unsigned k = 0; k < chunk_count_; ++k) {
                uint64_t *bits = bits_of(k);
                const std::size_t words = (chunk_size(k) + 63) / 64;
                for (std::size_t w = 0; w < words; ++w)
                    for (; bits[w] != 0; bits[w] &= bits[w] - 1)
                        std::launder(reinterpret_cast<T *>(
                                         chunks_[k] + w * 64 + static_cast<std::size_t>(
                                                                    std::countr_zero(bits[w]))))
                            ->~T();
            }
        next_ = 0;
        freed_count_ = 0;
    }

private:
    void mark(std::size_t i, bool live) noexcept {
        const place p = place_of(i);
        const uint64_t bit = uint64_t{1} << (p.offset % 64);
        uint64_t &word = bits_of(p.chunk)[p.offset / 64];
        word = live ? word | bit : word & ~bit;
    }
    // A chunk more, with its part of the stack: give_back never allocates.
    void grow() {
        if (chunk_count_ == max_chunks) throw std::length_error("vardelo::hash_table");
        const std::size_t n = chunk_size(chunk_count_);
        const std::size_t words = tracked ? (n + 63) / 64 : 0;
        void *block = ::operator new(
            n * sizeof(slot) + n * sizeof(uint32_t) + words * sizeof(uint64_t),
            std::align_val_t(alignof(slot)));
        chunks_[chunk_count_] = static_cast<slot *>(block);
        if constexpr (tracked) std::memset(bits_of(chunk_count_), 0, words * sizeof(uint64_t));
        ++chunk_count_;
        capacity_ += n;
    }

    slot *chunks_[max_chunks] = {};
    unsigned chunk_count_ = 0;
    std::size_t capacity_ = 0;  // slots in the chunks
    std::size_t next_ = 0;      // slots from here on were never handed out
    std::size_t freed_count_ = 0;  // freed slot numbers on the stack
};


}  // namespace detail

/// An unordered map of unique keys (std::unordered_map's core interface) over the library's
/// open-addressing hash_table_t, which stores each key's hash, so that growth calls no callback.
/// Elements are owned: each std::pair<const K, V> sits in a slot of the table's element
/// storage (chunks that never move, allocated as the table grows: no allocation per element);
/// the C value is the slot's number. The C key is the key itself for a trivially copyable K no
/// wider than a pointer (so that lookups compare without reading elements), else the
/// element's address.
/// Guarantees: lookups strong; insert/try_emplace/operator[]: any exception leaves the table
/// unchanged; erase(key): no effect on an exception; erase(iterator), clear(): never throw.
/// References and pointers to elements stay valid until their element is erased. Iterators are
/// forward iterators on the C table's cursor: the insertion of a new key, reserve and clear
/// invalidate all of them (the C table may move its entries then); the erasure of other keys
/// and insertions of present keys invalidate none.
template <typename K, typename V, typename Hash = std::hash<K>, typename Equal = std::equal_to<K>>
class hash_table {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using hasher = Hash;
    using key_equal = Equal;
    using reference = value_type &;
    using const_reference = const value_type &;
    using c_type = hash_table_t;

private:
    using pool = detail::slot_pool<value_type>;
    // The callbacks' context and the element storage, in one heap record beside the C table.
    struct state {
        state() = default;
        state(const Hash &h, const Equal &e) : hash(h), equal(e) {}
        [[no_unique_address]] Hash hash;
        [[no_unique_address]] Equal equal;
        pool elements;
    };
    // The C key word: a key that fits is carried in it (equality then reads no element, and a
    // lookup that only asks presence touches no element at all); any other key word is the
    // element's address. The C value word is the element's slot number.
    using key_codec = detail::codec<K, true>;
    static constexpr bool carried_keys = key_codec::carried;
    static void *probe_word(const K &key) noexcept {
        if constexpr (carried_keys)
            return key_codec::make(key);
        else
            return const_cast<K *>(std::addressof(key));
    }
    static void *value_word(std::size_t slot) noexcept {
        return reinterpret_cast<void *>(static_cast<uintptr_t>(slot));
    }
    static std::size_t slot_of(void *value) noexcept {
        return static_cast<std::size_t>(reinterpret_cast<uintptr_t>(value));
    }
    // Callbacks that cannot throw on carried keys need no per-call record: the trampolines
    // read the key from its word and run the caller's code directly.
    static constexpr bool plain_callbacks =
        carried_keys && std::is_nothrow_invocable_v<const Hash &, const K &> &&
        (std::is_nothrow_invocable_r_v<bool, const Equal &, const K &, const K &> ||
         (std::is_scalar_v<K> &&
          (std::is_same_v<Equal, std::equal_to<K>> || std::is_same_v<Equal, std::equal_to<>>)));
    struct no_record_scope {
        explicit no_record_scope(detail::table_call &) noexcept {}
    };
    // What makes the operation's record the trampolines' for one C call.
    using record_scope =
        std::conditional_t<plain_callbacks, no_record_scope, detail::table_call_scope>;
    static const K &key_of(void *const &word, const detail::table_call *record) noexcept {
        if constexpr (carried_keys) {
            (void)record;
            return key_codec::at(word);
        } else {
            return word == record->probe ? *static_cast<const K *>(record->probe_key)
                                         : static_cast<value_type *>(word)->first;
        }
    }
    static uint64_t hash_trampoline(void *key, void *context) noexcept {
        if constexpr (plain_callbacks)
            return static_cast<uint64_t>(static_cast<state *>(context)->hash(key_codec::at(key)));
        detail::table_call *record = detail::current_table_call;
        if (record->failed) [[unlikely]]
            return 0;
        try {
            // The C table mixes the hash itself: std::hash's identity for integers is fine.
            return static_cast<uint64_t>(static_cast<state *>(context)->hash(key_of(key, record)));
        } catch (...) {
            record->fail();
            return 0;
        }
    }
    // Called as compare(stored key, key).
    static int32_t equal_trampoline(void *x, void *y, void *context) noexcept {
        if constexpr (plain_callbacks)
            return static_cast<state *>(context)->equal(key_codec::at(x), key_codec::at(y)) ? 0 : 1;
        detail::table_call *record = detail::current_table_call;
        if (record->failed) [[unlikely]]
            return 1;  // "not equal": nothing matches, nothing is replaced
        try {
            return static_cast<state *>(context)->equal(key_of(x, record), key_of(y, record)) ? 0
                                                                                              : 1;
        } catch (...) {
            record->fail();
            return 1;
        }
    }

public:
    template <bool Const>
    class basic_iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::forward_iterator_tag;
        using value_type = hash_table::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const value_type &, value_type &>;
        using pointer = std::conditional_t<Const, const value_type *, value_type *>;

        basic_iterator() = default;
        template <bool C = Const>
            requires C
        basic_iterator(const basic_iterator<false> &other) noexcept
            : cursor_(other.cursor_), elements_(other.elements_), slot_(other.slot_),
              entry_(other.entry_) {}
        reference operator*() const noexcept { return *entry_; }
        pointer operator->() const noexcept { return entry_; }
        basic_iterator &operator++() noexcept {
            advance();
            return *this;
        }
        basic_iterator operator++(int) noexcept {
            basic_iterator old = *this;
            advance();
            return old;
        }
        friend bool operator==(const basic_iterator &a, const basic_iterator &b) noexcept {
            return a.entry_ == b.entry_;
        }

    private:
        friend class hash_table;
        friend class basic_iterator<!Const>;
        explicit basic_iterator(const pool *elements) noexcept : elements_(elements) {}
        // The entry after the one the cursor stands on (or the first, from a fresh cursor).
        void advance() noexcept {
            void *value = nullptr;
            if (hash_table_cursor_next(&cursor_, nullptr, &value) == 1) {
                slot_ = slot_of(value);
                entry_ = elements_->at(slot_);
            } else {
                entry_ = nullptr;
            }
        }
        // Reads the entry the cursor stands on (a cursor is a plain position in slot order:
        // a step from the slot before it meets that entry first).
        void load() noexcept {
            --cursor_.position;
            advance();
        }
        hash_table_cursor_t cursor_{};
        const pool *elements_ = nullptr;
        std::size_t slot_ = 0;
        value_type *entry_ = nullptr;
    };
    using iterator = basic_iterator<false>;
    using const_iterator = basic_iterator<true>;

    hash_table() : state_(std::make_unique<state>()) { table_ = make(state_.get()); }
    explicit hash_table(const Hash &hash, const Equal &equal = Equal())
        : state_(std::make_unique<state>(hash, equal)) {
        table_ = make(state_.get());
    }
    hash_table(const hash_table &) = delete;
    hash_table &operator=(const hash_table &) = delete;
    /// The other table is left without a C table: only destruction, assignment and swap.
    hash_table(hash_table &&other) noexcept
        : state_(std::move(other.state_)), table_(std::exchange(other.table_, nullptr)) {}
    hash_table &operator=(hash_table &&other) noexcept {
        if (this != &other) {
            destroy_all();
            state_ = std::move(other.state_);
            table_ = std::exchange(other.table_, nullptr);
        }
        return *this;
    }
    ~hash_table() { destroy_all(); }
    void swap(hash_table &other) noexcept {
        std::swap(state_, other.state_);
        std::swap(table_, other.table_);
    }

    iterator begin() noexcept { return first<false>(); }
    iterator end() noexcept { return {}; }
    const_iterator begin() const noexcept { return first<true>(); }
    const_iterator end() const noexcept { return {}; }
    size_type size() const noexcept {
        return table_ == nullptr ? 0 : static_cast<size_type>(hash_table_get_size(table_));
    }
    bool empty() const noexcept { return size() == 0; }
    /// Fewer than 2^32: an insertion beyond throws std::length_error.
    size_type max_size() const noexcept { return pool::max_slots; }

    iterator find(const K &key) { return located<false>(key); }
    const_iterator find(const K &key) const { return located<true>(key); }
    bool contains(const K &key) const { return lookup(key, nullptr); }
    size_type count(const K &key) const { return contains(key) ? 1 : 0; }
    V &at(const K &key) {
        void *value = nullptr;
        if (!lookup(key, &value)) throw std::out_of_range("vardelo::hash_table::at");
        return state_->elements.at(slot_of(value))->second;
    }

    /// Inserts (key, V(args...)) when `key` is absent; the arguments are not touched when it is
    /// present. One call of the hash: the C insertion looks the key up, adds the entry of a new
    /// key and leaves a cursor on the key's entry for the returned iterator. The new element's
    /// slot is taken first (a chunk of slots may be allocated then, also for a present key) and
    /// the element made once the key is known to be new.
    template <typename... Args>
    std::pair<iterator, bool> try_emplace(const K &key, Args &&...args) {
        if (table_ == nullptr) detail::throw_error(NULL_POINTER, "insert", false);
        pool &elements = state_->elements;
        const std::size_t slot = elements.acquire();
        detail::table_call record;
        void *word;
        if constexpr (carried_keys)
            word = key_codec::make(key);
        else
            word = elements.raw(slot);  // the element's address, read as `key` until it is made
        record.probe = word;
        record.probe_key = std::addressof(key);
        iterator it(&elements);
        int32_t r, code;
        {
            // The insertion reports no miss and, with these arguments, refuses only for memory:
            // no quiet-misses switch to set, only the caller's code to keep.
            [[maybe_unused]] record_scope current(record);
            int32_t &thread_code = vardelo_errno;
            const int32_t saved = thread_code;
            thread_code = NOT_EXCEPTION;
            r = hash_table_cursor_insert(&it.cursor_, table_, word, value_word(slot));
            code = thread_code;
            thread_code = saved;
        }
        if (record.failed || r != 1) {
            // A callback that failed answered a neutral hash and "not equal": a key added
            // then leaves again by the cursor, without the caller's code.
            if (record.failed && r == 1) hash_table_cursor_remove(&it.cursor_);
            elements.give_back(slot);
            record.rethrow_if_failed();
            if (r < 0)
                detail::throw_error(code != NOT_EXCEPTION ? code : NULL_POINTER, "insert",
                                    code != NOT_EXCEPTION);
            it.load();
            return {it, false};
        }
        try {
            it.entry_ = elements.construct(slot, std::piecewise_construct, std::forward_as_tuple(key),
                                           std::forward_as_tuple(std::forward<Args>(args)...));
        } catch (...) {
            hash_table_cursor_remove(&it.cursor_);  // on the new entry: never refused
            elements.give_back(slot);
            throw;
        }
        it.slot_ = slot;
        return {it, true};
    }
    std::pair<iterator, bool> insert(const value_type &value) { return try_emplace(value.first, value.second); }
    template <typename M>
    std::pair<iterator, bool> insert_or_assign(const K &key, M &&value) {
        auto [it, fresh] = try_emplace(key, std::forward<M>(value));
        if (!fresh) it->second = std::forward<M>(value);
        return {it, fresh};
    }
    V &operator[](const K &key) { return try_emplace(key).first->second; }

    /// Erases the element of `key`, in one C removal; 1 when there was one, else 0. Throws only
    /// what the hash or the equality throws, and then erases nothing.
    size_type erase(const K &key) {
        if (table_ == nullptr) return 0;
        detail::table_call record;
        record.probe = record.probe_key = std::addressof(key);
        void *value = nullptr;
        int32_t r;
        {
            [[maybe_unused]] record_scope current(record);  // a miss is silent: no call scope
            r = hash_table_remove(table_, probe_word(key), &value);
        }
        // A failed callback answered "not equal" from then on: nothing was removed.
        record.rethrow_if_failed();
        if (r != 1) return 0;
        state_->elements.destroy(slot_of(value));
        return 1;
    }
    /// Erases the element at `pos` without calling the hash or the equality. Never throws.
    iterator erase(const_iterator pos) noexcept {
        iterator next(pos.elements_);
        next.cursor_ = pos.cursor_;
        hash_table_cursor_remove(&next.cursor_);  // on an entry: never refused
        state_->elements.destroy(pos.slot_);
        next.advance();
        return next;
    }
    void clear() noexcept {
        if (table_ == nullptr) return;
        state_->elements.clear();
        detail::call_scope scope;
        hash_table_clear(table_);
    }
    /// Makes room for `n` elements without further growth.
    void reserve(size_type n) {
        detail::call_scope scope;
        if (hash_table_reserve(table_, static_cast<int64_t>(n)) < 0) throw std::bad_alloc();
    }

    hash_table_t c_handle() const noexcept { return table_; }
    /// Gives the C table away (its callbacks' context stays with this object, which must then
    /// outlive the table). Its values are slot numbers of this object's element storage: the
    /// elements stay with this object and are destroyed with it.
    hash_table_t release() noexcept { return std::exchange(table_, nullptr); }

private:
    static hash_table_t make(state *s) {
        detail::call_scope scope;
        hash_table_t t = hash_table_new(&hash_trampoline, &equal_trampoline, s);
        if (t == nullptr) throw std::bad_alloc();
        return t;
    }
    // Whether `key` is present, and its value word in `*value` (when not null).
    bool lookup(const K &key, void **value) const {
        if (table_ == nullptr) return false;
        detail::table_call record;
        record.probe = record.probe_key = std::addressof(key);
        int32_t r;
        {
            [[maybe_unused]] record_scope current(record);  // a miss is silent: no call scope
            r = hash_table_get(table_, probe_word(key), value);
        }
        record.rethrow_if_failed();
        return r == 1;
    }
    template <bool Const>
    basic_iterator<Const> first() const noexcept {
        basic_iterator<Const> it(&state_->elements);
        if (table_ == nullptr) return it;
        hash_table_cursor_init(&it.cursor_, table_);
        it.advance();
        return it;
    }
    // An iterator standing on the entry of `key`, in one lookup: hash_table_cursor_find places
    // the cursor on the entry's slot.
    template <bool Const>
    basic_iterator<Const> located(const K &key) const {
        if (table_ == nullptr) return {};
        basic_iterator<Const> it(&state_->elements);
        detail::table_call record;
        record.probe = record.probe_key = std::addressof(key);
        int32_t found;
        {
            // A miss stores no code and writes no report, whatever the quiet-misses switch
            // says, and a valid table is never refused: no call scope.
            [[maybe_unused]] record_scope current(record);
            found = hash_table_cursor_find(&it.cursor_, table_, probe_word(key));
        }
        record.rethrow_if_failed();
        if (found == 1) it.load();
        return it;
    }
    void destroy_all() noexcept {
        if (table_ == nullptr) return;
        state_->elements.clear();
        detail::call_scope scope;
        hash_table_delete(table_);
        table_ = nullptr;
    }

    std::unique_ptr<state> state_;
    hash_table_t table_ = nullptr;
};

}  // namespace vardelo

#endif  // VARDELO_HPP
