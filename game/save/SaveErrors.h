#pragma once
// Failures of the save layers. Each layer raises its own kind so that callers
// (the save store, the dump command) can tell a missing file from a damaged or
// tampered one without reading messages.
#include <exception>
#include <stdexcept>
#include <string>

namespace game {

// The serializer's own failure; wraps the failure that caused it, if any.
class SerializationException : public std::runtime_error {
public:
    explicit SerializationException(const std::string& aMessage, std::exception_ptr aInner = nullptr)
        : std::runtime_error(aMessage), mInner(std::move(aInner)) {}
    std::exception_ptr Inner() const { return mInner; }

private:
    std::exception_ptr mInner;
};

// The data ended before what it announces.
class EndOfStreamError : public std::runtime_error {
public:
    EndOfStreamError() : std::runtime_error("Unable to read beyond the end of the stream.") {}
    explicit EndOfStreamError(const std::string& aMessage) : std::runtime_error(aMessage) {}
};

// Bytes that do not form a valid value, type table or record.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A bad argument of a call; names the parameter.
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(const std::string& aMessage, std::string aParamName)
        : std::invalid_argument(aMessage), mParamName(std::move(aParamName)) {}
    const std::string& ParamName() const { return mParamName; }

private:
    std::string mParamName;
};

class SecurityError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class UnsupportedLayoutError : public SecurityError {
public:
    using SecurityError::SecurityError;
};

class TamperedError : public SecurityError {
public:
    TamperedError() : SecurityError("SecureFile has been tampered with!") {}
};

// A failure of the cipher, hash or key derivation.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The cipher text did not decrypt to validly padded data: nearly always a wrong pass key.
class BadDecryptError : public CryptoError {
public:
    BadDecryptError() : CryptoError("Padding is invalid and cannot be removed.") {}
};

}  // namespace game
