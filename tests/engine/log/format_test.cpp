/*
 * Checks text formatting with numbered items in braces, mostly through tables of format, arguments
 * and expected text. Good formats go through RunCases, which compares results; bad ones must throw
 * FormatError with a message that names the problem.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/log/Format.h"

using eng::Format;
using eng::FormatArg;
using eng::FormatError;
using eng::FormatList;

namespace {

struct Case {
    std::string format;
    std::vector<FormatArg> args;
    std::string expected;
};

// Catches FormatError for each case, so one that throws is reported with its format and the rest
// of the table still runs.
void RunCases(const std::vector<Case>& aCases) {
    for (const Case& c : aCases) {
        try {
            EXPECT_EQ(FormatList(c.format, c.args), c.expected) << "format: " << c.format;
        } catch (const FormatError& e) {
            ADD_FAILURE() << "format: " << c.format << " threw " << e.what();
        }
    }
}

}  // namespace

// Doubled braces are read in pairs from the left: in {{{0}}} the first two give one brace, {0}
// gives 7 and the last two give the closing brace. A positive width pads on the left and a
// negative one on the right; neither cuts text that is longer. Spaces around the index and the
// width are allowed.
TEST(Format, ItemsAlignmentAndEscapes) {
    RunCases({
        {"plain text", {}, "plain text"},
        {"{0}", {42}, "42"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{0} {1} :: {2}", {120, 4.5f, "line"}, "120 4.5 :: line"},
        {"{{0}} {{{0}}}", {7}, "{0} {7}"},
        {"}}{{", {}, "}{"},
        {"[{0,5}]", {12}, "[   12]"},
        {"[{0,-5}]", {12}, "[12   ]"},
        {"[{0,2}]", {"long"}, "[long]"},
        {"[{0 , -6 :X2}]", {255}, "[FF    ]"},
        {"{0} {1} {2}", {true, false, 'c'}, "True False c"},
        {"{0}", {std::string("owned")}, "owned"},
        {"{0:X2}", {"text ignores specifiers"}, "text ignores specifiers"},
    });
}

// The number after X or D is a minimum count of digits, and the sign is not counted: -42 with D5
// becomes -00042. Hex output depends on the argument's own width, so the type passed matters as
// much as the value. N without a number writes two decimals.
TEST(Format, IntegerSpecifiers) {
    RunCases({
        {"{0:X2}", {10}, "0A"},
        {"{0:x}", {255}, "ff"},
        {"{0:X2}{1:X2}{2:X2}", {255, 127, 0}, "FF7F00"},
        {"{0:X}", {-1}, "FFFFFFFF"},  // two's complement in the width of int
        {"{0:X}", {std::int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
        {"{0:X}", {std::int8_t{-2}}, "FE"},
        {"{0:D5}", {-42}, "-00042"},
        {"{0:D}", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"{0}", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:N}", {-1234}, "-1,234.00"},
        {"{0:F1}", {5}, "5.0"},
        {"{0:E2}", {12345}, "1.23E+004"},
        {"{0:P0}", {1}, "100 %"},
        {"{0:G}", {std::uint8_t{200}}, "200"},
    });
}

// A 0 always writes a digit, while # writes one only where it is significant, so zero under #
// gives empty text. Percent multiplies before rounding: 0.256 becomes 25.6 and then 26%. Sections
// stand for positive, negative and zero; the negative one writes no minus of its own, so -3 gives
// (3).
TEST(Format, CustomPatterns) {
    RunCases({
        {"{0:00}", {5}, "05"},
        {"{0:00}", {123}, "123"},  // more digits than placeholders are all written
        {"{0:00000000}", {std::int64_t{1234}}, "00001234"},
        {"{0:00000000}", {std::int64_t{123456789}}, "123456789"},
        {"{0:00000000}", {0}, "00000000"},
        {"{0:00}", {-5}, "-05"},
        {"{0:#}", {0}, ""},
        {"{0:#,##0}", {1234567}, "1,234,567"},
        {"{0:0.00}", {3.14159}, "3.14"},
        {"{0:0.00}", {2.5f}, "2.50"},
        {"{0:0.##}", {2.5}, "2.5"},
        {"{0:0.##}", {2.0}, "2"},
        {"{0:0.0}", {0.15}, "0.2"},  // rounded from 15 significant digits, half away from zero
        {"{0:0.00}", {-0.001}, "0.00"},  // no sign on a value that rounds to zero
        {"{0:#0.0#}", {-12.345}, "-12.35"},
        {"{0:0%}", {0.256}, "26%"},
        {"{0:0,,}", {5000000}, "5"},  // each trailing comma divides by 1000
        {"{0:'#'0}", {7}, "#7"},
        {"{0:\\#0}", {7}, "#7"},
        {"{0:(0)}", {7}, "(7)"},
        {"{0:0;(0);zero}", {-3}, "(3)"},
        {"{0:0;(0);zero}", {0}, "zero"},
        {"{0:0;(0)}", {4}, "4"},
    });
}

// Without a specifier, exponent form starts at 1E+15 for a double but at 1E+07 for a float, and
// below 0.0001 for small values. F rounds the exact stored value, so 0.15 gives 0.1 here, where
// the custom pattern 0.0 gives 0.2. G3 turns to an exponent once the number needs more than three
// whole digits.
TEST(Format, FloatingDefaults) {
    RunCases({
        {"{0}", {0.1f}, "0.1"},  // shortest for the float, not the double widening
        {"{0}", {0.1}, "0.1"},
        {"{0}", {1.0 / 3.0}, "0.3333333333333333"},
        {"{0}", {12.5}, "12.5"},
        {"{0}", {-2.0}, "-2"},
        {"{0}", {1e15}, "1E+15"},
        {"{0}", {123456789012345.0}, "123456789012345"},
        {"{0}", {1e7f}, "1E+07"},
        {"{0}", {0.0001}, "0.0001"},
        {"{0}", {0.00001}, "1E-05"},
        {"{0}", {0.0}, "0"},
        {"{0}", {std::numeric_limits<double>::quiet_NaN()}, "NaN"},
        {"{0}", {-std::numeric_limits<double>::infinity()}, "-Infinity"},
        {"{0:F2}", {3.14159}, "3.14"},
        {"{0:F0}", {2.7}, "3"},
        {"{0:F2}", {0.125}, "0.13"},  // an exact tie rounds away from zero
        {"{0:F1}", {0.15}, "0.1"},    // 0.15 is stored just below the tie
        {"{0:F2}", {5e-324}, "0.00"},
        {"{0:F0}", {1e22}, "10000000000000000000000"},
        {"{0:F3}", {-0.0001}, "0.000"},
        {"{0:N1}", {1234567.89}, "1,234,567.9"},
        {"{0:E}", {1234.5678}, "1.234568E+003"},
        {"{0:e1}", {0.00012}, "1.2e-004"},
        {"{0:G3}", {1234.5}, "1.23E+03"},
        {"{0:G3}", {0.5}, "0.5"},
        {"{0:P1}", {0.1234}, "12.3 %"},
    });
}

TEST(Format, VariadicConvenience) {
    EXPECT_EQ(Format("no items"), "no items");
    // Mixed argument types in one call; the second hyphen in the result is the sign of -2.
    EXPECT_EQ(Format("{0}-{1}-{2}", 1u, -2L, 3.5), "1--2-3.5");
    const std::string name = "Error";
    EXPECT_EQ(Format("{0}LogFilter.log", name), "ErrorLogFilter.log");
    // Applies a specifier to one argument directly, without braces or an index.
    EXPECT_EQ(FormatArg(std::uint16_t{65535}).ToString("X"), "FFFF");
}

TEST(Format, BadFormatsAreReportedWithItemAndPosition) {
    struct Bad {
        std::string format;
        std::vector<FormatArg> args;
        std::string mentions;  // part of the message
    };
    // Positions count from 0, so the stray brace in ab} is at 2. Huge indexes, widths and
    // precisions are refused instead of being used. D and X accept whole numbers only, so 1.5 is
    // an error with either.
    const std::vector<Bad> cases = {
        {"a {1} b", {0}, "{1}"},          // no argument for the index
        {"{0}", {}, "no argument"},
        {"x {0", {1}, "not closed"},
        {"{", {}, "position 0"},
        {"ab}", {}, "position 2"},
        {"{a}", {1}, "{a}"},
        {"{}", {1}, "argument index"},
        {"{0,}", {1}, "alignment"},
        {"{0,x}", {1}, "alignment"},
        {"{0 x}", {1}, "malformed"},
        {"{0:a{b}", {1}, "'{'"},
        {"{-1}", {1}, "argument index"},
        {"{0,9999999}", {1}, "alignment too large"},
        {"{99999999999}", {1}, "index too large"},
        {"{0:D99999}", {1}, "precision too large"},
        {"{0:Z}", {1}, "'Z'"},
        {"{0:D}", {1.5}, "'D'"},
        {"{0:X}", {1.5}, "'X'"},
        {"{0:'abc}", {1}, "quote"},
        {"{0:0E+0}", {1}, "exponent"},
    };
    for (const Bad& b : cases) {
        try {
            const std::string result = FormatList(b.format, b.args);
            // Reached only when no exception was thrown, which is itself the failure.
            ADD_FAILURE() << b.format << " gave \"" << result << "\" instead of an error";
        } catch (const FormatError& e) {
            // Only a part of the message is compared, so the rest of its wording may change.
            EXPECT_NE(std::string(e.what()).find(b.mentions), std::string::npos)
                << b.format << ": " << e.what();
        }
    }
}
