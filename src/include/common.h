/** vardelo core runtime: error codes, the per-thread error variable, the logger, the memory
 * wrappers and the per-thread handler stack that lets red-black traversals nest.
 *
 * Every other vardelo header includes this one.
 * @file
 */
#ifndef VARDELO_COMMON_H
#define VARDELO_COMMON_H

#include <stddef.h>
#include <stdint.h>

#if defined(VARDELO_STATIC_LIBRARY)
/* Building the static archive: its symbols stay hidden, so that a shared object which links
 * the archive does not re-export the library. */
#define VARDELO_API
#elif defined(_WIN32)
#define VARDELO_API __declspec(dllexport)
#elif defined(__GNUC__)
/**
 * Marks an exported function or variable (default visibility; the library hides everything else).
 */
#define VARDELO_API __attribute__((visibility("default")))
#else
#define VARDELO_API
#endif

#if defined(__GNUC__)
/** Lets the compiler check a printf-style format argument. */
#define VARDELO_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define VARDELO_PRINTF(fmt, args)
#endif

/** Storage class of the library's per-thread variables. GCC's and clang's __thread is accepted
 * by C99 and C++ alike (also under -pedantic) and, unlike C++'s thread_local, promises
 * constant initialisation, so C++ code reads the variable directly instead of calling a TLS
 * wrapper function first. Since: 1.1. */
#if defined(__GNUC__)
#define VARDELO_THREAD_LOCAL __thread
#elif defined(__cplusplus)
#define VARDELO_THREAD_LOCAL thread_local
#else
#define VARDELO_THREAD_LOCAL _Thread_local
#endif

/**
 * @defgroup vardelo_common Core runtime: errors, the log and memory
 * Error codes, the per-thread error variable, the logger, the memory wrappers and the per-thread
 * handler stack that lets red-black traversals nest. Every other header includes this one.
 *
 * Every operation checks its arguments first, one condition at a time. A failed check writes
 * "[logger] assertion failed on (file, line) (src/<module>, <line>)" to the attached log stream,
 * stores its code in vardelo_errno and returns the operation's neutral result (a null pointer, -1,
 * 0 or all bits set, as each function says) without changing anything. An operation that calls
 * others lets their reports through, so one call can write several lines; the code stored last
 * stays. Successful calls never clear vardelo_errno (the tree walks that store NOT_EXCEPTION
 * aside). Each thread has its own vardelo_errno; the log stream is shared (see the README's "Threads").
 *
 * A refusal also leaves a message in words for the thread, which vardelo_last_error returns
 * (since 1.2): the function, the argument and the reason.
 *
 * Callbacks (comparisons, handlers, visitors, label formatters, destructors, an installed
 * allocator) must return to the library normally: a C++ exception, a longjmp or any other unwind
 * through a library frame is undefined behaviour (the library is built without unwind tables
 * and would leave its containers half changed). Catch inside the callback and return.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/** Codes stored in vardelo_errno. The values are part of the interface. Since: 1.0. */
enum {
    /** no error (also stored by the walks that reach an empty subtree) */
    NOT_EXCEPTION = 0,
    /** the platform allocator returned nothing */
    MEMORY_ALLOCATION = 1,
    /** a handle, callback or other pointer argument is null (and a few other refusals) */
    NULL_POINTER = 2,
    /** an index, size, capacity, order or similar argument is out of range */
    INVALID_INPUT = 3,
    /** a bounded container has no room and may not grow */
    FULL = 4,
    /** an element was asked of an empty container */
    EMPTY = 5,
    /** the key or position looked for is not there */
    ELEMENT_NOT_FOUND = 6
};

/**
 * Orders or matches two keys: negative, zero or positive as `x` is below, equal to or above `y`.
 * `context` is the caller's, handed back untouched. It must return normally: no exception or
 * longjmp may unwind through the library. Since: 1.0.
 */
