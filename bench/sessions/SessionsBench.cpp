// Poll sessions side by side: 128 register simulators on 128 pseudo-terminals,
// one machine each on "Direct to COM 1" .. "Direct to COM 128", one daily-report
// poll each. Times one event on one port alone (median of three runs) and then
// all ports started at once, in three rounds of two runs (the slots' windows built
// for a new session owner, then reused), and prints the throughput ratio 128 x
// one-port time / median total of each kind (goal: at least 100). Link times, packet
// ticks, session waits and the Communicate window's times are the program's defaults. Not run by ctest.
//
//   bench_sessions [ports] [--child-sims]
// ports: default 128; --child-sims runs each simulator as an ecrsim child process
// instead of inside this process's thread.
#include "bench/support/BenchFolders.h"
#include "core/framework/AllPolls.h"
#include "core/framework/AllPollsSharp.h"
#include "core/framework/Globals.h"
#include "core/framework/Machine.h"
#include "core/framework/TableScan.h"
#include "core/framework/forms/FrameworkForms.h"
#include "platform/base/Paths.h"
#include "platform/comm/ComPort.h"
#include "platform/db/Session.h"
#include "polling/Actn.h"
#include "polling/ComCtrl.h"
#include "polling/CommLog.h"
#include "polling/CommSharp.h"
#include "polling/History.h"
#include "polling/PollingLibrary.h"
#include "polling/forms/ActnSelectFm.h"
#include "tests/sim/SharpImage.h"
#include "tests/sim/SharpSim.h"
#include "tests/tools/linkrun/SharpTestModel.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif
#ifndef CALLGRIND_ZERO_STATS
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace ecr;
namespace fs = std::filesystem;

namespace {

constexpr int kRecordsPerPoll = 3;
constexpr const char* kRecords = "01000001230"
                                 "02000000450"
                                 "03001000000";

std::string PortName(int com) {
    return "Direct to COM " + std::to_string(com);
}
std::string MachineName(int com) {
    char id[16];
    std::snprintf(id, sizeof id, "REG%03d", com);
    return id;
}

// Each port needs two pty descriptors and its session a table handle or two; raise the soft limit.
void RaiseOpenFileLimit(rlim_t wanted) {
    rlimit lim{};
    if (getrlimit(RLIMIT_NOFILE, &lim) != 0 || lim.rlim_cur >= wanted)
        return;
    lim.rlim_cur = std::min(wanted, lim.rlim_max);
    setrlimit(RLIMIT_NOFILE, &lim);
}

void StoreMachine(int com) {
    tMachine m;
    m.MachineId = MachineName(com);
    m.CommPort = PortName(com);
    m.StoreNumber = 12;
    m.MachineNumber = 1;
    m.BaudRate = 9600;
    m.SwitchType = "None";
    m.SwitchNumber = 0;
    m.DialStr = "555-0100";
    m.SetEcr(std::make_unique<test::tEcrSharpLinkModel>());
    tMachineFile& file = OpenMachineFile();
    file.SetCurObject(&m);
    file.Insert();
}

// Queues an X read of the daily report (a Z read, whose remote job resets the register,
// with ECRPOLL_BENCH_Z set); the callback counts the result codes.
void Queue(int com, std::vector<int>& results) {
    test::tEcrSharpLinkModel model;
    auto* rpt = model.FindRptByClass("tEcrRptSharpLinkDaily");
    rpt->SetOpt(1, 0);
    rpt->SetOpt(5, std::getenv("ECRPOLL_BENCH_Z") ? 1 : 0);
    rpt->SetOpt(6, 0);
    tActnRpt action(nullptr, model);
    action.SetActnObj(*rpt);
    auto cb = [&results](TObject*, int code) { results.push_back(code); };
    tHistoryEvent e(cb, &action, PortName(com), MachineName(com), "Calendar", "User", false);
    History().AddPending(e);
}

// Runs the application's event loop (as its main loop would) until `done` holds or `capMs` passed.
// `done` is asked each time the loop is about to wait, so that the loop wakes for nothing
// of the bench's own (a 1 ms timer would wake it, and poll every line, a thousand times a
// second) and an end is seen as soon as the loop has nothing left to do.
bool RunLoopUntil(const std::function<bool()>& done, int capMs) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer cap;
    cap.setSingleShot(true);
    QObject::connect(&cap, &QTimer::timeout, &loop, &QEventLoop::quit);
    cap.start(capMs);
    const QMetaObject::Connection idle = QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
            if (done())
                loop.quit();
        });
    loop.exec();
    QObject::disconnect(idle);
    return done();
}

