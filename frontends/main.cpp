#include <cstdio>
#include <cstring>

#include "frontends/headless/run_headless.h"

int main(int argc, char** argv) {
    for (int k = 1; k < argc; ++k)
        if (std::strcmp(argv[k], "--headless") == 0) return kesh::runHeadless(argc, argv);
    std::fprintf(stderr, "kesh: run with --headless --keys SCRIPT (see README.md)\n");
    return 2;
}
