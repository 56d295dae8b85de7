// The save loader, plain and in the older enciphered form, with a check that
// whatever it reads writes out and reads back the same, and needs no repair then.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "src/save/LegacyCipher.h"
#include "src/save/SaveCodec.h"
#include "tests/support/LegacyEncipher.h"

using namespace reef;

namespace {

// Any 32 bytes serve: the fuzzer makes its own enciphered texts with it.
const std::string kKey = "fuzz-legacy-key-0123456789abcdef";

std::string Encipher(std::string_view plain) {
    return test::LegacyEncipher(plain, kKey);
}

void ReadAndWriteBack(std::string_view text) {
    SaveReadResult read = SaveCodec::FromText(text, "fuzz");
    REEF_FUZZ_CHECK(read.record != nullptr || !read.error.empty());
    if (!read.record) {
        return;
    }
    REEF_FUZZ_CHECK(read.record->BulletNum.size() >= 3);
    REEF_FUZZ_CHECK(read.record->Money() >= 0);
    const std::string written = SaveCodec::ToText(*read.record);
    SaveReadResult again = SaveCodec::FromText(written, "fuzz written");
    REEF_FUZZ_CHECK(again.record != nullptr);
    REEF_FUZZ_CHECK(!again.lossy);
    REEF_FUZZ_CHECK(SaveCodec::ToText(*again.record) == written);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text = fuzz::AsText(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            ReadAndWriteBack(text);
            break;
        case 1: {
            // The text as a file in the older form would hold it: decrypted first.
            std::string plain;
            std::string error;
            if (LegacyCipher::Decrypt(text, kKey, plain, error)) {
                ReadAndWriteBack(plain);
            }
            break;
        }
        default: {
            // Any record enciphered as the older form: it must decrypt to itself.
            std::string plain;
            std::string error;
            REEF_FUZZ_CHECK(LegacyCipher::Decrypt(Encipher(text), kKey, plain, error));
            REEF_FUZZ_CHECK(plain == text);
            ReadAndWriteBack(plain);
            break;
        }
    }
    return 0;
}
