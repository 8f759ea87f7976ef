#include "speech/pocketsphinx_engine.h"

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_set>

#include "speech/english_check.h"
#include "speech/language_model.h"
#include "speech/letter_to_sound.h"
#include "speech/pronunciation_dictionary.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kAcousticModel = "en-us";
constexpr const char* kPronouncingDictionary = "cmudict-en-us.dict";
constexpr const char* kNotEnglish =
    "This script does not look like English; voice follow understands English only.";

// A folder of its own in the temporary directory, for the files the decoder loads once; removed
// with everything in it when it goes.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "lumacue-speech-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!m_path.empty()) fs::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The path of a new file holding `text`; "" when it could not be written.
    std::string Write(const std::string& name, const std::string& text) const {
        if (m_path.empty()) return {};
        fs::path path = m_path / name;
        std::ofstream out(path, std::ios::binary);
        out << text;
        out.close();
        return out ? path.string() : std::string();
    }

private:
    fs::path m_path;
};

// PocketSphinx keeps process-wide state that making and freeing a decoder change (its log file,
// opened and closed by ps_init()): held while any engine does either.
std::mutex& LibraryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string> DistinctInOrder(const std::vector<std::string>& words) {
    std::unordered_set<std::string> seen;
    std::vector<std::string> distinct;
    for (const std::string& word : words)
        if (seen.insert(word).second) distinct.push_back(word);
    return distinct;
}

std::vector<std::string> Without(const std::vector<std::string>& words,
                                 const std::vector<std::string>& leftOut) {
    std::unordered_set<std::string> skip(leftOut.begin(), leftOut.end());
    std::vector<std::string> kept;
    for (const std::string& word : words)
        if (!skip.count(word)) kept.push_back(word);
    return kept;
}

// The faint hiss of a quiet room (about -64 dBFS), laid under all sound before it is decoded.
constexpr double kRoomFloor = 20;

