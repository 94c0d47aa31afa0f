/*
 * Enabling schedules Close and disabling cancels it, so a reopened notice gets its full delay.
 */
#include "game/menus/HideAfterDelay.h"

namespace game {

void HideAfterDelay::OnEnable() { Invoke(&HideAfterDelay::Close, delay); }

void HideAfterDelay::OnDisable() { CancelInvoke(&HideAfterDelay::Close); }

void HideAfterDelay::Close() { gameObject().SetActive(false); }

}  // namespace game
