#pragma once
// Internal: what a connection can tell of a table file's rows without reading them.
#include <cstdint>
#include <cstring>

namespace ecr::db {

// Two equal valid states mean that no row changed in between: none written or rolled
// back through this connection, no commit of another connection (a commit always
// rewrites the log's header in shared memory). Invalid when the connection cannot
// tell (TableFile::State says when).
struct RowState {
    bool valid = false;
    std::int64_t changes = 0;
    std::uint64_t rollbacks = 0;
    unsigned char logHeader[48] = {};
    bool Same(const RowState& o) const {
        return valid && o.valid && changes == o.changes && rollbacks == o.rollbacks &&
               std::memcmp(logHeader, o.logHeader, sizeof logHeader) == 0;
    }
};

} // namespace ecr::db
