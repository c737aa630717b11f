// Protected text: base64 decoding is canonical, deciphering anything never crashes, and
// enciphering round-trips.
#include "FuzzSupport.h"
#include "host/Base64.h"
#include "host/Security.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)fuzz::dataDir();
    static const std::string kKey = "fuzz-asset-key-0123456789abcdefg";
    const std::string input = fuzz::text(data, size);
    std::string bytes;
    // Refused input is fine. Accepted input must encode back to the same characters, so two
    // spellings of the same bytes cannot both be accepted.
    if (host::Base64::decode(input, bytes)) {
        fuzz::require(host::Base64::encode(bytes) == input, "accepted base64 is canonical");
    }
    fuzz::require(host::Base64::decode(host::Base64::encode(input), bytes) && bytes == input,
                  "base64 round-trips");
    // The input is tried under the fixed key and then as its own key, which also covers keys of
    // unusual length; both results are ignored.
    std::string plain;
    (void)host::Security::decrypt(input, kKey, plain);
    (void)host::Security::decrypt(input, input, plain);
    const std::string cipher = host::Security::encryptAES256(input, kKey);
    fuzz::require(host::Security::decrypt(cipher, kKey, plain) && plain == input, "enciphering round-trips");
    return 0;
}
