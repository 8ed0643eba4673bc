// Hash table: open addressing over groups of 16 slots, the caller's hash and comparison kept
// in the record.
//
// Layout: one allocation of groups, each a 64-byte line of 16 tags followed by its 16
// (key, value) slots: whole pointers (320 bytes a group, 20 per slot), or their 32-bit halves
// while every key and value fits (192 bytes, 12 per slot). A tag is 0 for an empty slot, 1 for
// a removed one, and for a full slot the mixed 64-bit hash of its key folded to 32 bits with
// the top bit set. The tag's low bits name the key's home group, so growth re-places every
// entry from its tag alone, in place in the resized block: no callback runs outside the public
// operation that hashes its own key.
//
// Invariants:
// - every probe for a key starts at its home group and visits groups at triangular offsets
//   (home, +1, +3, +6, ...), which reach every group once because the group count is a power
//   of two;
// - every group a stored key's probe passes before reaching the key's own group has no empty
//   slot, so a lookup may stop at the first group that has one;
// - growth_left = the table's limit (7/8 of its slots) - entries - removed slots; a put that
//   would turn an empty slot full with growth_left at 0 first grows or purges the table, so
//   at least one slot of every table is always empty and every probe ends.
#include "hash_table.h"

#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "internal/check.h"
#include "internal/memory.h"
#include "internal/tuning.h"

namespace {

constexpr const char kModule[] = "src/hash_table";

namespace tuning = vardelo::detail::tuning;

constexpr int64_t kGroupWidth = 16;
constexpr uint32_t kEmptyTag = 0;
constexpr uint32_t kRemovedTag = 1;
constexpr uint32_t kFullBit = 0x80000000u;

// A slot holds the caller's pointers as they are, or, while every key and value of the table
// fits in 32 bits (integers carried in the pointer, as GHashTable keeps them too), their low
// halves: 12 bytes a slot instead of 20.
struct WideSlot {
    void *key;
    void *value;
};
struct NarrowSlot {
    uint32_t key;
    uint32_t value;
};

// One cache line of tags, then the slots they describe.
template <typename Slot>
struct GroupOf {
    uint32_t tags[kGroupWidth];
    Slot slots[kGroupWidth];
};
static_assert(sizeof(GroupOf<WideSlot>) == 320);
static_assert(sizeof(GroupOf<NarrowSlot>) == 192);
constexpr int64_t kGroupAlignment = 64;
// Far below the point where the group count times the group size would overflow int64_t.
constexpr int64_t kMaxGroups = int64_t{1} << 48;

// The two slot layouts behind one interface; every operation is written once over it.
struct Wide {
    using Group = GroupOf<WideSlot>;
    static void *key(const Group &g, int i) { return g.slots[i].key; }
    static void *value(const Group &g, int i) { return g.slots[i].value; }
    static void set_value(Group &g, int i, void *value) { g.slots[i].value = value; }
    static void store(Group &g, int i, void *key, void *value) {
        g.slots[i] = WideSlot{key, value};
    }
};
struct Narrow {
    using Group = GroupOf<NarrowSlot>;
    static void *key(const Group &g, int i) { return widen(g.slots[i].key); }
    static void *value(const Group &g, int i) { return widen(g.slots[i].value); }
    static void set_value(Group &g, int i, void *value) { g.slots[i].value = narrow(value); }
    static void store(Group &g, int i, void *key, void *value) {
        g.slots[i] = NarrowSlot{narrow(key), narrow(value)};
    }
    static bool fits(void *key, void *value) {
        return ((reinterpret_cast<uintptr_t>(key) | reinterpret_cast<uintptr_t>(value)) >> 32) == 0;
    }

private:
    static void *widen(uint32_t half) { return reinterpret_cast<void *>(uintptr_t{half}); }
    static uint32_t narrow(void *pointer) {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
    }
};

__extension__ typedef unsigned __int128 Unsigned128;

// Folded multiply: the high and low halves of hash * an odd constant, XORed, so that every bit
// of the caller's hash reaches the low bits that pick the group (integers and aligned pointers
// differ mostly in their low or middle bits). The low 31 bits are never all 0, so that a tag
// without its full bit (an entry regroup has yet to place) still differs from an empty slot.
inline uint32_t tag_of(uint64_t hash) {
    const Unsigned128 product = static_cast<Unsigned128>(hash) * 0x9E3779B97F4A7C15ull;
    const auto folded = static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
    const uint32_t tag = static_cast<uint32_t>(folded) | kFullBit;
    return tag == kFullBit ? kFullBit | 1u : tag;
}

// The 16 tags of a group compared at once; bit i of each mask is slot i.
class GroupBits {
public:
#if defined(__SSE2__)
    // Each mask reads the tags anew (from the first level of cache after the first): nothing
    // stays in vector registers across the comparison callback.
    explicit GroupBits(const uint32_t *tags) : tags_(tags) {}
    uint32_t matching(uint32_t tag) const {
        const __m128i wanted = _mm_set1_epi32(static_cast<int>(tag));
        const __m128i low = _mm_packs_epi32(_mm_cmpeq_epi32(quarter(0), wanted),
                                            _mm_cmpeq_epi32(quarter(1), wanted));
        const __m128i high = _mm_packs_epi32(_mm_cmpeq_epi32(quarter(2), wanted),
                                             _mm_cmpeq_epi32(quarter(3), wanted));
        return static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
    }
    uint32_t full() const {
        return static_cast<uint32_t>(_mm_movemask_epi8(packed()));
    }
    uint32_t empty() const {
        return static_cast<uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(packed(), _mm_setzero_si128())));
    }

