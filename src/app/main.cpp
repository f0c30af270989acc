// zavro: the game. Without arguments it runs the headless demo.
#include <cstring>
#include <iostream>
#include <memory>

#include "app/HeadlessDemo.h"
#include "host/desktop/DesktopHost.h"

namespace {

void printUsage(std::ostream& out) {
    out << "usage: zavro [demo]\n"
           "  demo   run the headless engine demo for 3 virtual seconds (the default)\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Help is tested first, so "zavro -h x y" still prints to standard output and returns 0.
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        printUsage(std::cout);
        return 0;
    }
    // No argument or exactly "demo" passes; "zavro demo x" has argc 3 and returns 2.
    if (argc > 2 || (argc == 2 && std::strcmp(argv[1], "demo") != 0)) {
        printUsage(std::cerr);
        return 2;
    }
    // The host goes in before the demo starts.
    zavro::installHost(std::make_unique<zavro::DesktopHost>());
    zavro::runHeadlessDemo(std::cout);
    return 0;
}
