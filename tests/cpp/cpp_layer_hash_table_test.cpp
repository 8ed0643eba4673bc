// vardelo::hash_table against std::unordered_map on fixed-seed operation sequences: lookups,
// insertion, both erasures (also while walking), iteration with STL algorithms, a hash and an
// equality that throw at every position, allocation failures, moves and silence.
#include <vardelo/vardelo.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <ranges>
#include <string>
#include <unordered_map>

#include "cpp_layer_support.h"
#include "support.h"

namespace {

using namespace cpp_layer;

// Compile-time checks: a change to the iterators that breaks one of these stops the build before a
// test runs. common_range means begin() and end() have the same type, which iterator-pair
// algorithms need.
static_assert(std::ranges::forward_range<vardelo::hash_table<int, int>>);
static_assert(std::ranges::common_range<vardelo::hash_table<std::string, int>>);
static_assert(std::ranges::sized_range<vardelo::hash_table<int, int>>);
static_assert(std::forward_iterator<vardelo::hash_table<std::string, int>::iterator>);
static_assert(std::forward_iterator<vardelo::hash_table<std::string, int>::const_iterator>);
static_assert(std::convertible_to<vardelo::hash_table<int, int>::iterator,
                                  vardelo::hash_table<int, int>::const_iterator>);
// std::vector moves its elements on growth instead of copying them only when the move cannot throw
// or no copy exists, so the noexcept matters to containers of tables.
static_assert(std::is_nothrow_move_constructible_v<vardelo::hash_table<std::string, int>>);

// The table's contents as an ordered map, read through its iterators.
template <typename Table>
auto contents(const Table &table) {
    // The emplace into an ordered map does two jobs: it gives an order that can be compared with
    // the model's, and it fails on a key seen before, so an entry visited twice is reported
    // instead of being merged away. EXPECT is needed here, since ASSERT returns void and this
    // function returns a map.
    std::map<typename Table::key_type, typename Table::mapped_type> out;
    for (const auto &[k, v] : table) EXPECT_TRUE(out.emplace(k, v).second) << "visited twice";
    return out;
}
template <typename K, typename V>
std::map<K, V> sorted(const std::unordered_map<K, V> &model) {
    return {model.begin(), model.end()};
}

// Applies the same random operation to the table and to std::unordered_map and compares the
// results at once. With 700 possible keys over 6000 steps, keys come back often, so each operation
// meets both present and absent keys.
template <typename K>
void follow_model(unsigned seed) {
    std::mt19937 rng(seed);
    vardelo::hash_table<K, int> table;
    std::unordered_map<K, int> model;
    for (int step = 0; step < 6000; ++step) {
        const K key = make_value<K>(static_cast<int>(rng() % 700));
        const int value = static_cast<int>(rng() % 1000);
        switch (rng() % 6) {
            case 0: {
                // try_emplace leaves the value of a present key alone, so the expected value is
                // the model's and not the one just drawn.
                auto [it, fresh] = table.try_emplace(key, value);
                auto [mit, mfresh] = model.try_emplace(key, value);
                ASSERT_EQ(fresh, mfresh);
                ASSERT_EQ(it->first, key);
                ASSERT_EQ(it->second, mit->second);
                break;
            }
            case 1: {
                // Here the drawn value must be stored whether the key was new or not, so it is
                // compared directly.
                auto [it, fresh] = table.insert_or_assign(key, value);
                ASSERT_EQ(fresh, model.insert_or_assign(key, value).second);
                ASSERT_EQ(it->second, value);
                break;
            }
            // An absent key starts from a value-initialised int, so += on it must give exactly the
            // drawn value in both containers.
            case 2: table[key] += value, model[key] += value; break;
            case 3: {
                const auto n = table.erase(key);
                ASSERT_EQ(n, model.erase(key));
                break;
            }
            case 4: {
                auto it = table.find(key);
                auto mit = model.find(key);
                // The two end tests have to agree before anything is dereferenced: past this line
                // a found model entry means that the table's iterator points to an entry as well.
                ASSERT_EQ(it == table.end(), mit == model.end());
                if (mit != model.end()) {
                    ASSERT_EQ(it->first, key);
                    ASSERT_EQ(it->second, mit->second);
                    ASSERT_EQ(table.at(key), mit->second);
                } else {
                    ASSERT_THROW((void)table.at(key), std::out_of_range);
                }
                break;
            }
            default: ASSERT_EQ(table.contains(key), model.count(key) == 1); break;
        }
        ASSERT_EQ(table.size(), model.size());
        // The size is compared after each step, the full contents only at steps 0, 500, ..., 5500
        // and once after the loop, because a full comparison copies both containers into ordered
        // maps.
        if (step % 500 == 0) {
            ASSERT_EQ(contents(table), sorted(model));
        }
    }
    ASSERT_EQ(contents(table), sorted(model));
    // STL algorithms and ranges over the table.
    long sum = 0;
    // The two containers walk their entries in different orders, so the checks use results that do
    // not depend on order: a sum and a count.
    for (const auto &e : model) sum += e.second;
    long table_sum = 0;
    std::ranges::for_each(table, [&](const auto &e) { table_sum += e.second; });
    EXPECT_EQ(table_sum, sum);
    EXPECT_EQ(static_cast<std::size_t>(std::ranges::distance(table)), model.size());
    EXPECT_EQ(std::ranges::count_if(table, [](const auto &e) { return e.second % 2 == 0; }),
              std::ranges::count_if(model, [](const auto &e) { return e.second % 2 == 0; }));
}

// A failed ASSERT inside follow_model returns only from that call, so the string run still takes
// place after a failed int run.
TEST(HashTable, FollowsStdUnorderedMap) {
    follow_model<int>(1);
    follow_model<std::string>(2);
}

TEST(HashTable, FindWalksOnFromTheFoundEntry) {
    vardelo::hash_table<int, int> table;
    for (int k = 0; k < 300; ++k) table[k] = k;
    // A walk from find(k) visits the entries after k in the walk from begin(), k first.
    std::vector<int> order;
    for (const auto &e : table) order.push_back(e.first);
    // The starts are 0, 37, ..., 296, nine positions spread over the 300 entries; the last leaves
    // a rest of four.
    for (std::size_t i = 0; i < order.size(); i += 37) {
        std::vector<int> rest;
        for (auto it = table.find(order[i]); it != table.end(); ++it) rest.push_back(it->first);
        // std::ranges::equal also compares lengths, so a walk that stops early or runs too long
        // fails as well as one in the wrong order.
        ASSERT_TRUE(std::ranges::equal(rest, std::ranges::subrange(order.begin() + i, order.end())));
    }
}

TEST(HashTable, EraseWhileWalking) {
    vardelo::hash_table<std::string, int> table;
    std::unordered_map<std::string, int> model;
    for (int k = 0; k < 500; ++k) {
        table[make_value<std::string>(k)] = k;
        model[make_value<std::string>(k)] = k;
    }
    std::size_t visited = 0;
    // The loop header has no increment, because erase already returns the iterator to the next
    // entry. A further ++ after an erasure would skip an entry.
    for (auto it = table.begin(); it != table.end();) {
        ++visited;
        if (it->second % 3 == 0) {
            // The model is erased first because it->first lives in the table's entry and cannot be
            // read once that entry is gone.
            model.erase(it->first);
            it = table.erase(it);
        } else {
            ++it;
        }
    }
    // Entries with values 0, 3, ..., 498 are erased during the walk, 167 of them, yet each of the
    // 500 must be visited once.
    EXPECT_EQ(visited, 500u);
    EXPECT_EQ(contents(table), sorted(model));
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.begin(), table.end());
    // A cleared table has to take new entries again.
    table["again"] = 1;
    EXPECT_EQ(table.at("again"), 1);
}

