/*
 * Translates between TSharpFileHeader and the header blocks exchanged with the register. Received
 * blocks are decoded into a header, DownloadHeader adapts a table's header to a program code, and
 * WriteHdr1Block lays the result out for sending. Widths are doubled on reading and halved on
 * writing, so the struct holds characters and the blocks hold bytes.
 */
#include "core/framework/sharp/SharpHeader.h"

#include "core/framework/sharp/SharpErrors.h"

namespace ecr {

namespace {

std::int16_t Short(std::int64_t v, const char* what) {
    if (v < INT16_MIN || v > INT16_MAX)
        throw ERangeError(std::string(what) + " " + std::to_string(v) + " does not fit 16 bits");
    return static_cast<std::int16_t>(v);
}

} // namespace

void DecodeReceivedHeader(const tEcrBuf& buf, int blockLen, TSharpFileHeader& header,
                          const TImageCodecs& codecs) {
    if (blockLen < kReceivedHeaderChars || blockLen > kEcrBufSize)
        throw ERecMismatch("Header block too short, got: " + std::to_string(blockLen) +
                           "\r  expecting: " + std::to_string(kReceivedHeaderChars));
    // Values collect in a local header that is assigned at the end, so a throw halfway leaves the
    // caller's header intact.
    TSharpFileHeader h;
    h.FileNumber = Short(codecs.BinNumFromBuf(buf, 8, 2), "File number");
    h.TableNumber = Short(codecs.BinNumFromBuf(buf, 10, 2), "Table number");
    h.Records = Short(codecs.BinNumFromBuf(buf, 12, 4), "Record count");
    h.FirstBlock = Short(codecs.BinNumFromBuf(buf, 22, 2), "First block");
    h.MaxBlock = Short(codecs.BinNumFromBuf(buf, 24, 2), "Last block");
    // The last width, k = 47, sits at 120 and ends at 122, exactly the minimum length tested
    // above. A byte width of 5 is stored as 10.
    for (int k = 0; k < 48; ++k)
        h.FieldWidth[static_cast<std::size_t>(k)] =
            Short(2 * codecs.BinNumFromBuf(buf, 26 + 2 * k, 2), "Field width");
    header = h;
}

TSharpFileHeader DownloadHeader(int prgCode, const TSharpFileHeader& table) {
    TSharpFileHeader h;
    if (IsRamPrgCode(prgCode)) {
        h.TableNumber = static_cast<std::int16_t>(prgCode);
        return h;
    }
    h = table;
    h.FirstBlock = 1;
    h.MaxBlock = 1;
    return h;
}

int WriteHdr1Block(tEcrBuf& buf, int headerBytes, int prgCode, const TSharpFileHeader& header, int widthCount,
                   bool extraWidth20, const TImageCodecs& codecs) {
    // Width 20 lies at 64, so the fields end at 66 whatever the count; at most 20 widths from 24
    // end at 64 and cannot overlap it. The default 7 widths end at 38.
    const int fieldsEnd = extraWidth20 ? 66 : 24 + 2 * widthCount;
    if (widthCount < 0 || widthCount > 20 || headerBytes < fieldsEnd || headerBytes > kEcrBufSize)
        throw ERangeError("A header block of " + std::to_string(headerBytes) + " characters cannot hold " +
                          std::to_string(widthCount) + " field widths");
    // Places not written below, such as 14 to 19, must read as zero.
    PutChars(buf, 0, std::string(static_cast<std::size_t>(headerBytes), '0'));
    PutChars(buf, 0, "/HDR1/");
    const bool ram = IsRamPrgCode(prgCode);
    // Each field from here on sits two characters lower than in a received header, where the file
    // number is at 8.
    codecs.BinNumToBuf(buf, 6, 2, ram ? 0 : prgCode);
    codecs.BinNumToBuf(buf, 8, 2, header.TableNumber);
    codecs.BinNumToBuf(buf, 10, 4, header.Records);
    codecs.BinNumToBuf(buf, 20, 2, header.FirstBlock);
    codecs.BinNumToBuf(buf, 22, 2, header.MaxBlock);
    for (int k = 0; k < widthCount; ++k)
        codecs.BinNumToBuf(buf, 24 + 2 * k, 2, header.FieldWidth[static_cast<std::size_t>(k)] / 2);
    // A RAM program leaves this width as the zeros already filled in.
    if (extraWidth20 && !ram)
        codecs.BinNumToBuf(buf, 64, 2, header.FieldWidth[20] / 2);
    return headerBytes;
}

} // namespace ecr
