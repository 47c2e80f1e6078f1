#pragma once
#include <stdexcept>
#include <string>

namespace eng {

// Authored content that cannot be used: names the file, the place in it and the problem.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& aMessage) : std::runtime_error(aMessage) {}
};

}  // namespace eng
