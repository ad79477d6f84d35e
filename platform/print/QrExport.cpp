/*
 * Turns a laid-out document into HTML, RTF, spreadsheet XML or plain text and saves it in the
 * format named by the file extension. QrSaveDocument picks the builder, receives the whole output
 * as one string and writes it at the end; PDF goes to QrWritePdf, which writes its own file. The
 * HTML places items by their paper coordinates, while RTF and spreadsheet walk
 * TQrDocument::BandRows and emit one paragraph or row per text line. Item texts are ANSI: RTF
 * escapes their bytes directly, the other builders convert them to UTF-8.
 */
#include "platform/print/QrExport.h"

#include "platform/base/Ansi.h"
#include "platform/base/Exception.h"
#include "platform/print/QrRender.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

namespace ecr {
namespace {

// Three decimals place an item to a thousandth of an inch; QrUnitsPerInch units give "1.000in".
std::string Inches(double units) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3fin", units / QrUnitsPerInch);
    return buf;
}

// "%g" drops trailing zeros, so 10 gives "10" and 10.5 gives "10.5".
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string XmlEscape(const std::string& utf8) {
    std::string out;
    for (char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // Without the cast, the bytes of multi-byte UTF-8 characters would be negative where
            // char is signed, and would be lost here.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\t')
                out += c;
        }
    }
    return out;
}

// Escapes each line before joining, so that "<br>" stays markup while a "<" in the text does not.
// No lines give an empty string.
std::string HtmlText(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            out += "<br>";
        out += XmlEscape(AnsiToUtf8(lines[i]));
    }
    return out;
}

// Ends in a semicolon, so the caller can append more declarations. The result goes inside a
// double-quoted style attribute, which is why the name is put in single quotes.
std::string CssFont(const TQrFont& f) {
    std::string css =
        "font-family:'" + XmlEscape(AnsiToUtf8(f.Name)) + "',sans-serif;font-size:" + Num(f.Size) + "pt;";
    if (f.Bold)
        css += "font-weight:bold;";
    if (f.Italic)
        css += "font-style:italic;";
    if (f.Underline)
        css += "text-decoration:underline;";
    return css;
}

std::string Box(const TQrItem& item) {
    return "left:" + Inches(item.left) + ";top:" + Inches(item.top) + ";width:" + Inches(item.width) +
           ";height:" + Inches(item.height) + ";";
}

// Backslash and braces are RTF syntax and get a backslash in front. Bytes from 0x80 up become hex
// escapes in the document's code page, 0xE9 giving \'e9, which keeps the file pure ASCII. Control
// characters, line breaks among them, are dropped.
std::string RtfEscape(const std::string& ansi) {
    std::string out;
    for (char ch : ansi) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += ch;
        } else if (c >= 0x80) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\'%02x", c);
            out += buf;
        } else if (c >= 0x20) {
            out += ch;
        }
    }
    return out;
}

// RTF measures in twips, 1440 to the inch, so one unit is 14.4 twips: 75 units give 1080.
long Twips(double units) {
    return std::lround(units * 14.4);
}

// The whole text must match: "-12.50" is a number, but "$5", "1,234.50", ".00" and the empty
// string are not. The pattern is static because building a regex for each cell would be costly.
bool IsPlainNumber(const std::string& s) {
    static const std::regex number(R"(-?[0-9]+(\.[0-9]+)?)");
    return std::regex_match(s, number);
}

} // namespace

