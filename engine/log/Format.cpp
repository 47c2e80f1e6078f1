/*
 * Formats values by .NET-style format strings. FormatList walks the string, parses each item and
 * asks its argument for a text; FormatArg::ToString then takes the integer or the floating-point
 * path. Unless its digits can be printed directly, a number becomes a Decimal, is rounded in that
 * conversion or by RoundTo, and goes to a fixed, scientific, general or custom writer. A specifier
 * that is not one letter plus digits is read as a custom pattern. Bad input ends in a FormatError,
 * to which FormatList adds the position and the item.
 */
#include "engine/core/CharConv.h"
#include "engine/log/Format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

namespace eng {
namespace {

// Limits that keep a hostile format string from asking for gigabytes.
constexpr int MAX_INDEX = 999999;
constexpr int MAX_ALIGNMENT = 100000;
constexpr int MAX_PRECISION = 1000;
// Significant digits used by custom patterns, as the .NET runtime does.
constexpr int DOUBLE_CUSTOM_DIGITS = 15;
// A float widened to double shows noise beyond these digits: 0.1f would otherwise print as
// 0.100000001 in a long pattern.
constexpr int FLOAT_CUSTOM_DIGITS = 7;

// A decimal number: value = 0.digits x 10^scale; digits carry no trailing zeros
// and are empty for zero.
struct Decimal {
    // Stays set when the digits round away to zero. The writers decide what to show: General
    // prints "-0", FixedDigits and Scientific print no sign.
    bool negative = false;
    std::string digits;
    int scale = 0;

    bool IsZero() const { return digits.empty(); }

    // Restores the form described above after digits were added or cut. Leading zeros move into
    // the scale: digits 0050 with scale 1 become 5 with scale -1, both 0.05. Zero gets scale 0, so
    // that it has a single form.
    void Trim() {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        std::size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0') ++lead;
        if (lead > 0) {
            digits.erase(0, lead);
            scale -= static_cast<int>(lead);
        }
        if (digits.empty()) scale = 0;
    }

