/*
 * Turns the item records of a polled report into table rows and shows their printout. GetCode3
 * finds out from the file allocation whether a record holds a description, and BufToRec relies on
 * that answer, so GetCode3 has to run before the data is read. BufToRec also asks the model's
 * parameter table how quantities are scaled.
 */
#include "models/sharp700/EcrRptSharp700.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrForms.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

namespace ecr {

namespace {

std::string UpToNul(const std::string& s) {
    const auto n = s.find('\0');
    return n == std::string::npos ? s : s.substr(0, n);
}

} // namespace

tEcrRptSharp700Plu::tEcrRptSharp700Plu() {
    Opts[8] = 1;
}

std::string tEcrRptSharp700Plu::GetCode3() const {
    // Cleared first, so that a missing model, table or row 17 means a description in the record.
    NamePerLevel = false;
    if (const tEcr* model = Owner())
        if (tEcrPrg* fileAlloc = model->FindPrgByClass("tEcrPrgSharp600FileAlloc")) {
            TTable& t = fileAlloc->OpenPrgTable();
            if (t.Locate("File Number", {TVariant(17)}))
                NamePerLevel = t.FieldByName("Field 04").AsInteger() > 16;
            t.Close();
        }
    return NamePerLevel ? "010000000000" : "";
}

bool tEcrRptSharp700Plu::FractionalQuantity() {
    if (!srvLooked_) {
        // Set before the search, so a model without the table is not searched again for each
        // record. Only the table is remembered; its field is read anew on each call.
        srvLooked_ = true;
        if (const tEcr* model = Owner())
            if (tEcrPrg* srv = model->FindPrgByClass("tEcrPrgSharp600Srv"))
                srvTbl_ = &srv->OpenPrgTable();
    }
    if (!srvTbl_ || !srvTbl_->Active() || srvTbl_->IsEmpty())
        return false;
    return srvTbl_->FieldByName("Fractional Quantity").AsBoolean();
}

void tEcrRptSharp700Plu::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    const int width = FieldWidths[4];
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Number").SetAsInteger((BlkCnt - 1) * GetMaxRecsInBlk() + index + 1);
    ds.FieldByName("Level").SetAsInteger(1);
    ds.FieldByName("PLU NUM").SetAsLargeInt(BcdNumFromBuf(buf, rec + 8, 6, false));
    // With a name area of 16 the amount starts at rec + 30, the quantity at rec + 40, and off ends
    // at rec + 48, the 16 + 32 of GetPrgRecSize.
    int amounts = rec + 14;
    if (!NamePerLevel) {
        ds.FieldByName("Description")
            .SetAsString(UpToNul(StrFromBuf(buf, rec + 14, DescriptionChars(width))));
        amounts += width;
    }
    ds.FieldByName("Amount").SetAsFloat(FromScaled(BcdNumFromBuf(buf, amounts, 10, true), 2));
    const std::int64_t qty = BcdNumFromBuf(buf, amounts + 10, 8, true);
    // A raw 1250 is stored as 1.25 with three decimals and as 1250 without.
    ds.FieldByName("Quantity")
        .SetAsFloat(FractionalQuantity() ? FromScaled(qty, 3) : static_cast<double>(qty));
    off = amounts + 18;
}

TTableDef tEcrRptSharp700Plu::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Poll Id", pxLongInt}, {"Number", pxLongInt},        {"PLU NUM", pxNumber},
                  {"Level", pxShort},     {"Description", pxAlpha, 16}, {"Amount", pxMoney},
                  {"Quantity", pxNumber}};
    TTableIndexDef primary;
    // Poll Id, PLU NUM and Level, counted from 1: one poll holds an item once at a level. Number
    // is no part of the key.
    primary.keyFields = {1, 3, 4};
    primary.number = 0;
    primary.options = PrimaryIndex(1).options;
    def.indexes = {primary};
    return def;
}

void tEcrRptSharp700Plu::Present(bool preview, int pollId) {
    TEcrRptPrintContext context;
    context.Rpt = this;
    context.PollId = pollId;
    context.Preview = preview;
    // Declared after context, so the form that was given its address is destroyed first.
    std::unique_ptr<ui::FormHandle> form;
    try {
        form = CreateEcrForm(GetQrClass(), &context);
    } catch (const std::exception&) {
        return; // no printout to show
    }
    if (form)
        form->ShowModal();
}

void RegisterSharp700Reports() {
    TEcrModelTable table;
    table.rpts = {EcrClass<tEcrRptSharp700Plu, tEcrRptSharp700>()};
    RegisterEcrModels(table);
}

} // namespace ecr
