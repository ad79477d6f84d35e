/*
 * Builds a printed listing of machines, one detail line per machine id. A single column table
 * drives the heading labels, the data-bound detail texts and the field names of the in-memory
 * rows, so the three stay aligned. The constructor lays out the bands and hooks BeforePrint, which
 * refills the rows through the fetch function before printing. The preview function wraps the
 * whole sequence for a caller that has only ids.
 */
#include "core/framework/forms/QrMachine.h"

#include "core/framework/Ecr.h"
#include "core/framework/Machine.h"

namespace ecr {

namespace {

// Column layout in hundredths of an inch on a landscape Letter page.
struct TColumn {
    const char* head;
    const char* field;
    double left;
    double width;
};

// Each column starts 5 units after the previous one ends, as 0 + 160 = 160 and then 165. The last
// ends at 870 + 90 = 960, inside the 1000 units that an 11 inch page leaves between two half-inch
// margins. The order must match the cells of MachineRow, which carry no names of their own.
const TColumn kColumns[] = {
    {"Id", "MachineId", 0, 160},
    {"Store", "StoreNumber", 165, 55},
    {"Machine", "MachineNumber", 225, 65},
    {"ROM", "ROM", 295, 85},
    {"Prog Id", "ProgramID", 385, 90},
    {"Mfg.", "Mfg", 480, 75},
    {"Model", "Model", 560, 60},
    {"Port", "CommPort", 625, 125},
    {"Baud", "BaudRate", 755, 55},
    {"Switch", "SwitchNumber", 815, 50},
    {"Switch Type", "SwitchType", 870, 90},
};

std::vector<std::string> FieldNames() {
    std::vector<std::string> names;
    for (const TColumn& c : kColumns)
        names.emplace_back(c.field);
    return names;
}

} // namespace

const std::vector<std::string>& TQrMachine::ColumnHeads() {
    static const std::vector<std::string> heads = [] {
        std::vector<std::string> h;
        for (const TColumn& c : kColumns)
            h.emplace_back(c.head);
        return h;
    }();
    return heads;
}

std::vector<std::string> TQrMachine::MachineRow(const tMachine& m) {
    // The register model may be null; its three cells are then empty strings, so the row keeps all
    // eleven cells and later ones do not shift left.
    const tEcr* ecr = m.FEcr();
    return {m.MachineId,
            std::to_string(m.StoreNumber),
            std::to_string(m.MachineNumber),
            ecr ? ecr->RomName() : std::string(),
            m.ProgramID,
            ecr ? ecr->MfgName() : std::string(),
            ecr ? ecr->ModelName() : std::string(),
            m.CommPort,
            std::to_string(m.BaudRate),
            std::to_string(m.SwitchNumber),
            m.SwitchType};
}

TQrMachine::TQrMachine(std::vector<std::string> machineIds, TFetch fetch)
    : TQrReport("QrMachine"), ids_(std::move(machineIds)), fetch_(std::move(fetch)), rows_(FieldNames()) {
    if (!fetch_)
        fetch_ = [](const std::string& id) { return GetMachine(id); };
    ReportTitle = "Machine Listing";
    Page.Orientation = TQrOrientation::poLandscape;
    Page.SetMargins(QrInch(0.5));
    // The report points at its own member, so the rows live exactly as long as the report does.
    DataSet = &rows_;
    Font.Size = 9;

    TQrBand* title = AddBand(TQrBandKind::Title, "TitleBand");
    title->Height = 60;
    // The font belongs to the report, so the larger bold setting is put back once the caption is
    // done and does not carry over to later items.
    Font.Size = 14;
    Font.Bold = true;
    TQrLabel* caption = title->AddLabel("lblTitle", "Machine Listing", 0, 0);
    caption->Width = AvailableWidth();
    caption->Height = 28;
    caption->Alignment = TQrAlignment::taCenter;
    Font.Size = 9;
    Font.Bold = false;
    auto* printed = title->Add<TQrSysData>("sysDateTime");
    printed->Data = TQrSysDataType::qrsDateTime;
    printed->Text = "Printed ";
    printed->SetBounds(0, 36, 300, 18);
    auto* page = title->Add<TQrSysData>("sysPage");
    page->Data = TQrSysDataType::qrsPageNumber;
    page->Text = "Page ";
    // Starting 150 units before the right edge with a width of 150 makes the right-justified page
    // number end at the margin.
    page->SetBounds(AvailableWidth() - 150, 36, 150, 18);
    page->Alignment = TQrAlignment::taRightJustify;

    TQrBand* heads = AddBand(TQrBandKind::ColumnHeader, "ColumnHeaderBand");
    heads->Height = 24;
    Font.Bold = true;
    for (const TColumn& c : kColumns) {
        TQrLabel* head = heads->AddLabel(std::string("lbl") + c.field, c.head, c.left, 2);
        head->Width = c.width;
    }
    auto* rule = heads->Add<TQrShape>("shpHeadRule");
    rule->Shape = TQrShapeType::qrsHorLine;
    rule->SetBounds(0, 21, AvailableWidth(), 2);
    Font.Bold = false;

    TQrBand* detail = AddBand(TQrBandKind::Detail, "DetailBand");
    detail->Height = 20;
    for (const TColumn& c : kColumns) {
        TQrDBText* text = detail->AddDBText(std::string("qr") + c.field, c.field, c.left, 2);
        text->Width = c.width;
    }

    BeforePrint = [this](TQrReport&, bool&) { LoadRows(); };
}

void TQrMachine::LoadRows() {
    // Clearing first keeps a second preview or print from listing the machines twice.
    rows_.Clear();
    // An id whose fetch gives null adds no row, and an id given twice is listed twice.
    for (const std::string& id : ids_)
        if (std::unique_ptr<tMachine> m = fetch_(id))
            rows_.AddRow(MachineRow(*m));
}

void PreviewMachineListing(const std::vector<std::string>& machineIds, QWidget* parent) {
    TQrMachine listing(machineIds);
    listing.Preview(parent);
}

} // namespace ecr
