// Sorting: comparison sorts over any indexable collection reached through key_at/set_key_at,
// the order test, and two sorts of integer arrays.
//
// The comparison sorts keep no state and never look inside a key. Each one keeps the exact
// comparison rules that decide its stability and its callback sequence: which pairs are
// compared, in which argument order, and which writes an exchange makes (the key that was at q
// is written to p first, then the key that was at p to q). Every sort returns with `data`
// holding the same keys it started with, whatever the outcome.
#include "sort.h"

#include <bit>
#include <cstring>
#include <type_traits>
#include <utility>

#include "internal/check.h"
#include "internal/memory.h"
#include "internal/quick_sort.h"
#include "internal/tuning.h"
#include "queue.h"

namespace {

constexpr const char kModule[] = "src/sort";

using vardelo::detail::ScratchArray;
namespace tuning = vardelo::detail::tuning;

// The caller's collection and callbacks, passed around as one value.
struct Collection {
    void *data;
    vardelo_key_at_fn key_at;
    vardelo_set_key_at_fn set_key_at;
    vardelo_compare_fn compare;
    void *context;

    void *at(int32_t p) const { return key_at(data, p); }
    void set(int32_t p, void *key) const { set_key_at(data, p, key); }
    int32_t cmp(void *x, void *y) const { return compare(x, y, context); }
    // Exchanges the keys at p and q that the caller read as key_p and key_q.
    void exchange(int32_t p, void *key_p, int32_t q, void *key_q) const {
        set(p, key_q);
        set(q, key_p);
    }
    // Exchanges p and p+1 when they are out of order; true when it did.
    bool order_adjacent(int32_t p) const {
        void *a = at(p), *b = at(p + 1);
        if (cmp(a, b) <= 0) return false;
        exchange(p, a, p + 1, b);
        return true;
    }
};

// ----- heap sort ---------------------------------------------------------------------------

// Sifts the key at r down a max-heap. Only positions whose left child lies strictly below
// `end` are examined, so a right child may sit at `end` while a lone left child at `end` is
// left alone; heap_sort compares that position with the root before the next extraction.
void _sift_down(const Collection &c, int32_t r, int32_t end) {
    if (2 * static_cast<int64_t>(r) + 1 >= end) return;
    // The key being sifted stays the same as it moves down; only the children are read anew.
    void *const root = c.at(r);
    while (2 * static_cast<int64_t>(r) + 1 < end) {
        int32_t child = 2 * r + 1;
        void *left = c.at(child), *right = c.at(child + 1);
        void *larger = left;
        if (c.cmp(left, right) < 0) {
            ++child;
            larger = right;
        }
        if (c.cmp(root, larger) >= 0) return;
        c.exchange(r, root, child, larger);
        r = child;
    }
}

// ----- quick sort --------------------------------------------------------------------------

// quick_sort is internal/quick_sort.h over the caller's callbacks.

// ----- merge sort --------------------------------------------------------------------------

// `order < 0 ? a : b` for the result of a comparison, computed without a branch: the outcome
// follows the caller's data, so a branch on it would be mispredicted about every other time
// on keys in random order. Spelt with the sign of `order` spread over the word as a mask, on
// every target: GCC 12 turns the plain conditional of a merge step back into a branch (it
// threads the loop's exit tests through the outcome), even when the condition is marked as
// unpredictable with __builtin_expect_with_probability(..., 0.5); the mask is compiled to and/or
// by GCC and to conditional moves by clang, as fast as a hand-written cmovs (bench/sort_bench.cpp,
// BM_merge_sort and BM_merge_sort_fresh, 10^3 to 10^6 keys: within 1%, where the hinted
// conditional is 30% slower and the mask `0 - (order < 0)` 3 to 5% slower).
template <typename T>
inline T select_if_before(int32_t order, T a, T b) {
    using Bits = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
    const auto mask = static_cast<Bits>(static_cast<std::make_signed_t<Bits>>(order >> 31));
    return std::bit_cast<T>((std::bit_cast<Bits>(a) & mask) | (std::bit_cast<Bits>(b) & ~mask));
}

// Writes in[0], in[1], ... to positions p, p + 1, ... in that order, one call each, spelt out
// so that no loop is left for the compiler to keep.
template <int32_t... K>
inline void write_batch(vardelo_set_key_at_fn set_key_at, void *data, int32_t p, void *const *in,
                        std::integer_sequence<int32_t, K...>) {
    (set_key_at(data, p + K, in[K]), ...);
}

// Merges the sorted runs begin..middle and middle+1..end through `buffer`, which has room for
// their combined length; a tie takes the right run's key. Each run's first key is read, then
// after each comparison the next key of the run that gave one; when a run is used up, the rest
// of the other is read from its current position on (its current key a second time). The run
// that advances is chosen without a branch. The callbacks are copied into locals: read through
// `c`, they would have to be loaded again after every call into the caller's code.
void merge_runs(const Collection &c, int32_t begin, int32_t middle, int32_t end, void **buffer) {
    void *const data = c.data;
    const vardelo_key_at_fn key_at = c.key_at;
    const vardelo_compare_fn compare = c.compare;
    void *const context = c.context;
    void **out = buffer;
    int32_t i = begin, j = middle + 1;
    void *left = key_at(data, i), *right = key_at(data, j);
    for (;;) {
        const int32_t order = compare(left, right, context);
        *out++ = select_if_before(order, left, right);
        // Chosen straight from the comparison's result, before i and j move.
        const int32_t next_index = select_if_before(order, i + 1, j + 1);
        // The run that gave the key moves on, by the sign the selects use (-1 when the left run
        // gave it, else 0); spelt `i += order < 0; j += order >= 0`, GCC 12 computes the two
        // tests apart and the merge is 3% slower.
        const int32_t before = order >> 31;
        i -= before;
        j += 1 + before;
        if (i > middle || j > end) break;
        void *const next = key_at(data, next_index);
        left = select_if_before(order, next, left);
        right = select_if_before(order, right, next);
    }
    while (i <= middle) *out++ = key_at(data, i++);
    while (j <= end) *out++ = key_at(data, j++);
    const vardelo_set_key_at_fn set_key_at = c.set_key_at;
    void *const *in = buffer;
    // Written back a batch at a time, in order: the loop's own jumps and counters cost less
    // per key.
    constexpr int32_t batch = tuning::kMergeWriteBackBatch;
    int32_t p = begin;
    for (; end - p >= batch - 1; p += batch) {
        write_batch(set_key_at, data, p, in, std::make_integer_sequence<int32_t, batch>{});
        in += batch;
    }
    for (; p <= end; ++p) set_key_at(data, p, *in++);
}

// One merge step with a buffer of its own, as the sort is described: false, with nothing
// written, when the buffer cannot be had.
bool _merge(const Collection &c, int32_t begin, int32_t middle, int32_t end) {
    ScratchArray<void *> buffer(static_cast<int64_t>(end) - begin + 1);
    if (!buffer) return false;
    merge_runs(c, begin, middle, end, buffer.get());
    return true;
}

// Recursion halves the range, so its depth is logarithmic. Stops at the first merge whose
// buffer cannot be had; every merge done before it is complete.
bool _merge_sort(const Collection &c, int32_t begin, int32_t end) {
    if (begin >= end) return true;
    const int32_t middle = begin + (end - begin) / 2;
    return _merge_sort(c, begin, middle) && _merge_sort(c, middle + 1, end) &&
           _merge(c, begin, middle, end);
}

// merge_runs(begin, begin, begin + 1) without its loop, for the most frequent merge: one
// comparison takes one key, and the other is read again from the run it stayed in.
void merge_pair(const Collection &c, int32_t begin) {
    void *const left = c.at(begin), *const right = c.at(begin + 1);
    const int32_t order = c.cmp(left, right);
    void *const rest = c.at(select_if_before(order, begin + 1, begin));
    c.set(begin, select_if_before(order, left, right));
    c.set(begin + 1, rest);
}

// The merges of _merge_sort in the same order through one buffer that serves every step: the
// reads, comparisons and writes are those of _merge_sort; only the allocations differ.
// begin..end holds two keys or more; the calls for single keys, which do nothing, are not made.
void merge_sort_shared(const Collection &c, int32_t begin, int32_t end, void **buffer) {
    if (end - begin == 1) {
        merge_pair(c, begin);
        return;
    }
    const int32_t middle = begin + (end - begin) / 2;
    merge_sort_shared(c, begin, middle, buffer);
    if (middle + 1 < end) merge_sort_shared(c, middle + 1, end, buffer);
    merge_runs(c, begin, middle, end, buffer);
}

// ----- shell sort --------------------------------------------------------------------------

// The gap after `gap`: 1 after 2, otherwise the largest integer strictly below gap / 2.2.
int32_t next_gap(int32_t gap) {
    if (gap == 2) return 1;
    return static_cast<int32_t>((5 * static_cast<int64_t>(gap) - 1) / 11);
}

// ----- the sorts, once their arguments are accepted ---------------------------------------

// Every pass covers the whole range: the upper bound does not shrink.
void bubble(const Collection &c, int32_t size) {
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int32_t p = 0; p + 1 < size; ++p) exchanged |= c.order_adjacent(p);
    }
}

