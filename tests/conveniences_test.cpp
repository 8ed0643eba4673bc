// The ready callbacks, the map lookup, the stoppable walks and the logger's treatment of the
// standard streams.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <vardelo/vardelo.h>

#include "support.h"

namespace {

using vt::K;
using vt::V;

// Reduces a comparison result to -1, 0 or 1 by subtracting two truth values, so sign(-42) is 0 - 1
// = -1. strcmp promises only the sign of its result, so both sides of a check go through here
// before they are compared.
int sign(int32_t x) {
    return (x > 0) - (x < 0);
}

TEST(ReadyCallbacks, CompareStringsFollowsStrcmpAndPutsNullFirst) {
    // "a" is a prefix of "ab", "Z" sorts before the lower-case letters, and "\xff" must sort last
    // because strcmp compares bytes as unsigned char. A comparison on signed char would put that
    // byte first.
    const char *words[] = {"", "a", "ab", "b", "ba", "Z", "\xff"};
    for (const char *x : words)
        for (const char *y : words)
            EXPECT_EQ(sign(vardelo_compare_strings((void *)x, (void *)y, nullptr)),
                      sign(std::strcmp(x, y)))
                << x << " / " << y;
    // Null equals null and sorts before a text. Both argument orders are checked, since an
    // ordering that answers the same sign both ways would break a search.
    EXPECT_EQ(vardelo_compare_strings(nullptr, nullptr, nullptr), 0);
    EXPECT_LT(vardelo_compare_strings(nullptr, (void *)"", nullptr), 0);
    EXPECT_GT(vardelo_compare_strings((void *)"", nullptr, nullptr), 0);
}

// Here the result itself must be -1, 0 or 1, not just carry the right sign. An implementation that
// returned x - y would overflow for INTPTR_MAX and -5, and cutting the difference to 32 bits could
// lose its sign.
TEST(ReadyCallbacks, CompareIntegersOrdersExtremesWithoutOverflow) {
    const intptr_t values[] = {INTPTR_MIN, -5, -1, 0, 1, 7, INTPTR_MAX};
    for (intptr_t x : values)
        for (intptr_t y : values)
            EXPECT_EQ(vardelo_compare_integers(K(x), K(y), nullptr), (x > y) - (x < y));
}

// The set is both the container and the context of its hash callback, which is how the callback
// keeps its result inside the 13 buckets. Each word's bucket is checked before the put that relies
// on it.
TEST(ReadyCallbacks, StringHashFitsTheSetsBucketsAndFindsEveryWord) {
    hash_set_t set = hash_set_new(13);
    std::mt19937 rng(99);
    std::set<std::string> model;
    std::vector<std::string> storage;
    // All words are built before the first c_str() is taken, because a growing vector moves its
    // strings and would invalidate pointers already given to the set. With 400 draws from 300
    // numbers, repeats are certain.
    for (int i = 0; i < 400; ++i) storage.push_back(std::to_string(rng() % 300) + "w");
    for (const std::string &w : storage) {
        const int32_t bucket = vardelo_hash_string((void *)w.c_str(), set);
        ASSERT_GE(bucket, 0);
        ASSERT_LT(bucket, 13);
        // The model says whether the text is new. A repeated word sits in another string object,
        // so the put can answer 0 only by comparing text, not addresses.
        const bool fresh = model.insert(w).second;
        EXPECT_EQ(hash_set_put(set, (void *)w.c_str(), vardelo_hash_string, set,
                               vardelo_compare_strings, nullptr),
                  fresh ? 1 : 0);
    }
    EXPECT_EQ(hash_set_get_size(set), int32_t(model.size()));
    // The model holds its own copies, so these lookups also use pointers the set has never been
    // given.
    for (const std::string &w : model)
        EXPECT_EQ(hash_set_contains(set, (void *)w.c_str(), vardelo_hash_string, set,
                                    vardelo_compare_strings, nullptr),
                  1);
    EXPECT_EQ(vardelo_hash_string((void *)"", nullptr), vardelo_hash_string(nullptr, nullptr));
    // Bytes above 127 must not turn the result negative, since it serves as a bucket index.
    EXPECT_GE(vardelo_hash_string((void *)"\xff\xff\xff", nullptr), 0);
    hash_set_delete(set);
}

TEST(HashMapGet, AgreesWithStdMapOnRandomPutsAndRemovals) {
    std::mt19937 rng(2026);
    hash_map_t map = hash_map_new();
    std::map<intptr_t, intptr_t> model;
    for (int step = 0; step < 3000; ++step) {
        const intptr_t key = intptr_t(rng() % 200);
        if (rng() % 4 == 0) {
            // Removal is tried only while the model has entries, but the key itself may well be
            // absent.
            if (!model.empty()) {
                hash_map_remove_key(map, K(key), vardelo_compare_integers, nullptr);
                model.erase(key);
            }
        } else {
            hash_map_put(map, K(key), K(step), vardelo_compare_integers, nullptr);
            model[key] = step;
        }
        // Stored keys stay below 200, so probes from 200 to 219 are sure misses, on top of keys
        // not yet put or already removed.
        const intptr_t probe = intptr_t(rng() % 220);
        // The preset of -1 shows whether the lookup writes its output: on a miss the check below
        // expects null, so an untouched value would fail.
        void *value = K(-1);
        // The capture and the reset of vardelo_errno come after this step's put or removal, so
        // that only the lookup is judged.
        vt::LogCapture log;
        vardelo_errno = NOT_EXCEPTION;
        const int32_t found =
            hash_map_get(map, K(probe), vardelo_compare_integers, nullptr, &value);
        ASSERT_EQ(log.reports(), 0);
        ASSERT_EQ(vardelo_errno, NOT_EXCEPTION);
        auto it = model.find(probe);
        ASSERT_EQ(found, it != model.end() ? 1 : 0) << probe;
        // A key put at step 0 holds K(0), which reads the same as the null written on a miss. Only
        // the return value tells the two apart.
        ASSERT_EQ(V(value), it != model.end() ? it->second : 0);
    }
    hash_map_delete(map);
}

TEST(HashMapGet, EmptyMapAnswersAbsentAndRefusalsReport) {
    hash_map_t map = hash_map_new();
    vt::LogCapture log;
    // A non-null start value proves that the miss overwrites it with null.
    void *value = K(5);
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(hash_map_get(map, K(1), vardelo_compare_integers, nullptr, &value), 0);
              }),
              NOT_EXCEPTION);
    EXPECT_EQ(value, nullptr);
    // The output pointer is optional: with null the call only answers whether the key is there, 0
    // here and 1 after the put below.
    EXPECT_EQ(hash_map_get(map, K(1), vardelo_compare_integers, nullptr, nullptr), 0);
    EXPECT_EQ(log.reports(), 0);
    hash_map_put(map, K(1), K(10), vardelo_compare_integers, nullptr);
    EXPECT_EQ(hash_map_get(map, K(1), vardelo_compare_integers, nullptr, nullptr), 1);
    // A missing map or a missing comparison is a refusal, answered with -1 and NULL_POINTER, while
    // an absent key is an ordinary 0.
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(hash_map_get(nullptr, K(1), vardelo_compare_integers, nullptr, &value),
                            -1);
              }),
              NULL_POINTER);
    EXPECT_EQ(
        vt::errno_after([&] { EXPECT_EQ(hash_map_get(map, K(1), nullptr, nullptr, &value), -1); }),
        NULL_POINTER);
    // The capture has been open since before the first lookup, so exactly two entries also means
    // that the put and the successful lookups reported nothing.
    EXPECT_EQ(log.report_modules(), (std::vector<std::string>{"src/hash_map", "src/hash_map"}));
    hash_map_delete(map);
}

