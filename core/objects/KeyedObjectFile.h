#pragma once
// An object file keyed by one text member of its objects: one key field under
// a primary, unique index of the same name.
#include "core/objects/ObjectFile.h"
#include "core/objects/OdbField.h"
#include "core/objects/Streamable.h"

#include <cstdint>
#include <string>
#include <utility>

namespace ecr {

// The key field's name and size; the index over it has the field's name.
struct TObjectKeySpec {
    std::string field;
    uint8_t size = 0;
};

class TKeyedObjectFileBase : public TObjectFile {
public:
    TKeyedObjectFileBase(TObjectDatabase& database, TClassRef itemClass, std::string fileName,
                         TObjectKeySpec key);

protected:
    void DefineFields() override;
    void DefineIndexes() override;

    const TObjectKeySpec key_;
};

// The file of the objects of class T, keyed by their member `Key`.
template <class T, std::string T::*Key> class TKeyedObjectFile : public TKeyedObjectFileBase {
public:
    TKeyedObjectFile(TObjectDatabase& database, std::string fileName, TObjectKeySpec key)
        : TKeyedObjectFileBase(database, ClassOf<T>(), std::move(fileName), std::move(key)) {}

protected:
    void ObjectToKeys(const TObject& obj) override {
        FieldByName(key_.field).SetAsString(static_cast<const T&>(obj).*Key);
    }
    void KeysToObject(TObject& obj) override {
        static_cast<T&>(obj).*Key = FieldByName(key_.field).AsString();
    }
};

} // namespace ecr
