#pragma once
#include "platform/base/Exception.h"

#include <string>
#include <vector>

namespace ecr {

// Errors of the data-access layer that carry no engine code (wrong state, unknown field).
ECR_DECLARE_EXCEPTION(EDatabaseError, Exception);

// Engine error codes the system tests for.
namespace dbierr {
constexpr int KeyViolation = 9729;     // "Key violation."
constexpr int RecordDeleted = 8705;    // "Record/Key deleted."
constexpr int NoSuchTable = 9988;      // "Table does not exist."
constexpr int NoSuchFile = 11010;      // "File does not exist."
constexpr int UnknownDatabase = 10024; // "Unknown database."
constexpr int TableBusy = 10243;       // "Table is busy."
constexpr int RecordLocked = 10241;    // "Record locked by another user."
constexpr int AlreadyLocked = 10247;   // "Record already locked by this session."
constexpr int InvalidTable = 10015;    // "Not a table of this engine."
constexpr int EngineFailure = 13059;   // any other storage failure
} // namespace dbierr

// An error reported by the table engine. It holds the engine's error stack; openers
// look at the last code (a missing table is 9988 or 11010).
class EDBEngineError : public EDatabaseError {
public:
    EDBEngineError(const std::string& message, std::vector<int> codes);
    EDBEngineError(int code, const std::string& message);
    const char* className() const override { return "EDBEngineError"; }

    const std::vector<int>& Errors() const { return codes_; }
    int ErrorCount() const { return static_cast<int>(codes_.size()); }
    int ErrorCode(int index) const { return codes_.at(index); }
    // 0 when the stack is empty.
    int LastErrorCode() const { return codes_.empty() ? 0 : codes_.back(); }

private:
    std::vector<int> codes_;
};

// A post or update rejected by a primary or unique index (code 9729).
class EDBKeyViolation : public EDBEngineError {
public:
    explicit EDBKeyViolation(const std::string& detail = {});
    const char* className() const override { return "EDBKeyViolation"; }
};

// True when `e` is the engine's report of a missing table (last code 9988 or 11010).
bool IsMissingTableError(const EDBEngineError& e);

} // namespace ecr
