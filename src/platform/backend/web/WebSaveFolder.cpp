#include "platform/backend/web/WebSaveFolder.h"

#include <sys/stat.h>

#include "platform/backend/web/WebPage.h"

namespace eng {

bool WebSaveFolder::changed() {
    std::string now;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        now += it->path().filename().string() + '\t' + std::to_string(st.st_size) + '\t' +
               std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec) + '\n';
    }
    const bool differs = !looked_ || now != last_;
    looked_ = true;
    last_ = std::move(now);
    return differs;
}

void WebSaveFolder::afterFrame() {
    if (changed()) web::syncStorage();
}

}  // namespace eng
