/*
 * Each call returns a new PocketSphinx engine, since make_unique never yields nullptr.
 */
#include "speech/speech_engine_factory.h"

#include "speech/pocketsphinx_engine.h"

std::unique_ptr<SpeechEngine> MakeSpeechEngine() {
    return std::make_unique<PocketSphinxEngine>();
}
