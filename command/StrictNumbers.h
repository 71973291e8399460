// Strict number parsing, the whole text or nothing: for the stand-in host's
// arguments and the values of a saved style.
#pragma once

#include <charconv>
#include <string_view>

namespace tarvik {

inline bool ParseInt(std::string_view s, int& out) {
    const auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size() && !s.empty();
}

inline bool ParseDouble(std::string_view s, double& out) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    const auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size() && !s.empty();
}

}  // namespace tarvik
