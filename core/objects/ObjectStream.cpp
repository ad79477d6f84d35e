#include "core/objects/ObjectStream.h"

#include "core/objects/Extended.h"

#include <cstring>
#include <limits>

namespace ecr {

namespace {

const char kSignature[4] = {'T', 'P', 'F', '0'};
const char kNilObject[] = "*NilObject*";

[[noreturn]] void InvalidValue() {
    throw EReadError("Invalid property value");
}
[[noreturn]] void ReadFailed() {
    throw EReadError("Stream read error");
}

} // namespace

// ---- TMemoryStream

void TMemoryStream::SetSize(int64_t size) {
    data_.resize(size_t(size < 0 ? 0 : size));
    if (position_ > Size())
        position_ = Size();
}

void TMemoryStream::Clear() {
    data_.clear();
    position_ = 0;
}

size_t TMemoryStream::Read(void* buffer, size_t count) {
    size_t n = std::min<size_t>(count, size_t(Remaining()));
    if (n)
        std::memcpy(buffer, data_.data() + position_, n);
    position_ += int64_t(n);
    return n;
}

void TMemoryStream::ReadBuffer(void* buffer, size_t count) {
    if (size_t(Remaining()) < count)
        ReadFailed();
    Read(buffer, count);
}

void TMemoryStream::Write(const void* buffer, size_t count) {
    if (!count)
        return;
    size_t end = size_t(position_) + count;
    if (end > data_.size())
        data_.resize(end);
    std::memcpy(data_.data() + position_, buffer, count);
    position_ = int64_t(end);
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
    uint8_t b[4];
    if (value >= -128 && value <= 127) {
        WriteTag(vaInt8);
        b[0] = uint8_t(int8_t(value));
        Write(b, 1);
    } else if (value >= -32768 && value <= 32767) {
        WriteTag(vaInt16);
        uint16_t v = uint16_t(int16_t(value));
        b[0] = uint8_t(v);
        b[1] = uint8_t(v >> 8);
        Write(b, 2);
    } else {
        WriteTag(vaInt32);
        uint32_t v = uint32_t(value);
        for (int i = 0; i < 4; ++i)
            b[i] = uint8_t(v >> (8 * i));
        Write(b, 4);
    }
}

void TObjectWriter::WriteBoolean(bool value) {
    WriteTag(value ? vaTrue : vaFalse);
}

void TObjectWriter::WriteString(const std::string& value) {
    if (value.size() < 256) {
        WriteTag(vaString);
        uint8_t n = uint8_t(value.size());
        Write(&n, 1);
    } else {
        WriteTag(vaLString);
        uint32_t n = uint32_t(value.size());
        uint8_t b[4];
        for (int i = 0; i < 4; ++i)
            b[i] = uint8_t(n >> (8 * i));
        Write(b, 4);
    }
    Write(value.data(), value.size());
}

void TObjectWriter::WriteFloat(double value) {
    WriteTag(vaExtended);
    TExtendedBytes e = DoubleToExtended(value);
    Write(e.data(), e.size());
}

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

std::string TObjectReader::ReadBytes(size_t count) {
    if (size_t(stream_.Remaining()) < count)
        ReadFailed();
    std::string s(count, '\0');
    stream_.Read(s.data(), count);
    return s;
}

std::string TObjectReader::ReadSizedBytes() {
    int32_t n = ReadInteger();
    if (n < 0)
        InvalidValue();
    return ReadBytes(size_t(n));
}

uint8_t TObjectReader::ReadTag() {
    uint8_t tag;
    Read(&tag, 1);
    return tag;
}

uint8_t TObjectReader::NextValue() {
    uint8_t tag = ReadTag();
    stream_.SetPosition(stream_.Position() - 1);
    return tag;
}

int32_t TObjectReader::ReadInteger() {
    uint8_t b[4];
    switch (ReadTag()) {
    case vaInt8:
        Read(b, 1);
        return int8_t(b[0]);
    case vaInt16:
        Read(b, 2);
        return int16_t(uint16_t(b[0] | (b[1] << 8)));
    case vaInt32:
        Read(b, 4);
        return int32_t(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
                       (uint32_t(b[3]) << 24));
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
    case vaString: {
        uint8_t b;
        Read(&b, 1);
        n = b;
        break;
    }
    case vaLString: {
        uint8_t b[4];
        Read(b, 4);
        n = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
        break;
    }
    default:
        InvalidValue();
    }
    return ReadBytes(n);
}

double TObjectReader::ReadFloat() {
    if (NextValue() == vaExtended) {
        ReadTag();
        uint8_t b[10];
        Read(b, 10);
        return ExtendedToDouble(b);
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
    auto s = std::move(stream_);
    stream_ = std::make_unique<TMemoryStream>();
    return s;
}

void TObjectStream::WriteObject(const TObject* obj) {
    const TStreamableEntry* entry = nullptr;
    if (obj) {
        entry = FindStreamableEntry(obj->ClassName());
        // A class of another namespace reporting the same name is not the registered one.
        if (!entry || entry->cls->Type() != typeid(*obj))
            throw EClassNotRegistered("Class not registered");
    }
    if (depth_ == 0)
        writer_ = std::make_unique<TObjectWriter>(*this, *stream_);
    ++depth_;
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
    uint16_t version = uint16_t(entry->writers.size());
    uint8_t v[2] = {uint8_t(version), uint8_t(version >> 8)};
    writer_->Write(v, 2);
    if (version > 0)
        entry->writers.back()(*obj, *writer_);
}

std::unique_ptr<TObject> TObjectStream::ReadObject() {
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

    char sig[4];
    if (stream_->Read(sig, 4) != 4 || std::memcmp(sig, kSignature, 4) != 0)
        throw EReadError("Invalid stream format");
    std::string name = reader_->ReadString();
    if (name == kNilObject)
        return nullptr;
    uint8_t v[2];
    reader_->Read(v, 2);
    unsigned version = unsigned(v[0] | (v[1] << 8));
    const TStreamableEntry* entry = FindStreamableEntry(name);
    if (!entry)
        throw EClassNotRegistered("Class not registered");
    std::unique_ptr<TObject> obj = entry->cls->CreateInstance();
    if (version == 0 || version > entry->readers.size())
        throw EClassVersionNotRegistered("Class version not registered");
    entry->readers[version - 1](*obj, *reader_);
    return obj;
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
    s.Rewind();
    return s.ReadObject();
}

// ---- registered classes of the stream unit

namespace {

void WriteMemoryStream(const TMemoryStream& m, TObjectWriter& w) {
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
    RegisterStreamable<TMemoryStream>({&ReadMemoryStream}, {&WriteMemoryStream});
    RegisterStreamable<TBitmap, TObject>({&ReadGraphic<TBitmap>}, {&WriteGraphic<TBitmap>});
    RegisterStreamable<TIcon, TObject>({&ReadGraphic<TIcon>}, {&WriteGraphic<TIcon>});
    RegisterStreamable<TMetafile, TObject>({&ReadGraphic<TMetafile>}, {&WriteGraphic<TMetafile>});
}

} // namespace ecr
