/*
 * Checks that a subscribed listener gets info, warning and error messages in order and nothing
 * once it has unsubscribed; stderr output is off while the messages are logged and back on before
 * the comparison.
 */
#include "engine/core/Log.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(Log, ListenersReceiveEveryLevelUntilUnsubscribed) {
    std::vector<std::string> seen;
    eng::Log::SetStderrEnabled(false);
    const auto token = eng::Log::Subscribe([&](const eng::LogMessage& m) {
        seen.push_back(std::string(eng::LogLevelName(m.level)) + ":" + std::string(m.text));
    });
    eng::Log::Info("a");
    eng::Log::Warning("b");
    eng::Log::Error("c");
    eng::Log::Unsubscribe(token);
    eng::Log::Info("d");
    eng::Log::SetStderrEnabled(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"info:a", "warning:b", "error:c"}));
}
