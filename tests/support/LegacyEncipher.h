#pragma once
// The save's older enciphered form (AES-256-ECB, PKCS#7, Base64), made from a
// plain text: the game only reads it, its tests and fuzz target write it.
#include <openssl/evp.h>

#include <string>
#include <string_view>
#include <vector>

namespace reef::test {

inline std::string LegacyEncipher(std::string_view plain, std::string_view key) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::vector<unsigned char> out(plain.size() + 32);
    int n = 0;
    int tail = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                       nullptr);
    EVP_EncryptUpdate(ctx, out.data(), &n, reinterpret_cast<const unsigned char*>(plain.data()),
                      static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    std::string b64((static_cast<size_t>(n + tail) + 2) / 3 * 4 + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), out.data(), n + tail);
    b64.resize(static_cast<size_t>(length));
    return b64;
}

}  // namespace reef::test