void cocktail(const Collection &c, int32_t size) {
    int32_t bottom = 0, top = size - 1;
    for (;;) {
        bool exchanged = false;
        for (int32_t p = bottom; p < top; ++p) exchanged |= c.order_adjacent(p);
        --top;
        if (top > bottom)
            for (int32_t p = top; p > bottom; --p) exchanged |= c.order_adjacent(p - 1);
        if (!exchanged) return;
        ++bottom;
    }
}

// Walks back while it exchanges and then jumps to the remembered forward position j.
void gnome(const Collection &c, int32_t size) {
    int32_t i = 1, j = 2;
    for (;;) {
        if (c.order_adjacent(i - 1)) {
            if (i > 1) --i;
        } else {
            if (j >= size) return;
            i = j++;
        }
    }
}

// The first of several equal minima is selected, and the exchange is made even when the
// minimum is already in place.
void selection(const Collection &c, int32_t size) {
    for (int32_t i = 0; i + 1 < size; ++i) {
        int32_t min = i;
        void *const key_i = c.at(i);
        void *min_key = key_i;
        for (int32_t p = i + 1; p < size; ++p) {
            void *key = c.at(p);
            if (c.cmp(key, min_key) < 0) {
                min = p;
                min_key = key;
            }
        }
        c.exchange(i, key_i, min, min_key);
    }
}