TEST(HashMapGet, StringKeysWithTheReadyComparison) {
    hash_map_t map = hash_map_new();
    std::string a = "apple", b = "banana";
    // The keys point into a and b, which outlive the map and are not changed while it is in use.
    hash_map_put(map, a.data(), K(1), vardelo_compare_strings, nullptr);
    hash_map_put(map, b.data(), K(2), vardelo_compare_strings, nullptr);
    std::string probe = "banana";  // another pointer to equal text
    void *value = nullptr;
    EXPECT_EQ(hash_map_get(map, probe.data(), vardelo_compare_strings, nullptr, &value), 1);
    EXPECT_EQ(V(value), 2);
    hash_map_delete(map);
}

TEST(Logger, DestroyLeavesStandardErrorOpen) {
    _vardelo_init(stderr);
    _vardelo_destroy();
    // F_GETFD fails with -1 on a closed descriptor, so this checks the descriptor itself, and the
    // two lines below check the stdio stream on top of it.
    EXPECT_NE(fcntl(STDERR_FILENO, F_GETFD), -1);
    EXPECT_NE(fputs("", stderr), EOF);
    EXPECT_EQ(ferror(stderr), 0);
    // Detached: a later message writes nothing and a second destroy is refused silently.
    EXPECT_EQ(vt::errno_after([] { _vardelo_destroy(); }), NULL_POINTER);
}

