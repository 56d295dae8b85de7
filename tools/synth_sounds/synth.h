#pragma once
// Small deterministic sound synthesis for the build-time baker: a mono track
// of floats at 22050 Hz and the building blocks every clip is made of (tones,
// filtered noise, partials, bubbles, clicks, echoes). Same input, same bytes.

#include <cstdint>
#include <string_view>
#include <vector>

namespace synth {

constexpr int kRate = 22050;

// xorshift32: its sequence is fixed, unlike the standard distributions.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed != 0 ? seed : 0x9e3779b9u) {}
    explicit Rng(std::string_view text);  // seeded from a hash of the text
    uint32_t Next();
    float Uniform() { return static_cast<float>(Next() >> 8) / 16777216.0f; }  // [0, 1)
    float Range(float a, float b) { return a + (b - a) * Uniform(); }
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }

private:
    uint32_t state_;
};

enum class Wave { Sine, Square, Triangle, Saw };

struct ToneSpec {
    float freq = 440;   // Hz at the start
    float freqEnd = 0;  // Hz at the end of the duration (exponential glide); 0 keeps freq
    Wave wave = Wave::Sine;
    float amp = 0.5f;
    float attack = 0.005f;  // seconds
    float decay = 0;        // exponential time constant in seconds; 0 holds the level
    float vibratoHz = 0;
    float vibratoDepth = 0;  // fraction of the frequency
};

struct NoiseSpec {
    float amp = 0.5f;
    float attack = 0.001f;
    float decay = 0.1f;    // exponential time constant; 0 holds the level
    float lowpass = 8000;  // Hz at the start, one-pole
    float lowpassEnd = 0;  // Hz at the end; 0 keeps lowpass
    float highpass = 0;    // Hz, one-pole; 0 is off
};

class Track {
public:
    // `wrap` makes a loop: what runs past the end continues at the start.
    explicit Track(double seconds, bool wrap = false);

    void Tone(double at, double seconds, const ToneSpec& shape);
    void Noise(double at, double seconds, const NoiseSpec& shape, Rng& rng);
    // Inharmonic or harmonic partials of a struck object, each decaying faster the higher it is.
    void Partials(double at, double seconds, float base, const std::vector<float>& ratios, float amp,
                  float decay);
    // An air bubble: a sine that rises a little as it dies away.
    void Bubble(double at, float freq, float amp);
    void Click(double at, float amp, float brightness, Rng& rng);
    // A low thump: a sine sliding down from twice `freq`.
    void Thump(double at, float freq, float amp, float decay);
    // Repeats of the whole track so far, `delay` apart, each `feedback` as loud as the last.
    void Echo(double delay, float feedback, int repeats);
    // A gentle one-pole lowpass over everything: water dulls what it carries.
    void Muffle(float cutoff);

    // Scales to the peak, fades the edges of one-shot clips (loops keep theirs) and quantises.
    std::vector<int16_t> Finish(float peak = 0.85f) const;
    double seconds() const { return static_cast<double>(samples_.size()) / kRate; }

private:
    void Add(long index, float value);
    std::vector<float> samples_;
    bool wrap_;
};

// Equal temperament: semitones from A4.
float Note(float semitonesFromA4);

}  // namespace synth
