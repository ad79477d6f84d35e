/*
 * Sums the report rows of many polls into one temporary poll, presents that poll and deletes it
 * again. The free functions build SQL text and bind its parameters, and one condition text serves
 * the poll query, both poll lists and the sub-query of the summing query. Run takes the report
 * class from the current row of the shared poll table, which the caller must have placed
 * beforehand. It copies the query's rows into the report table under the temporary poll's id, and
 * TDescriptors adds texts when the report has no fields list.
 */
#include "shell/allpolls/Consolidation.h"

#include "core/framework/AllPolls.h"
#include "core/framework/EcrForms.h"
#include "core/framework/EcrRpt.h"
#include "platform/base/Ansi.h"
#include "platform/base/Messages.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "shell/allpolls/RowReport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace ecr {

namespace {

// A quoted SQL identifier.
std::string Q(const std::string& ident) {
    std::string out = "\"";
    for (char c : ident) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

bool ContainsText(const std::string& text, const std::string& part) {
    return AnsiUpperCase(text).find(AnsiUpperCase(part)) != std::string::npos;
}

bool InList(const std::vector<std::string>* list, const std::string& name) {
    // A null list answers false, which lets BuildSumQuery pass a report's absent list without a
    // test.
    return list &&
           std::any_of(list->begin(), list->end(), [&](const std::string& s) { return SameText(s, name); });
}

// The condition of the qualifying polls, with its parameters bound on `query`;
// with `otherReports`, of the polls in the ranges whose report class differs.
std::string PollCondition(const std::string& allPolls, const TConsolidationRanges& r,
                          bool otherReports = false) {
    const std::string t = Q(allPolls) + ".";
    // The days form a half-open range: a poll at 23:59 of the last day lies below Day2, one at the
    // following midnight does not.
    std::string sql = "(" + t + Q("Poll Date") + " >= :Day1) and (" + t + Q("Poll Date") + " < :Day2) and (" +
                      t + Q("Store Number") + " >= :S1) and (" + t + Q("Store Number") + " <= :S2) and (" +
                      t + Q("Machine Number") + " >= :M1) and (" + t + Q("Machine Number") +
                      " <= :M2) and (" + t + Q("EcrRptClass") + (otherReports ? " <> :Class)" : " = :Class)");
    if (r.pollType != "ALL")
        sql += " and (" + t + Q("Poll Type") + " = :PollType)";
    if (r.pollArea != "ALL")
        sql += " and (" + t + Q("Polled Area") + " = :PollArea)";
    return sql;
}

// Call this after the SQL text is in place, because the parameters are looked up by the names
// PollCondition wrote.
void BindPollCondition(TQuery& q, const TConsolidationRanges& r, const std::string& rptClass) {
    // Whole days: from the first day's midnight to the midnight after the last.
    q.ParamByName("Day1").SetAsDateTime(std::floor(r.startDay));
    // A start of 45000.6 and an end of 45002.3 bind 45000 and 45003, which covers three whole
    // days.
    q.ParamByName("Day2").SetAsDateTime(std::floor(r.endDay) + 1);
    q.ParamByName("S1").SetAsInteger(r.firstStore);
    q.ParamByName("S2").SetAsInteger(r.lastStore);
    q.ParamByName("M1").SetAsInteger(r.firstMachine);
    q.ParamByName("M2").SetAsInteger(r.lastMachine);
    q.ParamByName("Class").SetAsString(rptClass);
    // Looked up with FindParam rather than ParamByName, as the type and area parameters are
    // missing from the text when the range says "ALL".
    if (TParam* p = q.FindParam("PollType"))
        p->SetAsString(r.pollType);
    if (TParam* p = q.FindParam("PollArea"))
        p->SetAsString(r.pollArea);
}

bool IsSummable(TFieldType t) {
    return t == ftSmallint || t == ftInteger || t == ftFloat || t == ftCurrency;
}

// The primary key's fields of an open table.
std::vector<std::string> KeyFields(TTable& t) {
    const TIndexDef* primary = t.IndexDefs().Primary();
    return primary ? primary->FieldList() : std::vector<std::string>{};
}

bool IsKeyField(const std::vector<std::string>& key, const std::string& name) {
    return std::any_of(key.begin(), key.end(), [&](const std::string& k) { return SameText(k, name); });
}

} // namespace

// The "T-Log" test compares the whole name and holds for every model. The class tests look for a
// part of the text: a Sharp report class is refused when one of the kinds occurs anywhere in it.
bool CanConsolidate(const std::string& ecrClass, const std::string& rptClass, const std::string& reportName) {
    if (SameText(reportName, "T-Log"))
        return false;
    if (!ContainsText(ecrClass, "Sharp"))
        return true;
    static const char* const kinds[] = {
        "CustomerSales", "CustSales",   "DepartmentTransZ", "DeptTransZ", "DepartTransZ",
        "KeyCapture",    "GLU",         "GLUClsd",          "PLUstk",     "DrvThru",
        "DrvThruClsd",   "ClsdDrvThru", "IngrdntStck",      "EmplTim",    "PluStck"};
    for (const char* kind : kinds)
        if (ContainsText(rptClass, kind))
            return false;
    return true;
}

void BuildPollQuery(TQuery& query, const std::string& allPollsTable, const TConsolidationRanges& ranges,
                    const std::string& rptClass) {
    query.ClearSQL();
    query.AddSQL("select " + Q(allPollsTable) + "." + Q("Poll Id") + " from " + Q(allPollsTable) + " where " +
                 PollCondition(allPollsTable, ranges));
    BindPollCondition(query, ranges, rptClass);
}

void BuildPollListQuery(TQuery& query, const std::string& allPollsTable, const TConsolidationRanges& ranges,
                        const std::string& rptClass, bool otherReports) {
    const std::string t = Q(allPollsTable) + ".";
    query.ClearSQL();
    // Run reads these four columns by position into TConsolidatedPoll, so their order here and the
    // order of that struct's members must agree.
    query.AddSQL("select " + t + Q("Poll Id") + ", " + t + Q("Machine Id") + ", " + t + Q("Report Name") +
                 ", " + t + Q("EcrClass") + " from " + Q(allPollsTable) + " where " +
                 PollCondition(allPollsTable, ranges, otherReports) + " order by " + t + Q("Poll Id"));
    BindPollCondition(query, ranges, rptClass);
}

std::string ConsolidatedPollsText(const std::vector<TConsolidatedPoll>& summed,
                                  const std::vector<TConsolidatedPoll>& leftOut) {
    const auto polls = [](size_t n) { return std::to_string(n) + (n == 1 ? " poll" : " polls"); };
    // The machines in their first poll's order, each with its number of polls.
    std::vector<std::pair<std::string, int>> machines;
    // A linear search keeps the machines in order of first appearance, which a map would sort
    // away: polls of REG2, REG1, REG2 read "REG2 (2 polls), REG1 (1 poll)".
    for (const TConsolidatedPoll& p : summed) {
        auto it = std::find_if(machines.begin(), machines.end(),
                               [&](const auto& m) { return m.first == p.machineId; });
        if (it == machines.end())
            machines.emplace_back(p.machineId, 1);
        else
            ++it->second;
    }
    std::string text =
        "Summed " + polls(summed.size()) + " of " + (machines.size() == 1 ? "machine " : "machines ");
    for (size_t i = 0; i < machines.size(); ++i)
        text += (i ? ", " : "") + machines[i].first + " (" + polls(size_t(machines[i].second)) + ")";
    text += ".";
    if (leftOut.empty())
        return text;
    text += "\r\rLeft out, their report differs from this one: " + polls(leftOut.size()) + ".";
    constexpr size_t kNamed = 20;
    for (size_t i = 0; i < leftOut.size() && i < kNamed; ++i) {
        const TConsolidatedPoll& p = leftOut[i];
        text += "\rPoll " + std::to_string(p.pollId) + " of machine " + p.machineId + ": " + p.reportName +
                " (" + p.ecrClass + ")";
    }
    if (leftOut.size() > kNamed)
        text += "\r... and " + polls(leftOut.size() - kNamed) + " more.";
    return text;
}

// The select items come from one of two sources. With a fields list, the listed fields found in
// the table are taken and those in the sum list are summed; without one, the fields after the
// first are walked and treated by type. Grouping uses the report's group list, or the primary key
// minus its first field when there is no such list. The parameters are bound last, once the whole
// text stands.
void BuildSumQuery(TQuery& query, TTable& table, tEcrRpt& rpt, const std::string& allPollsTable,
                   const TConsolidationRanges& ranges, const std::string& rptClass) {
    const std::string tbl = Q(rpt.RptTableFileName());
    auto col = [&](const std::string& name) { return tbl + "." + Q(name); };
    const std::vector<std::string>* groupList = rpt.SQLGroupList();
    const std::vector<std::string>* fieldsList = rpt.SQLFieldsList();
    const std::vector<std::string>* sumList = rpt.SQLSumFieldsList();
    const std::vector<std::string> key = KeyFields(table);

    std::vector<std::string> items;
    auto plain = [&](const std::string& expr, const std::string& name) {
        items.push_back(expr + " AS " + Q(name));
    };
    auto summed = [&](const std::string& expr, const std::string& name) {
        // TargetName strips this prefix again when the rows are copied, so the two must change
        // together.
        items.push_back("SUM(" + expr + ") AS " + Q("SUM OF " + name));
    };
    if (fieldsList) {
        for (const std::string& name : *fieldsList) {
            TField* f = table.FindField(name);
            if (!f)
                continue;
            const std::string expr = (!IsStringType(f->DataType()) || InList(groupList, name))
                                         ? col(f->FieldName())
                                         : Q(f->FieldName());
            if (InList(sumList, name))
                summed(expr, f->FieldName());
            else
                plain("(" + expr + ")", f->FieldName());
        }
    } else {
        // Starts at 1, leaving field 0 out of the select; Run writes the new rows' Poll Id itself.
        for (int i = 1; i < table.FieldCount(); ++i) {
            TField& f = table.Fields(i);
            const std::string& name = f.FieldName();
            // The key test has to come first: an integer key field would otherwise be summed
            // instead of being kept as a grouping value. Booleans outside the key are dropped,
            // hence the consolidated rows get no value for them.
            if (IsKeyField(key, name))
                plain("(" + col(name) + ")", name);
            else if (f.DataType() == ftBoolean)
                continue;
            else if (IsSummable(f.DataType()))
                summed(col(name), name);
            else if (IsStringType(f.DataType()))
                plain("(" + Q(name) + ")", name);
            else
                plain("(" + col(name) + ")", name);
        }
    }
    std::string select = "select ";
    // A select needs at least one column, so an empty item list falls back to "*"; a table with a
    // single field does the same.
    if (table.FieldCount() == 1 || items.empty()) {
        select += "*";
    } else {
        for (size_t i = 0; i < items.size(); ++i)
            select += (i ? ", " : "") + items[i];
    }

    std::string group;
    // An existing but empty group list gives no group clause; the key is used just when the list
    // is null.
    if (groupList) {
        for (size_t i = 0; i < groupList->size(); ++i)
            group += (i ? ", " : "group by ") + col((*groupList)[i]);
    } else if (key.size() > 1) {
        // Skipping the key's first field is what merges polls: with a key of Poll Id and Number,
        // rows of Number 5 from three polls fall into one group.
        for (size_t i = 1; i < key.size(); ++i)
            group += (i > 1 ? ", " : "group by ") + col(key[i]);
    }

    query.ClearSQL();
    query.AddSQL(select);
    query.AddSQL("from " + tbl + " where " + col("Poll Id") + " in (select " + Q(allPollsTable) + "." +
                 Q("Poll Id") + " from " + Q(allPollsTable) + " where " +
                 PollCondition(allPollsTable, ranges) + ")");
    if (!group.empty())
        query.AddSQL(group);
    BindPollCondition(query, ranges, rptClass);
}

void TConsolidation::Status(const std::string& text) {
    if (OnStatus)
        OnStatus(text);
    ProcessMessages();
}

namespace {

// The field a query column fills: "SUM OF Amount" fills "Amount".
std::string TargetName(const std::string& column) {
    // Seven is the length of "SUM OF " with its blank; the size test keeps a column of just that
    // prefix from becoming an empty name.
    return ContainsText(column, "SUM OF") && column.size() > 7 ? column.substr(7) : column;
}

// The type of the target decides the conversion, as a query column may come back with another type
// than the field it fills. Null is handled first, so a sum over nothing but nulls stays null.
void CopyColumn(TField& target, const TField& source) {
    if (source.IsNull()) {
        target.Clear();
    } else if (target.DataType() == ftBoolean) {
        target.SetAsBoolean(source.AsBoolean());
    } else if (IsDateTimeType(target.DataType())) {
        target.SetAsDateTime(source.AsFloat());
    } else {
        target.SetAsVariant(source.AsVariant());
    }
}

// The values of `fields` of the current record as one text: equal texts for
// records whose fields are all equal or both null.
std::string KeyText(const TDataSet& ds, const std::vector<std::string>& fields) {
    // The length before each value keeps neighbours apart: "1" and "23" give 1:12:23, while "12"
    // and "3" give 2:121:3. Null is written as -; and differs from an empty text, which gives 0:.
    std::string out;
    for (const std::string& name : fields) {
        const TField& f = ds.FieldByName(name);
        if (f.IsNull()) {
            out += "-;";
        } else {
            const std::string v = f.AsString();
            out += std::to_string(v.size()) + ":" + v;
        }
    }
    return out;
}

// Reports without lists: texts cannot be grouped, so each consolidated row takes
// them from the other poll's row with the same key that comes last in the key
// order. One backward walk of the report table finds them all.
class TDescriptors {
public:
    // Chooses the fields, counts the summed rows of each key, then collects the texts. The key
    // leaves out Poll Id, dates and fields the query does not return, so summed rows that differ
    // just in a date share one key. The query is left at its end, and Run starts it again with
    // First.
    TDescriptors(TTable& table, TQuery& sums, int tempPollId) : table_(table), temp_(tempPollId) {
        for (const std::string& k : KeyFields(table)) {
            TField* f = table.FindField(k);
            if (!SameText(k, "Poll Id") && f && !IsDateTimeType(f->DataType()) && sums.FindField(k))
                keys_.push_back(f->FieldName());
        }
        for (int c = 0; c < sums.FieldCount(); ++c) {
            TField* f = table.FindField(sums.Fields(c).FieldName());
            if (f && IsStringType(f->DataType()) && !IsKeyField(keys_, f->FieldName()))
                texts_.push_back(f->FieldName());
        }
        if (texts_.empty())
            return;
        for (sums.First(); !sums.Eof(); sums.Next())
            ++wanted_[KeyText(sums, keys_)];
        size_t open = wanted_.size();
        table.Scan(true, [&](const TBookmark&) {
            // Rows of the temporary poll cannot serve as a source; rows of other polls can,
            // whether or not they lie in the ranges.
            if (table.FieldByName("Poll Id").AsInteger() == temp_)
                return true;
            const std::string key = KeyText(table, keys_);
            // The walk runs backward, so the first hit for a key is its last row in the key order
            // and later hits are ignored.
            if (!wanted_.count(key) || found_.count(key))
                return true;
            std::vector<std::string>& values = found_[key];
            for (const std::string& name : texts_)
                values.push_back(table.FieldByName(name).AsString());
            return --open > 0;
        });
    }

