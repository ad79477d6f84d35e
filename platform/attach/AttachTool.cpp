// ecrattach <program> <block name> <text>: appends a named data block to a
// program file (a pre-release build gets "PreReleaseData" holding "PRERELEASE").
#include "platform/attach/AttachedData.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: ecrattach <program> <block name> <text>\n");
        return 2;
    }
    try {
        ecr::AppendAttachedBlock(argv[1], argv[2], std::string(argv[3]) + "\r\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