TEST(Allocations, LookupsBoundsAndCallbacksAllocateNothing) {
    VT_REQUIRE_INJECTOR();
    hash_map_t map = hash_map_new();
    // The puts come before the baseline is read, because they may allocate.
    for (int i = 0; i < 50; ++i) hash_map_put(map, K(i), K(i), vardelo_compare_integers, nullptr);
    const long before = vt::library_allocations();
    // Every library allocation fails from here: none is asked for.
    vt::fail_nth_allocation(1);
    void *value = nullptr;
    // Keys 0 to 49 are stored, so 7 is a hit and 77 a miss, and both paths run with the failure
    // armed.
    EXPECT_EQ(hash_map_get(map, K(7), vardelo_compare_integers, nullptr, &value), 1);
    EXPECT_EQ(hash_map_get(map, K(77), vardelo_compare_integers, nullptr, &value), 0);
    EXPECT_EQ(vardelo_hash_string((void *)"word", nullptr) >= 0, true);
    // The switch goes back to 0 because it is global and later tests count on absences with quiet
    // misses off.
    vardelo_set_quiet_misses(1);
    vardelo_set_quiet_misses(0);
    EXPECT_FALSE(vt::injected_failure_happened());
    // The injector is disarmed only after its flag has been read, and before the map is deleted,
    // so the armed failure cannot leak into later tests.
    vt::fail_nth_allocation(0);
    EXPECT_EQ(vt::library_allocations(), before);
    hash_map_delete(map);
}

}  // namespace

// ----- Map lookup against std::map, stoppable walks, the ready callbacks against their models, and
// the log on standard error.
// Kept in a namespace of their own, apart from the helpers above.

namespace {
namespace lookups_walks_and_the_log {

using Quiet = vt::QuietMissesOn;
using vt::refusal;

TEST(HashMapGet, MapLookupAgreesWithStdMapAndAnAbsenceIsNoRefusal) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::mt19937 rng(seed);
        hash_map_t map = hash_map_new();
        std::map<intptr_t, intptr_t> model;
        for (int i = 0; i < 600; ++i) {
            // Only 60 keys over 600 steps, so keys are often overwritten, removed and put again.
            const intptr_t k = static_cast<intptr_t>(rng() % 60);
            switch (rng() % 3) {
                case 0:
                    // The value depends on the step, so a stale one shows up: key 3 gets 31 at
                    // step 10 and 41 at step 20.
                    hash_map_put(map, K(k), K(k * 7 + i), vt::compare_ints, nullptr);
                    model[k] = k * 7 + i;
                    break;
                case 1:
                    if (!model.empty()) hash_map_remove_key(map, K(k), vt::compare_ints, nullptr);
                    model.erase(k);
                    break;
                case 2: {
                    void *value = K(-5);
                    vt::LogCapture log;
                    vardelo_errno = NOT_EXCEPTION;
                    const int32_t found =
                        hash_map_get(map, K(k), vt::compare_ints, nullptr, &value);
                    EXPECT_EQ(found, model.count(k) ? 1 : 0) << k;
                    if (found == 1) {
                        EXPECT_EQ(V(value), model[k]);
                    }
                    // Quiet misses are off here: the lookup itself never reports an absence.
                    EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
                    EXPECT_EQ(log.reports(), 0);
                } break;
            }
        }
        hash_map_delete(map);
    }
    void *value = nullptr;
    // refusal hands back a pair whose first member is the error code, and the return value of -1
    // is checked inside the callback.
    EXPECT_EQ(refusal([&] {
                  EXPECT_EQ(hash_map_get(nullptr, K(1), vt::compare_ints, nullptr, &value), -1);
              }).first,
              NULL_POINTER);
}

// The context of stop_after: how many keys to take, and the keys taken so far in the order of the
// visit.
struct StopAfter {
    size_t limit;
    std::vector<intptr_t> seen;
};
// A non-zero return ends the walk. The key is recorded before the count is tested, so the stopping
// key belongs to the result: with limit 2 the first key returns 0 and the second returns 1. A
// limit of 0 would still record one key.
int32_t stop_after(void *key, void *context) {
    auto *s = static_cast<StopAfter *>(context);
    s->seen.push_back(V(key));
    return s->seen.size() >= s->limit ? 1 : 0;
}

