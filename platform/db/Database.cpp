/*
 * Resolves an alias, a path or a name to a folder and runs transactions over the table files
 * written there. Open settles the folder, and data sets then enter and leave the list through
 * DataSetOpened and DataSetClosed. While a transaction is active, EnlistWrite collects the files,
 * and Commit or Rollback ends it on what was collected. Close rolls back an open transaction
 * before it closes the listed data sets.
 */
#include "platform/db/Database.h"

#include "platform/base/Ansi.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Session.h"
#include "platform/db/TableFile.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace ecr {

TDatabase::TDatabase() = default;

TDatabase::~TDatabase() {
    // An exception leaving a destructor would end the program, so errors from Close are dropped
    // and unregistering still happens.
    try {
        Close();
    } catch (...) {
    }
    Session().UnregisterDatabase(this);
}

void TDatabase::SetDatabaseName(const std::string& name) {
    // A change of letter case alone is allowed while connected.
    if (connected_ && !SameText(name, databaseName_))
        throw EDatabaseError("Cannot perform this operation on an open database");
    databaseName_ = name;
    if (!temporary_ && !registered_) {
        Session().RegisterDatabase(this);
        registered_ = true;
    }
}

void TDatabase::SetAliasName(const std::string& name) {
    if (connected_)
        throw EDatabaseError("Cannot perform this operation on an open database");
    aliasName_ = name;
}

std::string TDatabase::ParamValue(const std::string& key) const {
    for (const auto& p : params_) {
        auto eq = p.find('=');
        if (eq != std::string::npos && SameText(p.substr(0, eq), key))
            return p.substr(eq + 1);
    }
    return {};
}

// An explicit parameter wins over the alias's driver, and PARADOX is the fallback.
std::string TDatabase::DefaultDriver() const {
    std::string d = ParamValue("DEFAULT DRIVER");
    if (d.empty() && !aliasName_.empty() && Session().IsAlias(aliasName_))
        d = Session().GetAliasDriver(aliasName_);
    return d.empty() ? "PARADOX" : d;
}

void TDatabase::Open() {
    if (connected_)
        return;
    fs::path dir;
    if (!aliasName_.empty()) {
        dir = Session().GetAliasPath(aliasName_); // raises for an unknown alias
    } else if (!ParamValue("PATH").empty()) {
        dir = ParamValue("PATH");
    } else if (Session().IsAlias(databaseName_)) {
        dir = Session().GetAliasPath(databaseName_);
    } else if (databaseName_.empty()) {
        dir = fs::current_path();
    } else {
        // With an error code passed, is_directory returns false instead of throwing, so a bad path
        // surfaces as an EDBEngineError.
        std::error_code ec;
        if (!fs::is_directory(databaseName_, ec))
            throw EDBEngineError("Unknown database.\nAlias: " + databaseName_, {dbierr::UnknownDatabase});
        dir = databaseName_;
    }
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        throw EDBEngineError("File does not exist.\nPath: " + dir.string(), {dbierr::NoSuchFile});
    // Set only after every check has passed, so a failed Open leaves the database closed.
    directory_ = dir;
    connected_ = true;
}

void TDatabase::Close() {
    if (!connected_)
        return;
    if (inTransaction_)
        Rollback();
    // Works on a copy, because DataSetClosed erases from dataSets_ and would invalidate the loop's
    // iterators.
    auto sets = dataSets_;
    for (TDataSet* ds : sets)
        ds->Close();
    connected_ = false;
}

void TDatabase::StartTransaction() {
    if (!connected_)
        Open();
    if (inTransaction_)
        throw EDatabaseError("A transaction is already active");
    inTransaction_ = true;
}

void TDatabase::EnlistWrite(const std::shared_ptr<db::TableFile>& file) {
    if (!inTransaction_)
        return;
    if (std::find(enlisted_.begin(), enlisted_.end(), file) != enlisted_.end())
        return;
    // A file already in a transaction is enlisted without a second Begin.
    if (!file->InTransaction())
        file->Begin();
    enlisted_.push_back(file);
}

void TDatabase::Commit() {
    if (!inTransaction_)
        throw EDatabaseError("No transaction is active");
    // The list and flag are reset before any file commits, so the transaction is over even when a
    // commit throws. With files A, B, C and a failure in B, A stays committed, B and C are rolled
    // back, and B's error is rethrown.
    auto files = std::move(enlisted_);
    enlisted_.clear();
    inTransaction_ = false;
    // In the order the files were first written; after a failure the rest roll back
    // rather than commit without what went before them.
    std::exception_ptr first;
    for (auto& f : files) {
        try {
            if (!first) {
                f->CommitTx();
                continue;
            }
        } catch (...) {
            first = std::current_exception();
        }
        // Errors from the rollback itself are dropped so that the first commit failure is the one
        // reported.
        try {
            f->RollbackTx();
        } catch (...) {
        }
    }
    if (first)
        std::rethrow_exception(first);
}

void TDatabase::Rollback() {
    if (!inTransaction_)
        throw EDatabaseError("No transaction is active");
    auto files = std::move(enlisted_);
    enlisted_.clear();
    inTransaction_ = false;
    for (auto& f : files)
        f->RollbackTx();
    auto sets = dataSets_;
    // Only browsing data sets are re-read; one in edit or insert keeps its pending values.
    for (TDataSet* ds : sets)
        if (ds->Active() && ds->State() == dsBrowse)
            ds->Refresh();
}

void TDatabase::DataSetOpened(TDataSet* ds) {
    if (std::find(dataSets_.begin(), dataSets_.end(), ds) == dataSets_.end())
        dataSets_.push_back(ds);
}

void TDatabase::DataSetClosed(TDataSet* ds) {
    std::erase(dataSets_, ds);
    // An active transaction keeps a temporary database alive even when its last data set closes.
    if (temporary_ && dataSets_.empty() && !inTransaction_)
        Session().ReleaseTemporary(this);
}

} // namespace ecr