private:
    __m128i quarter(int i) const {
        return _mm_load_si128(reinterpret_cast<const __m128i *>(tags_) + i);
    }
    // Signed saturation keeps a full tag negative, an empty one 0 and a removed one 1.
    __m128i packed() const {
        return _mm_packs_epi16(_mm_packs_epi32(quarter(0), quarter(1)),
                               _mm_packs_epi32(quarter(2), quarter(3)));
    }
    const uint32_t *tags_;
#else
    explicit GroupBits(const uint32_t *tags) : tags_(tags) {}
    uint32_t matching(uint32_t tag) const {
        return collect([tag](uint32_t t) { return t == tag; });
    }
    uint32_t full() const {
        return collect([](uint32_t t) { return (t & kFullBit) != 0; });
    }
    uint32_t empty() const {
        return collect([](uint32_t t) { return t == kEmptyTag; });
    }

private:
    template <typename Test>
    uint32_t collect(Test test) const {
        uint32_t bits = 0;
        for (int i = 0; i < kGroupWidth; ++i) bits |= static_cast<uint32_t>(test(tags_[i])) << i;
        return bits;
    }
    const uint32_t *tags_;
#endif
public:
    uint32_t free() const {
        return ~full() & 0xFFFFu;
    }
};

// The slot a matching tag names can only be read once the tags are in; asking for the lines
// of the slots at once lets the two waits overlap.
template <typename Group>
inline void prefetch_slots(const Group &group) {
    constexpr int kPerLine = static_cast<int>(64 / sizeof(group.slots[0]));
    __builtin_prefetch(&group.slots[0]);
    __builtin_prefetch(&group.slots[kPerLine]);
}

inline int lowest_bit(uint32_t bits) {
    return __builtin_ctz(bits);
}

// Entries a table of `groups` groups may hold.
constexpr int64_t limit_of(int64_t groups) {
    const int64_t slots = groups * kGroupWidth;
    return slots / tuning::kHashTableLoadDenominator * tuning::kHashTableLoadNumerator;
}

// The fewest groups (a power of two) whose limit covers `count` entries, or -1 past kMaxGroups.
int64_t groups_for(int64_t count) {
    int64_t groups = 1;
    while (limit_of(groups) < count) {
        if (groups >= kMaxGroups) return -1;
        groups *= 2;
    }
    return groups;
}

}  // namespace

struct _hash_table_t {
    void *groups;        // Wide::Group or Narrow::Group array; null until the first put or reserve
    void *block;         // the allocation the groups are aligned in
    int64_t group_mask;  // group count - 1 (0 while there are none)
    int64_t size;
    int64_t growth_left;
    bool narrow;  // slots hold 32-bit halves; true until a key or value does not fit
    vardelo_hash64_fn hash;
    vardelo_compare_fn compare;
    void *context;
};