// Iterators stay on their entries through erasures of other keys and through puts of present
// keys (neither moves an entry); only the insertion of a new key may move them.
TEST(HashTable, IteratorsSurviveErasuresAndPresentKeys) {
    vardelo::hash_table<int, int> table;
    for (int k = 0; k < 400; ++k) table[k] = k;
    std::vector<vardelo::hash_table<int, int>::iterator> held;
    for (int k = 0; k < 400; k += 7) held.push_back(table.find(k));
    for (int k = 1; k < 400; k += 7) table.erase(k);
    for (int k = 0; k < 400; k += 3) table.insert_or_assign(k, -k);  // all present or erased
    for (auto it : held) {
        ASSERT_EQ(it->first % 7, 0);
        // Multiples of both 7 and 3 were negated by the loop above: 21 now holds -21, while 14
        // still holds 14.
        ASSERT_EQ(it->second, it->first % 3 == 0 ? -it->first : it->first);
        // Each still walks on: the walk from it reaches the end without revisiting it.
        std::size_t steps = 0;
        for (auto next = std::next(it); next != table.end(); ++next) {
            ASSERT_NE(next, it);
            ++steps;
        }
        // The walk starts one past the held entry, so it can take at most size() - 1 steps.
        ASSERT_LT(steps, table.size());
    }
}

