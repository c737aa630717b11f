#pragma once
// MD5 digests (RFC 1321) through OpenSSL, behind the three C-callable routines the rest of the
// code uses: md5_init, md5_append over any number of pieces, md5_finish into 16 bytes. md5Hex
// renders a digest as 32 lowercase hexadecimal digits.
//
// A state holds an OpenSSL digest context from md5_init until md5_finish releases it: pair every
// md5_init with one md5_finish (an unfinished state leaks its context), and do not copy a live
// state. md5_init ignores what the state held, so it may be declared uninitialised.

#include <string>
#include <string_view>

typedef unsigned char md5_byte_t;

typedef struct md5_state_s {
    void* context; // the OpenSSL digest context; null outside md5_init .. md5_finish
} md5_state_t;

extern "C" {
void md5_init(md5_state_t* pms);
void md5_append(md5_state_t* pms, const md5_byte_t* data, int nbytes);
void md5_finish(md5_state_t* pms, md5_byte_t digest[16]);
}

namespace zanfir {

// The digest of `bytes` as 32 lowercase hexadecimal digits, two per byte in digest order.
std::string md5Hex(std::string_view bytes);

} // namespace zanfir
