#pragma once
#include "platform/base/DateTime.h"
#include "platform/base/Exception.h"

#include <functional>
#include <string>

namespace ecr {

// Errors of the object database. The message is the class name, or the class
// name, ".", a carriage return and the detail.
ECR_DECLARE_EXCEPTION(EObjectDatabaseError, Exception);
ECR_DECLARE_EXCEPTION(EOdbTransactionNotSupported, EObjectDatabaseError);
ECR_DECLARE_EXCEPTION(EOdbFileLockingNotSupported, EObjectDatabaseError);
ECR_DECLARE_EXCEPTION(EOdbObjectLockingNotSupported, EObjectDatabaseError);
ECR_DECLARE_EXCEPTION(EOdbFieldTypeNotSupported, EObjectDatabaseError);
ECR_DECLARE_EXCEPTION(EOdbInvalidFieldType, EObjectDatabaseError);
ECR_DECLARE_EXCEPTION(EOdbInvalidObjectFileHandle, EObjectDatabaseError);
ECR_DECLARE_EXCEPTION(EOdbDatabaseNotOpened, EObjectDatabaseError);
ECR_DECLARE_EXCEPTION(EOdbObjectFileNotPositioned, EObjectDatabaseError);
ECR_DECLARE_EXCEPTION(EOdbFieldsNotComparable, EObjectDatabaseError);
ECR_DECLARE_EXCEPTION(EOdbFieldDoesNotExist, EObjectDatabaseError);
ECR_DECLARE_EXCEPTION(EOdbIndexDoesNotExist, EObjectDatabaseError);
ECR_DECLARE_EXCEPTION(EOdbKeyViolation, EObjectDatabaseError);
ECR_DECLARE_EXCEPTION(EOdbDriverAlreadyRegistered, EObjectDatabaseError);
// Errors of the database-engine driver.
ECR_DECLARE_EXCEPTION(EBdePackOnlyAppliesToDbaseTables, EObjectDatabaseError);
ECR_DECLARE_EXCEPTION(EBdeTableNotOpenedExclusively, EObjectDatabaseError);

// An exception class as the error procedure receives it: its name and how to raise it.
struct TOdbErrorClass {
    const char* Name;
    void (*Raise)(const std::string& message); // always throws
};

template <class E> const TOdbErrorClass& OdbErrorClassOf() {
    static const std::string name = E("").className();
    static const TOdbErrorClass cls{name.c_str(),
                                    [](const std::string& message) -> void { throw E(message); }};
    return cls;
}

// "EOdbKeyViolation" or "EOdbKeyViolation.\rPrimary".
std::string OdbErrorMessage(const TOdbErrorClass& cls, const std::string& detail);

// The replaceable error procedure. The default raises cls with OdbErrorMessage.
// A procedure that returns without raising is followed by the default, so an
// object-database error never goes unreported.
using TOdbErrorProc = std::function<void(const TOdbErrorClass& cls, const std::string& detail)>;
void SetOdbErrorProc(TOdbErrorProc proc); // an empty procedure restores the default

// The single way the object database reports its errors.
[[noreturn]] void OdbError(const TOdbErrorClass& cls, const std::string& detail = {});
template <class E> [[noreturn]] void OdbError(const std::string& detail = {}) {
    OdbError(OdbErrorClassOf<E>(), detail);
}

// Dispatches the application's events until `milliseconds` have passed or a
// quit request arrives; the quit request is posted again for the main loop.
void PumpMessagesFor(int milliseconds);

// yyyymmddhhnnss, e.g. 20010305140709.
std::string DateTimeStamp(TDateTime value);

} // namespace ecr
