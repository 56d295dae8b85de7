/*
 * Turns Base64 text holding AES-256-ECB data back into plain text through OpenSSL. The key length,
 * the Base64 form and the block size are checked before any decryption starts. A failure returns
 * false with the reason in `error` and leaves `plain` untouched, as it is assigned only after the
 * last step.
 */
#include "src/save/LegacyCipher.h"

#include <memory>
#include <vector>

#include <openssl/evp.h>
#include <spdlog/fmt/fmt.h>

namespace reef {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool DecodeBase64(std::string_view text, std::vector<unsigned char>& out, std::string& error) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (!IsSpace(c)) {
            compact.push_back(c);
        }
    }
    if (compact.empty()) {
        error = "the text is empty";
        return false;
    }
    if (compact.size() % 4 != 0) {
        error = fmt::format("{} characters are not whole Base64 groups of 4", compact.size());
        return false;
    }
    // Each 4 characters decode to 3 bytes, so this is the full size EVP_DecodeBlock writes,
    // padding included.
    out.resize(compact.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(compact.data()),
                            static_cast<int>(compact.size()));
    if (n < 0) {
        error = "the text is not Base64";
        return false;
    }
    // EVP_DecodeBlock counts the padding as zero bytes; take them back off.
    size_t padding = 0;
    // "TQ==" decodes to a count of 3; its two '=' are taken off and 1 byte is left.
    for (size_t i = compact.size(); i > 0 && compact[i - 1] == '=' && padding < 2; --i) {
        ++padding;
    }
    out.resize(static_cast<size_t>(n) - padding);
    return true;
}

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

}  // namespace

bool LegacyCipher::Decrypt(std::string_view base64, std::string_view key, std::string& plain,
                           std::string& error) {
    // The cipher setup takes a bare pointer with no length, so a short key would be read past its
    // end.
    if (key.size() != kKeyBytes) {
        error =
            fmt::format("the legacy save key must be {} bytes, the setting has {}", kKeyBytes, key.size());
        return false;
    }
    std::vector<unsigned char> cipher;
    if (!DecodeBase64(base64, cipher, error)) {
        return false;
    }
    constexpr size_t kBlock = 16;
    if (cipher.empty() || cipher.size() % kBlock != 0) {
        error = fmt::format("{} bytes are not whole AES blocks", cipher.size());
        return false;
    }
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr,
                                   reinterpret_cast<const unsigned char*>(key.data()), nullptr) != 1) {
        error = "the AES decryption could not be set up";
        return false;
    }
    // OpenSSL may ask for up to a block more than the input while decrypting.
    std::string out(cipher.size() + kBlock, '\0');
    int written = 0;
    int tail = 0;
    auto* dest = reinterpret_cast<unsigned char*>(out.data());
    // The update holds back the last block, and the final call checks and strips its padding. For
    // 32 bytes in, `written` is 16 and `tail` is 0 to 15.
    if (EVP_DecryptUpdate(ctx.get(), dest, &written, cipher.data(), static_cast<int>(cipher.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), dest + written, &tail) != 1) {
        error = "the padding of the decrypted text is wrong (another key, or damaged text)";
        return false;
    }
    out.resize(static_cast<size_t>(written + tail));
    plain = std::move(out);
    return true;
}

}  // namespace reef