// Each page is a relatively positioned block, so the absolute positions of its items count from
// that page's corner and not from the top of the whole file. Within a band the texts are written
// first, then shapes and images.
std::string QrExportHtml(const TQrDocument& doc) {
    std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       XmlEscape(AnsiToUtf8(doc.title)) +
                       "</title>\n<style>\n"
                       ".page{position:relative;margin:0 auto 0.25in auto;background:#fff;border:1px solid "
                       "#bbb;page-break-after:always;overflow:hidden}\n"
                       ".t{position:absolute;white-space:pre;margin:0;line-height:1.15}\n"
                       ".s{position:absolute;box-sizing:border-box}\n</style>\n</head>\n<body>\n";
    for (const TQrPage& page : doc.pages) {
        html += "<div class=\"page\" style=\"width:" + Inches(doc.page.PaperWidth()) +
                ";height:" + Inches(doc.page.PaperHeight()) + "\">\n";
        for (const TQrPlacedBand& band : page.bands) {
            for (const auto& row : TQrDocument::BandRows(band)) {
                for (const TQrItem* item : row) {
                    const char* align = item->alignment == TQrAlignment::taRightJustify ? "right"
                                        : item->alignment == TQrAlignment::taCenter     ? "center"
                                                                                        : "left";
                    // No height is given, so a text that needs more room than its item grows
                    // downwards. The pre-wrap comes after the class rule's "pre" in precedence,
                    // being inline, and so turns on wrapping for this item alone.
                    html += "<div class=\"t\" style=\"left:" + Inches(item->left) +
                            ";top:" + Inches(item->top) + ";width:" + Inches(item->width) +
                            ";text-align:" + align + ";" + CssFont(item->font) +
                            (item->wordWrap ? "white-space:pre-wrap;" : "") + "\">" + HtmlText(item->lines) +
                            "</div>\n";
                }
            }
            for (const TQrItem& item : band.items) {
                if (item.kind == TQrItem::Kind::Shape) {
                    std::string border = "1px solid #000";
                    std::string style = Box(item);
                    switch (item.shape) {
                    case TQrShapeType::qrsRectangle:
                        style += "border:" + border + ";";
                        break;
                    case TQrShapeType::qrsCircle:
                        style += "border:" + border + ";border-radius:50%;";
                        break;
                    case TQrShapeType::qrsHorLine:
                        // These declarations follow those of Box, and the later one wins, so the
                        // height becomes 0. The margin moves the top border to the middle of the
                        // item: a height of 20 units shifts it by 10, where QrPaintPage draws the
                        // line too.
                        style +=
                            "height:0;margin-top:" + Inches(item.height / 2) + ";border-top:" + border + ";";
                        break;
                    case TQrShapeType::qrsVertLine:
                        style +=
                            "width:0;margin-left:" + Inches(item.width / 2) + ";border-left:" + border + ";";
                        break;
                    }
                    html += "<div class=\"s\" style=\"" + style + "\"></div>\n";
                } else if (item.kind == TQrItem::Kind::Image) {
                    // The picture is encoded in memory and embedded as base64, so the HTML remains
                    // a single file with nothing to load from beside it.
                    QByteArray png;
                    QBuffer buffer(&png);
                    buffer.open(QIODevice::WriteOnly);
                    item.image.save(&buffer, "PNG");
                    html += "<img class=\"s\" alt=\"\" style=\"" + Box(item) +
                            "\" src=\"data:image/png;base64," + png.toBase64().toStdString() + "\">\n";
                }
            }
        }
        html += "</div>\n";
    }
    html += "</body>\n</html>\n";
    return html;
}

