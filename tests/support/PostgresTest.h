#pragma once
// A test's own PostgreSQL server: without the server binaries a test skips
// with a message, except when SKYHUNT_POSTGRES_TESTS=required (scripts/test):
// then it fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/PostgresServer.h"

// Starts aServer for a test, or skips it (fails under SKYHUNT_POSTGRES_TESTS=required).
#define SKYHUNT_START_POSTGRES(aServer)                                                         \
    do {                                                                                        \
        if (!(aServer).Start()) {                                                               \
            const char* required = std::getenv("SKYHUNT_POSTGRES_TESTS");                       \
            if (required && std::string(required) == "required") FAIL() << (aServer).Problem(); \
            GTEST_SKIP() << "no PostgreSQL server: " << (aServer).Problem()                     \
                         << " (scripts/test requires one)";                                     \
        }                                                                                       \
    } while (0)