// Moves each key down by adjacent exchanges while its left neighbour is greater.
void insertion(const Collection &c, int32_t size) {
    for (int32_t i = 1; i < size; ++i) {
        void *key = c.at(i);
        for (int32_t p = i - 1; p >= 0; --p) {
            void *left = c.at(p);
            if (c.cmp(left, key) <= 0) break;
            c.exchange(p, left, p + 1, key);
        }
    }
}

// Gapped insertion by shifting, with gaps size/2 and then roughly gap/2.2, ending with 1.
void shell(const Collection &c, int32_t size) {
    for (int32_t gap = size / 2; gap > 0; gap = next_gap(gap)) {
        for (int32_t i = gap; i < size; ++i) {
            void *temp = c.at(i);
            int32_t p = i;
            while (p >= gap) {
                void *before = c.at(p - gap);
                if (c.cmp(before, temp) <= 0) break;
                c.set(p, before);
                p -= gap;
            }
            c.set(p, temp);
        }
    }
}

void heap(const Collection &c, int32_t size) {
    for (int32_t start = size / 2 - 1; start >= 0; --start) _sift_down(c, start, size - 1);
    for (int32_t last = size - 1; last >= 1; --last) {
        void *root = c.at(0), *tail = c.at(last);
        if (c.cmp(root, tail) > 0) c.exchange(0, root, last, tail);
        _sift_down(c, 0, last - 1);
    }
}

void quick(const Collection &c, int32_t size) {
    vardelo::detail::quick_sort_range(c, 0, size - 1);
}

// With a log attached every merge step gets its own buffer, as described. Without one the
// steps share one buffer of `size` slots: the same callbacks in the same order, one
// allocation instead of size - 1. Its failure is the failure of the first merge step's
// buffer: nothing moved, MEMORY_ALLOCATION.
void merge(const Collection &c, int32_t size) {
    const char *vd_public_name = "merge_sort";  // its one caller, for the messages
    if (vardelo::detail::logging()) {
        VD_REFUSE_IF_SAYING(!_merge_sort(c, 0, size - 1), MEMORY_ALLOCATION, ,
                            "out of memory for a merge buffer");
        return;
    }
    ScratchArray<void *> buffer(size);
    VD_REFUSE_IF_SAYING(!buffer, MEMORY_ALLOCATION, , "out of memory for a buffer of %d keys",
                        size);
    merge_sort_shared(c, 0, size - 1, buffer.get());
}