    // Sets the texts of the record being appended for the summed row when it is
    // the only one of its key (the others go through FinishShared).
    void Fill(TQuery& sums) {
        if (texts_.empty())
            return;
        const std::string key = KeyText(sums, keys_);
        auto it = found_.find(key);
        // Fill has to run after the columns are copied and before the Post: the last test compares
        // the key now in the record with the query's key, and a row whose key fields did not
        // arrive unchanged gets no texts.
        if (it == found_.end() || wanted_[key] != 1 || KeyText(table_, keys_) != key)
            return;
        for (size_t i = 0; i < texts_.size(); ++i)
            table_.FieldByName(texts_[i]).SetAsString(it->second[i]);
    }

    // Keys shared by several summed rows: the temporary poll's last row of that
    // key in the key order takes the texts.
    void FinishShared() {
        std::map<std::string, TBookmark> last;
        for (const auto& [key, count] : wanted_)
            if (count > 1 && found_.count(key))
                last[key] = {};
        if (last.empty())
            return;
        size_t open = last.size();
        table_.Scan(true, [&](const TBookmark& b) {
            if (table_.FieldByName("Poll Id").AsInteger() != temp_)
                return true;
            auto it = last.find(KeyText(table_, keys_));
            if (it == last.end() || it->second)
                return true;
            it->second = b;
            return --open > 0;
        });
        // The edits wait until the walk is over, so no row changes under the running Scan. A key
        // stays without a bookmark when Run could not post its rows.
        for (const auto& [key, mark] : last) {
            if (!mark)
                continue;
            table_.GotoBookmark(mark);
            table_.Edit();
            const std::vector<std::string>& values = found_[key];
            for (size_t i = 0; i < texts_.size(); ++i)
                table_.FieldByName(texts_[i]).SetAsString(values[i]);
            table_.Post();
        }
    }

private:
    TTable& table_;
    int temp_;
    std::vector<std::string> keys_, texts_;
    std::map<std::string, int> wanted_;                     // key of summed rows: how many
    std::map<std::string, std::vector<std::string>> found_; // key: the latest other poll's texts
};

// Runs `work` in one transaction of `db` unless one is already active.
template <class Work> void InTransaction(TDatabase& db, Work&& work) {
    // Inside a transaction begun elsewhere the work simply joins in, and commit or rollback stays
    // with the code that began it.
    if (db.InTransaction()) {
        work();
        return;
    }
    db.StartTransaction();
    try {
        work();
        db.Commit();
    } catch (...) {
        try {
            db.Rollback();
        } catch (const std::exception&) {
            // the first error is the one reported
        }
        throw;
    }
}

} // namespace

// Expects the poll table on a row of the report to be summed. False is answered before any record
// is written; after the temporary poll has been started, an error is cleaned up and thrown on to
// the caller.
bool TConsolidation::Run(const TConsolidationRanges& ranges) {
    TdmAllPolls& dm = dmAllPolls();
    TTable& polls = dm.tblAllPolls;
    tempPollId_ = 0;

    // The destructor gives the caller's index back on every way out, the early return and
    // exceptions included. It swallows its own errors, since an exception leaving a destructor
    // would end the program.
    struct IndexRestore {
        TTable& t;
        std::string name = t.IndexName();
        std::string fields = t.IndexFieldNames();
        ~IndexRestore() {
            try {
                if (!fields.empty())
                    t.SetIndexFieldNames(fields);
                else
                    t.SetIndexName(name);
            } catch (const std::exception&) {
            }
        }
    } restore{polls};
    polls.SetIndexName("");

    Status("Starting Consolidation...");
    PrintZeroSkip = zeroSkip;

    Status("Retrieving Report Object...");
    // Copied now, because the Append below moves the table off this row.
    const std::string rptClass = polls.FieldByName("EcrRptClass").AsString();
    const std::string ecrClass = polls.FieldByName("EcrClass").AsString();
    const std::string reportName = polls.FieldByName("Report Name").AsString();
    TRowReport rowReport(polls);
    tEcrRpt& rpt = rowReport.Rpt();

    Status("Initializing Report Table...");
    TTable table;
    table.SetDatabaseName(rpt.DataBaseName());
    table.SetTableType(rpt.TableType());
    table.SetTableName(rpt.TableName());
    table.Open();
    TQuery pollsSQL, theSQL;
    pollsSQL.SetDatabaseName(rpt.DataBaseName());
    theSQL.SetDatabaseName(rpt.DataBaseName());
    const std::string allPollsTable = polls.FilePath().filename().string();

    Status("Retrieving Qualifing Polls...");
    BuildPollQuery(pollsSQL, allPollsTable, ranges, rptClass);
    pollsSQL.Open();
    if (pollsSQL.IsEmpty()) {
        ShowMessage("No reports of selected type in these ranges.");
        return false;
    }
    // Which polls are summed, and which in the ranges are not: another report
    // (another register model's) cannot be summed with this one.
    summed_.clear();
    leftOut_.clear();
    for (bool others : {false, true}) {
        TQuery list;
        list.SetDatabaseName(rpt.DataBaseName());
        BuildPollListQuery(list, allPollsTable, ranges, rptClass, others);
        list.Open();
        for (list.First(); !list.Eof(); list.Next())
            (others ? leftOut_ : summed_)
                .push_back({list.Fields(0).AsInteger(), list.Fields(1).AsString(), list.Fields(2).AsString(),
                            list.Fields(3).AsString()});
        list.Close();
    }

    Status("Adding Report Fields To SQL...");
    Status("Adding Poll IDs To SQL...");
    Status("Adding Group By's To SQL...");
    BuildSumQuery(theSQL, table, rpt, allPollsTable, ranges, rptClass);

    // From here on the temporary poll is removed whatever happens.
    auto cleanUp = [&] {
        Status("Deleting Temporary Report...");
        if (tempPollId_ <= 0)
            return;
        table.Close();
        table.SetIndexName("");
        table.Open();
        InTransaction(table.Database(), [&] {
            while (table.Locate("Poll Id", {TVariant(tempPollId_)}))
                table.Delete();
        });
        Status("Closing Tables...");
        // Straight through a second cursor: the rows are gone already.
        TTable direct;
        direct.SetDatabaseName(polls.DatabaseName());
        direct.SetTableType(polls.TableType());
        direct.SetTableName(polls.TableName());
        direct.Open();
        if (direct.Locate("Poll Id", {TVariant(tempPollId_)}))
            direct.Delete();
        direct.Close();
        // The delete went through another cursor, so the shared table has to read its rows again.
        polls.Refresh();
    };

    try {
        Status("Creating New Report Record...");
        // Opened ahead of the Append below, because the temporary poll meets the condition itself:
        // it has the same class, the first day, the last store and the first machine.
        theSQL.Open();

        polls.Append();
        try {
            polls.FieldByName("EcrClass").SetAsString(ecrClass);
            polls.FieldByName("EcrRptClass").SetAsString(rptClass);
            polls.FieldByName("Report Name").SetAsString(reportName);
            polls.FieldByName("Poll Date").SetAsDateTime(std::floor(ranges.startDay));
            polls.FieldByName("Ecr Date").SetAsDateTime(std::floor(ranges.endDay));
            // Stores 1 to 4 and machines 10 to 12 are stored as Machine Id "1", Store Number 4,
            // Machine Number 10 and Z Counter 12.
            polls.FieldByName("Machine Id").SetAsString(std::to_string(ranges.firstStore));
            polls.FieldByName("Store Number").SetAsInteger(ranges.lastStore);
            polls.FieldByName("Machine Number").SetAsInteger(ranges.firstMachine);
            polls.FieldByName("Z Counter").SetAsInteger(ranges.lastMachine);
            polls.FieldByName("Poll Type").SetAsString(ranges.pollType);
            polls.FieldByName("Polled Area").SetAsString(ranges.pollArea);
            polls.FieldByName("Misc Info 3").SetAsInteger(-1);
            polls.Post();
        } catch (...) {
            // A record that could not be stored is dropped; tempPollId_ is still 0, so cleanUp
            // then deletes nothing.
            if (polls.State() == dsInsert)
                polls.Cancel();
            throw;
        }
        tempPollId_ = polls.FieldByName("Poll Id").AsInteger();

        // Reports with a fields list and a Number field get their rows numbered 1, 2, 3 and so on
        // in query order, in place of the queried numbers.
        const bool numbered = rpt.SQLFieldsList() && table.FindField("Number");
        std::optional<TDescriptors> descriptors;
        if (!rpt.SQLFieldsList())
            descriptors.emplace(table, theSQL, tempPollId_);
        InTransaction(table.Database(), [&] {
            int count = 0;
            for (theSQL.First(); !theSQL.Eof(); theSQL.Next()) {
                table.Append();
                table.FieldByName("Poll Id").SetAsInteger(tempPollId_);
                ++count;
                if (numbered)
                    table.FieldByName("Number").SetAsInteger(count);
                for (int c = 0; c < theSQL.FieldCount(); ++c) {
                    const TField& source = theSQL.Fields(c);
                    const std::string name = TargetName(source.FieldName());
                    if (SameText(name, "Poll Id") || (numbered && SameText(name, "Number")))
                        continue; // the temporary poll's own values
                    // A column that cannot be written costs just that column: the message appears
                    // and the row goes on.
                    try {
                        TField* target = table.FindField(name);
                        if (!target)
                            throw EDatabaseError("Field '" + name + "' not found");
                        CopyColumn(*target, source);
                    } catch (const std::exception&) {
                        ShowMessage("Error writing to SQL table");
                    }
                    if (OnProgress)
                        OnProgress();
                }
                if (descriptors)
                    descriptors->Fill(theSQL);
                // A row the table refuses, say for a duplicate key, is dropped and the copying
                // goes on with the next one.
                try {
                    table.Post();
                } catch (const EDatabaseError&) {
                    table.Cancel();
                }
                if (OnProgress)
                    OnProgress();
            }

            Status("Finding Appropriate Descriptors...");
            // Needs all rows posted, because it searches the report table for the temporary poll's
            // rows.
            if (descriptors)
                descriptors->FinishShared();
        });
        theSQL.Close();
        pollsSQL.Close();

        Status("Displaying Report...");
        // What the figures hold: a line while the printout shows, and a word
        // before it when polls in the ranges were left out.
        const std::string summary = ConsolidatedPollsText(summed_, leftOut_);
        if (!leftOut_.empty())
            ShowMessage(summary);
        Status(summary);
        // The browser's ShowPoll passes true for a preview as well. The report must be done with
        // the rows when this call returns, because cleanUp deletes them.
        rpt.Present(true, tempPollId_);

        if (ranges.exportToFile && OnExport) {
            Status("Preparing To Export...");
            // The export works on the table's current row, so the table is put back on the
            // temporary poll first.
            if (polls.Locate("Poll Id", {TVariant(tempPollId_)}))
                OnExport();
        }
    } catch (...) {
        try {
            // A half-written row is given up before cleanUp closes the table.
            if (table.Active() && (table.State() == dsInsert || table.State() == dsEdit))
                table.Cancel();
            cleanUp();
        } catch (const std::exception&) {
            // the first error is the one reported
        }
        throw;
    }
    // Placed outside the try, so that an error here reaches the caller and does not start a second
    // clean-up.
    cleanUp();
    return true;
}

} // namespace ecr
