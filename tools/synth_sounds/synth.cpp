/*
 * Builds clips by summing sounds into one float buffer and turning it into 16-bit samples at the
 * end. Tone and Noise generate sample by sample, shape each value with Envelope and mix it in
 * through Add, which alone decides what happens beyond the track's ends. Partials, Bubble, Click
 * and Thump only fill in specs for those two. Echo and Muffle rework what the buffer holds at that
 * moment, so call them after the sounds they should affect and before Finish.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Phase counts cycles, not radians, and only its fraction matters. The triangle runs from -1 at 0
// through 1 at 0.5 and back.
float Osc(Wave wave, double phase) {
    double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(2 * kPi * p));
        case Wave::Square:
            return p < 0.5 ? 0.7f : -0.7f;
        case Wave::Triangle:
            return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case Wave::Saw:
            return static_cast<float>(2 * p - 1) * 0.8f;
    }
    return 0;
}

// Share of the gap to the input that the filter closes per sample: about 0.25 for 1000 Hz. The 1
// Hz floor keeps it above zero.
float OnePoleCoefficient(float cutoff) {
    return 1.0f - static_cast<float>(std::exp(-2 * kPi * std::max(cutoff, 1.0f) / kRate));
}

// Level at `t` seconds into a sound with this attack and decay, easing to 0 over the last 5 ms.
float Envelope(double t, double seconds, float attack, float decay) {
    double level = attack > 0 && t < attack ? t / attack : 1.0;
    if (decay > 0) {
        // Decay starts counting once the attack is over, so the two do not overlap.
        level *= std::exp(-std::max(0.0, t - attack) / decay);
    }
    // Sounds under 10 ms release over their second half instead.
    const double release = std::min(0.005, seconds / 2);
    if (t > seconds - release) {
        level *= std::max(0.0, (seconds - t) / release);
    }
    return static_cast<float>(level);
}
}  // namespace

Rng::Rng(std::string_view text) : state_(2166136261u) {
    for (unsigned char c : text) {
        state_ = (state_ ^ c) * 16777619u;
    }
    // Xorshift never leaves a zero state, so it would return 0 forever.
    if (state_ == 0) {
        state_ = 0x9e3779b9u;
    }
}

uint32_t Rng::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

float Note(float semitonesFromA4) {
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

// At least one sample is kept, so the modulo in Add and back() in Muffle have something to work
// on.
Track::Track(double seconds, bool wrap)
    : samples_(static_cast<size_t>(std::max(1.0, seconds * kRate)), 0.0f), wrap_(wrap) {}

void Track::Add(long index, float value) {
    const long n = static_cast<long>(samples_.size());
    if (wrap_) {
        // The remainder of a negative index is negative, hence the added n: -1 in a track of 100
        // lands on 99.
        index = ((index % n) + n) % n;
    } else if (index < 0 || index >= n) {
        return;
    }
    samples_[static_cast<size_t>(index)] += value;
}

void Track::Tone(double at, double seconds, const ToneSpec& shape) {
    const long start = std::lround(at * kRate);
    const long count = std::lround(seconds * kRate);
    const float end = shape.freqEnd > 0 ? shape.freqEnd : shape.freq;
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = shape.freq * std::pow(end / shape.freq, t / seconds);
        if (shape.vibratoHz > 0) {
            f *= 1 + shape.vibratoDepth * std::sin(2 * kPi * shape.vibratoHz * t);
        }
        // Summing the phase step by step keeps the wave continuous while glide and vibrato change
        // f.
        phase += f / kRate;
        Add(start + i, shape.amp * Envelope(t, seconds, shape.attack, shape.decay) * Osc(shape.wave, phase));
    }
}

void Track::Noise(double at, double seconds, const NoiseSpec& shape, Rng& rng) {
    const long start = std::lround(at * kRate);
    const long count = std::lround(seconds * kRate);
    const float lpEnd = shape.lowpassEnd > 0 ? shape.lowpassEnd : shape.lowpass;
    const float hpA = shape.highpass > 0 ? OnePoleCoefficient(shape.highpass) : 0;
    float low = 0;
    float hpLow = 0;
    for (long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        float cutoff = static_cast<float>(shape.lowpass * std::pow(lpEnd / shape.lowpass, t / seconds));
        // Each sample draws one random number, even if Add drops it, so changing a length shifts
        // all later noise from the same rng.
        low += OnePoleCoefficient(cutoff) * (rng.Bipolar() - low);
        float v = low;
        if (hpA > 0) {
            // Subtracting a lowpassed copy leaves the highs.
            hpLow += hpA * (v - hpLow);
            v -= hpLow;
        }
        Add(start + i, shape.amp * Envelope(t, seconds, shape.attack, shape.decay) * v);
    }
}

void Track::Partials(double at, double seconds, float base, const std::vector<float>& ratios, float amp,
                     float decay) {
    for (size_t k = 0; k < ratios.size(); ++k) {
        ToneSpec s;
        s.freq = base * ratios[k];
        s.amp = amp / static_cast<float>(k + 1);
        s.attack = 0.001f;
        s.decay = decay / (1.0f + 0.5f * static_cast<float>(k));
        // Partials above about 10 kHz are skipped, since those past half the sample rate would
        // alias to wrong pitches.
        if (s.freq < kRate / 2.2f) {
            Tone(at, seconds, s);
        }
    }
}

void Track::Bubble(double at, float freq, float amp) {
    ToneSpec s;
    s.freq = freq;
    s.freqEnd = freq * 1.6f;
    s.amp = amp;
    s.attack = 0.002f;
    s.decay = 0.025f;
    Tone(at, 0.08, s);
}

void Track::Click(double at, float amp, float brightness, Rng& rng) {
    NoiseSpec n;
    n.amp = amp;
    n.decay = 0.004f;
    n.lowpass = 2000 + 7000 * brightness;
    n.highpass = 400;
    Noise(at, 0.02, n, rng);
    ToneSpec s;
    s.freq = 1500 + 2500 * brightness;
    s.amp = amp * 0.4f;
    s.attack = 0.0005f;
    s.decay = 0.006f;
    Tone(at, 0.02, s);
}

void Track::Thump(double at, float freq, float amp, float decay) {
    ToneSpec s;
    s.freq = freq * 2;
    s.freqEnd = freq * 0.8f;
    s.amp = amp;
    s.attack = 0.002f;
    s.decay = decay;
    // After six time constants the level is near 0.25%, so stopping there is inaudible.
    Tone(at, std::min<double>(decay * 6, seconds()), s);
}

void Track::Echo(double delay, float feedback, int repeats) {
    // Reading from a copy keeps repeats from being echoed again. With feedback 0.5 they come at
    // 0.5, 0.25, 0.125.
    std::vector<float> dry = samples_;
    const long step = std::lround(delay * kRate);
    float gain = 1;
    for (int r = 1; r <= repeats; ++r) {
        gain *= feedback;
        for (size_t i = 0; i < dry.size(); ++i) {
            if (dry[i] != 0) {
                Add(static_cast<long>(i) + step * r, dry[i] * gain);
            }
        }
    }
}

void Track::Muffle(float cutoff) {
    const float a = OnePoleCoefficient(cutoff);
    // A loop starts from its last sample, not silence, to avoid a dip at the seam.
    float low = wrap_ ? samples_.back() : 0;
    for (float& v : samples_) {
        low += a * (v - low);
        v = low;
    }
}

std::vector<int16_t> Track::Finish(float peak) const {
    float max = 0;
    for (float v : samples_) {
        max = std::max(max, std::abs(v));
    }
    const float gain = max > 0 ? peak / max : 0;
    const size_t n = samples_.size();
    // 110 samples, about 5 ms, or a quarter of a shorter clip. Zero disables both branches below,
    // so neither divides by it.
    const size_t fade = wrap_ ? 0 : std::min<size_t>(n / 4, kRate / 200);
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        float v = samples_[i] * gain;
        if (i < fade) {
            v *= static_cast<float>(i) / static_cast<float>(fade);
        } else if (i >= n - fade) {
            v *= static_cast<float>(n - 1 - i) / static_cast<float>(fade);
        }
        // Clamping matters when peak exceeds 1, as the value would not fit 16 bits.
        out[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
    return out;
}

}  // namespace synth
