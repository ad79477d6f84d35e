// The link's turnaround per received block over a pseudo-terminal with the
// register simulator: from the block's CR leaving the register to the link's
// ACK arriving there, for the 1,000 data blocks of one program receive (the
// link model's "Departments" table, two records a block). Prints the median
// and the 99th percentile; the goal is a median under 1 ms. Not run by ctest.
#include "core/framework/Globals.h"
#include "core/framework/Machine.h"
#include "core/framework/TableScan.h"
#include "platform/base/Paths.h"
#include "platform/comm/ComPort.h"
#include "platform/db/Session.h"
#include "polling/CommSharp.h"
#include "polling/PollSessionEvent.h"
#include "polling/PollingLibrary.h"
#include "polling/ProgressLines.h"
#include "tests/platform/comm/TestPty.h"
#include "tests/sim/SharpImage.h"
#include "tests/sim/SharpSim.h"
#include "tests/tools/linkrun/SharpTestModel.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace ecr;
using SteadyClock = std::chrono::steady_clock;

namespace {

class Sink : public QObject {
public:
    int message = -1;

protected:
    bool event(QEvent* e) override {
        if (e->type() != PollSessionEventType())
            return QObject::event(e);
        message = static_cast<TPollSessionEvent*>(e)->Message();
        return true;
    }
};

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const std::size_t i =
        std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

// Department records of 18 characters: number (4 digits), price (6 digits with sign), descriptor (4
// characters in hexadecimal).
std::string DeptRecords(int records) {
    std::string out;
    char num[16];
    for (int i = 1; i <= records; ++i) {
        std::snprintf(num, sizeof num, "%04d", i);
        out += std::string(num) + "001250" + "41424344";
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    const std::filesystem::path base = root.path().toStdString();
    // The work file, the engine's settings and the tables go into the temporary folder.
    setenv("XDG_RUNTIME_DIR", (base / "run").c_str(), 1);
    setenv("ECRPOLL_ENGINE_DIR", (base / "engine").c_str(), 1);
    for (const char* d : {"run", "engine", "data"})
        std::filesystem::create_directories(base / d);
    std::ofstream(EngineConfigPath()) << "[SYSTEM]\nDLLPath=" << TBLSCN_DIR << "\n";
    RegisterPollingLibrary();
    test::RegisterSharpLinkTestModel();
    Session().AddStandardAlias(GetDataAlias(), base / "data");

    const int blocks = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1000;
    const std::vector<std::string> image = sim::ImageBlocks(
        sim::HeaderBlock(0x42, 1, 2 * blocks, 1, 1, {2, 3, 4}), DeptRecords(2 * blocks), 18, 2);

    sim::SharpSim sim(1);
    sim.setImage("42", "*", image);
    SteadyClock::time_point sent{};
    bool waiting = false;
    std::vector<double> turnaroundsMs;
    sim.setTrace([&](const std::string& t) {
        if (t.rfind("-> <STX>", 0) == 0) {
            sent = SteadyClock::now();
            waiting = true;
        } else if (waiting && t == "<- <ACK>") {
            turnaroundsMs.push_back(
                std::chrono::duration<double, std::milli>(SteadyClock::now() - sent).count());
            waiting = false;
        }
    });

    int result = 0;
    {
        tMachine machine;
        machine.MachineNumber = 1;
        machine.BaudRate = 9600;
        machine.SetEcr(std::make_unique<test::tEcrSharpLinkModel>());
        TComPort port;
        port.setDeviceName(sim.slavePath());
        Sink sink;
        TProgressLineList memo;
        TdmCommSharp link;
        link.Create(nullptr, &machine, &port, 1, &sink, &memo);
        port.Open();

        tEcrPrg* dept = machine.FEcr()->FindPrgByClass("tEcrPrgSharpLinkDept");
        link.GetPrg(*dept);
        test::RunUntil([&] { return sink.message >= 0; }, 300000);
        link.StopAll();
        port.Close();
        machine.SetEcr(nullptr);
        CloseProgDatabase();
        UnloadTableScanDll();

        // Only the data blocks: the header block's turnaround (the first) is left out.
        if (sink.message != MpmSuccessfull || turnaroundsMs.size() < static_cast<std::size_t>(blocks) + 1) {
            std::printf("receive did not end well: %s, %zu turnarounds\n", MpMessageName(sink.message),
                        turnaroundsMs.size());
            for (const std::string& l : memo.Lines())
                std::printf("  %s\n", l.c_str());
            result = 1;
        } else {
            const std::vector<double> data(turnaroundsMs.begin() + 1, turnaroundsMs.begin() + 1 + blocks);
            const double median = Percentile(data, 0.5);
            const double p99 = Percentile(data, 0.99);
            std::printf(
                "link turnaround per received block (CR in to ACK out), %zu blocks of %zu characters:\n",
                data.size(), image.back().size() + 5);
            std::printf("  median %.3f ms, 99th percentile %.3f ms (goal: median under 1 ms: %s)\n", median,
                        p99, median < 1.0 ? "met" : "NOT met");
        }
    }
    return result;
}
