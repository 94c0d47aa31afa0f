/*
 * Checks an address with isWebAddress() before any opener acts on it: OpenURL() is the public way
 * in, and launch() either records the address or starts xdg-open. The desktop opener remembers the
 * process ids of what it started and collects finished ones, without waiting, at the next launch
 * and on destruction.
 */
#include "platform/services/UrlOpener.h"

#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/engine/Engine.h"

extern char** environ;

namespace eng {

namespace {

// Only `s` is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Printable ASCII a URL may carry as it is; spaces, quotes, angle brackets, backslashes and the
// like must arrive percent-encoded.
bool urlChar(char c) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned, they fail the second.
    if (c <= 0x20 || c >= 0x7f) return false;
    return std::strchr("\"<>\\^`{|}", c) == nullptr;
}

// Printable for a log line, and not endless.
std::string shown(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 120)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    return s.size() > 120 ? out + "..." : out;
}

}  // namespace

bool isWebAddress(std::string_view address) {
    if (address.size() > UrlOpener::kMaxAddressLength) return false;
    size_t rest;
    if (startsWithNoCase(address, "https://")) rest = 8;
    else if (startsWithNoCase(address, "http://")) rest = 7;
    else return false;
    for (char c : address)
        if (!urlChar(c)) return false;

    const std::string_view authority = address.substr(rest, address.find_first_of("/?#", rest) - rest);
    const size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    // This also refuses '@' and '[', so addresses with a user name or a bracketed IPv6 host do not
    // pass.
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    if (colon != std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        // A colon must be followed by one to five digits; "example.com:" is refused.
        if (port.empty() || port.size() > 5) return false;
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool UrlOpener::OpenURL(const std::string& address, Log& log) {
    if (!isWebAddress(address)) {
        log.warn("open address refused (only http and https web addresses are opened): \"" + shown(address) + "\"");
        return false;
    }
    return launch(address, log);
}

bool RecordingUrlOpener::launch(const std::string& address, Log& log) {
    opened_.push_back(address);
    log.info("open address: " + address);
    return true;
}

DesktopUrlOpener::~DesktopUrlOpener() { reap(); }

void DesktopUrlOpener::reap() {
    // waitpid gives 0 while the child still runs, which keeps it in the list. Its pid (now
    // collected) or -1 (nothing to collect) drops it.
    std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool DesktopUrlOpener::launch(const std::string& address, Log& log) {
#ifdef __EMSCRIPTEN__
    // A page has no programs to start; its own opener takes the addresses.
    log.error("open address: no desktop browser in a page: " + address);
    return false;
#else
    // Collects finished children first, so they do not pile up as zombies over a long run.
    reap();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The browser's chatter stays out of the game's terminal.
    for (int fd = 0; fd <= 2; ++fd)
        posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    // argv needs writable character pointers, so both texts are local strings that live until the
    // spawn call returns.
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, not errno. Zero means a process was created, not that
    // a page opened; the child's exit status is never looked at.
    const int err = posix_spawnp(&pid, "xdg-open", &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (err != 0) {
        log.error(std::string("open address: cannot run xdg-open: ") + std::strerror(err));
        return false;
    }
    children_.push_back(pid);
    log.info("open address: " + address);
    return true;
#endif
}

UrlOpener& urlOpener(Engine& engine) {
    if (auto* o = engine.service<UrlOpener>()) return *o;
    return engine.addService<UrlOpener>(std::make_unique<RecordingUrlOpener>());
}

}  // namespace eng
