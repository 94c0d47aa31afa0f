/*
 * Requests a storage write only when the folder or save count has changed.
 */
#include "platform/backend/web/WebSaveFolder.h"

#include "platform/backend/web/WebPage.h"

namespace eng {

void WebSaveFolder::afterFrame(uint64_t saves) {
    if (changed(saves)) web::syncStorage();
}

}  // namespace eng
