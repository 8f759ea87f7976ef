#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "speech/speech_engine.h"

struct ps_decoder_s;

// Where Debian's English model for PocketSphinx is installed (package pocketsphinx-en-us): the
// acoustic model folder "en-us" and the pronouncing dictionary "cmudict-en-us.dict".
std::string DefaultEnglishModelDir();

// PocketSphinxEngine
// CMU PocketSphinx with a language model and a dictionary made from the script itself, so that
// it expects the script's words in the script's order and nothing else (a general English model
// loses its place). Utterances are cut by the decoder's voice activity detection; a hypothesis
// is reported after every chunk that changed it, and the last one when a pause ends the
// utterance. Words no pronunciation could be found or made for are left out of the model. The
// audio time of the hypotheses runs on from the engine's first sample, across a new Prepare().
class PocketSphinxEngine : public SpeechEngine {
public:
    explicit PocketSphinxEngine(std::string modelDir = DefaultEnglishModelDir());
    ~PocketSphinxEngine() override;
    PocketSphinxEngine(const PocketSphinxEngine&) = delete;
    PocketSphinxEngine& operator=(const PocketSphinxEngine&) = delete;

    bool Prepare(const std::vector<std::string>& spokenWords, std::string& error) override;
    std::vector<std::string> UnpronounceableWords() const override;
    std::vector<HeardWords> Feed(std::span<const int16_t> samples) override;

private:
    struct DecoderDeleter {
        void operator()(ps_decoder_s* decoder) const;
    };
    std::vector<std::string> Hypothesis() const;

    std::string m_modelDir;
    std::unique_ptr<ps_decoder_s, DecoderDeleter> m_decoder;
    std::vector<std::string> m_unpronounceable;
    std::vector<std::string> m_lastWords;  // the last hypothesis reported in this utterance
    bool m_inUtterance = false;
    int64_t m_samplesFed = 0;        // since the engine was made: hypotheses' time never goes back
    std::vector<int16_t> m_floored;  // the chunk being decoded, with a room's hiss under it
    std::mt19937 m_random{1};        // the hiss, the same on every run
};
