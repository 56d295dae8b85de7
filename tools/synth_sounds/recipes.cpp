/*
 * Builds the samples for an AudioType by layering noise, thumps, partials, tones and bubbles on a
 * Track. Synthesize seeds an Rng from the type's name and passes it to Make, whose switch holds
 * one-off recipes or calls shared builders such as Gun, Motif and Music. Types without a case are
 * told apart by name, going to CallOut or Weapon. One Rng runs by reference through a whole
 * recipe, so an added, removed or moved draw alters the random details of what comes after it.
 * Times are in seconds from the start of the clip, pitches in Hz unless given as semitones for
 * Note.
 */
#include "recipes.h"

#include <cmath>
#include <string>
#include <string_view>

#include "synth.h"

namespace synth {

namespace {

using reef::AudioType;

// --- weapons -----------------------------------------------------------------

struct GunVoice {
    float body = 0.12f;    // seconds of the noise body's decay
    float lowpass = 5000;  // brightness of the body
    float thump = 70;      // Hz of the low thump
    float crack = 0.6f;    // loudness of the sharp first crack
    float tail = 0;        // seconds of a long rolling tail (rifles)
    // Seconds of the whole track with all shots in it. Gunshot measures what is left of it for the
    // body and the tail, so the last shot must start well before the end.
    float length = 0.6f;
    int shots = 1;  // a burst weapon's sound holds several shots
    float shotGap = 0.07f;
};

// Layers a 40 ms crack of high noise, a body that darkens, a low thump and, if asked for, a
// rolling tail. `at` must lie inside the track.
void Gunshot(Track& t, double at, const GunVoice& g, Rng& rng) {
    NoiseSpec crack;
    crack.amp = g.crack;
    crack.decay = 0.006f;
    crack.lowpass = 9000;
    crack.highpass = 1500;
    t.Noise(at, 0.04, crack, rng);
    NoiseSpec body;
    body.amp = 1.0f;
    body.decay = g.body;
    body.lowpass = g.lowpass;
    // The low pass falls to a quarter while the body fades, as from 5000 to 1250 Hz with the
    // defaults.
    body.lowpassEnd = g.lowpass * 0.25f;
    // Six decay times, cut at the end of the track. The first shotgun has a body of 0.18, so it
    // would need 1.08 s but gets its track's 1.05 s.
    t.Noise(at, std::min<double>(g.body * 6, t.seconds() - at), body, rng);
    t.Thump(at, g.thump, 0.9f, g.body * 0.8f);
    if (g.tail > 0) {
        NoiseSpec tail;
        tail.amp = 0.25f;
        tail.attack = 0.02f;
        tail.decay = g.tail;
        tail.lowpass = 900;
        tail.lowpassEnd = 250;
        // Starts 10 ms late, behind the crack, and fills the rest of the track.
        t.Noise(at + 0.01, t.seconds() - at - 0.01, tail, rng);
    }
}

// The shots of a burst draw from the same Rng one after another, so their noise is not a copy of
// the first shot's.
Track Gun(const GunVoice& g, Rng& rng) {
    Track t(g.length);
    for (int s = 0; s < g.shots; ++s) {
        Gunshot(t, s * g.shotGap, g, rng);
    }
    return t;
}

// A magazine out, a slide of metal, a magazine in, a slap: timings and pitch vary per gun.
Track Reload(float pitch, float pace, Rng& rng) {
    // The last sound starts at 0.76 * pace and lasts 0.12 s, which fits for any positive pace: at
    // pace 1 it ends at 0.88 s of 1.05 s.
    Track t(0.9 * pace + 0.15);
    t.Click(0.04, 0.8f, 0.6f * pitch, rng);
    t.Partials(0.05, 0.15, 900 * pitch, {1.0f, 2.3f, 3.9f}, 0.25f, 0.03f);
    NoiseSpec slide;
    slide.amp = 0.25f;
    slide.attack = 0.04f;
    slide.decay = 0;
    slide.lowpass = 5000 * pitch;
    slide.highpass = 1200;
    t.Noise(0.25 * pace, 0.18 * pace, slide, rng);
    t.Click(0.55 * pace, 1.0f, 0.5f * pitch, rng);
    t.Thump(0.55 * pace, 140 * pitch, 0.4f, 0.02f);
    t.Click(0.75 * pace, 0.9f, 0.8f * pitch, rng);
    t.Partials(0.76 * pace, 0.12, 1400 * pitch, {1.0f, 2.7f}, 0.2f, 0.02f);
    return t;
}

// The bolt or pump drawn back and pushed home.
Track Chamber(float pitch, float gap, bool pump, Rng& rng) {
    // `gap` is the time of the second click, when the part goes home. The 0.3 s after it leaves
    // room for the 0.2 s of ringing.
    Track t(gap + 0.3);
    if (pump) {
        NoiseSpec swish;
        swish.amp = 0.35f;
        swish.attack = 0.03f;
        swish.decay = 0;
        swish.lowpass = 2500 * pitch;
        swish.highpass = 300;
        // The swish fills the time between the two clicks.
        t.Noise(0.02, gap, swish, rng);
    }
    t.Click(0.02, 0.9f, 0.4f * pitch, rng);
    t.Thump(0.02, 110 * pitch, 0.35f, 0.03f);
    t.Click(gap, 1.0f, 0.7f * pitch, rng);
    t.Partials(gap, 0.2, 1100 * pitch, {1.0f, 2.1f, 3.3f}, 0.3f, 0.04f);
    return t;
}

// The digits of a weapon name ("ShotGun03" → 3), 1 when there are none.
int VariantOf(std::string_view name) {
    // Takes the first 0 that is followed by 1 to 9, so the result lies in 1..9; a name ending in
    // 10 gives 1. Writing the test as i + 1 < size keeps an empty name from wrapping around below
    // zero.
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '0' && name[i + 1] >= '1' && name[i + 1] <= '9') {
            return name[i + 1] - '0';
        }
    }
    return 1;
}

