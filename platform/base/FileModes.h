#pragma once

namespace ecr {

// Makes every file and folder the process creates from now on its user's alone
// (0600 files, 0700 folders: the file-creation mask 077). The programs call it
// first thing: the line log, the tables and the settings hold what no other
// local user may read.
void UsePrivateFileModes();

} // namespace ecr
