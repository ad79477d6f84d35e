/*
 * Turns registered objects into tagged binary records in memory and back. A record starts with a
 * signature and class name, followed for a non-nil object by a version and the data written by the
 * procedure registered for that class. Those procedures put out values through TObjectWriter and
 * must read them back through TObjectReader in the same order, since values carry type tags but no
 * names. Nested objects come back through the owning TObjectStream, so one stream, one writer or
 * reader and one depth counter serve the whole object tree. After writing, the position must be
 * set back before the record can be read.
 */
#include "core/objects/ObjectStream.h"

#include "core/objects/Extended.h"

#include <cstring>
#include <limits>

namespace ecr {

namespace {

const char kSignature[4] = {'T', 'P', 'F', '0'};
// Stands where the class name would be, so no streamable class may bear this name.
const char kNilObject[] = "*NilObject*";

// Being noreturn lets the default branches of ReadInteger and ReadString end here without a value
// to return.
[[noreturn]] void InvalidValue() {
    throw EReadError("Invalid property value");
}
[[noreturn]] void ReadFailed() {
    throw EReadError("Stream read error");
}

} // namespace

// ---- TMemoryStream

void TMemoryStream::SetSize(int64_t size) {
    // A negative size counts as 0, and growth fills the new bytes with zeros.
    data_.resize(size_t(size < 0 ? 0 : size));
    if (position_ > Size())
        position_ = Size();
}

void TMemoryStream::Clear() {
    data_.clear();
    position_ = 0;
}

void TMemoryStream::ReadBuffer(void* buffer, size_t count) {
    // Checked before anything is copied, so a failed read leaves both the position and the
    // caller's buffer as they were.
    if (size_t(Remaining()) < count)
        ReadFailed();
    Read(buffer, count);
}

// A write inside the bytes or beyond their end (the gap is filled with zeros).
void TMemoryStream::WriteAt(const void* buffer, size_t count) {
    // Leaves before the resize, so an empty write beyond the end does not lengthen the data.
    if (!count)
        return;
    // With 4 bytes held, position 10 and count 2, end is 12: bytes 4 to 9 become zeros and the new
    // ones land at 10 and 11. Write moves the position afterwards.
    size_t end = size_t(position_) + count;
    if (end > data_.size())
        data_.resize(end);
    std::memcpy(data_.data() + position_, buffer, count);
}

void TMemoryStream::LoadFromString(std::string bytes) {
    data_ = std::move(bytes);
    position_ = 0;
}

// ---- TObjectWriter

void TObjectWriter::WriteTag(TValueTag tag) {
    uint8_t b = tag;
    stream_.Write(&b, 1);
}

void TObjectWriter::Write(const void* buffer, size_t count) {
    stream_.Write(buffer, count);
}

void TObjectWriter::WriteInteger(int32_t value) {
    uint8_t b[5];
    // The smallest form that holds the value is chosen, low byte first: 5 takes two bytes, while
    // 300 (0x012C) is stored as vaInt16, 0x2C, 0x01.
    if (value >= -128 && value <= 127) {
        b[0] = vaInt8;
        b[1] = uint8_t(int8_t(value));
        Write(b, 2);
    } else if (value >= -32768 && value <= 32767) {
        uint16_t v = uint16_t(int16_t(value));
        b[0] = vaInt16;
        b[1] = uint8_t(v);
        b[2] = uint8_t(v >> 8);
        Write(b, 3);
    } else {
        uint32_t v = uint32_t(value);
        b[0] = vaInt32;
        for (int i = 0; i < 4; ++i)
            b[1 + i] = uint8_t(v >> (8 * i));
        Write(b, 5);
    }
}

void TObjectWriter::WriteBoolean(bool value) {
    WriteTag(value ? vaTrue : vaFalse);
}

void TObjectWriter::WriteString(const std::string& value) {
    uint8_t b[5];
    // The short form has a single length byte, so 255 characters still fit it and 256 need the
    // four-byte length.
    if (value.size() < 256) {
        b[0] = vaString;
        b[1] = uint8_t(value.size());
        Write(b, 2);
    } else {
        uint32_t n = uint32_t(value.size());
        b[0] = vaLString;
        for (int i = 0; i < 4; ++i)
            b[1 + i] = uint8_t(n >> (8 * i));
        Write(b, 5);
    }
    Write(value.data(), value.size());
}

void TObjectWriter::WriteFloat(double value) {
    uint8_t b[11];
    b[0] = vaExtended;
    TExtendedBytes e = DoubleToExtended(value);
    std::memcpy(b + 1, e.data(), e.size());
    Write(b, 1 + e.size());
}

// A list stores no count. Its end is marked by vaNull, a tag that starts no other tagged value,
// which is how EndOfList can tell the end from a further element.
void TObjectWriter::WriteListBegin() {
    WriteTag(vaList);
}
void TObjectWriter::WriteListEnd() {
    WriteTag(vaNull);
}

// ---- TObjectReader

void TObjectReader::Read(void* buffer, size_t count) {
    stream_.ReadBuffer(buffer, count);
}

namespace {
// The next `count` bytes of the stream; EReadError when fewer remain.
inline const uint8_t* TakeOrFail(TMemoryStream& stream, size_t count) {
    // The pointer leads into the stream's own buffer, so the bytes must be used before the stream
    // is changed.
    const char* p = stream.Take(count);
    if (!p)
        ReadFailed();
    return reinterpret_cast<const uint8_t*>(p);
}
} // namespace

std::string TObjectReader::ReadBytes(size_t count) {
    // The bytes are claimed before the string is built, so a damaged length raises an error
    // instead of causing a huge allocation.
    const uint8_t* p = TakeOrFail(stream_, count);
    return std::string(reinterpret_cast<const char*>(p), count);
}

std::string TObjectReader::ReadSizedBytes() {
    int32_t n = ReadInteger();
    if (n < 0)
        InvalidValue();
    return ReadBytes(size_t(n));
}

uint8_t TObjectReader::ReadTag() {
    return *TakeOrFail(stream_, 1);
}

uint8_t TObjectReader::NextValue() {
    const uint8_t tag = *TakeOrFail(stream_, 1);
    stream_.SetPosition(stream_.Position() - 1);
    return tag;
}

int32_t TObjectReader::ReadInteger() {
    switch (ReadTag()) {
    case vaInt8:
        return int8_t(*TakeOrFail(stream_, 1));
    case vaInt16: {
        const uint8_t* b = TakeOrFail(stream_, 2);
        // The cast to int16_t restores the sign: bytes 0x38, 0xFF make 0xFF38, which is -200.
        return int16_t(uint16_t(b[0] | (b[1] << 8)));
    }
    case vaInt32: {
        const uint8_t* b = TakeOrFail(stream_, 4);
        return int32_t(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
                       (uint32_t(b[3]) << 24));
    }
    default:
        InvalidValue();
    }
}

bool TObjectReader::ReadBoolean() {
    return ReadTag() == vaTrue;
}

std::string TObjectReader::ReadString() {
    uint32_t n;
    switch (ReadTag()) {
    case vaString:
        n = *TakeOrFail(stream_, 1);
        break;
    case vaLString: {
        const uint8_t* b = TakeOrFail(stream_, 4);
        n = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
        break;
    }
    default:
        InvalidValue();
    }
    return ReadBytes(n);
}

double TObjectReader::ReadFloat() {
    // The tag is only peeked at, because a number stored as an integer is accepted too and
    // ReadInteger must still find its tag.
    if (NextValue() == vaExtended) {
        ReadTag();
        return ExtendedToDouble(TakeOrFail(stream_, 10));
    }
    return double(ReadInteger());
}

void TObjectReader::ReadListBegin() {
    if (ReadTag() != vaList)
        InvalidValue();
}

bool TObjectReader::EndOfList() {
    return NextValue() == vaNull;
}

void TObjectReader::ReadListEnd() {
    if (ReadTag() != vaNull)
        InvalidValue();
}

// ---- TObjectStream

TObjectStream::TObjectStream(std::unique_ptr<TMemoryStream> stream)
    : stream_(stream ? std::move(stream) : std::make_unique<TMemoryStream>()) {}

TObjectStream::~TObjectStream() = default;

std::unique_ptr<TMemoryStream> TObjectStream::ReleaseStream() {
    // The stream goes out with its position unchanged, and an empty one takes its place so that
    // stream_ is never null.
    auto s = std::move(stream_);
    stream_ = std::make_unique<TMemoryStream>();
    return s;
}

void TObjectStream::WriteObject(const TObject* obj) {
    const TStreamableEntry* entry = nullptr;
    if (obj) {
        // Looked up before any byte of this record is written, so a refused object adds nothing to
        // the stream itself.
        entry = FindStreamableEntry(obj->ClassName());
        // A class of another namespace reporting the same name is not the registered one.
        if (!entry || entry->cls->Type() != typeid(*obj))
            throw EClassNotRegistered("Class not registered");
    }
    // Only the outermost call creates the writer. Nested calls come from procedures holding a
    // reference to it, so replacing it would leave them with a dangling one.
    if (depth_ == 0)
        writer_ = std::make_unique<TObjectWriter>(*this, *stream_);
    ++depth_;
    // Runs on exceptions as well, so a failed write does not leave the depth raised for the next
    // call.
    struct Leave {
        TObjectStream& s;
        ~Leave() {
            if (--s.depth_ == 0)
                s.writer_.reset();
        }
    } leave{*this};

    writer_->Write(kSignature, 4);
    if (!obj) {
        writer_->WriteString(kNilObject);
        return;
    }
    writer_->WriteString(obj->ClassName());
    // The version is the number of registered writers and the last one does the writing: with
    // three, version 3 is stored and writers[2] runs.
    uint16_t version = uint16_t(entry->writers.size());
    uint8_t v[2] = {uint8_t(version), uint8_t(version >> 8)};
    writer_->Write(v, 2);
    if (version > 0)
        entry->writers.back()(*obj, *writer_);
}

std::unique_ptr<TObject> TObjectStream::ReadObject() {
    // Nested reads raise depth_ too, so 100 records inside one another are read and the next level
    // is refused, which bounds the recursion on damaged data.
    if (depth_ >= kMaxDepth)
        throw EReadError("Invalid stream format");
    if (depth_ == 0)
        reader_ = std::make_unique<TObjectReader>(*this, *stream_);
    ++depth_;
    struct Leave {
        TObjectStream& s;
        ~Leave() {
            if (--s.depth_ == 0)
                s.reader_.reset();
        }
    } leave{*this};

    const THead head = ReadHead(*stream_, *reader_);
    if (head.nil)
        return nullptr;
    const TStreamableEntry* entry = FindStreamableEntry(head.className);
    if (!entry)
        throw EClassNotRegistered("Class not registered");
    std::unique_ptr<TObject> obj =
        entry->readFactory ? entry->readFactory(entry->cls) : entry->cls->CreateInstance();
    if (head.version == 0 || head.version > entry->readers.size())
        throw EClassVersionNotRegistered("Class version not registered");
    // Versions count from 1, so version 2 uses readers[1]. Removing or reordering readers would
    // make records already stored decode with the wrong procedure.
    entry->readers[head.version - 1](*obj, *reader_);
    return obj;
}

TObjectStream::THead TObjectStream::ReadHead(TMemoryStream& stream, TObjectReader& reader) {
    char sig[4];
    // Read is used rather than ReadBuffer, so a stream too short for the signature is also
    // reported as an invalid format.
    if (stream.Read(sig, 4) != 4 || std::memcmp(sig, kSignature, 4) != 0)
        throw EReadError("Invalid stream format");
    THead head;
    head.className = reader.ReadString();
    head.nil = head.className == kNilObject;
    // WriteObject stores nothing after the nil name, so reading a version here would eat into
    // whatever follows.
    if (head.nil)
        return head;
    uint8_t v[2];
    reader.Read(v, 2);
    head.version = unsigned(v[0] | (v[1] << 8));
    return head;
}

void TObjectStream::WriteNestedObject(TObjectWriter& writer, const TObject* obj) {
    writer.Owner().WriteObject(obj);
}

std::unique_ptr<TObject> TObjectStream::ReadNestedObject(TObjectReader& reader) {
    return reader.Owner().ReadObject();
}

std::unique_ptr<TObject> CloneObject(const TObject* obj) {
    if (!obj)
        return nullptr;
    TObjectStream s;
    s.WriteObject(obj);
    // Writing leaves the position behind the record, where ReadObject would find nothing.
    s.Rewind();
    return s.ReadObject();
}

// ---- registered classes of the stream unit

namespace {

void WriteMemoryStream(const TMemoryStream& m, TObjectWriter& w) {
    // The length is stored as a signed 32-bit integer, and ReadSizedBytes refuses a negative one.
    if (m.Size() > std::numeric_limits<int32_t>::max())
        throw EWriteError("Stream write error");
    w.WriteInteger(int32_t(m.Size()));
    w.WriteBytes(m.Bytes());
}

void ReadMemoryStream(TMemoryStream& m, TObjectReader& r) {
    m.LoadFromString(r.ReadSizedBytes());
}

template <class G> void WriteGraphic(const G& g, TObjectWriter& w) {
    if (g.Data.size() > size_t(std::numeric_limits<int32_t>::max()))
        throw EWriteError("Stream write error");
    w.WriteInteger(int32_t(g.Data.size()));
    w.WriteBytes(g.Data);
}

template <class G> void ReadGraphic(G& g, TObjectReader& r) {
    g.Data = r.ReadSizedBytes();
}

} // namespace

void RegisterStreamClasses() {
    RegisterStreamable<TObject>({}, {});
    // One reader and one writer make this version 1. A changed layout needs a further pair
    // appended to both lists, keeping the present reader first.
    RegisterStreamable<TMemoryStream>({&ReadMemoryStream}, {&WriteMemoryStream});
    RegisterStreamable<TBitmap, TObject>({&ReadGraphic<TBitmap>}, {&WriteGraphic<TBitmap>});
    RegisterStreamable<TIcon, TObject>({&ReadGraphic<TIcon>}, {&WriteGraphic<TIcon>});
    RegisterStreamable<TMetafile, TObject>({&ReadGraphic<TMetafile>}, {&WriteGraphic<TMetafile>});
}

} // namespace ecr
