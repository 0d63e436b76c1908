/*
 * Holds two compile-time strings that several sources can include without clashing.
 */
#pragma once

namespace tobrin {
inline constexpr const char* TOBRIN_VERSION = "3.2";
inline constexpr const char* KALENDAR_KRAJINA = "SK";
}  // namespace tobrin