namespace {

int64_t group_count(const _hash_table_t *table) {
    return table->groups == nullptr ? 0 : table->group_mask + 1;
}

int64_t slot_count(const _hash_table_t *table) {
    return group_count(table) * kGroupWidth;
}

template <typename L>
typename L::Group *groups_of(const _hash_table_t *table) {
    return static_cast<typename L::Group *>(table->groups);
}

// Runs `body(Narrow{})` or `body(Wide{})`, as the table's slots are laid out.
template <typename Body>
decltype(auto) by_layout(const _hash_table_t *table, Body body) {
    return table->narrow ? body(Narrow{}) : body(Wide{});
}

// The slot of the key equal to `key` (whose tag is `tag`), or -1.
template <typename L>
int64_t find_slot(const _hash_table_t *table, void *key, uint32_t tag) {
    const auto *groups = groups_of<L>(table);
    int64_t g = tag & table->group_mask;
    for (int64_t step = 1;; ++step) {
        const auto &group = groups[g];
        prefetch_slots(group);
        const GroupBits bits(group.tags);
        for (uint32_t m = bits.matching(tag); m != 0; m &= m - 1) {
            const int i = lowest_bit(m);
            if (table->compare(L::key(group, i), key, table->context) == 0)
                return g * kGroupWidth + i;
        }
        if (bits.empty() != 0) return -1;
        g = (g + step) & table->group_mask;
    }
}

// The first free slot on the probe path of `tag`, in a table known to have one.
template <typename Group>
int64_t first_free_slot(const Group *groups, int64_t group_mask, uint32_t tag) {
    int64_t g = tag & group_mask;
    for (int64_t step = 1;; ++step) {
        const uint32_t free = GroupBits(groups[g].tags).free();
        if (free != 0) return g * kGroupWidth + lowest_bit(free);
        g = (g + step) & group_mask;
    }
}

// The first group boundary in a block allocated with kGroupAlignment - 1 bytes to spare.
template <typename Group>
Group *aligned_groups(unsigned char *block) {
    const auto address = reinterpret_cast<uintptr_t>(block);
    return reinterpret_cast<Group *>((address + kGroupAlignment - 1) &
                                     ~static_cast<uintptr_t>(kGroupAlignment - 1));
}

// Re-places every entry of the first `old_count` groups of an array of `mask + 1` groups for
// that many groups, in place, by its tag alone (no callback); the groups from `old_count` on are
// uninitialised. It drops the removed slots. First every full tag loses its full bit (the entry
// is pending) and every removed slot becomes empty; then each pending entry in slot order goes
// to the first slot on its new probe path that is not full: where that is in its own group it
// stays, an empty slot takes it, and a pending one trades places with it, the entry it receives
// being placed next. A placed entry never moves again and every group before it on its path is
// full when it is placed, so the probe invariant holds; each step places one entry, and some
// slot is never full, so each search ends.
template <typename Group>
void replace_in_place(Group *groups, int64_t mask, int64_t old_count) {
    for (int64_t g = 0; g < old_count; ++g)
        for (uint32_t &tag : groups[g].tags)
            tag = (tag & kFullBit) != 0 ? tag & ~kFullBit : kEmptyTag;
    for (int64_t g = old_count; g <= mask; ++g) memset(groups[g].tags, 0, sizeof groups[g].tags);
    for (int64_t g = 0; g < old_count; ++g) {
        for (int i = 0; i < kGroupWidth; ++i) {
            auto &here = groups[g];
            while (here.tags[i] != kEmptyTag && (here.tags[i] & kFullBit) == 0) {
                const uint32_t tag = here.tags[i] | kFullBit;
                int64_t h = tag & mask;
                uint32_t free = GroupBits(groups[h].tags).free();
                for (int64_t step = 1; free == 0; ++step) {
                    h = (h + step) & mask;
                    free = GroupBits(groups[h].tags).free();
                }
                if (h == g) {
                    here.tags[i] = tag;
                    break;
                }
                auto &there = groups[h];
                const int j = lowest_bit(free);
                const auto entry = here.slots[i];
                here.slots[i] = there.slots[j];
                there.slots[j] = entry;
                here.tags[i] = there.tags[j];
                there.tags[j] = tag;
            }
        }
    }
}

// Gives the table `groups` groups, as many as it has or more, and re-places every entry for
// them (which also drops the removed slots): the block is resized, which for a large block
// remaps its pages instead of copying them, and only the new groups' pages are touched afresh
// (bench/hash_table_bench.cpp, InsertLookupRemove: 0.76x the time of a fresh block and a copy at
// 10^5 keys). On failure nothing has changed.
template <typename L>
bool regroup(_hash_table_t *table, int64_t groups) {
    if (groups > kMaxGroups) {
        vardelo_errno = MEMORY_ALLOCATION;
        return false;
    }
    using Group = typename L::Group;
    const int64_t old_count = group_count(table);
    if (groups > old_count) {
        auto *old_block = static_cast<unsigned char *>(table->block);
        const ptrdiff_t offset =
            old_block == nullptr ? 0 : static_cast<unsigned char *>(table->groups) - old_block;
        auto *block = vardelo::detail::resize_array<unsigned char>(
            old_block, groups * int64_t{sizeof(Group)} + kGroupAlignment - 1);
        if (block == nullptr) return false;
        // The resized block may sit at another distance from a group boundary.
        auto *aligned = aligned_groups<Group>(block);
        if (reinterpret_cast<unsigned char *>(aligned) != block + offset)
            memmove(aligned, block + offset, static_cast<size_t>(old_count) * sizeof(Group));
        table->block = block;
        table->groups = aligned;
    }
    replace_in_place(groups_of<L>(table), groups - 1, old_count);
    table->group_mask = groups - 1;
    table->growth_left = limit_of(groups) - table->size;
    return true;
}

// Room for one more entry in an empty slot: double the groups, or, when removed slots hold
// much of the room (the entries fill at most 20/32 of the slots), purge them at the same size
// (which allocates nothing).
template <typename L>
bool make_room(_hash_table_t *table) {
    const int64_t groups = group_count(table);
    if (groups == 0) return regroup<L>(table, 1);
    const bool mostly_removed = table->size * tuning::kHashTablePurgeDenominator <=
                                slot_count(table) * tuning::kHashTablePurgeNumerator;
    return regroup<L>(table, mostly_removed ? groups : groups * 2);
}

// From 32-bit halves to whole pointers, every entry kept in its slot (so that no cursor notices
// and the removed slots stay what they were); before the first allocation only the layout
// changes.
bool widen(_hash_table_t *table) {
    table->narrow = false;
    if (table->groups == nullptr) return true;
    const int64_t groups = group_count(table);
    auto *block = vardelo::detail::new_array<unsigned char>(groups * int64_t{sizeof(Wide::Group)} +
                                                            kGroupAlignment - 1);
    if (block == nullptr) {
        table->narrow = true;
        return false;
    }
    auto *wide = aligned_groups<Wide::Group>(block);
    const auto *narrow = groups_of<Narrow>(table);
    for (int64_t g = 0; g < groups; ++g) {
        memcpy(wide[g].tags, narrow[g].tags, sizeof wide[g].tags);
        for (uint32_t m = GroupBits(narrow[g].tags).full(); m != 0; m &= m - 1) {
            const int i = lowest_bit(m);
            Wide::store(wide[g], i, Narrow::key(narrow[g], i), Narrow::value(narrow[g], i));
        }
    }
    _delete(table->block);
    table->block = block;
    table->groups = wide;
    return true;
}

// One probe finds the key or, on the way, the first free slot a new entry may take. A present
// key's value is replaced when `replace` says so; `*at` receives the slot of the key's entry.
template <typename L>
int32_t put_in(_hash_table_t *table, void *key, void *value, uint32_t tag, bool replace,
               int64_t *at, VD_CALLER) {
    int64_t free_slot = -1;
    if (table->groups != nullptr) {
        auto *groups = groups_of<L>(table);
        int64_t g = tag & table->group_mask;
        for (int64_t step = 1;; ++step) {
            auto &group = groups[g];
            prefetch_slots(group);
            const GroupBits bits(group.tags);
            for (uint32_t m = bits.matching(tag); m != 0; m &= m - 1) {
                const int i = lowest_bit(m);
                if (table->compare(L::key(group, i), key, table->context) == 0) {
                    if (replace) L::set_value(group, i, value);
                    *at = g * kGroupWidth + i;
                    return 0;
                }
            }
            if (free_slot < 0) {
                const uint32_t free = bits.free();
                if (free != 0) free_slot = g * kGroupWidth + lowest_bit(free);
            }
            if (bits.empty() != 0) break;
            g = (g + step) & table->group_mask;
        }
    }
    if (free_slot < 0 ||
        (groups_of<L>(table)[free_slot / kGroupWidth].tags[free_slot % kGroupWidth] == kEmptyTag &&
         table->growth_left == 0)) {
        VD_REFUSE_IF(!make_room<L>(table), MEMORY_ALLOCATION, -1);
        free_slot = first_free_slot(groups_of<L>(table), table->group_mask, tag);
    }
    auto &group = groups_of<L>(table)[free_slot / kGroupWidth];
    uint32_t &slot_tag = group.tags[free_slot % kGroupWidth];
    if (slot_tag == kEmptyTag) --table->growth_left;
    slot_tag = tag;
    L::store(group, static_cast<int>(free_slot % kGroupWidth), key, value);
    ++table->size;
    *at = free_slot;
    return 1;
}

// The one body of put and cursor_insert.
int32_t put_entry(hash_table_t table, void *key, void *value, bool replace, int64_t *at,
                  VD_CALLER) {
    const uint32_t tag = tag_of(table->hash(key, table->context));
    if (table->narrow) {
        if (Narrow::fits(key, value)) return put_in<Narrow>(table, key, value, tag, replace, at, vd_public_name);
        VD_REFUSE_IF(!widen(table), MEMORY_ALLOCATION, -1);
    }
    return put_in<Wide>(table, key, value, tag, replace, at, vd_public_name);
}

// Empties a full slot. It may become empty again, rather than removed, when its group has an
// empty slot: then no probe ever went through the group to another one.
void erase_slot(_hash_table_t *table, uint32_t *group_tags, int64_t slot) {
    if (GroupBits(group_tags).empty() != 0) {
        group_tags[slot % kGroupWidth] = kEmptyTag;
        ++table->growth_left;
    } else {
        group_tags[slot % kGroupWidth] = kRemovedTag;
    }
    --table->size;
}

// Finds `key` and hands its slot to `found(layout, group, index)`, or answers 0 when absent
// (with no callback when the table holds nothing).
template <typename Found>
int32_t with_slot_of(hash_table_t table, void *key, Found found) {
    if (table->size == 0) return 0;
    const uint32_t tag = tag_of(table->hash(key, table->context));
    return by_layout(table, [&](auto layout) {
        using L = decltype(layout);
        const int64_t slot = find_slot<L>(table, key, tag);
        if (slot < 0) return 0;
        found(layout, groups_of<L>(table)[slot / kGroupWidth], slot);
        return 1;
    });
}

}  // namespace

