#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

// Authored content that cannot be used: names the file, the place in it and the problem.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& aMessage) : std::runtime_error(aMessage) {}
};

// "file.json:/components/0: problem"; a place at the file's root ("file.json:")
// reads "file.json: problem".
inline std::string ContentMessage(std::string_view aLocation, std::string_view aProblem) {
    if (!aLocation.empty() && aLocation.back() == ':') aLocation.remove_suffix(1);
    std::string message(aLocation);
    message += ": ";
    message += aProblem;
    return message;
}

}  // namespace eng
