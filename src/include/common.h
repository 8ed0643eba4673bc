/* vardelo core runtime: error codes, the global error variable, the logger, the memory
 * wrappers and the handler stack shared by the traversals of the red-black tree.
 *
 * Every other vardelo header includes this one. */
#ifndef VARDELO_COMMON_H
#define VARDELO_COMMON_H

#include <stdint.h>

#if defined(_WIN32)
#define VARDELO_API __declspec(dllexport)
#elif defined(__GNUC__)
#define VARDELO_API __attribute__((visibility("default")))
#else
#define VARDELO_API
#endif

#if defined(__GNUC__)
#define VARDELO_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define VARDELO_PRINTF(fmt, args)
#endif

/* Storage class of the library's per-thread variables. GCC's and clang's __thread is accepted
 * by C99 and C++ alike (also under -pedantic) and, unlike C++'s thread_local, promises
 * constant initialisation, so C++ code reads the variable directly instead of calling a TLS
 * wrapper function first. */
#if defined(__GNUC__)
#define VARDELO_THREAD_LOCAL __thread
#elif defined(__cplusplus)
#define VARDELO_THREAD_LOCAL thread_local
#else
#define VARDELO_THREAD_LOCAL _Thread_local
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Codes stored in vardelo_errno. The values are part of the interface. */
enum {
    NOT_EXCEPTION = 0,
    MEMORY_ALLOCATION = 1,
    NULL_POINTER = 2,
    INVALID_INPUT = 3,
    FULL = 4,
    EMPTY = 5,
    ELEMENT_NOT_FOUND = 6
};

/* Callback shapes shared by every container. `context` is handed back untouched. */
typedef int32_t (*vardelo_compare_fn)(void *x, void *y, void *context);
typedef void (*vardelo_key_handler_fn)(void *key, void *context);
typedef void (*vardelo_level_handler_fn)(void *key, int32_t level, void *context);

/* The code of the last failure the calling thread met in the library; one per thread, as the
 * C library's errno is. Never cleared by a successful call: set it to NOT_EXCEPTION before a
 * call to learn whether that call failed. */
VARDELO_API extern VARDELO_THREAD_LOCAL int32_t vardelo_errno;

/* Handle to the calling thread's stack of traversal handlers (a stack_t, see stack.h); null
 * until vardelo_init, called in that thread, creates it. */
VARDELO_API extern VARDELO_THREAD_LOCAL struct _stack_t *user_handling_functionss;

/* Memory wrappers: every block the library owns comes from and goes back through these.
 * _new and _realloc store MEMORY_ALLOCATION (without a log line) and return null when the
 * block cannot be had; a negative size cannot be had. A failed _realloc leaves the old block
 * valid. _delete refuses a null address with NULL_POINTER. */
VARDELO_API void *_new(int32_t size);
VARDELO_API void *_realloc(void *old_addr, int32_t size);
VARDELO_API void _delete(void *memory_address);

/* The next value of the platform's pseudo-random generator; the library never seeds it. Safe
 * to call from several threads at once: the draws are serialised. */
VARDELO_API int32_t _rand(void);

/* Orders two pointers by address; `context` is unused. */
VARDELO_API int32_t compare_pointers(void *x, void *y, void *context);

/* Writes a formatted message to standard error, with no prefix and no flush. */
VARDELO_API void report_error(const char *_format, ...) VARDELO_PRINTF(1, 2);

/* The logger. _vardelo_init attaches a stream (a FILE *), greeting it with
 * "[logger] initializing logger (%p)\n"; _vardelo_logger writes "[logger] " and the message and
 * flushes; _vardelo_destroy says goodbye, closes the stream unless it is standard output, and
 * detaches it. One stream serves every thread; each message reaches it whole, never
 * interleaved with another thread's. */
VARDELO_API void _vardelo_init(void *output_stream);
VARDELO_API void _vardelo_logger(const char *_format, ...) VARDELO_PRINTF(1, 2);
VARDELO_API void _vardelo_destroy(void);

/* Do-nothing counterparts of the three logger operations, for callers that swap loggers. */
VARDELO_API void _empty_init(void *output_stream);
VARDELO_API void _empty_logger(const char *_format, ...) VARDELO_PRINTF(1, 2);
VARDELO_API void _empty_destroy(void);

/* Create (capacity 64) and delete the calling thread's handler stack user_handling_functionss.
 * A thread that called vardelo_init calls vardelo_finish before it ends. */
VARDELO_API void vardelo_init(void);
VARDELO_API void vardelo_finish(void);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_COMMON_H */
