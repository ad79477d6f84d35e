#pragma once
// What the end-to-end suite builds its register images from: record images
// with varied valid values written field by field from a record layout, report
// images sized by the report's own block rules, and the comparison of the
// blocks a table sends.
#include "core/framework/sharp/EcrPrgSharp.h"
#include "core/framework/sharp/EcrRptSharp.h"

#include <string>
#include <vector>

namespace ecr::test {

// A record of `size` characters: all "0" for `seed` 0, otherwise every field
// of the layout (when there is one) given a valid value of its codec that
// varies with the seed and the field (digits, hexadecimal, bits, flags,
// letters, a date, a time).
std::string LayoutRecord(const TRecordLayout* layout, const TLayoutContext& ctx, int size, int seed);

// The rows of the register's image: row 0 decoded from a record of "0" characters
// (the register's record 0), rows 1 to `count` from LayoutRecord images of seeds 1,
// 2, ..., each through the table's own BufToRec, edited where the table has the row
// and appended where not (an empty table and a table of one row get them too). A
// table without a key holds one record, varied with seed 1. A row whose image the
// table cannot take stays as it was. Answers the varied rows taken.
// The record images of the rows taken are added to `records` when given.
int VaryRows(tEcrPrgSharp& prg, int count, std::vector<std::string>* records = nullptr);

// How many of the record images appear unchanged in the data blocks (after the
// header) of the transfers.
int RecordsSent(const std::vector<std::string>& records,
                const std::vector<std::vector<std::string>>& transfers);

// A table of one row that leaves fields empty (a new table's, which no register
// sends) gets instead the row its own BufToRec decodes from a record of "0"
// characters (the register's record 0); any other table stays as it is.
void ZeroRecordRow(tEcrPrgSharp& prg);

// Every field of every row as "name=value" joined by "|", a row a line.
std::vector<std::string> TableRows(TDataSet& table);
// The same over the named fields only (those the table has).
std::vector<std::string> TableRows(TDataSet& table, const std::vector<std::string>& fields);

// The header block a register sends with a table: the download header's first
// 24 characters (opening, codes, record count, blocks) and all 48 widths of the
// table, where a download carries only the first ones.
std::string RegisterHeader(const std::string& downloadHeader, const tEcrPrgSharp& prg);

// The report's image: a header block of its code, table number 1, `records`
// records, blocks 1 to 1 and its field widths, then data blocks of
// GetMaxRecsInBlk records at most (one at least), each laid out as the
// report reads them (prefix, GetRptHdrBytes, records, GetRptBlkAdnlBytes);
// record 0 zeros, the others from its layout. Where the report's lists do
// not tell what a register sends, the image gives it as a register would: the
// widths of a report whose record size comes from its header, and the fields
// its decoder reads outside its layout (a day's date) on every record.
std::vector<std::string> ReportImage(tEcrRptSharp& rpt, int records);

// The records of a report's image: three where the image can vary them field
// by field (the report's layout or the fields its decoder reads by hand), one
// of zeros where not, since three would repeat its key, which no register sends.
int ReportRecords(const tEcrRptSharp& rpt);

// "block N: served ... / sent ..." for each block that differs (the first
// difference's position and a stretch of both around it); empty when the same.
std::vector<std::string> BlockDifferences(const std::vector<std::string>& served,
                                          const std::vector<std::string>& sent);

} // namespace ecr::test
