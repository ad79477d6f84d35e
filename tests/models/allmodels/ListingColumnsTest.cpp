// Every listing a model's tables name, printed over its table filled with one
// row whose every field holds a value (and every other table of the model
// filled likewise, for the listings that look names up), prints every data
// column of its detail bands: a column bound to a field the table does not
// have prints blank and is found here.
#include "core/forms/EcrPrgMntGrdQr.h"
#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/Globals.h"
#include "core/framework/TableScan.h"
#include "platform/base/DateTime.h"
#include "platform/base/Paths.h"
#include "platform/db/Field.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/print/QrReport.h"
#include "tests/models/allmodels/BuiltModelForms.h"
#include "tests/models/allmodels/ModelTablesFixture.h"
#include "tests/models/allmodels/ModelVersions.h"
#include "tests/support/ListingTestSupport.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace ecr::test {

void PrintTo(const TBuiltModelForms& model, std::ostream* out);

namespace {

// One row with a value in every field; false when the table takes none.
bool FillOneRow(TTable& t) {
    t.EmptyTable();
    t.Append();
    for (int i = 0; i < t.FieldCount(); ++i) {
        TField& f = t.Fields(i);
        switch (f.DataType()) {
        case ftString:
        case ftMemo:
        case ftFmtMemo:
            f.SetAsString("1");
            break;
        case ftBoolean:
            f.SetAsBoolean(true);
            break;
        case ftDate:
        case ftDateTime:
            f.SetAsDateTime(EncodeDate(2024, 3, 5) + EncodeTime(10, 30, 0));
            break;
        case ftTime:
            f.SetAsDateTime(EncodeTime(10, 30, 0));
            break;
        case ftBytes:
        case ftBlob:
        case ftGraphic:
            f.SetAsBytes("1");
            break;
        case ftAutoInc:
        case ftUnknown:
            break;
        default:
            f.SetAsInteger(1);
            break;
        }
    }
    try {
        t.Post();
    } catch (const std::exception&) {
        t.Cancel();
        return false;
    }
    return true;
}

bool IsRowBand(TQrBandKind kind) {
    return kind == TQrBandKind::Detail || kind == TQrBandKind::SubDetail || kind == TQrBandKind::Child;
}

// "<band>.<control>" of every enabled data control of the row bands that
// printed no text.
std::vector<std::string> BlankColumns(TFrmEcrPrgMntGrdQr& qr) {
    const TQrDocument& doc = qr.QuickRep.Prepare();
    std::set<std::string> printed;
    for (const TQrPage& page : doc.pages)
        for (const TQrPlacedBand& band : page.bands)
            for (const TQrItem& item : band.items)
                for (const std::string& line : item.lines)
                    if (line.find_first_not_of(' ') != std::string::npos)
                        printed.insert(item.controlName);
    std::vector<std::string> blank;
    for (TQrBand* band : qr.QuickRep.Bands()) {
        if (!IsRowBand(band->Kind()) || !band->Enabled)
            continue;
        for (const auto& control : band->Controls()) {
            const bool data =
                dynamic_cast<const TQrDBText*>(control.get()) || dynamic_cast<const TQrExpr*>(control.get());
            if (data && control->Enabled && !printed.count(control->Name()))
                blank.push_back(band->Name() + "." + control->Name());
        }
    }
    return blank;
}

// Columns left blank on purpose or not yet mended, by table class, listing and
// column.
struct TBlankColumn {
    const char* prgClass;
    const char* listing;
    std::vector<std::string> columns;
};
const std::vector<TBlankColumn> kKnownBlank = {
    // The 770 employee and job-location tables print with the 750's layouts,
    // whose "STD Hours" and "Overtime Rate" columns the 770 tables do not have.
    {"tEcrPrgSharp770Employee", "TfrmEcrPrgSharp750EmployeeQr", {"DetailBand1.QRDBTextSTDHours"}},
    {"tEcrPrgSharp770JobLocTbl", "TfrmEcrPrgSharp750JobLocQr", {"DetailBand1.QRDBText3"}},
};

std::vector<std::string> KnownBlank(const std::string& prgClass, const std::string& listing) {
    for (const TBlankColumn& k : kKnownBlank)
        if (prgClass == k.prgClass && listing == k.listing)
            return k.columns;
    return {};
}

// The environment only: the models are made by each test.
class ListingColumns : public ModelTablesFixture, public ::testing::WithParamInterface<TBuiltModelForms> {};

TEST_P(ListingColumns, EveryListingPrintsEveryColumnOfAFilledTable) {
    const std::vector<std::unique_ptr<tEcr>> models = ModelsAndVersions(ModelClassNames(GetParam().number));
    ASSERT_FALSE(models.empty());
    std::set<std::string> done;
    int listings = 0;
    for (const auto& model : models) {
        // Every table of the model holds its row first, so look-ups find one.
        for (int i = 1; i <= model->PrgCount(); ++i)
            try {
                FillOneRow(model->Prg(i)->OpenPrgTable());
            } catch (const std::exception&) {
                // a table the model cannot open here is checked below, if listed
            }
        for (int i = 1; i <= model->PrgCount(); ++i) {
            tEcrPrg& prg = *model->Prg(i);
            const std::string listing = prg.GetGrdRptForm();
            if (listing.empty() || !done.insert(prg.ClassName() + " " + listing).second)
                continue;
            SCOPED_TRACE(model->ClassName() + " " + prg.ClassName() + " " + listing);
            TTable& t = prg.OpenPrgTable();
            if (!FillOneRow(t))
                continue;
            std::unique_ptr<ui::FormHandle> handle;
            TFrmEcrPrgMntGrdQr* qr = OpenListing(handle, listing, t, true);
            if (!qr)
                continue; // a listing of another kind (a form printing itself)
            ++listings;
            EXPECT_EQ(BlankColumns(*qr), KnownBlank(prg.ClassName(), listing));
            // To look at them: each listing as a PDF in the shots folder.
            if (const char* shots = std::getenv("ECRPOLL_SHOTS")) {
                std::filesystem::create_directories(shots);
                qr->QuickRep.SaveToPdf(std::string(shots) + "/" + prg.ClassName() + "." + listing + ".pdf");
            }
        }
    }
    EXPECT_GT(listings, 0);
}

INSTANTIATE_TEST_SUITE_P(AllModels, ListingColumns, ::testing::ValuesIn(BuiltModelForms()),
                         [](const ::testing::TestParamInfo<TBuiltModelForms>& info) {
                             return std::string("Sharp") + info.param.number;
                         });

} // namespace

void PrintTo(const TBuiltModelForms& model, std::ostream* out) {
    *out << "Sharp " << model.number;
}

} // namespace ecr::test
