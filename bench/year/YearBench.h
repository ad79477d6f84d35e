#pragma once
// What the rows of bench_year share: timing, the printed row, the folders of a
// run and raw SQLite on a table file.
#include <filesystem>
#include <functional>
#include <string>

struct sqlite3;

namespace ecr {
class TTable;
}

namespace ecr::bench {

extern int gScale; // divides every size (--small: 10)

double Seconds(const std::function<void()>& work);
// The median of three runs.
double Median3(const std::function<double()>& run);
// Resident memory in MB.
double ResidentMb();
// One row of the printed table: figure, baseline and their ratio.
void Row(const std::string& operation, const std::string& size, double now, double baseline,
         const std::string& note = "");

// Appends `rows` records to `table` in one transaction, `fill` giving record
// `row` (0 to rows - 1) its values.
void AppendRows(TTable& table, int rows, const std::function<void(TTable&, int row)>& fill);

// Raw SQLite on a table file of the engine (its rows are in table "data").
class Raw {
public:
    explicit Raw(const std::filesystem::path& file);
    ~Raw();
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    // Steps the statement to its end, reading every column as text; gives the rows.
    long ReadAll(const std::string& sql);
    void Exec(const std::string& sql);
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// The history window, start-up with pending events and a received table's
// store (YearQueueBench.cpp); `base` holds the run's folders, its "tables" the data alias.
void QueueRows(const std::filesystem::path& base);
// The All Polls browser and the 750 PLU grid form driven as an operator does
// (YearFormsBench.cpp), at 10,000 / 50,000 / 100,000 rows.
void FormRows();

} // namespace ecr::bench
