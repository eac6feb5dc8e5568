/*
 * Turns a parsed recipe into a mono clip. The whole recipe is first read into Layer values while
 * error lines are collected, and rendering starts only if nothing failed. Each pass of a layer
 * then runs oscillator, filter and envelope sample by sample and is added into one buffer, which
 * is scaled to the peak at the end. One random generator, seeded from the name, serves both the
 * noise wave and the vary drift, so the order of layers and draws is part of the resulting sound.
 */
#include "engine/audio/sound_recipe.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "engine/content/json_file.h"
#include "engine/core/fnv.h"
#include "engine/core/random.h"

namespace eng {

namespace {

using Json = nlohmann::json;
constexpr int kRate = 44100;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Modulation {
    float rate = 0, depth = 0;
};

// Zero switches a feature off for every, vary, lowpass, highpass and the modulation depths; an
// absent decay means the layer holds its level.
struct Layer {
    Wave wave = Wave::Sine;
    float freqFrom = 440, freqTo = 440;
    float gain = 1, at = 0, duration = 0, every = 0, vary = 0;
    float attack = 0.002f;
    std::optional<float> decay;
    float lowpass = 0, highpass = 0;
    Modulation tremolo, vibrato;
};

class RecipeReader {
public:
    RecipeReader(const std::string& file, std::vector<std::string>& errors) : file_(file), errors_(errors) {}

    void fail(const JsonPointer& at, const std::string& what) {
        errors_.push_back(errorLine(file_, at, what));
        // Counted apart from the list, because the caller's list may already hold lines from
        // elsewhere.
        ++failures_;
    }
    bool failed() const { return failures_ > 0; }

    // A number in [lo, hi] at `key`, if present.
    void number(const Json& j, const JsonPointer& at, const char* key, float& out, float lo, float hi) {
        // An absent or refused value leaves `out` as it was, so the caller's default stands.
        if (!j.contains(key)) return;
        if (j[key].is_number() && j[key].get<float>() >= lo && j[key].get<float>() <= hi) out = j[key];
        else fail(at / key, "expected a number from " + trim(lo) + " to " + trim(hi));
    }

    Modulation modulation(const Json& j, const JsonPointer& at, float maxDepth) {
        Modulation m;
        if (!j.is_object()) {
            fail(at, "expected {\"rate\": Hz, \"depth\": amount}");
            return m;
        }
        for (const auto& [key, value] : j.items())
            if (key != "rate" && key != "depth") fail(at / key, "unknown key '" + key + "'");
        number(j, at, "rate", m.rate, 0, 200);
        number(j, at, "depth", m.depth, 0, maxDepth);
        return m;
    }