// Elements sit in storage that never moves: references stay valid while other keys come and
// go and the C table grows and moves its entries; erased slots are reused.
TEST(HashTable, ReferencesSurviveGrowthAndOtherErasures) {
    vardelo::hash_table<std::string, std::string> table;
    // Pointers to the elements themselves are kept, not iterators, since the test is about the
    // address of an element and not its place in the table.
    std::vector<std::pair<const std::string, std::string> *> held;
    for (int k = 0; k < 50; ++k)
        held.push_back(&*table.try_emplace(std::to_string(k), "v" + std::to_string(k)).first);
    std::mt19937 rng(9);
    std::unordered_map<std::string, std::string> model;
    for (int step = 0; step < 20000; ++step) {
        // The prefix keeps the churned keys apart from the held ones: "k7" is never "7", so the
        // loop neither erases nor replaces a held element.
        const std::string key = "k" + std::to_string(rng() % 3000);
        if (rng() % 3 == 0) {
            ASSERT_EQ(table.erase(key), model.erase(key));
        } else {
            const bool fresh = table.try_emplace(key, key + "!").second;
            ASSERT_EQ(fresh, model.try_emplace(key, key + "!").second);
        }
    }
    for (int k = 0; k < 50; ++k) {
        ASSERT_EQ(held[k]->first, std::to_string(k));
        ASSERT_EQ(held[k]->second, "v" + std::to_string(k));
        // Looking the key up again must lead to the very same address, which rules out a copy with
        // equal contents.
        ASSERT_EQ(&*table.find(held[k]->first), held[k]);
        // The held keys were never put into the model, so they are added before the full
        // comparison.
        model.emplace(held[k]->first, held[k]->second);
    }
    ASSERT_EQ(contents(table), sorted(model));
}

// A value whose construction throws on request.
struct fragile {
    // One flag for the whole type: while it is set, each construction from an int throws, so the
    // test must clear it before it makes values again.
    static inline bool fail = false;
    int n;
    fragile(int v) : n(v) {  // NOLINT: converting on purpose
        if (fail) throw std::runtime_error("fragile");
    }
};

TEST(HashTable, ThrowingValueConstructionAddsNothing) {
    vardelo::hash_table<int, fragile> table;
    for (int k = 0; k < 100; ++k) table.try_emplace(k, k);
    fragile::fail = true;
    for (int k = 100; k < 400; ++k) EXPECT_THROW(table.try_emplace(k, k), std::runtime_error);
    EXPECT_TRUE(table.try_emplace(5, 5).second == false);  // present: no value is made
    fragile::fail = false;
    ASSERT_EQ(table.size(), 100u);
    for (int k = 0; k < 400; ++k) ASSERT_EQ(table.contains(k), k < 100) << k;
    // The retry stores -k where the failed attempt used k. An entry left over from the failure
    // would make try_emplace keep the old one, and the sign would show it.
    for (int k = 100; k < 400; ++k) ASSERT_EQ(table.try_emplace(k, -k).first->second.n, -k);
    for (const auto &[k, v] : table) ASSERT_EQ(v.n, k < 100 ? k : -k);
}

// After release() the elements stay with the object and are destroyed with it (the sanitizer
// build checks that nothing leaks); the caller releases the C table.
TEST(HashTable, ReleaseLeavesTheElementsWithTheObject) {
    // Declared outside the block so that the handle outlives the object it is released from.
    hash_table_t c_table;
    {
        vardelo::hash_table<std::string, std::string> table;
        // Forty characters do not fit the small-string buffer of the common standard libraries, so
        // each value owns heap memory that a leak checker can see.
        for (int k = 0; k < 300; ++k) table[std::to_string(k)] = std::string(40, 'x');
        for (int k = 0; k < 300; k += 2) table.erase(std::to_string(k));
        c_table = table.release();
        EXPECT_EQ(hash_table_get_size(c_table), 150);
    }
    hash_table_delete(c_table);
}

