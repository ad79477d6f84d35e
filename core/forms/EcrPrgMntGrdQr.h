#pragma once
#include "platform/db/Table.h"
#include "platform/print/QrData.h"
#include "platform/print/QrReport.h"
#include "platform/ui/FormRegistry.h"

#include <QObject>

#include <memory>
#include <string>

namespace ecr {

// The rows of a listing's table. A field the table lacks reads as null: one
// listing serves the tables of several models, which do not all have every
// field it prints.
class TListingData : public TQrDataSource {
public:
    explicit TListingData(TTable& table) : table_(table) {}
    void First() override { table_.First(); }
    void Next() override { table_.Next(); }
    void Prior() override { table_.Prior(); }
    bool Eof() const override { return table_.Eof(); }
    std::string FieldText(const std::string& name) const override;
    bool FieldIsNull(const std::string& name) const override;
    double FieldFloat(const std::string& name) const override;

private:
    TTable& table_;
};

// The base of a programming table's printed listing: QuickRep walks the
// listing's own table ReportTable (Letter, portrait, 12.7 mm margins, Arial
// 10 pt, nothing printed for an empty table). The grid points ReportTable at
// its table's file and lets tblToUse designate the grid's own table. Model
// listings add their bands and data fields in their constructors.
class TFrmEcrPrgMntGrdQr : public QObject {
    Q_OBJECT
public:
    explicit TFrmEcrPrgMntGrdQr(QObject* owner = nullptr);
    ~TFrmEcrPrgMntGrdQr() override;

    TTable ReportTable;
    TTable* tblToUse;
    TQrReport QuickRep;
    // The rows QuickRep walks (ReportTable's).
    TQrDataSource& ReportData() { return reportData_; }

    // Gives ReportTable the data alias as its database.
    void FormCreate();

private:
    TListingData reportData_;
};

// A listing held by the form registry; freed with the handle.
class TListingHandle : public ui::FormHandle {
public:
    explicit TListingHandle(std::unique_ptr<TFrmEcrPrgMntGrdQr> listing) : listing_(std::move(listing)) {}
    int ShowModal() override;
    void Show() override { ShowModal(); }
    void Close() override {}
    QObject* Object() const override { return listing_.get(); }

private:
    std::unique_ptr<TFrmEcrPrgMntGrdQr> listing_;
};

template <class F> void RegisterGrdQrClass(const std::string& className) {
    ui::FormRegistry::Instance().Register(className, [](QObject*, ui::FormContext*) {
        return std::make_unique<TListingHandle>(std::make_unique<F>());
    });
}

} // namespace ecr
