#pragma once

#include <type_traits>

// Whether a visited field is of the given type, for a visitor's `if constexpr`.
template <typename Field, typename Type>
inline constexpr bool IsFieldOfType = std::is_same_v<std::remove_cvref_t<Field>, Type>;
