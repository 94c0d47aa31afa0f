#include "game/ads/InitializeAds.h"

namespace game {

void InitializeAds::Awake() { engine().time().setTimeScale(1.0f); }

// Ad start-up goes here: both networks are initialised through the ad facade and the standard
// banner is asked for. The facade is not in this build yet, so the boot scene only opens the menu.
void InitializeAds::Start() {}

void InitializeAds::LoadMainMenu() { engine().scenes().LoadScene(kMainMenuScene); }

}  // namespace game
