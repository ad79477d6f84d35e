/*
 * Builds the text that travels on the register link, with no state and no I/O. One group wraps a
 * body in control characters and check digits; the other lays out memory-image blocks at fixed
 * offsets, to be sent as such a body behind a sequence digit. Block fields are hexadecimal, except
 * for the decimal values of the status block.
 */
#include "tests/sim/SharpImage.h"

#include <bit>
#include <cstdio>

namespace ecr::sim {

std::string CheckDigits(std::string_view body) {
    unsigned long sum = 0;
    for (const char c : body)
        sum += static_cast<unsigned char>(c);
    // For "5" the sum is 53, which has 6 binary digits, so the value is 64 - 53 = 11 and the
    // result "0B". An empty body has width 0 and gives 1.
    const unsigned long width = static_cast<unsigned long>(std::bit_width(sum));
    const unsigned long value = ((1UL << width) - sum) % 256;
    return Hex(value, 2);
}

std::string Frame(std::string_view body) {
    std::string out(1, STX);
    out.append(body);
    out += CheckDigits(body);
    out += CR;
    return out;
}

std::string SelectionBody(long machineNumber) {
    std::string digits;
    // A negative number becomes asterisks too, so the field is six characters wide in each case.
    if (machineNumber < 0 || machineNumber > 999999) {
        digits = "******";
    } else {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%06ld", machineNumber);
        digits = buf;
    }
    return std::string(3, EOT) + digits + ENQ;
}

std::string Hex(unsigned long value, std::size_t len) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out(len, '0');
    // Fills from the right, four bits per digit: 0x1A2B with len 2 gives "2B".
    for (std::size_t i = len; i-- > 0;) {
        out[i] = digits[value & 0xF];
        value >>= 4;
    }
    return out;
}

std::string HeaderBlock(int fileNumber, int tableNumber, int records, int firstBlock, int lastBlock,
                        const std::vector<int>& byteWidths, std::string_view opening) {
    // Cutting or padding the opening to six characters keeps the fields behind it at their
    // offsets.
    std::string out(opening.substr(0, 6));
    out.resize(6, '0');
    out += Hex(static_cast<unsigned long>(fileNumber), 2);
    out += Hex(static_cast<unsigned long>(tableNumber), 2);
    out += Hex(static_cast<unsigned long>(records), 4);
    out += "000000";
    out += Hex(static_cast<unsigned long>(firstBlock), 2);
    out += Hex(static_cast<unsigned long>(lastBlock), 2);
    for (std::size_t k = 0; k < 48; ++k)
        out += Hex(k < byteWidths.size() ? static_cast<unsigned long>(byteWidths[k]) : 0UL, 2);
    return out;
}

std::string DataBlock(int blockNumber, bool last, std::string_view records) {
    std::string out = Hex(static_cast<unsigned long>(blockNumber), 4) + "000" + (last ? "1" : "0");
    out.append(records);
    return out;
}

std::vector<std::string> ImageBlocks(const std::string& header, std::string_view records,
                                     std::size_t recordSize, std::size_t recordsPerBlock) {
    std::vector<std::string> blocks{header};
    const std::size_t chunk = recordSize * (recordsPerBlock ? recordsPerBlock : 1);
    std::size_t pos = 0;
    int number = 1;
    do {
        const std::string_view part = records.substr(pos, chunk);
        // pos moves on before the mark is computed: 12 characters in chunks of 8 give "0" for
        // block 1 (pos 8) and "1" for block 2 (pos 12).
        pos += part.size();
        blocks.push_back(DataBlock(number++, pos >= records.size(), part));
    } while (pos < records.size());
    return blocks;
}

std::string StatusBlock(int a, int b, const std::vector<int>& registerErrors) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d%02d", a % 100, b % 100);
    std::string out = std::string(buf) + "0000";
    const std::size_t n = registerErrors.size() > 16 ? registerErrors.size() : 16;
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%02d", i < registerErrors.size() ? registerErrors[i] % 100 : 0);
        out += buf;
    }
    return out;
}

} // namespace ecr::sim