// Lays text out with tab stops alone. All texts use font f0; size, bold and italic are taken from
// the item. Page breaks go before each page but the first, so no empty page trails at the end.
std::string QrExportRtf(const TQrDocument& doc) {
    const TQrPageSetup& pg = doc.page;
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n";
    rtf += "\\paperw" + std::to_string(Twips(pg.PaperWidth())) + "\\paperh" +
           std::to_string(Twips(pg.PaperHeight())) + "\\margl" + std::to_string(Twips(pg.LeftMargin)) +
           "\\margr" + std::to_string(Twips(pg.RightMargin)) + "\\margt" +
           std::to_string(Twips(pg.TopMargin)) + "\\margb" + std::to_string(Twips(pg.BottomMargin));
    if (pg.Orientation == TQrOrientation::poLandscape)
        rtf += "\\landscape";
    rtf += "\n";
    for (int p = 0; p < doc.PageCount(); ++p) {
        if (p > 0)
            rtf += "\\page\n";
        for (const TQrPlacedBand& band : doc.pages[p].bands) {
            for (const auto& row : TQrDocument::BandRows(band)) {
                // The item with the most lines sets how many paragraphs the row takes: items of 3
                // and 1 lines give three. A row whose items hold no lines gives none.
                size_t depth = 0;
                for (const TQrItem* item : row)
                    depth = std::max(depth, item->lines.size());
                for (size_t k = 0; k < depth; ++k) {
                    std::string stops, text;
                    long lastStop = 0;
                    for (const TQrItem* item : row) {
                        // Tab stops count from the left margin, not the paper edge. With a margin
                        // of 50, a right-justified item at 150 with width 100 gets (150 - 50) +
                        // 100 = 200 units, a right tab at 2880 twips.
                        double at = item->left - pg.LeftMargin;
                        const char* kind = "";
                        if (item->alignment == TQrAlignment::taRightJustify)
                            at += item->width, kind = "\\tqr";
                        else if (item->alignment == TQrAlignment::taCenter)
                            at += item->width / 2, kind = "\\tqc";
                        // Stops must rise within a paragraph so that the tabs meet them in item
                        // order. Two items at the same place get stops one twip apart, and an item
                        // at or left of the margin gets stop 1.
                        long stop = std::max(Twips(at), lastStop + 1);
                        bool tab = stop > 0 || *kind;
                        if (tab) {
                            stops += std::string(kind) + "\\tx" + std::to_string(stop);
                            lastStop = stop;
                        }
                        // An item that has run out of lines still writes its tab and an empty
                        // group, otherwise the items after it would slip to the wrong stops.
                        std::string line = k < item->lines.size() ? item->lines[k] : std::string();
                        if (tab)
                            text += "\\tab ";
                        // "\fs" counts half points, so size 10 gives 20. The braces confine bold
                        // and italic to this item, and the space ends the last control word before
                        // the text begins.
                        text += "{\\fs" + std::to_string(std::lround(item->font.Size * 2)) +
                                (item->font.Bold ? "\\b" : "") + (item->font.Italic ? "\\i" : "") + " " +
                                RtfEscape(line) + "}";
                    }
                    // "\pard" clears the tab stops of the previous paragraph and "\plain" its
                    // character format; without them stops would pile up from row to row.
                    rtf += "\\pard\\plain\\f0" + stops + " " + text + "\\par\n";
                }
            }
        }
    }
    rtf += "}\n";
    return rtf;
}

std::string QrExportSpreadsheet(const TQrDocument& doc) {
    // Columns: the distinct left edges of all text items, those within 2 units taken as one.
    std::vector<double> lefts;
    for (const TQrPage& page : doc.pages)
        for (const TQrPlacedBand& band : page.bands)
            for (const TQrItem& item : band.items)
                if (item.kind == TQrItem::Kind::Text)
                    lefts.push_back(item.left);
    std::sort(lefts.begin(), lefts.end());
    std::vector<double> columns;
    // Compares with the first edge of the current column, not with the previous edge, so a chain
    // of close edges cannot stretch one column: 10, 11.5 and 13 give columns 10 and 13.
    for (double l : lefts)
        if (columns.empty() || l > columns.back() + 2.0)
            columns.push_back(l);
    // Counts the columns that start no further right than left + 2. With columns 100 and 300, an
    // item at 101 gets 1 and one at 300 gets 2.
    auto columnOf = [&](double left) {
        auto it = std::upper_bound(columns.begin(), columns.end(), left + 2.0);
        return static_cast<int>(it - columns.begin()); // 1-based
    };

    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
        "<Worksheet ss:Name=\"Report\">\n<Table>\n";
    for (const TQrPage& page : doc.pages) {
        for (const TQrPlacedBand& band : page.bands) {
            for (const auto& row : TQrDocument::BandRows(band)) {
                size_t depth = 0;
                for (const TQrItem* item : row)
                    depth = std::max(depth, item->lines.size());
                for (size_t k = 0; k < depth; ++k) {
                    std::string cells;
                    int last = 0;
                    for (const TQrItem* item : row) {
                        // Empty texts write no cell, which is why each cell below carries an
                        // explicit index instead of relying on its order.
                        if (k >= item->lines.size() || item->lines[k].empty())
                            continue;
                        // Indexes must increase within a row. If two items fall in column 2, the
                        // second moves to 3.
                        int col = std::max(columnOf(item->left), last + 1);
                        last = col;
                        const std::string text = AnsiToUtf8(item->lines[k]);
                        // The test comes before escaping, on the text as shown. Text that is not a
                        // number must not be typed "Number", or the spreadsheet program may refuse
                        // the file.
                        const char* type = IsPlainNumber(text) ? "Number" : "String";
                        cells += "<Cell ss:Index=\"" + std::to_string(col) + "\"><Data ss:Type=\"" + type +
                                 "\">" + XmlEscape(text) + "</Data></Cell>";
                    }
                    // A line with no text in any item gives no row, so blank lines of the report
                    // vanish here, whereas the RTF keeps them as empty paragraphs.
                    if (!cells.empty())
                        xml += "<Row>" + cells + "</Row>\n";
                }
            }
        }
    }
    xml += "</Table>\n</Worksheet>\n</Workbook>\n";
    return xml;
}