typedef int32_t (*vardelo_compare_fn)(void *x, void *y, void *context);
/** Visits one key; `context` is handed back untouched. It must return normally: no exception
 * or longjmp may unwind through the library. Since: 1.0. */
typedef void (*vardelo_key_handler_fn)(void *key, void *context);
/**
 * Visits one key of a tree with its level (0 at the root); `context` is handed back untouched.
 * It must return normally: no exception or longjmp may unwind through the library.
 * Since: 1.0.
 */
typedef void (*vardelo_level_handler_fn)(void *key, int32_t level, void *context);

/**
 * The code of the last failure the calling thread met in the library, NOT_EXCEPTION (0) when the
 * thread starts; one per thread, as the C library's errno is.
 *
 * Never cleared by a successful call: set it to NOT_EXCEPTION before a call to learn whether that
 * call failed. Since: 1.0 (per thread since 1.1).
 */
VARDELO_API extern VARDELO_THREAD_LOCAL int32_t vardelo_errno;

/**
 * Handle of the calling thread's stack of traversal handlers (a vardelo_stack_t) on which
 * red-black walks keep their handlers so that they may nest; null until vardelo_init, called in
 * that thread, creates it. Since: 1.0 (per thread since 1.1).
 */
VARDELO_API extern VARDELO_THREAD_LOCAL struct _stack_t *user_handling_functionss;

/**
 * Allocates a block of `size` bytes from the library's allocator (the C library's, or the one
 * vardelo_set_allocator installed), as the library allocates its own blocks. Inside the library
 * sizes are size_t: this 32-bit signature is kept for callers of 1.0.
 *
 * @param size  bytes, 0 or more (0 gives a block of its own)
 * @return the block (release with _delete), or null
 *
 * Errors: MEMORY_ALLOCATION (the block cannot be had, or a negative size), stored without a report
 * line.
 * Cost: the allocator's. Since: 1.0.
 */
VARDELO_API void *_new(int32_t size);
/**
 * Resizes a block obtained from _new or _realloc, through the library's allocator.
 *
 * @param old_addr  the block (null: allocates as _new does)
 * @param size      the new size in bytes (0 keeps a block of its own; it is never freed here)
 * @return the block, possibly moved; null when it cannot be had, the old block then still valid
 *         and still the caller's
 *
 * Errors: MEMORY_ALLOCATION (the block cannot be had, or a negative size; stored without a
 * report line).
 * Cost: the allocator's. Since: 1.0.
 */
VARDELO_API void *_realloc(void *old_addr, int32_t size);
/**
 * Releases a block obtained from _new or _realloc, through the library's allocator.
 *
 * @param memory_address  the block
 *
 * Errors: NULL_POINTER (null address, with a report line; nothing released).
 * Cost: the allocator's. Since: 1.0.
 */
VARDELO_API void _delete(void *memory_address);

/** Allocates `size` bytes (at least 1), as malloc does; null when it cannot. The three
 * allocator functions must return normally: no exception or longjmp may unwind through the
 * library. Since: 1.2. */
typedef void *(*vardelo_malloc_fn)(size_t size);
/** Resizes `block` to `size` bytes (at least 1), as realloc does; null when it cannot, the
 * block then unchanged. Since: 1.2. */
typedef void *(*vardelo_realloc_fn)(void *block, size_t size);
/** Releases a block, as free does (never called with null). Since: 1.2. */
typedef void (*vardelo_free_fn)(void *block);

