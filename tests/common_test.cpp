// The core runtime: reports, the logger, the memory wrappers and the handler stack.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <vardelo/common.h>
#include <vardelo/stack.h>
#include <vardelo/vector.h>

#include "support.h"

namespace {

using vt::LogCapture;

TEST(Report, WithoutStreamStoresCodeAndWritesNothing) {
    // The refused call answers -1 and stores its code even though the test attaches no log of its
    // own.
    EXPECT_EQ(vt::errno_after([] { EXPECT_EQ(vector_get_size(nullptr), -1); }), NULL_POINTER);
}

TEST(Report, NamesTheModuleSourceAndTheCheckLine) {
    LogCapture log;
    vector_get_size(nullptr);
    const auto lines = log.lines();
    // Must hold before lines[0] is read; a second line would also mean that one failed check
    // reported twice.
    ASSERT_EQ(lines.size(), 1u);
    int line = 0;
    // Reads the number out of the report, because it moves whenever the library's source is
    // edited. The scan counts as successful once the number is converted, without looking at what
    // follows, so the whole line is rebuilt and compared afterwards.
    ASSERT_EQ(std::sscanf(lines[0].c_str(),
                          "[logger] assertion failed on (file, line) (src/vector, %d)", &line),
              1)
        << lines[0];
    EXPECT_GT(line, 0);
    EXPECT_EQ(lines[0], "[logger] assertion failed on (file, line) (src/vector, " +
                            std::to_string(line) + ")");
}

TEST(Report, DistinctChecksReportDistinctLines) {
    LogCapture log;
    // Three different refusals of one function: a null vector, a negative size, and a size of 3 in
    // a vector made for 2. All come from the same module, so only the line number can tell the
    // reports apart.
    vector_set_size(nullptr, 0);
    vector_t v = vector_new(2);
    vector_set_size(v, -1);
    vector_set_size(v, 3);
    vector_delete(v);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0], lines[1]);
    EXPECT_NE(lines[1], lines[2]);
}

TEST(Report, SuccessDoesNotClearTheCode) {
    vardelo_errno = NOT_EXCEPTION;
    // A size of 0 is refused and stores INVALID_INPUT. The valid calls after it must leave that
    // code alone, so a caller who wants to judge one call has to reset the code first.
    vector_new(0);
    vector_t v = vector_new(1);
    vector_push_back(v, vt::K(1));
    EXPECT_EQ(vardelo_errno, INVALID_INPUT);
    vector_delete(v);
}

TEST(Logger, GreetsWithTheStreamAddressBeforeAnythingElse) {
    char *buffer = nullptr;
    size_t length = 0;
    FILE *stream = open_memstream(&buffer, &length);
    _vardelo_init(stream);
    _vardelo_logger("hello %d\n", 7);
    char expected[128];
    // The greeting contains the stream's address, so the expected text can only be put together at
    // run time.
    std::snprintf(expected, sizeof expected,
                  "[logger] initializing logger (%p)\n[logger] hello 7\n",
                  static_cast<void *>(stream));
    EXPECT_EQ(std::string(buffer, length), expected);
    _vardelo_destroy();  // closes the stream
    EXPECT_EQ(std::string(buffer, length), std::string(expected) + "[logger] destroying logger\n");
    // The buffer of open_memstream outlives its stream and belongs to the caller. It may be read
    // and freed only after the stream is closed, which _vardelo_destroy has done.
    free(buffer);
}

TEST(Logger, FlushesEveryMessage) {
    char *buffer = nullptr;
    size_t length = 0;
    FILE *stream = open_memstream(&buffer, &length);
    _vardelo_init(stream);
    _vardelo_logger("one\n");
    // open_memstream updates buffer and length only on a flush: the logger made one.
    EXPECT_NE(std::string(buffer, length).find("[logger] one\n"), std::string::npos);
    _vardelo_destroy();
    free(buffer);
}