struct Counts {
    int successful = 0;
    int finished = 0;
};
Counts HistoryCounts() {
    Counts c;
    tHistoryFile& file = History().HistoryFile();
    if (!file.IsEmpty() && file.First())
        do {
            ++c.finished;
            if (file.CurObject<tHistoryEvent>().Status == HisSuccessful)
                ++c.successful;
        } while (file.Next());
    return c;
}

int CommLogRows() {
    TTable t;
    OpenCommLogTable(t, GetDataAlias());
    int n = 0;
    for (t.First(); !t.Eof(); t.Next())
        if (t.FieldByName("Result").AsString() == "Successful")
            ++n;
    t.Close();
    return n;
}

// Stored report rows and the polls they came from.
std::pair<int, int> ReportRows() {
    test::tEcrSharpLinkModel model;
    auto* rpt = model.FindRptByClass("tEcrRptSharpLinkDaily");
    TTable t;
    rpt->OpenRptTable(t);
    int rows = 0;
    std::set<std::string> polls;
    for (t.First(); !t.Eof(); t.Next()) {
        ++rows;
        polls.insert(t.FieldByName("Poll Id").AsString());
    }
    t.Close();
    return {rows, static_cast<int>(polls.size())};
}

// CPU time of the whole process (the simulators in it included), in milliseconds.
double CpuMs(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The time the CPUs this process may run on spent, and of it the time the machine's host
// ran something else on them (steal), from /proc/stat, in its ticks. On a virtual machine
// whose host is busy the program's thread waits for its CPU while the clock runs.
struct TCpuTicks {
    unsigned long long total = 0, steal = 0;
};
TCpuTicks CpuTicks() {
    cpu_set_t mine;
    CPU_ZERO(&mine);
    if (sched_getaffinity(0, sizeof mine, &mine) != 0)
        return {};
    TCpuTicks ticks;
    std::ifstream stat("/proc/stat");
    std::string line;
    while (std::getline(stat, line)) {
        int cpu = -1;
        unsigned long long v[8] = {};
        if (std::sscanf(line.c_str(), "cpu%d %llu %llu %llu %llu %llu %llu %llu %llu", &cpu, &v[0], &v[1],
                        &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]) != 9 ||
            cpu < 0 || cpu >= CPU_SETSIZE || !CPU_ISSET(cpu, &mine))
            continue;
        for (unsigned long long x : v)
            ticks.total += x;
        ticks.steal += v[7];
    }
    return ticks;
}
double StealPercent(const TCpuTicks& from, const TCpuTicks& to) {
    const unsigned long long total = to.total - from.total;
    return total ? 100.0 * static_cast<double>(to.steal - from.steal) / static_cast<double>(total) : 0.0;
}

// The image as ecrsim reads it: one block a line, without the sequence digit.
std::string BlockLines(const std::vector<std::string>& blocks) {
    std::string out;
    for (const std::string& b : blocks)
        out += b + "\n";
    return out;
}