// The checks every comparison sort opens with, in their documented order; the accessors,
// which callers must pass, are checked last. Then the sort itself.
template <void (*Sort)(const Collection &, int32_t)>
void checked_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                  vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare, void *context,
                  VD_CALLER) {
    VD_REFUSE_IF(data == nullptr, NULL_POINTER);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER);
    VD_REFUSE_IF_SAYING(size < 2, INVALID_INPUT, , "size %d: a sort takes 2 keys or more", size);
    VD_REFUSE_IF(key_at == nullptr, NULL_POINTER);
    VD_REFUSE_IF(set_key_at == nullptr, NULL_POINTER);
    Sort(Collection{data, key_at, set_key_at, compare, context}, size);
}

// ----- radix sort --------------------------------------------------------------------------

// Passes beyond the tenth would divide by 10^10 or more: every 32-bit value has digit 0 there,
// so such passes cannot move an element and are not made.
constexpr int32_t kDecimalDigits = 10;

// The ten digit queues of the radix sort, each holding boxed copies of elements. Releases
// whatever boxes are still queued when it goes, so an abandoned pass leaks nothing.
class DigitQueues {
public:
    explicit DigitQueues(int32_t capacity) {
        for (queue_t &q : queues_) {
            q = queue_new(capacity);
            if (q == nullptr) return;
        }
        complete_ = true;
    }
    ~DigitQueues() {
        for (queue_t q : queues_) {
            if (q == nullptr) break;
            while (queue_is_empty(q) == 0) {
                _delete(queue_get_front(q));
                queue_pop_front(q);
            }
            queue_delete(q);
        }
    }
    DigitQueues(const DigitQueues &) = delete;
    DigitQueues &operator=(const DigitQueues &) = delete;

    bool complete() const { return complete_; }

    // Queues a boxed copy of `value` behind the others of its digit; false when the box or its
    // node cannot be had.
    bool push(int32_t value, int32_t digit) {
        auto *box = vardelo::detail::new_record<int32_t>();
        if (box == nullptr) return false;
        *box = value;
        queue_t q = queues_[digit];
        const int32_t before = queue_get_size(q);
        queue_push_back(q, box);
        if (queue_get_size(q) == before) {
            _delete(box);
            return false;
        }
        return true;
    }

    // Empties the queues in digit order into data[0..], releasing each box.
    void collect(int32_t *data) {
        int32_t out = 0;
        for (queue_t q : queues_) {
            while (queue_is_empty(q) == 0) {
                auto *box = static_cast<int32_t *>(queue_get_front(q));
                data[out++] = *box;
                queue_pop_front(q);
                _delete(box);
            }
        }
    }

private:
    queue_t queues_[10] = {};
    bool complete_ = false;
};

bool holds_negative(const int32_t *data, int32_t size) {
    for (int32_t k = 0; k < size; ++k)
        if (data[k] < 0) return true;
    return false;
}

// One distribution by the digit of `divisor` and one collection. When an element cannot be
// queued the pass is abandoned before anything is written back, so `data` stays as the
// previous pass left it.
bool radix_pass(DigitQueues &queues, int32_t *data, int32_t size, int32_t divisor) {
    for (int32_t k = 0; k < size; ++k)
        if (!queues.push(data[k], data[k] / divisor % 10)) return false;
    queues.collect(data);
    return true;
}

// The direct radix sort taken when no log is attached. LSD passes by decimal digit, each
// stable, leave the elements stably ordered by their value modulo 10^passes (the whole value
// from ten passes on). That order is reached here by a stable byte-wise LSD sort of that key,
// in one scratch block and with no pass for a byte that no element has set.
constexpr int kByteValues = 256;

