#pragma once
#include "platform/print/QrData.h"
#include "platform/print/QrReport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace ecr {

class tMachine;

// The machine listing "Machine Listing": the printing date and time and the
// page number in the title, one line per machine of the given ids in their
// order (each fetched with GetMachine unless another fetch is given). Nothing
// prints for an empty list.
class TQrMachine : public TQrReport {
public:
    using TFetch = std::function<std::unique_ptr<tMachine>(const std::string& machineId)>;
    explicit TQrMachine(std::vector<std::string> machineIds, TFetch fetch = {});

    // The column heads, in order.
    static const std::vector<std::string>& ColumnHeads();
    // The listing's cells of one machine, in the order of the column heads.
    static std::vector<std::string> MachineRow(const tMachine& machine);

    // The rows (re)read from the machines; Prepare, Preview and Print do it first.
    void LoadRows();
    TQrMemoryData& Rows() { return rows_; }

private:
    std::vector<std::string> ids_;
    TFetch fetch_;
    TQrMemoryData rows_;
};

// A print preview of the listing of these machines.
void PreviewMachineListing(const std::vector<std::string>& machineIds, QWidget* parent = nullptr);

} // namespace ecr