    // Keeps aPos digits after the decimal point, rounding half away from zero.
    void RoundTo(int aPos) {
        // The number of leading digits that survive. 12.996 is 12996 with scale 2; two places keep
        // 4 digits, the 6 rounds up, the carry turns 1299 into 1300, and Trim leaves 13 with scale
        // 2.
        const int keep = scale + aPos;
        if (keep < 0) {
            // The value is less than a tenth of the last kept place and can only round to zero, as
            // 0.06 does at 0 places.
            digits.clear();
        } else if (keep < static_cast<int>(digits.size())) {
            const bool up = digits[keep] >= '5';
            digits.resize(keep);
            if (up) {
                int i = keep - 1;
                while (i >= 0 && digits[i] == '9') digits[i--] = '0';
                if (i < 0) {
                    // The carry ran through every kept digit, or none was kept. 9.99 at one place
                    // goes from 99 to 00 to 100 with scale 2, which is 10; 0.6 at 0 places becomes
                    // 1 with scale 1.
                    digits.insert(digits.begin(), '1');
                    ++scale;
                } else {
                    ++digits[i];
                }
            }
        }
        Trim();
    }
};

std::string WithSign(bool aNegative, std::string aDigits) {
    if (aNegative) aDigits.insert(aDigits.begin(), '-');
    return aDigits;
}

Decimal FromUnsigned(std::uint64_t aMagnitude, bool aNegative) {
    Decimal d;
    d.negative = aNegative;
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, aMagnitude).ptr;
    d.digits.assign(buffer, end);
    // Before trimming, the scale is the digit count: 1200 ends as digits 12 with scale 4. A zero
    // loses its only digit and becomes the empty form.
    d.scale = static_cast<int>(d.digits.size());
    d.Trim();
    return d;
}

// aSignificant digits of a finite double, correctly rounded.
Decimal FromDouble(double aValue, int aSignificant) {
    Decimal d;
    d.negative = std::signbit(aValue);
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%.*e", aSignificant - 1, std::fabs(aValue));
    std::string_view text(buffer, static_cast<std::size_t>(n));
    const auto e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') d.digits += c;
    // printf puts the point after the first digit, Decimal before it, hence the + 1: 1.5e+03 is 15
    // with scale 4.
    d.scale = std::atoi(buffer + e + 1) + 1;
    d.Trim();
    return d;
}

// Every digit of a finite double: its lowest mantissa bit has weight 2^(e - 53),
// so 53 - e fraction digits are exact. Rounding then happens half away from zero.
Decimal ExactDecimal(double aValue) {
    int exponent = 0;
    std::frexp(aValue, &exponent);
    // For 2.5, frexp gives exponent 2, so 51 fraction digits are asked for. Large values need
    // none, and 1074 is enough for the smallest subnormal.
    const int fractionDigits = std::clamp(53 - exponent, 0, 1074);
    char buffer[1500];  // 309 integer digits, the point and 1074 fraction digits at most
    const auto r = ToCharsFixed(buffer, buffer + sizeof buffer, std::fabs(aValue), fractionDigits);
    Decimal d;
    d.negative = std::signbit(aValue);
    int integerDigits = 0;
    bool inFraction = false;
    for (const char* c = buffer; c != r.ptr; ++c) {
        if (*c == '.') {
            inFraction = true;
            continue;
        }
        d.digits += *c;
        if (!inFraction) ++integerDigits;
    }
    d.scale = integerDigits;
    d.Trim();
    return d;
}

std::uint64_t Magnitude(std::int64_t aValue) {
    // Negating in unsigned arithmetic also works for the lowest int64, whose magnitude does not
    // fit the signed type.
    return aValue < 0 ? ~static_cast<std::uint64_t>(aValue) + 1 : static_cast<std::uint64_t>(aValue);
}

std::string Group(std::string_view aIntegerDigits) {
    std::string out;
    const std::size_t n = aIntegerDigits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes before a digit when the number of digits left, itself included, is a
        // multiple of 3: 1234567 becomes 1,234,567.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += aIntegerDigits[i];
    }
    return out;
}

// Fixed notation of a decimal with exactly aPrecision fraction digits.
std::string FixedDigits(const Decimal& aNumber, int aPrecision, bool aGroup) {
    Decimal d = aNumber;
    d.RoundTo(aPrecision);
    std::string integer;
    // Places the trimmed digits no longer cover are zeros: 12 with scale 4 prints 1200. A scale of
    // 0 or less gives no integer digit, and the single 0 below stands in.
    for (int i = 0; i < d.scale; ++i) integer += i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0';
    if (integer.empty()) integer.push_back('0');
    // The sign is decided after rounding, so -0.001 with two places prints 0.00.
    std::string out = WithSign(d.negative && !d.IsZero(), aGroup ? Group(integer) : integer);
    if (aPrecision > 0) {
        out += '.';
        for (int i = 0; i < aPrecision; ++i) {
            // A negative index is a zero between the point and the first digit. 0.05 has scale -1:
            // index -1 gives 0, index 0 gives 5.
            const int index = d.scale + i;
            out += index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0';
        }
    }
    return out;
}

std::string ExponentText(int aExponent, char aLetter, int aMinDigits, bool aPlusSign) {
    std::string out(1, aLetter);
    if (aExponent < 0) out += '-';
    else if (aPlusSign) out += '+';
    std::string digits = std::to_string(aExponent < 0 ? -aExponent : aExponent);
    // Pads with leading zeros only and never shortens: exponent -5 with at least 2 digits gives
    // E-05.
    if (static_cast<int>(digits.size()) < aMinDigits) digits.insert(0, aMinDigits - digits.size(), '0');
    return out + digits;
}

