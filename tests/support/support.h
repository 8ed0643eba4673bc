// Shared helpers of the test suite: log and standard-error capture, integer keys and their
// comparators, recorders for handler calls, and the allocation-failure injector.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <vardelo/common.h>

namespace vt {

// ----- keys ----------------------------------------------------------------------------------

// Integer keys travel in the pointer itself.
inline void *K(intptr_t value) {
    return reinterpret_cast<void *>(value);
}
inline intptr_t V(const void *key) {
    return reinterpret_cast<intptr_t>(key);
}

// compare(x, y) on integer keys.
int32_t compare_ints(void *x, void *y, void *context);
// The same order, counting its calls in *(long *)context.
int32_t counting_compare_ints(void *x, void *y, void *context);

// Keys that carry a sort value and an identity, for stability checks. Compare by `value` only.
struct Item {
    int value;
    int id;
};
int32_t compare_items(void *x, void *y, void *context);

// ----- handler recorders ---------------------------------------------------------------------

// key_handler that appends each key to the std::vector<void *> given as context.
void record_key(void *key, void *context);
// Level handler that appends (key, level) pairs to the std::vector<std::pair<void *, int>>.
void record_key_level(void *key, int32_t level, void *context);
std::vector<intptr_t> values(const std::vector<void *> &keys);

// ----- log capture ---------------------------------------------------------------------------

// Attaches an in-memory log stream for its lifetime (detaching it again, which closes it).
// Captures nest: an inner capture reads the stream of the outer one from where it started and
// leaves it attached when it ends.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    FILE *stream() const { return stream_; }
    // Everything written since the capture started or was last cleared.
    std::string text() const;
    std::vector<std::string> lines() const;
    // The argument-check reports among the lines, and the module each one names.
    int reports() const;
    std::vector<std::string> report_modules() const;
    // Lines that are not argument-check reports (traces, greetings).
    std::vector<std::string> traces() const;
    void clear();

private:
    LogCapture *outer_ = nullptr;  // the capture that was active when this one began
    LogCapture *owner_ = this;     // the capture that owns the stream
    FILE *stream_ = nullptr;
    char *buffer_ = nullptr;
    size_t length_ = 0;
    size_t start_ = 0;
};

// Redirects file descriptor 2 to a temporary file for its lifetime.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;
    std::string text();

private:
    int saved_fd_ = -1;
    FILE *file_ = nullptr;
};

// Clears vardelo_errno, runs `body`, and returns the code it left.
int errno_after(const std::function<void()> &body);

// Clears vardelo_errno, runs `body` under a fresh log capture, and returns the code it left and
// the number of argument-check reports it wrote.
std::pair<int, int> refusal(const std::function<void()> &body);

// Turns the calling thread's quiet misses on for its lifetime.
struct QuietMissesOn {
    QuietMissesOn() { vardelo_set_quiet_misses(1); }
    ~QuietMissesOn() { vardelo_set_quiet_misses(0); }
};

// ----- golden transcripts ---------------------------------------------------------------------

// Whether `text` equals the golden file tests/golden/<name>.txt. On a difference the failure
// shows a unified diff of the two (the text is left in <name>.actual.txt in the working
// directory); with VT_UPDATE_GOLDEN=1 in the environment the golden file is rewritten instead.
::testing::AssertionResult matches_golden(const std::string &name, const std::string &text);

// ----- allocation-failure injector -------------------------------------------------------------
//
// The test executables define malloc, realloc, calloc and free, so the library's calls reach
// this injector. Only allocations made by the library itself (the caller lies in
// libvardelo.so) are counted and failed. Under AddressSanitizer the sanitizer owns those
// symbols and the injector is unavailable: tests that need it skip with a message.

bool injector_available();
// Fail the n-th library allocation from now on (1-based), once; 0 disarms.
void fail_nth_allocation(long n);
// True when the armed failure has happened since the last fail_nth_allocation.
bool injected_failure_happened();
// Library allocations (malloc, calloc, realloc) since the process started.
long library_allocations();
// Blocks the library holds now.
long library_live_blocks();

// Runs `body` once for every library allocation it makes: the k-th run fails the k-th
// allocation. Stops after the first run in which nothing was failed, and returns how many
// failures were injected. `body` is responsible for checking the outcome of each run.
int for_each_allocation_failure(const std::function<void(int failing)> &body, int limit = 10000);

// ----- address space ---------------------------------------------------------------------------
//
// Large blocks are had wherever memory allows, so a test of a size that cannot be allocated
// caps the process's address space at what it maps now plus `headroom` bytes, for the cap's
// lifetime: a block beyond the headroom then fails as it would on a smaller machine. Not in
// sanitizer builds, whose runtimes reserve the address space up front and stop the process on
// a failed mapping; VT_CAP_ADDRESS_SPACE skips the test there.
class AddressSpaceCap {
public:
    explicit AddressSpaceCap(size_t headroom = size_t{1} << 30);
    ~AddressSpaceCap();
    AddressSpaceCap(const AddressSpaceCap &) = delete;
    AddressSpaceCap &operator=(const AddressSpaceCap &) = delete;
    // True when a cap can be set in this build.
    static bool available();
    bool active() const { return active_; }

private:
    bool active_ = false;
    size_t saved_soft_ = 0;
};

// Bytes of memory the system could give this process now (MemAvailable), 0 when unknown.
size_t available_memory();
// The address-space limit in force (RLIM_INFINITY as SIZE_MAX).
size_t address_space_limit();

}  // namespace vt

// Skip the current test when the injector cannot run in this build.
#define VT_REQUIRE_INJECTOR()                                                            \
    do {                                                                                 \
        if (!::vt::injector_available())                                                 \
            GTEST_SKIP() << "allocation-failure injection runs only in the plain build " \
                            "(the sanitizer owns malloc here)";                          \
    } while (0)

// Caps the address space for the rest of the scope (vt::AddressSpaceCap), or skips the test in a
// build where that cannot be done.
#define VT_CAP_ADDRESS_SPACE(name)                                                      \
    if (!::vt::AddressSpaceCap::available())                                            \
        GTEST_SKIP() << "a capped address space is tried only in the plain build (the " \
                        "sanitizer runtimes reserve it up front)";                      \
    ::vt::AddressSpaceCap name;                                                         \
    ASSERT_TRUE(name.active()) << "could not cap the address space"
