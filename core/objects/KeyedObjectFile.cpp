/*
 * Declares one text key field and a primary, unique index over it, in overrides that
 * TObjectFile::Define calls on first use of the file's definition.
 */
#include "core/objects/KeyedObjectFile.h"

namespace ecr {

TKeyedObjectFileBase::TKeyedObjectFileBase(TObjectDatabase& database, TClassRef itemClass,
                                           std::string fileName, TObjectKeySpec key)
    : TObjectFile(database, itemClass, std::move(fileName)), key_(std::move(key)) {}

void TKeyedObjectFileBase::DefineFields() {
    AddField(key_.field, okString, key_.size);
}

void TKeyedObjectFileBase::DefineIndexes() {
    AddIndex(key_.field, ioPrimary | ioUnique, {key_.field});
}

} // namespace ecr
