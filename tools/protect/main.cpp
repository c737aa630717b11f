// tuk-protect: enciphers a plain file into protected text, or deciphers one back, with the same
// code and key the game uses. The build runs it over the plain JSON sources of the assets.

#include "host/AssetKey.h"
#include "host/Security.h"

#include <openssl/crypto.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// These values are the exit statuses promised at the end of the usage text; change them together.
constexpr int kOk = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;

const char* usage() {
    return "usage: tuk-protect [--key-file FILE] encrypt|decrypt IN OUT\n"
           "\n"
           "  encrypt IN OUT     write the protected form of file IN to OUT\n"
           "  decrypt IN OUT     write the plain text of protected file IN to OUT\n"
           "  --key-file FILE    take the 32-character key from FILE (one trailing newline is\n"
           "                     ignored) instead of the key this build was configured with\n"
           "  --help             show this text\n"
           "\n"
           "The key is never taken as a command-line argument: process lists show those.\n"
           "Exit status: 0 done, 1 failed (unreadable input, bad key file, failed decrypt),\n"
           "2 usage error.\n";
}

bool readFile(const std::string& path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    // An empty file sets the fail bit on buffer, not on in, so it counts as read and gives an
    // empty string. On failure contents is left as it was.
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        return false;
    }
    contents = std::move(buffer).str();
    return true;
}

bool writeFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // Closing flushes what is still buffered, so the state tested afterwards covers opening,
    // writing and the final flush. A full disk may show only at this point.
    out.close();
    return static_cast<bool>(out);
}

// Clears a key held in a string when it goes out of scope.
struct KeyText {
    std::string text;
    // OPENSSL_cleanse() is used because a plain memset() on memory about to be freed may be
    // optimised away.
    ~KeyText() { OPENSSL_cleanse(text.data(), text.size()); }
};

} // namespace

// Works in a fixed order: arguments, key, input, conversion, output. OUT is opened only after the
// conversion has succeeded, so a wrong key does not truncate an existing file.
int main(int argc, char** argv) {
    std::vector<std::string> positional;
    std::string keyFile;
    bool haveKeyFile = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage(), stdout);
            return kOk;
        }
        if (arg == "--key-file") {
            if (i + 1 >= argc || haveKeyFile) {
                std::fprintf(stderr, "tuk-protect: --key-file takes one file, once\n%s", usage());
                return kUsage;
            }
            // Steps over the file name, so it is not parsed as an argument of its own, even when
            // it begins with a dash.
            keyFile = argv[++i];
            haveKeyFile = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "tuk-protect: unknown option '%s'\n%s", arg.c_str(), usage());
            return kUsage;
        } else {
            // A lone "-" also ends up here, as an ordinary file name. Options may stand before,
            // between or after these.
            positional.push_back(arg);
        }
    }
    // The count is tested first, so positional[0] is read only when it exists.
    if (positional.size() != 3 || (positional[0] != "encrypt" && positional[0] != "decrypt")) {
        std::fputs(usage(), stderr);
        return kUsage;
    }
    const bool encrypt = positional[0] == "encrypt";
    const std::string& inPath = positional[1];
    const std::string& outPath = positional[2];

    // Declared outside the branches so that a key from either source is cleared on every return
    // from here on.
    KeyText key;
    if (haveKeyFile) {
        if (!readFile(keyFile, key.text)) {
            std::fprintf(stderr, "tuk-protect: cannot read key file '%s'\n", keyFile.c_str());
            return kFailure;
        }
        // Takes off one line end, LF or CRLF: 32 characters followed by CRLF are 34 bytes and
        // become 32. A second newline stays and fails the length test.
        if (!key.text.empty() && key.text.back() == '\n') {
            key.text.pop_back();
            if (!key.text.empty() && key.text.back() == '\r') {
                key.text.pop_back();
            }
        }
        if (key.text.size() != host::Security::kKeyBytes) {
            std::fprintf(stderr, "tuk-protect: key file '%s' must hold exactly %zu characters\n",
                         keyFile.c_str(), host::Security::kKeyBytes);
            return kFailure;
        }
    } else {
        key.text = host::assetKey();
    }

    std::string input;
    if (!readFile(inPath, input)) {
        std::fprintf(stderr, "tuk-protect: cannot read '%s'\n", inPath.c_str());
        return kFailure;
    }
    std::string output;
    if (encrypt) {
        output = host::Security::encryptAES256(input, key.text);
        // Enciphering reports failure through an empty result, while decrypt() answers with a
        // bool, so an empty plain text is not taken for an error here.
        if (output.empty()) {
            std::fprintf(stderr, "tuk-protect: could not encipher '%s'\n", inPath.c_str());
            return kFailure;
        }
    } else if (!host::Security::decrypt(input, key.text, output)) {
        std::fprintf(stderr, "tuk-protect: '%s' does not decipher under this key\n", inPath.c_str());
        return kFailure;
    }
    if (!writeFile(outPath, output)) {
        std::fprintf(stderr, "tuk-protect: cannot write '%s'\n", outPath.c_str());
        return kFailure;
    }
    return kOk;
}