TEST(StoppableWalks, StoppableWalksVisitThePrefixOfTheOrderAndSayWhetherTheyStopped) {
    std::mt19937 rng(5);
    std::set<intptr_t> model;
    std::multiset<intptr_t> with_repeats;
    // These five trees are created with 500 as their first key, while the scapegoat tree and the
    // B-tree start without it and get it by an insert. Both models therefore begin with 500 too.
    red_black_tree_t rb = red_black_tree_new(K(500));
    avl_tree_t avl = avl_tree_new(K(500));
    treap_tree_t treap = treap_tree_new(K(500));
    splay_tree_t splay = splay_tree_new(K(500));
    binary_search_tree_t bst = binary_search_tree_new(K(500));
    scapegoat_tree_t sg = scapegoat_tree_new(0.7);
    scapegoat_tree_insert(sg, K(500), vt::compare_ints, nullptr);
    b_tree_t bt = b_tree_new(3);
    b_tree_insert(bt, K(500), vt::compare_ints, nullptr, 1);
    model.insert(500);
    with_repeats.insert(500);
    for (int i = 0; i < 400; ++i) {
        const intptr_t k = static_cast<intptr_t>(rng() % 1000);
        // Inserts that take the address of the handle may put another node at the root, so the
        // walks must use the handle as it stands after the last insert.
        red_black_tree_insert(&rb, K(k), vt::compare_ints, nullptr, 1);
        avl_tree_insert(&avl, K(k), vt::compare_ints, nullptr, 1);
        treap_tree_insert(&treap, K(k), vt::compare_ints, nullptr, 1);
        // The splay insert returns a node or null instead of updating the handle. The root is
        // fetched again from a returned node, and after null the old handle stays in use.
        splay_tree_t r = splay_tree_insert(splay, K(k), vt::compare_ints, nullptr);
        if (r != nullptr) splay = splay_tree_get_root(r);
        binary_search_tree_insert(bst, K(k), vt::compare_ints, nullptr);
        scapegoat_tree_insert(sg, K(k), vt::compare_ints, nullptr);
        b_tree_insert(bt, K(k), vt::compare_ints, nullptr, 1);
        model.insert(k);
        // The B-tree keeps repeated keys and the other trees drop them, hence two expected orders.
        with_repeats.insert(k);
    }
    const std::vector<intptr_t> order(model.begin(), model.end());
    const std::vector<intptr_t> order_with_repeats(with_repeats.begin(), with_repeats.end());
    struct Walk {
        const char *kind;
        std::function<int32_t(StopAfter *)> run;
        const std::vector<intptr_t> *expected;
    };
    // The lambdas capture the handles by reference and run after all inserts. The "engine" entry
    // runs the general binary tree walk over the same bst handle.
    const std::vector<Walk> walks = {
        {"red-black", [&](StopAfter *c) { return red_black_tree_inorder_until(rb, stop_after, c); },
         &order},
        {"avl", [&](StopAfter *c) { return avl_tree_inorder_until(avl, stop_after, c); }, &order},
        {"treap", [&](StopAfter *c) { return treap_tree_inorder_until(treap, stop_after, c); },
         &order},
        {"splay", [&](StopAfter *c) { return splay_tree_inorder_until(splay, stop_after, c); },
         &order},
        {"bst", [&](StopAfter *c) { return binary_search_tree_inorder_until(bst, stop_after, c); },
         &order},
        {"engine", [&](StopAfter *c) { return binary_tree_inorder_until(bst, stop_after, c); },
         &order},
        {"scapegoat", [&](StopAfter *c) { return scapegoat_tree_inorder_until(sg, stop_after, c); },
         &order},
        {"b-tree", [&](StopAfter *c) { return b_tree_inorder_until(bt, stop_after, c); },
         &order_with_repeats},
    };
    for (const Walk &w : walks) {
        // The limits cover the first keys, the middle, and both sides of the end: one short of the
        // size, exactly the size, and more than there are keys.
        for (size_t limit : {size_t{1}, size_t{2}, size_t{37}, w.expected->size() - 1,
                             w.expected->size(), w.expected->size() + 5}) {
            StopAfter c{limit, {}};
            const int32_t stopped = w.run(&c);
            const size_t n = std::min(limit, w.expected->size());
            EXPECT_EQ(c.seen, std::vector<intptr_t>(w.expected->begin(),
                                                    w.expected->begin() + static_cast<long>(n)))
                << w.kind << " limit " << limit;
            // Stopping on the very last key still counts as stopped. With 10 keys, limit 10 gives
            // 1 and limit 15 gives 0, and in both cases all 10 keys are seen.
            EXPECT_EQ(stopped, limit <= w.expected->size() ? 1 : 0) << w.kind << " limit " << limit;
        }
    }
    // The full walk runs after the stopped ones and must still give the whole order, repeats
    // included.
    std::vector<void *> all;
    b_tree_inorder(bt, vt::record_key, &all);
    EXPECT_EQ(vt::values(all), order_with_repeats);

    // Seven deletes for eight walks, because the engine walk borrowed bst.
    red_black_tree_delete(rb);
    avl_tree_delete(avl);
    treap_tree_delete(treap);
    splay_tree_delete(splay);
    binary_search_tree_delete(bst);
    scapegoat_tree_delete(sg);
    b_tree_delete(bt);
}

