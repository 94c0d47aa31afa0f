#pragma once
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace eng {

class Engine;
class Log;

// Whether an address may be handed on: http or https, a plain host name (optionally a port), and
// only printable ASCII that a URL may carry unescaped. Anything else could be read by the system's
// opener as a file, a command-line switch or another program's address.
bool isWebAddress(std::string_view address);

// Opens web addresses in the browser. Every implementation refuses what isWebAddress refuses.
class UrlOpener {
public:
    static constexpr size_t kMaxAddressLength = 2048;

    virtual ~UrlOpener() = default;
    // True when the address was handed on; a refused one is logged and not opened.
    bool OpenURL(const std::string& address, Log& log);

protected:
    virtual bool launch(const std::string& address, Log& log) = 0;
};

// Writes the addresses down instead of opening them: tests, and runs without a window.
class RecordingUrlOpener : public UrlOpener {
public:
    const std::vector<std::string>& opened() const { return opened_; }

protected:
    bool launch(const std::string& address, Log& log) override;

private:
    std::vector<std::string> opened_;
};

// The desktop's browser: runs xdg-open with the address as its one argument, without a shell.
class DesktopUrlOpener : public UrlOpener {
public:
    ~DesktopUrlOpener() override;

protected:
    bool launch(const std::string& address, Log& log) override;

private:
    void reap();
    std::vector<pid_t> children_;
};

// The opener of this run; a recording one when none is installed.
UrlOpener& urlOpener(Engine& engine);

}  // namespace eng
