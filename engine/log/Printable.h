#pragma once
// Outside text (script lines, file names) made safe to show in a message.
#include <string>
#include <string_view>

namespace eng {

// aText with control bytes, invalid UTF-8 and invisible characters (a
// byte-order mark, zero-width spaces) written as \xNN per byte; a backslash
// is doubled so that the escapes read unambiguously.
[[nodiscard]] std::string Printable(std::string_view aText);

}  // namespace eng
