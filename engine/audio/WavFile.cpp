/*
 * Turns the bytes of a WAV file into interleaved 16-bit samples and back. ParseWav first walks the
 * chunks, noting the format fields and a view of the sample bytes, and checks them only when the
 * walk is done, so the two chunks may come in either order. ToInt16 then converts sample by
 * sample. The byte readers check no bounds; ParseWav has to make sure the bytes are there before
 * calling them.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Lowest byte first, whatever the host's byte order: 44 AC 00 00 in hex gives 44100. Each char
// goes through uint8_t because a signed char of 0x80 or more would spread its sign over the higher
// bits.
uint32_t U32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}
void PutU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

int16_t ToInt16(std::string_view b, size_t at, uint16_t format, int bits) {
    if (format == kFormatFloat) {
        uint32_t raw = U32(b, at);
        float f;
        std::memcpy(&f, &raw, sizeof f);
        // Clamping does not remove NaN, and lround has no defined result for it, so such samples
        // become silence.
        if (!std::isfinite(f)) {
            return 0;
        }
        // Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767.
        return static_cast<int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    }
    switch (bits) {
        case 8:
            // 8-bit samples are unsigned with silence at 128: 0 gives -32768, 128 gives 0 and 255
            // gives 32512.
            return static_cast<int16_t>((static_cast<int>(static_cast<uint8_t>(b[at])) - 128) << 8);
        case 16:
            return static_cast<int16_t>(U16(b, at));
        case 24:
            // The top two bytes carry the 16 bits that are kept.
            return static_cast<int16_t>(U16(b, at + 1));
        default:
            // Only 32 bits gets here, as ParseWav refuses other depths. The upper half is kept.
            return static_cast<int16_t>(U32(b, at) >> 16);
    }
}

}  // namespace

std::optional<WavData> ParseWav(std::string_view bytes, std::string& error) {
    // The length is tested first, since substr throws when its start lies past the end. The size
    // stored in the RIFF header is not looked at.
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    bool haveFormat = false;
    uint16_t format = 0;
    int channels = 0;
    int frequency = 0;
    int blockAlign = 0;
    int bits = 0;
    std::string_view data;
    bool haveData = false;
    std::string warning;

    size_t at = 12;
    // A chunk header takes 8 bytes; a shorter tail is ignored.
    while (at + 8 <= bytes.size()) {
        std::string_view id = bytes.substr(at, 4);
        uint64_t size = U32(bytes, at + 4);
        size_t body = at + 8;
        uint64_t available = bytes.size() - body;
        if (id == "fmt ") {
            // The claimed size and the bytes really present are both tested; the second keeps the
            // reads below inside the file.
            if (size < 16 || available < 16) {
                error = "the \"fmt \" chunk is shorter than 16 bytes";
                return std::nullopt;
            }
            format = U16(bytes, body);
            channels = U16(bytes, body + 2);
            frequency = static_cast<int>(U32(bytes, body + 4));
            blockAlign = U16(bytes, body + 12);
            bits = U16(bytes, body + 14);
            if (format == kFormatExtensible) {
                if (size < 40 || available < 40) {
                    error = "an extensible \"fmt \" chunk is shorter than 40 bytes";
                    return std::nullopt;
                }
                // The sub-format GUID starts with the plain format tag.
                format = U16(bytes, body + 24);
            }
            haveFormat = true;
        } else if (id == "data") {
            if (size > available) {
                warning = "the data chunk claims " + std::to_string(size) + " bytes but the file holds " +
                          std::to_string(available) + "; the sound is cut short";
                // With 1000 bytes claimed and 600 present, the 600 are used. Lowering the size
                // also keeps the break below from firing.
                size = available;
            }
            data = bytes.substr(body, static_cast<size_t>(size));
            haveData = true;
        }
        // Another chunk running past the end stops the walk, but what was found before it still
        // counts.
        if (size > available) {
            break;
        }
        // Chunks are padded to an even size.
        at = body + static_cast<size_t>(size) + (size & 1);
    }
    if (!haveFormat) {
        error = "no \"fmt \" chunk";
        return std::nullopt;
    }
    if (!haveData) {
        error = "no \"data\" chunk";
        return std::nullopt;
    }
    if (format != kFormatPcm && format != kFormatFloat) {
        error = "format tag " + std::to_string(format) + " is not PCM or float";
        return std::nullopt;
    }
    const bool bitsOk =
        format == kFormatFloat ? bits == 32 : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!bitsOk) {
        error = std::to_string(bits) + " bits per sample is not supported";
        return std::nullopt;
    }
    if (channels < 1 || channels > 8) {
        error = std::to_string(channels) + " channels is not supported (1 to 8)";
        return std::nullopt;
    }
    // A rate too large for int has turned negative by now and is refused here as well.
    if (frequency < 1000 || frequency > 384000) {
        error = "sample rate " + std::to_string(frequency) + " Hz is out of range";
        return std::nullopt;
    }
    const int bytesPerSample = bits / 8;
    // For 16-bit stereo this must be 2 * 2 = 4. The match also proves blockAlign is not zero
    // before it is used as a divisor.
    if (blockAlign != bytesPerSample * channels) {
        error = "block align " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                " channels of " + std::to_string(bits) + " bits";
        return std::nullopt;
    }

    WavData out;
    out.frequency = frequency;
    out.channels = channels;
    out.warning = std::move(warning);
    // Division drops an incomplete last frame: 10 bytes in blocks of 4 give 2 frames.
    const size_t frames = data.size() / static_cast<size_t>(blockAlign);
    out.samples.resize(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < out.samples.size(); ++i) {
        out.samples[i] = ToInt16(data, i * static_cast<size_t>(bytesPerSample), format, bits);
    }
    return out;
}

std::string EncodeWav(const std::vector<int16_t>& samples, int frequency, int channels) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header adds 36.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, kFormatPcm);
    PutU16(out, static_cast<uint16_t>(channels));
    PutU32(out, static_cast<uint32_t>(frequency));
    // Bytes per second: 44100 Hz stereo gives 176400.
    PutU32(out, static_cast<uint32_t>(frequency * channels * 2));
    PutU16(out, static_cast<uint16_t>(channels * 2));
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataBytes);
    for (int16_t s : samples) {
        PutU16(out, static_cast<uint16_t>(s));
    }
    return out;
}

}  // namespace engine