/**
 * Installs the allocator through which every block of the library is made, resized and
 * released from then on: _new, _realloc and _delete included, and every container, node,
 * result and scratch array. Process-wide, and settled once: call it before the library
 * allocates anything (before any other call that could), typically first thing in main.
 *
 * The functions are called as malloc, realloc and free are: `malloc_fn` and `realloc_fn` with
 * a size of at least 1 byte (never 0), `realloc_fn` only with a block that `malloc_fn` or
 * `realloc_fn` returned, `free_fn` only with such a block (never null). They return null when
 * they cannot give the memory; the library then stores MEMORY_ALLOCATION as it does for the C
 * library's. They may be called from any thread that uses the library, at the same time, so
 * they must be thread-safe, and must not call back into the library.
 *
 * @param malloc_fn   allocates a block of the given size, suitably aligned for any type
 * @param realloc_fn  resizes a block, keeping its contents; the old block stays valid on failure
 * @param free_fn     releases a block
 * @return 0 when the allocator is installed, -1 when refused (the C library's stays)
 *
 * Errors: NULL_POINTER (a null function); INVALID_INPUT (too late: the library has allocated a
 * block already, or an allocator was installed before).
 * Cost: O(1). Since: 1.2.
 */
VARDELO_API int32_t vardelo_set_allocator(vardelo_malloc_fn malloc_fn,
                                          vardelo_realloc_fn realloc_fn,
                                          vardelo_free_fn free_fn);

/**
 * The next value (0 or more) of the platform's pseudo-random generator; the library never seeds
 * it. It draws the quicksort pivots, skip-list levels and treap priorities.
 *
 * @return the value
 *
 * Safe to call from several threads at once: the draws are serialised.
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t _rand(void);

/**
 * Orders two pointers by address; an identity comparison for the library's own lookups.
 *
 * @param x        first pointer
 * @param y        second pointer
 * @param context  unused
 * @return negative, zero or positive as `x` lies below, at or above `y`
 *
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t compare_pointers(void *x, void *y, void *context);

/**
 * Writes a formatted message to standard error, with no prefix and no flush.
 *
 * @param _format  a printf format, then its arguments
 *
 * Cost: O(message length). Since: 1.0.
 */
VARDELO_API void report_error(const char *_format, ...) VARDELO_PRINTF(1, 2);

/**
 * Attaches a log stream, greeting it with "[logger] initializing logger (%p)" (its address).
 *
 * A stream attached before is replaced without being closed or told anything.
 *
 * @param output_stream  an open FILE *
 *
 * One stream serves every thread; each message reaches it whole, never interleaved with another
 * thread's. Attach and detach while no other thread uses the library.
 *
 * Errors: NULL_POINTER (null stream: the logger keeps what it had).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void _vardelo_init(void *output_stream);
/**
 * Writes "[logger] " and the formatted message to the attached stream and flushes it; does
 * nothing without a stream. It adds no newline.
 *
 * @param _format  a printf format, then its arguments
 *
 * Cost: O(message length). Since: 1.0.
 */
VARDELO_API void _vardelo_logger(const char *_format, ...) VARDELO_PRINTF(1, 2);
/**
 * Writes "[logger] destroying logger", closes the stream unless it is standard output or
 * standard error (those belong to the program and are only flushed; since 1.1), and detaches
 * it; later log messages write nothing.
 *
 * Errors: NULL_POINTER (no stream attached; the report itself then writes nothing).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void _vardelo_destroy(void);

/**
 * Does nothing: the counterpart of _vardelo_init for callers that swap loggers.
 *
 * @param output_stream  ignored
 *
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void _empty_init(void *output_stream);
/**
 * Does nothing: the counterpart of _vardelo_logger.
 *
 * @param _format  ignored
 *
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void _empty_logger(const char *_format, ...) VARDELO_PRINTF(1, 2);
/**
 * Does nothing: the counterpart of _vardelo_destroy.
 *
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void _empty_destroy(void);

/**
 * Creates the calling thread's handler stack user_handling_functionss (capacity 64) unless it exists, so
 * that red-black walks may nest.
 *
 * If the stack cannot be made, stack_new reports and the handle stays null.
 *
 * A thread that called vardelo_init calls vardelo_finish before it ends.
 *
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void vardelo_init(void);
/**
 * Deletes the calling thread's handler stack and sets its handle back to null; does nothing without one.
 * Not while a red-black walk is under way.
 *
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void vardelo_finish(void);

/** Handler of the walks that can stop (the `_until` walks): called once per visited key; a
 * non-zero result ends the walk after this key (the way to stop early: it must return normally,
 * no exception or longjmp may unwind through the library). Since: 1.1. */
