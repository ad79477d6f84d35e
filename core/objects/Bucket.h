#pragma once
#include "core/objects/Streamable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace ecr {

// A private copy of a small fixed-size value (at most 65535 bytes).
class TBucket : public TObject {
public:
    TBucket() = default;
    TBucket(const void* data, uint16_t size) : bytes_(static_cast<const char*>(data), size) {}

    uint16_t Size() const { return uint16_t(bytes_.size()); }
    const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(bytes_.data()); }
    const std::string& Bytes() const { return bytes_; }
    void SetBytes(std::string bytes); // longer blocks are cut to 65535 bytes

    // The first sizeof(V) bytes as a V; missing bytes read as zero.
    template <class V> V ValueAs() const {
        V v{};
        std::memcpy(&v, bytes_.data(), std::min(sizeof(V), bytes_.size()));
        return v;
    }

private:
    std::string bytes_;
};

// Typed buckets: the type only fixes the meaning of the bytes for comparison.
#define ECR_TYPED_BUCKET(Name, Type)                                                                         \
    class Name : public TBucket {                                                                            \
    public:                                                                                                  \
        using ValueType = Type;                                                                              \
        Name() = default;                                                                                    \
        explicit Name(Type value) : TBucket(&value, sizeof(Type)) {}                                         \
        Type Value() const { return ValueAs<Type>(); }                                                       \
    }

ECR_TYPED_BUCKET(TShortIntBucket, int8_t);
ECR_TYPED_BUCKET(TIntegerBucket, int32_t);
ECR_TYPED_BUCKET(TLongIntBucket, int32_t);
ECR_TYPED_BUCKET(TByteBucket, uint8_t);
ECR_TYPED_BUCKET(TWordBucket, uint16_t);
ECR_TYPED_BUCKET(TCharBucket, uint8_t);
ECR_TYPED_BUCKET(TBooleanBucket, uint8_t);
ECR_TYPED_BUCKET(TWordBoolBucket, uint16_t);
ECR_TYPED_BUCKET(TLongBoolBucket, uint32_t);
ECR_TYPED_BUCKET(TSingleBucket, float);
ECR_TYPED_BUCKET(TDoubleBucket, double);
ECR_TYPED_BUCKET(TCompBucket, int64_t);
ECR_TYPED_BUCKET(TDateTimeBucket, double);
#undef ECR_TYPED_BUCKET

// 6-byte real of the original platform, held as its bytes.
class TRealBucket : public TBucket {
public:
    TRealBucket() = default;
    explicit TRealBucket(const uint8_t (&bytes)[6]) : TBucket(bytes, 6) {}
    double Value() const; // exact
};

// 80-bit extended value, held as its 10 stored bytes.
class TExtendedBucket : public TBucket {
public:
    TExtendedBucket() = default;
    explicit TExtendedBucket(double value);
    double Value() const; // rounded to the nearest double
};

// Registers the bucket classes and their comparisons (part of RegisterObjectLibrary).
void RegisterBucketClasses();

} // namespace ecr