    std::optional<Layer> layer(const Json& j, const JsonPointer& at, float length) {
        if (!j.is_object()) {
            fail(at, "expected a layer object");
            return std::nullopt;
        }
        static const char* const kKeys[] = {"wave",   "freq",  "gain",    "at",       "duration", "every",  "vary",
                                            "attack", "decay", "lowpass", "highpass", "tremolo",  "vibrato"};
        for (const auto& [key, value] : j.items())
            if (std::none_of(std::begin(kKeys), std::end(kKeys), [&name = key](const char* k) { return name == k; }))
                fail(at / key, "unknown key '" + key + "'");
        Layer l;
        static const std::pair<Wave, const char*> kWaves[] = {{Wave::Sine, "sine"},
                                                              {Wave::Square, "square"},
                                                              {Wave::Saw, "saw"},
                                                              {Wave::Triangle, "triangle"},
                                                              {Wave::Noise, "noise"}};
        auto wave = std::find_if(std::begin(kWaves), std::end(kWaves),
                                 [&](const auto& w) { return j.value("wave", Json()) == w.second; });
        if (wave == std::end(kWaves)) fail(at / "wave", "expected one of sine, square, saw, triangle, noise");
        else l.wave = wave->first;
        if (j.contains("freq")) {
            const Json& f = j["freq"];
            auto hz = [](const Json& n) { return n.is_number() && n.get<float>() >= 10 && n.get<float>() <= 20000; };
            if (hz(f)) l.freqFrom = l.freqTo = f;
            else if (f.is_array() && f.size() == 2 && hz(f[0]) && hz(f[1])) l.freqFrom = f[0], l.freqTo = f[1];
            else fail(at / "freq", "expected Hz (10 to 20000) or [from, to]");
        } else if (l.wave != Wave::Noise) {
            fail(at / "freq", "a tone needs a frequency");
        }
        number(j, at, "gain", l.gain, 0, 4);
        number(j, at, "at", l.at, 0, length);
        // Without a duration the layer lasts to the end of the clip: length 0.4 and at 0.1 give
        // 0.3 seconds. A given duration may reach past the end; render() cuts it there.
        l.duration = length - l.at;
        number(j, at, "duration", l.duration, 0.001f, length);
        // The lower bound keeps the repeat loop in synthesize() moving forward by at least 0.01
        // seconds a step.
        number(j, at, "every", l.every, 0.01f, length);
        number(j, at, "vary", l.vary, 0, 1);
        number(j, at, "attack", l.attack, 0, length);
        if (j.contains("decay")) {
            // A refused decay leaves 0 here, which is never divided by: the failure stops
            // synthesize() before rendering.
            float d = 0;
            number(j, at, "decay", d, 0.001f, 60);
            l.decay = d;
        }
        number(j, at, "lowpass", l.lowpass, 20, 20000);
        number(j, at, "highpass", l.highpass, 20, 20000);
        if (j.contains("tremolo")) l.tremolo = modulation(j["tremolo"], at / "tremolo", 1);
        if (j.contains("vibrato")) l.vibrato = modulation(j["vibrato"], at / "vibrato", 12);
        return l;
    }

private:
    static std::string trim(float v) {
        std::string s = std::to_string(v);
        // to_string writes six decimals, so 0.01 comes as "0.010000" and leaves as "0.01"; 200 is
        // cut to "200." and then loses the point. That point also protects the zeros of the whole
        // part.
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }

    const std::string& file_;
    std::vector<std::string>& errors_;
    int failures_ = 0;
};

// Expects phase in [0, 1), one full wave. The triangle rises from -1 at 0 to 1 at 0.5 and is back
// at 0 by 0.75. Noise ignores the phase and draws a fresh value for each sample.
float oscillate(Wave wave, float phase, Random& noise) {
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw: return 2 * phase - 1;
        case Wave::Triangle: return phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
        case Wave::Noise: return noise.range(-1.0f, 1.0f);
    }
    return 0;
}

// Two one-pole stages each way: gentle enough to keep the recipes' character, steep enough to shape noise.
class Filter {
public:
    // A filter that is off gets the neutral coefficient: 1 makes the low stages follow the input
    // exactly, 0 keeps the high stages from subtracting anything. A lowpass of 3000 Hz gives about
    // 0.35, so each stage moves about a third of the way to its input per sample.
    Filter(float lowpass, float highpass)
        : low_(lowpass > 0 ? 1 - std::exp(-kTwoPi * lowpass / kRate) : 1),
          high_(highpass > 0 ? 1 - std::exp(-kTwoPi * highpass / kRate) : 0) {}

