// bikerace: command line, choice of backend, the main loop.
#include <csignal>
#include <filesystem>
#include <memory>

#include "app/Options.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto code = app::parseOptions(argc, argv, options)) return *code;
    return app::run(options);
}
