/*
 * Notices writes by turning the folder's listing into one string and comparing it with the
 * previous look's, asking for a sync when they differ.
 */
#include "platform/backend/web/WebSaveFolder.h"

#include <sys/stat.h>

#include "platform/backend/web/WebPage.h"

namespace eng {

bool WebSaveFolder::changed(uint64_t saves) {
    std::string now;
    std::error_code ec;
    // A missing folder or failed step ends the walk without throwing.
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        now += it->path().filename().string() + '\t' + std::to_string(st.st_size) + '\t' +
               std::to_string(st.st_mtim.tv_sec) + '\n';
    }
    const bool differs = !looked_ || now != last_ || saves != saves_;
    looked_ = true;
    last_ = std::move(now);
    saves_ = saves;
    return differs;
}

void WebSaveFolder::afterFrame(uint64_t saves) {
    if (changed(saves)) web::syncStorage();
}

}  // namespace eng
