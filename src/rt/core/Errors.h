#pragma once
// Runtime errors. Each carries the runtime's error id and a class name, so the
// game can catch them by kind and the log shows what went wrong.
#include <stdexcept>
#include <string>

namespace rt {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, int errorID = 0)
        : std::runtime_error(message), errorID_(errorID) {}
    int errorID() const { return errorID_; }
    virtual const char* name() const { return "Error"; }
    std::string message() const { return what(); }

private:
    int errorID_;
};

#define RT_DECLARE_ERROR(Cls, Base)                                              \
    class Cls : public Base {                                                    \
    public:                                                                      \
        explicit Cls(const std::string& message, int errorID = 0)                \
            : Base(message, errorID) {}                                          \
        const char* name() const override { return #Cls; }                       \
    };

RT_DECLARE_ERROR(TypeError, Error)
RT_DECLARE_ERROR(RangeError, Error)
RT_DECLARE_ERROR(ArgumentError, Error)
RT_DECLARE_ERROR(ReferenceError, Error)
RT_DECLARE_ERROR(IllegalOperationError, Error)
RT_DECLARE_ERROR(IOError, Error)
RT_DECLARE_ERROR(EOFError, IOError)
RT_DECLARE_ERROR(SecurityError, Error)

#undef RT_DECLARE_ERROR

}  // namespace rt
