// Drives the singly and the doubly linked list (chosen by the input) with the operations the
// input encodes: pushes, inserts around a node, pops, removals by node and by key, sort,
// reverse, merge and splice with a second list. After every step the list's size, its keys in
// both directions and its begin/end links must match a std::vector model.
#include <algorithm>
#include <vector>

#include <vardelo/doubly_linked_list.h>
#include <vardelo/linked_list.h>

#include "fuzz_support.h"

using namespace fz;

namespace {

// The two lists have the same operations under two prefixes.
#define FZ_LIST_OPS(prefix, List, Node)                                                           \
    struct prefix##_ops {                                                                         \
        using list = List;                                                                        \
        using node = Node;                                                                        \
        static list make() { return prefix##_new(); }                                             \
        static void destroy(list l) { prefix##_delete(l); }                                       \
        static int32_t size(list l) { return prefix##_get_size(l); }                              \
        static node begin(list l) { return prefix##_get_begin(l); }                               \
        static node end(list l) { return prefix##_get_end(l); }                                   \
        static node at(list l, int32_t p) { return prefix##_get_iterator_at(l, p); }              \
        static void *key_at(list l, int32_t p) { return prefix##_get_key_at(l, p); }              \
        static void set_key_at(list l, int32_t p, void *k) { prefix##_set_key_at(l, p, k); }      \
        static int32_t search_it(list l, node n) { return prefix##_search_iterator(l, n); }       \
        static node search_key(list l, void *k) {                                                 \
            return prefix##_search_key(l, k, compare_ints, nullptr);                              \
        }                                                                                         \
        static void push_back(list l, void *k) { prefix##_push_back(l, k); }                      \
        static void push_front(list l, void *k) { prefix##_push_front(l, k); }                    \
        static void insert_before(list l, node n, void *k) { prefix##_insert_before(l, n, k); }   \
        static void insert_after(list l, node n, void *k) { prefix##_insert_after(l, n, k); }     \
        static void pop_front(list l) { prefix##_pop_front(l); }                                  \
        static void pop_back(list l) { prefix##_pop_back(l); }                                    \
        static void remove_it(list l, node n) { prefix##_remove_iterator(l, n, 1); }              \
        static node remove_key(list l, void *k, int32_t f) {                                      \
            return prefix##_remove_key(l, k, compare_ints, nullptr, f);                           \
        }                                                                                         \
        static void iterate(list l, std::vector<intptr_t> *out, int8_t order) {                   \
            prefix##_iterate(l, record, out, order);                                              \
        }                                                                                         \
        static void sort(list l) { prefix##_sort(l, compare_ints, nullptr); }                     \
        static list merge(list a, list b) { return prefix##_merge(a, b, compare_ints, nullptr); } \
        static void splice(list a, list b, node n) { prefix##_spice(a, b, n); }                   \
        static void reverse(list l) { prefix##_reverse(l); }                                      \
    };
// Each expansion makes a struct of static functions, linked_list_ops and doubly_linked_list_ops,
// so the templates below can drive either list through the same names. An operation added to the
// macro must exist under both prefixes. remove_it fixes its last argument at 1, while remove_key
// lets the caller choose.
FZ_LIST_OPS(linked_list, linked_list_t, linked_list_iterator_t)
FZ_LIST_OPS(doubly_linked_list, doubly_linked_list_t, doubly_linked_list_iterator_t)

template <class Ops>
void expect_contents(typename Ops::list l, const std::vector<intptr_t> &model) {
    // Takes the model as the truth and only reads the list, so it can be called on the main list,
    // a side list or a merged one.
    FZ_CHECK(Ops::size(l) == static_cast<int32_t>(model.size()));
    std::vector<intptr_t> forward, backward;
    Ops::iterate(l, &forward, 1);
    FZ_CHECK(forward == model);
    Ops::iterate(l, &backward, -1);
    // The backward walk is turned round before comparing: 3, 2, 1 becomes 1, 2, 3 and must equal
    // the model.
    std::reverse(backward.begin(), backward.end());
    FZ_CHECK(backward == model);
    // Both ends must be null exactly when the list is empty, so a removal that takes the last node
    // has to clear both.
    FZ_CHECK((Ops::begin(l) == nullptr) == model.empty());
    FZ_CHECK((Ops::end(l) == nullptr) == model.empty());
    if (!model.empty()) {
        FZ_CHECK(V(Ops::begin(l)->key) == model.front());
        FZ_CHECK(V(Ops::end(l)->key) == model.back());
        // Catches an operation that moves the end but leaves the new last node linked to another
        // one.
        FZ_CHECK(Ops::end(l)->next == nullptr);
    }
}

// A second list of up to 7 keys, built with push_back; its model in *model.
template <class Ops>
typename Ops::list side_list(Input &in, std::vector<intptr_t> *model, bool sorted) {
    // The caller owns the returned list and must either destroy it or hand it to splice.
    typename Ops::list other = Ops::make();
    const uint32_t n = 1 + in.below(7);
    // Only 16 different keys are possible, which makes duplicates within and across the two lists
    // common.
    for (uint32_t i = 0; i < n; ++i) model->push_back(1 + in.below(16));
    // Sorting happens before the pushes, so the list and its model have the same order.
    if (sorted) std::sort(model->begin(), model->end());
    for (intptr_t k : *model) Ops::push_back(other, K(k));
    return other;
}

// Applies each decoded operation to the list and to the vector, then compares them at the bottom
// of the loop. The number of bytes a step uses varies, since the removal by key, merge and splice
// read more input inside their cases.
template <class Ops>
void run(Input &in) {
    typename Ops::list l = Ops::make();
    std::vector<intptr_t> model;
    while (!in.done()) {
        const uint8_t op = in.byte() % 15;
        // The size before the operation; the pop and sort cases rely on it to tell whether there
        // was anything to work on.
        const int32_t n = static_cast<int32_t>(model.size());
        const intptr_t key = 1 + in.below(16);
        // A position inside the list (or one past the end, which every lookup refuses).
        const int32_t pos = static_cast<int32_t>(in.below(static_cast<uint32_t>(n) + 2)) - 1;
        // With n = 3, pos runs from -1 to 3 and only 0 to 2 are inside. On an empty list both
        // possible values, -1 and 0, are outside.
        const bool inside = pos >= 0 && pos < n;
        switch (op) {
            case 0:
                Ops::push_back(l, K(key));
                model.push_back(key);
                break;
            case 1:
                Ops::push_front(l, K(key));
                model.insert(model.begin(), key);
                break;
            case 2: {  // before a node; a null node means the back
                typename Ops::node it = inside ? Ops::at(l, pos) : nullptr;
                Ops::insert_before(l, it, K(key));
                // Inserting 2 before position 1 of 5, 7, 9 gives 5, 2, 7, 9; from an outside
                // position it gives 5, 7, 9, 2.
                model.insert(inside ? model.begin() + pos : model.end(), key);
                break;
            }
            case 3: {  // after a node; a null node means the front
                typename Ops::node it = inside ? Ops::at(l, pos) : nullptr;
                Ops::insert_after(l, it, K(key));
                // Inserting 2 after position 1 of 5, 7, 9 gives 5, 7, 2, 9; from an outside
                // position it gives 2, 5, 7, 9.
                model.insert(inside ? model.begin() + pos + 1 : model.begin(), key);
                break;
            }
            case 4:
                // Called on an empty list too, where it must change nothing.
                Ops::pop_front(l);
                if (n) model.erase(model.begin());
                break;
            case 5:
                Ops::pop_back(l);
                if (n) model.pop_back();
                break;
            case 6:
                // Removal by node is tried only with a node that is in the list, never with null.
                if (inside) {
                    Ops::remove_it(l, Ops::at(l, pos));
                    model.erase(model.begin() + pos);
                }
                break;
            case 7: {  // by key: handed back when free is 0
                // Used only to tell whether the key was present; the copy found here need not be
                // the one the list removes. It stays valid because the model is not changed until
                // the erase below.
                auto found = std::find(model.begin(), model.end(), key);
                const bool keep = in.flag();
                typename Ops::node node = Ops::remove_key(l, K(key), keep ? 0 : 1);
                if (found == model.end()) {
                    FZ_CHECK(node == nullptr);
                } else if (keep) {
                    FZ_CHECK(node != nullptr && V(node->key) == key);
                    // A node handed back is no longer the list's to release, so it is deleted
                    // here, after its key has been read.
                    _delete(node);
                } else {
                    // Null here means the node was freed, not that nothing was removed; the size
                    // check below confirms that one key went.
                    FZ_CHECK(node == nullptr);
                }
                if (found != model.end() && Ops::search_key(l, K(key)) == nullptr) {
                    // the only copy went
                    FZ_CHECK(std::count(model.begin(), model.end(), key) == 1);
                }
                if (found != model.end()) {
                    // the doubly linked list searches from both ends: find which copy went
                    std::vector<intptr_t> now;
                    Ops::iterate(l, &now, 1);
                    // Exactly one key may go, even when there are duplicates. This also keeps
                    // model[i] below in range, since i can reach at most the model's last index.
                    FZ_CHECK(now.size() + 1 == model.size());
                    // The first difference shows which copy went: for 4, 7, 4 with the last 4
                    // removed, the list holds 4, 7 and i stops at 2. For 4, 4, 7 with the first
                    // removed, i stops at 1, but erasing either 4 leaves the same sequence.
                    size_t i = 0;
                    while (i < now.size() && now[i] == model[i]) ++i;
                    FZ_CHECK(model[i] == key);
                    model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
                }
                break;
            }
            case 8:
                if (n) {
                    Ops::sort(l);
                    // Equal keys look the same here, so this checks the sorted order but not
                    // whether the list's sort is stable.
                    std::stable_sort(model.begin(), model.end());
                }
                break;
            case 9:
                Ops::reverse(l);
                std::reverse(model.begin(), model.end());
                break;
            case 10: {  // merge into a new list; both inputs stay as they are
                std::vector<intptr_t> other_model;
                // The flag is read before side_list runs, so it comes ahead of the side list's
                // bytes in the input. It decides whether the second list is sorted; the main list
                // may be in any order.
                typename Ops::list other = side_list<Ops>(in, &other_model, in.flag());
                typename Ops::list merged = Ops::merge(l, other);
                std::vector<intptr_t> expected;
                size_t a = 0, b = 0;
                // On a tie the key comes from the second list, which shows when an input is
                // unsorted: 3, 1 merged with 3, 9 gives 3, 3, 1, 9, while taking the first list's
                // key on ties would give 3, 1, 3, 9.
                while (a < model.size() && b < other_model.size())
                    expected.push_back(model[a] < other_model[b] ? model[a++] : other_model[b++]);
                while (a < model.size()) expected.push_back(model[a++]);
                while (b < other_model.size()) expected.push_back(other_model[b++]);
                expect_contents<Ops>(merged, expected);
                expect_contents<Ops>(other, other_model);
                // The merged list goes first, while l is still checked after the switch, so the
                // merged list must not share nodes with l.
                Ops::destroy(merged);
                Ops::destroy(other);
                break;
            }
            case 11: {  // splice a non-empty second list after a node (front when null)
                std::vector<intptr_t> other_model;
                typename Ops::list other = side_list<Ops>(in, &other_model, false);
                typename Ops::node it = inside ? Ops::at(l, pos) : nullptr;
                // After this call other is neither read nor destroyed, unlike in the merge case,
                // so splice has to take it over.
                Ops::splice(l, other, it);
                auto where = inside ? model.begin() + pos + 1 : model.begin();
                // Splicing 8, 9 after position 0 of 1, 2, 3 gives 1, 8, 9, 2, 3.
                model.insert(where, other_model.begin(), other_model.end());
                break;
            }
            case 12:
                // An outside position is passed on as well and must leave every key unchanged.
                Ops::set_key_at(l, pos, K(key));
                if (inside) model[static_cast<size_t>(pos)] = key;
                break;
            case 13: {
                void *got = Ops::key_at(l, pos);
                FZ_CHECK(got == (inside ? K(model[static_cast<size_t>(pos)]) : nullptr));
                // The search goes by node, not by key: in 4, 4 the node at position 1 must report
                // 1, although the same key also stands at 0.
                if (inside) FZ_CHECK(Ops::search_it(l, Ops::at(l, pos)) == pos);
                break;
            }
            case 14: {
                typename Ops::node found = Ops::search_key(l, K(key));
                const bool present = std::find(model.begin(), model.end(), key) != model.end();
                FZ_CHECK((found != nullptr) == present);
                // With duplicates any matching node will do, so only its key is compared.
                if (found) FZ_CHECK(V(found->key) == key);
                break;
            }
        }
        expect_contents<Ops>(l, model);
    }
    Ops::destroy(l);
}

}  // namespace

// Bit 0 of the first byte goes to the log and bit 1 picks the list: 2 and 3 run the doubly linked
// one, 0 and 1 the singly linked one. The higher bits have no effect.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in(data, size);
    const uint8_t flags = in.byte();
    Log log(flags & 1);
    if (flags & 2)
        run<doubly_linked_list_ops>(in);
    else
        run<linked_list_ops>(in);
    return 0;
}
