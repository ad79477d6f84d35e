// ecrsim: a Sharp register on a pseudo-terminal, for trying the link by hand.
//
//   ecrsim [--machine N] [--status A,B] [--fat FILE] [--no-header] [--modem] [--quiet]
//          [--count K] [CODE[:RANGE]=FILE ...]
//
// With --modem the register sits behind a modem: AT commands until "ATD..." connects.
// Prints the slave path to open as the serial port, then a line for everything on the wire
// (with --quiet, the path alone). With --count K, K such registers in the one process, each
// on a pseudo-terminal of its own: their K slave paths, a line each, then the wire lines,
// each after its register's number and a colon.
// Each FILE holds one register block a line (the characters after the sequence digit);
// empty lines and lines starting with "#" are skipped. Without ":RANGE" the image serves
// any range.
#include "tests/sim/SharpSim.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ReadBlocks(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<std::string> blocks;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        blocks.push_back(line);
    }
    return blocks;
}

int Usage() {
    std::cerr << "usage: ecrsim [--machine N] [--status A,B] [--fat FILE] [--no-header] "
                 "[--modem] [--quiet] [--count K] [CODE[:RANGE]=FILE ...]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        long machine = 1;
        int a = 0, b = 0;
        std::string fat;
        bool header = true;
        bool modem = false;
        bool quiet = false;
        long count = 1;
        std::vector<std::string> images;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--machine" && i + 1 < argc)
                machine = std::strtol(argv[++i], nullptr, 10);
            else if (arg == "--status" && i + 1 < argc && std::sscanf(argv[++i], "%d,%d", &a, &b) == 2)
                continue;
            else if (arg == "--fat" && i + 1 < argc)
                fat = argv[++i];
            else if (arg == "--no-header")
                header = false;
            else if (arg == "--modem")
                modem = true;
            else if (arg == "--quiet")
                quiet = true;
            else if (arg == "--count" && i + 1 < argc && (count = std::strtol(argv[++i], nullptr, 10)) >= 1)
                continue;
            else if (arg.find('=') != std::string::npos && arg[0] != '-')
                images.push_back(arg);
            else
                return Usage();
        }

        // The files are read once, whatever the number of registers.
        struct TImage {
            std::string key, range;
            std::vector<std::string> blocks;
        };
        std::vector<TImage> loaded;
        for (const std::string& spec : images) {
            const std::size_t eq = spec.find('=');
            std::string key = spec.substr(0, eq);
            const std::size_t colon = key.find(':');
            const std::string range = colon == std::string::npos ? "*" : key.substr(colon + 1);
            loaded.push_back({key.substr(0, colon), range, ReadBlocks(spec.substr(eq + 1))});
        }
        const std::vector<std::string> allocation =
            fat.empty() ? std::vector<std::string>{} : ReadBlocks(fat);

        std::vector<std::unique_ptr<ecr::sim::SharpSim>> sims;
        for (long n = 1; n <= count; ++n) {
            auto sim = std::make_unique<ecr::sim::SharpSim>(machine);
            sim->setStatus(a, b);
            sim->setExpectHeader(header);
            sim->setModem(modem);
            sim->setConnectDelay(modem ? 500 : 0);
            if (!fat.empty())
                sim->setFileAllocation(allocation);
            for (const TImage& image : loaded)
                sim->setImage(image.key, image.range, image.blocks);
            if (!quiet)
                sim->setTrace([n, count](const std::string& line) {
                    if (count > 1)
                        std::cout << n << ": ";
                    std::cout << line << std::endl;
                });
            sims.push_back(std::move(sim));
        }
        for (const auto& sim : sims)
            std::cout << sim->slavePath() << "\n";
        std::cout << std::flush;
        return app.exec();
    } catch (const std::exception& e) {
        std::cerr << "ecrsim: " << e.what() << "\n";
        return 1;
    }
}
