#pragma once
#include <stdexcept>
#include <string>

namespace ecr {

// Base of every error the system raises. The message is the system's own text.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    // Name of the system's exception class, for handlers that report it.
    virtual const char* className() const { return "Exception"; }
};

// Declares an exception class of the system deriving from `Base`.
#define ECR_DECLARE_EXCEPTION(Name, Base)                                                                    \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        explicit Name(const std::string& message) : Base(message) {}                                         \
        const char* className() const override { return #Name; }                                             \
    }

// The platform's stream read error ("Invalid stream format", "Stream read error", ...).
ECR_DECLARE_EXCEPTION(EReadError, Exception);
// The platform's stream write error.
ECR_DECLARE_EXCEPTION(EWriteError, Exception);
// The platform's conversion error (a text that is not a number or date).
ECR_DECLARE_EXCEPTION(EConvertError, Exception);
// The user cancelled an operation.
ECR_DECLARE_EXCEPTION(EUserAbort, Exception);

} // namespace ecr
