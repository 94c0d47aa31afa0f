#pragma once
#include "app/Options.h"

namespace app {

// Sets up the engine and its services for the chosen backend, runs the frames, saves on the way out.
int run(const Options& options);

}  // namespace app
