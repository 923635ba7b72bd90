/*
 * Builds sounds as float samples by arithmetic alone and writes them as WAVE files. Render lays
 * pads, plucked notes and bells into one growing buffer, Strike makes a single percussive hit, and
 * SynthChime mixes two bells. The Add functions add to what the buffer already holds and lengthen
 * it when needed, so layers may overlap. Their sums may pass 1 on the way; Normalize therefore
 * comes last, before WriteWave turns the samples into 16-bit values.
 */
#include "SynthSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>

namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Deterministic noise for the attacks and the plucked strings.
struct TNoise {
    // Steps modulo 2^32; Next gives values from -1 up to, but not including, 1. The same seed and
    // the same order of draws repeat the same sound.
    uint32_t State;
    float Next() {
        State = State * 1664525u + 1013904223u;
        return ((State >> 8) & 0xFFFF) / 32768.0f - 1.0f;
    }
};

// Scales in place so that the loudest sample, of either sign, reaches peak. The test on m leaves
// silence alone instead of dividing by zero.
void Normalize(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    if (m > 0)
        for (float& v : s) v *= peak / m;
}

// A struck bell: inharmonic partials with their own decays.
void AddBell(std::vector<float>& out, int rate, double at, double freq, double gain, double decay) {
    static const double ratios[] = {1.0, 2.0, 2.76, 4.07, 5.4};
    static const double amps[] = {1.0, 0.5, 0.35, 0.2, 0.12};
    const size_t start = static_cast<size_t>(at * rate);
    // Five time constants: the fundamental has by then fallen to about 0.7% (e^-5), the higher
    // partials further still.
    const size_t len = static_cast<size_t>(decay * 5 * rate);
    if (out.size() < start + len) out.resize(start + len, 0.0f);
    for (size_t i = 0; i < len; ++i) {
        const double t = double(i) / rate;
        double v = 0;
        // Higher partials die sooner: with decay 0.5 the fifth (p = 4) has a time constant of 0.5
        // / 3.4, about 0.15 s.
        for (int p = 0; p < 5; ++p)
            v += amps[p] * std::sin(kTau * freq * ratios[p] * t) * std::exp(-t / (decay / (1 + p * 0.6)));
        // t * rate is the sample index, so the level climbs over 24 samples, about 1 ms at 22050.
        const double attack = std::min(1.0, t * rate / 24.0);
        out[start + i] += static_cast<float>(gain * v * attack);
    }
}

// A plucked string (Karplus-Strong) mixed into out.
void AddPluck(std::vector<float>& out, int rate, double at, double freq, double gain, double length, TNoise& noise) {
    const size_t start = static_cast<size_t>(at * rate);
    const size_t len = static_cast<size_t>(length * rate);
    if (out.size() < start + len) out.resize(start + len, 0.0f);
    // The ring's length sets the pitch, rounded to whole samples: 220 Hz at 22050 gives 100.2, so
    // 100. At least 2 keeps the neighbour at k + 1 a different sample.
    const int period = std::max(2, static_cast<int>(std::lround(rate / freq)));
    std::vector<float> ring(period);
    // Draws period values from the caller's generator, so adding or moving a pluck changes the
    // noise of those after it.
    for (float& v : ring) v = noise.Next();
    float last = 0;
    for (size_t i = 0; i < len; ++i) {
        const size_t k = i % period;
        const float v = ring[k];
        ring[k] = 0.4985f * (v + ring[(k + 1) % period]);  // soft low-pass with a slow decay
        const float y = 0.7f * v + 0.3f * last;
        last = y;
        // A linear fade over the last 50 ms. Written as a sum because len - rate / 20 is unsigned
        // and would wrap round for a shorter note.
        const double fade = i + rate / 20 > len ? double(len - i) / (rate / 20) : 1.0;
        out[start + i] += static_cast<float>(gain * y * fade);
    }
}

// A soft pad chord: detuned sines with a slow swell.
void AddPad(std::vector<float>& out, int rate, double at, double length, const std::vector<double>& freqs,
            double gain) {
    const size_t start = static_cast<size_t>(at * rate);
    const size_t len = static_cast<size_t>(length * rate);
    if (out.size() < start + len) out.resize(start + len, 0.0f);
    for (size_t i = 0; i < len; ++i) {
        const double t = double(i) / rate;
        const double env = std::sin(std::numbers::pi * std::min(1.0, t / length));
        double v = 0;
        // The second sine lies 0.3% higher, so each note beats slowly: 220 Hz against 220.66 about
        // every 1.5 s.
        for (double f : freqs) v += std::sin(kTau * f * t) + 0.5 * std::sin(kTau * f * 1.003 * t + 1.0);
        out[start + i] += static_cast<float>(gain * env * env * v / freqs.size());
    }
}

// Twelve steps double the frequency: 69 is 440 Hz, 57 is 220.
double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct TPiece {
    const char* Name;
    double Beat;                           // seconds a beat
    // Render needs at least one chord, and at least three notes in each, since it reads tones 0 to
    // 2.
    std::vector<std::vector<int>> Chords;  // midi notes, one chord a bar of four beats
    std::vector<int> Pattern;              // chord tone index per eighth note (-1 rest)
    bool Bells;                            // a bell melody on top
    uint32_t Seed;
};