// d.ddd...E+xxx with aPrecision digits after the point.
std::string Scientific(const Decimal& aNumber, int aPrecision, char aLetter, int aMinExponentDigits,
                       bool aPadFraction) {
    std::string out = aNumber.negative && !aNumber.IsZero() ? "-" : "";
    // Zero has no digits, so digits[0] below must not be reached for it.
    if (aNumber.IsZero()) {
        out += '0';
        if (aPadFraction && aPrecision > 0) out += '.' + std::string(aPrecision, '0');
        return out + ExponentText(0, aLetter, aMinExponentDigits, true);
    }
    out += aNumber.digits[0];
    // All remaining digits are written, and aPrecision only pads. The caller must already have
    // rounded to aPrecision + 1 significant digits.
    std::string fraction = aNumber.digits.substr(1);
    if (aPadFraction && static_cast<int>(fraction.size()) < aPrecision) fraction.append(aPrecision - fraction.size(), '0');
    if (!fraction.empty()) out += '.' + fraction;
    // The scale counts from a point before the first digit, the exponent from one after it, so
    // 1234 with scale 4 gets E+003.
    return out + ExponentText(aNumber.scale - 1, aLetter, aMinExponentDigits, true);
}

// The general form: fixed unless the exponent is large or very small.
std::string General(const Decimal& aNumber, int aMaxDigits, char aLetter) {
    if (aNumber.IsZero()) return aNumber.negative ? "-0" : "0";
    // With 15 digits, 1E+14 has scale 15 and is still written out, while 1E+15 has scale 16 and
    // takes an exponent. At the small end 0.0001 has scale -3 and stays fixed, and 0.00001 becomes
    // 1E-05.
    if (aNumber.scale > aMaxDigits || aNumber.scale < -3)
        return Scientific(aNumber, 0, aLetter, 2, false);
    std::string out = aNumber.negative ? "-" : "";
    const int n = static_cast<int>(aNumber.digits.size());
    if (aNumber.scale <= 0) {
        out += "0." + std::string(-aNumber.scale, '0') + aNumber.digits;
    } else {
        // Runs to the larger of the two lengths, so it covers both digits after the point and
        // zeros up to it: 125 with scale 2 gives 12.5, 12 with scale 4 gives 1200.
        for (int i = 0; i < std::max(n, aNumber.scale); ++i) {
            if (i == aNumber.scale) out += '.';
            out += i < n ? aNumber.digits[i] : '0';
        }
    }
    return out;
}

// Shortest digits that read back as the same value.
Decimal Shortest(double aValue, bool aIsFloat) {
    char buffer[64];
    // A float must be converted as a float. The shortest digits of 0.1f are then 0.1, where the
    // same value as a double would need 0.10000000149011612.
    std::to_chars_result r = aIsFloat
                                 ? ToChars(buffer, buffer + sizeof buffer, static_cast<float>(std::fabs(aValue)),
                                          std::chars_format::scientific)
                                 : ToChars(buffer, buffer + sizeof buffer, std::fabs(aValue), std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(r.ptr - buffer));
    Decimal d;
    d.negative = std::signbit(aValue);
    const auto e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') d.digits += c;
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    d.scale = exponent + 1;
    d.Trim();
    return d;
}

struct StandardSpec {
    char letter = 0;
    int precision = -1;  // -1: not given
};