extern "C" {

VARDELO_API hash_table_t hash_table_new(vardelo_hash64_fn hash, vardelo_compare_fn compare,
                                        void *context) {
    VD_REFUSE_IF(hash == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    auto *table = vardelo::detail::new_record<_hash_table_t>();
    VD_REFUSE_IF(table == nullptr, MEMORY_ALLOCATION, nullptr);
    *table = _hash_table_t{nullptr, nullptr, 0, 0, 0, true, hash, compare, context};
    return table;
}

VARDELO_API void hash_table_delete(hash_table_t table) {
    VD_REFUSE_IF(table == nullptr, NULL_POINTER);
    if (table->block != nullptr) _delete(table->block);
    _delete(table);
}

// The first key or value that needs the whole pointer widens the table, once.
VARDELO_API int32_t hash_table_put(hash_table_t table, void *key, void *value) {
    VD_REFUSE_IF(table == nullptr, NULL_POINTER, -1);
    int64_t slot = 0;
    return put_entry(table, key, value, true, &slot);
}

VARDELO_API int32_t hash_table_get(hash_table_t table, void *key, void **value) {
    VD_REFUSE_IF(table == nullptr, NULL_POINTER, -1);
    return with_slot_of(table, key, [&](auto layout, auto &group, int64_t slot) {
        if (value != nullptr)
            *value = decltype(layout)::value(group, static_cast<int>(slot % kGroupWidth));
    });
}

VARDELO_API int32_t hash_table_remove(hash_table_t table, void *key, void **value) {
    VD_REFUSE_IF(table == nullptr, NULL_POINTER, -1);
    return with_slot_of(table, key, [&](auto layout, auto &group, int64_t slot) {
        if (value != nullptr)
            *value = decltype(layout)::value(group, static_cast<int>(slot % kGroupWidth));
        erase_slot(table, group.tags, slot);
    });
}

VARDELO_API int32_t hash_table_contains(hash_table_t table, void *key) {
    VD_REFUSE_IF(table == nullptr, NULL_POINTER, -1);
    return with_slot_of(table, key, [](auto, auto &, int64_t) {});
}

VARDELO_API int64_t hash_table_get_size(hash_table_t table) {
    VD_REFUSE_IF(table == nullptr, NULL_POINTER, -1);
    return table->size;
}

VARDELO_API void hash_table_clear(hash_table_t table) {
    VD_REFUSE_IF(table == nullptr, NULL_POINTER);
    by_layout(table, [&](auto layout) {
        auto *groups = groups_of<decltype(layout)>(table);
        for (int64_t g = 0; g < group_count(table); ++g)
            memset(groups[g].tags, 0, sizeof groups[g].tags);
    });
    table->size = 0;
    table->growth_left = limit_of(group_count(table));
}

VARDELO_API int32_t hash_table_reserve(hash_table_t table, int64_t count) {
    VD_REFUSE_IF(table == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(count < 0, INVALID_INPUT, -1);
    if (count <= table->size + table->growth_left) return 1;
    const int64_t needed = groups_for(count);
    VD_REFUSE_IF(needed < 0, MEMORY_ALLOCATION, -1);
    const int64_t groups = needed > group_count(table) ? needed : group_count(table);
    const bool done = by_layout(table, [&](auto layout) {
        using L = decltype(layout);
        return regroup<L>(table, groups);
    });
    VD_REFUSE_IF(!done, MEMORY_ALLOCATION, -1);
    return 1;
}

// ----- cursors -------------------------------------------------------------------------------

VARDELO_API void hash_table_cursor_init(hash_table_cursor_t *cursor, hash_table_t table) {
    VD_REFUSE_IF(cursor == nullptr, NULL_POINTER);
    *cursor = hash_table_cursor_t{table, -1};
    VD_REFUSE_IF(table == nullptr, NULL_POINTER);
}

// Skips whole groups by their masks of full slots.
VARDELO_API int32_t hash_table_cursor_next(hash_table_cursor_t *cursor, void **key, void **value) {
    VD_REFUSE_IF(cursor == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(cursor->table == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(cursor->position < -1, INVALID_INPUT, -1);
    const hash_table_t table = cursor->table;
    const int64_t slots = slot_count(table);
    int64_t slot = cursor->position < slots ? cursor->position + 1 : slots;
    return by_layout(table, [&](auto layout) {
        using L = decltype(layout);
        const auto *groups = groups_of<L>(table);
        while (slot < slots) {
            const auto &group = groups[slot / kGroupWidth];
            const uint32_t ahead = GroupBits(group.tags).full() >> (slot % kGroupWidth);
            if (ahead != 0) {
                slot += lowest_bit(ahead);
                cursor->position = slot;
                const int i = static_cast<int>(slot % kGroupWidth);
                if (key != nullptr) *key = L::key(group, i);
                if (value != nullptr) *value = L::value(group, i);
                return 1;
            }
            slot = (slot / kGroupWidth + 1) * kGroupWidth;
        }
        cursor->position = HASH_TABLE_CURSOR_END;
        return 0;
    });
}

VARDELO_API int32_t hash_table_cursor_find(hash_table_cursor_t *cursor, hash_table_t table,
                                           void *key) {
    VD_REFUSE_IF(cursor == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(table == nullptr, NULL_POINTER, -1);
    int64_t position = HASH_TABLE_CURSOR_END;
    const int32_t found =
        with_slot_of(table, key, [&](auto, auto &, int64_t slot) { position = slot; });
    *cursor = hash_table_cursor_t{table, position};
    return found;
}

VARDELO_API int32_t hash_table_cursor_insert(hash_table_cursor_t *cursor, hash_table_t table,
                                             void *key, void *value) {
    VD_REFUSE_IF(cursor == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(table == nullptr, NULL_POINTER, -1);
    int64_t slot = 0;
    const int32_t added = put_entry(table, key, value, false, &slot);
    if (added >= 0) *cursor = hash_table_cursor_t{table, slot};
    return added;
}

VARDELO_API int32_t hash_table_cursor_remove(hash_table_cursor_t *cursor) {
    VD_REFUSE_IF(cursor == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(cursor->table == nullptr, NULL_POINTER, -1);
    const hash_table_t table = cursor->table;
    const int64_t slot = cursor->position;
    VD_REFUSE_IF(slot < 0 || slot >= slot_count(table), INVALID_INPUT, -1);
    uint32_t *group_tags = by_layout(table, [&](auto layout) {
        return groups_of<decltype(layout)>(table)[slot / kGroupWidth].tags;
    });
    VD_REFUSE_IF((group_tags[slot % kGroupWidth] & kFullBit) == 0, INVALID_INPUT, -1);
    erase_slot(table, group_tags, slot);
    return 1;
}

// ----- ready hashes --------------------------------------------------------------------------

VARDELO_API uint64_t hash_table_hash_string(void *key, void * /*context*/) {
    uint64_t hash = 0xcbf29ce484222325ull;
    if (key != nullptr)
        for (auto *c = static_cast<const unsigned char *>(key); *c != '\0'; ++c)
            hash = (hash ^ *c) * 0x100000001b3ull;
    return hash;
}

VARDELO_API uint64_t hash_table_hash_integer(void *key, void * /*context*/) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
}

}  // extern "C"
