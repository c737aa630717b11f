// The command line: the input split at NUL bytes into arguments.
#include "FuzzSupport.h"
#include "app/LaunchOptions.h"

// Parses arguments cut from the input and requires a refusal to give a one-line reason.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Starts with one empty argument: no input gives one, and a trailing NUL adds an empty last
    // one.
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    LaunchOptions options;
    std::string error;
    if (!LaunchOptions::parse(args, options, error)) {
        fuzz::require(!error.empty() && error.find('\n') == std::string::npos, "one line says why");
    }
    return 0;
}