// Stable LSD byte sort of `items` by the key `items[k] >> shift`, whose largest value is
// `max_key`; `spare` holds as many items. The result ends in `items`.
template <typename Item>
void sort_by_key_bytes(Item *items, Item *spare, int32_t size, int shift, uint32_t max_key) {
    int bytes = 0;
    while (bytes < 4 && (max_key >> (8 * bytes)) != 0) ++bytes;
    int32_t count[4][kByteValues] = {};
    for (int32_t k = 0; k < size; ++k) {
        const auto key = static_cast<uint32_t>(items[k] >> shift);
        for (int b = 0; b < bytes; ++b) ++count[b][(key >> (8 * b)) & 0xff];
    }
    Item *from = items, *to = spare;
    for (int b = 0; b < bytes; ++b) {
        int32_t *digit = count[b];
        // A byte every item shares moves nothing.
        if (digit[(static_cast<uint32_t>(from[0] >> shift) >> (8 * b)) & 0xff] == size) continue;
        int32_t next = 0;
        for (int v = 0; v < kByteValues; ++v) {
            const int32_t n = digit[v];
            digit[v] = next;
            next += n;
        }
        for (int32_t k = 0; k < size; ++k) {
            const auto key = static_cast<uint32_t>(from[k] >> shift);
            to[digit[(key >> (8 * b)) & 0xff]++] = from[k];
        }
        Item *swap = from;
        from = to;
        to = swap;
    }
    if (from != items) std::memcpy(items, from, sizeof(Item) * static_cast<size_t>(size));
}

// False, with `data` unchanged, when the scratch block cannot be had.
bool radix_direct(int32_t *data, int32_t size, int32_t passes) {
    if (passes == 0) return true;
    uint32_t modulus = 1;  // 10^passes; 0 stands for "the whole value"
    if (passes >= kDecimalDigits)
        modulus = 0;
    else
        for (int32_t d = 0; d < passes; ++d) modulus *= 10;
    uint32_t largest = 0;
    for (int32_t k = 0; k < size; ++k)
        largest =
            static_cast<uint32_t>(data[k]) > largest ? static_cast<uint32_t>(data[k]) : largest;
    if (modulus == 0 || largest < modulus) {
        // Every key is the value itself: sort the values.
        ScratchArray<uint32_t> spare(size);
        if (!spare) return false;
        sort_by_key_bytes(reinterpret_cast<uint32_t *>(data), spare.get(), size, 0, largest);
        return true;
    }
    // Keys below the values: sort (key, value) pairs by the key in the upper half.
    ScratchArray<uint64_t> pairs(2 * static_cast<int64_t>(size));
    if (!pairs) return false;
    uint64_t *items = pairs.get();
    for (int32_t k = 0; k < size; ++k) {
        const auto value = static_cast<uint32_t>(data[k]);
        items[k] = static_cast<uint64_t>(value % modulus) << 32 | value;
    }
    sort_by_key_bytes(items, items + size, size, 32, modulus - 1);
    for (int32_t k = 0; k < size; ++k)
        data[k] = static_cast<int32_t>(static_cast<uint32_t>(items[k]));
    return true;
}

}  // namespace

extern "C" {

VARDELO_API void bubble_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                             vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                             void *context) {
    checked_sort<bubble>(data, size, key_at, set_key_at, compare, context);
}

VARDELO_API void cocktail_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                               vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                               void *context) {
    checked_sort<cocktail>(data, size, key_at, set_key_at, compare, context);
}

VARDELO_API void gnome_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                            vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                            void *context) {
    checked_sort<gnome>(data, size, key_at, set_key_at, compare, context);
}

VARDELO_API void selection_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                                vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                                void *context) {
    checked_sort<selection>(data, size, key_at, set_key_at, compare, context);
}

VARDELO_API void insertion_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                                vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                                void *context) {
    checked_sort<insertion>(data, size, key_at, set_key_at, compare, context);
}

VARDELO_API void shell_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                            vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                            void *context) {
    checked_sort<shell>(data, size, key_at, set_key_at, compare, context);
}

VARDELO_API void heap_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                           vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                           void *context) {
    checked_sort<heap>(data, size, key_at, set_key_at, compare, context);
}

VARDELO_API void quick_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                            vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                            void *context) {
    checked_sort<quick>(data, size, key_at, set_key_at, compare, context);
}

VARDELO_API void merge_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                            vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                            void *context) {
    checked_sort<merge>(data, size, key_at, set_key_at, compare, context);
}