TSynthSound Render(const TPiece& p) {
    TSynthSound s;
    s.Name = p.Name;
    s.Rate = 22050;
    TNoise noise{p.Seed};
    const double bar = p.Beat * 4;
    double t = 0;
    for (int round = 0; round < 2; ++round) {
        for (const auto& chord : p.Chords) {
            // The extra 5% laps into the next bar, where the new pad is still rising from zero.
            AddPad(s.Samples, s.Rate, t, bar * 1.05, {Note(chord[0] - 12), Note(chord[1]), Note(chord[2])}, 0.10);
            AddPluck(s.Samples, s.Rate, t, Note(chord[0] - 12), 0.30, bar, noise);
            for (size_t e = 0; e < p.Pattern.size(); ++e) {
                if (p.Pattern[e] < 0) continue;
                // An index past the chord wraps round and goes an octave up: 3 in {60, 64, 67} is
                // 60 + 12 = 72.
                const int n = chord[p.Pattern[e] % chord.size()] + (p.Pattern[e] >= int(chord.size()) ? 12 : 0);
                AddPluck(s.Samples, s.Rate, t + e * p.Beat / 2, Note(n), 0.22, p.Beat * 2, noise);
            }
            if (p.Bells && round == 1) AddBell(s.Samples, s.Rate, t, Note(chord[2] + 12), 0.06, 0.5);
            t += bar;
        }
    }
    // End on the first chord, held.
    const auto& last = p.Chords.front();
    AddPad(s.Samples, s.Rate, t, bar * 1.5, {Note(last[0] - 12), Note(last[1]), Note(last[2])}, 0.12);
    AddPluck(s.Samples, s.Rate, t, Note(last[0]), 0.3, bar * 1.5, noise);
    // Pins the length whatever the tails: MorningWalk has 8 bars of 1.68 s and an ending of 2.52
    // s, 15.96 s in all.
    s.Samples.resize(static_cast<size_t>((t + bar * 1.5) * s.Rate));
    // Fade out the last second.
    for (size_t i = 0, n = std::min<size_t>(s.Rate, s.Samples.size()); i < n; ++i)
        s.Samples[s.Samples.size() - 1 - i] *= float(i) / n;
    Normalize(s.Samples, 0.7f);
    return s;
}

}  // namespace

namespace {

// A short percussive sound: decaying partials over a noise burst for the attack.
struct TPartial {
    // Decay is a rate here, the inverse of AddBell's time constant: 260 falls to 1/e in about 3.8
    // ms.
    double Freq, Gain, Decay;  // Hz, amplitude, decay rate per second
};

TSynthSound Strike(const char* name, int ms, uint32_t seed, std::initializer_list<TPartial> partials, double noiseGain,
                   double noiseDecay) {
    TSynthSound s;
    s.Name = name;
    // Whole samples only: 25 ms gives 551. No fade follows, so the decays have to die down within
    // ms.
    const int n = s.Rate * ms / 1000;
    TNoise noise{seed};
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / s.Rate;
        double v = noiseGain * noise.Next() * std::exp(-t * noiseDecay);
        for (const TPartial& p : partials) v += p.Gain * std::sin(kTau * p.Freq * t) * std::exp(-t * p.Decay);
        s.Samples.push_back(static_cast<float>(v));
    }
    Normalize(s.Samples, 0.6f);
    return s;
}

}  // namespace

TSynthSound SynthTick() { return Strike("tick", 25, 7, {{3200, 1.0, 260}}, 0.3, 900); }

TSynthSound SynthClick() { return Strike("click", 60, 11, {{900, 1.0, 90}, {1750, 0.5, 140}}, 0.25, 600); }

TSynthSound SynthChime() {
    TSynthSound s;
    s.Name = "ShanShan";
    AddBell(s.Samples, s.Rate, 0.0, Note(88), 1.0, 0.09);
    AddBell(s.Samples, s.Rate, 0.09, Note(93), 0.8, 0.11);
    // The second bell runs to 0.09 + 5 * 0.11 = 0.64 s; its last faint part is cut off.
    s.Samples.resize(static_cast<size_t>(s.Rate * 0.6));
    Normalize(s.Samples, 0.5f);
    return s;
}

std::vector<TSynthSound> SynthMusic() {
    const std::vector<TPiece> pieces = {
        // C - Am - F - G, bright arpeggios.
        {"MorningWalk",
         0.42,
         {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}},
         {0, 1, 2, 3, 2, 1, 0, 2},
         true,
         3},
        // Dm7 - G - Cmaj7 - Am, slower and calm.
        {"QuietLake",
         0.6,
         {{62, 65, 69}, {55, 59, 62}, {60, 64, 71}, {57, 60, 64}},
         {0, -1, 2, 1, 3, -1, 2, 1},
         true,
         5},
        // A waltz feel in F: F - Bb - C - F.
        {"LittleWaltz",
         0.38,
         {{53, 57, 60}, {58, 62, 65}, {60, 64, 67}, {53, 57, 60}},
         {0, -1, 1, 2, 1, 2, 3, -1},
         false,
         9},
    };
    std::vector<TSynthSound> out;
    for (const TPiece& p : pieces) out.push_back(Render(p));
    return out;
}

bool WriteWave(const std::string& path, const TSynthSound& sound) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    // Low byte first, whatever the byte order of the machine.
    auto u32 = [&f](uint32_t v) { f.put(v & 0xFF).put((v >> 8) & 0xFF).put((v >> 16) & 0xFF).put(v >> 24); };
    auto u16 = [&f](uint16_t v) { f.put(v & 0xFF).put(v >> 8); };
    const uint32_t bytes = static_cast<uint32_t>(sound.Samples.size() * 2);
    f.write("RIFF", 4);
    // Counts all that follows this field: 36 more header bytes and the samples. The 551 samples of
    // the tick give 36 + 1102 = 1138.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(sound.Rate));
    u32(static_cast<uint32_t>(sound.Rate * 2));
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    // Clamping first keeps the result within -32767 to 32767; the casts then pass the sign on as a
    // bit pattern.
    for (float v : sound.Samples)
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))));
    return static_cast<bool>(f);
}