// --- impacts, water, interface -------------------------------------------------

Track Metal(float base, float ring, Rng& rng) {
    // Five ring times plus a little, so a ring of 0.18 gives a track of 1 s.
    Track t(ring * 5 + 0.1f);
    t.Click(0, 1.0f, 1.0f, rng);
    // The ratios are those of a freely vibrating bar. They are not whole multiples, which makes
    // the sound metal and not a musical note. With the highest base in use, 900, the top partial
    // is near 12 kHz.
    t.Partials(0, t.seconds(), base, {1.0f, 2.76f, 5.40f, 8.93f, 13.3f}, 0.6f, ring);
    return t;
}

// Differs from Metal by closer partials and a fixed decay of 0.03, so it knocks and does not ring.
// `length` sets the track but not the decay.
Track Wood(float base, float length, Rng& rng) {
    Track t(length);
    NoiseSpec knock;
    knock.amp = 0.8f;
    knock.decay = 0.015f;
    knock.lowpass = 2500;
    t.Noise(0, length, knock, rng);
    t.Partials(0, length, base, {1.0f, 1.58f, 2.4f}, 0.6f, 0.03f);
    return t;
}

// Many small high fragments falling after the break.
void Shards(Track& t, double from, int count, float spread, float base, Rng& rng) {
    for (int i = 0; i < count; ++i) {
        // The product of two draws puts more fragments near the break than late in the fall. With
        // Uniform in 0..1, none starts later than from + spread.
        double at = from + rng.Uniform() * spread * (0.3 + 0.7 * rng.Uniform());
        // Each fragment has its own pitch: a base of 3200 gives 2560 to 5120 Hz.
        t.Partials(at, 0.15, base * rng.Range(0.8f, 1.6f), {1.0f, 2.32f, 4.25f}, rng.Range(0.1f, 0.35f),
                   0.03f);
    }
}

Track Glass(Rng& rng) {
    Track t(0.9);
    NoiseSpec burst;
    burst.amp = 0.9f;
    burst.decay = 0.05f;
    burst.lowpass = 10000;
    burst.highpass = 2000;
    t.Noise(0, 0.4, burst, rng);
    // The last shard can start at 0.72 s and takes 0.15 s, so it still ends within the 0.9 s
    // track.
    Shards(t, 0.02, 24, 0.7f, 3200, rng);
    return t;
}

// A larger `size` lasts longer, holds more bubbles and sounds lower. Size 1 gives 1.1 s and ten
// bubbles. It must be above 0, since pitches are divided by it.
Track Splash(float size, Rng& rng) {
    Track t(0.5 + size * 0.6);
    NoiseSpec hit;
    hit.amp = 0.9f;
    hit.attack = 0.01f;
    hit.decay = 0.12f * size;
    hit.lowpass = 6000;
    hit.lowpassEnd = 900;
    t.Noise(0, t.seconds(), hit, rng);
    t.Thump(0, 90 / size, 0.5f, 0.05f);
    for (int i = 0; i < static_cast<int>(10 * size); ++i) {
        // Bubbles start at 0.05 s at the earliest and 0.1 s before the end at the latest, so the
        // last one has time to sound.
        t.Bubble(0.05 + rng.Uniform() * (t.seconds() - 0.15), rng.Range(500, 1400) / size,
                 rng.Range(0.15f, 0.4f));
    }
    return t;
}

Track Bubbles(int count, double seconds, Rng& rng) {
    Track t(seconds);
    for (int i = 0; i < count; ++i) {
        // Keeps 0.1 s free at the end for the last bubble, so `seconds` must be more than 0.1.
        t.Bubble(rng.Uniform() * (seconds - 0.1), rng.Range(600, 1800), rng.Range(0.3f, 0.8f));
    }
    return t;
}

