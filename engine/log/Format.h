#pragma once
// Composite formatting in the .NET style used by the toolkit loggers:
// "{index[,alignment][:format]}" items, "{{" and "}}" for literal braces.
// Numbers take the standard specifiers D, X, F, N, E, G, P (with an optional
// precision, e.g. "X2") or custom patterns such as "00000000" or "#,##0.00",
// always with invariant-culture symbols. Bad format strings and missing
// arguments throw FormatError; they never read past the arguments.
#include <concepts>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One argument of a composite format: a number, a bool or a text.
class FormatArg {
public:
    enum class EKind { Signed, Unsigned, Float, Double, Bool, String };

    FormatArg(bool aValue) : mKind(EKind::Bool), mBool(aValue) {}
    FormatArg(char aValue) : mKind(EKind::String), mString(1, aValue) {}
    template <std::signed_integral T>
        requires(!std::same_as<T, char>)
    FormatArg(T aValue) : mKind(EKind::Signed), mBits(sizeof(T) * 8), mSigned(aValue) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T aValue) : mKind(EKind::Unsigned), mBits(sizeof(T) * 8), mUnsigned(aValue) {}
    FormatArg(float aValue) : mKind(EKind::Float), mDouble(aValue) {}
    FormatArg(double aValue) : mKind(EKind::Double), mDouble(aValue) {}
    FormatArg(std::string aValue) : mKind(EKind::String), mString(std::move(aValue)) {}
    FormatArg(std::string_view aValue) : mKind(EKind::String), mString(aValue) {}
    FormatArg(const char* aValue) : mKind(EKind::String), mString(aValue ? aValue : "") {}

    EKind Kind() const { return mKind; }
    // The value written with a format specifier ("" for the plain form).
    std::string ToString(std::string_view aSpec = {}) const;

private:
    EKind mKind;
    int mBits = 64;  // width of the original integer type, for hexadecimal of negatives
    bool mBool = false;
    std::int64_t mSigned = 0;
    std::uint64_t mUnsigned = 0;
    double mDouble = 0.0;
    std::string mString;
};

// Fills aFormat's items from aArgs.
std::string FormatList(std::string_view aFormat, std::span<const FormatArg> aArgs);

template <typename... T>
std::string Format(std::string_view aFormat, const T&... aArgs) {
    if constexpr (sizeof...(T) == 0) {
        return FormatList(aFormat, {});
    } else {
        const FormatArg args[] = {FormatArg(aArgs)...};
        return FormatList(aFormat, args);
    }
}

}  // namespace eng
