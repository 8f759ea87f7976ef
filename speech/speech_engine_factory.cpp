#include "speech/speech_engine_factory.h"

std::unique_ptr<SpeechEngine> MakeSpeechEngine() {
    return nullptr;
}
