#pragma once
// A property every input must keep: a broken one stops the fuzzer at once, with the
// input saved as a finding.
#define REQUIRE(condition) \
    do {                     \
        if (!(condition)) __builtin_trap(); \
    } while (0)
