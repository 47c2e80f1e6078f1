/*
 * Runs a table of base addresses, identifiers and chances through game::ContestAddress and
 * compares each whole result string. The bases come with no query, with a query to continue, and
 * with a fragment; the identifiers include one that needs percent-encoding and an empty one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/ContestAddress.h"

namespace {

TEST(ContestAddress, ValuesAreEncodedAndAQueryIsContinued) {
    struct Case {
        std::string contestUrl;
        std::string id;
        int chance;
        std::string expected;
    };
    // The separator depends on the base: a bare path gets '?', an existing query gets '&', and a
    // base already ending in either gets nothing more. A fragment stays last, so "#rules" ends up
    // after CHANCE=3.
    const std::vector<Case> cases = {
        {"https://nightsky.example/contest", "3f9c0a", 0, "https://nightsky.example/contest?UID=3f9c0a&CHANCE=0"},
        {"https://nightsky.example/contest", "3f9c0a", 1, "https://nightsky.example/contest?UID=3f9c0a&CHANCE=1"},
        {"https://nightsky.example/contest?event=winter", "id", 2,
         "https://nightsky.example/contest?event=winter&UID=id&CHANCE=2"},
        {"https://nightsky.example/contest?", "id", 0, "https://nightsky.example/contest?UID=id&CHANCE=0"},
        {"https://nightsky.example/contest?a=1&", "id", 0, "https://nightsky.example/contest?a=1&UID=id&CHANCE=0"},
        {"https://nightsky.example/contest#rules", "id", 3, "https://nightsky.example/contest?UID=id&CHANCE=3#rules"},
        // An identifier that is not ours still cannot add a value or break the address.
        {"https://nightsky.example/c", "a&CHANCE=99 #x/é", 0,
         "https://nightsky.example/c?UID=a%26CHANCE%3D99%20%23x%2F%C3%A9&CHANCE=0"},
        {"https://nightsky.example/c", "A-z_0.9~", -1, "https://nightsky.example/c?UID=A-z_0.9~&CHANCE=-1"},
        {"https://nightsky.example/c", "", 2147483647, "https://nightsky.example/c?UID=&CHANCE=2147483647"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::ContestAddress(c.contestUrl, c.id, c.chance), c.expected) << c.contestUrl << " " << c.id;
}

}  // namespace
