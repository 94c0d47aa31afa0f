#pragma once

namespace game {

// Puts every class-wide field back to its value at app launch: what a fresh run of the app sees.
// The app never needs it (a run starts with these values); tests use it to stand for a restart.
void resetClassWideFields();

}  // namespace game
