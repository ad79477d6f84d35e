#pragma once
#include "core/framework/EcrForms.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/print/QrData.h"
#include "platform/print/QrReport.h"

#include <memory>
#include <string>
#include <vector>

namespace ecr {

class tEcrRpt;

// The current row of a data set as a printout's data source: the header's
// data texts read the poll's row of the table of all polls through it.
class TQrCurrentRow : public TQrDataSource {
public:
    TDataSet* DataSet = nullptr;
    void First() override {}
    void Next() override {}
    void Prior() override {}
    bool Eof() const override { return true; }
    std::string FieldText(const std::string& name) const override;
    bool FieldIsNull(const std::string& name) const override;
};

// The base of every report printout: Letter, portrait, 10 mm margins, Arial
// 10 pt; the page header shows the poll's row of the table of all polls
// (machine, store, dates, Z counter, totalizer, type, area) and TheTable holds
// the report rows of that poll (a detail of the All Polls row by "Poll Id").
// Model printouts add column titles and detail fields.
class TQrEcrRpt : public TQrReport {
public:
    explicit TQrEcrRpt(tEcrRpt* owner = nullptr);
    ~TQrEcrRpt() override;

    tEcrRpt* Owner() const { return owner_; }

    TTable TheTable;
    TQrCurrentRow AllPollsRow; // the header's data set
    TQrDataSetSource<TTable> Rows;

    TQrBand *TitleBand1, *ColumnHeaderBand1, *DetailBand1;
    TQrSysData *QRSysData1, *QRSysData2, *QRSysData4;
    TQrLabel *QRLabel1, *QRLabel2, *QRLabel3, *QRLabel4, *QRLabel5, *QRLabel6, *QRLabel7, *QRLabel8,
        *QRLabel9, *QRLabel10, *QRLabel11, *QRLabel12;
    TQrDBText *QRDBText1, *QRDBText2, *QRDBText3, *QRDBText4, *QRDBText5, *QRDBText6, *QRDBText7, *QRDBText8,
        *QRDBText9;

    // Binds the header and TheTable's master link to the table of all polls
    // (positioned on the poll to print).
    void SetAllPolls(TDataSource* allPolls);
    // A consolidated poll ("Misc Info 3" = -1) relabels the header.
    virtual void TitleBand1BeforePrint(TQrBand& band, bool& printBand);

    // The steps of presenting one poll: open the table of all polls (the data
    // module's, TdmAllPolls) and the
    // report's table, find the poll (not found: nothing), "No Data Available"
    // when it has no rows, else preview or print. False when nothing was shown.
    bool PresentPoll(int pollId, bool preview);

    // A caption's box grows to its text in its font; when the text runs into the
    // first of the values on its line, that line's values move right by what it
    // lacks (the last one keeps within the page).
    void ShiftPastCaption(TQrLabel& caption, const std::vector<TQrControl*>& values) const;
    // Puts `label` on its line after the last of `texts` that prints something
    // for the current row (at the first one's place when none does), so that the
    // two never print over each other.
    void PlaceAfterTexts(TQrLabel& label, const std::vector<TQrDBText*>& texts) const;

private:
    tEcrRpt* owner_;
};

// The printout held by the form registry: ShowModal presents the context's poll.
class TQrEcrRptHandle : public ui::FormHandle {
public:
    TQrEcrRptHandle(std::unique_ptr<TQrEcrRpt> printout, TEcrRptPrintContext context)
        : printout_(std::move(printout)), context_(context) {}
    int ShowModal() override;
    void Show() override { ShowModal(); }
    void Close() override {}
    QObject* Object() const override { return nullptr; }
    TQrEcrRpt& Printout() const { return *printout_; }

private:
    std::unique_ptr<TQrEcrRpt> printout_;
    TEcrRptPrintContext context_;
};

// Registers a printout class, built as F(tEcrRpt* owner) from a TEcrRptPrintContext.
template <class F> void RegisterQrEcrRptClass(const std::string& className) {
    ui::FormRegistry::Instance().Register(className, [](QObject*, ui::FormContext* context) {
        auto& c = ui::ContextAs<TEcrRptPrintContext>(context);
        return std::make_unique<TQrEcrRptHandle>(std::make_unique<F>(c.Rpt), c);
    });
}

} // namespace ecr