// A standard specifier is one letter and up to a few digits; anything else is a custom pattern.
bool ParseStandard(std::string_view aSpec, StandardSpec& aOut) {
    // isalpha is undefined for negative char values, hence the cast.
    if (aSpec.empty() || !std::isalpha(static_cast<unsigned char>(aSpec[0]))) return false;
    const std::string_view rest = aSpec.substr(1);
    if (!std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    aOut.letter = aSpec[0];
    if (!rest.empty()) {
        // Nine digits always fit an int, so the from_chars below cannot overflow before the limit
        // is checked.
        if (rest.size() > 9) throw FormatError("format precision too large in '" + std::string(aSpec) + "'");
        int p = 0;
        std::from_chars(rest.data(), rest.data() + rest.size(), p);
        if (p > MAX_PRECISION) throw FormatError("format precision too large in '" + std::string(aSpec) + "'");
        aOut.precision = p;
    }
    return true;
}

// Being noreturn lets the format switches end in a default case without returning a value.
[[noreturn]] void Unsupported(std::string_view aSpec, std::string_view aKind) {
    throw FormatError("format specifier '" + std::string(aSpec) + "' is not valid for " + std::string(aKind));
}

// Custom numeric patterns: 0 # . , % \ 'literal' "literal" and ; sections.
std::string CustomNumber(Decimal aNumber, std::string_view aPattern) {
    // Split into sections on ';' outside quotes and escapes.
    std::vector<std::string_view> sections;
    {
        std::size_t start = 0;
        char quote = 0;
        for (std::size_t i = 0; i < aPattern.size(); ++i) {
            const char c = aPattern[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '\\') {
                // Skips the escaped character, so "\;" does not end a section. Inside quotes a
                // backslash is an ordinary character, here as in the scans below.
                ++i;
            } else if (c == ';') {
                sections.push_back(aPattern.substr(start, i - start));
                start = i + 1;
            }
        }
        // The rest is pushed even when empty, so sections[0] exists for any pattern. Sections
        // after the third are ignored.
        sections.push_back(aPattern.substr(start));
        if (sections.size() > 3) sections.resize(3);
    }
    const bool originallyNegative = aNumber.negative && !aNumber.IsZero();
    std::string_view section = sections[0];
    bool writeSign = true;
    // An empty second section does not count: the negative number then uses the first one with an
    // automatic '-'.
    if (originallyNegative && sections.size() >= 2 && !sections[1].empty()) {
        section = sections[1];
        writeSign = false;  // the negative section carries its own sign, if any
    }

    // Scans one section for its layout: the number of placeholders, how many stand before the
    // point, the index of the first '0', the index just past the last '0', whether to group, and
    // the power of ten to apply. It must run again whenever another section is chosen, since the
    // output loop depends on all of these.
    auto analyse = [](std::string_view aSection, int& aDigitCount, int& aDecimalPos, int& aFirstDigit,
                      int& aLastDigit, bool& aThousandSeps, int& aScaleAdjust) {
        aDigitCount = 0;
        aDecimalPos = -1;
        aFirstDigit = std::numeric_limits<int>::max();
        aLastDigit = 0;
        aThousandSeps = false;
        aScaleAdjust = 0;
        int thousandPos = -1, thousandCount = 0;
        for (std::size_t i = 0; i < aSection.size(); ++i) {
            const char c = aSection[i];
            switch (c) {
                case '#': ++aDigitCount; break;
                case '0':
                    if (aFirstDigit == std::numeric_limits<int>::max()) aFirstDigit = aDigitCount;
                    ++aDigitCount;
                    aLastDigit = aDigitCount;
                    break;
                case '.':
                    if (aDecimalPos < 0) aDecimalPos = aDigitCount;
                    break;
                case ',':
                    // A comma counts only after a placeholder and before the point. Neighbouring
                    // commas at one place are counted together; a comma at a later place proves
                    // that the earlier one stood between digits and means grouping.
                    if (aDigitCount > 0 && aDecimalPos < 0) {
                        if (thousandPos >= 0) {
                            if (thousandPos == aDigitCount) {
                                ++thousandCount;
                                break;
                            }
                            aThousandSeps = true;
                        }
                        thousandPos = aDigitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%': aScaleAdjust += 2; break;
                case '\'':
                case '"': {
                    const auto close = aSection.find(c, i + 1);
                    // Throwing here lets the output loop take the closing quote for granted.
                    if (close == std::string_view::npos)
                        throw FormatError("unterminated quote in custom pattern '" + std::string(aSection) + "'");
                    i = close;
                    break;
                }
                case '\\': ++i; break;
                case 'E':
                case 'e':
                    // Only an 'e' that would start an exponent, such as "E0" or "e+0", is refused;
                    // in other places the letter is literal text.
                    if (i + 1 < aSection.size() &&
                        (aSection[i + 1] == '0' || ((aSection[i + 1] == '+' || aSection[i + 1] == '-') &&
                                                    i + 2 < aSection.size() && aSection[i + 2] == '0')))
                        throw FormatError("exponent notation is not supported in custom pattern '" +
                                          std::string(aSection) + "'");
                    break;
                default: break;
            }
        }
        if (aDecimalPos < 0) aDecimalPos = aDigitCount;
        if (thousandPos >= 0) {
            // Commas right before the point, or at the end if there is none, divide by 1000 each.
            // "0,," has two at the decimal position and shifts by -6, so 1234567 prints as 1; in
            // "#,##0" the comma is at 1 and the point at 4, so it groups.
            if (thousandPos == aDecimalPos) aScaleAdjust -= thousandCount * 3;
            else aThousandSeps = true;
        }
    };

    int digitCount, decimalPos, firstDigit, lastDigit, scaleAdjust;
    bool thousandSeps;
    analyse(section, digitCount, decimalPos, firstDigit, lastDigit, thousandSeps, scaleAdjust);
    if (!aNumber.IsZero()) {
        aNumber.scale += scaleAdjust;
        // Rounds to the number of placeholders after the point, once percent and commas have moved
        // the scale; rounding earlier would cut at the wrong digit.
        aNumber.RoundTo(digitCount - decimalPos);
        // A value that only becomes zero by rounding also uses the zero section: 0.001 with
        // "0.00;-0.00;none" prints "none".
        if (aNumber.IsZero() && sections.size() >= 3 && !sections[2].empty()) {
            section = sections[2];
            writeSign = false;
            analyse(section, digitCount, decimalPos, firstDigit, lastDigit, thousandSeps, scaleAdjust);
        }
    } else if (sections.size() >= 3 && !sections[2].empty()) {
        section = sections[2];
        analyse(section, digitCount, decimalPos, firstDigit, lastDigit, thousandSeps, scaleAdjust);
    }
    if (aNumber.IsZero()) aNumber.scale = 0;

    // From here both are positions relative to the point rather than placeholder indices. "00.0#"
    // gives firstDigit 2, so two integer digits are forced, and lastDigit -1, so one fraction
    // digit is forced. Without any '0' both are 0.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    // The place of the next digit, counting down: 1 is the units and 0 the first digit after the
    // point. It starts at the longer of the number and the pattern.
    int digPos = std::max(aNumber.scale, decimalPos);
    // Positive: the number has more integer digits than placeholders. Negative: that many
    // placeholders come before its first digit. 7 in "000" starts at -2 and prints two zeros, then
    // the 7.
    int adjust = aNumber.scale - decimalPos;

    std::string out;
    // Tested after rounding, so -0.001 in "0.00" gets no sign.
    if (writeSign && aNumber.negative && !aNumber.IsZero()) out += '-';
    std::size_t dig = 0;
    auto nextDigit = [&]() -> char { return dig < aNumber.digits.size() ? aNumber.digits[dig++] : '\0'; };
    auto emitDigit = [&](char aDigit) {
        out += aDigit;
        // digPos is still the place of the digit just written. After the thousands digit it is 4,
        // so 1234 in "#,##0" gets its comma right after the 1.
        if (thousandSeps && digPos > 1 && (digPos - 1) % 3 == 0) out += ',';
    };
    bool decimalWritten = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        switch (c) {
            case '#':
            case '0': {
                char ch;
                if (adjust < 0) {
                    ++adjust;
                    // No digit of the number belongs here yet. A zero is written from the first
                    // '0' placeholder on; a leading '#' writes nothing, and so no comma either.
                    ch = digPos <= firstDigit ? '0' : '\0';
                } else {
                    // Integer digits beyond the pattern's placeholders go out at the first one.
                    while (adjust > 0) {
                        const char extra = nextDigit();
                        emitDigit(extra ? extra : '0');
                        --digPos;
                        --adjust;
                    }
                    const char d = nextDigit();
                    // The digits have run out. Zeros continue through the integer part and up to
                    // the last '0' of the fraction; further '#' places stay empty.
                    ch = d ? d : (digPos > lastDigit ? '0' : '\0');
                }
                if (ch) emitDigit(ch);
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                // The point needs something after it, either a forced zero or digits still to
                // come: in "0.##" the value 5 prints as 5, and 5.5 as 5.5.
                if (lastDigit < 0 || (decimalPos < digitCount && dig < aNumber.digits.size())) {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            case ',': break;
            case '%': out += '%'; break;
            case '\'':
            case '"': {
                const auto close = section.find(c, i + 1);
                out.append(section.substr(i + 1, close - i - 1));
                i = close;
                break;
            }
            case '\\':
                if (i + 1 < section.size()) out += section[++i];
                break;
            default: out += c; break;
        }
    }
    return out;
}

// Takes magnitude and sign apart, so signed and unsigned values of all widths share one path.
// aBits matters only for hexadecimal output.
std::string FormatInteger(std::uint64_t aMagnitude, bool aNegative, int aBits, std::string_view aSpec) {
    if (aSpec.empty()) return WithSign(aNegative, std::to_string(aMagnitude));
    StandardSpec spec;
    if (!ParseStandard(aSpec, spec)) return CustomNumber(FromUnsigned(aMagnitude, aNegative), aSpec);
    const Decimal number = FromUnsigned(aMagnitude, aNegative);
    switch (spec.letter) {
        case 'D':
        case 'd': {
            std::string digits = std::to_string(aMagnitude);
            // The precision counts digits without the sign: -7 with D3 is -007. When not given it
            // is -1 and pads nothing.
            if (static_cast<int>(digits.size()) < spec.precision) digits.insert(0, spec.precision - digits.size(), '0');
            return WithSign(aNegative, std::move(digits));
        }
        case 'X':
        case 'x': {
            // Negative values print their two's complement in the width of their type.
            std::uint64_t bits = aNegative ? ~aMagnitude + 1 : aMagnitude;
            // Cuts the 64-bit pattern to the type's width, so -1 in 8 bits prints FF. The test is
            // needed because a shift by 64 would be undefined.
            if (aBits < 64) bits &= (std::uint64_t{1} << aBits) - 1;
            char buffer[24];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, bits, 16).ptr;
            std::string digits(buffer, end);
            if (spec.letter == 'X') std::transform(digits.begin(), digits.end(), digits.begin(), [](char ch) { return static_cast<char>(std::toupper(static_cast<unsigned char>(ch))); });
            if (static_cast<int>(digits.size()) < spec.precision) digits.insert(0, spec.precision - digits.size(), '0');
            return digits;
        }
        case 'F':
        case 'f': return FixedDigits(number, spec.precision < 0 ? 2 : spec.precision, false);
        case 'N':
        case 'n': return FixedDigits(number, spec.precision < 0 ? 2 : spec.precision, true);
        case 'P':
        case 'p': {
            Decimal scaled = number;
            // A percentage moves the point two places: 1 has scale 1, gets 3 and prints 100.00 %.
            if (!scaled.IsZero()) scaled.scale += 2;
            return FixedDigits(scaled, spec.precision < 0 ? 2 : spec.precision, true) + " %";
        }
        case 'E':
        case 'e': {
            Decimal d = number;
            const int precision = spec.precision < 0 ? 6 : spec.precision;
            // Makes RoundTo keep precision + 1 digits whatever the scale, as Scientific expects.
            // 1234 with E2 keeps 3 digits and prints 1.23E+003.
            d.RoundTo(precision + 1 - d.scale);
            return Scientific(d, precision, spec.letter, 3, true);
        }
        case 'G':
        case 'g': {
            if (spec.precision <= 0) return WithSign(aNegative, std::to_string(aMagnitude));
            Decimal d = number;
            // Here the precision counts significant digits: 12345 with G3 rounds to 123, and as
            // its scale 5 exceeds 3 it prints as 1.23E+04.
            d.RoundTo(spec.precision - d.scale);
            return General(d, spec.precision, spec.letter == 'g' ? 'e' : 'E');
        }
        default: Unsupported(aSpec, "an integer");
    }
}

std::string FormatFloating(double aValue, bool aIsFloat, std::string_view aSpec) {
    // NaN and infinities have no digits and must leave before the conversions, which expect finite
    // values. The specifier is ignored for them, even an invalid one.
    if (std::isnan(aValue)) return "NaN";
    if (std::isinf(aValue)) return aValue > 0 ? "Infinity" : "-Infinity";
    // For the shortest form this only sets where exponent notation begins; it does not cut digits,
    // so 0.1 + 0.2 still prints 0.30000000000000004.
    const int maxDigits = aIsFloat ? 7 : 15;
    if (aSpec.empty()) return General(Shortest(aValue, aIsFloat), maxDigits, 'E');
    StandardSpec spec;
    if (!ParseStandard(aSpec, spec))
        return CustomNumber(FromDouble(aValue, aIsFloat ? FLOAT_CUSTOM_DIGITS : DOUBLE_CUSTOM_DIGITS), aSpec);
    switch (spec.letter) {
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            const bool group = spec.letter == 'N' || spec.letter == 'n';
            // Rounds from the exact binary value: 0.125 is a true tie and gives 0.13 with F2,
            // while 1.005 is stored slightly below and gives 1.00.
            return FixedDigits(ExactDecimal(aValue), spec.precision < 0 ? 2 : spec.precision, group);
        }
        case 'E':
        case 'e': {
            const int precision = spec.precision < 0 ? 6 : spec.precision;
            // One digit stands before the point, hence precision + 1 significant digits; the
            // conversion has already rounded them.
            return Scientific(FromDouble(aValue, precision + 1), precision, spec.letter, 3, true);
        }
        case 'G':
        case 'g':
        case 'R':
        case 'r': {
            const char letter = spec.letter == 'g' ? 'e' : 'E';
            // R ignores a precision, and G without one, or with 0, gives the same shortest form.
            if (spec.precision <= 0 || spec.letter == 'R' || spec.letter == 'r')
                return General(Shortest(aValue, aIsFloat), maxDigits, letter);
            return General(FromDouble(aValue, spec.precision), spec.precision, letter);
        }
        case 'P':
        case 'p': {
            Decimal d = ExactDecimal(aValue);
            if (!d.IsZero()) d.scale += 2;
            return FixedDigits(d, spec.precision < 0 ? 2 : spec.precision, true) + " %";
        }
        default: Unsupported(aSpec, "a floating-point number");
    }
}

[[noreturn]] void Fail(std::string_view aFormat, std::size_t aPos, const std::string& aWhat) {
    throw FormatError("format error at position " + std::to_string(aPos) + " of \"" + std::string(aFormat) +
                      "\": " + aWhat);
}

}  // namespace

