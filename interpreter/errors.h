// Failures that commands raise to their caller, named after the class library's exception classes.
#pragma once

#include <stdexcept>
#include <string>

// Integer DIV or MOD by zero.
class EDivByZero : public std::runtime_error {
public:
    EDivByZero() : std::runtime_error("Division by zero") {}
};

// A floating-point operation outside its domain (LN or SQRT of a negative, a power of a base that is not positive).
class EInvalidOp : public std::runtime_error {
public:
    EInvalidOp() : std::runtime_error("Invalid floating point operation") {}
};

// A file that cannot be opened or created.
class EFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EFOpenError : public EFileError {
public:
    explicit EFOpenError(const std::string& path, const std::string& reason = {})
        : EFileError("Cannot open file \"" + path + "\". " + reason) {}
};

class EFCreateError : public EFileError {
public:
    explicit EFCreateError(const std::string& path, const std::string& reason = {})
        : EFileError("Cannot create file \"" + path + "\". " + reason) {}
};

// A stream that could not be read or written to its end.
class EStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EReadError : public EStreamError {
public:
    EReadError() : EStreamError("Stream read error") {}
};

class EWriteError : public EStreamError {
public:
    EWriteError() : EStreamError("Stream write error") {}
};