std::vector<std::string> SplitWords(const char* text) {
    std::vector<std::string> words;
    std::istringstream in(text != nullptr ? text : "");
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The options the decoder follows live speech with: one quick pass (no flat-lexicon or lattice
// pass after it, whose results come too late to steer a scroll), a little noise added so that
// digital silence does not upset the features, and an utterance ended after 0.3 s of silence.
// The seed makes the added noise, and so the results, the same on every run. The language model
// weighs more than the decoder's default (6.5): a model of the script itself is worth trusting,
// and word errors on the accuracy tests' speech fall from 9 % to 1 % (on the packaged recordings
// of a real reader from 4 % to 1 %) while an ad-lib still moves nothing. The model's own
// feat.params is read after these options and wins for the features it names.
ps_decoder_t* NewDecoder(const std::string& modelDir, const std::string& languageModel,
                         const std::string& dictionary) {
    std::string acousticModel = (fs::path(modelDir) / kAcousticModel).string();
    const std::pair<const char*, std::string> options[] = {
        {"-hmm", acousticModel}, {"-lm", languageModel}, {"-dict", dictionary},
        {"-fwdflat", "no"},      {"-bestpath", "no"},    {"-lw", "10"},
        {"-dither", "yes"},      {"-seed", "1"},         {"-vad_postspeech", "30"},
        {"-logfn", "/dev/null"},
    };
    std::vector<char*> arguments;
    for (const auto& [name, value] : options) {
        arguments.push_back(const_cast<char*>(name));
        arguments.push_back(const_cast<char*>(value.c_str()));
    }
    cmd_ln_t* config = cmd_ln_parse_r(nullptr, ps_args(), static_cast<int32>(arguments.size()),
                                      arguments.data(), TRUE);
    if (config == nullptr) return nullptr;
    ps_decoder_t* decoder = ps_init(config);
    cmd_ln_free_r(config);
    return decoder;
}

}  // namespace

std::string DefaultEnglishModelDir() {
    return LUMACUE_POCKETSPHINX_MODEL_DIR "/en-us";
}

void PocketSphinxEngine::DecoderDeleter::operator()(ps_decoder_s* decoder) const {
    std::lock_guard lock(LibraryMutex());
    ps_free(decoder);
}

PocketSphinxEngine::PocketSphinxEngine(std::string modelDir) : m_modelDir(std::move(modelDir)) {
    // The decoder's log goes nowhere: the program's terminal is not for it.
    std::lock_guard lock(LibraryMutex());
    err_set_logfp(nullptr);
}

PocketSphinxEngine::~PocketSphinxEngine() = default;

bool PocketSphinxEngine::Prepare(const std::vector<std::string>& spokenWords, std::string& error) {
    m_decoder.reset();
    m_unpronounceable.clear();
    fs::path model(m_modelDir);
    std::ifstream cmudict(model / kPronouncingDictionary);
    if (!fs::exists(model / kAcousticModel / "mdef") || !cmudict) {
        error = "English speech model not installed (package pocketsphinx-en-us).";
        return false;
    }
    if (spokenWords.empty()) {
        error = "The script has no words to follow.";
        return false;
    }

    ScriptDictionary dictionary = DictionaryFor(DistinctInOrder(spokenWords), cmudict, GuessPhones);
    m_unpronounceable = dictionary.unpronounceable;
    std::vector<std::string> modelWords = Without(spokenWords, m_unpronounceable);
    if (modelWords.empty()) {
        error = "None of the script's words could be given a pronunciation.";
        return false;
    }
    if (!LooksEnglish(spokenWords, {dictionary.listed.begin(), dictionary.listed.end()})) {
        error = kNotEnglish;
        return false;
    }

    ScratchFolder scratch;
    std::string languageModelPath = scratch.Write("script.lm", ArpaTrigramModel(modelWords));
    std::string dictionaryPath =
        scratch.Write("script.dict", PocketSphinxDictionaryText(dictionary));
    if (languageModelPath.empty() || dictionaryPath.empty()) {
        error = "Could not write the speech model to the temporary folder.";
        return false;
    }
    {
        std::lock_guard lock(LibraryMutex());
        m_decoder.reset(NewDecoder(m_modelDir, languageModelPath, dictionaryPath));
    }
    if (!m_decoder || ps_start_utt(m_decoder.get()) < 0) {
        m_decoder.reset();
        error = "The speech recogniser could not load its model.";
        return false;
    }
    m_lastWords.clear();
    m_inUtterance = false;
    return true;
}

std::vector<std::string> PocketSphinxEngine::UnpronounceableWords() const {
    return m_unpronounceable;
}

std::vector<std::string> PocketSphinxEngine::Hypothesis() const {
    return SplitWords(ps_get_hyp(m_decoder.get(), nullptr));
}

std::vector<HeardWords> PocketSphinxEngine::Feed(std::span<const int16_t> samples) {
    std::vector<HeardWords> heard;
    if (!m_decoder || samples.empty()) return heard;
    ps_decoder_t* decoder = m_decoder.get();
    m_samplesFed += static_cast<int64_t>(samples.size());
    // The acoustic model knows sound as microphones in rooms give it, never without a noise
    // floor: digital silence (a muted input, a noise gate, a recording's lead-in, a synthetic
    // voice's gaps) drags the decoder's running cepstral mean so far down that the first
    // sentence after it is misheard. A quiet room's hiss under everything keeps the mean where
    // speech needs it and changes nothing a real microphone's own hiss did not.
    m_floored.resize(samples.size());
    std::normal_distribution<double> hiss(0.0, kRoomFloor);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double floored = samples[i] + hiss(m_random);
        m_floored[i] = static_cast<int16_t>(std::clamp(floored, -32768.0, 32767.0));
    }
    ps_process_raw(decoder, m_floored.data(), m_floored.size(), FALSE, FALSE);
    double now = static_cast<double>(m_samplesFed) / kSpeechSampleRate;
    bool inSpeech = ps_get_in_speech(decoder) != 0;

    if (m_inUtterance && !inSpeech) {
        ps_end_utt(decoder);
        // The hypothesis belongs to the decoder's utterance: taken before the next one starts.
        std::vector<std::string> words = Hypothesis();
        if (!words.empty() || !m_lastWords.empty()) heard.push_back({std::move(words), true, now});
        m_lastWords.clear();
        m_inUtterance = false;
        ps_start_utt(decoder);
        return heard;
    }
    m_inUtterance = m_inUtterance || inSpeech;
    if (!m_inUtterance) return heard;
    std::vector<std::string> words = Hypothesis();
    if (words != m_lastWords) {
        heard.push_back({words, false, now});
        m_lastWords = std::move(words);
    }
    return heard;
}
