#pragma once
#include "platform/backend/web/WebPage.h"
#include "platform/engine/Log.h"
#include "platform/services/UrlOpener.h"

namespace eng {

// The browser opens the maker's and the store's pages in a new tab; only web addresses get here.
class WebUrlOpener : public UrlOpener {
protected:
    bool launch(const std::string& address, Log& log) override {
        web::openAddress(address);
        log.info("open address: " + address);
        return true;
    }
};

}  // namespace eng
