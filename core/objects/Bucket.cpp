/*
 * Keeps small values as raw bytes and gives each typed bucket its stored form and its comparison.
 * A value enters through a constructor or SetBytes, is streamed as a length followed by its bytes,
 * and is turned back into a number when Value or a comparison asks for it. RegisterBucketClasses
 * ties these pieces to class and comparison names, which is how a container stream finds them
 * again.
 */
#include "core/objects/Bucket.h"

#include "core/objects/Containers.h"
#include "core/objects/Extended.h"
#include "core/objects/ObjectStream.h"

#include <array>

namespace ecr {

void TBucket::SetBytes(std::string bytes) {
    // Size() returns a uint16_t, so a block of 65536 bytes would report a size of 0 without this
    // cut.
    if (bytes.size() > 0xFFFF)
        bytes.resize(0xFFFF);
    bytes_ = std::move(bytes);
}

double TRealBucket::Value() const {
    // ValueAs fills missing bytes with zero, so an empty bucket has exponent byte 0 and reads as
    // 0.0.
    auto b = ValueAs<std::array<uint8_t, 6>>();
    return Real48ToDouble(b.data());
}

TExtendedBucket::TExtendedBucket(double value) {
    TExtendedBytes e = DoubleToExtended(value);
    SetBytes(std::string(reinterpret_cast<const char*>(e.data()), e.size()));
}

double TExtendedBucket::Value() const {
    return ExtendedToDouble(ValueAs<TExtendedBytes>());
}

namespace {

// Plain values of the typed buckets, compared by value.
template <class B> int CompareBuckets(const TObject& a, const TObject& b) {
    return CompareValues(ItemAs<B>(a).Value(), ItemAs<B>(b).Value());
}

// Truth values: zero is less than non-zero; two non-zero values are equal.
template <class B> int CompareBoolBuckets(const TObject& a, const TObject& b) {
    // Both sides become bool first, so stored values 1 and 0xFFFF compare as equal.
    return CompareValues(ItemAs<B>(a).Value() != 0, ItemAs<B>(b).Value() != 0);
}

int CompareExtendedBuckets(const TObject& a, const TObject& b) {
    // The ten stored bytes are compared instead of Value(), because two extended values that
    // differ below double precision would round to the same double and look equal.
    auto x = ItemAs<TExtendedBucket>(a).ValueAs<TExtendedBytes>();
    auto y = ItemAs<TExtendedBucket>(b).ValueAs<TExtendedBytes>();
    return CompareExtendedBytes(x.data(), y.data());
}

void WriteBucket(const TBucket& b, TObjectWriter& w) {
    w.WriteInteger(b.Size());
    w.WriteBytes(b.Bytes());
}

void ReadBucket(TBucket& b, TObjectReader& r) {
    int32_t n = r.ReadInteger();
    // The length is checked before the bytes are read; SetBytes alone would silently shorten a
    // block over 65535 bytes.
    if (n < 0 || n > 0xFFFF)
        throw EReadError("Invalid property value");
    b.SetBytes(r.ReadBytes(size_t(n)));
}

template <class B> void RegisterBucket(const char* compareName, TCompareFunc compare) {
    RegisterStreamable(
        ClassOf<B>(), ClassOf<TBucket>(),
        {[](TObject& o, TObjectReader& r) { ReadBucket(static_cast<TBucket&>(o), r); }},
        {[](const TObject& o, TObjectWriter& w) { WriteBucket(static_cast<const TBucket&>(o), w); }});
    RegisterCompareFunc(compareName, compare);
}

} // namespace

void RegisterBucketClasses() {
    RegisterStreamable<TBucket>({&ReadBucket}, {&WriteBucket});
    RegisterBucket<TShortIntBucket>("CompareShortIntBucket", &CompareBuckets<TShortIntBucket>);
    RegisterBucket<TIntegerBucket>("CompareIntegerBucket", &CompareBuckets<TIntegerBucket>);
    RegisterBucket<TLongIntBucket>("CompareLongIntBucket", &CompareBuckets<TLongIntBucket>);
    RegisterBucket<TByteBucket>("CompareByteBucket", &CompareBuckets<TByteBucket>);
    RegisterBucket<TWordBucket>("CompareWordBucket", &CompareBuckets<TWordBucket>);
    RegisterBucket<TCharBucket>("CompareCharBucket", &CompareBuckets<TCharBucket>);
    RegisterBucket<TBooleanBucket>("CompareBooleanBucket", &CompareBuckets<TBooleanBucket>);
    RegisterBucket<TWordBoolBucket>("CompareWordBoolBucket", &CompareBoolBuckets<TWordBoolBucket>);
    RegisterBucket<TLongBoolBucket>("CompareLongBoolBucket", &CompareBoolBuckets<TLongBoolBucket>);
    RegisterBucket<TRealBucket>("CompareRealBucket", &CompareBuckets<TRealBucket>);
    RegisterBucket<TSingleBucket>("CompareSingleBucket", &CompareBuckets<TSingleBucket>);
    RegisterBucket<TDoubleBucket>("CompareDoubleBucket", &CompareBuckets<TDoubleBucket>);
    RegisterBucket<TExtendedBucket>("CompareExtendedBucket", &CompareExtendedBuckets);
    RegisterBucket<TDateTimeBucket>("CompareDateTimeBucket", &CompareBuckets<TDateTimeBucket>);
    RegisterBucket<TCompBucket>("CompareCompBucket", &CompareBuckets<TCompBucket>);
}

} // namespace ecr
