// bikerace: command line, choice of backend, the main loop.
#include "app/Options.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto code = app::parseOptions(argc, argv, options)) return *code;
    app::Run run(options);
    return app::runToEnd(run);
}