// Register simulators in a child process (ecrsim --count K): the pseudo-terminals'
// slave paths, a line each, go to a file, then (with ECRPOLL_BENCH_SIM_TRACE) their wire
// trace. Started with posix_spawn and reaped at the end: a QProcess would put its exit
// watcher into this thread's event loop, more descriptors that the program's own loop would
// poll on every pass. The children's event loops use Qt's own dispatcher rather than glib's,
// which costs the machine less a wake-up: the registers stand for hardware, so the less of
// the machine they take from the program, the more the run measures the program.
extern "C" char** environ;
class ChildSims {
public:
    ChildSims(const fs::path& image, const fs::path& folder, int first, int count)
        : out_(folder / ("COM" + std::to_string(first))), count_(count) {
        fs::create_directories(folder);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string imageArg = "51=" + image.string();
        std::vector<std::string> args{ECRSIM_PATH, "--machine",           "1",
                                      "--count",   std::to_string(count), imageArg};
        if (!std::getenv("ECRPOLL_BENCH_SIM_TRACE"))
            args.push_back("--quiet");
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> env;
        for (char** e = environ; *e; ++e)
            env.push_back(*e);
        static char noGlib[] = "QT_NO_GLIB=1";
        env.push_back(noGlib);
        env.push_back(nullptr);
        if (posix_spawn(&pid_, ECRSIM_PATH, &actions, nullptr, argv.data(), env.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildSims() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // Waits for the slave paths (empty when the child gave fewer within 10 s).
    std::vector<std::string> SlavePaths() {
        QElapsedTimer t;
        t.start();
        while (pid_ > 0 && t.elapsed() < 10000) {
            std::ifstream in(out_);
            std::vector<std::string> paths;
            std::string line;
            while (static_cast<int>(paths.size()) < count_ && std::getline(in, line) && in.good())
                paths.push_back(line);
            if (static_cast<int>(paths.size()) == count_)
                return paths;
            QThread::msleep(2);
        }
        return {};
    }

private:
    fs::path out_;
    int count_;
    pid_t pid_ = -1;
};

// ECRPOLL_BENCH_PERF_CTL=FIFO: "enable" and "disable" written to a perf control fifo
// around the many-port run (perf record --control=fifo:FIFO -D -1), so that a profile
// holds that run only.
void PerfControl(const char* command) {
    if (const char* path = std::getenv("ECRPOLL_BENCH_PERF_CTL")) {
        std::ofstream ctl(path);
        ctl << command << "\n";
    }
}

// ECRPOLL_BENCH_PROFILE=1: the time of each outermost event dispatch by receiver and
// event kind, so that the busy part of the run can be told from the idle part.
class TProfilingApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (!profiling_ || depth_ > 0) {
            ++depth_;
            maxDepth_ = std::max(maxDepth_, depth_);
            const bool r = QApplication::notify(receiver, event);
            --depth_;
            return r;
        }
        // The receiver may be gone after its event (a deferred delete): named before.
        std::string key = receiver->metaObject()->className();
        if (QObject* p = receiver->parent())
            key += std::string(" in ") + p->metaObject()->className();
        key += " #" + std::to_string(static_cast<int>(event->type()));
        QElapsedTimer t;
        t.start();
        ++depth_;
        const bool r = QApplication::notify(receiver, event);
        --depth_;
        const qint64 end = clock_.nsecsElapsed();
        if (timeline_)
            std::fprintf(timeline_, "%.1f %.2f %s\n", static_cast<double>(end - t.nsecsElapsed()) / 1e6,
                         static_cast<double>(t.nsecsElapsed()) / 1e6, key.c_str());
        const std::size_t bucket = static_cast<std::size_t>(end / 250000000);
        if (busy_.size() <= bucket)
            busy_.resize(bucket + 1);
        busy_[bucket] += static_cast<double>(t.nsecsElapsed()) / 1e6;
        auto& slot = times_[key];
        slot.first += static_cast<double>(t.nsecsElapsed()) / 1e6;
        ++slot.second;
        return r;
    }
    void Start() {
        profiling_ = true;
        if (const char* path = std::getenv("ECRPOLL_BENCH_TIMELINE"))
            timeline_ = std::fopen(path, "w");
        clock_.start();
        busy_.clear();
        times_.clear();
        maxDepth_ = 0;
    }
    void Report(double totalMs) {
        profiling_ = false;
        if (timeline_)
            std::fclose(timeline_);
        timeline_ = nullptr;
        std::vector<std::pair<double, std::string>> rows;
        double sum = 0;
        for (auto& [k, v] : times_) {
            rows.push_back({v.first, k + " (" + std::to_string(v.second) + ")"});
            sum += v.first;
        }
        std::sort(rows.rbegin(), rows.rend());
        std::printf("outermost dispatches: %.0f ms of %.0f ms; deepest nesting %d\n", sum, totalMs,
                    maxDepth_);
        std::printf("busy ms of each 250 ms:");
        for (double b : busy_)
            std::printf(" %.0f", b);
        std::printf("\n");
        for (std::size_t i = 0; i < rows.size() && i < 25; ++i)
            std::printf("  %8.1f ms  %s\n", rows[i].first, rows[i].second.c_str());
    }

private:
    bool profiling_ = false;
    int depth_ = 0;
    int maxDepth_ = 0;
    std::map<std::string, std::pair<double, int>> times_;
    QElapsedTimer clock_;
    std::vector<double> busy_;
    std::FILE* timeline_ = nullptr; // ECRPOLL_BENCH_TIMELINE: each outermost dispatch, start and length in ms
};

// The offscreen platform's notes and the debugger output would drown the results.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type >= QtCriticalMsg)
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv) {
    int ports = TfmComCtrl::kMaxSessions;
    bool childSims = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--child-sims")
            childSims = true;
        else
            ports = std::clamp(std::atoi(argv[i]), 1, TfmComCtrl::kMaxSessions);
    }
    RaiseOpenFileLimit(4096);
    // As the program does at its start, before the application's threads.
    ReserveLineDescriptors(TfmComCtrl::kMaxSessions);
    std::string tmpl = (fs::temp_directory_path() / "ecrpoll-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path base = tmpl;
    bench::PointFoldersInto(base);
    int result = 0;
    {
        TProfilingApplication app(argc, argv);
        const bool profile = std::getenv("ECRPOLL_BENCH_PROFILE") != nullptr;
        qInstallMessageHandler(QuietMessages);
        std::ofstream(EngineConfigPath()) << "[SYSTEM]\nDLLPath=" << TBLSCN_DIR << "\n";
        Session().AddStandardAlias(GetDataAlias(), base / "tables");
        RegisterMachineUnit();
        RegisterSharpAllPolls();
        test::RegisterSharpLinkTestModel();
        RegisterPollingLibrary();
        RegisterHistoryUnit();
        RegisterPollingForms();
        RegisterFrameworkForms(); // as the program: a poll's store shows its wait message
        TdmCommSharp::NestedReceive = false;
        ClearSharpRegisterNames();

        const std::vector<std::string> image =
            sim::ImageBlocks(sim::HeaderBlock(0x51, 1, 3, 1, 2, {1, 9}), kRecords, 11, 2);
        std::vector<std::unique_ptr<sim::SharpSim>> sims;
        std::vector<std::unique_ptr<ChildSims>> children;
        std::vector<std::string> childPaths;
        // ECRPOLL_BENCH_TRACE=1 prints each simulator's wire events with the time since the start.
        const bool trace = std::getenv("ECRPOLL_BENCH_TRACE") != nullptr;
        QElapsedTimer clock;
        clock.start();
        if (childSims) {
            std::ofstream(base / "daily.txt") << BlockLines(image);
            // ECRPOLL_BENCH_SIMS_A_PROCESS=K: K simulators in each child process (default 16).
            const char* perProcess = std::getenv("ECRPOLL_BENCH_SIMS_A_PROCESS");
            const int k = std::clamp(perProcess ? std::atoi(perProcess) : 16, 1, ports);
            for (int com = 1; com <= ports; com += k)
                children.push_back(std::make_unique<ChildSims>(base / "daily.txt", base / "sims", com,
                                                               std::min(k, ports - com + 1)));
            for (auto& child : children) {
                const std::vector<std::string> paths = child->SlavePaths();
                if (paths.empty()) {
                    std::printf("ecrsim for COM %zu gave no lines\n", childPaths.size() + 1);
                    return 1;
                }
                childPaths.insert(childPaths.end(), paths.begin(), paths.end());
            }
        }
        for (int com = 1; com <= ports; ++com) {
            if (childSims) {
                TComPort::SetComDevice(com, childPaths[std::size_t(com - 1)]);
            } else {
                sims.push_back(std::make_unique<sim::SharpSim>(1));
                sims.back()->setImage("51", "*", image);
                TComPort::SetComDevice(com, sims.back()->slavePath());
                if (trace)
                    sims.back()->setTrace([com, &clock](const std::string& line) {
                        std::printf("%8.1f COM%-3d %s\n", static_cast<double>(clock.nsecsElapsed()) / 1e6,
                                    com, line.c_str());
                    });
            }
            StoreMachine(com);
        }

        auto ctrl = std::make_unique<TfmComCtrl>();
        ctrl->InstallStartSessionHook();
        auto idle = [&] { return ctrl->Count() == 0 && History().GetPendingList().empty(); };
        std::vector<int> results;
        constexpr int kCapMs = 600000;

        // One port alone, three times.
        std::vector<double> singleMs, singleCpuMs;
        const TCpuTicks singleTicks0 = CpuTicks();
        for (int run = 0; run < 3; ++run) {
            Queue(1, results);
            QElapsedTimer t;
            t.start();
            const double cpu0 = CpuMs();
            History().StartNextEvent(PortName(1));
            const bool ended = RunLoopUntil(idle, kCapMs);
            singleMs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            singleCpuMs.push_back(CpuMs() - cpu0);
            if (!ended) {
                std::printf("one-port run %d did not end\n", run + 1);
                result = 1;
            }
        }
        const double singleSteal = StealPercent(singleTicks0, CpuTicks());
        const int singleLogRows = CommLogRows();
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        const double oneMs = median(singleMs);
        const double oneCpuMs = median(singleCpuMs);

        // Every port at once, in rounds of two runs: first with each slot's window built for
        // its session, then with the slots' windows reused (the program's later runs).
        // ECRPOLL_BENCH_RUN=N puts the N-th many-port run under the profile and perf's control (1, the
        // default: the first with the windows built; 2: the first with them reused; up to 6).
        const int profiledRun = std::getenv("ECRPOLL_BENCH_RUN")
                                    ? std::clamp(std::atoi(std::getenv("ECRPOLL_BENCH_RUN")), 1, 6)
                                    : 1;
        struct ManyRun {
            double totalMs = 0, startsMs = 0, cpuMs = 0, mainCpuMs = 0, stealPercent = 0;
            int peak = 0;
        };
        auto manyPortRun = [&](int run) {
            ManyRun r;
            const bool watched = run == profiledRun;
            // Under callgrind this run's counts go to a dump of their own.
            if (watched)
                CALLGRIND_ZERO_STATS;
            if (watched && profile)
                app.Start();
            for (int com = 1; com <= ports; ++com)
                Queue(com, results);
            if (watched)
                PerfControl("enable");
            const TCpuTicks ticks0 = CpuTicks();
            QElapsedTimer t;
            t.start();
            const double cpu0 = CpuMs();
            const double mainCpu0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
            for (int com = 1; com <= ports; ++com)
                History().StartNextEvent(PortName(com));
            r.startsMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
            r.peak = ctrl->Count();
            // Progress every 10 s, so that a run that stalls or dies still shows how far it came.
            const std::size_t before = results.size();
            QTimer progress;
            QObject::connect(&progress, &QTimer::timeout, [&] {
                std::printf("  %5.0f s: %zu of %d events finished, %d sessions open\n",
                            static_cast<double>(t.elapsed()) / 1e3, results.size() - before, ports,
                            ctrl->Count());
                std::fflush(stdout);
            });
            progress.start(10000);
            const bool ended = RunLoopUntil(idle, kCapMs);
            r.totalMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
            progress.stop();
            if (watched)
                PerfControl("disable");
            r.cpuMs = CpuMs() - cpu0;
            r.mainCpuMs = CpuMs(CLOCK_THREAD_CPUTIME_ID) - mainCpu0;
            r.stealPercent = StealPercent(ticks0, CpuTicks());
            if (watched)
                CALLGRIND_DUMP_STATS_AT("many-port run");
            if (watched && profile)
                app.Report(r.totalMs);
            if (!ended) {
                std::printf("the %d-port run %d did not end within %d s\n", ports, run, kCapMs / 1000);
                result = 1;
            }
            return r;
        };
        // Three rounds, each a run with every slot's window built for its session (a new
        // session owner, as at the program's start) and one with the slots' windows reused.
        constexpr int kRounds = 3;
        std::vector<ManyRun> built, reused;
        std::vector<int> logRows;
        int logRowsBefore = singleLogRows;
        for (int round = 0; round < kRounds; ++round) {
            ctrl.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ctrl = std::make_unique<TfmComCtrl>();
            ctrl->InstallStartSessionHook();
            for (std::vector<ManyRun>* kind : {&built, &reused}) {
                kind->push_back(manyPortRun(2 * round + (kind == &built ? 1 : 2)));
                const int rowsNow = CommLogRows();
                logRows.push_back(rowsNow - logRowsBefore);
                logRowsBefore = rowsNow;
            }
        }

        const Counts c = HistoryCounts();
        const auto [rows, polls] = ReportRows();
        const int events = 2 * kRounds * ports + 3;
        const int good = static_cast<int>(std::count(results.begin(), results.end(), HisCallbackSuccess));

        std::printf("one port alone: %.0f ms (median of %.0f, %.0f, %.0f ms; the host's steal %.0f%% of the "
                    "CPUs' time)\n",
                    oneMs, singleMs[0], singleMs[1], singleMs[2], singleSteal);
        std::printf(
            "  CPU of this process during one poll: %.0f ms (median); one thread can run at most %.0f such "
            "polls in the one-port time\n",
            oneCpuMs, oneMs / std::max(oneCpuMs, 0.001));
        for (const auto& [name, runs] :
             {std::pair<const char*, const std::vector<ManyRun>&>{"windows built", built},
              std::pair<const char*, const std::vector<ManyRun>&>{"windows reused", reused}}) {
            std::vector<double> totals, threads, steals;
            for (std::size_t i = 0; i < runs.size(); ++i) {
                const ManyRun& r = runs[i];
                totals.push_back(r.totalMs);
                threads.push_back(r.mainCpuMs);
                steals.push_back(r.stealPercent);
                std::printf("%d ports at once, %s, round %zu: %.0f ms total (%d sessions open after the "
                            "starts, which "
                            "took %.0f ms), ratio %.1f\n",
                            ports, name, i + 1, r.totalMs, r.peak, r.startsMs, ports * oneMs / r.totalMs);
                std::printf(
                    "  CPU of this process: %.0f ms (%.1f ms a poll); of it the program's own thread: %.0f "
                    "ms (%.1f ms a poll, %.0f%% of the run); the host's steal: %.0f%% of the CPUs' time\n",
                    r.cpuMs, r.cpuMs / ports, r.mainCpuMs, r.mainCpuMs / ports,
                    100.0 * r.mainCpuMs / r.totalMs, r.stealPercent);
            }
            const double total = median(totals);
            const double ratio = ports * oneMs / total;
            std::printf("%d ports at once, %s, median of %zu: %.0f ms total, the program's thread %.1f ms a "
                        "poll, the host's steal %.0f%%\n",
                        ports, name, runs.size(), total, median(threads) / ports, median(steals));
            std::printf("  throughput ratio %d x %.0f / %.0f = %.1f (goal: at least 100: %s)\n", ports, oneMs,
                        total, ratio, ratio >= 100 ? "met" : "NOT met");
        }
        std::printf("events finished: %d of %d, Successful (8): %d; callbacks reporting success: %d\n",
                    c.finished, events, c.successful, good);
        std::printf("report rows stored: %d from %d polls (expected %d from %d)\n", rows, polls,
                    events * kRecordsPerPoll, events);
        std::printf("CommLog.DB rows \"Successful\" of the %zu %d-port runs:", logRows.size(), ports);
        for (int n : logRows)
            std::printf(" %d", n);
        std::printf(" (expected %d each; %d more from the one-port runs)\n", ports, singleLogRows);
        const bool everyLogRow =
            std::all_of(logRows.begin(), logRows.end(), [&](int n) { return n == ports; });
        if (c.successful != events || good != events || rows != events * kRecordsPerPoll || polls != events ||
            !everyLogRow)
            result = 1;

        ctrl.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        sims.clear();
        children.clear();
        DoneHistory();
        FreeAllPolls();
        DoneMachineUnit();
        CloseProgDatabase();
        CloseObjectDatabase();
        UnloadTableScanDll();
    }
    if (!std::getenv("ECRPOLL_KEEP_TEST_FILES")) {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    return result;
}
