#pragma once

// FNV-1a, 64 bits. The content version and the state fingerprint are compared as text
// across runs, builds and machines, so they need a hash whose values are fixed, which
// std::hash does not promise.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace PaperRoute {

inline constexpr std::uint64_t kFnvStart = 14695981039346656037ull;

inline std::uint64_t FnvBytes(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

inline std::uint64_t FnvBytes(std::uint64_t hash, std::string_view bytes) { return FnvBytes(hash, bytes.data(), bytes.size()); }

// Sixteen lower-case hex digits, leading zeros kept.
inline std::string HashText(std::uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace PaperRoute