// No check of the size: fewer than two keys are always in order.
VARDELO_API int8_t is_sorted(void *data, int32_t size, vardelo_key_at_fn key_at,
                             vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(data == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, -1);
    if (size < 2) return 1;
    VD_REFUSE_IF(key_at == nullptr, NULL_POINTER, -1);
    void *previous = key_at(data, 0);
    for (int32_t p = 1; p < size; ++p) {
        void *key = key_at(data, p);
        if (compare(previous, key, context) > 0) return 0;
        previous = key;
    }
    return 1;
}

// Counting sort: counts, running sums, then a backward walk that keeps equal elements in
// input order. `data` is read as a plain array and written once, by a final block copy.
VARDELO_API void number_sort(uint32_t *data, int32_t size, int32_t max_value) {
    VD_TRACE("[number_sort] data %p, size %d, max_value %d\n", static_cast<void *>(data), size,
             max_value);
    VD_REFUSE_IF(data == nullptr, NULL_POINTER);
    VD_REFUSE_IF_SAYING(size <= 1, INVALID_INPUT, , "size %d: a sort takes 2 keys or more", size);
    ScratchArray<uint32_t> output(size);
    // A max_value of 0 still gets a (one-slot) count array, so that it is refused below as the
    // out-of-range element it makes of every element, whatever the allocator does with size 0.
    ScratchArray<uint32_t> count(max_value == 0 ? 1 : static_cast<int64_t>(max_value));
    VD_REFUSE_IF_SAYING(!output, NULL_POINTER, , "out of memory for %d sorted values", size);
    VD_REFUSE_IF_SAYING(!count, NULL_POINTER, ,
                        max_value < 0 ? "max_value %d is negative"
                                      : "out of memory for the counts up to max_value %d",
                        max_value);
    const auto bound = static_cast<uint32_t>(max_value);
    std::memset(count.get(), 0, sizeof(uint32_t) * (bound == 0 ? 1 : bound));
    for (int32_t k = 0; k < size; ++k) {
        if (data[k] >= bound) {
            VD_TRACE("[numer_sort] invalid input %d\n", static_cast<int>(data[k]));
            vardelo_errno = INVALID_INPUT;
            return;
        }
        ++count[data[k]];
    }
    for (uint32_t v = 1; v < bound; ++v) count[v] += count[v - 1];
    for (int32_t k = size - 1; k >= 0; --k) output[--count[data[k]]] = data[k];
    std::memcpy(data, output.get(), sizeof(uint32_t) * static_cast<size_t>(size));
}

// Least significant decimal digit first, through ten queues of boxed elements; stable.
// Negative elements have no decimal digits to sort by and are refused before anything moves.
VARDELO_API void radix_sort(int32_t *data, int32_t size, int32_t max_digits) {
    VD_REFUSE_IF(data == nullptr, NULL_POINTER);
    VD_REFUSE_IF_SAYING(max_digits < 0, INVALID_INPUT, , "max_digits %d is negative", max_digits);
    VD_REFUSE_IF_SAYING(size <= 1, INVALID_INPUT, , "size %d: a sort takes 2 keys or more", size);
    VD_REFUSE_IF_SAYING(holds_negative(data, size), INVALID_INPUT, , "data holds a negative value");
    const int32_t passes = max_digits < kDecimalDigits ? max_digits : kDecimalDigits;
    // Without a log nothing shows the queues: the same order is reached directly.
    if (!vardelo::detail::logging()) {
        VD_REFUSE_IF_SAYING(!radix_direct(data, size, passes), MEMORY_ALLOCATION, ,
                            "out of memory for the digit counts of %d values", size);
        return;
    }
    DigitQueues queues(size);
    VD_REFUSE_IF_SAYING(!queues.complete(), MEMORY_ALLOCATION, ,
                        "out of memory for the digit queues");
    int32_t divisor = 1;
    for (int32_t d = 0; d < passes; ++d) {
        VD_REFUSE_IF_SAYING(!radix_pass(queues, data, size, divisor), MEMORY_ALLOCATION, ,
                            "out of memory for a digit pass over %d values", size);
        if (d + 1 < passes) divisor *= 10;
    }
}

}  // extern "C"