Track Click(float brightness, Rng& rng) {
    Track t(0.12);
    t.Click(0.002, 1.0f, brightness, rng);
    // A short tone gives the noise click a pitch that follows its brightness: 0.5 gives 1800 * 1.1
    // = 1980 Hz.
    t.Tone(0.002, 0.06, ToneSpec{.freq = 1800 * (0.6f + brightness), .amp = 0.3f, .decay = 0.012f});
    return t;
}

// A melody of notes (semitones from A4), each `step` apart and ringing `ring` seconds.
Track Motif(const std::vector<float>& notes, float step, float ring, Wave wave, float decay = 0.15f) {
    // One step for each note plus a full ring. Four notes at 0.08 with a ring of 0.3 make 0.62 s,
    // and the last one ends at 0.54 s.
    Track t(step * static_cast<float>(notes.size()) + ring);
    for (size_t i = 0; i < notes.size(); ++i) {
        ToneSpec s;
        s.freq = Note(notes[i]);
        s.wave = wave;
        s.amp = 0.5f;
        s.attack = 0.008f;
        s.decay = decay;
        s.vibratoHz = 5.5f;
        s.vibratoDepth = 0.004f;
        // Notes overlap when `ring` is longer than `step`. Ready uses 0.2 against 0.25, so that
        // its two equal notes stay apart.
        t.Tone(step * static_cast<double>(i), ring, s);
        // An octave above, quietly, for a bell-like edge.
        s.freq *= 2;
        s.amp = 0.12f;
        // A sine even over a square lead: it adds a single partial and not a second row of
        // overtones.
        s.wave = Wave::Sine;
        t.Tone(step * static_cast<double>(i), ring, s);
    }
    return t;
}

// Unlike Motif, each note is struck as a set of partials. 3.01 and 4.2 are slightly off whole
// multiples, which gives the bell colour, and the fixed 1.2 s makes neighbouring notes ring into
// each other.
Track Chime(const std::vector<float>& notes, float step) {
    Track t(step * static_cast<float>(notes.size()) + 1.2);
    for (size_t i = 0; i < notes.size(); ++i) {
        t.Partials(step * static_cast<double>(i), 1.2, Note(notes[i]), {1.0f, 2.0f, 3.01f, 4.2f}, 0.5f,
                   0.35f);
    }
    return t;
}

Track Coins(int count, Rng& rng) {
    // The last of three coins starts by 0.24 s and its long note ends by 0.70 s, inside a track of
    // 0.86 s.
    Track t(0.12 * count + 0.5);
    for (int i = 0; i < count; ++i) {
        // Up to 20 ms of random delay keeps the coins from falling like a machine.
        double at = 0.11 * i + rng.Uniform() * 0.02;
        // The classic two-step coin: a short note and a higher ringing one.
        t.Tone(at, 0.07, ToneSpec{.freq = Note(14), .wave = Wave::Square, .amp = 0.3f, .decay = 0.05f});
        t.Tone(at + 0.06, 0.4, ToneSpec{.freq = Note(19), .wave = Wave::Square, .amp = 0.3f, .decay = 0.12f});
        t.Partials(at, 0.3, rng.Range(2600, 3400), {1.0f, 2.7f}, 0.15f, 0.06f);
    }
    return t;
}

// A score call-out: a short rising motif, longer and higher for the bigger scores.
Track CallOut(int level, bool great) {
    static const float kPentatonic[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24};
    std::vector<float> notes;
    // Whole-number division, so the motif grows in jumps: a great level 4 has 3 + 2 = 5 notes, a
    // plain level 4 has 2 + 1 = 3.
    const int count = great ? 3 + level / 2 : 2 + level / 3;
    for (int i = 0; i < count; ++i) {
        // Starts level / 2 places up the scale; min(10, ...) repeats the top entry where a high
        // level would run off the table. A great level 4 reads entries 2 to 6 (4, 7, 9, 12, 14)
        // and shifts them by -3 to 1, 4, 6, 9, 11.
        notes.push_back(kPentatonic[std::min(10, i + level / 2)] - 5 + (great ? 2.0f : 0.0f));
    }
    Track t = Motif(notes, great ? 0.09f : 0.11f, 0.35f, great ? Wave::Square : Wave::Triangle);
    if (great) {
        // Enters where the next note of the motif would have come, an octave above the last one.
        t.Partials(0.09 * count, 0.8, Note(notes.back() + 12), {1.0f, 2.0f, 3.0f}, 0.3f, 0.25f);
    }
    return t;
}

// --- music ---------------------------------------------------------------------

struct MusicStyle {
    float bpm = 110;
    int bars = 4;
    // Bars beyond the list start again from its first chord. Neither the list nor a chord may be
    // empty, because Music takes remainders by their sizes and reads chord[0], which it treats as
    // the bass note.
    std::vector<std::vector<float>> chords;  // semitones from A4 per bar
    Wave lead = Wave::Triangle;
    bool drums = true;
    float airy = 0;  // 0 dry, 1 wide echoes and soft attack: the aquarium
};

