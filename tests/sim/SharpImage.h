#pragma once
#include <string>
#include <string_view>
#include <vector>

// Wire pieces of the Sharp register link and builders of the register's memory-image blocks,
// shared by the simulator and by the tests that talk to it.
namespace ecr::sim {

inline constexpr char STX = 0x02;
inline constexpr char EOT = 0x04;
inline constexpr char ENQ = 0x05;
inline constexpr char ACK = 0x06;
inline constexpr char NAK = 0x15;
inline constexpr char CR = 0x0D;

// Two upper-case hexadecimal check characters of a frame body: with S the sum of the body's
// byte values and L the number of binary digits of S, the value (2^L - S) mod 256.
std::string CheckDigits(std::string_view body);

// STX, body, check characters, CR.
std::string Frame(std::string_view body);

// Body of the selection frame: EOT EOT EOT, the machine number in six digits, ENQ
// (a number wider than six digits becomes six asterisks).
std::string SelectionBody(long machineNumber);

// `value` as `len` upper-case hexadecimal digits, most significant first (high digits dropped).
std::string Hex(unsigned long value, std::size_t len);

// A header block of the register (the part after the sequence digit): the opening text at 0,
// file number at 6, table number at 8, record count at 10 (four digits), six "0" at 14, first
// block at 20, last block at 22 and the byte widths of the fields from 24, two digits each;
// 48 widths (missing ones 0), so the block has 120 characters. Reports, the file-allocation
// table and program downloads share this layout.
std::string HeaderBlock(int fileNumber, int tableNumber, int records, int firstBlock, int lastBlock,
                        const std::vector<int>& byteWidths, std::string_view opening = "/HDR1/");

// A data block: an eight-character prefix (block number in four hexadecimal digits, "000",
// then the last-block mark "1" or "0"), then the records' characters.
std::string DataBlock(int blockNumber, bool last, std::string_view records);

// A header block followed by data blocks of `recordsPerBlock` records of `recordSize`
// characters each (at least one data block, the last one marked last). Numbers run from 1.
std::vector<std::string> ImageBlocks(const std::string& header, std::string_view records,
                                     std::size_t recordSize, std::size_t recordsPerBlock);

// The status reply block: status values A and B in two decimal digits each, "0000", then one
// two-digit decimal error code per register (at least 16 registers, missing codes 00).
std::string StatusBlock(int a, int b, const std::vector<int>& registerErrors = {});

} // namespace ecr::sim
