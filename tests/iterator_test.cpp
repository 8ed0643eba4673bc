// List nodes: accessors and their refusals, join and split of both node kinds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <vardelo/iterator.h>

#include "support.h"

namespace {

using vt::K;
using vt::V;

// Runs the accessors through one table, so each entry meets the same two checks: the error code is
// NULL_POINTER and the log holds exactly one report, from src/iterator. Getters must also return
// nullptr, while setters have nothing but the error code and the log to show the refusal.
TEST(Iterator, NullNodesAreRefusedByTheNodeModule) {
    using Call = std::function<void()>;
    const std::vector<Call> calls = {
        [] { EXPECT_EQ(linked_list_iterator_get_key(nullptr), nullptr); },
        [] { EXPECT_EQ(linked_list_iterator_get_next(nullptr), nullptr); },
        [] { linked_list_iterator_set_key(nullptr, K(1)); },
        [] { linked_list_iterator_set_next(nullptr, nullptr); },
        [] { EXPECT_EQ(doubly_linked_list_iterator_get_key(nullptr), nullptr); },
        [] { EXPECT_EQ(doubly_linked_list_iterator_get_next(nullptr), nullptr); },
        [] { EXPECT_EQ(doubly_linked_list_iterator_get_prev(nullptr), nullptr); },
        [] { doubly_linked_list_iterator_set_key(nullptr, K(1)); },
        [] { doubly_linked_list_iterator_set_next(nullptr, nullptr); },
        [] { doubly_linked_list_iterator_set_prev(nullptr, nullptr); },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        // A fresh capture per call keeps the reports apart. Because the whole vector is compared,
        // a second report or one from another module fails the test too.
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(calls[i]), NULL_POINTER) << "call " << i;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/iterator"}) << "call " << i;
    }
}

// Deletion is kept out of the table above because its report names src/common. The exact match
// also shows that the node module adds no report of its own.
TEST(Iterator, DeletingANullNodeIsTheMemoryWrappersRefusal) {
    for (auto remove :
         {std::function<void()>([] { linked_list_iterator_delete(nullptr); }),
          std::function<void()>([] { doubly_linked_list_iterator_delete(nullptr); })}) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(remove), NULL_POINTER);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/common"});
    }
}

TEST(Iterator, SinglyLinkedAccessorsJoinAndSplit) {
    // Built from the back so that `a` can be given `c` as its successor at creation; `b` starts
    // unlinked and is placed between them later.
    linked_list_iterator_t c = linked_list_iterator_new(K(3), nullptr);
    linked_list_iterator_t b = linked_list_iterator_new(K(2), nullptr);
    linked_list_iterator_t a = linked_list_iterator_new(K(1), c);
    EXPECT_EQ(linked_list_iterator_get_next(a), c);
    linked_list_iterator_set_key(a, K(10));
    EXPECT_EQ(V(linked_list_iterator_get_key(a)), 10);

    vt::LogCapture log;
    // The old link a->c is overwritten, giving a->b->c.
    linked_list_iterator_join(a, b, c);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, c);
    linked_list_iterator_join(nullptr, nullptr, nullptr);  // nothing given, nothing done
    linked_list_iterator_split(a, b, c);
    EXPECT_EQ(a->next, nullptr);
    EXPECT_EQ(b->next, nullptr);
    // With no left node, just the link b->c is made. It is what the next call, given no right
    // node, must leave alone.
    linked_list_iterator_join(nullptr, b, c);
    linked_list_iterator_split(nullptr, b, nullptr);  // without `right` middle keeps its link
    EXPECT_EQ(b->next, c);
    EXPECT_EQ(log.reports(), 0);

    // A right node but no middle node has no link to cut: refused, nothing changed.
    linked_list_iterator_join(a, b, nullptr);
    // The preceding join restored a->b, so an unchanged `a->next` proves that the refusal comes
    // before any link is cut. The log was still empty here, hence the single expected entry.
    EXPECT_EQ(vt::errno_after([&] { linked_list_iterator_split(a, nullptr, c); }), NULL_POINTER);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/iterator"});
    // `a` still points to `b` and `b` to `c`, so deletion must release one node without following
    // its link, or the later deletions would hit freed memory.
    for (auto *n : {a, b, c}) linked_list_iterator_delete(n);
}

TEST(Iterator, DoublyLinkedAccessorsJoinAndSpit) {
    doubly_linked_list_iterator_t a = doubly_linked_list_iterator_new(K(1), nullptr, nullptr);
    // The arguments run key, previous, next: `a` comes back from get_prev and nullptr from
    // get_next.
    doubly_linked_list_iterator_t c = doubly_linked_list_iterator_new(K(3), a, nullptr);
    EXPECT_EQ(doubly_linked_list_iterator_get_prev(c), a);
    EXPECT_EQ(doubly_linked_list_iterator_get_next(c), nullptr);
    doubly_linked_list_iterator_t b = doubly_linked_list_iterator_new(K(2), nullptr, nullptr);
    vt::LogCapture log;
    doubly_linked_list_iterator_join(a, b, c);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->prev, a);
    EXPECT_EQ(b->next, c);
    EXPECT_EQ(c->prev, b);
    // Given three nodes, this clears both links of each one, the outer links as well as the two
    // inner pairs.
    doubly_linked_list_iterator_spit(a, b, c);
    for (auto *n : {a, b, c}) {
        EXPECT_EQ(n->next, nullptr);
        EXPECT_EQ(n->prev, nullptr);
    }
    doubly_linked_list_iterator_join(nullptr, b, c);
    EXPECT_EQ(b->prev, nullptr);
    EXPECT_EQ(c->prev, b);
    doubly_linked_list_iterator_spit(nullptr, nullptr, c);
    EXPECT_EQ(c->prev, nullptr);
    EXPECT_EQ(b->next, c);  // only the given nodes change
    doubly_linked_list_iterator_set_key(b, K(20));
    // The setters write one link at a time and accept an order that contradicts the earlier join:
    // b's next becomes `a` and its previous becomes `c`.
    doubly_linked_list_iterator_set_next(b, a);
    doubly_linked_list_iterator_set_prev(b, c);
    EXPECT_EQ(V(doubly_linked_list_iterator_get_key(b)), 20);
    EXPECT_EQ(b->next, a);
    EXPECT_EQ(b->prev, c);
    EXPECT_EQ(log.reports(), 0);
    for (auto *n : {a, b, c}) doubly_linked_list_iterator_delete(n);
}

TEST(Iterator, AllocationFailureIsReportedAsNullPointer) {
    VT_REQUIRE_INJECTOR();
    // Taken before the loop and compared after it, so a block left behind by either failed
    // constructor shows up.
    const long before = vt::library_live_blocks();
    for (int kind = 0; kind < 2; ++kind) {
        vt::LogCapture log;
        // Arms the failure of the next allocation. It has to follow the setup and be switched off
        // with 0 before later code allocates.
        vt::fail_nth_allocation(1);
        void *node = nullptr;
        EXPECT_EQ(vt::errno_after([&] {
                      node = kind == 0
                                 ? static_cast<void *>(linked_list_iterator_new(K(1), nullptr))
                                 : static_cast<void *>(
                                       doubly_linked_list_iterator_new(K(1), nullptr, nullptr));
                  }),
                  NULL_POINTER);
        vt::fail_nth_allocation(0);
        EXPECT_EQ(node, nullptr);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/iterator"});
    }
    EXPECT_EQ(vt::library_live_blocks(), before);
}

}  // namespace
