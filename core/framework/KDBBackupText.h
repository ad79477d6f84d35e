#pragma once
#include "platform/base/Exception.h"

#include <string>
#include <vector>

namespace ecr {

// The text of TKDBBackup's files. A value holding a comma, a quote or a line
// break is quoted as CSV quotes it; every other value is written as it is, so
// that files without such values stay as earlier backups wrote them.

// A restore refused before the table is touched (a backup that holds no row, or
// not as many as its ".cnt" file announces); the message says why.
ECR_DECLARE_EXCEPTION(EKDBBackupRefused, Exception);

// A value as a backup line holds it: as it is, or - when it holds a comma, a
// quote or a line break - in quotes with its quotes doubled.
std::string BackupFieldText(const std::string& value);
// A row's values as a backup line holds them (without its line end): each as
// BackupFieldText gives it, joined with ","; a line that would be empty (one
// empty value) is written as a quoted empty value, since empty lines are no rows.
std::string BackupLineText(const std::vector<std::string>& values);
// The rows of a backup's text, each as its values: lines end CR LF or LF; a
// value in quotes may hold separators and line breaks, any other value ends at
// the next comma (the unquoted form of older backups). Empty lines (a blank
// line, a final line break) are no rows.
std::vector<std::vector<std::string>> ReadBackupRecords(const std::string& text);

} // namespace ecr
