// Log and standard-error capture, keys, comparators and recorders for the test suite.
#include "support.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

namespace vt {

// Compares instead of subtracting: the difference of two intptr_t keys can overflow or not fit in
// the int32_t result.
int32_t compare_ints(void *x, void *y, void * /*context*/) {
    const intptr_t a = V(x), b = V(y);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// `context` must point to a long; it is raised once per comparison and not reset here.
int32_t counting_compare_ints(void *x, void *y, void *context) {
    ++*static_cast<long *>(context);
    return compare_ints(x, y, nullptr);
}

// Only `value` decides, so items {1, 1} and {1, 4} compare equal and their ids show whether a sort
// kept their order.
int32_t compare_items(void *x, void *y, void * /*context*/) {
    const int a = static_cast<Item *>(x)->value, b = static_cast<Item *>(y)->value;
    return a < b ? -1 : (a > b ? 1 : 0);
}

void record_key(void *key, void *context) {
    static_cast<std::vector<void *> *>(context)->push_back(key);
}

void record_key_level(void *key, int32_t level, void *context) {
    static_cast<std::vector<std::pair<void *, int>> *>(context)->emplace_back(key, level);
}

std::vector<intptr_t> values(const std::vector<void *> &keys) {
    std::vector<intptr_t> out;
    out.reserve(keys.size());
    for (void *k : keys) out.push_back(V(k));
    return out;
}

// ----- address space -------------------------------------------------------------------------

namespace {
// The first field of statm is the total mapped size in pages. A failed open or parse gives 0,
// which available() takes as "cannot cap".
size_t mapped_bytes() {
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    unsigned long pages = 0;
    const int read = std::fscanf(statm, "%lu", &pages);
    std::fclose(statm);
    return read == 1 ? pages * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}
}  // namespace

bool AddressSpaceCap::available() {
#if defined(VARDELO_SANITIZED_BUILD)
    return false;
#else
    return mapped_bytes() != 0;
#endif
}

// The cap is what is mapped now plus `headroom`: with 100 MiB mapped and 16 MiB of headroom, the
// soft limit becomes 116 MiB. On any early return before the cap is settled, the destructor has
// nothing to restore.
AddressSpaceCap::AddressSpaceCap(size_t headroom) {
    if (!available()) return;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0) return;
    saved_soft_ = limit.rlim_cur;
    const size_t cap = mapped_bytes() + headroom;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= cap) {
        active_ = true;  // already as tight
        return;
    }
    // Only the soft limit is lowered; the hard limit stays, so the destructor may raise the soft
    // one again without privileges.
    limit.rlim_cur = cap;
    active_ = setrlimit(RLIMIT_AS, &limit) == 0;
}

AddressSpaceCap::~AddressSpaceCap() {
    if (!active_) return;
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = saved_soft_;
    setrlimit(RLIMIT_AS, &limit);
}

size_t available_memory() {
    FILE *info = std::fopen("/proc/meminfo", "r");
    if (info == nullptr) return 0;
    char line[256];
    size_t kib = 0;
    while (std::fgets(line, sizeof line, info) != nullptr) {
        unsigned long value = 0;
        if (std::sscanf(line, "MemAvailable: %lu kB", &value) == 1) {
            kib = value;
            break;
        }
    }
    std::fclose(info);
    return kib * 1024;
}

// Unlimited and unreadable both come back as SIZE_MAX, so a caller cannot tell them apart.
size_t address_space_limit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    return static_cast<size_t>(limit.rlim_cur);
}

// ----- LogCapture ----------------------------------------------------------------------------

namespace {
constexpr const char kReportPrefix[] = "[logger] assertion failed on (file, line) (";

LogCapture *active_capture = nullptr;
}  // namespace

// Captures nest like a stack. An inner one takes over the outer's `owner_` and stream, so at any
// depth the text is read from one buffer, and only `start_` differs between captures.
LogCapture::LogCapture() : outer_(active_capture) {
    active_capture = this;
    if (outer_ != nullptr) {
        owner_ = outer_->owner_;
        stream_ = owner_->stream_;
        clear();
        return;
    }
    stream_ = open_memstream(&buffer_, &length_);
    _vardelo_init(stream_);
    clear();  // the greeting is not part of what a test looks at
}

LogCapture::~LogCapture() {
    active_capture = outer_;
    // An inner capture only hands `active_capture` back; the stream and buffer are still in use by
    // the outer one.
    if (owner_ != this) return;
    _vardelo_destroy();
    free(buffer_);
}

