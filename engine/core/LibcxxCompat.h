#pragma once
// What the game uses of C++20 and C++17 that libc++ 13 (the browser build's standard library)
// lacks: <coroutine> (it has only the experimental one), std::bit_cast, and the floating-point
// std::to_chars/std::from_chars. The browser build includes this header in every source file;
// with a complete standard library it only declares engine::compat, which a test holds to the
// standard functions.
//
// The float formatting spells every number exactly as the standard one does (shortest digits
// that read back the same value, fixed or scientific, whichever is shorter, fixed on a tie), so
// texts and dumps are byte-identical between the builds.
#include <version>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine::compat {

// The shortest digits of `value` (finite, positive) that read back as the same value: digits
// without a point, and the decimal exponent of the first one. printf's %e rounds exactly, and
// the nearest n-digit decimal reads back whenever any n-digit one does.
template <class T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
    constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
    char buf[40];
    for (int precision = 1;; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(value));
        T back = std::is_same_v<T, float> ? static_cast<T>(std::strtof(buf, nullptr))
                                          : static_cast<T>(std::strtod(buf, nullptr));
        if (back == value || precision == kMaxDigits) break;
    }
    const char* e = std::strchr(buf, 'e');
    digits.clear();
    for (const char* p = buf; p != e; ++p)
        if (*p != '.') digits += *p;
    exponent = std::atoi(e + 1);
}

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    std::string out;
    if (std::signbit(value)) out += '-';
    T magnitude = std::fabs(value);
    if (std::isnan(value)) {
        out += "nan";
    } else if (std::isinf(magnitude)) {
        out += "inf";
    } else if (magnitude == 0) {
        out += '0';
    } else {
        std::string digits;
        int exponent = 0;
        ShortestDigits(magnitude, digits, exponent);
        int count = static_cast<int>(digits.size());
        std::string fixed;
        if (exponent < 0) {
            fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        } else if (count <= exponent + 1) {
            // A whole number: the fixed form has as many digits either way, and among those the
            // standard takes the value's exact ones (123456792, not 123456790).
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
            fixed = whole;
        } else {
            fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + '.' +
                    digits.substr(static_cast<size_t>(exponent + 1));
        }
        std::string scientific = digits.substr(0, 1);
        if (count > 1) scientific += '.' + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        scientific += exp;
        out += fixed.size() <= scientific.size() ? fixed : scientific;
    }
    if (out.size() > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), std::errc()};
}

// As the standard one: no leading space or '+', no hexadecimal prefix, the longest prefix that
// is a number; out of range is reported and leaves the output alone.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    std::string text(first, last);
    size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= start || text[start] == '+' || std::isspace(static_cast<unsigned char>(text[start])))
        return {first, std::errc::invalid_argument};
    if (text.size() > start + 1 && text[start] == '0' && (text[start + 1] == 'x' || text[start + 1] == 'X'))
        text.resize(start + 1);
    char* end = nullptr;
    errno = 0;
    T parsed = std::is_same_v<T, float> ? static_cast<T>(std::strtof(text.c_str(), &end))
                                        : static_cast<T>(std::strtod(text.c_str(), &end));
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace engine::compat

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <experimental/coroutine>

namespace std {

using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

inline to_chars_result to_chars(char* first, char* last, float value) { return engine::compat::ToChars(first, last, value); }
inline to_chars_result to_chars(char* first, char* last, double value) { return engine::compat::ToChars(first, last, value); }
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return engine::compat::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return engine::compat::FromChars(first, last, value);
}

}  // namespace std

#endif
