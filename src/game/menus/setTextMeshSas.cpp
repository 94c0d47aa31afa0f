#include "game/menus/setTextMeshSas.h"

#include <cstddef>

#include "platform/ui/TextMesh.h"

namespace game {

namespace {
// Characters, not bytes: a multi-byte letter counts once.
int characters(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

void setTextMeshSas::Start() {
    if (textMesh) engine().log().debug(std::to_string(textMesh->bounds().size().x * 0.5f));
}

void setTextMeshSas::setPos() {
    if (textMesh) textMesh->text = ResolveTextSize(text, kLineLength);
}

// The first line carries a leading space that is dropped at the end, so it holds one visible
// character less than the later lines.
std::string setTextMeshSas::ResolveTextSize(const std::string& input, int lineLength) {
    std::string result;
    std::string line;
    size_t start = 0;
    while (true) {
        const size_t space = input.find(' ', start);
        const std::string word = input.substr(start, space == std::string::npos ? std::string::npos : space - start);
        const std::string candidate = line + " " + word;
        if (characters(candidate) > lineLength) {
            result += line + "\n";
            line = word;
        } else {
            line = candidate;
        }
        if (space == std::string::npos) break;
        start = space + 1;
    }
    const std::string joined = result + line;
    return joined.substr(1);
}

}  // namespace game
