// libFuzzer target: ReadObject on arbitrary bytes must fail cleanly with an
// exception of the system, never crash, hang or leak.
#include "core/objects/Array.h"
#include "core/objects/Bucket.h"
#include "core/objects/Containers.h"
#include "core/objects/ObjectStream.h"
#include "core/objects/StringCombo.h"
#include "fuzz/ReadEveryObject.h"

#include <cstddef>
#include <cstdint>

namespace {

using namespace ecr;

// Exercises every value kind and a nested record.
class TFuzzRecord : public TObject {
public:
    int Number = 0;
    double Float = 0;
    bool Flag = false;
    std::string Text;
    std::string Raw;
    std::unique_ptr<TObject> Nested;
};

// The order and kind of these calls are the record's format, so ReadFuzzRecord must make the
// matching calls in the same order.
void WriteFuzzRecord(const TFuzzRecord& o, TObjectWriter& w) {
    w.WriteInteger(o.Number);
    w.WriteFloat(o.Float);
    w.WriteBoolean(o.Flag);
    w.WriteString(o.Text);
    w.WriteListBegin();
    // WriteBytes gets no length, so the size goes ahead of it for ReadSizedBytes. An empty Raw
    // still writes one piece, of size 0.
    w.WriteInteger(int32_t(o.Raw.size()));
    w.WriteBytes(o.Raw);
    w.WriteListEnd();
    TObjectStream::WriteNestedObject(w, o.Nested.get());
}

void ReadFuzzRecord(TFuzzRecord& o, TObjectReader& r) {
    o.Number = r.ReadInteger();
    o.Float = r.ReadFloat();
    o.Flag = r.ReadBoolean();
    o.Text = r.ReadString();
    r.ReadListBegin();
    // Fuzzed input may hold no piece or several. They are joined here, and WriteFuzzRecord writes
    // them back as one.
    while (!r.EndOfList())
        o.Raw += r.ReadSizedBytes();
    r.ReadListEnd();
    o.Nested = TObjectStream::ReadNestedObject(r);
}

void RegisterFuzzClasses() {
    static bool done = false;
    if (done)
        return;
    // Set before registering, so that a later call does nothing; both ECR_STARTUP and the fuzz
    // entry point name this function.
    done = true;
    RegisterStreamable<TFuzzRecord>({&ReadFuzzRecord}, {&WriteFuzzRecord});
}
ECR_STARTUP(RegisterFuzzClasses)

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RegisterFuzzClasses();
    ecr::fuzz::ReadEveryObject(data, size);
    return 0;
}