TEST(ReadyCallbacks, ReadyCallbacksOrderAndHashAsTheirModels) {
    std::mt19937 rng(9);
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (int i = 0; i < 2000; ++i) {
        std::string a, b;
        // The length is drawn once, 0 to 5, and the bytes run from 1 to 255. No byte is zero, so
        // strcmp sees the whole string.
        for (unsigned n = rng() % 6; n > 0; --n) a.push_back(static_cast<char>(1 + rng() % 255));
        for (unsigned n = rng() % 6; n > 0; --n) b.push_back(static_cast<char>(1 + rng() % 255));
        // Random pairs are seldom equal, so about one in four is made equal on purpose, with the
        // text in a separate string object.
        if (rng() % 4 == 0) b = a;
        EXPECT_EQ(sign(vardelo_compare_strings(a.data(), b.data(), nullptr)),
                  sign(strcmp(a.c_str(), b.c_str())));
        // The generator yields 32-bit values, so with a 64-bit intptr_t the operands run from
        // -1073741824 to 3221225471. Their difference may not fit in 32 bits, which catches a
        // comparison that subtracts and truncates.
        const intptr_t x = static_cast<intptr_t>(rng()) - (1 << 30),
                       y = static_cast<intptr_t>(rng()) - (1 << 30);
        EXPECT_EQ(sign(vardelo_compare_integers(K(x), K(y), nullptr)), sign((x > y) - (x < y)));
        const int32_t h = vardelo_hash_string(a.data(), nullptr);
        EXPECT_GE(h, 0);
        // The same text at another address must give the same hash.
        EXPECT_EQ(h, vardelo_hash_string(std::string(a).data(), nullptr));
    }
    EXPECT_EQ(sign(vardelo_compare_integers(K(INTPTR_MIN), K(INTPTR_MAX), nullptr)), -1);
    EXPECT_EQ(sign(vardelo_compare_integers(K(INTPTR_MAX), K(INTPTR_MIN), nullptr)), 1);

    // As the set's bucket callback, with the set itself as the hash context.
    hash_set_t set = hash_set_new(13);
    std::set<std::string> model;
    std::vector<std::string> words;
    for (int i = 0; i < 300; ++i) words.push_back("w" + std::to_string(rng() % 150));
    for (std::string &w : words) {
        const int32_t bucket = vardelo_hash_string(w.data(), set);
        EXPECT_GE(bucket, 0);
        EXPECT_LT(bucket, 13);
        // The return value is not looked at here: the size and the lookups below decide whether
        // repeated words were stored once.
        hash_set_put(set, w.data(), vardelo_hash_string, set, vardelo_compare_strings, nullptr);
        model.insert(w);
    }
    EXPECT_EQ(hash_set_get_size(set), static_cast<int32_t>(model.size()));
    for (const std::string &w : model) {
        std::string copy = w;
        EXPECT_EQ(hash_set_contains(set, copy.data(), vardelo_hash_string, set,
                                    vardelo_compare_strings, nullptr),
                  1);
    }
    hash_set_delete(set);
}

TEST(Logger, DetachingALogOnStandardErrorLeavesStandardErrorOpen) {
    // The statement runs in a child process, so a closed standard error could not harm the test
    // run itself. The exit code carries the descriptor and stream checks, and the pattern demands
    // the logger's closing message before the later line. The explicit fflush matters because
    // _exit does not flush stdio buffers.
    EXPECT_EXIT(
        {
            _vardelo_init(stderr);
            _vardelo_destroy();
            const bool open = fcntl(2, F_GETFD) != -1;
            fprintf(stderr, "still here\n");
            fflush(stderr);
            _exit(open && !ferror(stderr) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "destroying logger\n(.|\n)*still here");
}

}  // namespace lookups_walks_and_the_log
}  // namespace
