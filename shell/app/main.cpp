// ecrpoll: polls Sharp cash registers.
#include "shell/app/MainProgram.h"

int main(int argc, char** argv) {
    return ecr::RunPollingProgram(argc, argv);
}
