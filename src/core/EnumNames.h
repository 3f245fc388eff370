#pragma once
// Enumerations written once: a list macro names each value, and PD_ENUM builds from it both the
// enum and its value names, so the two cannot drift apart. Panel names, sound names, question
// kinds, breeds and stages travel between classes (and into the store) as the text of a value's
// name and are turned back by an exact, case-sensitive lookup.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// Value names of an enumeration whose values run 0, 1, 2, ... in declaration order.
template <class E>
struct EnumNames;

// A row of a list may carry more after the name (the achievements do); PD_ENUM takes the name.
#define PD_ENUM_VALUE_(name, ...) name,
#define PD_ENUM_NAME_(name, ...) #name,
#define PD_ENUM_COUNT_(name, ...) +1
/// `enum class E` with one value per X(name) of LIST, in order from 0, and its names.
#define PD_ENUM(E, LIST)                                                                             \
    enum class E { LIST(PD_ENUM_VALUE_) };                                                           \
    template <>                                                                                      \
    struct EnumNames<E> {                                                                            \
        static constexpr std::array<const char*, 0 LIST(PD_ENUM_COUNT_)> names{LIST(PD_ENUM_NAME_)}; \
    }

/// Number of values of E.
template <class E>
constexpr int enum_count() {
    return static_cast<int>(EnumNames<E>::names.size());
}

/// The value's name, or "" for a number outside the enumeration.
template <class E>
constexpr std::string_view enum_name(E value) {
    const int i = static_cast<int>(value);
    return i >= 0 && i < enum_count<E>() ? std::string_view(EnumNames<E>::names[i]) : std::string_view();
}

/// The value of that exact name (case-sensitive), or nothing.
template <class E>
constexpr std::optional<E> enum_from_name(std::string_view name) {
    for (int i = 0; i < enum_count<E>(); ++i)
        if (name == EnumNames<E>::names[i]) return static_cast<E>(i);
    return std::nullopt;
}

template <class E>
std::string enum_string(E value) {
    return std::string(enum_name(value));
}
