/*
 * Limits the fill; NaN is tested first because std::clamp would return it.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

}  // namespace eng