    float operator()(float x) {
        l1_ += low_ * (x - l1_);
        l2_ += low_ * (l1_ - l2_);
        h1_ += high_ * (l2_ - h1_);
        // The highpass works by subtraction: h1_ follows the slow part of the signal, and what
        // remains is the fast part.
        float y = l2_ - h1_;
        h2_ += high_ * (y - h2_);
        return y - h2_;
    }

private:
    float low_, high_;
    float l1_ = 0, l2_ = 0, h1_ = 0, h2_ = 0;
};

// Adds one pass of the layer, starting at `start` (seconds), into `out`.
void render(const Layer& l, float start, float gain, float pitch, Random& noise, std::vector<float>& out) {
    const auto first = static_cast<std::size_t>(start * kRate);
    // The inner min keeps the unsigned subtraction from wrapping when the start lies past the end.
    // With 17640 samples and a start at 17000, at most 640 are written.
    const std::size_t count = std::min(static_cast<std::size_t>(l.duration * kRate), out.size() - std::min(first, out.size()));
    const float release = 0.005f * kRate;  // a held layer fades out this fast instead of clicking
    // Each pass gets its own filter and phase, so a repeat does not carry over the state of the
    // one before.
    Filter filter(l.lowpass, l.highpass);
    float phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float progress = static_cast<float>(i) / static_cast<float>(count);
        // The glide is even in pitch, not in Hz: from 140 to 45 the halfway point is about 79 Hz,
        // where a straight line would give 92.5.
        float freq = l.freqFrom * std::pow(l.freqTo / l.freqFrom, progress) * pitch;
        // Depth is in semitones, twelve to the octave, so a depth of 12 swings between half and
        // double the frequency.
        if (l.vibrato.depth > 0) freq *= std::exp2(l.vibrato.depth / 12 * std::sin(kTwoPi * l.vibrato.rate * t));
        // Phase is summed step by step instead of computed from t, so a changing frequency bends
        // the wave without a jump.
        phase += freq / kRate;
        phase -= std::floor(phase);
        float env = l.attack > 0 ? std::min(1.0f, t / l.attack) : 1.0f;
        // The constant is the natural logarithm of 1000: when t equals the decay, the factor has
        // fallen to 0.001.
        if (l.decay) env *= std::exp(-6.9078f * t / *l.decay);  // -60 dB after `decay`
        // Applies to decaying layers as well: the last 220 or so samples are scaled down in a
        // straight line.
        env *= std::min(1.0f, static_cast<float>(count - i) / release);
        // Tremolo only takes level away: depth 0.5 moves the factor between 0.5 and 1, depth 1
        // between 0 and 1.
        if (l.tremolo.depth > 0) env *= 1 - l.tremolo.depth * 0.5f * (1 + std::sin(kTwoPi * l.tremolo.rate * t));
        out[first + i] += gain * env * filter(oscillate(l.wave, phase, noise));
    }
}

}  // namespace

std::shared_ptr<const SoundClip> synthesize(const Json& recipe, const std::string& name, const std::string& file,
                                            std::vector<std::string>& errors) {
    RecipeReader reader(file, errors);
    if (!recipe.is_object()) {
        reader.fail(JsonPointer(), "expected an object with length and layers");
        return nullptr;
    }
    for (const auto& [key, value] : recipe.items())
        if (key != "length" && key != "peak" && key != "layers") reader.fail(JsonPointer() / key, "unknown key '" + key + "'");
    float length = 0, peak = 0.8f;
    if (recipe.contains("length")) reader.number(recipe, JsonPointer(), "length", length, 0.01f, 30);
    else reader.fail(JsonPointer("/length"), "expected the length in seconds");
    reader.number(recipe, JsonPointer(), "peak", peak, 0.05f, 0.95f);
    std::vector<Layer> layers;
    // A missing key yields null here, so it gets the same message as a value of the wrong type.
    const Json list = recipe.value("layers", Json());
    if (!list.is_array() || list.empty()) reader.fail(JsonPointer("/layers"), "expected a list of layers");
    else
        for (std::size_t i = 0; i < list.size(); ++i)
            if (auto l = reader.layer(list[i], JsonPointer("/layers") / i, length)) layers.push_back(*l);
    // Checked after all layers are read, so one run reports every problem found and no partial
    // recipe is rendered.
    if (reader.failed()) return nullptr;

    auto clip = std::make_shared<SoundClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    clip->samples.assign(static_cast<std::size_t>(length * kRate), 0.0f);
    // Seeded by the name's own hash, not the standard library's, so every build ships the very same sound.
    Random noise(fnv1a(name.data(), name.size()));
    for (const Layer& l : layers) {
        for (float start = l.at; start < length; start += l.every) {
            // Drawn anew for each repeat. With vary 1 the gain factor lies between 0.5 and 1.5 and
            // the pitch factor between 0.85 and 1.15. The draws happen even when vary is 0, so
            // they still advance the generator.
            const float g = l.gain * (1 + l.vary * noise.range(-1.0f, 1.0f) * 0.5f);
            const float p = 1 + l.vary * noise.range(-1.0f, 1.0f) * 0.15f;
            render(l, start, g, p, noise, clip->samples);
            // Without a period the start would never advance, so a single pass ends the loop.
            if (l.every <= 0) break;
        }
    }
    float loudest = 0;
    for (float s : clip->samples) loudest = std::max(loudest, std::abs(s));
    // A silent mix stays as it is, which avoids dividing by zero. Otherwise a loudest sample of 2
    // with peak 0.8 scales everything by 0.4.
    if (loudest > 0)
        for (float& s : clip->samples) s *= peak / loudest;
    return clip;
}

}  // namespace eng