TEST(Logger, DestroyLeavesStandardOutputOpen) {
    testing::internal::CaptureStdout();
    _vardelo_init(stdout);
    _vardelo_logger("to stdout\n");
    // Detaches the logger but must not close stdout: the next message has to vanish, while the
    // plain write after it still has to arrive.
    _vardelo_destroy();
    _vardelo_logger("after\n");
    std::fputs("still open\n", stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[logger] to stdout\n[logger] destroying logger\n"), std::string::npos);
    EXPECT_EQ(out.find("after"), std::string::npos);
    EXPECT_NE(out.find("still open\n"), std::string::npos);
}

TEST(Logger, DestroyWithoutStreamStoresNullPointer) {
    { LogCapture log; }  // attached and destroyed once
    EXPECT_EQ(vt::errno_after([] { _vardelo_destroy(); }), NULL_POINTER);
    _vardelo_logger("nothing is attached\n");  // writes nowhere, does not crash
}

TEST(Logger, InitWithNullStreamIsRefusedAndKeepsTheCurrentStream) {
    LogCapture log;
    // The refusal is reported through the stream that was already attached, which shows together
    // with the next message that the failed call replaced nothing.
    EXPECT_EQ(vt::errno_after([] { _vardelo_init(nullptr); }), NULL_POINTER);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/common"});
    _vardelo_logger("still here\n");
    EXPECT_EQ(log.traces(), std::vector<std::string>{"[logger] still here"});
}

// A null format would be handed to the C library's formatter: both writers refuse it.
TEST(Logger, NullFormatsAreRefused) {
    // Called once with no capture and again with one: the code is stored both times, but only the
    // second refusal can appear in the log checked at the end.
    EXPECT_EQ(vt::errno_after([] { _vardelo_logger(nullptr); }), NULL_POINTER);
    LogCapture log;
    EXPECT_EQ(vt::errno_after([] { _vardelo_logger(nullptr); }), NULL_POINTER);
    vt::StderrCapture err;
    EXPECT_EQ(vt::errno_after([] { report_error(nullptr); }), NULL_POINTER);
    // report_error writes to standard error, yet its own refusal goes to the logger, so nothing
    // may appear here.
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(log.report_modules(), (std::vector<std::string>{"src/common", "src/common"}));
}

TEST(Logger, ReplacingAStreamDoesNotCloseTheOldOne) {
    char *b1 = nullptr, *b2 = nullptr;
    size_t l1 = 0, l2 = 0;
    FILE *first = open_memstream(&b1, &l1);
    FILE *second = open_memstream(&b2, &l2);
    _vardelo_init(first);
    // Takes over from the first stream without closing it. That stream stays the caller's to
    // close, and the destroy call below ends only the second one.
    _vardelo_init(second);
    _vardelo_logger("x\n");
    EXPECT_EQ(std::fputs("first still open\n", first) >= 0, true);
    // The buffer and length of a memory stream are brought up to date by a flush, so this has to
    // come before b1 is read.
    std::fflush(first);
    EXPECT_EQ(std::string(b1, l1).find("[logger] x"), std::string::npos);
    EXPECT_NE(std::string(b2, l2).find("[logger] x\n"), std::string::npos);
    _vardelo_destroy();
    std::fclose(first);
    free(b1);
    free(b2);
}

TEST(Logger, EmptyCounterpartsDoNothing) {
    LogCapture log;
    _empty_init(stdout);
    _empty_logger("nothing %d\n", 1);
    _empty_destroy();
    EXPECT_EQ(log.text(), "");
}

TEST(ReportError, WritesToStandardErrorWithoutPrefix) {
    vt::StderrCapture err;
    report_error("inconsistent %s %d\n", "list", 3);
    EXPECT_EQ(err.text(), "inconsistent list 3\n");
}

TEST(Memory, NewReallocDelete) {
    auto *p = static_cast<char *>(_new(16));
    ASSERT_NE(p, nullptr);
    std::memset(p, 'a', 16);
    p = static_cast<char *>(_realloc(p, 64));
    ASSERT_NE(p, nullptr);
    // Index 15 is the last byte of the old block, so finding it intact shows that the contents
    // moved along when the block grew to 64.
    EXPECT_EQ(p[15], 'a');
    _delete(p);
}

TEST(Memory, ImpossibleSizesFailSilently) {
    LogCapture log;
    // A negative size counts as a failed allocation and not as bad input: it stores
    // MEMORY_ALLOCATION and writes no report.
    EXPECT_EQ(vt::errno_after([] { EXPECT_EQ(_new(-1), nullptr); }), MEMORY_ALLOCATION);
    void *p = _new(8);
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(_realloc(p, -5), nullptr); }), MEMORY_ALLOCATION);
    _delete(p);  // the old block is still the caller's
    EXPECT_EQ(log.text(), "");
}

TEST(Memory, DeleteNullIsRefused) {
    LogCapture log;
    // Unlike free, which accepts null, this wrapper refuses and reports it, so callers have to
    // test the pointer first.
    EXPECT_EQ(vt::errno_after([] { _delete(nullptr); }), NULL_POINTER);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/common"});
}