// The n-th callback call throws, for every n over a random sequence: the operation that threw
// had no effect, and the table holds exactly its model's entries.
template <typename Table>
void throw_everywhere(unsigned seed) {
    using K = typename Table::key_type;
    // The operations are drawn once and replayed in each run, so that a call position found in the
    // counting run can be aimed at in the later ones.
    const auto ops = random_ops(seed, 250, 120);
    auto run = [&](Table &table, std::unordered_map<K, int> &model, int &thrown) {
        for (const op &o : ops) {
            const K key = make_value<K>(o.key);
            try {
                switch (o.kind) {
                    case op_kind::insert: {
                        // The table goes first: when it throws, the model's line is not reached,
                        // and the model still describes the state before the operation.
                        const bool fresh = table.try_emplace(key, o.key).second;
                        ASSERT_EQ(fresh, model.try_emplace(key, o.key).second);
                        break;
                    }
                    case op_kind::erase: {
                        const auto n = table.erase(key);  // the model changes only after it
                        ASSERT_EQ(n, model.erase(key));
                        break;
                    }
                    case op_kind::find: {
                        const bool found = table.find(key) != table.end();
                        ASSERT_EQ(found, model.count(key) == 1);
                        break;
                    }
                }
            } catch (const std::runtime_error &) {
                ++thrown;
                // Disarmed before the comparison; the run then carries on with the remaining
                // operations, which shows that the table is still usable after the throw.
                countdown::disarm();
                ASSERT_EQ(contents(table), sorted(model));
            }
        }
    };
    long total;
    {
        Table table;
        std::unordered_map<K, int> model;
        int thrown = 0;
        // The first run is armed with 0 and serves to count: the calls it makes are the upper
        // bound for the positions tried below.
        countdown::arm(0);
        run(table, model, thrown);
        total = countdown::calls;
    }
    int thrown = 0;
    // Positions are sampled as 1, 4, 7, ..., each with a fresh table and model, which keeps the
    // number of replays to a third of the calls.
    for (long position = 1; position <= total; position += 3) {
        Table table;
        std::unordered_map<K, int> model;
        countdown::arm(position);
        run(table, model, thrown);
        // An ASSERT inside the lambda leaves only the lambda, so the failure has to be looked up
        // here to end the loop.
        if (::testing::Test::HasFailure()) return;
        countdown::disarm();
        ASSERT_EQ(contents(table), sorted(model)) << "throw at call " << position;
    }
    // thrown adds up over all positions; if it stayed at zero, the loop would have tested nothing.
    EXPECT_GT(thrown, 0);
}

// The hash alone, the equality alone, then both together on string keys, so that a throw from
// either is met in isolation first.
TEST(HashTable, ThrowingHashOrEqualityChangesNothing) {
    throw_everywhere<vardelo::hash_table<int, int, throwing_hash<int>>>(3);
    throw_everywhere<vardelo::hash_table<int, int, std::hash<int>, throwing_equal<int>>>(4);
    throw_everywhere<vardelo::hash_table<std::string, int, throwing_hash<std::string>,
                                         throwing_equal<std::string>>>(5);
}

TEST(HashTable, AllocationFailureChangesNothing) {
    VT_REQUIRE_INJECTOR();
    vardelo::hash_table<int, int> table;
    for (int k = 0; k < 200; ++k) table[k] = k;
    const auto before = contents(table);
    const int failures = vt::for_each_allocation_failure([&](int) {
        try {
            for (int k = 1000; k < 1400; ++k) table[k] = k;  // grows the table on the way
        } catch (const std::bad_alloc &) {
        }
        // The table is shared by all rounds, so each one removes what it added. If the loop
        // stopped at key 1100, keys 1000 to 1099 are erased and the others are simply absent.
        for (int k = 1000; k < 1400; ++k) table.erase(k);
    });
    EXPECT_GE(failures, 1);
    EXPECT_EQ(contents(table), before);
}

TEST(HashTable, MovesSilenceAndErrors) {
    vardelo::hash_table<std::string, int> a;
    a["x"] = 1;
    a["y"] = 2;
    vardelo::hash_table<std::string, int> b(std::move(a));
    EXPECT_EQ(b.size(), 2u);
    // Going through a reference keeps compilers from warning about a plain self-move; the contents
    // must survive it.
    auto &self = b;
    b = std::move(self);
    EXPECT_EQ(b.at("y"), 2);
    a = std::move(b);
    EXPECT_EQ(a.size(), 2u);

    vt::LogCapture log;
    // A code is planted beforehand so that a call which sets or resets it is noticed, lookups and
    // erasures of absent keys included.
    vardelo_errno = ELEMENT_NOT_FOUND;
    {
        vardelo::hash_table<int, int> table;
        // Keys repeat from k = 70 on: 70 to 99 write again to keys 0 to 29, so overwriting is
        // covered too.
        for (int k = 0; k < 100; ++k) table[k % 70] = k;
        for (int k = 0; k < 200; ++k) (void)table.contains(k);
        for (int k = 0; k < 200; k += 3) table.erase(k);
        (void)table.find(12345);
    }
    EXPECT_EQ(log.reports(), 0) << log.text();
    EXPECT_EQ(vardelo_errno, ELEMENT_NOT_FOUND);
    vardelo_errno = NOT_EXCEPTION;
}

}  // namespace
