#include "core/framework/KDBBackupText.h"

namespace ecr {

std::string BackupFieldText(const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos)
        return value;
    std::string out = "\"";
    for (char c : value) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string BackupLineText(const std::vector<std::string>& values) {
    std::string line;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            line += ',';
        line += BackupFieldText(values[i]);
    }
    return line.empty() ? std::string("\"\"") : line;
}

std::vector<std::vector<std::string>> ReadBackupRecords(const std::string& text) {
    std::vector<std::vector<std::string>> records;
    const size_t n = text.size();
    // The length of the line break at `i` (CR LF or LF), else 0.
    const auto lineBreak = [&](size_t i) -> size_t {
        if (i < n && text[i] == '\n')
            return 1;
        if (i + 1 < n && text[i] == '\r' && text[i + 1] == '\n')
            return 2;
        return 0;
    };
    size_t pos = 0;
    while (pos < n) {
        if (const size_t empty = lineBreak(pos)) {
            pos += empty; // an empty line is no row
            continue;
        }
        std::vector<std::string> values;
        for (;;) {
            std::string value;
            size_t end = std::string::npos; // just past the field
            if (pos < n && text[pos] == '"') {
                // Quoted: a doubled quote stands for one; the closing quote must be
                // followed by a separator, a line end or the end of the text.
                size_t i = pos + 1;
                for (;;) {
                    const size_t q = text.find('"', i);
                    if (q == std::string::npos)
                        break;
                    value.append(text, i, q - i);
                    if (q + 1 < n && text[q + 1] == '"') {
                        value += '"';
                        i = q + 2;
                        continue;
                    }
                    if (q + 1 == n || text[q + 1] == ',' || lineBreak(q + 1) > 0)
                        end = q + 1;
                    break;
                }
            }
            if (end == std::string::npos) {
                // Unquoted, as every older backup: up to the next separator or line end.
                size_t e = pos;
                while (e < n && text[e] != ',' && lineBreak(e) == 0)
                    ++e;
                value = text.substr(pos, e - pos);
                end = e;
            }
            values.push_back(std::move(value));
            pos = end;
            if (pos < n && text[pos] == ',') {
                ++pos;
                continue;
            }
            pos += lineBreak(pos);
            break;
        }
        records.push_back(std::move(values));
    }
    return records;
}

} // namespace ecr
