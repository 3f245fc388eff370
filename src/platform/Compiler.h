#pragma once
// Compiler quirks, kept in one place.

/// GCC 12 reports a false overlap (-Wrestrict) in std::string's code when a string literal is
/// joined in front of a std::string at -O2 (its bug 105651); the statement in this bracket is such
/// a join. Other compilers see the statement as it is.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define PD_GCC12_LITERAL_JOIN(...)                                                  \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"") \
        __VA_ARGS__ _Pragma("GCC diagnostic pop")
#else
#define PD_GCC12_LITERAL_JOIN(...) __VA_ARGS__
#endif