std::string LogCapture::text() const {
    // open_memstream brings the buffer pointer and length up to date only on a flush, and the
    // buffer may move as it grows, so both are read afresh after it.
    fflush(stream_);
    return std::string(owner_->buffer_ + start_, owner_->length_ - start_);
}

std::vector<std::string> LogCapture::lines() const {
    std::vector<std::string> out;
    std::istringstream in(text());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

int LogCapture::reports() const {
    return static_cast<int>(report_modules().size());
}

std::vector<std::string> LogCapture::report_modules() const {
    std::vector<std::string> out;
    for (const std::string &line : lines()) {
        // rfind with position 0 is a starts-with test. The comma is then searched from the end of
        // the prefix, since the prefix holds a comma itself: a line going on with "list, 12)"
        // gives "list".
        if (line.rfind(kReportPrefix, 0) != 0) continue;
        const size_t from = sizeof(kReportPrefix) - 1;
        out.push_back(line.substr(from, line.find(',', from) - from));
    }
    return out;
}

std::vector<std::string> LogCapture::traces() const {
    std::vector<std::string> out;
    for (const std::string &line : lines())
        if (line.rfind(kReportPrefix, 0) != 0) out.push_back(line);
    return out;
}

// Drops no text, only moves this capture's start to the current end; an outer capture still sees
// everything written since its own start.
void LogCapture::clear() {
    fflush(stream_);
    start_ = owner_->length_;
}

// ----- StderrCapture -------------------------------------------------------------------------

StderrCapture::StderrCapture() {
    // Text buffered earlier must leave for the old destination before descriptor 2 is switched.
    fflush(stderr);
    saved_fd_ = dup(2);
    file_ = tmpfile();
    // Redirecting the descriptor, not the stdio stream, also catches writes made directly to
    // descriptor 2.
    dup2(fileno(file_), 2);
}

StderrCapture::~StderrCapture() {
    // Flushed while descriptor 2 still leads to the file, or captured text would spill onto the
    // real stderr.
    fflush(stderr);
    dup2(saved_fd_, 2);
    close(saved_fd_);
    fclose(file_);
}

std::string StderrCapture::text() {
    fflush(stderr);
    std::string out;
    // `file_` and descriptor 2 share one file offset. Reading through to the end puts it back
    // where later stderr output must be appended.
    rewind(file_);
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, file_)) > 0;) out.append(chunk, n);
    return out;
}

int errno_after(const std::function<void()> &body) {
    // Reset first, so that a code left by an earlier call is not taken for one set by `body`.
    vardelo_errno = NOT_EXCEPTION;
    body();
    return vardelo_errno;
}

std::pair<int, int> refusal(const std::function<void()> &body) {
    LogCapture log;
    const int code = errno_after(body);
    return {code, log.reports()};
}

namespace {

std::string golden_path(const std::string &name) {
    // Two path components are cut off: tests/support/support.cpp becomes tests, then
    // tests/golden/<name>.txt. A relative __FILE__ therefore resolves against the working
    // directory.
    std::string here = __FILE__;  // tests/support/support.cpp
    here = here.substr(0, here.rfind('/'));
    return here.substr(0, here.rfind('/')) + "/golden/" + name + ".txt";
}

bool read_file(const std::string &path, std::string &out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

}  // namespace

::testing::AssertionResult matches_golden(const std::string &name, const std::string &text) {
    const std::string golden = golden_path(name);
    // Being set is enough, whatever the value: even VT_UPDATE_GOLDEN=0 rewrites the file and
    // passes.
    if (getenv("VT_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(golden, std::ios::binary) << text;
        return ::testing::AssertionSuccess() << "rewrote " << golden;
    }
    std::string expected;
    if (!read_file(golden, expected))
        return ::testing::AssertionFailure()
               << "no golden file " << golden << " (VT_UPDATE_GOLDEN=1 writes it)";
    if (expected == text) return ::testing::AssertionSuccess();
    const std::string actual = name + ".actual.txt";
    std::ofstream(actual, std::ios::binary) << text;
    std::string diff;
    // The diff is cut at 120 lines to keep the failure message readable. It is only an aid: if
    // popen fails, the mismatch is still reported, with an empty diff.
    const std::string command = "diff -u '" + golden + "' '" + actual + "' | head -n 120";
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char chunk[4096];
        size_t got = 0;
        while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) diff.append(chunk, got);
        pclose(pipe);
    }
    return ::testing::AssertionFailure()
           << "the transcript differs from " << golden << " (the whole text is in " << actual
           << "; VT_UPDATE_GOLDEN=1 rewrites the golden file):\n"
           << diff;
}

}  // namespace vt
