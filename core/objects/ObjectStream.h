#pragma once
#include "core/objects/Streamable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace ecr {

// A growable block of bytes with a position. Reading past the end yields fewer
// bytes; ReadBuffer raises EReadError "Stream read error" instead.
class TMemoryStream : public TObject {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::string bytes) : data_(std::move(bytes)) {}

    int64_t Size() const { return int64_t(data_.size()); }
    void SetSize(int64_t size); // the position stays unless it lies beyond the new end
    int64_t Position() const { return position_; }
    void SetPosition(int64_t position) { position_ = position < 0 ? 0 : position; }
    int64_t Remaining() const { return position_ < Size() ? Size() - position_ : 0; }
    void Clear();

    size_t Read(void* buffer, size_t count) {
        const size_t n = std::min<size_t>(count, size_t(Remaining()));
        if (n)
            std::memcpy(buffer, data_.data() + position_, n);
        position_ += int64_t(n);
        return n;
    }
    void ReadBuffer(void* buffer, size_t count);
    // The next `count` bytes in place, the position moving past them; null (and
    // the position unchanged) when fewer remain.
    const char* Take(size_t count) {
        if (size_t(Remaining()) < count)
            return nullptr;
        const char* p = data_.data() + position_;
        position_ += int64_t(count);
        return p;
    }
    void Write(const void* buffer, size_t count) {
        if (size_t(position_) == data_.size())
            data_.append(static_cast<const char*>(buffer), count); // the common case: appending
        else
            WriteAt(buffer, count);
        position_ += int64_t(count);
    }
    void Write(const std::string& bytes) { Write(bytes.data(), bytes.size()); }

    const std::string& Bytes() const { return data_; }
    // Replaces the contents; the position becomes 0.
    void LoadFromString(std::string bytes);

private:
    void WriteAt(const void* buffer, size_t count);
    std::string data_;
    int64_t position_ = 0;
};

// Graphics of the original platform, kept as the byte blocks their own data
// writers produce.
class TGraphicData : public TObject {
public:
    std::string Data;
};
class TBitmap : public TGraphicData {};
class TIcon : public TGraphicData {};
class TMetafile : public TGraphicData {};

class TObjectStream;

// Value tags of the stored form.
enum TValueTag : uint8_t {
    vaNull = 0x00,
    vaList = 0x01,
    vaInt8 = 0x02,
    vaInt16 = 0x03,
    vaInt32 = 0x04,
    vaExtended = 0x05,
    vaString = 0x06,
    vaFalse = 0x08,
    vaTrue = 0x09,
    vaLString = 0x0C,
};

// Writes tagged values for the writer procedures of the object stream.
class TObjectWriter {
public:
    TObjectWriter(TObjectStream& owner, TMemoryStream& stream) : owner_(owner), stream_(stream) {}
    TObjectStream& Owner() const { return owner_; }

    void WriteInteger(int32_t value);
    void WriteBoolean(bool value);
    void WriteString(const std::string& value);
    void WriteFloat(double value);
    void WriteDate(double value) { WriteFloat(value); }
    void WriteListBegin();
    void WriteListEnd();
    // Untagged bytes, for blocks preceded by their length as an integer.
    void Write(const void* buffer, size_t count);
    void WriteBytes(const std::string& bytes) { Write(bytes.data(), bytes.size()); }

private:
    void WriteTag(TValueTag tag);
    TObjectStream& owner_;
    TMemoryStream& stream_;
};

// Reads tagged values for the reader procedures of the object stream.
class TObjectReader {
public:
    TObjectReader(TObjectStream& owner, TMemoryStream& stream) : owner_(owner), stream_(stream) {}
    TObjectStream& Owner() const { return owner_; }

    int32_t ReadInteger();
    bool ReadBoolean();
    std::string ReadString();
    double ReadFloat();
    double ReadDate() { return ReadFloat(); }
    void ReadListBegin();
    bool EndOfList(); // the next tag is 0x00; nothing consumed
    void ReadListEnd();
    uint8_t NextValue(); // the next tag, not consumed
    // Untagged bytes; EReadError "Stream read error" when fewer remain.
    void Read(void* buffer, size_t count);
    std::string ReadBytes(size_t count);
    // A length integer followed by that many raw bytes, checked against the bytes left.
    std::string ReadSizedBytes();
    int64_t Remaining() const { return stream_.Remaining(); }

private:
    uint8_t ReadTag();
    TObjectStream& owner_;
    TMemoryStream& stream_;
};

// Writes and reads object records ("TPF0", class name, version, data) in a
// memory stream, nested records included.
class TObjectStream {
public:
    // Nesting deeper than this is refused as an invalid stream.
    static constexpr int kMaxDepth = 100;

    explicit TObjectStream(std::unique_ptr<TMemoryStream> stream = nullptr);
    ~TObjectStream();
    TObjectStream(const TObjectStream&) = delete;
    TObjectStream& operator=(const TObjectStream&) = delete;

    TMemoryStream& Stream() { return *stream_; }
    std::unique_ptr<TMemoryStream> ReleaseStream();

    // Appends the record of obj (nil allowed) at the stream's position.
    void WriteObject(const TObject* obj);
    void WriteObject(const TObject& obj) { WriteObject(&obj); }
    // Reads the record at the position; nil for the nil record.
    std::unique_ptr<TObject> ReadObject();
    // The head of the record at the position of `stream`, read by `reader`: its signature
    // checked (EReadError "Invalid stream format"), its class name and, unless it is the
    // nil record, its version.
    struct THead {
        std::string className;
        bool nil = false;
        unsigned version = 0;
    };
    static THead ReadHead(TMemoryStream& stream, TObjectReader& reader);
    // As ReadObject, the result being of class T (nil allowed); EReadError
    // "Invalid stream format" when the record holds another class.
    template <class T> std::unique_ptr<T> ReadObjectAs();
    void Rewind() { stream_->SetPosition(0); }

    static void WriteNestedObject(TObjectWriter& writer, const TObject* obj);
    static std::unique_ptr<TObject> ReadNestedObject(TObjectReader& reader);
    template <class T> static std::unique_ptr<T> ReadNestedObjectAs(TObjectReader& reader) {
        return reader.Owner().ReadObjectAs<T>();
    }

private:
    std::unique_ptr<TMemoryStream> stream_;
    std::unique_ptr<TObjectWriter> writer_;
    std::unique_ptr<TObjectReader> reader_;
    int depth_ = 0;
};

template <class T> std::unique_ptr<T> TObjectStream::ReadObjectAs() {
    std::unique_ptr<TObject> obj = ReadObject();
    if (!obj)
        return nullptr;
    if (!dynamic_cast<T*>(obj.get()))
        throw EReadError("Invalid stream format");
    return std::unique_ptr<T>(static_cast<T*>(obj.release()));
}

// Deep copy through an object record; nil gives nil. EClassNotRegistered for an
// unregistered class.
std::unique_ptr<TObject> CloneObject(const TObject* obj);
inline std::unique_ptr<TObject> CloneObject(const TObject& obj) {
    return CloneObject(&obj);
}
template <class T> std::unique_ptr<T> Clone(const T& obj) {
    std::unique_ptr<TObject> copy = CloneObject(&obj);
    return std::unique_ptr<T>(static_cast<T*>(copy.release())); // the record names obj's own class
}

// Registers TMemoryStream and the graphic classes (part of RegisterObjectLibrary).
void RegisterStreamClasses();

} // namespace ecr
