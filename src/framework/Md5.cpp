/*
 * Runs each MD5 digest in an OpenSSL context kept in the caller's state and formats the result as
 * text. A context that could not be started is stored as null, which md5_append skips and
 * md5_finish answers with sixteen zero bytes.
 */
#include "framework/Md5.h"

#include "engine/base/Log.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

EVP_MD_CTX* contextOf(md5_state_t* pms) {
    return static_cast<EVP_MD_CTX*>(pms->context);
}

} // namespace

extern "C" void md5_init(md5_state_t* pms) {
    assert(pms && "md5_init needs a state");
    if (!pms) {
        return;
    }
    // Whatever the state held before is not read: a state is commonly declared uninitialised.
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (context && EVP_DigestInit_ex(context, EVP_md5(), nullptr) != 1) {
        EVP_MD_CTX_free(context);
        context = nullptr;
    }
    if (!context) {
        engine::Log::error("md5: OpenSSL could not start an MD5 digest");
    }
    pms->context = context;
}

extern "C" void md5_append(md5_state_t* pms, const md5_byte_t* data, int nbytes) {
    assert(pms && nbytes >= 0 && (data || nbytes == 0) && "md5_append needs a state and bytes");
    // With asserts compiled out, misuse is ignored here; a count of zero is a valid call that adds
    // nothing.
    if (!pms || !pms->context || nbytes <= 0 || !data) {
        return;
    }
    if (EVP_DigestUpdate(contextOf(pms), data, static_cast<std::size_t>(nbytes)) != 1) {
        engine::Log::error("md5: OpenSSL could not digest %d bytes", nbytes);
    }
}

extern "C" void md5_finish(md5_state_t* pms, md5_byte_t digest[16]) {
    assert(pms && digest && "md5_finish needs a state and a digest buffer");
    if (!digest) {
        return;
    }
    // Zeroed first, so the caller reads defined bytes even when there is no context to finish.
    std::memset(digest, 0, 16);
    if (!pms || !pms->context) {
        return;
    }
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(contextOf(pms), digest, &size) != 1 || size != 16) {
        engine::Log::error("md5: OpenSSL could not finish the digest");
        std::memset(digest, 0, 16);
    }
    EVP_MD_CTX_free(contextOf(pms));
    // Null marks the state as finished: a later md5_append does nothing, and a second md5_finish
    // does not free the context again.
    pms->context = nullptr;
}

namespace zanfir {

std::string md5Hex(std::string_view bytes) {
    md5_state_t state{};
    md5_init(&state);
    const auto* data = reinterpret_cast<const md5_byte_t*>(bytes.data());
    for (std::size_t done = 0; done < bytes.size();) {
        // md5_append takes an int count, so long input goes in pieces. With a 32-bit int,
        // 5000000000 bytes become two pieces of 2147483647 and one of 705032706.
        const std::size_t piece = std::min<std::size_t>(bytes.size() - done, INT_MAX);
        md5_append(&state, data + done, static_cast<int>(piece));
        done += piece;
    }
    md5_byte_t digest[16];
    md5_finish(&state, digest);
    char hex[33];
    for (int i = 0; i < 16; ++i) {
        // Each call writes two digits and a terminator that the next call overwrites; the last
        // one, at offset 30, puts its terminator in hex[32], the final element.
        std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    }
    return std::string(hex, 32);
}

} // namespace zanfir
