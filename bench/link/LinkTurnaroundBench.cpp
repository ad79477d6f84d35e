// The link's turnaround per received block over a pseudo-terminal with the
// register simulator: from the block's CR leaving the register to the link's
// ACK arriving there, for 1,000 blocks of one receive. Prints the median and
// the 99th percentile; the goal is a median under 1 ms. Not run by ctest.
#include "core/framework/Machine.h"
#include "core/framework/sharp/EcrSharp.h"
#include "platform/comm/ComPort.h"
#include "polling/PollSessionEvent.h"
#include "polling/PollingLibrary.h"
#include "polling/ProgressLines.h"
#include "tests/platform/comm/TestPty.h"
#include "tests/sim/SharpSim.h"
#include "tests/tools/linkrun/ProbeLink.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir runtime;
    setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1); // the work file goes here
    RegisterPollingLibrary();

    const int blocks = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1000;
    std::vector<std::string> image;
    for (int i = 0; i < blocks; ++i)
        image.push_back(std::string(8, '0') + std::string(120, static_cast<char>('A' + i % 26)));

    sim::SharpSim sim(1);
    sim.setImage("71", "*", image);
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

    tMachine machine;
    machine.MachineNumber = 1;
    machine.BaudRate = 9600;
    machine.SetEcr(std::make_unique<tEcrSharp>());
    TComPort port;
    port.setDeviceName(sim.slavePath());
    Sink sink;
    TProgressLineList memo;
    test::TProbeLink link;
    link.Create(nullptr, &machine, &port, 1, &sink, &memo);
    port.Open();

    test::TProbeCommand command;
    test::ParseProbeCommand("20-00/71///110000000000/", command);
    link.StartReceive(command);
    test::RunUntil([&] { return sink.message >= 0; }, 120000);
    link.StopAll();
    port.Close();

    if (sink.message != MpmSuccessfull || turnaroundsMs.size() < static_cast<std::size_t>(blocks)) {
        std::printf("receive did not end well: %s, %zu turnarounds\n", MpMessageName(sink.message),
                    turnaroundsMs.size());
        return 1;
    }
    const double median = Percentile(turnaroundsMs, 0.5);
    const double p99 = Percentile(turnaroundsMs, 0.99);
    std::printf("link turnaround per received block (CR in to ACK out), %zu blocks of %zu characters:\n",
                turnaroundsMs.size(), image[0].size() + 5);
    std::printf("  median %.3f ms, 99th percentile %.3f ms (goal: median under 1 ms: %s)\n", median, p99,
                median < 1.0 ? "met" : "NOT met");
    return 0;
}