typedef int32_t (*vardelo_key_visitor_fn)(void *key, void *context);

/** Label formatter of the Graphviz writers (the `_write_dot` calls): writes the label
 * of `item` (a key, a vertex or an edge, as each writer says) into `buffer`, at most `size`
 * bytes with the terminating NUL, and returns the length the whole label needs without it, as
 * snprintf does. A label longer than `size` - 1 is asked for again with a buffer of that size.
 * Any text is allowed: the writer escapes quotes, backslashes and line ends. It must return
 * normally: no exception or longjmp may unwind through the library. Since: 1.1. */
typedef int32_t (*vardelo_dot_label_fn)(void *item, char *buffer, int32_t size, void *context);

/**
 * The calling thread's last refusal in words: the exported function, the argument and the
 * reason, for example "vector_get_key_at: vector is null",
 * "vector_get_key_at: position 12 is not below the size 10" or
 * "vector_new: out of memory for 268435456 slots".
 *
 * Written only when a call refuses (with or without a report line, allocation failures
 * included), beside its code in vardelo_errno and its log line, which stay as they are. A
 * successful call leaves the message alone, also when it stores a code of a reported miss (a
 * search that finds nothing): set vardelo_errno to NOT_EXCEPTION before a call to learn
 * whether that call refused, then read the message. The words are meant for people and may
 * change between releases; test vardelo_errno, not the text. Long messages are cut and end in
 * "...".
 *
 * @return the message, "" before the thread's first refusal; the text is the thread's and
 *         stays valid until the thread's next refusal or its end
 * Errors: none.
 * Cost: O(length of the message). Since: 1.2.
 */
VARDELO_API const char *vardelo_last_error(void);

/**
 * Turns quiet misses on or off for the calling thread.
 *
 * While on, a call that succeeds writes no report line and stores no code: a search of any
 * container that finds nothing, the lookups of the map and the set, a removal that answers
 * "absent" with 0, and the lines a successful call writes as part of its work (the red-black
 * tree reading an absent node's colour while it rebalances, a tree release meeting its empty
 * child links, the root of the engine's removal being re-hung, the list reversals and the
 * backward list iteration). Real refusals (null handles and callbacks, arguments out of range,
 * a removal of an absent key whose documented code is ELEMENT_NOT_FOUND, allocation failures)
 * are reported as always. Off by default, and in every new thread.
 *
 * @param quiet non-zero turns the switch on, 0 turns it off
 * Errors: none.
 * Cost: O(1). Since: 1.1.
 */
VARDELO_API void vardelo_set_quiet_misses(int32_t quiet);

/**
 * Reads the calling thread's quiet-misses switch.
 *
 * @return 1 while quiet misses are on, 0 otherwise
 * Errors: none.
 * Cost: O(1). Since: 1.1.
 */
VARDELO_API int32_t vardelo_get_quiet_misses(void);

/**
 * Orders two NUL-terminated strings as strcmp does; a ready `compare` for string keys.
 *
 * @param x, y    the strings (const char *); a null string sorts before every other string
 *                and equal to another null
 * @param context not used
 * @return negative, zero or positive as x sorts before, equal to or after y
 * Errors: none.
 * Cost: O(length of the common prefix). Since: 1.1.
 */
VARDELO_API int32_t vardelo_compare_strings(void *x, void *y, void *context);

/**
 * Orders two integer keys carried in the pointers themselves (key = (void *)(intptr_t)value);
 * a ready `compare` for such keys.
 *
 * @param x, y    the keys, read as intptr_t
 * @param context not used
 * @return -1, 0 or 1 as x is below, equal to or above y (never an overflowing difference)
 * Errors: none.
 * Cost: O(1). Since: 1.1.
 */
VARDELO_API int32_t vardelo_compare_integers(void *x, void *y, void *context);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_COMMON_H */
