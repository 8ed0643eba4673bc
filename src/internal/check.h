// Argument checks, reports and traces shared by every module.
//
// Each source defines its own path once, exactly as users see it in reports:
//
//     namespace { constexpr const char kModule[] = "src/vector"; }
//
// and then opens every exported function with one VD_REFUSE_IF line per precondition:
//
//     VD_REFUSE_IF(vector == nullptr, NULL_POINTER, -1);
//
// A failed check writes "[logger] assertion failed on (file, line) (<module>, <line>)\n" to the
// attached log stream, stores the code in vardelo_errno and returns the neutral result (leave
// the result out in a function that returns nothing). With no stream attached the report costs
// one branch: nothing is formatted.
#pragma once

#include "common.h"
#include "internal/per_thread.h"

namespace vardelo::detail {

// The attached log stream (a FILE *), null while none is attached; one for the process. Owned
// by src/common.
extern void *log_stream;

// The one-branch test before a report or trace. A plain read, which the compiler folds into
// one compare in the hot loops: callers attach and detach the stream while no other thread
// uses the library, and the logger itself reads the stream again under its lock.
inline bool logging() {
    return log_stream != nullptr;
}

// The calling thread's quiet-misses switch (vardelo_set_quiet_misses). Owned by src/common.
// Initial-exec TLS: read at a fixed offset from the thread pointer, with no call into the
// dynamic loader (__tls_get_addr), so the library keeps needing the C library alone.
extern VD_PER_THREAD bool quiet_misses;

inline bool quiet_misses_on() {
    return quiet_misses;
}

}  // namespace vardelo::detail

#define VD_REPORT_AT(module, code)                                                              \
    do {                                                                                        \
        if (::vardelo::detail::logging())                                                       \
            _vardelo_logger("assertion failed on (file, line) (%s, %d)\n", (module), __LINE__); \
        vardelo_errno = (code);                                                                 \
    } while (0)

// The argument-check report for the current source's kModule.
#define VD_REPORT(code) VD_REPORT_AT(kModule, code)

// A report that a successful call writes as part of its work: a search that finds nothing, the
// reading of an absent node's colour, an empty child link met by a release. Written as
// VD_REPORT, unless the calling thread has turned quiet misses on: then nothing is written and
// no code stored. Real refusals never use it.
#define VD_REPORT_MISS(code)                                        \
    do {                                                            \
        if (!::vardelo::detail::quiet_misses_on()) VD_REPORT(code); \
    } while (0)

// Refuse the call when `cond` holds: report `code` and return the (optional) neutral result.
#define VD_REFUSE_IF(cond, code, ...) \
    do {                              \
        if (cond) {                   \
            VD_REPORT(code);          \
            return __VA_ARGS__;       \
        }                             \
    } while (0)

// Store a code without a report line, then return.
#define VD_REFUSE_SILENTLY_IF(cond, code, ...) \
    do {                                       \
        if (cond) {                            \
            vardelo_errno = (code);            \
            return __VA_ARGS__;                \
        }                                      \
    } while (0)

// A trace line: the arguments are evaluated and formatted only when a stream is attached.
#define VD_TRACE(...)                                                   \
    do {                                                                \
        if (::vardelo::detail::logging()) _vardelo_logger(__VA_ARGS__); \
    } while (0)