// Picks the formatter by the stored kind. A float is held as a double, and the flag passed along
// restores its shorter digit limits. Booleans ignore the specifier, as texts do.
std::string FormatArg::ToString(std::string_view aSpec) const {
    switch (mKind) {
        case EKind::Signed: return FormatInteger(Magnitude(mSigned), mSigned < 0, mBits, aSpec);
        case EKind::Unsigned: return FormatInteger(mUnsigned, false, mBits, aSpec);
        case EKind::Float: return FormatFloating(mDouble, true, aSpec);
        case EKind::Double: return FormatFloating(mDouble, false, aSpec);
        case EKind::Bool: return mBool ? "True" : "False";
        case EKind::String: return mString;  // texts ignore the specifier
    }
    return {};
}

// Copies literal text, turns doubled braces into single ones and replaces each item with its
// argument. "{0,6:F1}|" with 2.25 yields 2.3 padded on the left to six characters, then the bar.
// The first error throws, so no partial result is returned.
std::string FormatList(std::string_view aFormat, std::span<const FormatArg> aArgs) {
    std::string out;
    out.reserve(aFormat.size() + 16 * aArgs.size());
    const std::size_t n = aFormat.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = aFormat[i];
        if (c == '}') {
            if (i + 1 < n && aFormat[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            Fail(aFormat, i, "'}' without a matching '{' (write '}}' for a literal brace)");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && aFormat[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // A format item: {index[,alignment][:format]}
        const std::size_t start = i;
        // The item's text for error messages, up to its '}' or to the end of the string when it is
        // not closed.
        const auto itemText = [&]() {
            const auto close = aFormat.find('}', start);
            return std::string(aFormat.substr(start, close == std::string_view::npos ? n - start : close - start + 1));
        };
        ++i;
        if (i >= n || aFormat[i] < '0' || aFormat[i] > '9') Fail(aFormat, start, "format item " + itemText() + " needs an argument index");
        int index = 0;
        while (i < n && aFormat[i] >= '0' && aFormat[i] <= '9') {
            index = index * 10 + (aFormat[i] - '0');
            // Checked at each digit, so a long run of digits cannot overflow the int.
            if (index > MAX_INDEX) Fail(aFormat, start, "argument index too large in " + itemText());
            ++i;
        }
        while (i < n && aFormat[i] == ' ') ++i;
        int alignment = 0;
        if (i < n && aFormat[i] == ',') {
            ++i;
            while (i < n && aFormat[i] == ' ') ++i;
            bool left = false;
            if (i < n && aFormat[i] == '-') {
                left = true;
                ++i;
            }
            if (i >= n || aFormat[i] < '0' || aFormat[i] > '9') Fail(aFormat, start, "format item " + itemText() + " has a malformed alignment");
            while (i < n && aFormat[i] >= '0' && aFormat[i] <= '9') {
                alignment = alignment * 10 + (aFormat[i] - '0');
                if (alignment > MAX_ALIGNMENT) Fail(aFormat, start, "alignment too large in " + itemText());
                ++i;
            }
            if (left) alignment = -alignment;
            while (i < n && aFormat[i] == ' ') ++i;
        }
        std::string_view spec;
        if (i < n && aFormat[i] == ':') {
            const std::size_t specStart = ++i;
            // The specifier runs to the first '}', even one inside quotes, so a custom pattern
            // cannot contain a brace.
            while (i < n && aFormat[i] != '}') {
                if (aFormat[i] == '{') Fail(aFormat, i, "'{' inside format item " + itemText());
                ++i;
            }
            spec = aFormat.substr(specStart, i - specStart);
        }
        if (i >= n) Fail(aFormat, start, "format item " + itemText() + " is not closed with '}'");
        if (aFormat[i] != '}') Fail(aFormat, start, "format item " + itemText() + " is malformed");
        ++i;
        // Checked once the whole item is parsed, so a syntax error is reported before a missing
        // argument.
        if (static_cast<std::size_t>(index) >= aArgs.size())
            Fail(aFormat, start,
                 "format item " + itemText() + " has no argument (" + std::to_string(aArgs.size()) + " given)");
        std::string value;
        try {
            value = aArgs[index].ToString(spec);
        } catch (const FormatError& e) {
            // The formatters know only the specifier; this adds the position and the item to their
            // message.
            Fail(aFormat, start, std::string(e.what()) + " in " + itemText());
        }
        const int width = alignment < 0 ? -alignment : alignment;
        // Width is counted in bytes, so a multi-byte UTF-8 character takes more than one column. A
        // longer value gives a negative pad and is written uncut.
        const int pad = width - static_cast<int>(value.size());
        // A positive alignment puts the spaces before the value, a negative one after it.
        if (pad > 0 && alignment > 0) out.append(pad, ' ');
        out += value;
        if (pad > 0 && alignment < 0) out.append(pad, ' ');
    }
    return out;
}

}  // namespace eng
