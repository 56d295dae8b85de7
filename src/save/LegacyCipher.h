#pragma once
// Reads the older enciphered save form: Base64 text of AES-256-ECB with
// PKCS#7 padding. The game only ever reads it; saves are written plain.

#include <string>
#include <string_view>

namespace reef {

class LegacyCipher {
public:
    static constexpr size_t kKeyBytes = 32;

    // The plain text, or false with the reason in `error`. The key never
    // appears in `error` (it may reach the log).
    static bool Decrypt(std::string_view base64, std::string_view key, std::string& plain,
                        std::string& error);
};

}  // namespace reef