// Builds each bar from a pad, a bass, an arpeggio and optional drums, then adds the echo over the
// finished mix.
Track Music(const MusicStyle& m, Rng& rng) {
    const double beat = 60.0 / m.bpm;
    // Four beats to the bar and only whole bars, so a repeated clip stays in time: 112 bpm has
    // beats of 0.536 s, and four bars last 8.57 s.
    Track t(beat * 4 * m.bars, true);
    for (int bar = 0; bar < m.bars; ++bar) {
        const auto& chord = m.chords[static_cast<size_t>(bar) % m.chords.size()];
        const double barStart = bar * beat * 4;
        // Pad: the chord held softly through the bar.
        for (float n : chord) {
            // The slow attack of 0.3 s lets each chord swell in under the other parts instead of
            // striking with them.
            t.Tone(barStart, beat * 4, ToneSpec{.freq = Note(n), .amp = 0.08f, .attack = 0.3f});
        }
        // Bass on the beats.
        for (int b = 0; b < 4; ++b) {
            // Two octaves below the chord's first note, and seven semitones higher on the third
            // beat so the line moves.
            t.Tone(barStart + b * beat, beat * 0.9,
                   ToneSpec{.freq = Note(chord[0] - 24 + (b == 2 ? 7.0f : 0.0f)),
                            .wave = Wave::Triangle,
                            .amp = 0.35f,
                            .decay = static_cast<float>(beat * 0.5)});
        }
        // Arpeggio in eighths, with an occasional passing step.
        for (int e = 0; e < 8; ++e) {
            // Walks the chord's notes in order, an octave up. Three notes over eight eighths give
            // 0 1 2 0 1 2 0 1, and the next bar starts again at 0.
            float n = chord[static_cast<size_t>(e) % chord.size()] + 12;
            // Draws once for each eighth whether or not the note moves; about one in five goes up
            // by two semitones.
            if (rng.Uniform() < 0.2f) {
                n += 2;
            }
            // Half a beat when dry, so notes just meet. An airy value of 0.8 makes them 1.3 beats
            // long, and they blur together.
            t.Tone(barStart + e * beat / 2, beat * (0.5 + m.airy),
                   ToneSpec{.freq = Note(n),
                            .wave = m.lead,
                            .amp = 0.16f,
                            .attack = 0.01f + 0.04f * m.airy,
                            .decay = static_cast<float>(beat * (0.3 + m.airy))});
        }
        if (m.drums) {
            for (int b = 0; b < 4; ++b) {
                // Thumps on the first and third beats; the hats below fall halfway between beats.
                if (b % 2 == 0) {
                    t.Thump(barStart + b * beat, 55, 0.5f, 0.06f);
                }
                NoiseSpec hat{.amp = 0.12f, .decay = 0.02f, .lowpass = 9000, .highpass = 5000};
                t.Noise(barStart + (b + 0.5) * beat, 0.08, hat, rng);
            }
        }
    }
    if (m.airy > 0) {
        // Three quarters of a beat keeps the repeats on the sixteenth grid, so they fill gaps
        // without blurring the rhythm. It comes last so that it takes in all the parts.
        t.Echo(beat * 0.75, 0.35f * m.airy, 3);
    }
    return t;
}

Track Ambience(double seconds, float cutoff, int bubbles, Rng& rng) {
    Track t(seconds, true);
    // Two overlapping noise beds: each one's seam is covered by the other.
    NoiseSpec bed{.amp = 0.6f, .attack = 0.8f, .decay = 0, .lowpass = cutoff};
    t.Noise(0, seconds, bed, rng);
    // In a 6 s clip this bed runs from 3 s to 9 s, past the end. Covering the seam depends on what
    // a Track made with `true` does with sound beyond its length.
    t.Noise(seconds / 2, seconds, bed, rng);
    for (int i = 0; i < bubbles; ++i) {
        t.Bubble(rng.Uniform() * seconds, rng.Range(400, 1200), rng.Range(0.05f, 0.2f));
    }
    return t;
}

Track Breathing(Rng& rng) {
    // One breath: in from 0.1 to 1.4 s, out from 1.8 to 3.4 s, then a rest up to 4 s so that a
    // repeat does not gasp.
    Track t(4.0, true);
    NoiseSpec inhale{.amp = 0.5f, .attack = 0.6f, .decay = 0.5f, .lowpass = 1800, .highpass = 300};
    t.Noise(0.1, 1.3, inhale, rng);
    // The exhale through the regulator: a rush of bubbles.
    NoiseSpec exhale{.amp = 0.35f, .attack = 0.2f, .decay = 0.6f, .lowpass = 1200, .highpass = 150};
    t.Noise(1.8, 1.6, exhale, rng);
    for (int i = 0; i < 26; ++i) {
        // Starts fall between 1.85 and 3.25 s, inside the exhale.
        t.Bubble(1.85 + rng.Uniform() * 1.4, rng.Range(350, 900), rng.Range(0.2f, 0.6f));
    }
    return t;
}

