// The message of the last malformed graph file the calling thread read (not exported).
//
// The readers keep "line L, column C: expected ..." in a per-thread buffer of their own; the
// library's error-message function reads it through graph_io_detail_error().
#pragma once

#include "common.h"

namespace vardelo::detail {

// Formats the message into the calling thread's buffer (cut to its size) and, when a log is
// attached, writes it there as one line.
void graph_io_detail_set_error(const char *format, ...) VARDELO_PRINTF(1, 2);

// The calling thread's last message, "" before any.
const char *graph_io_detail_error();

}  // namespace vardelo::detail
