#pragma once
#include "platform/print/QrDocument.h"

#include <string>

namespace ecr {

// The preview's export filters. All three follow the rows of the plain text
// lines (TQrDocument::BandRows), so they hold the same texts.
//
// HTML (UTF-8): one block per page at the paper's size, each text at its place
// on the paper (absolute positions in inches), lines and boxes as borders.
std::string QrExportHtml(const TQrDocument& doc);
// RTF (ANSI code page 1252, so the core's texts go out byte for byte): one
// paragraph per row with a tab stop at each item's left edge, "\page" between pages.
std::string QrExportRtf(const TQrDocument& doc);
// SpreadsheetML 2003 (the "XML Spreadsheet 2003" that LibreOffice Calc and
// Excel open; saved as .xml): one worksheet, one row per text row, each item in
// the column of its left edge (columns are the distinct left edges of the whole
// document), plain numbers as numbers, all else as strings.
std::string QrExportSpreadsheet(const TQrDocument& doc);
// The plain text lines, "\n"-terminated, in UTF-8.
std::string QrExportText(const TQrDocument& doc);

// Writes the document in the format its extension names: .pdf, .html/.htm,
// .rtf, .xml/.xls (spreadsheet), .txt. Throws Exception on another extension
// or when the file cannot be written.
void QrSaveDocument(const TQrDocument& doc, const std::string& path);
// A chosen name whose extension names no format gets the extension of the
// filter ("PDF (*.pdf)"; a list of filters: the first): "daily" -> "daily.pdf".
std::string QrWithFilterExtension(const std::string& path, const std::string& filter);

} // namespace ecr