Track Explosion(Rng& rng) {
    Track t(1.6);
    // The low pass drops from 3000 to 200 Hz, so the blast opens bright and ends as a rumble.
    NoiseSpec blast{.amp = 1.0f, .attack = 0.004f, .decay = 0.35f, .lowpass = 3000, .lowpassEnd = 200};
    t.Noise(0, 1.6, blast, rng);
    t.Thump(0, 40, 1.0f, 0.25f);
    for (int i = 0; i < 20; ++i) {
        // Bubbles wait 0.15 s, until the first shock has passed, and the last starts at 1.35 s.
        t.Bubble(0.15 + rng.Uniform() * 1.2, rng.Range(250, 700), rng.Range(0.1f, 0.3f));
    }
    return t;
}

// The low pass slides from `from` to `to`, so a higher `to` sounds like speeding up. Attack and
// decay scale with the length: 0.5 s gives 0.2 s and 0.15 s.
Track Whoosh(float from, float to, double seconds, Rng& rng) {
    Track t(seconds);
    NoiseSpec w{.amp = 0.8f,
                .attack = static_cast<float>(seconds * 0.4),
                .decay = static_cast<float>(seconds * 0.3),
                .lowpass = from,
                .lowpassEnd = to,
                .highpass = 200};
    t.Noise(0, seconds, w, rng);
    return t;
}

// One beep is a high and a low tone of 0.14 s each with 10 ms between them, repeating every 0.3 s.
Track Alarm(int beeps, float high, float low) {
    Track t(0.3 * beeps + 0.1);
    for (int i = 0; i < beeps; ++i) {
        t.Tone(0.3 * i, 0.14, ToneSpec{.freq = high, .wave = Wave::Square, .amp = 0.4f});
        t.Tone(0.3 * i + 0.15, 0.14, ToneSpec{.freq = low, .wave = Wave::Square, .amp = 0.4f});
    }
    return t;
}

Track Ratchet(int ticks, Rng& rng) {
    Track t(2.4);
    double at = 0;
    double gap = 0.05;
    // Stops at whichever limit comes first. The gaps grow by 6% each, so of the 40 ticks asked for
    // by RotatePrize only 23 fit: the last falls at 2.17 s and the next would be at 2.35 s.
    for (int i = 0; i < ticks && at < 2.3; ++i) {
        t.Click(at, 0.8f, 0.7f, rng);
        t.Partials(at, 0.05, 2200, {1.0f, 2.4f}, 0.2f, 0.01f);
        at += gap;
        gap *= 1.06;  // the wheel slows down
    }
    return t;
}

// The start of the name picks the kind of gun, its suffix the action and its digit the variant,
// which shifts pitch, length and brightness a little. Names that match no prefix end up as sniper
// rifles.
Track Weapon(std::string_view name, Rng& rng) {
    const int v = VariantOf(name);
    const float f = static_cast<float>(v);
    const bool reload = name.find("_换弹") != std::string_view::npos;
    const bool chamber = name.find("_上膛") != std::string_view::npos;
    const bool aim = name.find("_瞄准") != std::string_view::npos;
    // Tested before the prefixes because the aiming sound is the same for all guns.
    if (aim) {
        Track t(0.35);
        t.Click(0.0, 0.6f, 0.5f, rng);
        t.Tone(0.02, 0.3,
               ToneSpec{.freq = 600, .freqEnd = 1400, .wave = Wave::Saw, .amp = 0.1f, .attack = 0.05f});
        return t;
    }
    if (name.starts_with("Pistol")) {
        if (reload) {
            return Reload(1.1f + 0.05f * f, 0.8f + 0.05f * f, rng);
        }
        // Higher variants are heavier: the first has a body of 0.07, a low pass of 6000 and a
        // thump of 89 Hz, the third 0.09, 5000 and 77.
        return Gun(
            GunVoice{
                .body = 0.06f + 0.01f * f, .lowpass = 6500 - 500 * f, .thump = 95 - 6 * f, .length = 0.5f},
            rng);
    }
    if (name.starts_with("SMG")) {
        if (reload) {
            return Reload(1.0f + 0.04f * f, 0.85f + 0.04f * f, rng);
        }
        // Three shots that come faster with the variant: 0.079 s apart for the first, 0.055 s for
        // the fifth. Even variant 9, the highest VariantOf can give, keeps the gap positive at
        // 0.031 s.
        return Gun(GunVoice{.body = 0.04f + 0.005f * f,
                            .lowpass = 7500 - 400 * f,
                            .thump = 85 - 4 * f,
                            .crack = 0.8f,
                            .length = 0.55f,
                            .shots = 3,
                            .shotGap = 0.085f - 0.006f * f},
                   rng);
    }
    if (name.starts_with("ShotGun")) {
        if (reload) {
            // Shells go in one by one.
            Track t(0.75);
            for (int i = 0; i < 2; ++i) {
                t.Click(0.08 + 0.3 * i, 0.9f, 0.35f + 0.05f * f, rng);
                t.Thump(0.08 + 0.3 * i, 150 + 10 * f, 0.3f, 0.02f);
            }
            return t;
        }
        if (chamber) {
            return Chamber(0.8f + 0.05f * f, 0.22f + 0.02f * f, true, rng);
        }
        // Lower and longer than the pistols, with a softer crack and a short tail.
        return Gun(GunVoice{.body = 0.16f + 0.02f * f,
                            .lowpass = 3500 - 200 * f,
                            .thump = 55 - 3 * f,
                            .crack = 0.5f,
                            .tail = 0.2f,
                            .length = 1.0f + 0.05f * f},
                   rng);
    }
    // Sniper rifles: a sharp crack and a long roll that echoes back.
    if (reload) {
        // The slowest reload of the three that share this builder: pace 1.05 for the first
        // variant, against 0.85 for a pistol and 0.89 for an SMG.
        return Reload(0.9f + 0.04f * f, 1.0f + 0.05f * f, rng);
    }
    if (chamber) {
        return Chamber(1.0f + 0.05f * f, 0.3f + 0.02f * f, false, rng);
    }
    Track t = Gun(GunVoice{.body = 0.09f + 0.01f * f,
                           .lowpass = 8000 - 300 * f,
                           .thump = 60 - 3 * f,
                           .crack = 1.0f,
                           .tail = 0.35f + 0.05f * f,
                           .length = 1.6f},
                  rng);
    // Applied to the finished shot, so the repeats carry crack, body and tail together. The first
    // variant echoes after 0.25 s.
    t.Echo(0.23 + 0.02 * f, 0.3f, 2);
    return t;
}