std::string QrExportText(const TQrDocument& doc) {
    std::string out;
    for (const std::string& line : doc.TextLines())
        out += AnsiToUtf8(line) + "\n";
    return out;
}

namespace {

// Expects the extension in lower case with its dot. The list must match the branches of
// QrSaveDocument: a format missing here would get a second extension added to its name.
bool IsSaveFormat(const std::string& ext) {
    for (const char* known : {".pdf", ".html", ".htm", ".rtf", ".xml", ".xls", ".txt"})
        if (ext == known)
            return true;
    return false;
}

} // namespace

// Appends and never replaces: "daily.v2" with the PDF filter becomes "daily.v2.pdf", while
// "Daily.PDF" stays as it is. A filter without a known extension, such as "*.*", leaves the path
// unchanged.
std::string QrWithFilterExtension(const std::string& path, const std::string& filter) {
    if (IsSaveFormat(AnsiLowerCase(std::filesystem::path(path).extension().string())))
        return path;
    // The first pattern of the filter: "PDF (*.pdf)" -> ".pdf".
    const size_t star = filter.find("*.");
    if (star == std::string::npos)
        return path;
    // In "PDF (*.pdf)" star is 5 and end is 10, so four characters from position 6 are taken:
    // ".pdf", dot included.
    const size_t end = filter.find_first_of(" ;)", star);
    const std::string ext =
        filter.substr(star + 1, end == std::string::npos ? std::string::npos : end - star - 1);
    return IsSaveFormat(AnsiLowerCase(ext)) ? path + ext : path;
}

void QrSaveDocument(const TQrDocument& doc, const std::string& path) {
    std::string ext = AnsiLowerCase(std::filesystem::path(path).extension().string());
    if (ext == ".pdf") {
        QrWritePdf(doc, path);
        if (!std::filesystem::exists(path))
            throw Exception("Cannot create file " + path);
        return;
    }
    // The text is built in full before the file is opened. An unknown extension or an exception
    // from a builder therefore leaves an existing file untouched.
    std::string content;
    if (ext == ".html" || ext == ".htm")
        content = QrExportHtml(doc);
    else if (ext == ".rtf")
        content = QrExportRtf(doc);
    else if (ext == ".xml" || ext == ".xls")
        content = QrExportSpreadsheet(doc);
    else if (ext == ".txt")
        content = QrExportText(doc);
    else
        throw Exception("Unknown export format: " + path);
    // Binary mode keeps "\n" as one byte on Windows too.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // Closing flushes the last buffered bytes, so a full disk may show only now. The single check
    // below covers failures to open, write and close.
    out.close();
    if (!out)
        throw Exception("Cannot create file " + path);
}

} // namespace ecr