TEST(Memory, AllocatorFailureStoresMemoryAllocation) {
    VT_REQUIRE_INJECTOR();
    // The failure hits one allocation only, which is why the _new after the check succeeds without
    // disarming and the failure is armed again for _realloc.
    vt::fail_nth_allocation(1);
    EXPECT_EQ(vt::errno_after([] { EXPECT_EQ(_new(8), nullptr); }), MEMORY_ALLOCATION);
    void *p = _new(8);
    ASSERT_NE(p, nullptr);
    vt::fail_nth_allocation(1);
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(_realloc(p, 800), nullptr); }), MEMORY_ALLOCATION);
    vt::fail_nth_allocation(0);
    // The failed _realloc left the old block in place, so p is still owned here and has to be
    // freed.
    _delete(p);
}

TEST(Helpers, ComparePointersOrdersByAddress) {
    // Two elements of one array, because the language defines the order of addresses only within
    // the same object.
    int a[2];
    EXPECT_EQ(compare_pointers(&a[0], &a[0], nullptr), 0);
    EXPECT_LT(compare_pointers(&a[0], &a[1], nullptr), 0);
    EXPECT_GT(compare_pointers(&a[1], &a[0], nullptr), 0);
}

TEST(Helpers, RandFollowsThePlatformGenerator) {
    srand(12345);
    const int32_t first = _rand(), second = _rand();
    // Seeding again replays the sequence, so rand() must give the two numbers _rand drew. Drawing
    // two also shows that each call takes exactly one number.
    srand(12345);
    EXPECT_EQ(rand(), first);
    EXPECT_EQ(rand(), second);
    EXPECT_GE(first, 0);
}

TEST(HandlerStack, InitCreatesOnceAndFinishDeletes) {
    // The handle is global, so the test needs a clean start: a stack left by an earlier test would
    // be kept by the first vardelo_init.
    ASSERT_EQ(user_handling_functionss, nullptr);
    vardelo_init();
    vardelo_stack_t first = user_handling_functionss;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(stack_get_capacity(first), 64);
    EXPECT_EQ(stack_get_capacity_increment(first), 64);
    // Marks the stack, so that the second vardelo_init can be seen to keep its contents, and the
    // one after vardelo_finish to start again with size 0.
    stack_push(first, vt::K(1));
    vardelo_init();
    EXPECT_EQ(user_handling_functionss, first);
    EXPECT_EQ(stack_get_size(first), 1);
    vardelo_finish();
    EXPECT_EQ(user_handling_functionss, nullptr);
    vardelo_finish();  // nothing to delete
    vardelo_init();
    EXPECT_EQ(stack_get_size(user_handling_functionss), 0);
    vardelo_finish();
}

TEST(HandlerStack, InitThatCannotAllocateLeavesTheHandleNull) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    const int failures = vt::for_each_allocation_failure([](int) {
        vardelo_init();
        if (vt::injected_failure_happened()) {
            EXPECT_EQ(user_handling_functionss, nullptr);
        }
        // Needed in every round: it frees a stack that was created and does nothing for a null
        // handle. Without it the next round would find the handle set and allocate nothing.
        vardelo_finish();
    });
    EXPECT_EQ(failures, 3);  // stack record, vector record, slot array
    EXPECT_EQ(vt::library_live_blocks(), before);
}

}  // namespace

namespace {

TEST(TestSupport, LogCapturesNest) {
    vt::LogCapture outer;
    vector_get_size(nullptr);
    {
        vt::LogCapture inner;
        vector_get_size(nullptr);
        stack_get_size(nullptr);
        EXPECT_EQ(inner.report_modules(), (std::vector<std::string>{"src/vector", "src/stack"}));
    }
    vector_get_size(nullptr);
    // One report before the inner capture, two during it and one after: the outer capture also
    // receives what the inner one saw.
    EXPECT_EQ(outer.reports(), 4);
}

}  // namespace

namespace {

// Fails the test when called. The three functions exist only to be offered to the library and
// refused.
void *unused_malloc(size_t) {
    ADD_FAILURE() << "an allocator installed too late was called";
    return nullptr;
}
void *unused_realloc(void *, size_t) {
    ADD_FAILURE() << "an allocator installed too late was called";
    return nullptr;
}
void unused_free(void *) {
    ADD_FAILURE() << "an allocator installed too late was called";
}

TEST(Allocator, IsRefusedOnceTheLibraryHasAllocated) {
    // Has to come first, since the refusal depends on an allocation having been made already.
    vector_t before = vector_new(4);  // the C library's allocator is settled by now
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(vt::errno_after([] {
                  EXPECT_EQ(vardelo_set_allocator(unused_malloc, unused_realloc, unused_free), -1);
              }),
              INVALID_INPUT);
    // Allocating, pushing and freeing after the refusal would reach the unused functions if any of
    // them had been installed, and each of those records a failure.
    vector_t after = vector_new(4);  // still the C library's
    ASSERT_NE(after, nullptr);
    vector_push_back(after, vt::K(1));
    vector_delete(after);
    vector_delete(before);
}

}  // namespace