// Tries the cases first, then the name. A new AudioType with neither a case here nor a known name
// prefix quietly becomes a rifle shot, so add its case along with it.
Track Make(AudioType type, Rng& rng) {
    switch (type) {
        case AudioType::水果破碎: {
            Track t(0.45);
            t.Noise(
                0, 0.4,
                NoiseSpec{.amp = 0.9f, .attack = 0.003f, .decay = 0.07f, .lowpass = 2200, .lowpassEnd = 600},
                rng);
            t.Thump(0, 120, 0.4f, 0.03f);
            for (int i = 0; i < 6; ++i) {
                t.Bubble(0.03 + rng.Uniform() * 0.25, rng.Range(900, 1600), 0.15f);
            }
            return t;
        }
        case AudioType::盒子破碎: {
            Track t = Wood(180, 0.7, rng);
            for (int i = 0; i < 7; ++i) {
                // Splinters after the first knock: seven short bursts that start between 0.05 and
                // 0.5 s, inside the 0.7 s track.
                t.Noise(0.05 + rng.Uniform() * 0.45, 0.08,
                        NoiseSpec{.amp = 0.4f, .decay = 0.02f, .lowpass = 3000}, rng);
            }
            return t;
        }
        case AudioType::玻璃破碎:
        case AudioType::GlassBroken:
            return Glass(rng);
        case AudioType::击中铁质物体:
        case AudioType::子弹击中铁板:
            // Two types share the recipe, and only the pitch tells the plate from the other
            // object.
            return Metal(type == AudioType::子弹击中铁板 ? 330 : 420, 0.18f, rng);
        case AudioType::击中金属片:
            return Metal(760, 0.09f, rng);
        case AudioType::击中木制物体:
        case AudioType::木头击中:
            return Wood(type == AudioType::木头击中 ? 260 : 320, 0.3, rng);
        case AudioType::击中木板:
            return Wood(210, 0.35, rng);
        case AudioType::击中水泥: {
            Track t(0.35);
            t.Noise(0, 0.3, NoiseSpec{.amp = 0.9f, .decay = 0.03f, .lowpass = 1600}, rng);
            t.Thump(0, 80, 0.6f, 0.03f);
            t.Noise(0.02, 0.3, NoiseSpec{.amp = 0.2f, .decay = 0.08f, .lowpass = 7000, .highpass = 3000},
                    rng);
            return t;
        }
        case AudioType::子弹击中杆子: {
            // A ricochet: the ping of a pole and the whine of the bullet leaving.
            Track t = Metal(900, 0.08f, rng);
            // Metal with a ring of 0.08 makes a track of 0.5 s, so this falling whine, which ends
            // at 0.32 s, fits in it.
            t.Tone(0.02, 0.3, ToneSpec{.freq = 3200, .freqEnd = 1800, .amp = 0.25f, .decay = 0.12f});
            return t;
        }
        case AudioType::手枪开火:
            return Gun(GunVoice{.body = 0.08f, .lowpass = 6000, .thump = 85, .length = 0.5f}, rng);
        case AudioType::水下开枪: {
            Track t = Gun(
                GunVoice{.body = 0.12f, .lowpass = 2000, .thump = 60, .crack = 0.2f, .length = 0.9f}, rng);
            for (int i = 0; i < 12; ++i) {
                t.Bubble(0.08 + rng.Uniform() * 0.7, rng.Range(500, 1300), rng.Range(0.1f, 0.3f));
            }
            // Comes after the bubbles so that shot and bubbles are dulled alike.
            t.Muffle(1800);
            return t;
        }
        case AudioType::主界面BGM:
            return Music(MusicStyle{.bpm = 112, .chords = {{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2}}},
                         rng);
        case AudioType::鱼缸BGM:
            // Three bars for three chords, so the whole sequence is heard once in each pass.
            return Music(MusicStyle{.bpm = 84,
                                    .bars = 3,
                                    .chords = {{3, 7, 10}, {-2, 2, 5}, {-4, 0, 3}},
                                    .lead = Wave::Sine,
                                    .drums = false,
                                    .airy = 0.8f},
                         rng);
        case AudioType::BGM1:
            return Music(MusicStyle{.bpm = 124,
                                    .chords = {{-3, 0, 4}, {-7, -3, 0}, {-5, -2, 2}, {-8, -4, -1}},
                                    .lead = Wave::Square},
                         rng);
        case AudioType::BGM2: {
            Track t = Music(MusicStyle{.bpm = 96,
                                       .bars = 2,
                                       .chords = {{-5, -2, 2}, {-7, -3, 0}},
                                       .lead = Wave::Sine,
                                       .drums = false,
                                       .airy = 0.5f},
                            rng);
            t.Muffle(2500);
            return t;
        }
        case AudioType::蝙蝠: {
            Track t(0.5);
            for (int i = 0; i < 4; ++i) {
                t.Tone(0.1 * i, 0.05, ToneSpec{.freq = 6000, .freqEnd = 3500, .amp = 0.4f, .attack = 0.003f});
            }
            t.Noise(0, 0.5, NoiseSpec{.amp = 0.15f, .attack = 0.1f, .decay = 0.2f, .lowpass = 800}, rng);
            return t;
        }
        case AudioType::切换:
            return Click(0.6f, rng);
        case AudioType::水下呼吸:
            return Breathing(rng);
        case AudioType::水下环境:
            return Ambience(6.0, 380, 14, rng);
        case AudioType::气泡:
            return Bubbles(9, 0.8, rng);
        case AudioType::鱼加速游动:
            return Whoosh(600, 3500, 0.5, rng);
        case AudioType::鱼死亡挣扎: {
            Track t(1.0);
            for (int i = 0; i < 9; ++i) {
                double at = 0.1 * i + rng.Uniform() * 0.03;
                t.Noise(at, 0.1,
                        NoiseSpec{.amp = 0.7f - 0.06f * i, .attack = 0.01f, .decay = 0.03f, .lowpass = 2800},
                        rng);
                t.Bubble(at + 0.02, rng.Range(700, 1300), 0.2f);
            }
            return t;
        }
        case AudioType::撒鱼饵:
        case AudioType::诱饵弹: {
            Track t(0.9);
            // Both types scatter the same kind of bubbles; this one first lands with a thump.
            if (type == AudioType::诱饵弹) {
                t.Thump(0, 90, 0.6f, 0.04f);
            }
            for (int i = 0; i < 16; ++i) {
                double at = 0.05 + rng.Uniform() * 0.7;
                t.Bubble(at, rng.Range(1000, 2200), rng.Range(0.15f, 0.4f));
            }
            return t;
        }
        case AudioType::鱼吃东西: {
            Track t(0.45);
            for (int i = 0; i < 3; ++i) {
                t.Noise(0.12 * i, 0.05,
                        NoiseSpec{.amp = 0.6f, .decay = 0.01f, .lowpass = 3500, .highpass = 600}, rng);
                t.Bubble(0.12 * i + 0.01, 500, 0.3f);
            }
            return t;
        }
        case AudioType::捕获弹: {
            Track t = Whoosh(1500, 5000, 0.6, rng);
            t.Partials(0.35, 0.6, Note(19), {1.0f, 2.0f, 3.0f}, 0.35f, 0.15f);
            return t;
        }
        case AudioType::爆炸弹:
            return Explosion(rng);
        case AudioType::鱼落水:
            return Splash(1.0f, rng);
        case AudioType::发现新物种:
            return Chime({0, 4, 7, 12, 16}, 0.09f);
        case AudioType::点击贝壳: {
            Track t = Click(0.8f, rng);
            t.Partials(0.01, 0.1, Note(24), {1.0f, 2.4f}, 0.3f, 0.03f);
            return t;
        }
        case AudioType::捕到鱼:
            return Motif({0, 4, 7, 12}, 0.08f, 0.3f, Wave::Square);
        case AudioType::钱不够:
            return Motif({-5, -9}, 0.16f, 0.22f, Wave::Square, 0);
        case AudioType::上子弹声音: {
            Track t(0.6);
            for (int i = 0; i < 3; ++i) {
                t.Click(0.12 * i, 0.9f, 0.5f, rng);
                t.Partials(0.12 * i, 0.1, 1300, {1.0f, 2.6f}, 0.2f, 0.02f);
            }
            return t;
        }
        case AudioType::FINISH:
            return Motif({0, 4, 7, 12, 7, 12}, 0.12f, 0.5f, Wave::Square);
        case AudioType::胜利:
        case AudioType::win:
            // Both types keep the same pace and ring and differ only in their notes.
            return Motif(type == AudioType::win ? std::vector<float>{3, 7, 10, 15}
                                                : std::vector<float>{0, 4, 7, 12, 16},
                         0.13f, 0.8f, Wave::Square, 0.4f);
        case AudioType::失败:
            return Motif({7, 6, 5, 3, -2}, 0.22f, 0.5f, Wave::Triangle, 0.3f);
        case AudioType::奖杯获得:
            return Chime({7, 12, 16, 19, 24}, 0.1f);
        case AudioType::获得钱:
            return Coins(3, rng);
        case AudioType::按钮点击:
            return Click(0.5f, rng);
        case AudioType::星星达成: {
            Track t = Chime({19, 24, 28}, 0.06f);
            for (int i = 0; i < 10; ++i) {
                // Sparks over the chime, starting from 0.05 to 0.55 s, well inside its 1.38 s.
                t.Partials(0.05 + rng.Uniform() * 0.5, 0.2, rng.Range(3000, 5000), {1.0f}, 0.1f, 0.05f);
            }
            return t;
        }
        case AudioType::点击升级鱼缸: {
            Track t(1.0);
            t.Tone(
                0, 0.4,
                ToneSpec{.freq = 300, .freqEnd = 1200, .wave = Wave::Triangle, .amp = 0.4f, .attack = 0.05f});
            // Comes in just before the rising tone ends at 0.4 s, so the sweep seems to arrive at
            // this note.
            t.Partials(0.35, 0.6, Note(16), {1.0f, 2.0f, 3.0f}, 0.4f, 0.25f);
            for (int i = 0; i < 6; ++i) {
                t.Bubble(rng.Uniform() * 0.4, rng.Range(600, 1500), 0.2f);
            }
            return t;
        }
        case AudioType::Ready:
            // Two equal notes. Go answers them an octave higher and longer, so the two clips
            // belong together and should change together.
            return Motif({0, 0}, 0.25f, 0.2f, Wave::Square, 0);
        case AudioType::Go:
            return Motif({12}, 0.1f, 0.5f, Wave::Square, 0.3f);
        case AudioType::GetBullet: {
            Track t = Chamber(1.2f, 0.15f, false, rng);
            // Follows the second click, which falls at 0.15 s, and ends before the 0.45 s track
            // does.
            t.Tone(0.2, 0.2, ToneSpec{.freq = Note(12), .amp = 0.2f, .decay = 0.08f});
            return t;
        }
        case AudioType::RotatePrize:
            return Ratchet(40, rng);
        case AudioType::名次:
            return Chime({12, 19}, 0.12f);
        case AudioType::购买: {
            Track t = Coins(2, rng);
            t.Partials(0.25, 0.7, Note(21), {1.0f, 2.0f, 2.9f}, 0.4f, 0.25f);
            return t;
        }
        case AudioType::死亡: {
            Track t(1.4);
            t.Tone(0, 1.3,
                   ToneSpec{.freq = 220,
                            .freqEnd = 70,
                            .wave = Wave::Saw,
                            .amp = 0.5f,
                            .attack = 0.02f,
                            .decay = 0.6f,
                            .vibratoHz = 6,
                            .vibratoDepth = 0.02f});
            // Takes the edge off the saw wave as a last step over the whole clip.
            t.Muffle(1500);
            return t;
        }
        case AudioType::危险:
            return Alarm(3, 880, 660);
        default:
            break;
    }
    const std::string_view name = reef::AudioTypeName(type);
    // Has to come before the plain "VO_" test, which would match these names too. Only the last
    // character is read, so the level is a single digit.
    if (name.starts_with("VO_g")) {
        return CallOut(name.back() - '0', true);
    }
    if (name.starts_with("VO_")) {
        // Reads the number right after "VO_", so "VO_12" gives level 12. std::stoi throws if no
        // digit follows the prefix.
        return CallOut(std::stoi(std::string(name.substr(3))), false);
    }
    return Weapon(name, rng);
}

}  // namespace

// The name is the whole seed, so renaming an AudioType changes the random details of its clip even
// if its recipe stays the same.
std::vector<int16_t> Synthesize(AudioType type) {
    // Each clip draws from its own sequence: adding a sound never changes another.
    Rng rng(reef::AudioTypeName(type));
    // Square-wave signals are as loud as their peak: they get less of it.
    const bool buzzy = type == AudioType::危险 || type == AudioType::Ready || type == AudioType::Go ||
                       type == AudioType::钱不够;
    // A square wave at 0.5 has an effective level of 0.5, and a sine at 0.85 one of about 0.6, so
    // the lower figure brings the two close in loudness.
    return Make(type, rng).Finish(buzzy ? 0.5f : 0.85f);
}

}  // namespace synth
