// Runs the generated hostile-argument cases of one public header, each with and without a log
// stream, each in a child process of its own with a time limit: no case may crash, trip a
// sanitizer or hang. The child marks the case under way in shared memory, so the runner knows
// which case a dead child was running (kCasesPerChild can batch cases for speed).
//
// Usage: hostile_argument_sweep HEADER [EXPECTED_FAILURES]. The expectation file lists
// functions known to fail, one "function: reason" or "function [tag]: reason" per line; their
// failures are reported but do not fail the run.
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <vardelo/common.h>

#include "sweep.h"

#if defined(VARDELO_SANITIZED_BUILD)
// Under the sanitizers an allocation the address space cannot take returns null, as it would
// from the C library, instead of stopping the process.
extern "C" const char *__asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=3072:detect_leaks=0";
}
// The same for ThreadSanitizer: sizes are size_t inside the library, so a vector of INT32_MAX
// slots is asked of the allocator, which must refuse it rather than take 16 GiB.
extern "C" const char *__tsan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=3072";
}
#endif

namespace {

constexpr unsigned kSecondsPerCase = 20;
// Every case runs in a child of its own, so that no case sees what an earlier one left behind.
constexpr int kCasesPerChild = 1;

struct Progress {
    volatile int current;  // index of the case under way
};

// Runs cases[first .. first + kCasesPerChild) in this (child) process; never returns.
[[noreturn]] void run_cases(const sweep::Case *cases, int first, bool log, Progress *progress) {
#if !defined(VARDELO_SANITIZED_BUILD)
    // Sizes that would take gigabytes must fail cleanly, not exhaust the machine.
    const rlimit limit{size_t{3} << 30, size_t{3} << 30};
    setrlimit(RLIMIT_AS, &limit);
#endif
    // Report lines and traces of the sweep are of no interest; standard error keeps the
    // sanitizers' reports.
    if (freopen("/dev/null", "w", stdout) == nullptr) _exit(3);
    for (int i = first; cases[i].function != nullptr && i < first + kCasesPerChild; ++i) {
        progress->current = i;
        if (log) {
            // A fresh in-memory stream per case: a case may detach and close the one before.
            char *buffer = nullptr;
            size_t length = 0;
            FILE *stream = open_memstream(&buffer, &length);
            if (stream != nullptr) _vardelo_init(stream);
        }
        alarm(kSecondsPerCase);
        cases[i].run();
        alarm(0);
    }
    progress->current = -1;
#if defined(VARDELO_COVERAGE_BUILD)
    exit(0);  // runs the exit handlers that write the library's coverage counters
#else
    _exit(0);
#endif
}

// An expectation names a function, or a function and a bracketed kind of case ("name
// [aliased]"), which then matches only cases whose description carries that tag.
bool known_failure(const std::map<std::string, std::string> &expected, const sweep::Case &c) {
    for (const auto &[key, reason] : expected) {
        const auto space = key.find(' ');
        if (key.substr(0, space) != c.function) continue;
        if (space == std::string::npos) return true;
        const std::string tag = key.substr(space + 1);
        if (std::string(c.description).find(tag.substr(0, tag.size() - 1)) != std::string::npos)
            return true;
    }
    return false;
}

std::string outcome(int status) {
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        return sig == SIGALRM ? std::string("no return within the time limit")
                              : std::string("killed by signal ") + strsignal(sig);
    }
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s HEADER [EXPECTED_FAILURES]\n", argv[0]);
        return 2;
    }
    const sweep::Case *cases = nullptr;
    for (const sweep::Header *h = sweep::headers; h->name != nullptr; ++h)
        if (strcmp(h->name, argv[1]) == 0) cases = h->cases;
    if (cases == nullptr) {
        fprintf(stderr, "no cases for header %s\n", argv[1]);
        return 2;
    }
    std::map<std::string, std::string> expected;
    if (argc > 2) {
        std::ifstream in(argv[2]);
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            const auto colon = line.find(':');
            expected[line.substr(0, colon)] =
                colon == std::string::npos ? "" : line.substr(colon + 1);
        }
    }
    auto *progress = static_cast<Progress *>(
        mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    int count = 0;
    while (cases[count].function != nullptr) ++count;

    int failures = 0, known = 0;
    std::set<std::string> failed_functions;
    for (bool log : {false, true}) {
        int first = 0;
        while (first < count) {
            progress->current = -1;
            fflush(nullptr);
            const pid_t child = fork();
            if (child == 0) run_cases(cases, first, log, progress);
            int status = 0;
            waitpid(child, &status, 0);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && progress->current == -1) {
                first += kCasesPerChild;
                continue;
            }
            const int at = progress->current < first ? first : progress->current;
            const sweep::Case &c = cases[at];
            failed_functions.insert(c.function);
            const bool is_known = known_failure(expected, c);
            (is_known ? known : failures)++;
            printf("%s %s%s: %s\n", is_known ? "KNOWN FAILURE" : "FAILURE", c.description,
                   log ? " (log attached)" : "", outcome(status).c_str());
            first = at + 1;
        }
    }
    for (const auto &[key, reason] : expected) {
        const std::string function = key.substr(0, key.find(' '));
        if (failed_functions.count(function) == 0) {
            for (int i = 0; i < count; ++i)
                if (function == cases[i].function) {
                    printf("NOTE: %s no longer fails (listed as:%s)\n", key.c_str(),
                           reason.c_str());
                    break;
                }
        }
    }
    printf("%s: %d cases, each with and without a log: %d failures, %d known failures\n", argv[1],
           count, failures, known);
    return failures == 0 ? 0 : 1;
}
