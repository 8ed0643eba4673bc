// Tuning constants: prefetch distances, batch sizes and indexed levels, in one place.
//
// Each constant names the benchmark that chose it (bench/<file>, case) and what it trades, so
// that a change can be measured the way it was set. None of them changes a result: they decide
// how far ahead the library reads or how much it does per step, never what it computes.
#pragma once

#include <cstdint>

namespace vardelo::detail::tuning {

}  // namespace vardelo::detail::tuning
